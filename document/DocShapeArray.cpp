/*
 * Keeps a document's shapes in an ordered list of layers plus a current layer index, and sends
 * adds, inserts, removals, drawing, hit tests, selection and snap searches through those layers.
 * For adds and lookups, layer -1 means the current layer. Every method that changes layers or
 * shapes calls NoteChange first; SetCurrentLayer does not. The snap search keeps one index per
 * layer, which SnapIndexOf brings up to date whenever m_changes differs from the count it last
 * saw. The text writer puts out the current index and the layer count before the layers, and
 * ReadLayersHeader reads those two values back.
 */
#include "document/DocShapeArray.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <istream>
#include <ostream>
#include <vector>

#include "model/CadView.h"
#include "model/helpers/TextStream.h"
#include "model/render/DrawFlags.h"
#include "model/settings/OptionRecord.h"
#include "model/shapes/CadShape.h"
#include "model/shapes/containers/LShapeArray.h"
#include "platform/Archive.h"
#include "platform/TextFile.h"
#include "platform/gdi/DC.h"

IMPLEMENT_SERIAL(MDocShapeArray, CObject, 1)

namespace {
// Read from the global option record on every call, so drawing, editing and snapping follow an
// option change at once.
WORD DisplayMode() {
    return GetOptionRecord().m_layer;
}
}  // namespace

MDocShapeArray::MDocShapeArray() = default;

MDocShapeArray::~MDocShapeArray() = default;

void MDocShapeArray::Serialize(CArchive& ar) {
    NoteChange();
    if (ar.IsStoring()) {
        // Written as a fixed 32-bit value, so the archive holds four bytes here whatever the width
        // of int.
        ar << static_cast<std::int32_t>(m_current);
        m_layers.Serialize(ar);
    } else {
        std::int32_t current = 0;
        ar >> current;
        m_current = current;
        m_layers.Serialize(ar);
        // A stored index that the loaded layers cannot hold is pulled into range: with 3 layers a
        // stored 7 becomes 2, and with no layers it ends at 0.
        ClampCurrent();
    }
}

MLayer* MDocShapeArray::GetLayer(int index) const {
    // An out-of-range index, -1 included, gives nullptr, which is why callers can pass
    // ResolveLayer's result straight in and test for null.
    return index >= 0 && index < GetLayerCount() ? m_layers.GetLayer(index) : nullptr;
}

void MDocShapeArray::ClampCurrent() {
    // The upper bound is applied before the lower, so an empty list gives -1 and then 0, never a
    // negative current index.
    if (m_current >= GetLayerCount()) m_current = GetLayerCount() - 1;
    if (m_current < 0) m_current = 0;
}

void MDocShapeArray::SetCurrentLayer(int index) {
    m_current = index;
    ClampCurrent();
}

int MDocShapeArray::ResolveLayer(int layer) const {
    // Only -1 stands for the current layer; any other index outside the list, such as -2, resolves
    // to -1.
    if (layer == -1) layer = m_current;
    return layer >= 0 && layer < GetLayerCount() ? layer : -1;
}

int MDocShapeArray::FindLayerOf(const MCadShape* shape) const {
    // The first layer in index order that holds the shape wins, so a shape listed twice reports
    // the lower layer.
    for (int i = 0; i < GetLayerCount(); ++i)
        if (GetLayer(i)->Find(shape) >= 0) return i;
    return -1;
}

int MDocShapeArray::FindShape(const MCadShape* shape, int layer) const {
    const MLayer* l = GetLayer(ResolveLayer(layer));
    return l ? l->Find(shape) : -1;
}

int MDocShapeArray::FindLayerByName(const CString& name) const {
    // An empty name stands for no layer (no binding, no target), even where a file gave one no name.
    if (name.empty()) return -1;
    for (int i = 0; i < GetLayerCount(); ++i)
        if (GetLayer(i)->m_name == name) return i;
    return -1;
}

int MDocShapeArray::AddShapeToLayer(MCadShape* shape, int layer) {
    NoteChange();
    MLayer* l = GetLayer(ResolveLayer(layer));
    return l ? l->Add(shape) : -1;
}

