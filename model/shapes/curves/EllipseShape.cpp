/*
 * Holds an axis-parallel ellipse as a centre and two radii, and lets the polygon base build its
 * 48-vertex closed outline only when asked, from the circle's shared table of directions scaled by
 * the radii. Every change to centre or radii ends in UpdatePoints, which drops any vertex copy and
 * returns the base to computed mode. Move instead queues a shift on the computed outline, so no
 * vertex is worked out. In point-edit mode the four axis handles set the radii. A turn that is not
 * whole quarter turns gives a plain polygon copy, and a printer gets arc pieces while the vertices
 * still match centre and radii.
 */
#include "model/shapes/curves/EllipseShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>

#include "model/geometry/Geometry.h"
#include "model/helpers/TextStream.h"
#include "model/render/BezierOutline.h"
#include "model/shapes/ShapeTypes.h"
#include "model/shapes/curves/CircleShape.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(MEllipseShape, MPolygonShape, 1)

MEllipseShape::MEllipseShape() : MPolygonShape(TRUE) {
    // With vertex snap off, SnapPoints offers only the centre of this closed shape, not its 48
    // vertices or their edge midpoints.
    SetVertexSnap(FALSE);
    // Starts in computed mode, so no vertex array is held until something asks for one.
    ComputeOutlineOnDemand();
}
MEllipseShape::~MEllipseShape() = default;

void MEllipseShape::Serialize(CArchive& ar) {
    // Skips the polygon's record, so no vertices are stored; the load branch rebuilds the outline
    // from centre and radii with UpdatePoints.
    MCadShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_center << m_radiusX << m_radiusY << m_stroke << m_fill;
        return;
    }
    ar >> m_center >> m_radiusX >> m_radiusY >> m_stroke >> m_fill;
    UpdatePoints();
}

void MEllipseShape::SetEllipse(double cx, double cy, double rx, double ry) {
    m_center = {cx, cy};
    m_radiusX = rx;
    m_radiusY = ry;
    UpdatePoints();
}

BOOL MEllipseShape::GetOutlineCurve(std::vector<MFloatPoint>& run) const {
    const MVertexList v(*this);
    // Another vertex count means the vertices were kept and changed apart from the radii, so FALSE
    // makes the caller draw the vertices instead.
    if (v.GetSize() != kOutlinePoints || !std::isfinite(m_radiusX) || !std::isfinite(m_radiusY)) return FALSE;
    // Moves shift the vertices and the centre separately: the two agree within rounding.
    const double tolerance = 1e-9 * (std::fabs(m_radiusX) + std::fabs(m_radiusY) + std::fabs(m_center.x) +
                                     std::fabs(m_center.y) + 1.0);
    // The first vertex lies at angle 0, at the centre plus radiusX; centre (10, 0), rx 5, ry 3
    // expects (15, 0) within 1e-9 * 19.
    if ((v[0] - MFloatPoint(m_center.x + m_radiusX, m_center.y)).GetLength() > tolerance) return FALSE;
    AppendArcPieces(run, m_center, m_radiusX, m_radiusY, 0.0, 2 * kPi);
    return TRUE;
}

void MEllipseShape::UpdatePoints() {
    ComputeOutlineOnDemand();
}

int MEllipseShape::ComputeOutline(MFloatPoint* out) const {
    // A null buffer asks only for the count.
    if (!out) return kOutlinePoints;
    // The circle's directions are these cosines and sines, worked out once.
    static_assert(kOutlinePoints == MCircleShape::kOutlinePoints &&
                  kOutlineStep == MCircleShape::kOutlineStep);
    const MFloatPoint* directions = MCircleShape::OutlineDirections();
    const MFloatPoint& c = OutlineOrigin(m_center);
    // Each vertex is the centre plus the radii times one direction: direction (0, 1) gives (c.x,
    // c.y + radiusY).
    for (int k = 0; k < kOutlinePoints; ++k)
        out[k] = {c.x + m_radiusX * directions[k].x, c.y + m_radiusY * directions[k].y};
    return kOutlinePoints;
}

int MEllipseShape::GetHandleCount() const {
    // Point-edit mode gives the four axis handles, otherwise the eight extent handles.
    return PointEditFlag ? 4 : 8;
}

MFloatPoint MEllipseShape::GetHandle(int index) const {
    if (!PointEditFlag) return MCadShape::GetHandle(index);
    const MFloatPoint& c = m_center;
    switch (index) {
        case 0:
            return {c.x, c.y + m_radiusY};
        case 1:
            return {c.x + m_radiusX, c.y};
        case 2:
            return {c.x, c.y - m_radiusY};
        case 3:
            return {c.x - m_radiusX, c.y};
        default:
            return c;
    }
}

