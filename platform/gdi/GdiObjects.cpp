/*
 * Implements the GDI objects on Qt. Pens, brushes and fonts only keep the logical record they were
 * created from, and regions keep a QPainterPath; bitmaps share a QImage surface sized in device
 * pixels, palettes keep a list of colours, and stock objects and system colours are fixed tables.
 * Each Create call refuses an object that is already valid, so an object must be deleted before it
 * is created again. DeleteObject clears the valid flag and refuses stock objects. CreateFromDib
 * fills its new surface by drawing the bits through a temporary memory context.
 */
#include "platform/gdi/GdiObjects.h"

#include <QPainter>
#include <QPolygonF>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/gdi/DC.h"
#include "platform/gdi/QtGdi.h"

// Stock objects and objects already deleted give FALSE; only the flag changes, and the logical
// record is kept.
BOOL CGdiObject::DeleteObject() {
    if (m_stock || !m_valid) return FALSE;
    m_valid = false;
    return TRUE;
}

// Pens, brushes, fonts ------------------------------------------------------------------------

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    // A second creation and any style outside PS_SOLID to PS_INSIDEFRAME are refused; a negative
    // width becomes 0, and only x of the width record is used.
    if (m_valid || style < PS_SOLID || style > PS_INSIDEFRAME) return FALSE;
    m_log.lopnStyle = static_cast<UINT>(style);
    m_log.lopnWidth = POINT{std::max(width, 0), 0};
    m_log.lopnColor = color;
    m_valid = true;
    return TRUE;
}

BOOL CPen::CreatePenIndirect(const LOGPEN& logPen) {
    // Only the style, lopnWidth.x and the colour are taken; lopnWidth.y is dropped.
    return CreatePen(static_cast<int>(logPen.lopnStyle), logPen.lopnWidth.x, logPen.lopnColor);
}

BOOL CPen::GetLogPen(LOGPEN* logPen) const {
    if (!m_valid || !logPen) return FALSE;
    *logPen = m_log;
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    return CreateBrushIndirect(LOGBRUSH{BS_SOLID, color, 0});
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) {
    // The hatch style is checked here, because CreateBrushIndirect checks only lbStyle and would
    // accept any lbHatch.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return FALSE;
    return CreateBrushIndirect(LOGBRUSH{BS_HATCHED, color, hatch});
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH& logBrush) {
    if (m_valid || logBrush.lbStyle > BS_HATCHED) return FALSE;
    m_log = logBrush;
    m_valid = true;
    return TRUE;
}

BOOL CBrush::GetLogBrush(LOGBRUSH* logBrush) const {
    if (!m_valid || !logBrush) return FALSE;
    *logBrush = m_log;
    return TRUE;
}

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont) {
    // The record is copied unchecked; its fields are only read when the font engine sizes or
    // measures it.
    if (m_valid || !logFont) return FALSE;
    m_log = *logFont;
    m_valid = true;
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, const std::string& faceName) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    lf.lfFaceName = faceName;
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* logFont) const {
    if (!m_valid || !logFont) return 0;
    *logFont = m_log;
    // The size of the record written is returned as a byte count, or 0 when nothing was written.
    return static_cast<int>(sizeof(LOGFONT));
}

// Regions ---------------------------------------------------------------------------------------

namespace {

// A path with no elements or a zero-area box is NULLREGION. Each element must sit on a corner of
// the box, and the bits mark which corners were reached: left-top 1, right-top 2, left-bottom 4,
// right-bottom 8. An addRect path has 5 elements (start, three corners, back to start) and reaches
// all four corners (0xF), so it is SIMPLEREGION. A triangle misses a corner and is COMPLEXREGION.
int RegionKind(const QPainterPath& path) {
    const QRectF box = path.boundingRect();
    if (path.isEmpty() || box.isEmpty()) return NULLREGION;
    // A rectangle is a closed figure whose every vertex is a corner of its bounding box.
    if (path.elementCount() > 5) return COMPLEXREGION;
    int corners = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const bool onX = e.x == box.left() || e.x == box.right(),
                   onY = e.y == box.top() || e.y == box.bottom();
        if (!onX || !onY) return COMPLEXREGION;
        corners |= (e.x == box.left() ? 1 : 2) << (e.y == box.top() ? 0 : 2);
    }
    return corners == 0xF ? SIMPLEREGION : COMPLEXREGION;
}

