/*
 * Treats a circle as a polygon whose 48 vertices are computed from a centre and a radius rather
 * than kept. ComputeOutline builds them from a shared table of unit directions whenever the
 * polygon asks, so every edit only changes the centre or radius and then calls RegeneratePoints.
 * The arc and sector classes override that call and the outline methods to add their angles.
 * Storing, text output and Duplicate carry only the numbers, and loading rebuilds the outline.
 * OutlineStartsAt checks that the vertex array still belongs to this circle before the exact curve
 * is used instead of the polygon.
 */
#include "model/shapes/curves/CircleShape.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>
#include <typeinfo>

#include "model/CadView.h"
#include "model/SnapPoint.h"
#include "model/geometry/Geometry.h"
#include "model/helpers/TextStream.h"
#include "model/render/BezierOutline.h"
#include "model/shapes/ShapeTypes.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(MCircleShape, MPolygonShape, 1)

MCircleShape::MCircleShape() : MPolygonShape(TRUE) {
    // The computed vertices are not offered as snap targets; SnapPoints offers the centre and the
    // quadrant and diagonal points instead.
    SetVertexSnap(FALSE);
    ComputeOutlineOnDemand();
}
MCircleShape::~MCircleShape() = default;

void MCircleShape::Serialize(CArchive& ar) {
    MCadShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_center << m_radius << m_stroke << m_fill << m_arrows;
        return;
    }
    // The archive holds no vertices, so RegeneratePoints must follow the read for the outline to
    // match the loaded centre and radius.
    ar >> m_center >> m_radius >> m_stroke >> m_fill >> m_arrows;
    RegeneratePoints();
}

MCadShape* MCircleShape::Duplicate() const {
    // The arc family stores more, and a fill no file can hold makes the stored way fail.
    if (typeid(*this) != typeid(MCircleShape) || !m_fill.IsStorable()) return MCadShape::Duplicate();
    auto* copy = new MCircleShape;
    CopyCircleInto(*copy);
    copy->RegeneratePoints();
    // The extent is taken from this shape, not worked out again from the new outline.
    copy->CopyExtentsFrom(*this);
    return copy;
}

void MCircleShape::CopyCircleInto(MCircleShape& copy) const {
    copy.m_center = m_center;
    copy.m_radius = m_radius;
    copy.m_stroke = m_stroke;
    // Loading clears a record without colours to the plain default.
    if (!m_fill.IsNone()) copy.m_fill = m_fill;
    copy.m_arrows = m_arrows;
}

void MCircleShape::SetCircle(double cx, double cy, double r) {
    m_center = {cx, cy};
    m_radius = r;
    RegeneratePoints();
}

// The same for every circle: worked out once, not per circle.
const MFloatPoint* MCircleShape::OutlineDirections() {
    // The static is built once, on first use, and shared by every circle; entry 0 is (1, 0), so
    // each outline starts at +x.
    static const auto directions = [] {
        std::array<MFloatPoint, kOutlinePoints> d{};
        for (int k = 0; k < kOutlinePoints; ++k)
            d[k] = {std::cos(k * kOutlineStep), std::sin(k * kOutlineStep)};
        return d;
    }();
    return directions.data();
}

void MCircleShape::RegeneratePoints() {
    ComputeOutlineOnDemand();
}

int MCircleShape::ComputeOutline(MFloatPoint* out) const {
    // A null buffer asks only for the count, so callers can size their array before the real call.
    if (!out) return kOutlinePoints;
    const MFloatPoint* directions = OutlineDirections();
    // Points are measured from the origin OutlineOrigin gives, the same one OutlineStart uses, so
    // OutlineStartsAt compares like with like.
    const MFloatPoint& c = OutlineOrigin(m_center);
    for (int k = 0; k < kOutlinePoints; ++k)
        out[k] = {c.x + m_radius * directions[k].x, c.y + m_radius * directions[k].y};
    return kOutlinePoints;
}