int MDocShapeArray::InsertShapeInLayer(int position, MCadShape* shape, int layer) {
    NoteChange();
    MLayer* l = GetLayer(ResolveLayer(layer));
    if (!l) return -1;
    // A position outside the layer appends the shape, and the index where it landed is returned.
    if (position < 0 || position >= l->GetSize()) return l->Add(shape);
    l->InsertAt(position, shape);
    return position;
}

int MDocShapeArray::PutShapeInLayer(int position, MCadShape* shape, int layer) {
    NoteChange();
    MLayer* l = GetLayer(ResolveLayer(layer));
    if (!l) return -1;
    if (position < 0 || position >= l->GetSize()) return l->Add(shape);
    // Replaces the entry at position; the other entries do not shift.
    l->SetAt(position, shape);
    return position;
}

int MDocShapeArray::RemoveShapeFromLayer(MCadShape* shape, int layer, int* foundLayer) {
    NoteChange();
    if (foundLayer) *foundLayer = -1;
    // A given layer is searched alone, and an out-of-range one returns -1; any negative layer
    // searches every layer from the top down and stops at the first match.
    if (layer >= 0) {
        MLayer* l = GetLayer(layer);
        const int index = l ? l->Remove(shape) : -1;
        if (index >= 0 && foundLayer) *foundLayer = layer;
        return index;
    }
    for (int i = GetLayerCount() - 1; i >= 0; --i) {
        const int index = GetLayer(i)->Remove(shape);
        if (index >= 0) {
            if (foundLayer) *foundLayer = i;
            return index;
        }
    }
    return -1;
}

int MDocShapeArray::AddLayer(MLayer* layer) {
    NoteChange();
    return m_layers.Add(layer);
}

int MDocShapeArray::InsertLayer(int index, MLayer* layer) {
    NoteChange();
    // An index outside the list appends the layer, and Add's index is returned.
    if (index < 0 || index >= GetLayerCount()) return m_layers.Add(layer);
    m_layers.InsertAt(index, layer);
    return index;
}

MLayer* MDocShapeArray::RemoveLayer(int index) {
    NoteChange();
    if (GetLayerCount() == 0) return nullptr;
    // A negative index removes the last layer. ClampCurrent keeps the current index inside the
    // shorter list: with 5 layers and current 4, removing one leaves current at 3.
    if (index < 0) index = GetLayerCount() - 1;
    if (index >= GetLayerCount()) return nullptr;
    MLayer* layer = GetLayer(index);
    m_layers.RemoveAt(index);
    ClampCurrent();
    return layer;
}

int MDocShapeArray::FindLayer(const MLayer* layer) const {
    return m_layers.Find(layer);
}

void MDocShapeArray::RemoveAll() {
    NoteChange();
    m_layers.DeleteAll();
    m_current = 0;
}

MFloatRect MDocShapeArray::GetExtent() const {
    MFloatRect extent;
    bool first = true;
    for (int i = 0; i < GetLayerCount(); ++i) {
        const MLayer* l = GetLayer(i);
        // Empty layers are skipped, so their extent never enters the union; with every layer empty
        // the default rectangle is returned.
        if (l->GetSize() == 0) continue;
        const MFloatRect r = l->GetExtent();
        if (first) {
            extent = r;
            first = false;
        } else {
            extent.Union(r);
        }
    }
    return extent;
}

void MDocShapeArray::MoveAll(const MFloatPoint& offset) {
    NoteChange();
    for (int i = 0; i < GetLayerCount(); ++i)
        GetLayer(i)->Move(offset);
}

void MDocShapeArray::RecalcAll(MCadView* view) {
    NoteChange();
    for (int i = 0; i < GetLayerCount(); ++i)
        GetLayer(i)->RecalcAll(view);
}

bool MDocShapeArray::RecalcForFit(MCadView* view) {
    NoteChange();
    MFitRecalc fit(view);
    // Every layer is added to the fit before any layer is settled, in two separate passes over all
    // layers.
    for (int i = 0; i < GetLayerCount(); ++i)
        fit.Add(*GetLayer(i));
    for (int i = 0; i < GetLayerCount(); ++i)
        fit.Settle(*GetLayer(i));
    return fit.FollowsScale();
}