// Points are consumed ring after ring. A ring of fewer than 3 points is skipped, but its points
// are still stepped over: counts {4, 2, 3} give rings from points 0-3 and 6-8. Any negative count
// gives an empty path.
QPainterPath PolygonsPath(const POINT* points, const int* counts, int polygonCount, int fillMode) {
    QPainterPath path;
    path.setFillRule(fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    int k = 0;
    for (int i = 0; i < polygonCount; ++i) {
        const int n = counts[i];
        if (n < 0) return {};
        if (n >= 3) {
            QPolygonF poly;
            poly.reserve(n);
            for (int j = 0; j < n; ++j)
                poly << QPointF(points[k + j].x, points[k + j].y);
            path.addPolygon(poly);
            path.closeSubpath();
        }
        k += n;
    }
    return path;
}

}  // namespace

CRgn::CRgn() : CGdiObject(Kind::Region) {}
CRgn::~CRgn() = default;

// The path is copied deeply, so a copy never shares or changes the original's data.
CRgn::CRgn(const CRgn& other) : CGdiObject(other) {
    if (other.m_data) m_data = std::make_unique<Data>(*other.m_data);
}

CRgn& CRgn::operator=(const CRgn& other) {
    if (this != &other) {
        CGdiObject::operator=(other);
        m_data = other.m_data ? std::make_unique<Data>(*other.m_data) : nullptr;
    }
    return *this;
}

