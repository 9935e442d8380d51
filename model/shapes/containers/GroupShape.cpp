/*
 * The plain group shape keeps its members in an owning array and hands each drawing, geometry,
 * style, snap and hit-test call on to them, combining their answers where one value is asked.
 * Reading and writing, by archive or text form, go through an MTextNestingGuard, which lives for
 * the whole call so that nested members see one more level. At the limit, writers flatten the
 * plain groups below into the deepest group through FoldMembers. The text reader opens the same
 * groups in place with an explicit stack, so no depth of file costs call stack. Where IsPlainGroup
 * is false, the members are archived as one shape and may hold no group.
 */
#include "model/shapes/containers/GroupShape.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/CadView.h"
#include "model/SnapPoint.h"
#include "model/geometry/Geometry.h"
#include "model/helpers/TextStream.h"
#include "model/shapes/ShapeFactory.h"
#include "model/shapes/TextReadLosses.h"
#include "model/shapes/containers/LShapeArray.h"
#include "model/shapes/containers/ShapeArrayQueries.h"
#include "platform/Archive.h"
#include "platform/gdi/DC.h"

IMPLEMENT_SERIAL(MGroupShape, MCadShape, VERSIONABLE_SCHEMA | 1)

// Whatever the text form reads can be copied, pasted and duplicated through the archive: a pack
// around the groups, a shape and its picture (or a label and its members) inside them.
static_assert(kMaxGroupNesting + 3 <= CArchive::kMaxObjectNesting);

namespace {

// The members of a group at the nesting limit with the plain groups below it taken apart: what the
// group holds when written, so that every reader takes it back. The caller empties flat before it
// goes, as the shapes stay the members'.
void FoldMembers(const MShapeArray4Group& members, MShapeArray4Group& flat) {
    // The flat list takes the base point as well, so the written group keeps the centre the
    // members had.
    if (members.HasBasePoint()) flat.SetBasePoint(members.GetBasePoint());
    // Members are pushed in reverse so that popping from the back visits them in their own order;
    // open groups push theirs the same way. Example: A, G(B, C), D gives pending D, G, A, then D,
    // C, B, and flat A, B, C, D.
    std::vector<MCadShape*> pending;
    for (int i = members.GetSize() - 1; i >= 0; --i)
        pending.push_back(members.GetAt(i));
    while (!pending.empty()) {
        MCadShape* s = pending.back();
        pending.pop_back();
        const auto* group = dynamic_cast<const MGroupShape*>(s);
        // Any shape whose IsPlainGroup is false is kept whole, members and all; null entries are
        // left out of the flat list.
        if (!group || !group->IsPlainGroup()) {
            if (s) flat.Add(s);
            continue;
        }
        // The plain group itself is never added: its grouping is lost, but each of its shapes
        // reaches flat.
        for (int i = group->GetShapeCount() - 1; i >= 0; --i)
            pending.push_back(group->GetShapeAt(i));
    }
}

// A folded copy of the members that never deletes them.
struct FoldedMembers {
    explicit FoldedMembers(const MShapeArray4Group& members) { FoldMembers(members, flat); }
    // Emptied before flat goes, so that destroying it leaves the shapes to the group they still
    // belong to.
    ~FoldedMembers() { flat.RemoveAll(); }
    FoldedMembers(const FoldedMembers&) = delete;
    FoldedMembers& operator=(const FoldedMembers&) = delete;
    MShapeArray4Group flat;
};

}  // namespace

// Empty until Recalc takes the draw extent from the members.
MGroupShape::MGroupShape() {
    SetDrawExtent(MFloatRect());
}

// Each non-null shape of the selection is copied with Duplicate; the selection keeps its own
// shapes.
MGroupShape::MGroupShape(MCadView*, const MLShapeArray& selection) {
    SetDrawExtent(MFloatRect());
    m_members.Reserve(selection.GetSize());
    for (int i = 0; i < selection.GetSize(); ++i)
        if (const MCadShape* s = selection.GetAt(i)) AddShape(s->Duplicate());
}

MGroupShape::~MGroupShape() = default;