int MCircleShape::ComputeOutlineExtremes(MFloatPoint* out) const {
    // Centre plus radius times a direction keeps the order of the directions' coordinates (or
    // turns it, for a negative radius): the extreme points are those of the extreme directions.
    static const std::array<int, 4> extremes = [] {
        const MFloatPoint* d = OutlineDirections();
        std::array<int, 4> k{};
        // Strict comparisons keep the earliest index on ties; each search starts at index 0, whose
        // direction is (1, 0).
        for (int i = 1; i < kOutlinePoints; ++i) {
            if (d[i].x < d[k[0]].x) k[0] = i;
            if (d[i].x > d[k[1]].x) k[1] = i;
            if (d[i].y < d[k[2]].y) k[2] = i;
            if (d[i].y > d[k[3]].y) k[3] = i;
        }
        return k;
    }();
    // The four table points hold the box of a full turn only, so any derived class that reaches
    // this uses the polygon's search over its real outline.
    if (typeid(*this) != typeid(MCircleShape)) return MPolygonShape::ComputeOutlineExtremes(out);
    const MFloatPoint* directions = OutlineDirections();
    const MFloatPoint& c = OutlineOrigin(m_center);
    for (int i = 0; i < 4; ++i)
        out[i] = {c.x + m_radius * directions[extremes[i]].x, c.y + m_radius * directions[extremes[i]].y};
    return 4;
}

MFloatPoint MCircleShape::OutlineStart(const MFloatPoint& origin) const {
    const MFloatPoint& direction = OutlineDirections()[0];
    return {origin.x + m_radius * direction.x, origin.y + m_radius * direction.y};
}

bool MCircleShape::GetOutlineCurveBox(MFloatRect& box) const {
    // A piece's controls lie at most sqrt(1 + (4/3 tan(pi / 8))^2) < 1.15 radii from the centre in
    // either direction, its ends on the circle; a sector's lines end at the centre.
    const double reach = 1.15 * std::fabs(m_radius);
    box = MFloatRect(m_center.x - reach, m_center.y - reach, m_center.x + reach, m_center.y + reach);
    // False when any side is not finite, for example with a NaN radius or a centre near the limit
    // of a double.
    return std::isfinite(box.left) && std::isfinite(box.right) && std::isfinite(box.top) &&
           std::isfinite(box.bottom);
}

BOOL MCircleShape::OutlineStartsAt(const MFloatPoint& point, int count) const {
    // A different vertex count means the array holds another outline, such as the 49 points of an
    // arc.
    if (GetPointCount() != count || !std::isfinite(m_radius)) return FALSE;
    // A computed outline starts at point by construction; the expression stays the same, so that
    // non-finite numbers answer as kept vertices do. After moves it starts where they shifted it.
    MFloatPoint first = point;
    if (!m_points.IsEmpty())
        first = m_points[0];
    else if (HasPendingMoves())
        first = ShiftedByPendingMoves(OutlineStart(OutlineOrigin(m_center)));
    // Moves shift the vertices and the centre separately: the two agree within rounding.
    const double tolerance =
        1e-9 * (std::fabs(m_radius) + std::fabs(m_center.x) + std::fabs(m_center.y) + 1.0);
    return (first - point).GetLength() <= tolerance;
}

BOOL MCircleShape::GetOutlineCurve(std::vector<MFloatPoint>& run) const {
    if (!OutlineStartsAt({m_center.x + m_radius, m_center.y}, kOutlinePoints)) return FALSE;
    // The pieces start at angle 0, where OutlineStart puts the first vertex.
    AppendArcPieces(run, m_center, m_radius, m_radius, 0.0, 2 * kPi);
    return TRUE;
}

void MCircleShape::UpdateExtentFromPoints() {
    const MVertexList v(*this);
    // An empty vertex list leaves the extent as it was.
    if (v.IsEmpty()) return;
    // The box starts at the first vertex, so it is not stretched to include the origin.
    MFloatRect r(v[0], v[0]);
    for (const MFloatPoint& p : v)
        r.AddPoint(p);
    r.Normalize();
    m_extent = r;
}

int MCircleShape::GetHandleCount() const {
    return PointEditFlag ? 4 : 8;
}

MFloatPoint MCircleShape::GetHandle(int index) const {
    if (!PointEditFlag) return MCadShape::GetHandle(index);
    const MFloatPoint& c = m_center;
    switch (index) {
        case 0:
            return {c.x, c.y + m_radius};
        case 1:
            return {c.x + m_radius, c.y};
        case 2:
            return {c.x, c.y - m_radius};
        case 3:
            return {c.x - m_radius, c.y};
        default:
            return c;
    }
}

void MCircleShape::MoveRadiusHandle(BOOL alongY, const MFloatPoint& to) {
    const double r = alongY ? std::fabs(to.y - m_center.y) : std::fabs(to.x - m_center.x);
    // The negated test also rejects a NaN distance. Only one axis counts: dragging the top handle
    // to (cx + 3, cy + 5) gives radius 5.
    if (!(r >= kZeroTolerance)) return;
    m_radius = r;
    RegeneratePoints();
}