// The region is valid exactly when it has data.
void CRgn::SetData(std::unique_ptr<Data> data) {
    m_data = std::move(data);
    m_valid = m_data != nullptr;
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    if (m_valid) return FALSE;
    auto data = std::make_unique<Data>();
    // Normalising makes reversed corners give the same region. An empty rectangle still makes a
    // valid region with an empty path, which RegionKind reports as NULLREGION.
    const QRectF r = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    if (!r.isEmpty()) data->path.addRect(r);
    SetData(std::move(data));
    return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(const RECT* rect) {
    return rect && CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

BOOL CRgn::CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygonCount, int fillMode) {
    // At least one polygon is required; rings that are too short are dropped by PolygonsPath.
    if (m_valid || !points || !counts || polygonCount < 1) return FALSE;
    auto data = std::make_unique<Data>();
    data->path = PolygonsPath(points, counts, polygonCount, fillMode);
    SetData(std::move(data));
    return TRUE;
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    // RGN_COPY needs only a; every other mode needs both operands to hold data. The result is
    // built completely before SetData replaces this region's data, so this region may itself be a
    // or b, and it need not have been created before.
    if (!a || !a->m_data || (mode != RGN_COPY && (!b || !b->m_data))) return RGN_ERROR;
    QPainterPath result;
    const QPainterPath& pa = a->m_data->path;
    switch (mode) {
        case RGN_COPY:
            result = pa;
            break;
        case RGN_AND:
            result = pa.intersected(b->m_data->path);
            break;
        case RGN_OR:
            result = pa.united(b->m_data->path);
            break;
        case RGN_DIFF:
            result = pa.subtracted(b->m_data->path);
            break;
        case RGN_XOR:
            // XOR is the union of the two one-sided differences.
            result = pa.subtracted(b->m_data->path).united(b->m_data->path.subtracted(pa));
            break;
        default:
            return RGN_ERROR;
    }
    auto data = std::make_unique<Data>();
    // The result is simplified so that its kind is judged on the merged outlines rather than on
    // the overlapping pieces.
    data->path = result.simplified();
    SetData(std::move(data));
    return RegionKind(m_data->path);
}

int CRgn::OffsetRgn(int dx, int dy) {
    if (!m_data) return RGN_ERROR;
    m_data->path.translate(dx, dy);
    return RegionKind(m_data->path);
}

BOOL CRgn::PtInRegion(int x, int y) const {
    // A pixel belongs to the region when its centre lies inside. With a region from 0,0 to 10,10,
    // pixel 9 (centre 9.5) is in and pixel 10 (centre 10.5) is out, so the right and bottom edges
    // are exclusive.
    return m_data && m_data->path.contains(QPointF(x + 0.5, y + 0.5)) ? TRUE : FALSE;
}

BOOL CRgn::RectInRegion(const RECT* rect) const {
    if (!m_data || !rect) return FALSE;
    const QRectF r = QRectF(QPointF(rect->left, rect->top), QPointF(rect->right, rect->bottom)).normalized();
    // An empty or reversed-to-empty rectangle never counts as intersecting.
    return !r.isEmpty() && m_data->path.intersects(r) ? TRUE : FALSE;
}

int CRgn::GetRgnBox(RECT* rect) const {
    if (!m_data || !rect) return RGN_ERROR;
    const QRectF box = m_data->path.boundingRect();
    if (m_data->path.isEmpty() || box.isEmpty()) {
        *rect = RECT{};
        return NULLREGION;
    }
    *rect = RECT{static_cast<LONG>(std::floor(box.left())), static_cast<LONG>(std::floor(box.top())),
                 static_cast<LONG>(std::ceil(box.right())), static_cast<LONG>(std::ceil(box.bottom()))};
    return RegionKind(m_data->path);
}

BOOL CRgn::DeleteObject() {
    // Unlike the base version, this frees the path, and there is no stock check, since regions are
    // never stock objects.
    if (!m_valid) return FALSE;
    m_data.reset();
    m_valid = false;
    return TRUE;
}

// Bitmaps ---------------------------------------------------------------------------------------

namespace {

// Larger surfaces are refused rather than risking an allocation failure.
constexpr qint64 kMaxSurfacePixels = qint64(1) << 28;

// ratio: the device pixel ratio of the context the bitmap is to be shown on, whose logical pixels
// it has (each as ratio x ratio of its own).
std::shared_ptr<CBitmap::Surface> NewSurface(int width, int height, bool monochrome, double ratio = 1.0) {
    // Surfaces with a non-positive side, or with more than 2^28 logical pixels, are refused. Each
    // side is scaled by the ratio and rounded up, less 1e-9 so that a floating error in an exact
    // product does not add a pixel: 100 at ratio 1.25 gives 125.
    if (width <= 0 || height <= 0 || qint64(width) * height > kMaxSurfacePixels) return nullptr;
    auto s = std::make_shared<CBitmap::Surface>();
    const auto pixels = [ratio](int n) { return static_cast<int>(std::ceil(n * ratio - 1e-9)); };
    s->image = QImage(pixels(width), pixels(height), QImage::Format_RGB32);
    if (s->image.isNull()) return nullptr;
    s->image.setDevicePixelRatio(ratio);
    // At 3780 dots per metre (96 dpi), text measured on the image matches the measuring device of
    // the font engine.
    s->image.setDotsPerMeterX(3780);
    s->image.setDotsPerMeterY(3780);
    s->image.fill(Qt::black);
    s->monochrome = monochrome;
    return s;
}

}  // namespace

COLORREF ToMonochrome(COLORREF c) {
    const int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
    // Colours whose channel sum is at least 384 become white, darker ones black: grey 128,128,128
    // sums to 384 and turns white, while 127,127,127 sums to 381 and turns black.
    return sum >= 384 ? 0xFFFFFF : 0;
}

CBitmap::CBitmap() : CGdiObject(Kind::Bitmap) {}
CBitmap::~CBitmap() = default;

void CBitmap::SetSurface(std::shared_ptr<Surface> surface) {
    m_surface = std::move(surface);
    m_valid = m_surface != nullptr;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    if (m_valid) return FALSE;
    bool mono = false;
    double ratio = 1.0;
    if (dc) {
        // Monochrome follows the bitmap selected in the context, or failing that the back end; the
        // ratio comes from the back end. With no context the bitmap is colour at ratio 1.
        const CBitmap* current = dc->GetCurrentBitmap();
        mono = current ? current->IsMonochrome() != FALSE
                       : (dc->GetBackend() && dc->GetBackend()->IsMonochrome());
        if (dc->GetBackend()) ratio = dc->GetBackend()->PixelRatio();
    }
    auto s = NewSurface(width, height, mono, ratio);
    if (!s) return FALSE;
    SetSurface(std::move(s));
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // Only one plane is accepted, at 1, 24 or 32 bits per pixel; no other layout is read.
    if (m_valid || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32))
        return FALSE;
    auto s = NewSurface(width, height, bitsPerPixel == 1);
    if (!s) return FALSE;
    if (bits) {
        const auto* src = static_cast<const BYTE*>(bits);
        // Source rows are padded to a 2-byte boundary. Width 10 at 24 bits gives (240 + 15) / 16 *
        // 2 = 30 bytes, and at 1 bit gives 2 bytes.
        const std::size_t stride = ((static_cast<std::size_t>(width) * bitsPerPixel + 15) / 16) * 2;
        for (int y = 0; y < height; ++y) {
            const BYTE* row = src + stride * y;
            auto* out = reinterpret_cast<QRgb*>(s->image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                if (bitsPerPixel == 1) {
                    // The leftmost pixel is the high bit of each byte; a set bit is white and a
                    // clear bit black.
                    out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFF : 0xFF000000;
                } else {
                    const BYTE* p = row + x * (bitsPerPixel / 8);
                    // Bytes are in blue, green, red order; the fourth byte of a 32-bit pixel is
                    // ignored.
                    out[x] = qRgb(p[2], p[1], p[0]);
                }
            }
        }
    }
    SetSurface(std::move(s));
    return TRUE;
}