void MDocShapeArray::RecalcScaledExtents(MCadView* view) {
    NoteChange();
    for (int i = 0; i < GetLayerCount(); ++i)
        GetLayer(i)->RecalcScaledExtents(view);
}

// The current layer is editable whatever its visible or selectable flags say; another layer needs
// the option bit, visibility and selectability together. An index outside the list gives FALSE.
BOOL MDocShapeArray::IsEditable(int layer) const {
    const MLayer* l = GetLayer(layer);
    if (!l) return FALSE;
    if (layer == m_current) return TRUE;
    return (DisplayMode() & kLayerOthersSelectable) && l->IsVisible() && l->IsSelectable();
}

void MDocShapeArray::Draw(MCadView* view, CDC* dc) {
    if (!view || !dc) return;
    const WORD mode = DisplayMode();
    for (int i = 0; i < GetLayerCount(); ++i) {
        MLayer* l = GetLayer(i);
        const bool current = i == m_current;
        // A print draws the printable, visible layers whatever the display mode, and a metafile
        // draws every visible layer unclipped. On screen the mode decides: all visible layers, or
        // other layers greyed, or otherwise the current layer only.
        if (dc->IsPrinting()) {
            if (l->IsPrintable() && l->IsVisible()) l->DrawClipped(view, dc);
        } else if (IsMetafileDrawing()) {
            if (l->IsVisible()) l->DrawAll(view, dc);
        } else if (mode & kLayerOthersShown) {
            if (current || l->IsVisible()) l->DrawClipped(view, dc);
        } else if (mode & kLayerOthersGrey) {
            if (current)
                l->DrawClipped(view, dc);
            else if (l->IsVisible())
                l->DrawGrayedVisible(view, dc);
        } else if (current) {
            l->DrawClipped(view, dc);
        }
    }
}

MCadShape* MDocShapeArray::HitTest(MCadView* view, int x, int y, int* layer, int tolerance) const {
    if (layer) *layer = -1;
    // Layers are tried from the top down, so a shape on a higher layer wins over one beneath it at
    // the same place.
    for (int i = GetLayerCount() - 1; i >= 0; --i) {
        if (!IsEditable(i)) continue;
        if (MCadShape* hit = GetLayer(i)->HitTest(view, x, y, tolerance)) {
            if (layer) *layer = i;
            return hit;
        }
    }
    return nullptr;
}

int MDocShapeArray::SelectShapesInRect(MCadView* view, MLShapeArray* selection, MFloatPointArray* points,
                                       MFloatRect rect, int mode) const {
    // Normalised first, so a rectangle dragged in any direction selects the same shapes.
    rect.Normalize();
    int taken = 0;
    for (int i = 0; i < GetLayerCount(); ++i) {
        if (!IsEditable(i)) continue;
        const MLayer* l = GetLayer(i);
        for (int k = 0; k < l->GetSize(); ++k) {
            MCadShape* s = l->GetAt(k);
            if (!s) continue;
            // Mode bit 1 takes shapes wholly inside, and bit 2 takes shapes crossing the edge;
            // with mode 3 the crossing test runs only for shapes that are not wholly inside.
            const bool inside = (mode & 1) && rect.ContainsRect(s->GetExtent());
            const bool crossing = !inside && (mode & 2) && s->IntersectsRect(rect);
            if (!inside && !crossing) continue;
            if (selection) selection->Add(s, static_cast<DWORD>(i));
            if (points) points->Add(s->GetCenter());
            ++taken;
        }
    }
    return taken;
}

int MDocShapeArray::SelectAllShapes(MCadView* view, MLShapeArray* selection, MFloatPointArray* points) const {
    int taken = 0;
    for (int i = 0; i < GetLayerCount(); ++i) {
        if (!IsEditable(i)) continue;
        const MLayer* l = GetLayer(i);
        for (int k = 0; k < l->GetSize(); ++k) {
            MCadShape* s = l->GetAt(k);
            if (!s) continue;
            if (selection) selection->Add(s, static_cast<DWORD>(i));
            if (points) points->Add(s->GetCenter());
            ++taken;
        }
    }
    return taken;
}

