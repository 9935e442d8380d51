/*
 * Helpers for a block's placed copy: turning it about a point, mirroring its texts, and bounding
 * how far its numbers reach. TurnPlacedCopy chooses between the group's own Rotate and turning
 * each member in place. It turns in place only when TurnsInPlace finds every member to be of an
 * exact class that KeepsClassWhenTurned lists. TurnOver and TurnOverTexts set texts right after a
 * mirror: angles reversed or turned half round, alignments and a multi-line text's layout flags
 * swapped side for side. ReachOf and NestingOf walk groups recursively for the largest coordinate
 * difference and the depth of groups.
 */
#include "interchange/DxfBlockCopy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/geometry/Geometry.h"
#include "model/shapes/containers/GroupShape.h"
#include "model/shapes/curves/ArcShape.h"
#include "model/shapes/curves/CircleShape.h"
#include "model/shapes/curves/SplineLoopShape.h"
#include "model/shapes/curves/SplineShape.h"
#include "model/shapes/curves/SplineShapeBase.h"
#include "model/shapes/lines/LineShape.h"
#include "model/shapes/lines/PolygonShape.h"
#include "model/shapes/text/MultiTextShape.h"
#include "model/shapes/text/TextShape.h"
#include "model/shapes/text/TextShapeBase.h"

namespace {

// The classes the reader builds; their turned copies are of the same class, so a group turns them
// with their own Rotate. Exact classes: a subclass may turn into something else.
bool KeepsClassWhenTurned(const CRuntimeClass* cls) {
    static const CRuntimeClass* const kClasses[] = {
        RUNTIME_CLASS(MLineShape),      RUNTIME_CLASS(MPolygonShape),   RUNTIME_CLASS(MCircleShape),
        RUNTIME_CLASS(MCircleArcShape), RUNTIME_CLASS(MTextShape),      RUNTIME_CLASS(MMultiTextShape),
        RUNTIME_CLASS(MSplineShape),    RUNTIME_CLASS(MSplineLoopShape)};
    for (const CRuntimeClass* known : kClasses)
        if (cls == known) return true;
    return false;
}

void TurnMembers(MGroupShape& group, double cx, double cy, double angle) {
    for (int i = 0; i < group.GetShapeCount(); ++i) {
        MCadShape* member = group.GetShapeAt(i);
        if (!member) continue;
        // Only an exact group is recursed into; any other member is turned by its own Rotate.
        if (member->GetRuntimeClass() == RUNTIME_CLASS(MGroupShape))
            TurnMembers(*static_cast<MGroupShape*>(member), cx, cy, angle);
        else
            member->Rotate(cx, cy, angle);
    }
    // The base point turns with the members, so it keeps its place among them.
    if (group.HasBasePoint()) group.SetBasePoint(group.GetBasePoint().GetRotatedAbout({cx, cy}, angle));
}

// Left and right alignment change places; centred stays.
int MirroredAlignment(int alignment) {
    // The low two bits hold the horizontal alignment: 0 and 2 swap, 1 and 3 are kept, the other
    // bits stay; 4 becomes 6.
    const int horizontal = alignment & 3;
    return (alignment & ~3) | (horizontal == 0 ? 2 : horizontal == 2 ? 0 : horizontal);
}

// Top and bottom change places; the middle stays.
int FlippedAlignment(int alignment) {
    // Neither bit set gains kAlignBottom, kAlignBottom alone is cleared, and with both bits set
    // both are cleared.
    const int vertical = alignment & (kAlignMiddle | kAlignBottom);
    if (vertical == kAlignMiddle) return alignment;
    return (alignment & ~vertical) | (vertical == 0 ? kAlignBottom : 0);
}

}  // namespace

void TurnOver(MTextShapeBase& text, bool acrossVertical, bool acrossHorizontal) {
    if (acrossVertical && acrossHorizontal) {
        // Both mirrors together make a half turn, so only the angle changes and the alignment
        // stays.
        text.SetAngle(NormalizeAngle(text.GetAngle() + kPi));
        return;
    }
    // The same swap serves the alignment and, for a multi-line text, its layout flags.
    const auto turn = acrossVertical ? MirroredAlignment : FlippedAlignment;
    text.SetAngle(-text.GetAngle());
    text.SetAlignment(turn(text.GetAlignment()));
    if (auto* multi = dynamic_cast<MMultiTextShape*>(&text))
        multi->SetLayoutFlags(turn(multi->GetLayoutFlags()));
}

void TurnOverTexts(MCadShape& shape, bool acrossVertical, bool acrossHorizontal) {
    // A dynamic_cast, so group subclasses are walked too, unlike in TurnMembers.
    if (auto* group = dynamic_cast<MGroupShape*>(&shape)) {
        for (int i = 0; i < group->GetShapeCount(); ++i)
            if (MCadShape* member = group->GetShapeAt(i))
                TurnOverTexts(*member, acrossVertical, acrossHorizontal);
    } else if (auto* text = dynamic_cast<MTextShapeBase*>(&shape)) {
        // Only a multi-line text has its box sides' signs turned, one side for each mirrored axis.
        if (dynamic_cast<MMultiTextShape*>(text))
            text->SetBoxSize(text->GetBoxWidth() * (acrossVertical ? -1 : 1),
                             text->GetBoxHeight() * (acrossHorizontal ? -1 : 1));
        TurnOver(*text, acrossVertical, acrossHorizontal);
    }
}

