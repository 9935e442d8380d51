/*
 * Gives each view an off-screen image, the Surface, that all drawing goes to, painted in the
 * manner of Windows. InvalidateRect gathers an invalid region and an erase flag, and PaintInvalid
 * clears both first, clips a CDC to the region, optionally erases, calls OnPrepareDC and OnDraw,
 * and then asks the widget to show the changed part. ViewWidget's paintEvent runs PaintInvalid
 * first and then copies the damaged rectangle from the surface to the screen at the surface's
 * pixel ratio. Ensure keeps the image the client's size times the ratio and invalidates all of it
 * whenever it is remade. CScrollView keeps a scroll position in device units, clamped between zero
 * and the total size less the client, moves the surface with ScrollWindow and shifts drawing
 * through the viewport origin in OnPrepareDC.
 */
#include "platform/ui/View.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/ProgramState.h"
#include "platform/StartupMarks.h"
#include "platform/gdi/QtGdi.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/QtView.h"
#include "platform/ui/detail/WndImpl.h"

CProgramSlot<double>& AfxSurfaceRatioSlot() {
    // One slot for the program; it is allocated with new and never destroyed. A positive value
    // replaces every view's screen ratio, while zero or less leaves each widget's own ratio in
    // use.
    static auto& slot = *new CProgramSlot<double>;
    return slot;
}

struct CView::Surface {
    QPointer<QWidget> widget;
    QImage image;  // the client's logical pixels at the screen's device pixel ratio
    // Logical client pixels waiting for PaintInvalid.
    QRegion invalid;
    // Set by any invalidation that asked for erasing and cleared only by the next paint, so one
    // erase request is never lost.
    bool erase = false;

    QRect ClientRect() const { return widget ? QRect(QPoint(0, 0), widget->size()) : QRect(); }
    double Ratio() const {
        const double set = AfxSurfaceRatioSlot().Get();
        // With the slot at 0 and a widget on a 1.25 screen the ratio is 1.25; with no widget it is
        // 1.0.
        return set > 0 ? set : widget ? widget->devicePixelRatioF() : 1.0;
    }

    // The surface follows the window's size and its screen's pixel ratio; a new one is repainted
    // whole.
    void Ensure() {
        if (!widget) return;
        // A widget of zero size still gets a 1x1 image.
        const QSize size = widget->size().expandedTo(QSize(1, 1));
        const double ratio = Ratio();
        // Subtracting 1e-9 before ceil stops rounding error from adding a pixel: 100 at 1.25 gives
        // 125, while 101 at 1.25 gives 126.25 and so 127.
        const QSize pixels(static_cast<int>(std::ceil(size.width() * ratio - 1e-9)),
                           static_cast<int>(std::ceil(size.height() * ratio - 1e-9)));
        // An unchanged size and ratio keep the image and its contents.
        if (image.size() == pixels && image.devicePixelRatio() == ratio) return;
        QImage grown(pixels, QImage::Format_RGB32);
        grown.setDevicePixelRatio(ratio);
        // The old pixels are not copied into the new image, so the whole client is marked invalid
        // and to be erased.
        grown.fill(Qt::white);
        image = std::move(grown);
        invalid = QRegion(ClientRect());
        erase = true;
    }
};

// The view's window: shows the surface, and paints the invalid region first, as WM_PAINT does.
class ViewWidget : public QWidget {
public:
    explicit ViewWidget(QWidget* parent) : QWidget(parent) {
        // The surface covers every pixel, so Qt need not clear the background before paintEvent.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        // A widget with no CView attached to it paints nothing.
        auto* view = dynamic_cast<CView*>(CWnd::FromWidget(this));
        if (!view) return;
        // Painting the invalid region first makes the copied pixels current.
        view->PaintInvalid();
        QPainter p(this);
        const QImage& image = view->GetSurface().image;
        const double ratio = image.devicePixelRatio();
        const QRectF r(e->rect());
        // The source rectangle is in device pixels: a logical rectangle at (10,10) of 20x20 at
        // ratio 2 is read from (20,20) at 40x40.
        p.drawImage(r, image, QRectF(r.topLeft() * ratio, r.size() * ratio));
        AfxStartupMark("painted");
    }
};

