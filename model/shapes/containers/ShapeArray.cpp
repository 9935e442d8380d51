/*
 * Keeps ordered lists of shape pointers and runs the document's operations over them: archive and
 * text reading and writing, drawing, recalculation, moving, deletion and hit testing. Loading
 * dissolves every pack into its members in place, and a non-owning array deletes what it read if
 * the load fails. The draw, recalc and move walks prefetch shapes a fixed distance ahead.
 * DeleteAll flattens owning groups into one work list before deleting. MShapeArray4Group adds a
 * base point to both stored forms. MFitRecalc is used by calling Add on every array first and then
 * Settle on each, because Settle's tests need the complete union of fixed extents.
 */
#include "model/shapes/containers/ShapeArray.h"

#include <cerrno>
#include <cmath>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "model/CadView.h"
#include "model/helpers/ObArray.h"
#include "model/helpers/TextStream.h"
#include "model/shapes/ShapeFactory.h"
#include "model/shapes/TextReadLosses.h"
#include "model/shapes/containers/GroupShape.h"
#include "model/shapes/containers/PackShape.h"
#include "model/shapes/curves/ArcShape.h"
#include "model/shapes/curves/EllipseShape.h"
#include "model/shapes/curves/FanShape.h"
#include "model/shapes/curves/SplineLoopShape.h"
#include "model/shapes/curves/SplineShape.h"
#include "model/shapes/lines/LineShape.h"
#include "model/shapes/lines/RectShape.h"
#include "model/shapes/text/MultiTextShape.h"
#include "model/shapes/text/TextShape.h"
#include "platform/Archive.h"
#include "platform/gdi/DC.h"

IMPLEMENT_SERIAL(MShapeArray, CObject, 1)
IMPLEMENT_SERIAL(MShapeArray4Group, MShapeArray, 1)

MShapeArray::~MShapeArray() {
    // A non-owning array leaves its shapes alive for whoever does own them.
    if (m_owns) DeleteAll();
}

void MShapeArray::SetAt(int index, MCadShape* shape) {
    CObArray::SetAt(index, shape);
}
void MShapeArray::InsertAt(int index, MCadShape* shape, int count) {
    CObArray::InsertAt(index, shape, count);
}
void MShapeArray::InsertAt(int index, MShapeArray* other) {
    // A null array inserts nothing; otherwise the shapes go to consecutive indices in their order,
    // e.g. index 2 with three shapes fills 2, 3 and 4.
    if (!other) return;
    for (int i = 0; i < other->GetSize(); ++i)
        InsertAt(index + i, other->GetAt(i));
}

BOOL MShapeArray::SerializeShapes(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(m_data.size());
        for (CObject* p : m_data)
            ar.WriteObject(p);
        // The returned flag only matters when loading; both Serialize methods ignore it when
        // storing.
        ar << static_cast<std::int32_t>(m_owns);
        return m_owns;
    }
    // Emptying comes first so the loaded shapes replace, rather than join, the current contents.
    if (m_owns)
        DeleteAll();
    else
        RemoveAll();
    const DWORD n = ar.ReadCount();
    ar.CheckCount(n, 2);  // every shape takes at least its tag
    std::int32_t owns = 0;
    try {
        for (DWORD i = 0; i < n; ++i) {
            CObject* shape = ar.ReadOwnedObject(RUNTIME_CLASS(MCadShape));
            // A pack is replaced at this position by its members, so the array never holds a pack
            // read from an archive.
            if (auto* pack = dynamic_cast<MPackShape*>(shape))
                TakeApart(ar, pack);
            else
                m_data.push_back(shape);
        }
        // The owns flag follows the shapes, so it is the last thing read.
        ar >> owns;
    } catch (...) {
        // m_owns here is still the array's flag from before loading, since the stored flag is not
        // applied until the caller has finished.
        DeleteUnowned();
        throw;
    }
    return owns != 0;
}

