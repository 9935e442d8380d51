// The budget of the DXF reader's block copies: what a copy weighs (what holding and drawing it
// costs), copies made whole or member by member as far as the budget goes, and the shapes left out.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "interchange/DxfBlockCopy.h"
#include "interchange/DxfPlacementMark.h"
#include "interchange/DxfReader.h"
#include "model/shapes/containers/GroupShape.h"
#include "model/shapes/lines/PolygonShape.h"
#include "model/shapes/text/MultiTextShape.h"
#include "model/shapes/text/TextShape.h"

namespace {

// What a group weighs besides its members.
constexpr std::size_t kGroupWeight = 8;
// A text draws far dearer than a line: the shape, each of its lines, and each character, one of
// more than a byte (drawn from a font's fallback) three times one of a byte.
constexpr std::size_t kTextWeight = 16, kTextLineWeight = 16, kNarrowWeight = 2, kWideWeight = 6;

// Counts of nested copies stop at the largest number.
std::uint64_t Sum(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max()
                                                             : a + b;
}
std::uint64_t Product(std::uint64_t a, std::uint64_t b) {
    return b != 0 && a > std::numeric_limits<std::uint64_t>::max() / b
               ? std::numeric_limits<std::uint64_t>::max()
               : a * b;
}

// A map's entry taken out, and put back (none: the entry goes).
template <class Map>
std::optional<typename Map::mapped_type> TakeEntry(Map& map, const typename Map::key_type& key) {
    const auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    std::optional<typename Map::mapped_type> value(std::move(it->second));
    map.erase(it);
    return value;
}
template <class Map>
void PutEntry(Map& map, const typename Map::key_type& key, std::optional<typename Map::mapped_type> value) {
    if (value)
        map[key] = std::move(*value);
    else
        map.erase(key);
}

template <class Placement>
std::uint64_t CellsOf(const Placement& placement) {
    return static_cast<std::uint64_t>(placement.columns) * static_cast<std::uint64_t>(placement.rows);
}

std::size_t TextWeight(const MTextShape& text) {
    const std::string& string = text.GetString();
    std::size_t lines = 1, narrow = 0, wide = 0;
    for (const char c : string) {
        // A character of more than a byte counts at its first byte.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n')
            ++lines;
        else if (byte < 0x80)
            ++narrow;
        else if (byte >= 0xC0)
            ++wide;
    }
    // Wrapped at its box, a line may break at every character.
    if (const auto* multi = dynamic_cast<const MMultiTextShape*>(&text); multi && multi->IsWrap())
        lines = std::max(lines, narrow + wide);
    return kTextWeight + kTextLineWeight * lines + kNarrowWeight * narrow + kWideWeight * wide;
}

}  // namespace

std::size_t MDXFReader::WeightOf(const MCadShape* shape) {
    if (const auto* group = dynamic_cast<const MGroupShape*>(shape)) {
        std::size_t weight = kGroupWeight;
        for (int i = 0; i < group->GetShapeCount(); ++i)
            weight += WeightOf(group->GetShapeAt(i));
        return weight;
    }
    if (const auto* text = dynamic_cast<const MTextShape*>(shape)) return TextWeight(*text);
    if (const auto* polygon = dynamic_cast<const MPolygonShape*>(shape)) {
        // Every copy draws its outline, kept or worked out when drawn (a circle's 48 points), and
        // its face again when filled.
        const std::size_t outline = 8 + static_cast<std::size_t>(polygon->GetPointCount());
        return polygon->m_fill.IsNone() ? outline : 2 * outline;
    }
    return 8;
}

std::unique_ptr<MGroupShape> MDXFReader::CopyWithinBudget(const MGroupShape& block,
                                                          const Placement& placement, int innerDepth) {
    m_copies.lastLeftOut = false;
    const bool keeps = m_copies.keepingPlacements.contains(&block);
    const std::size_t weight = m_blocks.GetWeight(&block) + kGroupWeight;
    if (!keeps && weight <= Remaining()) {
        m_expanded += weight;
        AddBlockLosses(placement.owner, block, 1);
        LeaveOut(placement.owner, LeftOutOf(block));
        return std::unique_ptr<MGroupShape>(static_cast<MGroupShape*>(block.Duplicate()));
    }
    // No room for a group and a shape in it: the whole copy is left out.
    std::unique_ptr<MGroupShape> copy;
    if (Remaining() <= kGroupWeight)
        LeaveOut(placement.owner, ShapesOf(block));
    else
        copy = CopyAsRead(block, placement, innerDepth);
    m_copies.lastLeftOut = !copy;
    return copy;
}