namespace {

// A client context: draws on the view's surface and shows the result when it goes.
class SurfaceClientDC : public CDC {
public:
    explicit SurfaceClientDC(CView::Surface& surface) : m_widget(surface.widget) {
        AttachImage(*this, &surface.image);
    }
    ~SurfaceClientDC() override {
        // Flushing before update puts the drawing into the image before the next paintEvent copies
        // it.
        Flush();
        if (m_widget) m_widget->update();
    }

private:
    QPointer<QWidget> m_widget;
};

CRect ToCRect(const QRect& r) {
    // QRect::right() is left + width - 1, while a CRect's right edge is exclusive, hence the width
    // is added.
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

}  // namespace

// ----- CView ------------------------------------------------------------------------------------

CView::CView() : m_surface(std::make_unique<Surface>()) {}

CView::~CView() = default;

BOOL CView::Create(CWnd* pParent, UINT nID) {
    auto* w = new ViewWidget(pParent ? pParent->GetWidget() : nullptr);
    Attach(w, pParent == nullptr || pParent->GetWidget() == nullptr);
    m_surface->widget = w;
    SetDlgCtrlID(nID);
    if (pParent) pParent->RegisterDlgItem(nID, this);
    EnableMessageTranslation();
    // Ensure makes the surface at once, with the whole client invalid.
    m_surface->Ensure();
    return TRUE;
}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

BOOL CView::OnEraseBkgnd(CDC* pDC) {
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, GetSysColor(COLOR_WINDOW));
    return TRUE;
}

void CView::Invalidate(BOOL bErase) {
    InvalidateRect(nullptr, bErase);
}

void CView::InvalidateRect(const CRect* rect, BOOL bErase) {
    Surface& s = *m_surface;
    if (!s.widget) return;
    const QRect client = s.ClientRect();
    // A null rect invalidates the whole client.
    QRect r = client;
    if (rect) {
        CRect n = *rect;
        n.NormalizeRect();
        // Clamp before converting: a rectangle far outside must not overflow Qt's int geometry.
        const LONG lim = 1 << 28;
        r = QRect(QPoint(std::clamp<LONG>(n.left, -lim, lim), std::clamp<LONG>(n.top, -lim, lim)),
                  QPoint(std::clamp<LONG>(n.right, -lim, lim) - 1, std::clamp<LONG>(n.bottom, -lim, lim) - 1))
                .intersected(client);
    }
    // A rectangle empty or wholly outside the client leaves both the region and the erase flag
    // unchanged.
    if (r.isEmpty()) return;
    s.invalid += r;
    s.erase = s.erase || bErase;
    // The repaint comes later through paintEvent, which calls PaintInvalid.
    s.widget->update(r);
}

void CView::ValidateRect(const CRect* rect) {
    Surface& s = *m_surface;
    if (!rect) {
        // Validating everything leaves the erase flag set.
        s.invalid = QRegion();
        return;
    }
    CRect n = *rect;
    n.NormalizeRect();
    s.invalid -= QRect(n.left, n.top, n.Width(), n.Height());
}

void CView::UpdateWindow() {
    // Draws on the surface now; the screen follows at the widget's next paint.
    PaintInvalid();
}

BOOL CView::IsOnScreen() const {
    const QWidget* w = m_surface->widget;
    return w && w->isVisible() ? TRUE : FALSE;
}

BOOL CView::GetUpdateRect(CRect* rect) const {
    // The region is clipped to the client, which may have shrunk since the invalidation.
    const QRegion region = m_surface->invalid & m_surface->ClientRect();
    if (rect) *rect = region.isEmpty() ? CRect() : ToCRect(region.boundingRect());
    return !region.isEmpty();
}

