/*
 * Implements a GDI-style device context over interchangeable drawing back ends: image surfaces,
 * attached images and printers. Impl::State holds the selected objects, modes, origins, current
 * position and clip region, and SaveDC pushes whole copies of it. Drawing calls map logical points
 * to device doubles through the window and viewport origins, build a guard rectangle around the
 * visible area, and cut runs and rings against it with ClipRun, ClipRing and AppendArc. The pieces
 * then go to the back end as polylines, polygons or GdiFigure with the current attributes. Without
 * a back end, drawing calls succeed and draw nothing.
 */
#include "platform/gdi/DC.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Cp932.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/QtGdi.h"
#include "platform/gdi/RunClip.h"

namespace {

using gdi::ClipRun;
using gdi::ClipSegment;
using gdi::Guard;
using gdi::Lerp;

// Device coordinates are kept within this range; beyond it nothing can be visible anyway.
constexpr double kCoordLimit = double(1 << 27);
// Clipped figures keep this margin (plus the pen width) around the target, so the cuts never show.
constexpr double kGuardMargin = 32.0;
constexpr double kPi = 3.14159265358979323846;

// Whether no point was held at the coordinate limit.
bool Unclamped(const GdiPointF* points, int count) {
    // Clamped coordinates sit exactly at the limit, so the >= test finds them; a point that truly
    // lay at the limit counts as clamped too.
    for (int i = 0; i < count; ++i)
        if (std::fabs(points[i].x) >= kCoordLimit || std::fabs(points[i].y) >= kCoordLimit) return false;
    return true;
}

// Sutherland-Hodgman against the guard. Inside the guard the winding of every point is kept,
// so rings of one figure may be clipped one by one.
void ClipRing(const GdiPointF* pts, int n, const Guard& g, std::vector<GdiPointF>& out,
              std::vector<int>& counts) {
    // A ring wholly inside the guard is copied unchanged, even one with fewer than three points.
    bool inside = true;
    for (int i = 0; i < n && inside; ++i)
        inside = g.Contains(pts[i]);
    if (inside) {
        out.insert(out.end(), pts, pts + n);
        counts.push_back(n);
        return;
    }
    std::vector<GdiPointF> a(pts, pts + n), b;
    // The ring is clipped against the left, right, top and bottom edges in turn, stopping early
    // once nothing is left.
    for (int edge = 0; edge < 4 && !a.empty(); ++edge) {
        auto in = [&](const GdiPointF& p) {
            switch (edge) {
                case 0:
                    return p.x >= g.left;
                case 1:
                    return p.x <= g.right;
                case 2:
                    return p.y >= g.top;
                default:
                    return p.y <= g.bottom;
            }
        };
        // This is reached only for an edge whose ends lie on opposite sides of the edge, so the
        // divisor is never zero. The coordinate on the edge is set exactly, so rounding cannot
        // leave the point just outside.
        auto cut = [&](const GdiPointF& p, const GdiPointF& q) {
            double t;
            switch (edge) {
                case 0:
                    t = (g.left - p.x) / (q.x - p.x);
                    break;
                case 1:
                    t = (g.right - p.x) / (q.x - p.x);
                    break;
                case 2:
                    t = (g.top - p.y) / (q.y - p.y);
                    break;
                default:
                    t = (g.bottom - p.y) / (q.y - p.y);
                    break;
            }
            GdiPointF r = Lerp(p, q, t);
            if (edge < 2)
                r.x = edge == 0 ? g.left : g.right;
            else
                r.y = edge == 2 ? g.top : g.bottom;
            return r;
        };
        b.clear();
        // Each edge includes the closing one back to a[0]. Example: the square
        // (0,0),(10,0),(10,10),(0,10) against left = 5 becomes (5,0),(10,0),(10,10),(5,10).
        for (std::size_t i = 0; i < a.size(); ++i) {
            const GdiPointF& p = a[i];
            const GdiPointF& q = a[(i + 1) % a.size()];
            const bool pi = in(p), qi = in(q);
            if (pi) b.push_back(p);
            if (pi != qi) b.push_back(cut(p, q));
        }
        a.swap(b);
    }
    // Fewer than three points enclose no area, so the ring is dropped and no count is pushed.
    if (a.size() >= 3) {
        out.insert(out.end(), a.begin(), a.end());
        counts.push_back(static_cast<int>(a.size()));
    }
}

struct EllipseGeom {
    double cx, cy, rx, ry;
    // y is negated so that increasing t runs counter-clockwise on a screen whose y grows
    // downwards.
    GdiPointF At(double t) const { return {cx + rx * std::cos(t), cy - ry * std::sin(t)}; }
    // Parameter of the point where the ray from the centre towards (x, y) meets the ellipse.
    double ParamTowards(double x, double y) const {
        // phi is the ray's angle with y flipped upwards. A point at parameter t has tan(phi) = (ry
        // sin t) / (rx cos t), which the second atan2 solves for t in the right quadrant; for a
        // circle t equals phi.
        const double phi = std::atan2(-(y - cy), x - cx);
        return std::atan2(rx * std::sin(phi), ry * std::cos(phi));
    }
};

// Points of the arc from t0 to t1 (t1 > t0), the first one included. Pieces far from the
// guard are not refined, so a huge ellipse costs only what is near the target.
void AppendArc(const EllipseGeom& e, double t0, double t1, const Guard& g, std::vector<GdiPointF>& out) {
    const double r = std::max({std::abs(e.rx), std::abs(e.ry), 0.0});
    struct Piece {
        double t0, t1;
        GdiPointF p0, p1;
        int depth;
    };
    out.push_back(e.At(t0));
    // The arc starts in pieces of at most 45 degrees; a full ellipse gives 8.
    const int pieces = std::max(1, static_cast<int>(std::ceil((t1 - t0) / (kPi / 4))));
    std::vector<Piece> stack;
    // Pieces are pushed last first, so they are popped in order and points come out along the arc.
    for (int i = pieces - 1; i >= 0; --i) {
        const double a = t0 + (t1 - t0) * i / pieces, b = t0 + (t1 - t0) * (i + 1) / pieces;
        stack.push_back({a, b, e.At(a), e.At(b), 0});
    }
    while (!stack.empty()) {
        const Piece p = stack.back();
        stack.pop_back();
        // r(1 - cos(half angle)) is how far a circular arc of radius r bulges from its chord; the
        // extra pixel also widens the box used by the near test. Example, r = 100: a 45-degree
        // piece gives 8.6 and splits, 11.25 degrees gives 1.48 and splits, and 5.625 degrees gives
        // 1.12 and stops, so a full circle ends with 64 chords.
        const double sag = r * (1.0 - std::cos((p.t1 - p.t0) / 2)) + 1.0;
        const bool near =
            std::min(p.p0.x, p.p1.x) - sag <= g.right && std::max(p.p0.x, p.p1.x) + sag >= g.left &&
            std::min(p.p0.y, p.p1.y) - sag <= g.bottom && std::max(p.p0.y, p.p1.y) + sag >= g.top;
        // A depth cap of 48 ends the splitting even for radii near the coordinate limit.
        if (p.depth >= 48 || sag <= 1.25 || !near) {
            out.push_back(p.p1);
            continue;
        }
        const double tm = (p.t0 + p.t1) / 2;
        const GdiPointF pm = e.At(tm);
        // The second half is pushed first, so the first half is refined next and the order of
        // points is kept.
        stack.push_back({tm, p.t1, pm, p.p1, p.depth + 1});
        stack.push_back({p.t0, tm, p.p0, pm, p.depth + 1});
    }
}

// Everything SaveDC copies and RestoreDC puts back; the bitmap and the back end are not part of
// it.
struct State {
    GdiAttributes a;
    CPen* pen = nullptr;
    CBrush* brush = nullptr;
    CFont* font = nullptr;
    CPalette* palette = nullptr;
    CPoint windowOrg;
    CPoint viewportOrg;
    CPoint position;
    // Copies of State share the region, so SetClipRegion always installs a new region and never
    // changes one that saved states may hold.
    std::shared_ptr<const CRgn> clip;  // device coordinates; null: no clip
};

const CRect kNoBounds;

enum class ArcKind { Full, Arc, Pie, Chord };

// Normalised rectangle of a figure call in device coordinates (doubles, so nothing overflows).
struct DRect {
    double l, t, r, b;
};

}  // namespace

