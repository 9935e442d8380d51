/*
 * Keeps the drawing's layers of shapes and its undo history in step. Each recorded edit goes
 * through the layer container, writes records into the open undo pack when one is open, tells
 * document items and shape-leave listeners, and marks the document modified. BeginUndo opens a
 * pack, the edits record into it, and EndUndo, CancelUndo or RollbackUndo close it. Undo and Redo
 * move whole packs between the two rings and replay them through Replay, which walks the records
 * backwards for undo and forwards for redo. Replay looks for shapes and layers at their recorded
 * place before searching, renames restored layers whose names would collide, and repaints the
 * pack's extent.
 */
#include "document/TessarayDoc.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unordered_map>

#include "document/DocumentItem.h"
#include "document/DocumentTool.h"
#include "document/DocumentView.h"
#include "document/PaperSettings.h"
#include "model/CadView.h"
#include "model/helpers/AsciiText.h"
#include "model/settings/OptionRecord.h"
#include "model/shapes/CadShape.h"
#include "model/shapes/dimension/SizeFormatInfo.h"
#include "platform/ProcessEnd.h"
#include "platform/ProgramState.h"
#include "platform/Strings.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Cursor.h"
#include "resources/ResourceIds.h"

namespace {

// A function-local static reference to a slot made on first use; GetImported and SetImported reach
// the flag only through here.
int& Imported() {
    static auto& slot = *new CProgramSlot<int>;
    return slot.Get();
}

}  // namespace

// Only shapes that are also document items are told; other shapes enter without a call.
void MTessarayDoc::ShapeEntered(MCadShape* shape) {
    if (auto* item = dynamic_cast<MDocumentItem*>(shape)) item->OnEnterDocument(*this);
}

// The item is told before the listeners hear of the shape.
void MTessarayDoc::ShapeLeft(MCadShape* shape) {
    if (auto* item = dynamic_cast<MDocumentItem*>(shape)) item->OnLeaveDocument(*this);
    TellShapeLeft(shape);
}

// A null shape means every shape leaves at once, as the destructor and DeleteContents send it.
void MTessarayDoc::TellShapeLeft(const MCadShape* shape) {
    if (m_leaveListeners.empty()) return;
    // A listener may remove itself while it hears.
    const std::vector<MShapeLeaveListener*> listeners = m_leaveListeners;
    // The loop runs over a copy but checks each listener against the live list, so a listener
    // removed by an earlier callback is not called afterwards.
    for (MShapeLeaveListener* l : listeners)
        if (std::find(m_leaveListeners.begin(), m_leaveListeners.end(), l) != m_leaveListeners.end())
            l->OnShapeLeft(*this, shape);
}

// Adding the same listener twice keeps one entry, so it hears each leave once.
void MTessarayDoc::AddShapeLeaveListener(MShapeLeaveListener* listener) {
    if (std::find(m_leaveListeners.begin(), m_leaveListeners.end(), listener) == m_leaveListeners.end())
        m_leaveListeners.push_back(listener);
}

// Removes every entry equal to listener; a listener never added is ignored.
void MTessarayDoc::RemoveShapeLeaveListener(MShapeLeaveListener* listener) {
    std::erase(m_leaveListeners, listener);
}

int GetImported() {
    return Imported();
}
void SetImported(int imported) {
    Imported() = imported;
}

IMPLEMENT_DYNCREATE(MTessarayDoc, CDocument)

MTessarayDoc::MTessarayDoc()
    : m_undo(std::make_unique<MUndoStack>(GetOptionRecord().m_undoCount)),
      m_redo(std::make_unique<MUndoStack>(GetOptionRecord().m_undoCount)),
      m_layers(std::make_unique<MDocShapeArray>()),
      m_offscreenView(std::make_unique<MCadView>(&m_paper)) {}

MTessarayDoc::~MTessarayDoc() {
    // Sent before anything is released, so listeners drop their pointers while every shape still
    // exists.
    TellShapeLeft(nullptr);
    if (AfxMayLeaveAtExit()) {
        // The process is ending: the drawing and its records go with it, unwalked.
        AfxKeepUntilExit(m_openPack);
        AfxKeepUntilExit(m_undo);
        AfxKeepUntilExit(m_redo);
        AfxKeepUntilExit(m_layers);
        return;
    }
    // Records first: those of removed objects delete them; the layers then delete the rest.
    m_openPack.reset();
    m_undo.reset();
    m_redo.reset();
    m_layers.reset();
}