std::unique_ptr<MGroupShape> MDXFReader::CopyAsRead(const MGroupShape& block, const Placement& placement,
                                                    int innerDepth) {
    m_expanded += kGroupWeight;
    auto copy = std::make_unique<MGroupShape>();
    if (block.HasBasePoint()) copy->SetBasePoint(block.GetCenter());
    const CopyBudget::Aside& aside = AsideOf(block);
    // The block's records hold for the time what the definition loses itself, and gather what
    // the placements placed anew lose and leave out, which goes to the owner with the copy.
    std::optional<KindCounts> kinds = TakeEntry(m_blockSkipped, &block);
    const std::optional<std::uint64_t> leftOut = TakeEntry(m_copies.leftOutOf, &block);
    PutEntry(m_blockSkipped, &block, aside.lost);
    m_resolution[&block] = kResolving;  // a placement of the block inside it places nothing
    CopyMembers(block, aside.members, *copy, placement, innerDepth);
    m_resolution[&block] = kResolved;
    if (copy->GetShapeCount() > 0) AddBlockLosses(placement.owner, block, 1);
    LeaveOut(placement.owner, TakeEntry(m_copies.leftOutOf, &block).value_or(0));
    PutEntry(m_blockSkipped, &block, std::move(kinds));
    PutEntry(m_copies.leftOutOf, &block, leftOut);
    if (copy->GetShapeCount() == 0) return nullptr;
    return copy;
}

void MDXFReader::CopyMembers(const MGroupShape& block, const std::vector<MCadShape*>& members,
                             MGroupShape& to, const Placement& placement, int innerDepth) {
    std::uint64_t taken = 0;  // the shapes of the members taken
    for (MCadShape* member : members) {
        PlacementMark* mark = PlacementMark::Of(member);
        // Placing anew costs as a group does, even when nothing comes of it.
        const std::size_t weight = mark ? kGroupWeight : WeightOf(member);
        if (weight > Remaining()) break;
        m_expanded += weight;
        taken = Sum(taken, ShapesIn(member));
        if (!mark) {
            to.AddShape(member->Duplicate());
            continue;
        }
        m_copies.lastLeftOut = false;
        if (std::unique_ptr<MCadShape> placed = Place(mark->GetPlacement(), innerDepth))
            to.AddShape(placed.release());
        else if (m_copies.lastLeftOut)
            break;
    }
    // The members not taken are left out, counted without going through them; a count that
    // reached the most it holds stays there.
    const std::uint64_t all = ShapesOf(block);
    const bool uncounted = all == std::numeric_limits<std::uint64_t>::max();
    LeaveOut(placement.owner, uncounted ? all : all > taken ? all - taken : 0);
}

const MDXFReader::CopyBudget::Aside& MDXFReader::AsideOf(const MGroupShape& block) {
    if (const auto known = m_copies.asides.find(&block); known != m_copies.asides.end()) return known->second;
    // Resolved with nothing set aside: the definition stands as read.
    CopyBudget::Aside aside{MembersAsRead(block), std::nullopt};
    if (const auto lost = m_blockSkipped.find(&block); lost != m_blockSkipped.end())
        aside.lost = lost->second;
    return m_copies.asides.emplace(&block, std::move(aside)).first->second;
}

bool MDXFReader::StaysInReach(double reach, const Placement& placement, const MFloatPoint& point) {
    const double scale = std::max({std::fabs(placement.sx), std::fabs(placement.sy), 1.0});
    if (std::max(std::fabs(point.x), std::fabs(point.y)) + 2 * scale * reach <= kMaxReach) return true;
    AddKind(LostKindsOf(placement.owner), "INSERT", 1);
    return false;
}