namespace {

bool Cancelled(const MSnapQuery& query) {
    // An empty cancel callback means the search is never cancelled.
    return query.cancel && query.cancel();
}

}  // namespace

// best is passed in and returned, and each shape's SnapPoints can only lower it, so the nearest
// point over all searched layers wins. near is built in ascending order, so nextNear advances in
// step with i.
double MDocShapeArray::SearchLayerSnap(const MLayer* layer, MSnapPoint& snap, const MSnapQuery& query,
                                       double best, bool& aborted) const {
    const MFloatPoint& cursor = query.cursor;
    const MFloatRect& aperture = query.aperture;
    const WORD kinds = query.kinds;
    const int n = layer->GetSize();
    // A crossing inside the aperture lies on both shapes, so inside both extents: only shapes whose
    // extent meets the aperture are paired, each with the later ones, in the layer's order.
    std::vector<int> near;
    if (kinds & kSnapIntersection)
        for (int i = 0; i < n; ++i)
            if (const MCadShape* s = layer->GetAt(i); s && s->GetExtent().Overlaps(aperture))
                near.push_back(i);
    std::size_t nextNear = 0;
    for (int i = 0; i < n; ++i) {
        MCadShape* s = layer->GetAt(i);
        if (!s) continue;
        if (i + 1 < n && Cancelled(query)) {
            aborted = true;
            return best;
        }
        best = s->SnapPoints(snap, cursor, aperture, kinds, best);
        if (nextNear >= near.size() || near[nextNear] != i) continue;
        ++nextNear;
        // The outer shape of a pair must also pass IsInRect; the later shapes it is tried against
        // need only an extent that meets the aperture.
        if (!s->IsInRect(aperture)) continue;
        for (std::size_t k = nextNear; k < near.size(); ++k)
            best = layer->GetAt(near[k])->SnapIntersection(s, snap, cursor, aperture, best);
    }
    return best;
}

namespace {

// The aperture grown by far more than the rounding of a crossing computed inside it, so that a
// shape that misses the grown square cannot hold such a crossing.
MFloatRect Widened(const MFloatRect& r) {
    // Worked example: for left -1000, right -990, bottom 0 and top 10, reach is 1000 and the
    // margin is 1e-7 × (1000 + 10 + 10 + 1) ≈ 1.02e-4 on each side.
    const double reach =
        std::max({std::fabs(r.left), std::fabs(r.right), std::fabs(r.top), std::fabs(r.bottom)});
    const double m = 1e-7 * (reach + r.GetWidth() + r.GetHeight() + 1.0);
    return MFloatRect(r.left - m, r.bottom - m, r.right + m, r.top + m);
}

}  // namespace

// Returns null when indexing is off. Otherwise the index is made on first request and updated with
// the current change count on every call.
const MSnapIndex* MDocShapeArray::SnapIndexOf(const MLayer* layer) const {
    if (!m_snapIndexing || !layer) return nullptr;
    if (m_indexedChanges != m_changes) {
        // Layers may have gone: their indexes go too.
        for (auto it = m_snapIndexes.begin(); it != m_snapIndexes.end();)
            it = FindLayer(it->first) < 0 ? m_snapIndexes.erase(it) : std::next(it);
        m_indexedChanges = m_changes;
    }
    std::unique_ptr<MSnapIndex>& index = m_snapIndexes[layer];
    if (!index) index = std::make_unique<MSnapIndex>();
    index->Update(*layer, m_changes);
    return index.get();
}

std::size_t MDocShapeArray::SnapIndexBytes() const {
    std::size_t bytes = 0;
    for (const auto& [layer, index] : m_snapIndexes)
        bytes += index->MemoryBytes();
    return bytes;
}