// One context's back end and bookkeeping. The logical attributes in s.a are what every back-end
// call receives.
struct CDC::Impl {
    std::unique_ptr<GdiBackend> backend;
    bool printing = false;
    bool memory = false;
    // A context has a surface only when it draws into a bitmap; BitBlt refuses a source context
    // that has none.
    std::shared_ptr<CBitmap::Surface> surface;  // image, hit-test and memory contexts
    // The 1x1 bitmap a memory context starts with, until another bitmap is selected.
    CBitmap defaultBitmap;
    CBitmap* bitmap = nullptr;
    State s;
    std::vector<State> saved;
    // Scratch lists of the line and figure calls, kept between calls (back ends never call back).
    std::vector<GdiPointF> device, clipped;
    std::vector<int> clippedCounts;

    // The stock pen, brush and font are selected at construction. Their logical values are copied
    // into s.a, so a later change to a selected object is seen only once it is selected again.
    Impl() {
        s.pen = static_cast<CPen*>(GetStockObject(BLACK_PEN));
        s.brush = static_cast<CBrush*>(GetStockObject(WHITE_BRUSH));
        s.font = static_cast<CFont*>(GetStockObject(SYSTEM_FONT));
        s.a.pen = s.pen->GetLogPen();
        s.a.brush = s.brush->GetLogBrush();
        s.a.font = s.font->GetLogFont();
    }

    CRect Bounds() const { return backend ? backend->GetBounds() : kNoBounds; }

    // Example: window origin (100,0) and viewport origin (10,0) map the point (150,5) to (60,5).
    // Each coordinate is clamped to plus or minus 2^27.
    GdiPointF ToDevice(const POINT& p) const {
        const double x = double(p.x) - s.windowOrg.x + s.viewportOrg.x;
        const double y = double(p.y) - s.windowOrg.y + s.viewportOrg.y;
        return {std::clamp(x, -kCoordLimit, kCoordLimit), std::clamp(y, -kCoordLimit, kCoordLimit)};
    }
    // Many points at once; whether all of them lie within the guard.
    bool ToDevice(const POINT* points, int count, GdiPointF* out, const Guard& g) const {
        const double ox = double(s.viewportOrg.x) - s.windowOrg.x,
                     oy = double(s.viewportOrg.y) - s.windowOrg.y;
        // The guard lies well within the coordinate limit: points inside it need no clamping,
        // so only a call with a point outside goes round again.
        bool inside = true;
        for (int i = 0; i < count; ++i) {
            const double x = points[i].x + ox, y = points[i].y + oy;
            out[i] = GdiPointF{x, y};
            inside &= (x >= g.left) & (x <= g.right) & (y >= g.top) & (y <= g.bottom);
        }
        if (inside) return true;
        // At least one point is outside the guard, so every point is converted again, this time
        // clamped.
        for (int i = 0; i < count; ++i)
            out[i] = GdiPointF{std::clamp(points[i].x + ox, -kCoordLimit, kCoordLimit),
                               std::clamp(points[i].y + oy, -kCoordLimit, kCoordLimit)};
        return false;
    }
    // The value is clamped first, so the conversion to LONG cannot overflow; the fraction is
    // truncated.
    static LONG ClampLong(double v) { return static_cast<LONG>(std::clamp(v, -kCoordLimit, kCoordLimit)); }
    CPoint ToDeviceInt(int x, int y) const {
        return CPoint(ClampLong(double(x) - s.windowOrg.x + s.viewportOrg.x),
                      ClampLong(double(y) - s.windowOrg.y + s.viewportOrg.y));
    }
    // This is the inverse of ToDeviceInt: it subtracts the viewport origin and adds the window
    // origin.
    CPoint ToLogicalInt(int x, int y) const {
        return CPoint(ClampLong(double(x) - s.viewportOrg.x + s.windowOrg.x),
                      ClampLong(double(y) - s.viewportOrg.y + s.windowOrg.y));
    }

    // The part of the device that can show anything, widened so that cut ends stay invisible.
    bool MakeGuard(Guard& g, int penWidth) const {
        CRect b = Bounds();
        if (s.clip) {
            RECT box;
            if (s.clip->GetRgnBox(&box) == NULLREGION) return false;
            CRect c;
            if (!c.IntersectRect(b, box)) return false;
            b = c;
        }
        if (b.IsRectEmpty()) return false;
        const double m = kGuardMargin + std::max(penWidth, 1);
        g = {b.left - m, b.top - m, b.right + m, b.bottom + m};
        return true;
    }

    // Must follow every change to s.clip, because the back end keeps its own copy of the clip.
    void ApplyClip() {
        if (backend) backend->SetClip(s.clip.get());
    }

    // A new back end gets the current clip at once.
    void SetBackend(std::unique_ptr<GdiBackend> b) {
        backend = std::move(b);
        ApplyClip();
    }

    // Device-space region of the whole target, for combinations without a clip.
    CRgn BoundsRegion() const {
        CRgn r;
        const CRect b = Bounds();
        r.CreateRectRgn(b.left, b.top, b.right, b.bottom);
        return r;
    }

    // RGN_COPY with a null region removes the clip. On any error the current clip is left as it
    // was. The return value is the new clip's region kind, or SIMPLEREGION when there is no clip.
    int SetClipRegion(const CRgn* region, int mode) {
        if (mode == RGN_COPY) {
            if (!region) {
                s.clip.reset();
            } else {
                if (!region->GetData()) return RGN_ERROR;
                s.clip = std::make_shared<CRgn>(*region);
            }
        } else {
            if (!region || !region->GetData()) return RGN_ERROR;
            // The combination works on a copy, so the region shared with saved states stays
            // unchanged.
            const CRgn base = s.clip ? CRgn(*s.clip) : BoundsRegion();
            auto result = std::make_shared<CRgn>();
            if (result->CombineRgn(&base, region, mode) == RGN_ERROR) return RGN_ERROR;
            s.clip = std::move(result);
        }
        ApplyClip();
        if (!s.clip) return SIMPLEREGION;
        RECT box;
        return s.clip->GetRgnBox(&box);
    }