void MCircleShape::MoveHandle(int* index, const MFloatPoint& to, BOOL keepRatio, MFloatRect* rect) {
    if (!PointEditFlag) {
        MCadShape::MoveHandle(index, to, keepRatio, rect);
        // The base stretch may move the vertices, so the outline is rebuilt from centre and radius
        // afterwards.
        RegeneratePoints();
        return;
    }
    // Index 4 and above, the centre handle, changes nothing.
    if (*index == 0 || *index == 2)
        MoveRadiusHandle(TRUE, to);
    else if (*index == 1 || *index == 3)
        MoveRadiusHandle(FALSE, to);
}

void MCircleShape::ScaleBy(const MShapeScale& scale) {
    const MFloatPoint& c = scale.centre;
    const double sx = scale.sx, sy = scale.sy;
    // With a near-zero factor the whole scale is skipped, so the circle keeps its centre and
    // radius.
    if (std::fabs(sx) < kZeroTolerance || std::fabs(sy) < kZeroTolerance) return;
    m_center = {c.x + sx * (m_center.x - c.x), c.y + sy * (m_center.y - c.y)};
    // With sx 2 and sy −4 the radius is multiplied by 3, while the centre still mirrors in y.
    m_radius *= (std::fabs(sx) + std::fabs(sy)) / 2;
    RegeneratePoints();
    // The extent is refreshed now rather than waiting for the next recalculation.
    UpdateExtentFromPoints();
}

void MCircleShape::Move(const MFloatPoint& offset) {
    MoveOutline(m_center, offset);
    m_center += offset;
}

BOOL MCircleShape::HitTest(MCadView* view, const CPoint& point, MFloatPoint* foot, int tolerance) const {
    const MFloatPoint p = view->LogicalToDoc(point);
    const MFloatPoint v = p - m_center;
    const double d = v.GetLength();
    // At the centre there is no direction, and v × (r / d) would divide by zero.
    if (d < kZeroTolerance) return FALSE;
    // With centre (0, 0), r 5 and p (6, 8): d is 10 and nearest is (3, 4).
    const MFloatPoint nearest = m_center + v * (m_radius / d);
    if (foot) *foot = nearest;
    const CPoint logical = view->DocToLogical(nearest);
    const double dx = logical.x - point.x, dy = logical.y - point.y;
    // The test uses logical units: nearest must lie strictly within tolerance of the cursor,
    // compared as squared distances.
    return dx * dx + dy * dy < static_cast<double>(tolerance) * tolerance;
}

int MCircleShape::IntersectCircle(double cx, double cy, double px, double py, double r,
                                  MFloatPointArray* out) const {
    if (MFloatPoint(cx, cy).IsEqual(m_center)) {
        // The radii are compared exactly, with no tolerance.
        if (r != m_radius) return 0;
        if (out) out->Add({px, py});
        return 1;
    }
    return MPolygonShape::IntersectCircle(cx, cy, px, py, r, out);
}

double MCircleShape::SnapPoints(MSnapPoint& snap, const MFloatPoint& cursor, const MFloatRect& aperture,
                                int kinds, double best) {
    const double cx = m_center.x, cy = m_center.y, r = m_radius;
    if (kinds & kSnapCenter)
        best = OfferSnapCandidate(snap, cursor, aperture, m_center, kSnapCenter, best, this);
    if (kinds & kSnapMidPoint) {
        // The diagonal points lie at 45 degrees, so for r 10 the offset b is about 7.07.
        const double b = r / std::sqrt(2.0);
        const MFloatPoint candidates[8] = {{cx - r, cy},     {cx + r, cy},     {cx, cy - r},
                                           {cx, cy + r},     {cx + b, cy - b}, {cx - b, cy + b},
                                           {cx - b, cy - b}, {cx + b, cy + b}};
        for (const MFloatPoint& p : candidates)
            best = OfferSnapCandidate(snap, cursor, aperture, p, kSnapMidPoint, best, this);
    }
    return best;
}

MCadShape* MCircleShape::Clone() const {
    // Outside point-edit mode the clone is a plain polygon, so the copy loses its centre and
    // radius.
    if (PointEditFlag) return Duplicate();
    return CopyAsPolygon();
}

BOOL MCircleShape::IsValid() const {
    // A NaN radius fails this test, and so does a zero or negative one.
    return m_radius > 0;
}