double MDocShapeArray::SearchLayerSnapNear(const MLayer* layer, MSnapPoint& snap, const MSnapQuery& query,
                                           double best, bool& aborted) const {
    const MFloatPoint& cursor = query.cursor;
    const MFloatRect& aperture = query.aperture;
    const WORD kinds = query.kinds;
    // The same walk as the whole layer's, in the layer's order, over the shapes that can offer or
    // cross anything inside the aperture.
    std::vector<int> candidates;
    // The shape list in near stays in the same order as candidates, which the nextNear walk below
    // depends on.
    SnapIndexOf(layer)->Query(aperture, candidates);
    std::vector<int> near;
    if (kinds & kSnapIntersection) {
        const MFloatRect widened = Widened(aperture);
        for (const int i : candidates)
            if (const MCadShape* s = layer->GetAt(i);
                s && s->GetExtent().Overlaps(aperture) && s->MayMeetRect(widened))
                near.push_back(i);
    }
    // Only a crossing strictly nearer than the best so far can win, and it lies in the square of
    // that half size around the cursor: once the best shrinks, shapes that miss the square leave.
    double narrowedAt = DBL_MAX;
    // Runs only when best has shrunk since the last narrowing. For a cursor at (5,5) and best 2,
    // the square spans 3 to 7 on both axes before it is clipped to the aperture. Only entries from
    // position from onward are removed, so positions already passed stay valid.
    const auto narrow = [&](std::size_t from) {
        if (!(best < narrowedAt)) return;
        narrowedAt = best;
        MFloatRect square(cursor.x - best, cursor.y - best, cursor.x + best, cursor.y + best);
        square.left = std::max(square.left, aperture.left);
        square.right = std::min(square.right, aperture.right);
        square.bottom = std::max(square.bottom, aperture.bottom);
        square.top = std::min(square.top, aperture.top);
        const MFloatRect widened = Widened(square);
        near.erase(std::remove_if(near.begin() + static_cast<std::ptrdiff_t>(from), near.end(),
                                  [&](int k) { return !layer->GetAt(k)->MayMeetRect(widened); }),
                   near.end());
    };
    std::size_t nextNear = 0;
    for (const int i : candidates) {
        MCadShape* s = layer->GetAt(i);
        if (!s) continue;
        // Here cancellation is checked before every candidate and again after every intersection
        // test.
        if (Cancelled(query)) {
            aborted = true;
            return best;
        }
        best = s->SnapPoints(snap, cursor, aperture, kinds, best);
        narrow(nextNear);
        if (nextNear >= near.size() || near[nextNear] != i) continue;
        ++nextNear;
        if (!s->IsInRect(aperture)) continue;
        for (std::size_t k = nextNear; k < near.size(); ++k) {
            // When best has shrunk inside the pairing loop, later partners are narrowed from k.
            // The loop ends when the outer shape no longer meets the square, or when the narrowing
            // has removed every remaining partner.
            if (best < narrowedAt) {
                // The outer shape may have left the square too.
                narrow(k);
                if (!s->MayMeetRect(Widened(
                        MFloatRect(cursor.x - best, cursor.y - best, cursor.x + best, cursor.y + best))))
                    break;
                if (k >= near.size()) break;
            }
            best = layer->GetAt(near[k])->SnapIntersection(s, snap, cursor, aperture, best);
            if (Cancelled(query)) {
                aborted = true;
                return best;
            }
        }
    }
    return best;
}

