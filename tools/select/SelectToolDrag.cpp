// The select tool between a press and its release: moves and copies, handle drags, point edit,
// the parts-bar drag, the follow mode of the context point and typed moves.
#include <cmath>

#include "document/TessarayDoc.h"
#include "document/ToolSettings.h"
#include "model/geometry/Geometry.h"
#include "model/shapes/CadShape.h"
#include "model/shapes/PointEdit.h"
#include "model/shapes/containers/LShapeArray.h"
#include "model/shapes/lines/LineShape.h"
#include "model/shapes/lines/PolygonShape.h"
#include "platform/Strings.h"
#include "platform/gdi/DC.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageTranslation.h"
#include "platform/ui/WinApp.h"
#include "resources/ResourceIds.h"
#include "tools/PickList.h"
#include "tools/ToolScopes.h"
#include "tools/input/JumpDialog.h"
#include "tools/select/SelectionEdits.h"
#include "view/TessarayView.h"

namespace {

// A relative tie margin, so that |dx| and |dy| that differ only by rounding still count as equal.
constexpr double kTieTolerance = 1e-9;

// Typed move: the angle of one selected line's normal in 0..180 degrees, or nothing.
BOOL LineNormalAngle(const MSelectTool& tool, double* degrees) {
    // Only a selection of exactly one line has a normal to offer.
    if (tool.Lists().PickCount() != 1) return FALSE;
    const auto* line = dynamic_cast<const MLineShape*>(tool.Lists().Pick(0));
    if (!line) return FALSE;
    // The normal is the line's angle plus 90 degrees, folded into 0..180: a line at -60 gives 30,
    // one at 120 gives 210 and then 30, and one at -135 gives -45 and then 135.
    double angle = line->GetAngle() * 180.0 / kPi + 90.0;
    if (angle < 0.0) angle += 180.0;
    if (angle > 180.0) angle -= 180.0;
    *degrees = angle;
    return TRUE;
}

}  // namespace

// ----- moves ------------------------------------------------------------------------------------

int MSelectTool::OnPoint(MTessarayView* view, double x, double y, int phase, UINT flags) {
    // Other phases are ignored; the test phase also ends the drag.
    if (phase != kPhaseMove && phase != kPhaseTest) return 0;
    MFloatPoint point(x, y);
    // Nothing moves until the drag has really moved.
    if (HasMoved()) {
        if (!m_handles.IsHeld()) {
            if (flags & MK_SHIFT) {
                // Equal distances move horizontally, also when rounding made them differ a little.
                const double dx = std::fabs(x - m_dragOrigin.x), dy = std::fabs(y - m_dragOrigin.y);
                // For dx = dy = 5 the move is horizontal; for dx = 5 and dy = 6 it is vertical.
                point = dy > dx * (1 + kTieTolerance) ? MFloatPoint(m_dragOrigin.x, y)
                                                      : MFloatPoint(x, m_dragOrigin.y);
            }
            // The copies move by the step since the last point, so m_previous must be updated on
            // every call.
            Lists().NewShapes().Move(point - m_previous);
        } else {
            // A held handle gets the absolute point rather than a step.
            m_handles.Drag(point, (flags & MK_SHIFT) ? TRUE : FALSE);
        }
    }
    m_previous = point;
    if (phase != kPhaseTest) return 0;
    // A release without movement is a click: Shift may unselect the shape under it, and the unused
    // copies are discarded.
    if (!HasMoved()) {
        ToggleOnRelease(view, point, flags);
        Lists().NewShapes().DeleteAll();
    } else if (!(flags & MK_CONTROL) && !m_copyOnDrop && Lists().NewCount() == Lists().PickCount()) {
        for (int i = 0; i < Lists().PickCount(); ++i)
            Lists().AddEdited(Lists().Pick(i), Lists().PickLayer(i));
    }
    // These flags last for a single drag.
    m_copyOnDrop = FALSE;
    m_justPicked = nullptr;
    return 1;
}

void MSelectTool::ToggleOnRelease(MTessarayView* view, const MFloatPoint& p, UINT flags) {
    // Only a Shift-click with no held handle can unselect, and not on a shape that this same press
    // has just picked.
    if (!(flags & MK_SHIFT) || m_handles.IsHeld() || m_justPicked) return;
    const CPoint logical = view->DocToLogical(p);
    int layer = -1;
    MCadShape* shape =
        FilterPickTarget(Document(view)->HitTest(view, logical.x, logical.y, &layer, kPickTolerance));
    // Only a shape that is already selected is removed; hitting an unselected one does nothing.
    const int index = shape ? Lists().Picks().Find(shape) : -1;
    if (index >= 0) {
        // The shape and the handles are invalidated before removal so that their old highlight is
        // repainted.
        shape->Invalidate(view, TRUE);
        m_handles.Invalidate(view);
        Lists().RemovePickAt(index);
    }
}