void MShapeArray::TakeApart(CArchive& ar, MPackShape* pack) {
    // Nobody else knows the pack or its members yet; the members stay with the array either way.
    std::unique_ptr<MPackShape> wrapper(pack);
    MShapeArray& members = wrapper->GetMembers();
    try {
        // Reserving first means the push_back loop below cannot throw halfway. If the reserve
        // fails, the members are in neither list, so they are deleted here because the pack does
        // not own them.
        m_data.reserve(m_data.size() + static_cast<std::size_t>(members.GetSize()));
    } catch (...) {
        members.DeleteAll();
        throw;
    }
    for (int i = 0; i < members.GetSize(); ++i)
        m_data.push_back(members.GetAt(i));
    // Clearing the pack's list leaves the members only in this array, so deleting the pack cannot
    // reach them.
    members.RemoveAll();
    // This comes before wrapper deletes the pack at scope exit.
    ar.ForgetObject(pack);
}

void MShapeArray::DeleteUnowned() {
    if (!m_owns) DeleteAll();
}

void MShapeArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    const BOOL owns = SerializeShapes(ar);
    // The stored flag is applied only after all shapes are read; storing leaves m_owns untouched.
    if (ar.IsLoading()) m_owns = owns;
}

int MShapeArray::Remove(MCadShape* shape) {
    // Find searches from the end, so the last matching entry is removed and its former index is
    // returned.
    const int index = Find(shape);
    if (index >= 0) RemoveAt(index);
    return index;
}

namespace {

// The shapes lie all over the heap: a walk over a large drawing mostly waited for each shape to
// come from memory, so the walks ask for the shapes a little ahead.
constexpr int kPrefetchAhead = 16;

// The first lines of the shape: its table pointer, extents and most shapes' own fields.
void PrefetchShape(const MCadShape* s) {
    if (!s) return;
    const char* p = reinterpret_cast<const char*>(s);
    // Three successive 64-byte steps cover the first 192 bytes of the object; they are hints only
    // and change no result.
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
    __builtin_prefetch(p + 128);
}

}  // namespace

void MShapeArray::DrawAll(MCadView* view, CDC* dc) {
    for (int i = 0; i < GetSize(); ++i)
        if (MCadShape* s = GetAt(i)) s->Draw(view, dc);
}

void MShapeArray::DrawClipped(MCadView* view, CDC* dc) {
    if (!dc || !dc->HasAttribDC()) return;
    const int n = GetSize();
    for (int i = 0; i < n; ++i) {
        // The last kPrefetchAhead shapes get no prefetch because there is nothing that far ahead
        // of them.
        if (i + kPrefetchAhead < n) PrefetchShape(GetAt(i + kPrefetchAhead));
        MCadShape* s = GetAt(i);
        if (!s) continue;
        CRect r = view->DocToLogicalRect(s->GetDrawExtent());
        // Normalizing before inflating makes the 2-pixel margin grow outward on every side, even
        // if the conversion swapped the edges; a point-sized extent becomes a 4 by 4 pixel
        // rectangle.
        r.NormalizeRect();
        r.InflateRect(2, 2);
        if (dc->RectVisible(&r)) s->Draw(view, dc);
    }
}

void MShapeArray::DrawTrackingAll(MCadView* view, CDC* dc) {
    for (int i = 0; i < GetSize(); ++i)
        if (MCadShape* s = GetAt(i)) s->Render(view, dc, MDrawMode::kTracking);
}

void MShapeArray::DrawHighlightAll(MCadView* view, CDC* dc) {
    for (int i = 0; i < GetSize(); ++i)
        if (MCadShape* s = GetAt(i)) s->Render(view, dc, MDrawMode::kHighlight);
}