void MTessarayDoc::Serialize(CArchive& ar) {}

// The layer container hears of every call, also one with FALSE, before the framework flag changes.
void MTessarayDoc::SetModifiedFlag(BOOL modified) {
    if (m_layers) m_layers->NoteChange();
    CDocument::SetModifiedFlag(modified);
}

// ---- Framework ----------------------------------------------------------------------------------

void MTessarayDoc::DeleteContents() {
    // No tool may keep pointers into the drawing that is about to go.
    if (auto* view = dynamic_cast<MDocumentView*>(GetFirstView()))
        if (MDocumentTool* tool = view->GetCurrentTool()) tool->Reset();
    // Sent before the layers are emptied, while every shape address is still valid.
    TellShapeLeft(nullptr);
    m_fitOnFirstUpdate = 0;
    m_importedFrom.clear();
    // Same order as the destructor: the open pack and the rings go before the layers.
    m_openPack.reset();
    m_undo->RemoveAll();
    m_redo->RemoveAll();
    m_layers->RemoveAll();
    CDocument::DeleteContents();
}

BOOL MTessarayDoc::OnNewDocument() {
    // Cleared before the framework call, so nothing it runs sees the flag of an earlier import.
    SetImported(0);
    if (!CDocument::OnNewDocument()) return FALSE;
    m_fitOnFirstUpdate = 0;
    m_importedExtentsValid = 0;
    m_importedExtents = MFloatRect();
    // SetPaper also moves the origin to ComputePaperOrigin; the grid pitch is set separately after
    // it.
    SetPaper(GetDefaultPaperSize(), GetDefaultPaperScale(), GetDefaultPaper().horizontal);
    m_gridX = GetDefaultPaper().gridWidth;
    m_gridY = GetDefaultPaper().gridHeight;
    // A new drawing gets one empty layer through AddNewLayer, which neither records nor marks the
    // document modified.
    AddNewLayer();
    ResetSizeFormats();
    m_openPack.reset();
    return TRUE;
}

// Example: "dir.v/plan.dxf" becomes "dir.v/plan.qfd", "plan.QFD" stays as it is, and "plan" gains
// ".qfd".
void MTessarayDoc::SetPathName(const std::string& path, BOOL addToRecentList) {
    // The extension of the file name (not of a folder) becomes ".qfd"; the path is never cut. A
    // ".QFD" keeps its case: on this system that other spelling names another file.
    const std::string qfd =
        AsciiUpper(PathExtension(path)) == ".QFD" ? path : std::string(PathWithoutExtension(path)) + ".qfd";
    const bool imported = GetImported() != 0;
    // An import is kept off the recent-file list, and its path is cleared right after the
    // framework stores it.
    CDocument::SetPathName(qfd, addToRecentList && !imported);
    // An imported drawing is untitled, so it is never saved over its source.
    if (imported) ClearPathName();
}

std::string MTessarayDoc::GetPrintTitle() const {
    // The import's source name is used only while the path is empty; a saved import shows its own
    // title.
    return GetPathName().empty() && !m_importedFrom.empty() ? m_importedFrom : GetTitle();
}

// ---- Edits -----------------------------------------------------------------------------------------

int MTessarayDoc::ChooseLayer(int layer) {
    // ResolveLayer gives a usable layer or a negative value; with no layers at all one is made,
    // and -1 then resolves to the current layer.
    const int resolved = m_layers->ResolveLayer(layer);
    if (resolved >= 0) return resolved;
    if (m_layers->GetLayerCount() == 0) AddNewLayer();
    return m_layers->ResolveLayer(-1);
}

int MTessarayDoc::AddShape(MCadShape* shape, int layer) {
    // The layer is chosen before the shape goes in, so an empty drawing gets its layer first.
    const int l = ChooseLayer(layer);
    const int index = m_layers->AddShapeToLayer(shape, l);
    // Position -1 is recorded: a redo appends the shape again, and an undo finds it by search.
    if (m_openPack) m_openPack->RecordInsertAt(shape, l, -1);
    ShapeEntered(shape);
    MarkModified();
    return index;
}