    bool CanDraw() const { return backend != nullptr; }

    // Thin solid and styled runs go uncut to a back end that clips them itself (see
    // TakesLongThinLines): a cut at the clip would restart a pattern where the painted part begins.
    bool KeepsRunsWhole() const {
        const LOGPEN& pen = s.a.pen;
        const bool patterned = pen.lopnStyle >= PS_DASH && pen.lopnStyle <= PS_DASHDOTDOT;
        return backend && (pen.lopnStyle == PS_SOLID || patterned) && pen.lopnWidth.x <= 1 &&
               backend->TakesLongThinLines();
    }
    // Otherwise the run is cut at the guard. The last argument tells ClipRun whether the pen is
    // one pixel or thinner and dashed or dotted.
    void AddRun(const GdiPointF* pts, int n, const Guard& g, std::vector<GdiPointF>& out,
                std::vector<int>& counts) const {
        if (KeepsRunsWhole()) {
            out.insert(out.end(), pts, pts + n);
            counts.push_back(n);
        } else {
            const LOGPEN& pen = s.a.pen;
            ClipRun(pts, n, g, out, counts,
                    pen.lopnWidth.x <= 1 && pen.lopnStyle >= PS_DASH && pen.lopnStyle <= PS_DASHDOTDOT);
        }
    }

    void DrawFigure(const GdiFigure& f) {
        if (backend) backend->DrawFigure(f, s.a);
    }

    BOOL EllipseFigure(ArcKind kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
};

CDC::CDC() : m_impl(std::make_unique<Impl>()) {}
CDC::~CDC() = default;

// A 32-bit bitmap filled white. The local CBitmap goes out of scope, but the surface lives on
// through the shared pointer held in Impl.
BOOL CDC::CreateImageDC(int width, int height) {
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(width, height, 1, 32, nullptr)) return FALSE;
    auto surface = bitmap.GetSurface();
    surface->image.fill(Qt::white);
    // memory stays false, so SelectObject refuses bitmaps on this context.
    m_impl->memory = false;
    m_impl->bitmap = nullptr;
    m_impl->surface = surface;
    m_impl->printing = false;
    m_impl->SetBackend(MakeSurfaceBackend(surface));
    return TRUE;
}

// The same as CreateImageDC, but the bitmap has one bit per pixel.
BOOL CDC::CreateHitTestDC(int width, int height) {
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(width, height, 1, 1, nullptr)) return FALSE;
    auto surface = bitmap.GetSurface();
    surface->image.fill(Qt::white);
    m_impl->memory = false;
    m_impl->bitmap = nullptr;
    m_impl->surface = surface;
    m_impl->printing = false;
    m_impl->SetBackend(MakeSurfaceBackend(surface));
    return TRUE;
}

// memory is set before SelectObject runs, because SelectObject refuses bitmaps otherwise.
// Selecting the default bitmap creates the surface back end, so the context can draw into the 1x1
// bitmap right away.
BOOL CDC::CreateCompatibleDC(CDC* dc) {
    m_impl->defaultBitmap.DeleteObject();
    if (!m_impl->defaultBitmap.CreateBitmap(1, 1, 1, 1, nullptr)) return FALSE;
    m_impl->memory = true;
    m_impl->printing = false;
    m_impl->bitmap = nullptr;
    m_impl->surface.reset();
    m_impl->backend.reset();
    SelectObject(&m_impl->defaultBitmap);
    return TRUE;
}

// printing comes from the argument or from the back end itself. A null back end leaves a context
// that draws nothing.
void CDC::AttachBackend(std::unique_ptr<GdiBackend> backend, bool printing) {
    m_impl->memory = false;
    m_impl->bitmap = nullptr;
    m_impl->surface.reset();
    m_impl->printing = printing || (backend && backend->IsPrinting());
    m_impl->SetBackend(std::move(backend));
}

GdiBackend* CDC::GetBackend() const {
    return m_impl->backend.get();
}

// Returns FALSE when nothing is attached. The selected objects, clip and save stack are kept.
BOOL CDC::DeleteDC() {
    if (!m_impl->backend && !m_impl->memory) return FALSE;
    m_impl->backend.reset();
    m_impl->surface.reset();
    m_impl->bitmap = nullptr;
    m_impl->memory = false;
    m_impl->printing = false;
    return TRUE;
}

BOOL CDC::HasAttribDC() const {
    // Without a back end the answer is TRUE.
    return !m_impl->backend || m_impl->backend->HasAttribDC() ? TRUE : FALSE;
}
BOOL CDC::IsPrinting() const {
    return m_impl->printing ? TRUE : FALSE;
}

// Without a back end, fixed values describe a 96-dpi, 32-bit display.
int CDC::GetDeviceCaps(int index) const {
    if (m_impl->backend) return m_impl->backend->GetDeviceCaps(index);
    switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY:
            return 96;
        case TECHNOLOGY:
            return DT_RASDISPLAY;
        case BITSPIXEL:
            return 32;
        case PLANES:
            return 1;
        default:
            return 0;
    }
}

void CDC::Flush() {
    if (m_impl->backend) m_impl->backend->Flush();
}

int CDC::StartDoc(const std::string& name) {
    // Each document call forwards to the back end and returns 0 without one.
    return m_impl->backend ? m_impl->backend->StartDoc(name) : 0;
}
int CDC::StartPage() {
    return m_impl->backend ? m_impl->backend->StartPage() : 0;
}
int CDC::EndPage() {
    return m_impl->backend ? m_impl->backend->EndPage() : 0;
}
int CDC::EndDoc() {
    return m_impl->backend ? m_impl->backend->EndDoc() : 0;
}
int CDC::AbortDoc() {
    return m_impl->backend ? m_impl->backend->AbortDoc() : 0;
}

// Objects ---------------------------------------------------------------------------------------

CPen* CDC::SelectObject(CPen* pen) {
    // An invalid or null pen changes nothing and returns null. Otherwise the previous pen is
    // returned, so the caller can select it again.
    if (!pen || !pen->IsValid()) return nullptr;
    CPen* old = m_impl->s.pen;
    m_impl->s.pen = pen;
    m_impl->s.a.pen = pen->GetLogPen();
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    if (!brush || !brush->IsValid()) return nullptr;
    CBrush* old = m_impl->s.brush;
    m_impl->s.brush = brush;
    m_impl->s.a.brush = brush->GetLogBrush();
    return old;
}

CFont* CDC::SelectObject(CFont* font) {
    if (!font || !font->IsValid()) return nullptr;
    CFont* old = m_impl->s.font;
    m_impl->s.font = font;
    m_impl->s.a.font = font->GetLogFont();
    return old;
}