MSnapPoint MDocShapeArray::FindSnapPoint(const MSnapQuery& query) const {
    if (GetLayerCount() == 0) return MSnapPoint();
    const WORD kinds = query.kinds;
    const MFloatPoint& cursor = query.cursor;
    const MFloatRect& aperture = query.aperture;
    const WORD mode = DisplayMode();
    // Other layers are searched only when the option bit allows it and the query is not limited to
    // the current layer; the indexes updated below are for exactly the layers searched.
    const bool others = (mode & kLayerOthersSnap) && !query.currentLayerOnly;
    // Indexes out of date are rebuilt before the search starts asking to be cancelled.
    for (int i = 0; m_snapIndexing && i < GetLayerCount(); ++i)
        if (i == m_current || (others && GetLayer(i)->IsVisible())) SnapIndexOf(GetLayer(i));
    const MSnapCancelScope cancelScope(&query.cancel);

    MSnapPoint snap;
    double best = DBL_MAX;
    bool aborted = false;

    const auto searchPoints = [&](const MLayer* l) {
        best = m_snapIndexing ? SearchLayerSnapNear(l, snap, query, best, aborted)
                              : SearchLayerSnap(l, snap, query, best, aborted);
    };

    constexpr WORD kPointKinds =
        kSnapEndPoint | kSnapIntersection | kSnapMidPoint | kSnapCenter | kSnapGrid | kSnapBasePoint;
    // A point snap of any kind, once found, is returned without the on-shape pass; on-shape
    // snapping is used only when no point was found.
    if (kinds & kPointKinds) {
        if (const MLayer* current = GetCurrentLayer()) searchPoints(current);
        for (int i = GetLayerCount() - 1; others && !aborted && i >= 0; --i) {
            if (i == m_current || !GetLayer(i)->IsVisible()) continue;
            searchPoints(GetLayer(i));
        }
        if (snap.kind != 0) return snap;
    }

    if ((kinds & kSnapOnShape) && query.view) {
        // Cleared so that a point search that was cancelled does not stop the on-shape pass.
        aborted = false;
        std::vector<int> candidates;
        const auto tryShape = [&](MCadShape* s) {
            // The cheap extent test comes before the pixel test, and the pixel test before the hit
            // test.
            if (!s || !s->GetDrawExtent().Overlaps(aperture)) return;
            if (!s->IntersectsRectPixel(query.view, query.logicalAperture, aperture)) return;
            MFloatPoint foot;
            if (s->HitTest(query.view, query.logicalCursor, &foot, query.tolerance)) {
                const double d = std::hypot(foot.x - cursor.x, foot.y - cursor.y);
                // The test is strict, so among feet at equal distance the first one tried is kept.
                if (d < best) {
                    best = d;
                    snap = MSnapPoint(foot, kSnapOnShape, s);
                }
            }
            if (Cancelled(query)) aborted = true;
        };
        const auto searchLayer = [&](int index) {
            const MLayer* l = GetLayer(index);
            if (const MSnapIndex* snapIndex = SnapIndexOf(l)) {
                candidates.clear();
                snapIndex->Query(aperture, candidates);
                // Candidates are walked from last to first, the same order as the walk without an
                // index, so later shapes in a layer are tried first.
                for (auto k = candidates.rbegin(); k != candidates.rend() && !aborted; ++k)
                    tryShape(l->GetAt(*k));
            } else {
                for (int k = l->GetSize() - 1; k >= 0 && !aborted; --k)
                    tryShape(l->GetAt(k));
            }
        };
        // The current layer is searched first, then the other visible layers from the top down, as
        // in the point search.
        if (GetCurrentLayer()) searchLayer(m_current);
        for (int i = GetLayerCount() - 1; others && !aborted && i >= 0; --i)
            if (i != m_current && GetLayer(i)->IsVisible()) searchLayer(i);
        if (snap.kind != 0) return snap;
    }
    return MSnapPoint();
}

void MDocShapeArray::WriteText(CDocument* doc, std::ostream& os) const {
    // Each header value sits on its own tab-indented line: the current index, then the layer
    // count, and then each layer's own text.
    os << '\t' << m_current << "\n\t" << GetLayerCount() << '\n';
    for (int i = 0; i < GetLayerCount(); ++i)
        GetLayer(i)->WriteText(doc, os);
}

long long MDocShapeArray::ReadLayersHeader(CDocument* doc, std::istream& is) {
    NoteChange();
    // Each value is parsed from its own line, so that a missing one never takes the next section's
    // header with it.
    if (!is.good() || is.peek() == '[') return 0;
    TextInput value(ReadTextLine(is));
    int current = 0;
    // m_current changes only when the line parses as a number.
    if (value >> current) m_current = current;
    if (!is.good() || is.peek() == '[') return 0;
    TextInput countLine(ReadTextLine(is));
    long long count = 0;
    // Returns the number of layers still to read, or 0 when the count line is missing or does not
    // parse.
    return countLine >> count ? count : 0;
}