BOOL CBitmap::CreateFromDib(const BITMAPINFO* info, const void* bits) {
    if (m_valid || !info || !bits) return FALSE;
    const LONG w = info->bmiHeader.biWidth;
    const LONG h = info->bmiHeader.biHeight;
    // The height may be negative, which is a top-down DIB. The most negative LONG is refused
    // because std::abs of it overflows.
    if (w <= 0 || h == 0 || h == std::numeric_limits<LONG>::min()) return FALSE;
    auto s = NewSurface(w, std::abs(h), false);
    if (!s) return FALSE;
    // The surface is set before the temporary context selects this bitmap, so that the selection
    // finds a valid bitmap; the white fill shows through wherever the bits draw nothing.
    s->image.fill(Qt::white);
    SetSurface(s);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(this);
    dc.SetStretchBltMode(COLORONCOLOR);
    const int lines =
        dc.StretchDIBits(0, 0, w, std::abs(h), 0, 0, w, std::abs(h), bits, info, DIB_RGB_COLORS, SRCCOPY);
    dc.DeleteDC();
    // When no scan line was drawn, the surface is dropped and the bitmap stays invalid.
    if (lines == 0) {
        SetSurface(nullptr);
        return FALSE;
    }
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* bitmap) const {
    if (!m_surface || !bitmap) return 0;
    bitmap->bmType = 0;
    const CSize size = GetBitmapDimension();
    bitmap->bmWidth = size.cx;
    bitmap->bmHeight = size.cy;
    bitmap->bmPlanes = 1;
    bitmap->bmBitsPixel = m_surface->monochrome ? 1 : 32;
    // Monochrome rows are reported padded to 2 bytes; colour is always reported as 32 bits, even
    // when created from 24-bit bits.
    bitmap->bmWidthBytes = m_surface->monochrome ? ((bitmap->bmWidth + 15) / 16) * 2 : bitmap->bmWidth * 4;
    return static_cast<int>(sizeof(BITMAP));
}

CSize CBitmap::GetBitmapDimension() const {
    if (!m_surface) return CSize();
    // Image pixels are converted back to the logical size the bitmap was asked for, using the
    // surface's device pixel ratio.
    const double ratio = m_surface->image.devicePixelRatio();
    return CSize(LogicalPixels(m_surface->image.width(), ratio),
                 LogicalPixels(m_surface->image.height(), ratio));
}

BOOL CBitmap::IsMonochrome() const {
    return m_surface && m_surface->monochrome ? TRUE : FALSE;
}

COLORREF CBitmap::GetPixel(int x, int y) const {
    // 0xFFFFFFFF has its top byte set, so no RGB colour equals it; it is returned when there is no
    // surface and when the point lies outside the image.
    if (!m_surface) return 0xFFFFFFFF;
    const double ratio = m_surface->image.devicePixelRatio();
    // The image pixel the painter draws logical pixel (x, y) on.
    x = static_cast<int>(ImageEdgeAt(x, ratio)), y = static_cast<int>(ImageEdgeAt(y, ratio));
    if (!m_surface->image.valid(x, y)) return 0xFFFFFFFF;
    return FromQRgb(m_surface->image.pixel(x, y));
}

BOOL CBitmap::DeleteObject() {
    if (!m_valid) return FALSE;
    m_surface.reset();
    m_valid = false;
    return TRUE;
}

// Palettes --------------------------------------------------------------------------------------

BOOL CPalette::CreatePalette(const std::vector<COLORREF>& entries) {
    if (m_valid || entries.empty()) return FALSE;
    m_entries = entries;
    m_valid = true;
    return TRUE;
}

UINT CPalette::GetNearestPaletteIndex(COLORREF color) const {
    // The nearest entry is found by squared RGB distance. Ties keep the lower index, and an empty
    // palette answers 0.
    UINT best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const long dr = long(GetRValue(m_entries[i])) - GetRValue(color);
        const long dg = long(GetGValue(m_entries[i])) - GetGValue(color);
        const long db = long(GetBValue(m_entries[i])) - GetBValue(color);
        const long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<UINT>(i);
        }
    }
    return best;
}