void MShapeArray::DrawGrayedVisible(MCadView* view, CDC* dc) {
    if (!dc || !dc->HasAttribDC()) return;
    CRect clip;
    // The clip box is converted to drawing units once, so each shape is tested in drawing units
    // instead of being converted itself as in DrawClipped.
    dc->GetClipBox(&clip);
    clip.InflateRect(2, 2);
    MFloatRect area = view->LogicalToDocRect(clip);
    area.Normalize();
    for (int i = 0; i < GetSize(); ++i) {
        MCadShape* s = GetAt(i);
        if (s && s->GetDrawExtent().Overlaps(area)) s->Render(view, dc, MDrawMode::kGrayed);
    }
}

int MShapeArray::Find(const MCadShape* shape) const {
    // Searching backwards finds the last, topmost occurrence first.
    for (int i = GetSize() - 1; i >= 0; --i)
        if (m_data[static_cast<std::size_t>(i)] == shape) return i;
    return -1;
}

namespace {

template <class Get>
MFloatRect UnionOf(const MShapeArray& array, Get get) {
    MFloatRect result;
    bool first = true;
    for (int i = 0; i < array.GetSize(); ++i) {
        const MCadShape* s = array.GetAt(i);
        if (!s) continue;
        // The first non-null shape seeds the result so the default rectangle is never unioned in;
        // a lone shape at (5,5)-(6,6) gives exactly that, not (0,0)-(6,6).
        if (first) {
            result = get(s);
            first = false;
        } else {
            result.Union(get(s));
        }
    }
    return result;
}

}  // namespace

MFloatRect MShapeArray::GetExtent() const {
    return UnionOf(*this, [](const MCadShape* s) { return s->m_extent; });
}

MFloatRect MShapeArray::GetDrawExtent() const {
    return UnionOf(*this, [](const MCadShape* s) { return s->GetDrawExtent(); });
}

void MShapeArray::RecalcAll(MCadView* view) {
    const int n = GetSize();
    for (int i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) PrefetchShape(GetAt(i + kPrefetchAhead));
        if (MCadShape* s = GetAt(i)) s->Recalc(view);
    }
}

namespace {

// Shapes whose extent does not follow the scale: lines and polygons span their points, texts their
// box measured at a fixed font height. Exact types only, since a subclass may recalculate otherwise.
bool ExtentIgnoresScale(const MCadShape& s) {
    const std::type_info& t = typeid(s);
    return t == typeid(MLineShape) || t == typeid(MPolygonShape) || t == typeid(MRectShape) ||
           t == typeid(MCircleShape) || t == typeid(MCircleArcShape) || t == typeid(MCircleFanShape) ||
           t == typeid(MEllipseShape) || t == typeid(MSplineShape) || t == typeid(MSplineLoopShape) ||
           t == typeid(MTextShape) || t == typeid(MMultiTextShape);
}

}  // namespace

void MShapeArray::RecalcScaledExtents(MCadView* view) {
    const int n = GetSize();
    for (int i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) PrefetchShape(GetAt(i + kPrefetchAhead));
        MCadShape* s = GetAt(i);
        if (!s || ExtentIgnoresScale(*s)) continue;
        // Only the exact group type takes the cheaper scaled recalculation; a subclass of a group
        // gets a full Recalc.
        if (typeid(*s) == typeid(MGroupShape))
            static_cast<MGroupShape*>(s)->RecalcScaledExtent(view);
        else
            s->Recalc(view);
    }
}

void MShapeArray::FreeCacheAll(MCadView* view) {
    for (int i = 0; i < GetSize(); ++i)
        if (MCadShape* s = GetAt(i)) s->FreeCache(view);
}

void MShapeArray::Move(const MFloatPoint& offset) {
    for (int i = GetSize() - 1; i >= 0; --i) {
        // The walk runs backwards, so it prefetches the shape kPrefetchAhead places before the
        // current one.
        if (i >= kPrefetchAhead) PrefetchShape(GetAt(i - kPrefetchAhead));
        if (MCadShape* s = GetAt(i)) s->Move(offset);
    }
}