// ----- point edit -------------------------------------------------------------------------------

void MSelectTool::OnTogglePointEdit(MTessarayView* view) {
    // Invalidating before and after the switch repaints both the old handles and the new ones.
    m_handles.Invalidate(view);
    PointEditMode = !PointEditMode;
    m_handles.Invalidate(view);
}

// Point edit needs exactly one selected polygon in point-edit mode, an editable selection and a
// handle under the context point.
BOOL MSelectTool::CanPointEdit(MTessarayView* view) {
    if (!view || Lists().PickCount() != 1) return FALSE;
    auto* polygon = dynamic_cast<MPolygonShape*>(Lists().Pick(0));
    if (!polygon || !polygon->IsPointEditMode() || !Lists().Picks().SupportsEdit4()) return FALSE;
    const CPoint at = GetContextPoint();
    // HitTest gives a 1-based handle number and 0 for none, which is why EditVertex subtracts 1.
    return m_handles.HitTest(view, at.x, at.y) > 0;
}

void MSelectTool::EditVertex(MTessarayView* view, BOOL insert) {
    if (!CanPointEdit(view)) return;
    const CPoint at = GetContextPoint();
    const int vertex = m_handles.HitTest(view, at.x, at.y) - 1;
    // The edit is applied to a copy through ChangeSelection; CanPointEdit has already ensured the
    // only pick is a polygon, so the cast holds.
    m_edits->ChangeSelection(
        view, [](MCadShape*) { return true; },
        [vertex, insert](MCadShape* copy) {
            auto* polygon = static_cast<MPolygonShape*>(copy);
            if (insert)
                polygon->InsertVertex(vertex);
            else
                polygon->DeleteVertex(vertex);
        },
        [] {});
}

// ----- the parts bar and the context point ------------------------------------------------------

void MSelectTool::BeginDragShape(MTessarayView* view, MCadShape* shape, int x, int y) {
    // Ownership is taken at once, so the shape is deleted on an early return or an exception, and
    // released only to the list.
    std::unique_ptr<MCadShape> owned(shape);
    if (!view || !shape) return;
    RunGuarded(view, [&] {
        std::unique_ptr<CDC> dc = view->GetPreparedClientDC();
        MTrackerScope tracker(*this, view, dc.get());
        CWaitCursor wait;
        HoldPress(CPoint(x, y));
        // The snapped press point is both the origin and the previous point, so the first move is
        // measured from it.
        const MFloatPoint p = Snap(view, x, y, 0).point;
        m_previous = m_dragOrigin = p;
        m_handles.LetGo();
        shape->Recalc(view);
        // The shape is centred on the press point.
        shape->Move(p - shape->GetCenter());
        Lists().AddNewExpanded(owned.release(), -1);
    });
}

void MSelectTool::FollowHere(MTessarayView* view, BOOL copy) {
    if (!view || Lists().PickCount() == 0 || !IsPickMode()) return;
    // With m_copyOnDrop set, the release does not record the picks as edited, so the originals
    // stay and the copies are kept.
    if (copy) m_copyOnDrop = TRUE;
    std::unique_ptr<CDC> dc = view->GetPreparedClientDC();
    MTrackerScope tracker(*this, view, dc.get());
    m_handles.Hide(view);
    const CPoint contextPoint = GetContextPoint();
    // The tool acts as if it were pressed at the context point, and the snapped point there
    // becomes the drag origin.
    HoldPress(contextPoint);
    m_handles.LetGo();
    const MFloatPoint context = Snap(view, contextPoint.x, contextPoint.y, 0).point;
    m_previous = m_dragOrigin = context;
    PrepareMoveCopies(view);
}

// ----- typed moves ------------------------------------------------------------------------------

void MSelectTool::AbandonCopies(MTessarayView* view) {
    // This undoes the start of a typed move: copies, tracker, press, moved flag, copy flag and
    // entry are all cleared, and the handles are shown again.
    std::unique_ptr<CDC> dc = view->GetPreparedClientDC();
    MTrackerScope tracker(*this, view, dc.get());
    Lists().NewShapes().DeleteAll();
    Tracker().Clear();
    ForgetPress();
    SetMoved(FALSE);
    m_copyOnDrop = FALSE;
    PointConstraint().ClearEntry();
    m_handles.Show(view);
}