int MTessarayDoc::InsertShape(int position, MCadShape* shape, int layer) {
    const int l = ChooseLayer(layer);
    // The record keeps the requested position, not the returned index; an out-of-range position
    // appends, and the undo then falls back to a search.
    const int index = m_layers->InsertShapeInLayer(position, shape, l);
    if (m_openPack) m_openPack->RecordInsertAt(shape, l, position);
    ShapeEntered(shape);
    MarkModified();
    return index;
}

int MTessarayDoc::AppendShape(MCadShape* shape, int layer) {
    // No record, no document-item call and no listener: an importer's shape enters silently.
    const int index = m_layers->AddShapeToLayer(shape, ChooseLayer(layer));
    MarkModified();
    return index;
}

int MTessarayDoc::RemoveShape(MCadShape* shape, int layer, BOOL remove) {
    // Marked even when remove is FALSE or the shape is not found.
    MarkModified();
    if (!remove) return m_layers->FindShape(shape, layer);
    int found = -1;
    // found receives the layer the shape actually came from, which matters when layer is -1 and
    // the container searched.
    const int index = m_layers->RemoveShapeFromLayer(shape, layer, &found);
    // Only a removal that happened is recorded: the record then owns the shape.
    if (index < 0) return -1;
    // The record stores the actual layer and index, so an undo puts the shape back in the slot it
    // left.
    if (m_openPack) m_openPack->RecordRemoveAt(shape, found, index);
    ShapeLeft(shape);
    return index;
}

int MTessarayDoc::ReplaceShape(MCadShape* old, MCadShape* newShape, int layer) {
    MarkModified();
    int l = -1;
    int index = -1;
    if (layer < 0) {
        // Searches from the last layer down and stops at the first hit, so a shape held in two
        // layers is found in the higher-numbered one.
        for (int i = m_layers->GetLayerCount() - 1; i >= 0 && index < 0; --i) {
            index = m_layers->FindShape(old, i);
            if (index >= 0) l = i;
        }
    } else {
        index = m_layers->FindShape(old, layer);
        if (index >= 0) l = layer;
    }
    if (index < 0) {
        // old is not in the document: only the new shape goes in.
        const int target = ChooseLayer(layer);
        // The document was already marked modified at the top, so the append does not mark it
        // again.
        m_layers->AddShapeToLayer(newShape, target);
        if (m_openPack) m_openPack->RecordInsertAt(newShape, target, -1);
        ShapeEntered(newShape);
        return -1;
    }
    // The same pointer changes nothing and records nothing, although the document is already
    // marked modified.
    if (old == newShape) return index;
    // An exchange in place: the removal and insertion recorded below share layer and index, which
    // is what ReplayReplacement needs to replay them as one exchange.
    m_layers->PutShapeInLayer(index, newShape, l);
    if (m_openPack) {
        // The removal is recorded before the insertion; undo walks backwards and so meets the
        // insertion first.
        m_openPack->RecordRemoveAt(old, l, index);
        m_openPack->RecordInsertAt(newShape, l, index);
    }
    ShapeLeft(old);
    ShapeEntered(newShape);
    return index;
}

std::vector<MTessarayDoc::ShapePlace> MTessarayDoc::LocateShapes(
    const std::vector<const MCadShape*>& shapes) const {
    // Each slot starts as layer -1, index -1 and keeps that when its shape is absent.
    std::vector<ShapePlace> places(shapes.size());
    // Maps each distinct shape to every input slot that asked for it, so duplicates in the input
    // all receive the same place.
    std::unordered_map<const MCadShape*, std::vector<std::size_t>> wanted;
    wanted.reserve(shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i)
        wanted[shapes[i]].push_back(i);
    // Counts the distinct shapes still unfound, and both loops stop at zero. Example: input {a, b,
    // a} gives two keys; a found at layer 2, index 5 fills slots 0 and 2.
    std::size_t left = wanted.size();
    for (int l = m_layers->GetLayerCount() - 1; l >= 0 && left > 0; --l) {
        const MLayer* layer = m_layers->GetLayer(l);
        // Each layer is walked from its end, matching ReplaceShape's search order, so a shape held
        // twice gets its last place.
        for (int k = layer->GetSize() - 1; k >= 0 && left > 0; --k) {
            const auto it = wanted.find(layer->GetAt(k));
            // A cleared vector marks a shape already placed, so a later hit further down is
            // skipped.
            if (it == wanted.end() || it->second.empty()) continue;
            for (const std::size_t i : it->second)
                places[i] = ShapePlace{l, k};
            it->second.clear();
            --left;
        }
    }
    return places;
}

