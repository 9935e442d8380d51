/*
 * Draws a straight line in two steps: the first release places the start and the second places the
 * end. While the pointer moves, BuildFigure updates the one new line shape. Length and angle locks
 * are set through a numeric dialog, and ApplyConstraint applies them from the line's start through
 * ConstrainAngleLength; a context-menu direction overrides the angle lock. The tangent and touch
 * commands record up to two target shapes, and ApplyTangentTargets then slides the start, the end
 * or both so the line touches circle targets. ClearConstraint resets both the point constraint and
 * these targets.
 */
#include "tools/line/LineTool.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "model/shapes/curves/CircleShape.h"
#include "model/shapes/lines/LineShape.h"
#include "platform/Strings.h"
#include "platform/ui/MessageTranslation.h"
#include "resources/ResourceIds.h"
#include "tools/SettingLine.h"
#include "tools/line/TangentLines.h"

namespace {

// A shape that is not a circle gives null, so a non-circle target acts as no target.
const MCircleShape* AsCircle(const MCadShape* shape) {
    return dynamic_cast<const MCircleShape*>(shape);
}

// The circle must not be null; each caller checks this first.
MTangentCircleTarget Target(const MCircleShape* circle) {
    return {circle->m_center, circle->m_radius};
}

}  // namespace

MLineTool::MLineTool(int toolId) : MLockedValueTool(toolId) {
    // Two steps: the start and the end.
    DeclareSteps(IDS_LINE_STEPS, 0, {MToolStep(), MToolStep()});
    // Two lock entries, length first and then angle, each tied to its edit and check box in
    // IDD_LINE_INPUT; their fallbacks equal the fields' initial values.
    SetLockedValues({IDD_LINE_INPUT,
                     {{.value = &m_lockLength,
                       .lock = &m_lengthLock,
                       .editId = IDC_LENGTH_VALUE,
                       .checkId = IDC_USE_LENGTH,
                       .fallback = kDefaultLength},
                      {.value = &m_lockAngle,
                       .lock = &m_angleLock,
                       .editId = IDC_ANGLE_DEGREES,
                       .checkId = IDC_USE_ANGLE,
                       .kind = MNumericEntryDialog::kAngle,
                       .fallback = 0.0}},
                     false,
                     MSettingRule::kStream});
}

BOOL MLineTool::IsDirectionFixed() {
    // Either source fixes the direction; GetFixedDirection decides which angle is used.
    return GetPointConstraint().HasFixedAngle() || m_angleLock;
}

double MLineTool::GetFixedDirection() {
    // A context-menu angle takes precedence, and the lock angle (radians) is used only without
    // one.
    return GetPointConstraint().HasFixedAngle() ? GetPointConstraint().GetFixedAngle() : m_lockAngle;
}

void MLineTool::ClearConstraint() {
    MDrawTool::ClearConstraint();
    // A default TangentTarget has a null shape, so ApplyTangentTargets moves nothing until a new
    // target is set.
    m_tangent[0] = m_tangent[1] = TangentTarget();
}

MLineShape* MLineTool::Line() const {
    // Only the first new shape is used; it gives null when there is none or when it is not a line.
    return Lists().NewCount() > 0 ? dynamic_cast<MLineShape*>(Lists().NewShape(0)) : nullptr;
}

MCadShape* MLineTool::NewShape(MTessarayView*) {
    return new MLineShape();
}

void MLineTool::BuildFigure(MTessarayView* view, const MFloatPoint& cursor, UINT flags) {
    MLineShape* line = Line();
    if (!line) return;
    MFloatPoint point = cursor;
    // The first release only places the start: a press and a drag before it are not used.
    if (GetStep() <= 0) {
        line->m_start = line->m_end = point;
        return;
    }
    MFloatPoint start = line->m_start;
    // The start is copied so the stored start changes only as the tangent targets decide.
    ApplyTangentTargets(view, &start, &point, 0, flags);
    line->m_start = start;
    line->m_end = point;
}

void MLineTool::PressAtEntry(MTessarayView* view, const CPoint& press, UINT flags) {
    // This applies only when a typed entry is complete and no line exists yet.
    if (GetPointConstraint().IsEntryComplete() && Lists().NewCount() == 0) {
        // The entry is copied because the synthetic release consumes it, and it is restored below
        // for the base class.
        const MPointConstraint entry = GetPointConstraint();
        // Not moved: both land on the base; the release forgets the entry.
        OnLButtonDown(view, press.x, press.y, flags);
        OnLButtonUp(view, press.x, press.y, flags);
        // If the click did not create a line, the entry is not replayed.
        if (Lists().NewCount() == 0) return;
        PointConstraint() = entry;
    }
    MLockedValueTool::PressAtEntry(view, press, flags);
}

void MLineTool::SanitizeLocks() {
    // A lock that could not be drawn is no lock.
    if (!std::isfinite(m_lockLength)) {
        // For example, a NaN length returns to 100 with its lock off.
        m_lockLength = kDefaultLength;
        m_lengthLock = FALSE;
    }
    if (!std::isfinite(m_lockAngle)) {
        m_lockAngle = 0.0;
        m_angleLock = FALSE;
    }
}

BOOL MLineTool::RunLockDialog(MTessarayView* view, UINT templateId) {
    // On cancel the locks keep whatever the dialog left and no cleanup runs.
    if (!RunLockedDialog(view, templateId)) return FALSE;
    SanitizeLocks();
    // A typed direction replaces a chosen one and the tangents.
    if (m_angleLock) ClearConstraint();
    return TRUE;
}

void MLineTool::OnNumericInput(MTessarayView* view) {
    // The result is not needed: a cancel changes nothing here.
    RunLockDialog(view, IDD_LINE_INPUT);
}