void MGroupShape::Serialize(CArchive& ar) {
    MCadShape::Serialize(ar);
    // The schema is read and discarded, so every stored schema loads the same way.
    if (ar.IsLoading()) ar.GetObjectSchema();  // any schema is accepted
    if (!IsPlainGroup()) {
        // A label or balloon is one shape, as in the text form, not a level of groups: one below
        // the deepest group reads back. Nothing nests through it, as it holds no group.
        m_members.Serialize(ar);
        // Set before the check below throws, so that a rejected archive's members are still owned
        // and freed with the group.
        m_members.SetOwner(TRUE);
        // Only when loading: a member that is an MGroupShape fails the archive, so no nesting
        // passes through this shape.
        for (int i = 0; ar.IsLoading() && i < m_members.GetSize(); ++i)
            if (dynamic_cast<const MGroupShape*>(m_members.GetAt(i)))
                AfxThrowArchiveException(CArchiveException::genericException);
        return;
    }
    // Lives to the end of Serialize, so members serialized below see a depth one greater.
    MTextNestingGuard nesting;
    if (ar.IsLoading() && nesting.Exceeded()) AfxThrowArchiveException(CArchiveException::genericException);
    // Storing at the limit writes the folded list in place of the members; loading it back gives a
    // group one level shallower than the original held.
    if (ar.IsStoring() && nesting.AtLimit()) {
        FoldedMembers folded(m_members);
        folded.flat.Serialize(ar);
        return;
    }
    m_members.Serialize(ar);
    // A group always owns its members, whatever a damaged archive says.
    m_members.SetOwner(TRUE);
}

// Members' grips are numbered one member after another; a null member adds none.
int MGroupShape::GetGripCount() const {
    int count = 0;
    for (int i = 0; i < m_members.GetSize(); ++i)
        if (const MCadShape* s = m_members.GetAt(i)) count += s->GetGripCount();
    return count;
}

// Example: members with 4 and 2 grips; index 5 passes the first (before becomes 4) and asks the
// second for its grip 1. A negative index or one past the total gives a default point.
MFloatPoint MGroupShape::GetGrip(int index) const {
    if (index < 0) return {};
    int before = 0;
    for (int i = 0; i < m_members.GetSize(); ++i) {
        const MCadShape* s = m_members.GetAt(i);
        if (!s) continue;
        const int n = s->GetGripCount();
        if (index < before + n) return s->GetGrip(index - before);
        before += n;
    }
    return {};
}

// The member's own index is translated back to the group's numbering, since MoveGrip may change
// it; an index past every member moves nothing.
void MGroupShape::MoveGrip(int* index, const MFloatPoint& to, BOOL keepRatio) {
    if (*index < 0) return;
    int before = 0;
    for (int i = 0; i < m_members.GetSize(); ++i) {
        MCadShape* s = m_members.GetAt(i);
        if (!s) continue;
        const int n = s->GetGripCount();
        if (*index < before + n) {
            int local = *index - before;
            s->MoveGrip(&local, to, keepRatio);
            *index = before + local;
            return;
        }
        before += n;
    }
}

void MGroupShape::Render(MCadView* view, CDC* dc, MDrawMode mode) {
    switch (mode) {
        case MDrawMode::kNormal:
            // Normal drawing goes through the clipped path only when the DC has an attribute DC;
            // otherwise every member is drawn.
            if (dc && dc->HasAttribDC())
                m_members.DrawClipped(view, dc);
            else
                m_members.DrawAll(view, dc);
            return;
        case MDrawMode::kTracking:
            return m_members.DrawTrackingAll(view, dc);
        case MDrawMode::kHighlight:
            return m_members.DrawHighlightAll(view, dc);
        case MDrawMode::kGrayed:
            return m_members.DrawGrayedVisible(view, dc);
    }
}

namespace {

// Example: centre (1,1), sx 2, sy 0.5, p (3,5) gives (1+2*2, 1+0.5*4) = (5,3).
MFloatPoint ScaledAbout(const MFloatPoint& p, const MFloatPoint& centre, double sx, double sy) {
    return {centre.x + sx * (p.x - centre.x), centre.y + sy * (p.y - centre.y)};
}

}  // namespace

void MGroupShape::ScaleBasePointAndExtent(const MFloatPoint& centre, double sx, double sy) {
    if (HasBasePoint()) SetBasePoint(ScaledAbout(m_members.GetBasePoint(), centre, sx, sy));
    m_extent.Scale(centre, sx, sy);
    // A negative factor swaps the extent's edges, hence the normalising step.
    m_extent.Normalize();
}