int MTessarayDoc::ReplaceShapeAt(const ShapePlace& place, MCadShape* old, MCadShape* newShape) {
    const MLayer* layer = m_layers->GetLayer(place.layer);
    // Any mismatch (the layer gone, the index out of range, or another shape in that slot) falls
    // back to the full search of ReplaceShape.
    if (!layer || place.index < 0 || place.index >= layer->GetSize() || layer->GetAt(place.index) != old)
        return ReplaceShape(old, newShape, -1);
    // Marked before the same-pointer check, as ReplaceShape does.
    MarkModified();
    if (old == newShape) return place.index;
    m_layers->PutShapeInLayer(place.index, newShape, place.layer);
    if (m_openPack) {
        m_openPack->RecordRemoveAt(old, place.layer, place.index);
        m_openPack->RecordInsertAt(newShape, place.layer, place.index);
    }
    ShapeLeft(old);
    ShapeEntered(newShape);
    return place.index;
}

int MTessarayDoc::AddLayer(MLayer* layer) {
    const int index = m_layers->AddLayer(layer);
    // NameShared runs after the layer is in, so it reports whether another layer already had this
    // name; PutLayerBack reads it from the record on replay.
    if (m_openPack) m_openPack->RecordInsert(layer, index, NameShared(layer));
    MarkModified();
    return index;
}

int MTessarayDoc::InsertLayer(int index, MLayer* layer) {
    const int at = m_layers->InsertLayer(index, layer);
    if (m_openPack) m_openPack->RecordInsert(layer, at, NameShared(layer));
    MarkModified();
    return at;
}

MLayer* MTessarayDoc::RemoveLayer(int index, BOOL record, BOOL* recorded) {
    if (recorded) *recorded = FALSE;
    // Example: with three layers, index -1 removes layer 2.
    const int at = index < 0 ? m_layers->GetLayerCount() - 1 : index;
    MLayer* layer = m_layers->RemoveLayer(at);
    // An index that names no layer gives null, with *recorded left FALSE.
    if (!layer) return nullptr;
    // Only the listeners hear of each shape; OnLeaveDocument of document items is not called here.
    for (int i = 0; i < layer->GetSize(); ++i)
        TellShapeLeft(layer->GetAt(i));
    if (record && m_openPack) {
        m_openPack->RecordRemove(layer, at, NameShared(layer));
        if (recorded) *recorded = TRUE;
    }
    MarkModified();
    return layer;
}

BOOL MTessarayDoc::SetLayerSettings(int index, const CString& name, int flags) {
    MLayer* layer = m_layers->GetLayer(index);
    if (!layer) return FALSE;
    // Both the old and the new name and flags are stored, so undo and redo each set one pair.
    if (m_openPack) m_openPack->RecordLayerSettings(layer, layer->m_name, layer->m_flags, name, flags);
    layer->m_name = name;
    layer->m_flags = flags;
    MarkModified();
    return TRUE;
}

int MTessarayDoc::AddNewLayer() {
    return m_layers->AddLayer(new MLayer(NewLayerName(), TRUE, TRUE, TRUE));
}

BOOL MTessarayDoc::NameShared(const MLayer* layer) const {
    for (int i = 0; i < m_layers->GetLayerCount(); ++i)
        if (const MLayer* other = m_layers->GetLayer(i); other != layer && other->m_name == layer->m_name)
            return TRUE;
    return FALSE;
}

// Example: with Layer1 and Layer3 present, the result is Layer2.
CString MTessarayDoc::NewLayerName() const {
    for (int n = 1;; ++n) {
        const CString name = "Layer" + std::to_string(n);
        if (m_layers->FindLayerByName(name) < 0) return name;
    }
}

