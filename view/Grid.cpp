/*
 * Paints the paper sheet white and, when asked, a dot grid over the part of it inside the clip.
 * The grid steps are the pitches widened until they are readable on screen. Snapping rounds a
 * point to the nearest pitch multiple measured from the view's user origin. Drawing and snapping
 * share that origin, so the dots lie on points that snapping reaches.
 */
#include "view/Grid.h"

#include <algorithm>
#include <cmath>

#include "model/CadView.h"
#include "model/geometry/FloatRect.h"
#include "platform/gdi/DC.h"

namespace {

// A displayed step must span at least this many logical units, or it is widened further.
constexpr int kMinimumStepPixels = 16;
// A step that grows past this many doublings can never be readable (the scale is degenerate).
constexpr int kMaxStepRounds = 64;

// Fills the four edges of a rectangle in the order they are given, with no normalising.
MFloatRect Edges(double left, double top, double right, double bottom) {
    MFloatRect r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

// p, 2p, 8p, 64p, ...: the step is multiplied by a factor that doubles each round.
template <class Pixels>
double ReadableStep(double pitch, Pixels pixels) {
    // Worked case: pitch 1 at 2 units per document unit gives steps 1 (2 units), 2 (4) and then 8
    // (16 units, enough), so 8 is returned. A pitch that is zero, negative, NaN or infinite yields
    // 0, and so does a step that overflows or never gets readable. Callers treat 0 as "draw no
    // grid".
    if (!(pitch > 0) || !std::isfinite(pitch)) return 0.0;
    double step = pitch;
    double factor = 1.0;
    for (int round = 0; round < kMaxStepRounds; ++round) {
        step *= factor;
        factor *= 2.0;
        if (!std::isfinite(step)) return 0.0;
        if (pixels(step) >= kMinimumStepPixels) return step;
    }
    return 0.0;
}

}  // namespace

MGrid::MGrid(double paperWidth, double paperHeight, double pitchX, double pitchY)
    : m_pitchX(pitchX), m_pitchY(pitchY), m_paperWidth(paperWidth), m_paperHeight(paperHeight) {}

MGrid::~MGrid() = default;

// Measures a step by its logical width along x at the view's current mapping.
double MGrid::DisplayStepX(const MCadView* view) const {
    return ReadableStep(m_pitchX, [view](double s) { return view->DocToLogicalSize(s, 0.0).cx; });
}

// The height is negated so that a y axis flipped between document and logical units still gives a
// positive count.
double MGrid::DisplayStepY(const MCadView* view) const {
    return ReadableStep(m_pitchY, [view](double s) { return -view->DocToLogicalSize(0.0, s).cy; });
}

void MGrid::Draw(MCadView* view, CDC* dc, BOOL showGrid) {
    if (!view || !dc) return;
    // The sheet runs from the paper origin right by its width and down to minus its height.
    CRect sheet = view->PaperToLogicalRect(Edges(0.0, 0.0, m_paperWidth, -m_paperHeight));
    sheet.NormalizeRect();
    dc->FillSolidRect(&sheet, RGB(255, 255, 255));
    // The sheet is filled even without the grid, so the paper stays visible.
    if (!showGrid) return;

    CRect clip;
    dc->GetClipBox(&clip);
    // A dot on a scaled screen reaches into the pixel below and beside it: the dots of the pixels
    // around the clip are drawn too.
    clip.InflateRect(2, 2);
    // Only the part of the clip that lies on the paper gets dots; no overlap means nothing more to
    // draw.
    MFloatRect area = view->LogicalToDocRect(clip);
    area.Normalize();
    MFloatRect paper = view->PaperToDocRect(Edges(0.0, 0.0, m_paperWidth, -m_paperHeight));
    paper.Normalize();
    if (!area.Overlaps(paper)) return;
    area = area.GetIntersection(paper);

    const double stepX = DisplayStepX(view);
    const double stepY = DisplayStepY(view);
    // A zero step from ReadableStep stops here, before the divisions below.
    if (stepX <= 0.0 || stepY <= 0.0) return;
    const MFloatPoint& origin = view->userOrigin;
    // The first column is the first multiple at or right of the left edge: left 3, origin 0, step
    // 10 gives column 1, x 10. The first row is the last multiple at or below the top: top 25
    // gives row 2, y 20.
    const double firstColumn = std::ceil((area.left - origin.x) / stepX);
    const double firstRow = std::floor((area.top - origin.y) / stepY);
    if (!std::isfinite(firstColumn) || !std::isfinite(firstRow)) return;
    // Rows run downward while y stays above the bottom and columns rightward while x stays left of
    // the right edge, so dots on those two edges are not drawn.
    for (double row = firstRow;; row -= 1.0) {
        const double y = origin.y + row * stepY;
        if (!(y > area.bottom)) break;
        for (double column = firstColumn;; column += 1.0) {
            const double x = origin.x + column * stepX;
            if (!(x < area.right)) break;
            const CPoint p = view->DocToLogical(x, y);
            dc->SetPixel(p.x, p.y, RGB(0, 0, 0));
        }
    }
}

// Each axis rounds to the nearest multiple, with a half rounding up: pitch 5 maps x 7 to 5 and x
// 7.5 to 10. An axis whose pitch is not positive and finite keeps its coordinate.
MFloatPoint MGrid::SnapDocPoint(const MCadView* view, const MFloatPoint& point) const {
    const MFloatPoint& origin = view->userOrigin;
    MFloatPoint snapped = point;
    if (m_pitchX > 0 && std::isfinite(m_pitchX))
        snapped.x = origin.x + std::floor((point.x - origin.x) / m_pitchX + 0.5) * m_pitchX;
    if (m_pitchY > 0 && std::isfinite(m_pitchY))
        snapped.y = origin.y + std::floor((point.y - origin.y) / m_pitchY + 0.5) * m_pitchY;
    return snapped;
}

// The client DC is prepared so that the device point is converted at the mapping in force.
MFloatPoint MGrid::SnapToGrid(MCadView* view, const CPoint& devicePoint) {
    std::unique_ptr<CDC> dc = view->GetPreparedClientDC();
    return SnapDocPoint(view, view->DeviceToDoc(dc.get(), devicePoint));
}