bool TurnsInPlace(const MCadShape* shape) {
    // A missing member has nothing to turn, so it does not stop turning in place.
    if (!shape) return true;
    if (shape->GetRuntimeClass() != RUNTIME_CLASS(MGroupShape))
        return KeepsClassWhenTurned(shape->GetRuntimeClass());
    const auto* group = static_cast<const MGroupShape*>(shape);
    for (int i = 0; i < group->GetShapeCount(); ++i)
        if (!TurnsInPlace(group->GetShapeAt(i))) return false;
    return true;
}

void TurnPlacedCopy(MGroupShape& copy, double cx, double cy, double angle) {
    if (TurnsInPlace(&copy))
        TurnMembers(copy, cx, cy, angle);
    else
        copy.Rotate(cx, cy, angle);
}

namespace {

double Reach(double reach, double value) {
    const double v = std::fabs(value);
    // A NaN gives infinity, which every later max keeps, so the shape counts as out of range;
    // Reach(3, -5) is 5.
    return std::isnan(v) ? std::numeric_limits<double>::infinity() : std::max(reach, v);
}

double Reach(double reach, const MFloatPoint& p, const MFloatPoint& from) {
    return Reach(Reach(reach, p.x - from.x), p.y - from.y);
}

}  // namespace

double ReachOf(const MCadShape& shape, const MFloatPoint& from) {
    // The reader asks this of every shape it builds: the classes are told by their runtime class,
    // which costs far less than a chain of dynamic casts.
    const CRuntimeClass* cls = shape.GetRuntimeClass();
    // IsDerivedFrom, so a subclass takes the branch of the first check its base matches.
    const auto is = [cls](const CRuntimeClass* base) { return cls->IsDerivedFrom(base); };
    double reach = 0.0;
    if (is(RUNTIME_CLASS(MGroupShape))) {
        const auto& group = static_cast<const MGroupShape&>(shape);
        // The base point counts as well as the members.
        if (group.HasBasePoint()) reach = Reach(reach, group.GetBasePoint(), from);
        for (int i = 0; i < group.GetShapeCount(); ++i)
            if (const MCadShape* member = group.GetShapeAt(i))
                reach = std::max(reach, ReachOf(*member, from));
        return reach;
    }
    if (is(RUNTIME_CLASS(MTextShapeBase))) {
        const auto& text = static_cast<const MTextShapeBase&>(shape);
        reach = Reach(reach, text.GetPoint(), from);
        // Text size and box sides are compared as numbers on their own, not as distances from the
        // point.
        reach = Reach(reach, text.GetTextSize());
        reach = Reach(reach, text.GetBoxWidth());
        return Reach(reach, text.GetBoxHeight());
    }
    if (is(RUNTIME_CLASS(MLineShape))) {
        const auto& line = static_cast<const MLineShape&>(shape);
        return Reach(Reach(reach, line.m_start, from), line.m_end, from);
    }
    if (is(RUNTIME_CLASS(MCircleShape))) {
        // Circles, arcs and sectors lie within their radius of the centre: a bound that spares
        // working out the outline.
        const auto& circle = static_cast<const MCircleShape&>(shape);
        // A centre at (3, -4) seen from (0, 0) with radius 2 gives 4 + 2 = 6; a NaN radius gives
        // infinity.
        return Reach(reach, Reach(reach, circle.m_center, from) + std::fabs(circle.m_radius));
    }
    // No return here: the checks below add the shape's own points (its vertex list if it is a
    // polygon) after the control points.
    if (is(RUNTIME_CLASS(MSplineShapeBase))) {
        const MFloatPointArray& points = static_cast<const MSplineShapeBase&>(shape).GetControlPoints();
        for (int i = 0; i < points.GetSize(); ++i)
            reach = Reach(reach, points[i], from);
    }
    if (is(RUNTIME_CLASS(MPolygonShape))) {
        // On the stack: GetPoints would keep a copy of a computed outline in the shape.
        for (const MFloatPoint& p : MPolygonShape::MVertexList(static_cast<const MPolygonShape&>(shape)))
            reach = Reach(reach, p, from);
        return reach;
    }
    // Any other class is bounded by its own points.
    const MFloatPointArray& points = shape.GetPoints();
    for (int i = 0; i < points.GetSize(); ++i)
        reach = Reach(reach, points[i], from);
    return reach;
}

int NestingOf(const MCadShape& shape) {
    const auto* group = dynamic_cast<const MGroupShape*>(&shape);
    // A dynamic_cast, so group subclasses count as levels too.
    if (!group) return 0;
    int deepest = 0;
    for (int i = 0; i < group->GetShapeCount(); ++i)
        if (const MCadShape* member = group->GetShapeAt(i)) deepest = std::max(deepest, NestingOf(*member));
    // A group holding a line and a group of lines gives 2.
    return deepest + 1;
}