void MEllipseShape::MoveHandle(int* index, const MFloatPoint& to, BOOL keepRatio, MFloatRect* rect) {
    if (!PointEditFlag) {
        MCadShape::MoveHandle(index, to, keepRatio, rect);
        // The base handle move can change more than the radii, so the outline is rebuilt from the
        // stored centre and radii.
        UpdatePoints();
        return;
    }
    // Top and bottom handles set radiusY and side handles set radiusX: centre y 10 and a drag to y
    // 4 give ry 6. The absolute value keeps a drag past the centre from making a radius negative.
    // Other indices change nothing.
    double rx = m_radiusX, ry = m_radiusY;
    if (*index == 0 || *index == 2)
        ry = std::fabs(to.y - m_center.y);
    else if (*index == 1 || *index == 3)
        rx = std::fabs(to.x - m_center.x);
    else
        return;
    // A radius below kZeroTolerance would collapse the ellipse, so such a drag is ignored. The
    // negated test also rejects NaN.
    if (!(rx >= kZeroTolerance && ry >= kZeroTolerance)) return;
    m_radiusX = rx;
    m_radiusY = ry;
    UpdatePoints();
}

void MEllipseShape::ScaleBy(const MShapeScale& scale) {
    const MFloatPoint& c = scale.centre;
    const double sx = scale.sx, sy = scale.sy;
    // A zero factor would flatten the ellipse, so the scale is ignored.
    if (std::fabs(sx) < kZeroTolerance || std::fabs(sy) < kZeroTolerance) return;
    m_center = {c.x + sx * (m_center.x - c.x), c.y + sy * (m_center.y - c.y)};
    // A negative factor mirrors only the centre, because the ellipse is symmetric: sx -2 about x 0
    // takes centre x 3 to -6 and radius 1 to 2.
    m_radiusX *= std::fabs(sx);
    m_radiusY *= std::fabs(sy);
    UpdatePoints();
    m_extent.Scale(c, sx, sy);
    m_extent.Normalize();
}

void MEllipseShape::Move(const MFloatPoint& offset) {
    // MoveOutline gets the centre before it moves and queues the shift on the computed outline.
    // The centre follows only afterwards.
    MoveOutline(m_center, offset);
    m_center += offset;
}

MCadShape* MEllipseShape::Clone() const {
    // Outside point-edit mode a clone is a plain polygon of the outline.
    if (PointEditFlag) return Duplicate();
    return CopyAsPolygon();
}

void MEllipseShape::MirrorX(double x, double) {
    // An axis-parallel ellipse is its own mirror image, so only the centre moves.
    m_center.x = 2 * x - m_center.x;
    UpdatePoints();
}

void MEllipseShape::MirrorY(double, double y) {
    m_center.y = 2 * y - m_center.y;
    UpdatePoints();
}

void MEllipseShape::RotateQuarters(double cx, double cy, double angle, int quarters) {
    m_center.RotateAbout({cx, cy}, angle);
    // An odd number of quarter turns swaps the axes: rx 4, ry 2 turned by 90 degrees gives rx 2,
    // ry 4.
    if (quarters == 1 || quarters == 3) std::swap(m_radiusX, m_radiusY);
    UpdatePoints();
}

void MEllipseShape::Rotate(double cx, double cy, double angle) {
    // A negative count means the angle is not a whole number of quarter turns. Then the radii stay
    // unchanged and only the centre turns.
    const int quarters = QuarterTurns(angle);
    if (quarters >= 0) {
        RotateQuarters(cx, cy, angle, quarters);
        return;
    }
    m_center.RotateAbout({cx, cy}, angle);
    UpdatePoints();
}

MCadShape* MEllipseShape::CreateTransformed(const MShapeTransform& transform) const {
    // Only a polygon can hold an outline turned otherwise, also in point-edit mode. A quarter
    // turn, which Rotate makes exactly, keeps the ellipse.
    const bool keeps = transform.kind != MShapeTransform::kRotate || QuarterTurns(transform.angle) >= 0;
    MCadShape* copy = keeps ? Duplicate() : CopyAsPolygon();
    transform.ApplyTo(*copy);
    return copy;
}

int MEllipseShape::GetCapabilities() const {
    return kShapeCanEdit;
}
BOOL MEllipseShape::IsPointEditMode() const {
    // Never reports point-edit mode, unlike the polygon base, which returns PointEditFlag.
    return FALSE;
}

short MEllipseShape::GetTypeId() const {
    return kShapeEllipse;
}
MCadShape* MEllipseShape::CreateNew() const {
    return new MEllipseShape;
}

void MEllipseShape::WriteText(CDocument*, std::ostream& os) const {
    os << '\t' << m_center.x << ' ' << m_center.y << ' ' << m_radiusX << ' ' << m_radiusY << ' ';
    WriteStrokeText(os, m_stroke);
    os << ' ';
    WriteFillStyleText(os, m_fill);
    os << '\n';
}

void MEllipseShape::ReadText(CDocument*, std::istream& is) {
    MFloatPoint centre;
    double rx = 0.0, ry = 0.0;
    MStroke stroke;
    MFillStyle fill;
    is >> centre.x >> centre.y >> rx >> ry;
    ReadStrokeText(is, stroke);
    ReadFillStyleText(is, fill);
    SkipTextLine(is);
    if (is.fail()) return;
    m_center = centre;
    m_radiusX = rx;
    m_radiusY = ry;
    m_stroke = stroke;
    m_fill = fill;
    UpdatePoints();
}

bool MEllipseShape::HasFiniteValues() const {
    // The base check walks the computed outline, which also catches values that only overflow once
    // the radii scale the directions.
    return IsFinite(m_center) && AllFinite({m_radiusX, m_radiusY}) && MPolygonShape::HasFiniteValues();
}
