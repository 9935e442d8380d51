// How a block copy takes its placement's scale and turn. A circle scaled by unequal factors is an
// ellipse; the program's ellipses keep their axes upright, so turned otherwise than by quarter
// turns it is an outline of points, as is an arc of it, which the program has no shape for. These
// are made before the scaling, in the block's frame, where they are still round: the scaling and
// the turn then give each its place exactly. Multi-line texts take their height from the scaling as
// single-line ones do.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "interchange/DxfBlockCopy.h"
#include "interchange/DxfReader.h"
#include "model/geometry/Geometry.h"
#include "model/shapes/containers/GroupShape.h"
#include "model/shapes/curves/ArcShape.h"
#include "model/shapes/curves/CircleShape.h"
#include "model/shapes/curves/EllipseShape.h"
#include "model/shapes/lines/PolygonShape.h"
#include "model/shapes/text/MultiTextShape.h"

namespace {

// How far on paper (millimetres) an outline of points may lie from the curve it stands for.
constexpr double kOutlineTolerance = 0.01;
// Steps of a whole turn: no fewer than the program's own circles and ellipses take, and a bound.
constexpr int kMinTurnSteps = MCircleShape::kOutlinePoints;
constexpr int kMaxTurnSteps = 720;

// One placement's scale (sx, sy, then the turn) on the members of a copy.
class MScaledCopy {
public:
    // room: the points the outlines may hold.
    MScaledCopy(double sx, double sy, double angle, double tolerance, std::size_t room,
                MDXFReader::CurveChanges& changes)
        : m_sx(sx),
          m_sy(sy),
          m_uneven(std::fabs(sx) != std::fabs(sy) && std::fabs(sx) >= kZeroTolerance &&
                   std::fabs(sy) >= kZeroTolerance),
          m_angle(angle),
          m_tolerance(tolerance),
          m_room(room),
          m_changes(changes) {}

    // Before the scaling: the curves that would not keep their kind are replaced, those whose
    // outline has no room left out (and groups left empty), the multi-line texts noted.
    void Prepare(MGroupShape& group);
    // After it: the multi-line texts noted take the height and character width that the scaling
    // gives a single-line text.
    void FinishTexts();
    // The vertices the outlines hold, and the curves left out.
    std::size_t GetAddedPoints() const { return m_addedPoints; }
    std::uint64_t GetLeftOut() const { return m_leftOut; }

private:
    // The member as the scaling takes it: itself, what replaces it (the member deleted), or null
    // when it is left out.
    MCadShape* Prepared(MCadShape* member);
    // Whether the turn keeps an ellipse's axes upright (asked only of curves that may change).
    bool IsUpright() const { return QuarterTurns(m_angle) >= 0; }
    bool ChangesKind(const CRuntimeClass* cls) const;
    // The shape of a class that ChangesKind, or null when its outline has no room.
    std::unique_ptr<MCadShape> Replacement(const MCadShape& shape);
    void NoteChange(const CRuntimeClass* from, const MCadShape& to);
    // The outline of the ellipse (rx, ry about the centre) from start through sweep, in the frame
    // before the scaling, with the style of the shape it stands for; null when it has no room.
    std::unique_ptr<MPolygonShape> Outline(const MCadShape& style, const MFloatPoint& centre, double rx,
                                           double ry, double start, double sweep, bool closed);