// Stock objects and system colours ----------------------------------------------------------------

CGdiObject* GetStockObject(int index) {
    // Brushes run white, light grey, grey, dark grey, black, then null. Brushes are looked up by
    // the stock index itself and pens by their offset from WHITE_PEN.
    struct Stock {
        CBrush brushes[6];
        CPen pens[3];
        CFont systemFont;
        CFont guiFont;
        Stock() {
            const COLORREF colours[5] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
            for (int i = 0; i < 5; ++i)
                brushes[i].CreateSolidBrush(colours[i]);
            brushes[5].CreateBrushIndirect(LOGBRUSH{BS_NULL, 0, 0});
            pens[0].CreatePen(PS_SOLID, 0, 0xFFFFFF);
            pens[1].CreatePen(PS_SOLID, 0, 0x000000);
            pens[2].CreatePen(PS_NULL, 0, 0);
            LOGFONT lf;
            // A positive height asks for a cell height of 16, whereas the negative -12 below asks
            // for a character height.
            lf.lfHeight = 16;
            lf.lfWeight = FW_BOLD;
            lf.lfCharSet = SHIFTJIS_CHARSET;
            lf.lfFaceName = "System";
            systemFont.CreateFontIndirect(&lf);
            lf.lfHeight = -12;
            lf.lfWeight = FW_NORMAL;
            lf.lfFaceName = "ＭＳ Ｐゴシック";
            guiFont.CreateFontIndirect(&lf);
        }
    };
    static Stock* stock = [] {
        // The stock flag is set only after construction, because the Create calls in the
        // constructor run on objects that are not yet stock.
        auto* s = new Stock;  // lives for the whole program: contexts may still refer to it at exit
        for (auto& b : s->brushes)
            b.m_stock = true;
        for (auto& p : s->pens)
            p.m_stock = true;
        s->systemFont.m_stock = true;
        s->guiFont.m_stock = true;
        return s;
    }();
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH) return &stock->brushes[index];
    if (index >= WHITE_PEN && index <= NULL_PEN) return &stock->pens[index - WHITE_PEN];
    if (index == SYSTEM_FONT) return &stock->systemFont;
    if (index == DEFAULT_GUI_FONT) return &stock->guiFont;
    return nullptr;
}

COLORREF GetSysColor(int index) {
    static const COLORREF classic[] = {
        RGB(192, 192, 192),  // scroll bar
        RGB(0, 128, 128),    // desktop
        RGB(0, 0, 128),      // active caption
        RGB(128, 128, 128),  // inactive caption
        RGB(192, 192, 192),  // menu
        RGB(255, 255, 255),  // window
        RGB(0, 0, 0),        // window frame
        RGB(0, 0, 0),        // menu text
        RGB(0, 0, 0),        // window text
        RGB(255, 255, 255),  // caption text
        RGB(192, 192, 192),  // active border
        RGB(192, 192, 192),  // inactive border
        // Not the classic 128 grey: white in XOR turns that into 127, so the trackers and the
        // cross-hair drawn in XOR would vanish over the view's area outside the sheet.
        RGB(171, 171, 171),  // application workspace
        RGB(0, 0, 128),      // highlight
        RGB(255, 255, 255),  // highlight text
        RGB(192, 192, 192),  // button face
        RGB(128, 128, 128),  // button shadow
        RGB(128, 128, 128),  // grey text
        RGB(0, 0, 0),        // button text
        RGB(192, 192, 192),  // inactive caption text
        RGB(255, 255, 255),  // button highlight
        RGB(0, 0, 0),        // 3D dark shadow
        RGB(223, 223, 223),  // 3D light
        RGB(0, 0, 0),        // tooltip text
        RGB(255, 255, 225),  // tooltip background
    };
    // Indices outside the table answer 0, which is black.
    if (index < 0 || index >= static_cast<int>(std::size(classic))) return 0;
    return classic[index];
}

BOOL GetNonClientMetrics(NONCLIENTMETRICS* metrics) {
    if (!metrics) return FALSE;
    // Only the menu font is filled in; every other member of the structure is left as the caller
    // passed it.
    metrics->lfMenuFont = LOGFONT();
    metrics->lfMenuFont.lfHeight = -12;
    metrics->lfMenuFont.lfWeight = FW_NORMAL;
    metrics->lfMenuFont.lfCharSet = SHIFTJIS_CHARSET;
    metrics->lfMenuFont.lfFaceName = "MS UI Gothic";
    return TRUE;
}