void MSelectTool::OnCoordinateInput(MTessarayView* view, const CPoint* click, UINT flags) {
    if (!view || !IsPickMode()) return;
    // The base is the clicked point if there is one, else the selection's anchor, else the current
    // point.
    MFloatPoint base = GetCurrentPoint();
    if (click)
        base = Snap(view, click->x, click->y, 0).point;
    else if (Lists().PickCount() > 0)
        base = view->GetAnchorPoint();
    std::unique_ptr<CDC> dc = view->GetPreparedClientDC();
    // The synthetic press and release need device coordinates.
    const CPoint press = view->DocToDevice(dc.get(), base);
    if (Lists().PickCount() == 0) {
        // Nothing selected: the press at the base point picks what lies there (nothing there
        // begins a rubber band, which the release of a complete entry ends at the typed point).
        OnLButtonDown(view, press.x, press.y, flags);
    } else {
        // The selection moves as it is: its copies start at the base point, nothing is picked anew.
        MTrackerScope tracker(*this, view, dc.get());
        m_handles.Hide(view);
        HoldPress(press);
        m_handles.LetGo();
        m_previous = m_dragOrigin = base;
        PrepareMoveCopies(view);
    }
    MJumpDialog dialog(view, TRUE);
    dialog.SetOffsetAllowed(TRUE);
    double angle = 0.0;
    // A single selected line presets the dialog to its normal angle.
    if (LineNormalAngle(*this, &angle)) dialog.PresetAngle(angle);
    if (flags & MK_CONTROL) dialog.PresetCopy(TRUE);
    // On cancel the copies prepared above are discarded.
    if (dialog.DoModal() != IDOK) {
        AbandonCopies(view);
        return;
    }
    const MCoordinateEntry& entry = GetCoordinateEntry();
    PointConstraint().TakeEntry(view, entry, base);
    // An entry the constraint rejected also abandons the move.
    if (!GetPointConstraint().HasEntry()) {
        AbandonCopies(view);
        return;
    }
    // A complete entry ends the drag at once with a release at the press point, where Ctrl follows
    // entry.copy; an incomplete one leaves the drag running.
    if (GetPointConstraint().IsEntryComplete()) {
        SetMoved(TRUE);
        OnLButtonUp(view, press.x, press.y,
                    entry.copy ? (flags | MK_CONTROL) : (flags & ~static_cast<UINT>(MK_CONTROL)));
    }
}

// ----- commands ---------------------------------------------------------------------------------

void MSelectTool::RegisterSelectCommands() {
    CCommandMap& map = Commands();
    const auto always = [](CCmdUI* ui) { ui->Enable(TRUE); };
    const auto selected = [this](CCmdUI* ui) { ui->Enable(Lists().PickCount() > 0); };
    map.OnCommand(
        ID_HANDLE_MOVE, [this] { m_handles.ToggleDeforms(GetView()); },
        [this](CCmdUI* ui) {
            ui->Enable(TRUE);
            // The check is shown when the handles do not deform, the reverse of Deforms.
            ui->SetCheck(m_handles.Deforms() ? 0 : 1);
        });
    map.OnCommand(
        ID_POINT_EDIT, [this] { OnTogglePointEdit(GetView()); },
        [](CCmdUI* ui) {
            ui->Enable(TRUE);
            ui->SetCheck(PointEditMode ? 1 : 0);
        });
    map.OnCommand(
        ID_ADD_POINT, [this] { EditVertex(GetView(), TRUE); },
        [this](CCmdUI* ui) { ui->Enable(CanPointEdit(GetView())); });
    map.OnCommand(
        ID_DELETE_POINT, [this] { EditVertex(GetView(), FALSE); },
        [this](CCmdUI* ui) { ui->Enable(CanPointEdit(GetView())); });
    map.OnCommand(
        ID_MOVE_HERE, [this] { FollowHere(GetView(), FALSE); }, selected);
    map.OnCommand(
        ID_COPY_HERE, [this] { FollowHere(GetView(), TRUE); }, selected);
    map.OnCommand(
        ID_SELECT_FILTER, [this] { m_filter.Toggle(); },
        [this](CCmdUI* ui) {
            ui->Enable(TRUE);
            ui->SetCheck(m_filter.IsOn() ? 1 : 0);
        });
    map.OnCommand(
        ID_SELECT_FILTER_OPTIONS,
        [this] {
            // The kinds dialog opens only if the stored kinds could be loaded.
            if (m_filter.LoadStoredKinds()) RunGuarded(GetView(), [this] { m_filter.ChooseKinds(); });
        },
        always);
}