void MShapeArray::DeleteAll() {
    // A group hands its members over before anything goes, so that groups nested however deep
    // are deleted in this one pass rather than a call per level. The same shape listed twice is
    // deleted once.
    std::vector<CObject*> all;
    // After the swap the array is already empty while its former shapes are being deleted.
    all.swap(m_data);
    // The size is re-read on each pass because members are appended. For example, group A holding
    // group B holding C appends B, then B is reached later and appends C.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i + kPrefetchAhead < all.size()) __builtin_prefetch(all[i + kPrefetchAhead]);
        CObject* p = all[i];
        if (!p || !p->IsKindOf(RUNTIME_CLASS(MGroupShape))) continue;
        MShapeArray& members = static_cast<MGroupShape*>(p)->GetMembers();
        // A group whose member list does not own its shapes keeps them out of the deletion.
        if (!members.m_owns) continue;
        all.insert(all.end(), members.m_data.begin(), members.m_data.end());
        // Clearing the list leaves the group's own destructor with no members to delete.
        members.m_data.clear();
    }
    DeleteEachOnce(all);
}

MCadShape* MShapeArray::HitTest(MCadView* view, int x, int y, int tolerance) const {
    // The square spans 2 * tolerance on each axis: (10,10) with tolerance 3 gives (7,7)-(13,13).
    return HitTestDeviceRect(view, CRect(x - tolerance, y - tolerance, x + tolerance, y + tolerance));
}

MCadShape* MShapeArray::HitTestDeviceRect(MCadView* view, const CRect& rect) const {
    MFloatRect area = view->LogicalToDocRect(rect);
    area.Normalize();
    return HitTestRect(view, rect, area);
}

MCadShape* MShapeArray::HitTestRect(MCadView* view, const CRect& rect, const MFloatRect& area) const {
    // Searching from the last shape returns the one drawn on top.
    for (int i = GetSize() - 1; i >= 0; --i) {
        MCadShape* s = GetAt(i);
        if (s && s->IntersectsRectPixel(view, rect, area)) return s;
    }
    return nullptr;
}

namespace {

// After a shape failed to read, the rest of a line it stopped in is damage, not a keyword.
void SkipRestOfDamagedLine(std::istream& is) {
    // Stepping back one character shows whether the failed read stopped just after a newline. In
    // that case the next line is intact and nothing is skipped. If the step back fails, the state
    // is cleared and nothing is skipped.
    if (!is.unget()) {
        is.clear();
        return;
    }
    const int previous = is.get();
    if (previous != '\n') SkipTextLine(is);
}

bool HasTextForm(const MCadShape* s) {
    // A shape with an empty type name is neither counted nor written, so WriteText's count always
    // matches what WriteShapes emits.
    return s && !s->GetTypeName().empty();
}

}  // namespace

void MShapeArray::WriteShapes(CDocument* doc, std::ostream& os) const {
    for (int i = 0; i < GetSize(); ++i) {
        const MCadShape* s = GetAt(i);
        if (HasTextForm(s)) WriteShapeText(doc, os, s);
    }
}

void MShapeArray::WriteText(CDocument* doc, std::ostream& os) const {
    int count = 0;
    for (int i = 0; i < GetSize(); ++i)
        count += HasTextForm(GetAt(i)) ? 1 : 0;
    os << '\t' << count << '\n';
    WriteShapes(doc, os);
}

void MShapeArray::ReadShape(CDocument* doc, std::istream& is, const std::string& keyword) {
    MCadShape* s = ReadShapeText(doc, is, keyword);
    if (s) {
        MTextReadLosses* losses = MTextReadLosses::Current();
        // Without a losses counter every shape read is kept; one that is not admitted is deleted
        // instead of added.
        if (!losses || losses->Admit(*s))
            Add(s);
        else
            delete s;
    } else if (!is.bad() && !is.eof()) {
        // An unreadable or unknown shape is dropped; go on with the next one.
        is.clear();
        // The next shape starts reading with errno at zero.
        errno = 0;
        SkipRestOfDamagedLine(is);
    }
}