// Only memory contexts take a bitmap. The old back end is flushed first, so pending drawing lands
// in the old bitmap. The first selection, made by CreateCompatibleDC, returns null.
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    if (!m_impl->memory || !bitmap || !bitmap->IsValid()) return nullptr;
    CBitmap* old = m_impl->bitmap;
    if (m_impl->backend) m_impl->backend->Flush();
    m_impl->bitmap = bitmap;
    m_impl->surface = bitmap->GetSurface();
    m_impl->SetBackend(MakeSurfaceBackend(m_impl->surface));
    return old;
}

// This returns a region kind, not the previous object, because it is the same as SelectClipRgn
// with RGN_COPY.
int CDC::SelectObject(CRgn* region) {
    return SelectClipRgn(region);
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (!object) return nullptr;
    // Kinds other than the four handled here return null and select nothing.
    switch (object->GetKind()) {
        case CGdiObject::Kind::Pen:
            return SelectObject(static_cast<CPen*>(object));
        case CGdiObject::Kind::Brush:
            return SelectObject(static_cast<CBrush*>(object));
        case CGdiObject::Kind::Font:
            return SelectObject(static_cast<CFont*>(object));
        case CGdiObject::Kind::Bitmap:
            return SelectObject(static_cast<CBitmap*>(object));
        default:
            return nullptr;
    }
}

CGdiObject* CDC::SelectStockObject(int index) {
    return SelectObject(GetStockObject(index));
}

CPen* CDC::GetCurrentPen() const {
    return m_impl->s.pen;
}
CBrush* CDC::GetCurrentBrush() const {
    return m_impl->s.brush;
}
CFont* CDC::GetCurrentFont() const {
    return m_impl->s.font;
}
CBitmap* CDC::GetCurrentBitmap() const {
    return m_impl->bitmap;
}
const LOGPEN& CDC::GetCurrentLogPen() const {
    return m_impl->s.a.pen;
}
const LOGBRUSH& CDC::GetCurrentLogBrush() const {
    return m_impl->s.a.brush;
}
const LOGFONT& CDC::GetCurrentLogFont() const {
    return m_impl->s.a.font;
}

// The palette is only stored; RealizePalette does nothing and reports 0.
CPalette* CDC::SelectPalette(CPalette* palette, BOOL) {
    CPalette* old = m_impl->s.palette;
    m_impl->s.palette = palette;
    return old;
}

UINT CDC::RealizePalette() {
    return 0;
}

// Modes -----------------------------------------------------------------------------------------

int CDC::SetROP2(int mode) {
    const int old = m_impl->s.a.rop2;
    // A mode outside the range is ignored, but the current mode is still returned. SetBkMode,
    // SetPolyFillMode and SetStretchBltMode validate the same way.
    if (mode >= R2_BLACK && mode <= R2_WHITE) m_impl->s.a.rop2 = mode;
    return old;
}
int CDC::GetROP2() const {
    return m_impl->s.a.rop2;
}

int CDC::SetBkMode(int mode) {
    const int old = m_impl->s.a.bkMode;
    if (mode == TRANSPARENT || mode == OPAQUE) m_impl->s.a.bkMode = mode;
    return old;
}
int CDC::GetBkMode() const {
    return m_impl->s.a.bkMode;
}

COLORREF CDC::SetBkColor(COLORREF color) {
    return std::exchange(m_impl->s.a.bkColor, color);
}
COLORREF CDC::GetBkColor() const {
    return m_impl->s.a.bkColor;
}
COLORREF CDC::SetTextColor(COLORREF color) {
    return std::exchange(m_impl->s.a.textColor, color);
}
COLORREF CDC::GetTextColor() const {
    return m_impl->s.a.textColor;
}
UINT CDC::SetTextAlign(UINT flags) {
    return std::exchange(m_impl->s.a.textAlign, flags);
}
UINT CDC::GetTextAlign() const {
    return m_impl->s.a.textAlign;
}

int CDC::SetPolyFillMode(int mode) {
    const int old = m_impl->s.a.polyFillMode;
    if (mode == ALTERNATE || mode == WINDING) m_impl->s.a.polyFillMode = mode;
    return old;
}
int CDC::GetPolyFillMode() const {
    return m_impl->s.a.polyFillMode;
}

int CDC::SetStretchBltMode(int mode) {
    const int old = m_impl->s.a.stretchMode;
    if (mode >= BLACKONWHITE && mode <= HALFTONE) m_impl->s.a.stretchMode = mode;
    return old;
}
int CDC::GetStretchBltMode() const {
    return m_impl->s.a.stretchMode;
}

CPoint CDC::SetBrushOrg(int x, int y) {
    return std::exchange(m_impl->s.a.brushOrg, CPoint(x, y));
}

// Mapping ---------------------------------------------------------------------------------------

CPoint CDC::SetWindowOrg(int x, int y) {
    return std::exchange(m_impl->s.windowOrg, CPoint(x, y));
}
CPoint CDC::OffsetWindowOrg(int dx, int dy) {
    const CPoint old = m_impl->s.windowOrg;
    // The sum is taken in double and clamped, so int overflow cannot occur. SetWindowOrg, by
    // contrast, stores its values unclamped.
    m_impl->s.windowOrg = CPoint(Impl::ClampLong(double(old.x) + dx), Impl::ClampLong(double(old.y) + dy));
    return old;
}
CPoint CDC::GetWindowOrg() const {
    return m_impl->s.windowOrg;
}
CPoint CDC::SetViewportOrg(int x, int y) {
    return std::exchange(m_impl->s.viewportOrg, CPoint(x, y));
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    const CPoint old = m_impl->s.viewportOrg;
    m_impl->s.viewportOrg = CPoint(Impl::ClampLong(double(old.x) + dx), Impl::ClampLong(double(old.y) + dy));
    return old;
}
CPoint CDC::GetViewportOrg() const {
    return m_impl->s.viewportOrg;
}