void MGroupShape::ScaleBy(const MShapeScale& scale) {
    // A factor near zero would flatten every member to a line or point: the whole call is then
    // ignored.
    if (std::fabs(scale.sx) < kZeroTolerance || std::fabs(scale.sy) < kZeroTolerance) return;
    ForEachShape(m_members, [&](MCadShape* s) { s->ScaleBy(scale); });
    ScaleBasePointAndExtent(scale.centre, scale.sx, scale.sy);
}

void MGroupShape::Move(const MFloatPoint& offset) {
    m_members.Move(offset);
}

// Every member is tested; the foot given back is the one nearest the cursor in document units, and
// TRUE comes from any hit.
BOOL MGroupShape::HitTest(MCadView* view, const CPoint& point, MFloatPoint* foot, int tolerance) const {
    const MFloatPoint cursor = view->LogicalToDoc(point);
    double nearest = DBL_MAX;
    BOOL hit = FALSE;
    ForEachShape(m_members, [&](const MCadShape* s) {
        MFloatPoint memberFoot;
        if (!s->HitTest(view, point, &memberFoot, tolerance)) return;
        hit = TRUE;
        const double d = (memberFoot - cursor).GetLength();
        if (d < nearest) {
            nearest = d;
            if (foot) *foot = memberFoot;
        }
    });
    return hit;
}

MFloatPoint MGroupShape::GetCenter() const {
    return m_members.GetBasePoint();
}
// A group never counts as lying in the aperture, so in SnapPoints a group member starts no
// intersection search of its own.
BOOL MGroupShape::IsInRect(const MFloatRect&) const {
    return FALSE;
}

// Each member gives its snap points; with kind bit 2, a member inside the aperture is intersected
// with every later member. The last member has none after it, so it is asked after the loop.
double MGroupShape::SnapPoints(MSnapPoint& snap, const MFloatPoint& cursor, const MFloatRect& aperture,
                               int kinds, double best) {
    const int n = m_members.GetSize();
    if (n == 0) return best;  // nothing to snap to (and no member -1 to ask)
    const double start = best;
    int i = 0;
    bool aborted = false;
    for (; i < n - 1 && !aborted; ++i) {
        MCadShape* member = m_members.GetAt(i);
        if (!member) continue;
        best = member->SnapPoints(snap, cursor, aperture, kinds, best);
        if ((kinds & 2) && member->IsInRect(aperture)) {
            for (int j = i + 1; j < n; ++j) {
                if (MCadShape* other = m_members.GetAt(j))
                    best = other->SnapIntersection(member, snap, cursor, aperture, best);
                if (SnapSearchCancelled()) {
                    aborted = true;
                    break;
                }
            }
            if (aborted) break;
        }
        if (SnapSearchCancelled()) {
            // The member just asked is passed over, so the call after the loop never asks it a
            // second time.
            ++i;
            break;
        }
    }
    // Skipped when cancelled inside the intersection search.
    if (!aborted && i < n)
        if (MCadShape* member = m_members.GetAt(i))
            best = member->SnapPoints(snap, cursor, aperture, kinds, best);
    // Any improvement on the distance passed in names the group as the snapped shape, not the
    // member that gave it.
    if (best < start) snap.shape1 = this;
    return best;
}

BOOL MGroupShape::HitTestPixel(MCadView* view, const CPoint& point, int tolerance) {
    std::unique_ptr<CDC> dc = view->GetPreparedClientDC();
    CPoint logical = point;
    // Without a DC the point is used as given.
    if (dc) dc->DPtoLP(&logical);
    return m_members.HitTest(view, logical.x, logical.y, tolerance) != nullptr;
}

BOOL MGroupShape::IntersectsDeviceRectPixel(MCadView* view, const CRect& rect) {
    return m_members.HitTestDeviceRect(view, rect) != nullptr;
}

BOOL MGroupShape::IntersectsRectPixel(MCadView* view, const CRect& rect, const MFloatRect& area) {
    return m_members.HitTestRect(view, rect, area) != nullptr;
}

// The member list is sized once; the base point is copied only when set, and extents are copied
// rather than recalculated.
MCadShape* MGroupShape::Clone() const {
    auto copy = std::make_unique<MGroupShape>();
    copy->m_members.Reserve(m_members.GetSize());
    ForEachShape(m_members, [&](const MCadShape* s) { copy->AddShape(s->Clone()); });
    if (HasBasePoint()) copy->SetBasePoint(GetCenter());
    copy->CopyExtentsFrom(*this);
    return copy.release();
}