bool MDXFReader::ResolvesPlacements(MGroupShape& block) {
    const std::size_t full = FullWeightOf(block);
    if (full == m_blocks.GetWeight(&block)) return true;  // none to resolve
    if (full > Remaining() / 2) {
        m_copies.keepingPlacements.insert(&block);
        return false;
    }
    CopyBudget::Aside& aside = m_copies.asides[&block];
    if (const auto lost = m_blockSkipped.find(&block); lost != m_blockSkipped.end())
        aside.lost = lost->second;
    for (int i = 0; i < block.GetShapeCount(); ++i) {
        MCadShape* member = block.GetShapeAt(i);
        if (PlacementMark* mark = PlacementMark::Of(member)) {
            auto kept = std::make_unique<PlacementMark>(mark->GetPlacement());
            // Placing itself, it is told through the definition's own placement.
            m_copies.selfPlacing.insert(&kept->GetPlacement());
            member = kept.get();
            m_copies.asideMarks.push_back(std::move(kept));
        }
        aside.members.push_back(member);
    }
    return true;
}

std::size_t MDXFReader::FullWeightOf(const MGroupShape& block) {
    // Nothing while it is worked out: a block placed inside itself places nothing.
    if (const auto [known, added] = m_copies.fullWeight.try_emplace(&block, 0); !added) return known->second;
    std::uint64_t weight = m_blocks.GetWeight(&block);
    for (int i = 0; i < block.GetShapeCount(); ++i) {
        PlacementMark* mark = PlacementMark::Of(block.GetShapeAt(i));
        const MGroupShape* inner = mark ? m_blocks.Find(mark->GetPlacement().name) : nullptr;
        if (!inner) continue;
        const std::uint64_t cells = CellsOf(mark->GetPlacement());
        weight = Sum(weight, Sum(Product(cells, Sum(FullWeightOf(*inner), kGroupWeight)),
                                 cells > 1 ? kGroupWeight : 0));
    }
    const std::size_t full = static_cast<std::size_t>(std::min<std::uint64_t>(weight, SIZE_MAX));
    m_copies.fullWeight[&block] = full;
    return full;
}

std::vector<MCadShape*> MDXFReader::MembersAsRead(const MGroupShape& block) const {
    if (const auto aside = m_copies.asides.find(&block); aside != m_copies.asides.end())
        return aside->second.members;
    std::vector<MCadShape*> members;
    for (int i = 0; i < block.GetShapeCount(); ++i)
        members.push_back(block.GetShapeAt(i));
    return members;
}

std::uint64_t MDXFReader::ShapesOf(const MGroupShape& block) {
    if (const auto [known, added] = m_copies.shapes.try_emplace(&block, 0); !added) return known->second;
    // As read, whatever the definition's own placements left out or placed since.
    std::uint64_t shapes = 0;
    for (MCadShape* member : MembersAsRead(block))
        shapes = Sum(shapes, ShapesIn(member));
    m_copies.shapes[&block] = shapes;
    return shapes;
}

std::uint64_t MDXFReader::ShapesIn(MCadShape* shape) {
    if (PlacementMark* mark = PlacementMark::Of(shape)) {
        const MGroupShape* inner = m_blocks.Find(mark->GetPlacement().name);
        return inner ? Product(CellsOf(mark->GetPlacement()), ShapesOf(*inner)) : 0;
    }
    const auto* group = dynamic_cast<const MGroupShape*>(shape);
    if (!group) return shape ? 1 : 0;
    std::uint64_t shapes = 0;
    for (int i = 0; i < group->GetShapeCount(); ++i)
        shapes = Sum(shapes, ShapesIn(group->GetShapeAt(i)));
    return shapes;
}

void MDXFReader::LeaveOut(const MGroupShape* owner, std::uint64_t shapes) {
    if (shapes == 0) return;
    std::uint64_t& count = owner ? m_copies.leftOutOf[owner] : m_copies.leftOut;
    count = Sum(count, shapes);
    if (!owner) m_expansionLimited = true;
}

std::uint64_t MDXFReader::LeftOutOf(const MGroupShape& block) const {
    const auto it = m_copies.leftOutOf.find(&block);
    return it == m_copies.leftOutOf.end() ? 0 : it->second;
}

void MDXFReader::LeaveOutOtherCells(const MGroupShape& block, const Placement& placement, int made) {
    if (!m_copies.lastLeftOut) return;
    const std::uint64_t others = CellsOf(placement) - static_cast<std::uint64_t>(made) - 1;
    LeaveOut(placement.owner, Product(others, ShapesOf(block)));
}