void CDC::LPtoDP(POINT* points, int count) const {
    // A null array is ignored; results are clamped to the coordinate limit.
    for (int i = 0; points && i < count; ++i)
        points[i] = m_impl->ToDeviceInt(points[i].x, points[i].y);
}
void CDC::LPtoDP(RECT* rect) const {
    if (!rect) return;
    // The corners are converted independently, and the rectangle is not normalised.
    const CPoint a = m_impl->ToDeviceInt(rect->left, rect->top),
                 b = m_impl->ToDeviceInt(rect->right, rect->bottom);
    *rect = RECT{a.x, a.y, b.x, b.y};
}
void CDC::DPtoLP(POINT* points, int count) const {
    for (int i = 0; points && i < count; ++i)
        points[i] = m_impl->ToLogicalInt(points[i].x, points[i].y);
}
void CDC::DPtoLP(RECT* rect) const {
    if (!rect) return;
    const CPoint a = m_impl->ToLogicalInt(rect->left, rect->top),
                 b = m_impl->ToLogicalInt(rect->right, rect->bottom);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

// State stack -----------------------------------------------------------------------------------

int CDC::SaveDC() {
    // Returns the new depth, 1 for the first save.
    m_impl->saved.push_back(m_impl->s);
    return static_cast<int>(m_impl->saved.size());
}

BOOL CDC::RestoreDC(int savedDC) {
    auto& saved = m_impl->saved;
    const int depth = static_cast<int>(saved.size());
    // A negative value counts back from the top. Example at depth 3: -1 means level 3 and -3 means
    // level 1, while 0 or 4 return FALSE.
    const int level = savedDC < 0 ? depth + 1 + savedDC : savedDC;
    if (level < 1 || level > depth) return FALSE;
    m_impl->s = saved[level - 1];
    // The restored level and every level above it are removed.
    saved.resize(level - 1);
    // The clip may have changed with the state, so the back end must be told.
    m_impl->ApplyClip();
    return TRUE;
}

// Clipping --------------------------------------------------------------------------------------

int CDC::SelectClipRgn(CRgn* region) {
    return m_impl->SetClipRegion(region, RGN_COPY);
}
int CDC::SelectClipRgn(CRgn* region, int mode) {
    return m_impl->SetClipRegion(region, mode);
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    RECT r{left, top, right, bottom};
    // The rectangle is mapped to device space before it becomes a region, because the clip is held
    // in device coordinates.
    LPtoDP(&r);
    CRgn rgn;
    rgn.CreateRectRgnIndirect(&r);
    return m_impl->SetClipRegion(&rgn, RGN_AND);
}
int CDC::IntersectClipRect(const RECT* rect) {
    return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR;
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
    RECT r{left, top, right, bottom};
    LPtoDP(&r);
    CRgn rgn;
    rgn.CreateRectRgnIndirect(&r);
    // With no clip, the base is the whole target, so the clip becomes the bounds minus the
    // rectangle.
    return m_impl->SetClipRegion(&rgn, RGN_DIFF);
}

int CDC::GetClipBox(RECT* rect) const {
    if (!rect) return RGN_ERROR;
    CRect box = m_impl->Bounds();
    int kind = box.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
    if (m_impl->s.clip) {
        RECT c;
        // The kind comes from the clip region, so a complex clip reports COMPLEXREGION while the
        // box is only its bounding rectangle meeting the target.
        kind = m_impl->s.clip->GetRgnBox(&c);
        if (!box.IntersectRect(box, c)) kind = NULLREGION;
    }
    if (kind == NULLREGION) box.SetRectEmpty();
    *rect = box;
    // A non-empty box goes back to logical coordinates, the same space the caller uses.
    if (kind != NULLREGION) DPtoLP(rect);
    return kind;
}

BOOL CDC::RectVisible(const RECT* rect) const {
    if (!rect) return FALSE;
    CRect r(*rect);
    r.NormalizeRect();
    LPtoDP(&r);
    CRect visible;
    if (!visible.IntersectRect(r, m_impl->Bounds())) return FALSE;
    // Only the part within the target is tested against the clip.
    return !m_impl->s.clip || m_impl->s.clip->RectInRegion(&visible) ? TRUE : FALSE;
}

BOOL CDC::PtVisible(int x, int y) const {
    const CPoint p = m_impl->ToDeviceInt(x, y);
    if (!m_impl->Bounds().PtInRect(p)) return FALSE;
    return !m_impl->s.clip || m_impl->s.clip->PtInRegion(p.x, p.y) ? TRUE : FALSE;
}

// Lines and figures -----------------------------------------------------------------------------

CPoint CDC::MoveTo(int x, int y) {
    return std::exchange(m_impl->s.position, CPoint(x, y));
}

BOOL CDC::LineTo(int x, int y) {
    const POINT pts[2] = {m_impl->s.position, POINT{x, y}};
    // The position moves even when nothing can be drawn.
    m_impl->s.position = CPoint(x, y);
    return Polyline(pts, 2);
}

CPoint CDC::GetCurrentPosition() const {
    return m_impl->s.position;
}

BOOL CDC::Polyline(const POINT* points, int count) {
    if (!points || count < 2) return FALSE;
    return PolyPolyline(points, &count, 1);
}

BOOL CDC::PolyPolyline(const POINT* points, const DWORD* counts, int polylineCount) {
    // Counts above INT_MAX are refused before conversion to the int overload.
    if (!points || !counts || polylineCount <= 0) return FALSE;
    std::vector<int> c(polylineCount);
    for (int i = 0; i < polylineCount; ++i) {
        if (counts[i] > static_cast<DWORD>(std::numeric_limits<int>::max())) return FALSE;
        c[i] = static_cast<int>(counts[i]);
    }
    return PolyPolyline(points, c.data(), polylineCount);
}

// FALSE only for bad arguments, all checked before anything is drawn. With no back end, a null pen
// or nothing visible, the call still returns TRUE.
BOOL CDC::PolyPolyline(const POINT* points, const int* counts, int polylineCount) {
    if (!points || !counts || polylineCount <= 0) return FALSE;
    for (int i = 0; i < polylineCount; ++i)
        if (counts[i] < 2) return FALSE;
    Guard g;
    if (!m_impl->CanDraw() || m_impl->s.a.pen.lopnStyle == PS_NULL ||
        !m_impl->MakeGuard(g, m_impl->s.a.pen.lopnWidth.x))
        return TRUE;
    std::vector<GdiPointF>& device = m_impl->device;
    std::vector<GdiPointF>& clipped = m_impl->clipped;
    std::vector<int>& counts2 = m_impl->clippedCounts;
    clipped.clear();
    counts2.clear();
    int k = 0;
    for (int i = 0; i < polylineCount; ++i) {
        // A run inside the guard needs no cut: it goes on whole, as AddRun would pass it, converted
        // where it goes.
        const std::size_t at = clipped.size();
        clipped.resize(at + static_cast<std::size_t>(counts[i]));
        if (m_impl->ToDevice(points + k, counts[i], clipped.data() + at, g)) {
            counts2.push_back(counts[i]);
        } else {
            // The run's points must leave clipped before it shrinks, because AddRun appends to
            // clipped and would overwrite them.
            device.assign(clipped.begin() + static_cast<std::ptrdiff_t>(at), clipped.end());
            clipped.resize(at);
            m_impl->AddRun(device.data(), counts[i], g, clipped, counts2);
        }
        k += counts[i];
    }
    // Every polyline of the call reaches the back end in a single Polylines call, and no call is
    // made when everything was cut away.
    if (!counts2.empty())
        m_impl->backend->Polylines(clipped.data(), counts2.data(), static_cast<int>(counts2.size()),
                                   m_impl->s.a);
    return TRUE;
}

BOOL CDC::PolyBezier(const POINT* points, int count) {
    // A valid count is 1 + 3n: 4, 7, 10 and so on.
    if (!points || count < 4 || (count - 1) % 3 != 0) return FALSE;
    Guard g;
    if (!m_impl->CanDraw() || m_impl->s.a.pen.lopnStyle == PS_NULL ||
        !m_impl->MakeGuard(g, m_impl->s.a.pen.lopnWidth.x))
        return TRUE;
    std::vector<GdiPointF>& device = m_impl->device;
    device.resize(count);
    // A curve stays within its control points: inside the guard it needs no cutting.
    if (m_impl->ToDevice(points, count, device.data(), g) && m_impl->backend->TakesCurves()) {
        m_impl->backend->Beziers(device.data(), count, m_impl->s.a);
        return TRUE;
    }
    std::vector<GdiPointF> flat;
    // Curves that leave the guard, or that the back end cannot take, are flattened from the
    // possibly clamped device points and cut as one run.
    FlattenBeziers(device.data(), count, flat);
    std::vector<GdiPointF>& clipped = m_impl->clipped;
    std::vector<int>& counts = m_impl->clippedCounts;
    clipped.clear();
    counts.clear();
    m_impl->AddRun(flat.data(), static_cast<int>(flat.size()), g, clipped, counts);
    if (!counts.empty())
        m_impl->backend->Polylines(clipped.data(), counts.data(), static_cast<int>(counts.size()),
                                   m_impl->s.a);
    return TRUE;
}

BOOL CDC::TakesCurves() const {
    return m_impl->backend && m_impl->backend->TakesCurves() ? TRUE : FALSE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
    // Unlike Polyline, a two-point polygon is accepted.
    if (!points || count < 2) return FALSE;
    return PolyPolygon(points, &count, 1);
}

BOOL CDC::PolyPolygon(const POINT* points, const int* counts, int polygonCount) {
    if (!points || !counts || polygonCount <= 0) return FALSE;
    for (int i = 0; i < polygonCount; ++i)
        if (counts[i] < 2) return FALSE;
    Guard g;
    if (!m_impl->CanDraw() || !m_impl->MakeGuard(g, m_impl->s.a.pen.lopnWidth.x)) return TRUE;
    std::vector<GdiPointF>& device = m_impl->device;
    int total = 0;
    for (int i = 0; i < polygonCount; ++i)
        total += counts[i];
    // The scratch list only grows, and the ring offsets k index into it.
    if (device.size() < std::size_t(total)) device.resize(total);
    const bool allInside = m_impl->ToDevice(points, total, device.data(), g);
    // The whole call also goes to the back end uncut when it accepts long polygons with these
    // attributes and no point was clamped.
    if (allInside || (m_impl->backend->TakesLongPolygons(m_impl->s.a) && Unclamped(device.data(), total))) {
        m_impl->backend->Polygons(device.data(), counts, polygonCount, m_impl->s.a);
        return TRUE;
    }
    // Fill and outline are cut separately: the cut outline must not run along the guard. The
    // fill covers the pixels whose own coordinates lie inside, so in corner coordinates its
    // rings move by half a pixel.
    GdiFigure f;
    int k = 0;
    std::vector<GdiPointF> ring;
    for (int i = 0; i < polygonCount; ++i) {
        ring.clear();
        for (int j = 0; j < counts[i]; ++j)
            ring.push_back(GdiPointF{device[k + j].x + 0.5, device[k + j].y + 0.5});
        ClipRing(ring.data(), counts[i], g, f.fill, f.fillCounts);
        ring.assign(device.begin() + k, device.begin() + k + counts[i]);
        // The outline ring is closed by repeating its first point, so the cut run includes the
        // closing edge.
        ring.push_back(device[k]);
        m_impl->AddRun(ring.data(), static_cast<int>(ring.size()), g, f.lines, f.lineCounts);
        k += counts[i];
    }
    m_impl->DrawFigure(f);
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    Guard g;
    if (!m_impl->CanDraw() || !m_impl->MakeGuard(g, m_impl->s.a.pen.lopnWidth.x)) return TRUE;
    GdiPointF a = m_impl->ToDevice(POINT{left, top}), b = m_impl->ToDevice(POINT{right, bottom});
    DRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    // A rectangle less than one pixel wide or high draws nothing.
    if (r.r - r.l < 1 || r.b - r.t < 1) return TRUE;
    const bool pen = m_impl->s.a.pen.lopnStyle != PS_NULL;
    GdiFigure f;
    // The frame lies inside the rectangle; the fill covers what is within it. Without a pen
    // the fill loses its right column and bottom row, as GDI's does.
    const DRect in = pen ? DRect{r.l + 1, r.t + 1, r.r - 1, r.b - 1} : DRect{r.l, r.t, r.r - 1, r.b - 1};
    if (in.r > in.l && in.b > in.t) {
        const GdiPointF ring[4] = {{in.l, in.t}, {in.r, in.t}, {in.r, in.b}, {in.l, in.b}};
        ClipRing(ring, 4, g, f.fill, f.fillCounts);
    }
    if (pen) {
        const GdiPointF frame[5] = {
            {r.l, r.t}, {r.r - 1, r.t}, {r.r - 1, r.b - 1}, {r.l, r.b - 1}, {r.l, r.t}};
        // Example: a 1x10 rectangle at (5,0) gives the run (5,0)-(5,10), one past its last row in
        // the direction it runs. With a pen no fill is made, because in.r is not greater than
        // in.l.
        if (r.r - r.l == 1 || r.b - r.t == 1) {
            // A one-pixel-wide frame is a line; the closing point would be left out.
            const GdiPointF line[2] = {{r.l, r.t}, {r.r - 1 + (r.b - r.t == 1), r.b - 1 + (r.r - r.l == 1)}};
            m_impl->AddRun(line, 2, g, f.lines, f.lineCounts);
        } else {
            m_impl->AddRun(frame, 5, g, f.lines, f.lineCounts);
        }
    }
    m_impl->DrawFigure(f);
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    return m_impl->EllipseFigure(ArcKind::Full, left, top, right, bottom, 0, 0, 0, 0);
}
BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return m_impl->EllipseFigure(ArcKind::Arc, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return m_impl->EllipseFigure(ArcKind::Pie, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return m_impl->EllipseFigure(ArcKind::Chord, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::Impl::EllipseFigure(ArcKind kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Impl& impl = *this;
    Guard g;
    if (!impl.CanDraw() || !impl.MakeGuard(g, impl.s.a.pen.lopnWidth.x)) return TRUE;
    const GdiPointF a = impl.ToDevice(POINT{x1, y1}), b = impl.ToDevice(POINT{x2, y2});
    const DRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    if (r.r - r.l < 1 || r.b - r.t < 1) return TRUE;
    const bool pen = impl.s.a.pen.lopnStyle != PS_NULL;
    // The outline runs through the pixel centres of the rectangle's outer pixels.
    EllipseGeom e{(r.l + r.r - 1) / 2, (r.t + r.b - 1) / 2, (r.r - r.l - 1) / 2, (r.b - r.t - 1) / 2};
    double t0 = 0.0, t1 = 2 * kPi;
    if (kind != ArcKind::Full) {
        const GdiPointF s = impl.ToDevice(POINT{x3, y3}), t = impl.ToDevice(POINT{x4, y4});
        t0 = e.ParamTowards(s.x, s.y);
        t1 = e.ParamTowards(t.x, t.y);
        // t1 is raised by full turns until it passes t0, so the arc always runs counter-clockwise
        // from the start ray to the end ray. Equal rays give a full turn.
        while (t1 <= t0)
            t1 += 2 * kPi;
    }
    std::vector<GdiPointF> outline;
    AppendArc(e, t0, t1, g, outline);
    const GdiPointF centre{e.cx, e.cy};
    GdiFigure f;
    if (kind != ArcKind::Arc) {
        // Fill: the same figure in corner coordinates, so that it covers the pixels within the
        // outline; without a pen the figure is one pixel smaller, as in GDI.
        std::vector<GdiPointF> area = outline;
        // A pie's fill closes through the centre; a chord's closes straight back to its first
        // point, as ClipRing treats the ring as closed.
        if (kind == ArcKind::Pie) area.push_back(centre);
        const double shift = pen ? 0.5 : 0.0;
        for (GdiPointF& p : area)
            p.x += shift, p.y += shift;
        // Without a pen, the fill is traced again from its own geometry, with no half-pixel shift.
        if (!pen) {
            const EllipseGeom small{(r.l + r.r - 1) / 2, (r.t + r.b - 1) / 2, (r.r - r.l - 1) / 2,
                                    (r.b - r.t - 1) / 2};
            area.clear();
            AppendArc(small, t0, t1, g, area);
            if (kind == ArcKind::Pie) area.push_back(GdiPointF{small.cx, small.cy});
        }
        ClipRing(area.data(), static_cast<int>(area.size()), g, f.fill, f.fillCounts);
    }
    if (pen) {
        if (kind == ArcKind::Pie) outline.push_back(centre);
        if (kind != ArcKind::Arc) outline.push_back(outline.front());
        // The outline goes to ClipRun directly rather than through AddRun, so it is cut even for
        // back ends that take long thin lines.
        ClipRun(outline.data(), static_cast<int>(outline.size()), g, f.lines, f.lineCounts);
    }
    impl.DrawFigure(f);
    return TRUE;
}

// Rectangles and pixels -------------------------------------------------------------------------

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    if (!m_impl->CanDraw()) return TRUE;
    const CPoint a = m_impl->ToDeviceInt(x, y);
    // Width and height may be negative; the rectangle is normalised, then trimmed to the target's
    // bounds only.
    CRect r(a.x, a.y, Impl::ClampLong(double(a.x) + width), Impl::ClampLong(double(a.y) + height));
    r.NormalizeRect();
    CRect visible;
    if (!visible.IntersectRect(r, m_impl->Bounds())) return TRUE;
    m_impl->backend->PatBlt(visible, rop, m_impl->s.a);
    return TRUE;
}

void CDC::FillRect(const RECT* rect, CBrush* brush) {
    // The given brush replaces the selected one in a copy of the attributes, so the context's
    // brush stays unchanged.
    if (!rect || !brush || !brush->IsValid() || !m_impl->CanDraw()) return;
    CRect r(*rect);
    LPtoDP(&r);
    CRect visible;
    // An inverted rectangle counts as empty here, because it is not normalised.
    if (r.IsRectEmpty() || !visible.IntersectRect(r, m_impl->Bounds())) return;
    GdiAttributes a = m_impl->s.a;
    a.brush = brush->GetLogBrush();
    m_impl->backend->PatBlt(visible, PATCOPY, a);
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
    CBrush brush(color);
    FillRect(rect, &brush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

void CDC::FrameRect(const RECT* rect, CBrush* brush) {
    if (!rect) return;
    const CRect r(*rect);
    if (r.IsRectEmpty()) return;
    // These are four one-pixel strips: top and bottom span the full width, left and right the full
    // height, so each corner is filled twice.
    const RECT sides[4] = {{r.left, r.top, r.right, r.top + 1},
                           {r.left, r.bottom - 1, r.right, r.bottom},
                           {r.left, r.top, r.left + 1, r.bottom},
                           {r.right - 1, r.top, r.right, r.bottom}};
    for (const RECT& s : sides)
        FillRect(&s, brush);
}

void CDC::InvertRect(const RECT* rect) {
    if (!rect) return;
    const CRect r(*rect);
    // The rectangle stays in logical coordinates, because PatBlt maps it itself.
    PatBlt(r.left, r.top, r.Width(), r.Height(), DSTINVERT);
}

void CDC::DrawFocusRect(const RECT* rect) {
    if (!rect) return;
    CRect r(*rect);
    r.NormalizeRect();
    if (r.IsRectEmpty()) return;
    // Every other pixel of the frame inverted; drawing it twice removes it.
    auto flip = [this](int x, int y) {
        const COLORREF c = GetPixel(x, y);
        if (c != 0xFFFFFFFF) SetPixel(x, y, ~c & 0xFFFFFF);
    };
    for (int x = r.left; x < r.right; ++x) {
        if ((x - r.left) % 2 == 0) flip(x, r.top);
        // A pixel is flipped when its x and y offsets from the top-left corner add up to an even
        // number. The dots therefore run as one checkerboard around the corners, and the side
        // loops skip the top and bottom rows so that no pixel is flipped twice.
        if (r.bottom - 1 > r.top && (x - r.left + r.Height() - 1) % 2 == 0) flip(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        if ((y - r.top) % 2 == 0) flip(r.left, y);
        if (r.right - 1 > r.left && (y - r.top + r.Width() - 1) % 2 == 0) flip(r.right - 1, y);
    }
}

COLORREF CDC::GetPixel(int x, int y) const {
    // Both pixel calls return 0xFFFFFFFF when there is no back end.
    if (!m_impl->backend) return 0xFFFFFFFF;
    const CPoint p = m_impl->ToDeviceInt(x, y);
    return m_impl->backend->GetPixel(p.x, p.y);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    if (!m_impl->backend) return 0xFFFFFFFF;
    const CPoint p = m_impl->ToDeviceInt(x, y);
    return m_impl->backend->SetPixel(p.x, p.y, color);
}

// Bitmaps ---------------------------------------------------------------------------------------

int CDC::StretchDIBits(int xDst, int yDst, int wDst, int hDst, int xSrc, int ySrc, int wSrc, int hSrc,
                       const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    if (!bits || !info || usage != DIB_RGB_COLORS) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const int bpp = h.biBitCount;
    const bool depthOk = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    const bool compressionOk =
        h.biCompression == BI_RGB || (h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32));
    // A height of LONG's minimum is refused, because std::abs could not negate it.
    if (h.biSize < 40 || h.biPlanes != 1 || !depthOk || !compressionOk || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == std::numeric_limits<LONG>::min())
        return 0;
    // A palette-based bitmap may not claim more colours than 2^bpp.
    if (bpp <= 8 && h.biClrUsed > (1u << bpp)) return 0;
    const LONG height = std::abs(h.biHeight);
    // The source rectangle must meet the bitmap; GDI copies nothing otherwise.
    const LONG sl = std::min(xSrc, xSrc + wSrc), sr = std::max(xSrc, xSrc + wSrc);
    const LONG st = std::min(ySrc, ySrc + hSrc), sb = std::max(ySrc, ySrc + hSrc);
    if (wSrc == 0 || hSrc == 0 || wDst == 0 || hDst == 0 || sr <= 0 || sl >= h.biWidth || sb <= 0 ||
        st >= height)
        return 0;
    // Without a back end the call still reports |hSrc| lines, as if drawn.
    if (!m_impl->CanDraw()) return std::abs(hSrc);
    const CPoint d = m_impl->ToDeviceInt(xDst, yDst);
    m_impl->backend->StretchDib(d.x, d.y, wDst, hDst, xSrc, ySrc, wSrc, hSrc, info, bits, rop, m_impl->s.a);
    return std::abs(hSrc);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop) {
    // These operations read no source, so they go to PatBlt and src may be null.
    if (rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT || rop == PATCOPY || rop == PATINVERT)
        return PatBlt(x, y, width, height, rop);
    if (!src || !src->m_impl->surface) return FALSE;
    if (!m_impl->CanDraw()) return TRUE;
    // The source is flushed, so its pending drawing is in the surface before it is read.
    src->Flush();
    const CPoint d = m_impl->ToDeviceInt(x, y);
    CRect r(d.x, d.y, Impl::ClampLong(double(d.x) + width), Impl::ClampLong(double(d.y) + height));
    r.NormalizeRect();
    // The source origin is mapped through the source context's own origins.
    const CPoint s = src->m_impl->ToDeviceInt(xSrc, ySrc);
    m_impl->backend->BitBlt(r, *src->m_impl->surface, s, src->GetBkColor(), rop, m_impl->s.a);
    return TRUE;
}

// Text ------------------------------------------------------------------------------------------

BOOL CDC::TextOut(int x, int y, const std::string& text) {
    return ExtTextOut(x, y, 0, nullptr, text);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, const std::string& text) {
    if (!m_impl->CanDraw()) return TRUE;
    POINT ref{x, y};
    const bool updateCp = (m_impl->s.a.textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP set, text starts at the current position, and x and y are ignored.
    if (updateCp) ref = m_impl->s.position;
    const GdiPointF p = m_impl->ToDevice(ref);
    RECT deviceRect{};
    if (rect) {
        deviceRect = *rect;
        LPtoDP(&deviceRect);
    }
    // Nothing reaches the back end for empty text, unless an opaque rectangle is to be filled.
    if (!text.empty() || (rect && (options & ETO_OPAQUE)))
        m_impl->backend->TextOut(p.x, p.y, options, rect ? &deviceRect : nullptr, text, m_impl->s.a);
    // Only offsets separate logical from device units, so the measured width advances the position
    // directly.
    if (updateCp) m_impl->s.position.x += GetTextExtent(text).cx;
    return TRUE;
}

CSize CDC::GetTextExtent(const std::string& text) const {
    const LOGFONT& font = m_impl->s.a.font;
    const int width = m_impl->backend ? m_impl->backend->MeasureText(font, text, nullptr)
                                      : MeasureTextWidth(font, text, nullptr);
    TEXTMETRIC tm;
    GetTextMetrics(&tm);
    // The height is one line of the font, whatever the text contains.
    return CSize(width, tm.tmHeight);
}

CSize CDC::MeasureTextExtent(const LOGFONT& font, const std::string& text) {
    return CSize(MeasureTextWidth(font, text, nullptr), MeasureTextMetrics(font).tmHeight);
}

BOOL CDC::GetTextExtentPoint32(const std::string& text, SIZE* size) const {
    if (!size) return FALSE;
    *size = GetTextExtent(text);
    return TRUE;
}

BOOL CDC::GetTextExtentExPoint(const std::string& text, int maxExtent, int* fit, SIZE* size) const {
    const LOGFONT& font = m_impl->s.a.font;
    std::vector<int> extents;
    const int width = m_impl->backend ? m_impl->backend->MeasureText(font, text, &extents)
                                      : MeasureTextWidth(font, text, &extents);
    if (fit) {
        int n = 0;
        // Counts the leading extents that are at most maxExtent, stopping at the first larger one.
        while (n < static_cast<int>(extents.size()) && extents[n] <= maxExtent)
            ++n;
        *fit = n;
    }
    if (size) {
        TEXTMETRIC tm;
        GetTextMetrics(&tm);
        *size = SIZE{width, tm.tmHeight};
    }
    return TRUE;
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
    if (!metrics) return FALSE;
    const LOGFONT& font = m_impl->s.a.font;
    *metrics = m_impl->backend ? m_impl->backend->GetTextMetrics(font) : MeasureTextMetrics(font);
    return TRUE;
}

int CDC::DrawText(const std::string& text, RECT* rect, UINT format) {
    if (!rect) return 0;
    // Lines: a single line drops its line breaks; otherwise CR LF, LF and CR each end a line.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (format & DT_SINGLELINE) continue;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
            continue;
        }
        if (c == '&' && !(format & DT_NOPREFIX)) {
            // "&&" shows one ampersand; a single one only marks the next character.
            if (i + 1 < text.size() && text[i + 1] == '&') lines.back() += '&', ++i;
            continue;
        }
        lines.back() += c;
    }
    TEXTMETRIC tm;
    GetTextMetrics(&tm);
    const int lineHeight = tm.tmHeight;
    int widest = 0;
    std::vector<int> widths;
    for (const std::string& line : lines) {
        widths.push_back(GetTextExtent(line).cx);
        widest = std::max(widest, widths.back());
    }
    const int height = lineHeight * static_cast<int>(lines.size());
    CRect r(*rect);
    // DT_CALCRECT moves only the right and bottom edges and draws nothing.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    int y = r.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = r.top + (r.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = r.bottom - lineHeight;
    }
    // The clip and the text alignment change only inside the saved state, so RestoreDC gives the
    // caller back its own.
    const int saved = SaveDC();
    if (!(format & DT_NOCLIP)) IntersectClipRect(&r);
    SetTextAlign(TA_LEFT | TA_TOP);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int x = r.left;
        if (format & DT_CENTER)
            x = r.left + (r.Width() - widths[i]) / 2;
        else if (format & DT_RIGHT)
            x = r.right - widths[i];
        if (!lines[i].empty()) ExtTextOut(x, y, 0, nullptr, lines[i]);
        y += lineHeight;
    }
    RestoreDC(saved);
    return height;
}

// Qt side ---------------------------------------------------------------------------------------

QImage* GetDCImage(CDC& dc) {
    return BackendImage(dc.GetBackend());
}

BOOL AttachImage(CDC& dc, QImage* image) {
    // Only 32-bit formats are accepted.
    if (!image || image->isNull()) return FALSE;
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return FALSE;
    dc.AttachBackend(MakeImageBackend(image));
    return TRUE;
}

BOOL AttachPrinter(CDC& dc, QPrinter* printer) {
    auto backend = MakePrinterBackend(printer);
    if (!backend) return FALSE;
    // A printer context is marked as printing whatever the back end reports.
    dc.AttachBackend(std::move(backend), true);
    return TRUE;
}