void CView::PaintInvalid() {
    Surface& s = *m_surface;
    if (!s.widget) return;
    s.Ensure();
    const QRegion region = s.invalid & s.ClientRect();
    // The flag is read before it is reset below.
    const bool erase = s.erase;
    // As BeginPaint: the region is valid from now on, whatever the drawing does.
    s.invalid = QRegion();
    s.erase = false;
    if (region.isEmpty()) return;
    // Counts only passes that actually drew.
    ++m_paintCount;
    {
        CDC dc;
        AttachImage(dc, &s.image);
        // The whole client needs no clip (the surface bounds it); one rectangle needs no region.
        if (region.rectCount() == 1) {
            const QRect r = region.boundingRect();
            if (r != s.ClientRect())
                dc.IntersectClipRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
        } else {
            // Several rectangles are joined into one CRgn: the first is taken as it is and each
            // further one is ORed in.
            CRgn clip;
            bool first = true;
            for (const QRect& r : region) {
                CRgn part;
                part.CreateRectRgn(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
                if (first) {
                    clip = part;
                    first = false;
                } else {
                    CRgn joined;
                    joined.CombineRgn(&clip, &part, RGN_OR);
                    clip = joined;
                }
            }
            dc.SelectClipRgn(&clip);
        }
        AfxTryCall([&] {
            if (erase) {
                // SaveDC and RestoreDC keep whatever OnEraseBkgnd selects from reaching
                // OnPrepareDC and OnDraw.
                const int saved = dc.SaveDC();
                OnEraseBkgnd(&dc);
                dc.RestoreDC(saved);
            }
            OnPrepareDC(&dc, nullptr);
            OnDraw(&dc);
        });
        // Flushing before update makes the pixels ready for paintEvent to copy.
        dc.Flush();
    }
    s.widget->update(region);
}

void CView::ScrollWindow(int dx, int dy) {
    Surface& s = *m_surface;
    if (!s.widget || (dx == 0 && dy == 0)) return;
    s.Ensure();
    const QRect client = s.ClientRect();
    // The part of the client that still shows valid content after the move: for a 100x100 client
    // and dy = -10 it is the top 100x90.
    QRect kept = client.translated(dx, dy).intersected(client);
    // The surface moves by whole pixels of its own; a move between them is painted anew.
    const double ratio = s.image.devicePixelRatio();
    // At ratio 1.5, dx = 1 is 1.5 device pixels, so nothing is kept and the whole client is
    // repainted.
    if (dx * ratio != std::round(dx * ratio) || dy * ratio != std::round(dy * ratio)) kept = QRect();
    if (!kept.isEmpty()) {
        // What a client context is drawing on the surface now is finished first.
        FinishDrawingOn(&s.image);
        // The copy is needed because the image is painted onto itself.
        const QImage old = s.image.copy();
        QPainter p(&s.image);
        // Source mode replaces pixels instead of blending over them.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPointF(dx, dy), old);
    }
    s.invalid.translate(dx, dy);
    // Pending invalid parts move with the content, and the uncovered strip is added, e.g. rows 90
    // to 99 for dy = -10, all clipped to the client.
    s.invalid = (s.invalid + (QRegion(client) - QRegion(kept))) & client;
    // Erasing gives the uncovered strip its background before OnDraw.
    s.erase = true;
    s.widget->update();
}

std::unique_ptr<CDC> CView::GetClientDC() {
    // Without a widget the context is a plain CDC not bound to any surface.
    if (!m_surface->widget) return std::make_unique<CDC>();
    m_surface->Ensure();
    return std::make_unique<SurfaceClientDC>(*m_surface);
}

const QImage& ViewSurfaceImage(const CView& view) {
    // Ensure first makes the caller see the image at the current size and ratio.
    view.GetSurface().Ensure();
    return view.GetSurface().image;
}

// ----- CScrollView ------------------------------------------------------------------------------

CScrollView::CScrollView() = default;
CScrollView::~CScrollView() = default;

void CScrollView::SetScrollSizes(int, CSize sizeTotal, CSize sizePage, CSize sizeLine) {
    // Negative totals are taken as 0.
    m_totalDev = CSize(std::max<LONG>(0, sizeTotal.cx), std::max<LONG>(0, sizeTotal.cy));
    m_pageDev = sizePage;
    // A zero page defaults to a tenth of the total, and a zero line to a tenth of the page: a
    // total of 2000 gives a page of 200 and a line of 20.
    if (m_pageDev.cx == 0) m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0) m_pageDev.cy = m_totalDev.cy / 10;
    m_lineDev = sizeLine;
    if (m_lineDev.cx == 0) m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0) m_lineDev.cy = m_pageDev.cy / 10;
    UpdateBars();
}