int MTessarayDoc::FindAutoLayer(const CString& name) const {
    return name.empty() ? -1 : m_layers->FindLayerByName(name);
}

// ---- Undo and redo ------------------------------------------------------------------------------

void MTessarayDoc::BeginUndo() {
    // A second BeginUndo while a pack is open adds nothing: its edits join that pack, and the
    // saved flag and current layer stay those of the first call.
    if (m_openPack) return;
    m_openPack = std::make_unique<MUndoPack>();
    m_modifiedBeforePack = IsModified();
    m_currentLayerBeforePack = m_layers->GetCurrentLayerIndex();
}

void MTessarayDoc::EndUndo() {
    if (!m_openPack) return;
    // The ring takes the pack at Push; the release that follows keeps the unique_ptr from deleting
    // it as well.
    m_undo->Push(m_openPack.get());
    m_openPack.release();
    m_redo->RemoveAll();
}

void MTessarayDoc::CancelUndo() {
    if (!m_openPack) return;
    m_openPack.reset();
    // The changes stay: the redo packs no longer fit the drawing.
    m_redo->RemoveAll();
}

void MTessarayDoc::RollbackUndo(MDocumentView* view) {
    if (!m_openPack) return;
    // Moved out before the replay, so m_openPack is null during and after it, and the pack is
    // deleted on return.
    const std::unique_ptr<MUndoPack> pack = std::move(m_openPack);
    // An empty pack changes nothing, so the modified flag and the current layer are left as they
    // are.
    if (pack->GetCount() == 0) return;
    Replay(pack.get(), view, true);
    // Replay marked the document modified; this puts back the flag from BeginUndo.
    SetModifiedFlag(m_modifiedBeforePack);
    // A replay of layer records makes the last layer current; the drawing had another.
    if (m_layers->GetCurrentLayerIndex() != m_currentLayerBeforePack) {
        m_layers->SetCurrentLayer(m_currentLayerBeforePack);
        if (view) view->OnLayersReplayed();
    }
}

void MTessarayDoc::SetUndoCount(int n) {
    m_undo->Resize(n);
    m_redo->Resize(n);
}

MCadView* MTessarayDoc::ReplayView(MDocumentView* view) const {
    // No view, or a view without a CAD view, uses the off-screen view.
    MCadView* cad = view ? view->GetCadView() : nullptr;
    return cad ? cad : m_offscreenView.get();
}

void MTessarayDoc::TakeLayerOut(MLayer* layer, int index, MDocumentView* view) {
    // The caches are freed through the same view that the replay uses, whether it is a window's
    // view or the off-screen one.
    layer->FreeCacheAll(ReplayView(view));
    // The record's index is where the layer is when the history is consistent; the object decides.
    int at = m_layers->GetLayer(index) == layer ? index : m_layers->FindLayer(layer);
    // A layer no longer in the document is left alone: no tab change and no listener call.
    if (at < 0) return;
    // The tab goes before the layer, while tab indexes still match the container at at.
    if (view) view->RemoveLayerTab(at);
    m_layers->RemoveLayer(at);
    for (int i = 0; i < layer->GetSize(); ++i)
        TellShapeLeft(layer->GetAt(i));
}

std::string MTessarayDoc::PutLayerBack(MUndoNode* node, MDocumentView* view) {
    MLayer* layer = node->GetLayer();
    layer->RecalcAll(ReplayView(view));
    // Also when a layer of that name was made meanwhile (renaming is no undo step): the record must
    // stay true to the document. Under a free name, as two layers of one name would be taken for
    // one by all that finds layers by name (automatic layers, exports); a drawing that had two
    // such layers when this was recorded gets them back as they were.
    std::string told;
    if (!node->IsNameShared() && NameShared(layer)) {
        CString name;
        // Example: restoring "Walls" beside another "Walls" tries "Walls(2)", then "Walls(3)" if
        // that name is taken too.
        for (int n = 2; name.empty() || m_layers->FindLayerByName(name) >= 0; ++n)
            name = layer->m_name + "(" + std::to_string(n) + ")";
        told = AfxFormatString2(IDS_LAYER_RESTORED_RENAMED, layer->m_name, name);
        layer->m_name = name;
    }
    const int at = m_layers->InsertLayer(node->GetLayerIndex(), layer);
    // The tab gets the final name, whether or not the layer was renamed.
    if (view) view->InsertLayerTab(at, layer->m_name);
    return told;
}