bool MCircleShape::HasFiniteValues() const {
    if (!IsFinite(m_center) || !std::isfinite(m_radius)) return false;
    // A computed outline lies within the radius of its centre, so it is finite where that bound is;
    // readers ask this of every circle, and working the outline out would double their cost.
    if (m_points.IsEmpty() && !HasPendingMoves() &&
        std::isfinite(std::fabs(m_center.x) + std::fabs(m_center.y) + std::fabs(m_radius)))
        return MCadShape::HasFiniteValues();
    return MPolygonShape::HasFiniteValues();
}

void MCircleShape::MirrorX(double x, double) {
    // The outline of a full circle is symmetric, so only the centre moves.
    m_center.x = 2 * x - m_center.x;
    RegeneratePoints();
}

void MCircleShape::MirrorY(double, double y) {
    m_center.y = 2 * y - m_center.y;
    RegeneratePoints();
}

void MCircleShape::Rotate(double cx, double cy, double angle) {
    m_center.RotateAbout({cx, cy}, angle);
    RegeneratePoints();
}

// The copies keep their class whatever PointEditFlag says; the virtual transform of the copy gives
// the arc family its angle changes too.
MCadShape* MCircleShape::CreateTransformed(const MShapeTransform& transform) const {
    MCadShape* copy = Duplicate();
    transform.ApplyTo(*copy);
    return copy;
}

int MCircleShape::GetCapabilities() const {
    return kShapeCanEdit | kShapeHasTangent;
}

double MCircleShape::GetAngleAt(int kind, const MFloatPoint& point, MFloatPoint* out) const {
    if (kind == kShapeHasTangent) return TangentAt(point, out);
    return MPolygonShape::GetAngleAt(kind, point, out);
}

double MCircleShape::TangentAt(const MFloatPoint& point, MFloatPoint* reference) const {
    const double r = m_radius;
    // The negated test also returns DBL_MAX for a NaN radius.
    if (!(r > kZeroTolerance)) return DBL_MAX;
    if (!reference) {
        // A point off the circle would take acos outside its domain: the nearest circle point counts.
        const double c = std::clamp((point.x - m_center.x) / r, -1.0, 1.0);
        // With centre (0, 0), r 2 and point (0, 2): c is 0, acos(0) + π/2 gives π, and the top of
        // the circle has a horizontal tangent. The point (0, −2) gives −π.
        const double a = std::acos(c) + kPi / 2;
        return point.y < m_center.y ? -a : a;
    }
    const MFloatPoint q = *reference;
    const double e = (m_center - q).GetLength();
    const double tol = std::fabs(r * 2.220446e-16 * 10);
    // A reference on or inside the circle has no tangent from it.
    if (e - r <= tol || e <= tol) return DBL_MAX;
    const double base = (m_center - q).GetAngle();
    // g is the angle between the line to the centre and each tangent line, and d is the tangent
    // length. For r 1 and q (2, 0): base is π, g is π/6 and d is √3.
    const double g = std::asin(r / e);
    const double d = std::sqrt(e * e - r * r);
    const MFloatPoint t1 = q + MFloatPoint(std::cos(base + g), std::sin(base + g)) * d;
    const MFloatPoint t2 = q + MFloatPoint(std::cos(base - g), std::sin(base - g)) * d;
    // The answer is the direction of the tangent line from q, not an angle on the circle.
    return (t2 - point).GetLength() <= (t1 - point).GetLength() ? base - g : base + g;
}

BOOL MCircleShape::IsPointEditMode() const {
    return FALSE;
}
double MCircleShape::GetArea() const {
    // The area of the full disc, whatever outline the polygon holds.
    return kPi * m_radius * m_radius;
}

short MCircleShape::GetTypeId() const {
    return kShapeCircle;
}
MCadShape* MCircleShape::CreateNew() const {
    return new MCircleShape;
}

void MCircleShape::WriteText(CDocument*, std::ostream& os) const {
    os << '\t' << m_center.x << ' ' << m_center.y << ' ' << m_radius << ' ';
    WriteStrokeText(os, m_stroke);
    os << ' ';
    WriteFillStyleText(os, m_fill);
    os << '\n';
}

void MCircleShape::ReadText(CDocument*, std::istream& is) {
    MFloatPoint centre;
    double radius = 0.0;
    MStroke stroke;
    MFillStyle fill;
    is >> centre.x >> centre.y >> radius;
    ReadStrokeText(is, stroke);
    ReadFillStyleText(is, fill);
    SkipTextLine(is);
    if (is.fail()) return;
    m_center = centre;
    m_radius = radius;
    m_stroke = stroke;
    m_fill = fill;
    RegeneratePoints();
}