CSize CScrollView::GetScrollLimit() const {
    CRect client;
    GetClientRect(&client);
    // For a total of 2000 and a client of 500 the limit is 1500; content smaller than the client
    // gives 0.
    return CSize(std::max<LONG>(0, m_totalDev.cx - client.Width()),
                 std::max<LONG>(0, m_totalDev.cy - client.Height()));
}

void CScrollView::SetPosition(CPoint pos) {
    m_scrollPos = pos;
    // The scroll bars' thumbs follow m_scrollPos.
    if (CScrollBar* bar = GetScrollBarCtrl(SB_HORZ)) bar->SetScrollPos(pos.x);
    if (CScrollBar* bar = GetScrollBarCtrl(SB_VERT)) bar->SetScrollPos(pos.y);
}

void CScrollView::UpdateBars() {
    CRect client;
    GetClientRect(&client);
    const CSize limit = GetScrollLimit();
    const CPoint old = m_scrollPos;
    // A position beyond the new limit, e.g. after the window grew, is pulled back.
    const CPoint pos(std::clamp<LONG>(old.x, 0, limit.cx), std::clamp<LONG>(old.y, 0, limit.cy));
    const struct {
        int bar;
        LONG total;
        LONG page;
        LONG pos;
    } bars[] = {{SB_HORZ, m_totalDev.cx, client.Width(), pos.x},
                {SB_VERT, m_totalDev.cy, client.Height(), pos.y}};
    for (const auto& b : bars) {
        CScrollBar* ctrl = GetScrollBarCtrl(b.bar);
        if (!ctrl) continue;
        SCROLLINFO info;
        info.nMin = 0;
        // A range of 0 to total - 1 with the client as page lets the thumb reach total - page, the
        // same as the limit.
        info.nMax = std::max<LONG>(0, b.total - 1);
        info.nPage = static_cast<UINT>(std::max<LONG>(0, b.page));
        info.nPos = b.pos;
        ctrl->SetScrollInfo(info);
        // A bar is disabled when its whole extent fits in the client.
        ctrl->EnableWindow(b.total > b.page);
    }
    if (pos != old) {
        // The surface moves by old minus new, opposite to the position, so the content follows the
        // clamped position.
        ScrollWindow(old.x - pos.x, old.y - pos.y);
        SetPosition(pos);
    }
}