long long MShapeArray::ReadShapes(CDocument* doc, std::istream& is, long long count) {
    long long found = 0;
    for (; found < count; ++found) {
        const std::string keyword = ReadShapeKeyword(is);
        // An empty keyword ends the list early. found counts every record reached, including
        // dropped ones.
        if (keyword.empty()) break;
        ReadShape(doc, is, keyword);
    }
    return found;
}

long long MShapeArray::ReadText(CDocument* doc, std::istream& is) {
    long long count = 0;
    is >> count;
    SkipTextLine(is);
    // A count of 5 with three records present returns 2; a negative count reads nothing and
    // returns 0.
    const long long promised = count > 0 ? count : 0;
    return promised - ReadShapes(doc, is, promised);
}

// ---- MShapeArray4Group -------------------------------------------------------------------------

MShapeArray4Group::~MShapeArray4Group() = default;

void MShapeArray4Group::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    const BOOL owns = SerializeShapes(ar);
    if (ar.IsStoring()) {
        // Storing writes the base point after the shapes and the owns flag.
        ar << static_cast<std::int32_t>(m_hasBasePoint) << m_basePoint.x << m_basePoint.y;
        return;
    }
    // The stored owns flag applies only once the base point is read: a cut archive must not leave
    // the members read so far without an owner.
    std::int32_t has = 0;
    try {
        ar >> has >> m_basePoint.x >> m_basePoint.y;
    } catch (...) {
        DeleteUnowned();
        throw;
    }
    m_hasBasePoint = has != 0;
    m_owns = owns;
}

MFloatPoint MShapeArray4Group::GetBasePoint() const {
    if (m_hasBasePoint) return m_basePoint;
    // Without a set point this is the centre of the extent union, which is (0,0) for an empty
    // list.
    return GetExtent().GetCenter();
}

void MShapeArray4Group::Move(const MFloatPoint& offset) {
    MShapeArray::Move(offset);
    // An unset base point is not moved, since the derived centre already follows the members.
    if (m_hasBasePoint) m_basePoint += offset;
}

void MShapeArray4Group::WriteText(CDocument* doc, std::ostream& os) const {
    int count = 0;
    for (int i = 0; i < GetSize(); ++i)
        count += HasTextForm(GetAt(i)) ? 1 : 0;
    os << '\t' << count << '\n';
    // The BOOL is written as an integer, and the point is written even when unset.
    os << '\t' << m_hasBasePoint << ' ' << m_basePoint.x << ' ' << m_basePoint.y << '\n';
    WriteShapes(doc, os);
}

long long MShapeArray4Group::ReadHeader(std::istream& is) {
    long long count = 0;
    is >> count;
    SkipTextLine(is);
    // Resetting first means the older form without a base-point line ends with no base point.
    m_hasBasePoint = FALSE;
    m_basePoint = MFloatPoint();
    const int next = is.peek();
    // Only a line starting with a tab or a space is taken as the base-point line; anything else is
    // left for the shape records.
    if (next == '\t' || next == ' ') {
        int has = 0;
        MFloatPoint p;
        is >> has >> p.x >> p.y;
        SkipTextLine(is);
        // A line that fails to parse leaves the reset values in place.
        if (!is.fail()) {
            m_hasBasePoint = has != 0;
            m_basePoint = p;
        }
    }
    return count;
}

void MShapeArray4Group::ReadText(CDocument* doc, std::istream& is) {
    // A negative count from the header makes ReadShapes read nothing.
    ReadShapes(doc, is, ReadHeader(is));
}