BOOL MLineTool::IsConstrained() {
    return MLockedValueTool::IsConstrained() || GetPointConstraint().HasFixedAngle();
}

MCadShape* MLineTool::TangentShape() const {
    // A shape qualifies only while the snap mark is on; the first of the two snapped shapes that
    // has a tangent is chosen.
    if (!GetSnapMarkFlag()) return nullptr;
    for (MCadShape* shape : {GetSnapRecord().shape1, GetSnapRecord().shape2})
        if (shape && shape->HasTangent()) return shape;
    return nullptr;
}

void MLineTool::SetTangentTarget(int which, MCadShape* shape, const MFloatPoint& pick) {
    m_tangent[which].shape = shape;
    m_tangent[which].pick = pick;
}

unsigned MLineTool::GetConstraintModes() {
    unsigned modes = MPointConstraint::DirectionModes(LastSnap());
    if (TangentShape()) {
        modes |= kModeTangent;
        // Touch begins a line, so it is offered only before one exists.
        if (Lists().NewCount() == 0) modes |= kModeTouch;
    }
    return modes;
}

// Modes other than tangent and touch are directions, and they are resolved against the last snap.
void MLineTool::OnConstraintMode(MTessarayView* view, MConstraintMode mode) {
    if (mode == kModeTangent)
        TakeTangent(view);
    else if (mode == kModeTouch)
        TakeTouch(view);
    else
        PointConstraint().TakeDirection(mode, LastSnap(), view);
}

void MLineTool::TakeTangent(MTessarayView* view) {
    MCadShape* shape = TangentShape();
    if (!shape || !view) return;
    const MFloatPoint at = GetSnapRecord().GetPoint();
    // With no line, this click is the start, and target 0 is recorded after the click so that the
    // line already exists.
    if (Lists().NewCount() == 0) {
        // The click starts the line; the start then follows the touching point.
        ClickAtPoint(view, at, 0);
        SetTangentTarget(0, shape, at);
        return;
    }
    // Target 1 is set before the click so that the end is placed with the tangent already applied.
    if (Line()) {
        SetTangentTarget(1, shape, at);
        ClickAtPoint(view, at, 0);
    }
    // Both targets are cleared, so the next line starts with none.
    m_tangent[0] = m_tangent[1] = TangentTarget();
}

void MLineTool::TakeTouch(MTessarayView* view) {
    // The modes are checked again so touch is refused once a line has begun.
    MCadShape* shape = (GetConstraintModes() & kModeTouch) ? TangentShape() : nullptr;
    if (!shape || !view) return;
    const MFloatPoint at = GetSnapRecord().GetPoint();
    ClickAtPoint(view, at, 0);
    // DBL_MAX means the shape has no tangent at that point, and the direction is then left free.
    const double angle = shape->GetTangentAngle(at, nullptr);
    if (angle != DBL_MAX) PointConstraint().SetFixedAngle(angle);
}

BOOL MLineTool::GetConstraintBase(MFloatPoint* base) {
    const MLineShape* line = Line();
    // Before step 1 only the start is unplaced, so there is no base yet.
    if (!line || GetStep() < 1) return FALSE;
    *base = line->m_start;
    return TRUE;
}

BOOL MLineTool::ApplyConstraint(MTessarayView* view, int x, int y, MFloatPoint* pt, UINT flags) {
    // A constraint applied by the base class wins, and the locks are not applied on top of it.
    if (MDrawTool::ApplyConstraint(view, x, y, pt, flags)) return TRUE;
    MFloatPoint base;
    if (!GetConstraintBase(&base)) return FALSE;
    // With no lock and no menu direction, holding Shift still constrains from the base.
    if (!IsConstrained() && !(flags & MK_SHIFT)) return FALSE;
    *pt = ConstrainAngleLength(view, base, *pt, m_lockLength, m_lengthLock, GetFixedDirection(),
                               IsDirectionFixed(), flags);
    return TRUE;
}

void MLineTool::ApplyTangentTargets(MTessarayView*, MFloatPoint* start, MFloatPoint* point, int, UINT) {
    const MCircleShape* first = AsCircle(m_tangent[0].shape);
    const MCircleShape* second = AsCircle(m_tangent[1].shape);
    // With the first target only, the start moves to the circle's tangent point as seen from the
    // pointer, choosing the one nearer the pick.
    if (first && !second) {
        // Inside or on the circle there is no tangent: the line shrinks to the pointer.
        const auto touch = TangentPointNear(Target(first), *point, m_tangent[0].pick);
        *start = touch ? *touch : *point;
    } else if (second && !first) {
        // With the second target only, the end moves to a tangent point as seen from the start;
        // with none, the end falls back to the start.
        const auto touch = TangentPointNear(Target(second), *start, m_tangent[1].pick);
        *point = touch ? *touch : *start;
    } else if (first && second) {
        // With both targets, the common tangent nearest the current ends is used; if there is
        // none, the line collapses to its start.
        const auto tangent = NearestCommonTangent(Target(first), Target(second), *start, *point);
        if (tangent) {
            *start = tangent->start;
            *point = tangent->end;
        } else {
            *point = *start;
        }
    }
}

void MLineTool::ReadValues(std::istream& is, std::initializer_list<std::pair<double*, double>> values) {
    const MSettingLineReader line(is, MSettingRule::kStream);
    std::size_t index = 0;
    // Values are read by position: the first pair takes number 0, the next number 1. A number that
    // is absent takes its fallback, so with {&length, 100} and {&angle, 0} a line with only a
    // length sets the angle to 0.
    for (const auto& [value, fallback] : values)
        *value = line.Number(index++).value_or(fallback);
}