void CScrollView::ScrollToPosition(CPoint pt) {
    const CSize limit = GetScrollLimit();
    const CPoint pos(std::clamp<LONG>(pt.x, 0, limit.cx), std::clamp<LONG>(pt.y, 0, limit.cy));
    const CPoint old = m_scrollPos;
    SetPosition(pos);
    ScrollWindow(old.x - pos.x, old.y - pos.y);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CView::OnPrepareDC(pDC, pInfo);
    // The origin at minus the position draws the document point at pos in the client's top-left
    // corner; printing contexts are left unshifted.
    if (pDC && !pDC->IsPrinting()) pDC->SetViewportOrg(-m_scrollPos.x, -m_scrollPos.y);
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
    // long long keeps steps added to a position, or INT_MAX, from overflowing before the clamp.
    long long x = m_scrollPos.x;
    long long y = m_scrollPos.y;
    // The low byte holds the horizontal code and the next byte the vertical one; a byte of 0xFF,
    // as OnHScroll and OnVScroll send for the other axis, matches no case and leaves that axis
    // alone.
    switch (nScrollCode & 0xFF) {
        case SB_TOP:
            x = 0;
            break;
        case SB_BOTTOM:
            // INT_MAX is clamped to the limit below, so this scrolls to the end.
            x = INT_MAX;
            break;
        case SB_LINEUP:
            x -= m_lineDev.cx;
            break;
        case SB_LINEDOWN:
            x += m_lineDev.cx;
            break;
        case SB_PAGEUP:
            x -= m_pageDev.cx;
            break;
        case SB_PAGEDOWN:
            x += m_pageDev.cx;
            break;
        case SB_THUMBTRACK:
            x = static_cast<int>(nPos);
            break;
        default:
            break;
    }
    switch ((nScrollCode >> 8) & 0xFF) {
        case SB_TOP:
            y = 0;
            break;
        case SB_BOTTOM:
            y = INT_MAX;
            break;
        case SB_LINEUP:
            y -= m_lineDev.cy;
            break;
        case SB_LINEDOWN:
            y += m_lineDev.cy;
            break;
        case SB_PAGEUP:
            y -= m_pageDev.cy;
            break;
        case SB_PAGEDOWN:
            y += m_pageDev.cy;
            break;
        case SB_THUMBTRACK:
            y = static_cast<int>(nPos);
            break;
        default:
            break;
    }
    const CSize limit = GetScrollLimit();
    x = std::clamp<long long>(x, 0, limit.cx);
    y = std::clamp<long long>(y, 0, limit.cy);
    // With position 1450, page 200 and limit 1500, SB_PAGEDOWN gives 1650, which is clamped to
    // 1500, so the delta is 50.
    const BOOL scrolled = OnScrollBy(
        CSize(static_cast<LONG>(x - m_scrollPos.x), static_cast<LONG>(y - m_scrollPos.y)), bDoScroll);
    // Paints the uncovered strip at once instead of waiting for the next paint.
    if (scrolled && bDoScroll) UpdateWindow();
    return scrolled;
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
    const CSize limit = GetScrollLimit();
    const CPoint old = m_scrollPos;
    const long long x = std::clamp<long long>(static_cast<long long>(old.x) + sizeScroll.cx, 0, limit.cx);
    const long long y = std::clamp<long long>(static_cast<long long>(old.y) + sizeScroll.cy, 0, limit.cy);
    // FALSE when the clamp leaves the position where it is, e.g. already at the limit.
    if (x == old.x && y == old.y) return FALSE;
    if (bDoScroll) {
        ScrollWindow(static_cast<int>(old.x - x), static_cast<int>(old.y - y));
        SetPosition(CPoint(static_cast<LONG>(x), static_cast<LONG>(y)));
    }
    return TRUE;
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // Messages from any scroll bar other than the view's own horizontal one are ignored.
    if (pScrollBar != GetScrollBarCtrl(SB_HORZ)) return;
    // The code goes in the low, horizontal byte; 0xFF in the vertical byte means no vertical move.
    OnScroll(0xFF00u | (nSBCode & 0xFF), nPos, TRUE);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar != GetScrollBarCtrl(SB_VERT)) return;
    // The code goes in the vertical byte; 0xFF in the low byte means no horizontal move.
    OnScroll(((nSBCode & 0xFF) << 8) | 0xFFu, nPos, TRUE);
}

void CScrollView::OnSize(UINT, int, int) {
    // A new client size changes the limit and the page, so the bars and the position are set
    // again.
    UpdateBars();
}