namespace {

// The box of the whole circle, grown by far more than the rounding of any outline point; null when
// a number is no number or out of range.
std::optional<MFloatRect> CircleBox(const MCadShape& s) {
    const std::type_info& t = typeid(s);
    // Only these exact types qualify, and an arc gets the box of its whole circle.
    if (t != typeid(MCircleShape) && t != typeid(MCircleArcShape)) return std::nullopt;
    const auto& circle = static_cast<const MCircleShape&>(s);
    const MFloatPoint c = circle.m_center;
    const double r = std::fabs(circle.m_radius);
    // For example, centre (1000,0) with radius 10 gives reach 10 + 1e-9 * 1010, about 10.000001.
    const double reach = r + 1e-9 * (r + std::fabs(c.x) + std::fabs(c.y));
    const MFloatRect box(c.x - reach, c.y - reach, c.x + reach, c.y + reach);
    // A non-finite box returns null, so Add recalculates the shape normally instead.
    if (!std::isfinite(box.left) || !std::isfinite(box.right) || !std::isfinite(box.bottom) ||
        !std::isfinite(box.top))
        return std::nullopt;
    return box;
}

bool IsFinite(const MFloatRect& r) {
    return std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.bottom) && std::isfinite(r.top);
}

}  // namespace

void MFitRecalc::Add(MShapeArray& shapes) {
    const int n = shapes.GetSize();
    for (int i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) PrefetchShape(shapes.GetAt(i + kPrefetchAhead));
        MCadShape* s = shapes.GetAt(i);
        if (!s) continue;
        if (typeid(*s) == typeid(MGroupShape)) {
            // As MGroupShape::Recalc, over members added here.
            MShapeArray& members = static_cast<MGroupShape*>(s)->GetMembers();
            // An empty group keeps its previous extents.
            if (members.GetSize() == 0) continue;
            Add(members);
            s->m_extent = members.GetExtent();
            s->SetDrawExtent(members.GetDrawExtent());
        } else if (const std::optional<MFloatRect> box = CircleBox(*s)) {
            s->m_extent = *box;
        } else {
            s->Recalc(m_view);
            // Scale-independent extents feed the fixed union that the circles are tested against;
            // any other shape marks that the extents follow the scale.
            if (ExtentIgnoresScale(*s))
                AddFixed(s->m_extent);
            else
                m_followsScale = true;
        }
    }
}

void MFitRecalc::AddFixed(const MFloatRect& extent) {
    // A union with a number that is no number depends on the order; such extents stay out of it.
    if (!IsFinite(extent)) return;
    if (m_hasFixed)
        m_fixed.Union(extent);
    else
        m_fixed = extent;
    m_hasFixed = true;
}

bool MFitRecalc::Inside(const MFloatRect& box) const {
    // Strictly: an edge the box shares could decide between 0 and -0 in a union.
    return m_hasFixed && m_fixed.left < box.left && box.right < m_fixed.right &&
           m_fixed.bottom < box.bottom && box.top < m_fixed.top;
}

bool MFitRecalc::MayReachEdge(const MShapeArray& shapes) const {
    for (int i = 0; i < shapes.GetSize(); ++i) {
        const MCadShape* s = shapes.GetAt(i);
        if (!s) continue;
        if (typeid(*s) == typeid(MGroupShape)) {
            if (MayReachEdge(static_cast<const MGroupShape*>(s)->GetMembers())) return true;
        } else if (CircleBox(*s) && !Inside(s->m_extent)) {
            return true;
        }
    }
    return false;
}

void MFitRecalc::Settle(MShapeArray& shapes) {
    const int n = shapes.GetSize();
    for (int i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) PrefetchShape(shapes.GetAt(i + kPrefetchAhead));
        MCadShape* s = shapes.GetAt(i);
        if (!s) continue;
        if (typeid(*s) == typeid(MGroupShape)) {
            // The whole group again, its members' true extents with the others'.
            if (MayReachEdge(static_cast<MGroupShape*>(s)->GetMembers())) s->Recalc(m_view);
        } else if (CircleBox(*s) && !Inside(s->m_extent)) {
            s->Recalc(m_view);
            // The circle's true extent joins the fixed union, so circles later in the walk are
            // tested against a union that may be larger.
            AddFixed(s->m_extent);
        }
    }
}