void MTessarayDoc::Replay(MUndoPack* pack, MDocumentView* view, bool undo) {
    CWaitCursor wait;
    MCadView* cad = ReplayView(view);
    const int n = pack->GetCount();
    bool layersChanged = false;
    bool paperChanged = false;
    std::string renamed;  // told once the drawing is whole again
    for (int k = 0; k < n; ++k) {
        // Undo walks from the newest record to the oldest, so later changes are inverted first.
        MUndoNode* node = pack->GetAt(undo ? n - 1 - k : k);
        // Undo inverts the record; redo repeats it.
        const bool putIn = undo ? node->IsTakenOut() : node->IsAdded();
        if (auto* paper = dynamic_cast<MUndoPaperNode*>(node)) {
            // A paper record holds the state before and after; GetState(undo) picks the one to
            // restore.
            const MPaperState& state = paper->GetState(undo);
            m_paper = state.paper;
            m_origin = state.origin;
            m_gridX = state.gridX;
            m_gridY = state.gridY;
            paperChanged = true;
        } else if (auto* settings = dynamic_cast<MUndoLayerSettingsNode*>(node)) {
            MLayer* layer = settings->GetSettingsLayer();
            const int at = m_layers->FindLayer(layer);
            // A layer no longer in the document keeps its name and flags, but the record is still
            // marked below.
            if (at >= 0) {
                layer->m_name = settings->GetName(undo);
                layer->m_flags = settings->GetFlags(undo);
                if (view) view->SetLayerTabName(at, layer->m_name);
            }
        } else if (node->GetShape()) {
            // A replacement recorded as a removal and an insertion at one place is replayed as one
            // exchange in that place: no search and no shifting of the layer.
            MUndoNode* next = k + 1 < n ? pack->GetAt(undo ? n - 2 - k : k + 1) : nullptr;
            if (next && ReplayReplacement(node, next, cad, undo)) {
                if (undo)
                    node->SetUndone();
                else
                    node->ClearUndone();
                // The first record is marked just above; node becomes the partner so that the
                // marking below covers it, and k steps past it.
                node = next;
                ++k;
            } else {
                ReplayShape(node, cad, putIn);
            }
        } else if (MLayer* layer = node->GetLayer()) {
            if (putIn) {
                const std::string told = PutLayerBack(node, view);
                // Several renaming messages are joined by newlines, and records that renamed
                // nothing add no empty line.
                renamed += (renamed.empty() || told.empty() ? "" : "\n") + told;
            } else {
                TakeLayerOut(layer, node->GetLayerIndex(), view);
            }
            layersChanged = true;
        }
        if (undo)
            node->SetUndone();
        else
            node->ClearUndone();
    }
    if (layersChanged) {
        // After any layer change the last layer becomes current; RollbackUndo puts back the
        // earlier one afterwards.
        m_layers->SetCurrentLayer(m_layers->GetLayerCount() - 1);
        if (view) view->OnLayersReplayed();
    }
    // Run once after every record, so shapes put in before a paper record still get caches for the
    // final scale.
    if (paperChanged) PaperReplayed(view);
    // Undo and redo mark the document modified; only RollbackUndo restores the earlier flag.
    MarkModified();

    if (view && view->GetCadView()) {
        MCadView* v = view->GetCadView();
        const std::unique_ptr<CDC> dc = v->GetPreparedClientDC();
        CRect r = v->DocToDeviceRect(dc.get(), pack->GetExtent());
        // NormalizeRect puts the corners back in order when the document-to-device mapping
        // reverses an axis, and the 2-pixel margin widens the repainted area on every side.
        r.NormalizeRect();
        r.InflateRect(2, 2);
        v->InvalidateRect(&r, TRUE);
    }
    if (!renamed.empty()) AfxMessageBox(renamed, MB_OK | MB_ICONINFORMATION);
}