MCadShape* MGroupShape::Duplicate() const {
    // Copies of a block's group are made by the thousand: the member list is sized once.
    auto copy = std::make_unique<MGroupShape>();
    copy->m_members.Reserve(m_members.GetSize());
    ForEachShape(m_members, [&](const MCadShape* s) { copy->AddShape(s->Duplicate()); });
    if (HasBasePoint()) copy->SetBasePoint(GetCenter());
    copy->CopyExtentsFrom(*this);
    return copy.release();
}

BOOL MGroupShape::IsValid() const {
    return TRUE;
}

bool MGroupShape::HasFiniteValues() const {
    // The base point, then each member, then the shape's own values must all be finite.
    if (m_members.HasBasePoint() && !IsFinite(m_members.GetBasePoint())) return false;
    for (int i = 0; i < m_members.GetSize(); ++i)
        if (!m_members[i]->HasFiniteValues()) return false;
    return MCadShape::HasFiniteValues();
}

void MGroupShape::Recalc(MCadView* view) {
    // An empty group keeps the extents it had, as the list has none to give.
    if (m_members.GetSize() == 0) return;
    m_members.RecalcAll(view);
    m_extent = m_members.GetExtent();
    SetDrawExtent(m_members.GetDrawExtent());
}

void MGroupShape::RecalcScaledExtent(MCadView* view) {
    if (m_members.GetSize() == 0) return;
    m_members.RecalcScaledExtents(view);
    m_extent = m_members.GetExtent();
    SetDrawExtent(m_members.GetDrawExtent());
}

void MGroupShape::SetFillStyle(const MFillStyle& fill) {
    ForEachShape(m_members, [&](MCadShape* s) { s->SetFillStyle(fill); });
}
void MGroupShape::ChangeStroke(const MStrokeChange& change) {
    ForEachShape(m_members, [&](MCadShape* s) { s->ChangeStroke(change); });
}
// Each attribute is marked mixed (-1) on its own. Example: red width 1 and blue width 1 give
// colour -1 and width 1; with no members every field stays -1.
MStroke MGroupShape::GetStrokeAttributes() const {
    MStroke common{COLORREF(-1), -1, -1.0};
    bool first = true, sameColor = true, sameStyle = true, sameWidth = true;
    ForEachShape(m_members, [&](const MCadShape* s) {
        const MStroke stroke = s->GetStrokeAttributes();
        if (first) {
            common = stroke;
            first = false;
            return;
        }
        sameColor = sameColor && stroke.color == common.color;
        sameStyle = sameStyle && stroke.style == common.style;
        sameWidth = sameWidth && stroke.width == common.width;
    });
    if (!sameColor) common.color = COLORREF(-1);
    if (!sameStyle) common.style = -1;
    if (!sameWidth) common.width = -1.0;
    return common;
}

namespace {

constexpr int kMemberTextFlags = kTextItalic | kTextBold | kTextUnderline | kTextStrikeOut;

bool HasTextMember(const MShapeArray& members) {
    for (int i = 0; i < members.GetSize(); ++i) {
        const MCadShape* s = members.GetAt(i);
        if (s && s->HasText()) return true;
    }
    return false;
}

}  // namespace

MFillStyle MGroupShape::GetFillStyle() const {
    return CommonShapeValue<MFillStyle>(
        m_members, [](const MCadShape* s) { return s->GetFillStyle(); }, MFillStyle(COLORREF(-1)));
}