    double m_sx, m_sy;
    bool m_uneven;  // the factors differ in size
    double m_angle;
    double m_tolerance;  // in drawing units
    std::size_t m_room;
    MDXFReader::CurveChanges& m_changes;
    std::vector<MMultiTextShape*> m_texts;
    std::size_t m_addedPoints = 0;
    std::uint64_t m_leftOut = 0;
};

void MScaledCopy::Prepare(MGroupShape& group) {
    MShapeArray& members = group.GetMembers();
    int kept = 0;
    for (int i = 0; i < members.GetSize(); ++i)
        if (MCadShape* member = Prepared(members.GetAt(i))) members.SetAt(kept++, member);
    members.SetSize(kept);
}

MCadShape* MScaledCopy::Prepared(MCadShape* member) {
    if (!member) return nullptr;
    // Every member of every scaled copy comes here: told apart by its class record, not a cast
    // (the reader builds no subclasses of these).
    const CRuntimeClass* cls = member->GetRuntimeClass();
    if (cls == RUNTIME_CLASS(MGroupShape)) {
        Prepare(*static_cast<MGroupShape*>(member));
        if (static_cast<MGroupShape*>(member)->GetShapeCount() > 0) return member;
    } else if (cls == RUNTIME_CLASS(MMultiTextShape)) {
        m_texts.push_back(static_cast<MMultiTextShape*>(member));
        return member;
    } else if (!ChangesKind(cls)) {
        return member;
    } else if (std::unique_ptr<MCadShape> replaced = Replacement(*member)) {
        NoteChange(cls, *replaced);
        delete member;
        return replaced.release();
    } else {
        ++m_leftOut;
    }
    delete member;
    return nullptr;
}

bool MScaledCopy::ChangesKind(const CRuntimeClass* cls) const {
    if (cls == RUNTIME_CLASS(MCircleShape) || cls == RUNTIME_CLASS(MCircleArcShape)) return m_uneven;
    // A circle of an unevenly scaled placement inside this one.
    return cls == RUNTIME_CLASS(MEllipseShape) && !IsUpright();
}

std::unique_ptr<MCadShape> MScaledCopy::Replacement(const MCadShape& shape) {
    const CRuntimeClass* cls = shape.GetRuntimeClass();
    if (cls == RUNTIME_CLASS(MCircleArcShape)) {
        const auto& arc = static_cast<const MCircleArcShape&>(shape);
        double start = arc.m_startAngle, end = arc.m_endAngle;
        NormalizeArcAngles(start, end);
        return Outline(shape, arc.m_center, arc.m_radius, arc.m_radius, start, end - start, false);
    }
    if (cls == RUNTIME_CLASS(MEllipseShape)) {
        const auto& ellipse = static_cast<const MEllipseShape&>(shape);
        return Outline(shape, ellipse.m_center, ellipse.m_radiusX, ellipse.m_radiusY, 0.0, 2 * kPi, true);
    }
    const auto& circle = static_cast<const MCircleShape&>(shape);
    const MFloatPoint& c = circle.m_center;
    const double r = circle.m_radius;
    if (!IsUpright()) return Outline(shape, c, r, r, 0.0, 2 * kPi, true);
    auto ellipse = std::make_unique<MEllipseShape>();
    ellipse->SetEllipse(c.x, c.y, r, r);
    ellipse->CopyStyleFrom(&shape);
    return ellipse;
}

void MScaledCopy::NoteChange(const CRuntimeClass* from, const MCadShape& to) {
    if (to.GetRuntimeClass() == RUNTIME_CLASS(MEllipseShape))
        m_changes.circlesToEllipses = true;
    else if (from == RUNTIME_CLASS(MCircleArcShape))
        m_changes.arcsToPolylines = true;
    else
        m_changes.circlesToPolylines = true;
}

std::unique_ptr<MPolygonShape> MScaledCopy::Outline(const MCadShape& style, const MFloatPoint& centre,
                                                    double rx, double ry, double start, double sweep,
                                                    bool closed) {
    // A step of angle h on an ellipse of largest radius R strays at most R (1 - cos(h / 2)) from it.
    const double reach = std::max(std::fabs(m_sx), std::fabs(m_sy)) * std::max(std::fabs(rx), std::fabs(ry));
    double turnSteps = kMinTurnSteps;
    if (reach > m_tolerance && m_tolerance > 0.0)
        turnSteps = std::clamp(std::ceil(kPi / std::acos(1.0 - m_tolerance / reach)), turnSteps,
                               double{kMaxTurnSteps});
    const int steps =
        std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (2 * kPi) * turnSteps - 1e-9)));
    const int count = closed ? steps : steps + 1;
    if (static_cast<std::size_t>(count) > m_room - m_addedPoints) return nullptr;
    auto polygon = std::make_unique<MPolygonShape>(count, closed ? TRUE : FALSE);
    for (int k = 0; k < count; ++k) {
        const double t = start + sweep * k / steps;
        polygon->SetPoint(k, centre + MFloatPoint(rx * std::cos(t), ry * std::sin(t)));
    }
    polygon->CopyStyleFrom(&style);
    m_addedPoints += static_cast<std::size_t>(count);
    return polygon;
}

void MScaledCopy::FinishTexts() {
    if (std::fabs(m_sx) < kZeroTolerance || std::fabs(m_sy) < kZeroTolerance) return;  // not scaled
    for (MMultiTextShape* text : m_texts) {
        text->SetTextSize(text->GetTextSize() * std::fabs(m_sy));
        text->SetCharWidth(text->GetCharWidth() * std::fabs(m_sx));
    }
}

}  // namespace

void MDXFReader::TransformCopy(MGroupShape& copy, const Placement& placement, const MFloatPoint& point) {
    const double sx = placement.sx, sy = placement.sy, angle = placement.angle;
    const bool scaling = sx != 1.0 || sy != 1.0;
    // Ellipses of placements inside this one cannot take an oblique turn.
    if (scaling || (m_curveChanges.circlesToEllipses && QuarterTurns(angle) < 0)) {
        const double tolerance = m_paperScale > 0.0 ? kOutlineTolerance / m_paperScale : 0.0;
        // The outlines weigh as their vertices, as many as the budget leaves room for.
        MScaledCopy scaled(sx, sy, angle, tolerance, Remaining(), m_curveChanges);
        scaled.Prepare(copy);
        m_expanded += scaled.GetAddedPoints();
        LeaveOut(placement.owner, scaled.GetLeftOut());
        if (scaling) {
            copy.ScaleXY(point, sx, sy);
            scaled.FinishTexts();
            if (std::fabs(sx) >= kZeroTolerance && std::fabs(sy) >= kZeroTolerance && (sx < 0 || sy < 0))
                TurnOverTexts(copy, sx < 0, sy < 0);
        }
    }
    if (angle != 0.0) TurnPlacedCopy(copy, point.x, point.y, angle);
}