void MTessarayDoc::ReplayShape(MUndoNode* node, MCadView* cad, bool putIn) {
    MCadShape* shape = node->GetShape();
    if (putIn) {
        // Recalculated first, so the shape has a cache for the current view before it is drawn.
        shape->Recalc(cad);
        // ChooseLayer maps a recorded layer index that no longer exists to the current layer, and
        // adds a layer to an empty drawing.
        m_layers->InsertShapeInLayer(node->GetPosition(), shape, ChooseLayer(node->GetLayerIndex()));
        ShapeEntered(shape);
        return;
    }
    shape->FreeCache(cad);
    int found = -1;
    int index = -1;
    // The recorded place first: an insertion at a known position is found without a search.
    MLayer* layer = m_layers->GetLayer(node->GetLayerIndex());
    const int at = node->GetPosition();
    if (layer && at >= 0 && at < layer->GetSize() && layer->GetAt(at) == shape) {
        layer->RemoveAt(at);
        index = at;
    } else {
        // First the recorded layer, then every layer, in case the shape has moved since it was
        // recorded.
        index = m_layers->RemoveShapeFromLayer(shape, node->GetLayerIndex(), &found);
        if (index < 0) index = m_layers->RemoveShapeFromLayer(shape, -1, &found);
    }
    // The record keeps where the shape was actually found, so the next replay in the other
    // direction puts it back there; -1 when it was not found.
    node->SetPosition(index);
    // Listeners and items hear only when the shape was really in the drawing.
    if (index >= 0) ShapeLeft(shape);
}

bool MTessarayDoc::ReplayReplacement(MUndoNode* first, MUndoNode* second, MCadView* cad, bool undo) {
    // In replay order: undo meets the insertion of the new shape first, redo the removal of the old.
    MUndoNode* removal = undo ? second : first;
    MUndoNode* insertion = undo ? first : second;
    // Only a removal paired with an insertion qualifies; any other pair is replayed record by
    // record through ReplayShape.
    if (!removal->IsTakenOut() || !insertion->IsAdded()) return false;
    MCadShape* oldShape = removal->GetShape();
    MCadShape* newShape = insertion->GetShape();
    if (!oldShape || !newShape || oldShape == newShape) return false;
    if (removal->GetLayerIndex() != insertion->GetLayerIndex()) return false;
    const int at = removal->GetPosition();
    // Example: old removed at layer 1, index 4 and new inserted at layer 1, index 4 pair up; an
    // append recorded at -1 never does.
    if (at < 0 || at != insertion->GetPosition()) return false;
    MLayer* layer = m_layers->GetLayer(removal->GetLayerIndex());
    MCadShape* leaving = undo ? newShape : oldShape;
    MCadShape* entering = undo ? oldShape : newShape;
    // The slot must hold the shape that leaves in this direction: the new shape on undo, the old
    // one on redo.
    if (!layer || at >= layer->GetSize() || layer->GetAt(at) != leaving) return false;
    leaving->FreeCache(cad);
    entering->Recalc(cad);
    // Only the pointer in that slot changes, so no other shape in the layer moves.
    layer->SetAt(at, entering);
    ShapeLeft(leaving);
    ShapeEntered(entering);
    return true;
}

void MTessarayDoc::PaperReplayed(MDocumentView* view) {
    // The scale fields of both views derive from the paper scale, and the shapes' caches from them.
    MCadView* cad = ReplayView(view);
    cad->RecalcScale();
    // When a window's view did the replay, the off-screen view is rescaled too, so both agree with
    // the restored paper.
    if (cad != m_offscreenView.get()) m_offscreenView->RecalcScale();
    m_layers->RecalcAll(cad);
    if (view) view->OnPaperReplayed();
}

void MTessarayDoc::Undo(MDocumentView* view) {
    // An open pack is pushed first, so the undo takes back the newest changes, including those
    // just made.
    EndUndo();
    std::unique_ptr<MUndoPack> pack(m_undo->Pop());
    if (!pack) return;
    Replay(pack.get(), view, true);
    // The pack keeps its records, now marked undone, for Redo.
    m_redo->Push(pack.release());
}

void MTessarayDoc::Redo(MDocumentView* view) {
    // With nothing to redo, an open pack stays open.
    if (!CanRedo()) return;
    EndUndo();
    std::unique_ptr<MUndoPack> pack(m_redo->Pop());
    if (!pack) return;
    Replay(pack.get(), view, false);
    m_undo->Push(pack.release());
}