// A null style asks only whether any member has text.
MTextPresence MGroupShape::GetTextStyle(MTextStyle* style) const {
    if (!style) return HasTextMember(m_members) ? MTextPresence::kHasText : MTextPresence::kNone;
    *style = MTextStyle();
    bool any = false;
    bool sameFont = true, sameSize = true;
    // Starts from the four member flags and is narrowed by each text member, so a flag remains
    // only when every text member has it.
    int flags = kMemberTextFlags;
    ForEachShape(m_members, [&](const MCadShape* s) {
        MTextStyle member;
        if (s->GetTextStyle(&member) == MTextPresence::kNone) return;
        // Font and size are taken from the first text member; any later one that differs clears
        // them below.
        if (!any) {
            style->fontName = member.fontName;
            style->size = member.size;
        }
        sameFont = sameFont && member.fontName == style->fontName;
        sameSize = sameSize && member.size == style->size;
        flags &= member.flags;
        any = true;
    });
    if (!any) return MTextPresence::kNone;
    if (!sameFont) style->fontName = MTextFontName();
    if (!sameSize) style->size = 0.0;
    style->flags = flags;
    return MTextPresence::kHasText;
}
void MGroupShape::ChangeTextStyle(const MTextStyleChange& change) {
    // Only font, size and the four member flags reach the members; the flags field is dropped when
    // none of them is asked, and nothing is called when no field is left.
    MTextStyleChange members = change;
    members.fields &= kTextStyleFont | kTextStyleSize | kTextStyleFlags;
    members.flagMask &= kMemberTextFlags;
    if (!members.flagMask) members.fields &= ~kTextStyleFlags;
    if (members.fields) ForEachShape(m_members, [&](MCadShape* s) { s->ChangeTextStyle(members); });
}

// The base point is mirrored like the members. Example: axis x = 5 and base x = 2 give 8.
void MGroupShape::MirrorX(double x, double y) {
    ForEachShape(m_members, [&](MCadShape* s) { s->MirrorX(x, y); });
    if (HasBasePoint()) {
        const MFloatPoint b = m_members.GetBasePoint();
        SetBasePoint({2 * x - b.x, b.y});
    }
}

void MGroupShape::MirrorY(double x, double y) {
    ForEachShape(m_members, [&](MCadShape* s) { s->MirrorY(x, y); });
    if (HasBasePoint()) {
        const MFloatPoint b = m_members.GetBasePoint();
        SetBasePoint({b.x, 2 * y - b.y});
    }
}

void MGroupShape::Rotate(double cx, double cy, double angle) {
    // A whole number of quarter turns every shape holds exactly.
    const bool quarterTurn = QuarterTurns(angle) >= 0;
    for (int i = 0; i < m_members.GetSize(); ++i) {
        MCadShape* s = m_members.GetAt(i);
        if (!s) continue;
        // Only when not a quarter turn: nested groups rotate themselves, as their members are
        // handled by their own Rotate.
        if (!quarterTurn && !s->IsKindOf(RUNTIME_CLASS(MGroupShape))) {
            // Axis-parallel shapes (rectangles, ellipses) turned in place only move; the turned
            // outline needs the other class their CreateRotated gives, which takes their place.
            std::unique_ptr<MCadShape> turned(s->CreateRotated(cx, cy, angle));
            // A turned copy of the same class is discarded and the member rotated in place
            // instead.
            if (turned && turned->GetRuntimeClass() != s->GetRuntimeClass()) {
                m_members.SetAt(i, turned.release());
                delete s;
                continue;
            }
        }
        s->Rotate(cx, cy, angle);
    }
    if (HasBasePoint()) SetBasePoint(m_members.GetBasePoint().GetRotatedAbout({cx, cy}, angle));
}

MCadShape* MGroupShape::CreateTransformed(const MShapeTransform& transform) const {
    auto copy = std::make_unique<MGroupShape>();
    ForEachShape(m_members, [&](const MCadShape* s) { copy->AddShape(s->CreateTransformed(transform)); });
    // The copy's base point follows the same transform as the members; one that was never set
    // stays unset.
    if (HasBasePoint()) {
        const MFloatPoint c = GetCenter();
        const double x = transform.x, y = transform.y;
        switch (transform.kind) {
            case MShapeTransform::kRotate:
                copy->SetBasePoint(c.GetRotatedAbout({x, y}, transform.angle));
                break;
            case MShapeTransform::kMirrorX:
                copy->SetBasePoint({2 * x - c.x, c.y});
                break;
            case MShapeTransform::kMirrorY:
                copy->SetBasePoint({c.x, 2 * y - c.y});
                break;
        }
    }
    return copy.release();
}

// Starts from edit alone, so a group offers edit only if every member does; an empty group offers
// only edit.
int MGroupShape::GetCapabilities() const {
    int capabilities = kShapeCanEdit;
    ForEachShape(m_members, [&](const MCadShape* s) { capabilities &= s->GetCapabilities(); });
    return capabilities;
}

short MGroupShape::GetTypeId() const {
    return kShapeGroup;
}
MCadShape* MGroupShape::CreateNew() const {
    return new MGroupShape;
}

