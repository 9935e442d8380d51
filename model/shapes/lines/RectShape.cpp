/*
 * A rectangle kept as an origin and a signed size, whose four corners are computed by the polygon
 * base when asked and never stored as vertices. Every edit (SetRect, mirroring, rotation, scaling,
 * loading from archive or text) changes these numbers and then calls RebuildCorners, which puts
 * the base back into on-demand computation so that it drops any vertices it kept. Move instead
 * goes through MoveOutline, so the outline can stay computed across a few moves.
 */
#include "model/shapes/lines/RectShape.h"

#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>

#include "model/geometry/Geometry.h"
#include "model/helpers/TextStream.h"
#include "model/shapes/ShapeTypes.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(MRectShape, MPolygonShape, 1)

MRectShape::MRectShape() : MPolygonShape(TRUE) {
    // The base constructor already sets the closed and vertex-snap flags; no vertices are ever
    // kept from the start.
    ComputeOutlineOnDemand();
}
MRectShape::~MRectShape() = default;

void MRectShape::Serialize(CArchive& ar) {
    MCadShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_origin << m_size << m_stroke << m_fill;
        return;
    }
    ar >> m_origin >> m_size >> m_stroke >> m_fill;
    // Any outline kept from before loading no longer matches the loaded numbers.
    RebuildCorners();
}

void MRectShape::SetRect(double x, double y, double w, double h) {
    m_origin = {x, y};
    m_size = {w, h};
    RebuildCorners();
}

void MRectShape::RebuildCorners() {
    ComputeOutlineOnDemand();
}

// A null out asks only for the count. Example: origin (1, 2) and size (3, 4) give (1, 6), (4, 6),
// (4, 2), (1, 2).
int MRectShape::ComputeOutline(MFloatPoint* out) const {
    if (!out) return kCorners;
    // While moves are pending this is the origin before them; the base then shifts each point by
    // those moves.
    const MFloatPoint& origin = OutlineOrigin(m_origin);
    const double x = origin.x, y = origin.y, w = m_size.cx, h = m_size.cy;
    out[0] = {x, y + h};
    out[1] = {x + w, y + h};
    out[2] = {x + w, y};
    out[3] = {x, y};
    return kCorners;
}

void MRectShape::MoveHandle(int* index, const MFloatPoint& to, BOOL keepRatio, MFloatRect* rect) {
    if (!PointEditFlag) {
        MCadShape::MoveHandle(index, to, keepRatio, rect);
        return;
    }
    // Corner i fixes one vertical and one horizontal edge; the opposite corner stays put.
    double x0 = m_origin.x, x1 = m_origin.x + m_size.cx;
    double y0 = m_origin.y, y1 = m_origin.y + m_size.cy;
    // Example: origin (0, 0) and size (4, 3), corner 1 dragged to (5, 6), gives SetRect(0, 0, 5,
    // 6), and corner 3 stays at (0, 0); dragging past the opposite corner leaves a negative size.
    switch (*index) {
        case 0:
            x0 = to.x, y1 = to.y;
            break;
        case 1:
            x1 = to.x, y1 = to.y;
            break;
        case 2:
            x1 = to.x, y0 = to.y;
            break;
        case 3:
            x0 = to.x, y0 = to.y;
            break;
        default:
            AfxThrowInvalidArgException();
    }
    SetRect(x0, y0, x1 - x0, y1 - y0);
}

void MRectShape::ScaleBy(const MShapeScale& scale) {
    const MFloatPoint& c = scale.centre;
    const double sx = scale.sx, sy = scale.sy;
    // A zero factor would collapse the rectangle, so such a scale is ignored entirely, extents
    // included.
    if (std::fabs(sx) < kZeroTolerance || std::fabs(sy) < kZeroTolerance) return;
    m_origin = {c.x + sx * (m_origin.x - c.x), c.y + sy * (m_origin.y - c.y)};
    m_size = {m_size.cx * sx, m_size.cy * sy};
    RebuildCorners();
    m_extent.Scale(c, sx, sy);
    // A negative factor flips the extent's corners.
    m_extent.Normalize();
}

void MRectShape::Move(const MFloatPoint& offset) {
    // MoveOutline needs the origin before the shift, since it records it as the unmoved origin.
    MoveOutline(m_origin, offset);
    m_origin += offset;
}

MCadShape* MRectShape::Clone() const {
    // The copy is a plain polygon, not a rectangle.
    return CopyAsPolygon();
}

BOOL MRectShape::IsValid() const {
    // Negative sizes are valid; only zero width or height is not.
    return m_size.cx != 0 && m_size.cy != 0;
}

bool MRectShape::HasFiniteValues() const {
    return IsFinite(m_origin) && AllFinite({m_size.cx, m_size.cy}) && MPolygonShape::HasFiniteValues();
}

void MRectShape::MirrorX(double x, double) {
    m_origin.x = 2 * x - m_origin.x;
    // Example: x = 0, origin 1, width 3 become origin -1, width -3, spanning -4 to -1, the mirror
    // of 1 to 4.
    m_size.cx = -m_size.cx;
    RebuildCorners();
}

void MRectShape::MirrorY(double, double y) {
    m_origin.y = 2 * y - m_origin.y;
    m_size.cy = -m_size.cy;
    RebuildCorners();
}

void MRectShape::Rotate(double cx, double cy, double angle) {
    const double w = m_size.cx, h = m_size.cy;
    const MFloatPoint pivot(cx, cy);
    switch (QuarterTurns(angle)) {
        case 0:
            m_origin.RotateAbout(pivot, angle);
            break;
        case 1:
            m_origin.RotateAbout(pivot, angle);
            // A quarter turn maps the size vector (w, h) to (-h, w).
            m_size = {-h, w};
            break;
        case 2:
            m_origin.RotateAbout(pivot, angle);
            m_size = {-w, -h};
            break;
        case 3:
            m_origin.RotateAbout(pivot, angle);
            m_size = {h, -w};
            break;
        default: {
            // Any other angle turns only the centre about the pivot; the rectangle stays
            // axis-aligned with its size unchanged.
            const MFloatPoint half(w / 2, h / 2);
            m_origin = (m_origin + half).GetRotatedAbout(pivot, angle) - half;
            break;
        }
    }
    RebuildCorners();
}

BOOL MRectShape::IsPointEditMode() const {
    return FALSE;
}

short MRectShape::GetTypeId() const {
    return kShapeRect;
}
MCadShape* MRectShape::CreateNew() const {
    return new MRectShape;
}

void MRectShape::WriteText(CDocument*, std::ostream& os) const {
    os << '\t' << m_origin.x << ' ' << m_origin.y << ' ' << m_size.cx << ' ' << m_size.cy << ' ';
    WriteStrokeText(os, m_stroke);
    os << ' ';
    WriteFillStyleText(os, m_fill);
    os << '\n';
}

void MRectShape::ReadText(CDocument*, std::istream& is) {
    MFloatPoint origin;
    MFloatSize size;
    MStroke stroke;
    MFillStyle fill;
    is >> origin.x >> origin.y >> size.cx >> size.cy;
    ReadStrokeText(is, stroke);
    ReadFillStyleText(is, fill);
    SkipTextLine(is);
    // Values are read into locals first, so a failed read leaves the shape unchanged.
    if (is.fail()) return;
    m_origin = origin;
    m_size = size;
    m_stroke = stroke;
    m_fill = fill;
    RebuildCorners();
}