void MTessarayDoc::ReportOutOfMemory(MDocumentView* view) {
    // With a capacity of 1 or less, or a No answer, only the plain message is shown.
    if (GetUndoCount() > 1 && AfxMessageBox(IDS_OUT_OF_MEMORY_ASK, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        if (view) view->SendViewCommand(ID_OPTIONS);
        return;
    }
    AfxMessageBox(IDS_OUT_OF_MEMORY, MB_OK | MB_ICONEXCLAMATION);
}

// ---- Queries and drawing ------------------------------------------------------------------------

void MTessarayDoc::Draw(MCadView* view, CDC* dc) {
    if (m_layers) m_layers->Draw(view, dc);
}

MCadShape* MTessarayDoc::HitTest(MCadView* view, int x, int y, int* layer, int tolerance) const {
    if (!m_layers) {
        // No layers counts as a miss: no layer index and no shape.
        if (layer) *layer = -1;
        return nullptr;
    }
    return m_layers->HitTest(view, x, y, layer, tolerance);
}

MSnapPoint MTessarayDoc::FindSnapPoint(const MSnapQuery& query) const {
    return m_layers ? m_layers->FindSnapPoint(query) : MSnapPoint();
}

int MTessarayDoc::SelectShapesInRect(MCadView* view, MLShapeArray* selection, MFloatPointArray* points,
                                     const MFloatRect& rect, int mode) const {
    CWaitCursor wait;
    return m_layers->SelectShapesInRect(view, selection, points, rect, mode);
}

int MTessarayDoc::SelectAllShapes(MCadView* view, MLShapeArray* selection, MFloatPointArray* points) const {
    CWaitCursor wait;
    return m_layers->SelectAllShapes(view, selection, points);
}

void MTessarayDoc::MoveAll(double dx, double dy) {
    m_layers->MoveAll(MFloatPoint(dx, dy));
}

void MTessarayDoc::RecalcAll(MCadView* view) {
    m_layers->RecalcAll(view ? view : m_offscreenView.get());
}

// ---- Paper -----------------------------------------------------------------------------------------

void MTessarayDoc::SetPaper(const MPaperSizeInfo& size, const MPaperScaleInfo& scale, BOOL horizontal) {
    // The origin position is always bottom left here, whatever the earlier paper had.
    m_paper = MPaperInfo(size, scale, horizontal, MPaperInfo::kOriginBottomLeft);
    m_origin = ComputePaperOrigin();
}

void MTessarayDoc::SetPaperSize(const MPaperSizeInfo& size, BOOL horizontal) {
    // The scale and origin position stay; only the origin point is computed again.
    m_paper.SetSizeInfo(size);
    m_paper.SetHorizontal(horizontal);
    m_origin = ComputePaperOrigin();
}

MPaperState MTessarayDoc::GetPaperState() const {
    MPaperState state;
    state.paper = m_paper;
    state.origin = m_origin;
    state.gridX = m_gridX;
    state.gridY = m_gridY;
    return state;
}

void MTessarayDoc::ChangePaper(const MPaperSizeInfo& size, const MPaperScaleInfo& scale, BOOL horizontal,
                               double gridX, double gridY) {
    // Taken before SetPaper moves the origin, so the record can restore the origin and grid as
    // well.
    const MPaperState old = GetPaperState();
    SetPaper(size, scale, horizontal);
    m_gridX = gridX;
    m_gridY = gridY;
    // One record holds both states, and Replay sets paper, origin and grid from it together.
    if (m_openPack) m_openPack->RecordPaper(old, GetPaperState());
    MarkModified();
}

MFloatPoint MTessarayDoc::ComputePaperOrigin() const {
    const MFloatSize size = m_paper.GetSize();
    const double scale = m_paper.GetScale();
    const MFloatPoint& offset = m_paper.GetOriginOffset();
    // Example: a 420 x 297 size at scale 0.01 with a zero offset gives the origin (21000, -14850).
    return MFloatPoint(size.cx / scale * 0.5 - offset.x, -size.cy / scale * 0.5 - offset.y);
}