void MGroupShape::WriteText(CDocument* doc, std::ostream& os) const {
    MTextNestingGuard nesting;
    if (!nesting.AtLimit()) {
        m_members.WriteText(doc, os);
        // The trailer line: a count of 0 lines for SkipGroupTrailer to pass over.
        os << "0\n";
        return;
    }
    // The deepest group the reader takes holds the shapes of the plain groups below it itself:
    // the drawing loses those groupings, never a shape.
    FoldedMembers folded(m_members);
    folded.flat.WriteText(doc, os);
    os << "0\n";
}

namespace {

// The lines after a group's members: a count, then that many lines to pass over.
void SkipGroupTrailer(std::istream& is) {
    // A missing or negative count skips nothing beyond its own line; skipping stops as soon as the
    // stream fails.
    long long skip = 0;
    is >> skip;
    SkipTextLine(is);
    for (long long i = 0; i < skip && is.good(); ++i)
        SkipTextLine(is);
}

// The members of the deepest group the reader keeps, with the plain groups below it opened in
// place, as the writer folds them: their shapes join this group and their own lines are consumed as
// ReadText consumes them. The members still to come of each open group stand in for the call
// stack, so that a hostile chain of any depth costs memory in proportion to the file, never stack.
void ReadFoldedMembers(CDocument* doc, std::istream& is, MShapeArray4Group& members) {
    // One entry per open group: how many of its members are still to be read, starting with this
    // group's header count.
    std::vector<long long> open{members.ReadHeader(is)};
    std::size_t deepest = 0;
    while (!open.empty() && is.good()) {
        if (open.back() <= 0) {
            open.pop_back();
            // A nested group that is done has its trailer consumed here; this group's own trailer
            // is left for ReadText.
            if (!open.empty()) SkipGroupTrailer(is);
            continue;
        }
        --open.back();
        const std::string keyword = ReadShapeKeyword(is);
        if (keyword.empty()) break;
        // A nested group is not made: its header is read into a throwaway list, and its count
        // opens a new level whose shapes join members.
        if (GetShapeTypeId(keyword) == kShapeGroup) {
            MShapeArray4Group folded;
            open.push_back(folded.ReadHeader(is));
            // Levels below this group. Example: G1 holding G2 opens the stack to three entries, so
            // deepest becomes 2.
            deepest = std::max(deepest, open.size() - 1);
            continue;
        }
        members.ReadShape(doc, is, keyword);
    }
    // Counted only when a losses record is alive.
    if (MTextReadLosses* losses = MTextReadLosses::Current(); losses && deepest > 0)
        losses->FoldedLevels(static_cast<int>(std::min<std::size_t>(deepest, INT_MAX)));
}

}  // namespace

void MGroupShape::ReadText(CDocument* doc, std::istream& is) {
    MTextNestingGuard nesting;
    // Past the limit the stream fails and is left that way for the caller.
    if (nesting.Exceeded()) {
        is.setstate(std::ios::failbit);
        return;
    }
    // Members read before are deleted first, so a reused group holds only what this read gives.
    m_members.DeleteAll();
    if (nesting.AtLimit())
        ReadFoldedMembers(doc, is, m_members);
    else
        m_members.ReadText(doc, is);
    SkipGroupTrailer(is);
}

// Counts plain groups only: a shape that is not one gives 0, and a group holding a group holding a
// line gives 2.
int GroupNestingOf(const MCadShape& shape) {
    // Without a call per level, like the group's destructor.
    std::vector<std::pair<const MCadShape*, int>> pending{{&shape, 1}};
    int deepest = 0;
    while (!pending.empty()) {
        const auto [s, depth] = pending.back();
        pending.pop_back();
        const auto* group = dynamic_cast<const MGroupShape*>(s);
        if (!group || !group->IsPlainGroup()) continue;
        deepest = std::max(deepest, depth);
        for (int i = 0; i < group->GetShapeCount(); ++i)
            pending.emplace_back(group->GetShapeAt(i), depth + 1);
    }
    return deepest;
}

// Nothing to rebuild: members are recalculated through Recalc.
void MGroupShape::Rebuild(MCadView*) {}
BOOL MGroupShape::IsPlainGroup() const {
    return TRUE;
}
void MGroupShape::SetBasePoint(const MFloatPoint& p) {
    m_members.SetBasePoint(p);
}
