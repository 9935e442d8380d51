/*
 * Builds a frame widget that holds the view's client window, a custom-painted tab row and three
 * scroll bars, and lays them out on every resize. Tabs are kept as MTabData records. The row's
 * geometry, the hit test and the painting all start from the shared m_horzBarWidth,
 * m_firstVisibleTab and m_currentTab. Mouse messages that reach the view are split by position:
 * the client area goes to the OnClient handlers, the splitter starts a drag that resizes the
 * horizontal bar, and the tab area goes to the tab handlers. Create must run before layout or
 * painting, which check for the widgets they use.
 */
#include "view/TabScrollView.h"

#include <QPainter>
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>

#include "platform/Exceptions.h"
#include "platform/gdi/QtGdi.h"
#include "platform/gdi/SelectScope.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageTranslation.h"

namespace {

// Face name of every tab font, which uses the Shift-JIS character set.
const char* const kTabFontFace = "ＭＳ ゴシック";
constexpr COLORREF kGreyTabBrush = RGB(0xC0, 0xC0, 0xC0);
// Text colour of tabs whose IsTabHidden reports TRUE.
constexpr COLORREF kHiddenTabText = RGB(0x80, 0x80, 0x80);

// Control ids of the vertical bar, the horizontal bar and the tab arrows made in Create.
enum : UINT { kVertBarId = 1, kHorzBarId = 2, kTabArrowsId = 3 };

HCURSOR SplitterCursor() {
    // Loaded once on the first call; the constructor makes that call, so later calls only return
    // it.
    static HCURSOR cursor = AfxLoadStandardCursor(IDC_SIZEWE);
    return cursor;
}

// The frame of the view: lays its children out whenever it is resized.
class TabFrameWidget : public QWidget {
public:
    TabFrameWidget(QWidget* parent, MTabScrollView* view) : QWidget(parent), m_view(view) {}
    // Cuts the link to the view, so a resize after the view is gone lays nothing out.
    void Forget() { m_view = nullptr; }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (m_view) AfxTryCall([&] { m_view->LayoutFrame(e->size().width(), e->size().height()); });
    }

private:
    MTabScrollView* m_view;
};

// The tab row below the client area: painted by the view in its window coordinates.
class TabRowWidget : public QWidget {
public:
    TabRowWidget(QWidget* parent, MTabScrollView* view) : QWidget(parent), m_view(view) {
        // The row paints all of its area itself, so Qt does not clear it first; the row never
        // takes keyboard focus.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }
    void Forget() { m_view = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_view) return;
        QPainter painter(this);
        PainterTargetInfo info;
        info.pixelSize = CSize(width(), height());
        info.physicalSize = info.pixelSize;
        // Wraps the Qt painter in a CDC so that the view's GDI-style painting code draws into the
        // row.
        CDC dc;
        dc.AttachBackend(MakePainterBackend(&painter, info));
        // Window coordinates: the view's client origin, which lies above the row.
        dc.SetViewportOrg(-x(), -y());
        AfxTryCall([&] {
            m_view->PaintTabRowFrame(&dc);
            m_view->PaintTabs(&dc);
        });
    }

private:
    MTabScrollView* m_view;
};

// Top and left edges take topLeft, one pixel short of the far corner. Right and bottom edges take
// bottomRight over their full length, so both outer corners at the far sides are in that colour.
// An empty rectangle draws nothing.
void Draw3dRect(CDC* dc, const CRect& r, COLORREF topLeft, COLORREF bottomRight) {
    if (r.Width() <= 0 || r.Height() <= 0) return;
    dc->FillSolidRect(r.left, r.top, r.Width() - 1, 1, topLeft);
    dc->FillSolidRect(r.left, r.top, 1, r.Height() - 1, topLeft);
    dc->FillSolidRect(r.right - 1, r.top, 1, r.Height(), bottomRight);
    dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, bottomRight);
}

// Height is in logical units; bold and underline pick the weight and the underline.
void MakeTabFont(CFont& font, int height, BOOL bold, BOOL underline) {
    font.CreateFont(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, underline ? 1 : 0, 0, SHIFTJIS_CHARSET, 0,
                    0, 0, 0, kTabFontFace);
}

}  // namespace

// The splitter is half as wide as a horizontal bar's arrow, and the row is as tall as a horizontal
// bar; OnInitialUpdate sets the row heights again.
MTabScrollView::MTabScrollView()
    : m_splitterWidth(GetSystemMetrics(SM_CXHSCROLL) / 2),
      m_ncRowHeight(GetSystemMetrics(SM_CYHSCROLL)),
      m_rowHeight(GetSystemMetrics(SM_CYHSCROLL)) {
    SplitterCursor();
}

// The row widget is told to forget the view before detaching, so a late paint does not call into a
// half-destroyed view.
MTabScrollView::~MTabScrollView() {
    m_horzBar.reset();
    m_vertBar.reset();
    m_tabArrows.reset();
    m_tabs.clear();
    if (m_row) {
        if (auto* row = dynamic_cast<TabRowWidget*>(m_row->GetWidget())) row->Forget();
        m_row->Detach();
    }
    if (m_frame) {
        // Deleting the frame also deletes the row widget and the other widgets Qt holds as its
        // children.
        QWidget* frame = m_frame->Detach();
        if (auto* f = dynamic_cast<TabFrameWidget*>(frame)) f->Forget();
        delete frame;
    }
}

BOOL MTabScrollView::Create(CWnd* pParent, UINT nID) {
    QWidget* parentWidget = pParent ? pParent->GetWidget() : nullptr;
    // The frame widget comes first: the view, the row and the bars are all created inside it.
    auto* frameWidget = new TabFrameWidget(parentWidget, this);
    m_frame = std::make_unique<CWnd>();
    m_frame->Attach(frameWidget, false);
    // On failure the frame is kept in m_frame and the row and bars are never made.
    if (!CView::Create(m_frame.get(), nID)) return FALSE;

    auto* rowWidget = new TabRowWidget(frameWidget, this);
    m_row = std::make_unique<CWnd>();
    m_row->Attach(rowWidget, false);
    EnableMessageTranslation(rowWidget);

    CRect client;
    GetClientRect(&client);
    // A first width for the bar; RepositionBars bounds it and OnInitialUpdate sets it again.
    m_horzBarWidth = client.Width() / 2;
    m_vertBar = std::make_unique<CScrollBar>();
    m_vertBar->Create(SBS_VERT, CRect(), m_frame.get(), kVertBarId);
    m_horzBar = std::make_unique<CScrollBar>();
    m_horzBar->Create(SBS_HORZ | SBS_BOTTOMALIGN, CRect(), m_frame.get(), kHorzBarId);
    m_tabArrows = std::make_unique<CScrollBar>();
    m_tabArrows->Create(SBS_HORZ | SBS_BOTTOMALIGN, CRect(), m_frame.get(), kTabArrowsId);
    // The arrows only step: a small range keeps both of them active.
    SCROLLINFO arrows;
    arrows.nMin = 0;
    arrows.nMax = 2;
    arrows.nPage = 1;
    arrows.nPos = 1;
    m_tabArrows->SetScrollInfo(arrows);
    // Setting the view as owner sends the bars' scroll messages to it, so OnHScroll sees the
    // arrows; raising the bars keeps them above the view window.
    for (CScrollBar* bar : {m_vertBar.get(), m_horzBar.get(), m_tabArrows.get()}) {
        bar->SetOwner(this);
        bar->BringWindowToTop();
    }
    LayoutFrame(frameWidget->width(), frameWidget->height());
    return TRUE;
}

void MTabScrollView::LayoutFrame(int width, int height) {
    if (!GetWidget()) return;
    // Worked case: an 800×600 frame with a 17-unit vertical bar and row gives a 783×583 client
    // area; the row spans the full 800 units at y 583.
    const int clientWidth = std::max(0, width - GetSystemMetrics(SM_CXVSCROLL));
    const int clientHeight = std::max(0, height - m_ncRowHeight);
    MoveWindow(0, 0, clientWidth, clientHeight, FALSE);
    if (m_row) m_row->MoveWindow(0, clientHeight, width, m_ncRowHeight, TRUE);
    RepositionBars();
}

// ----- geometry ---------------------------------------------------------------------------------

CRect MTabScrollView::GetRowRect() const {
    // The row lies just under the client rectangle, outside it, which is why a separate widget
    // shows it.
    CRect client;
    GetClientRect(&client);
    return CRect(client.left, client.bottom, client.right, client.bottom + m_rowHeight);
}

// Starts after the two arrow buttons and ends at the splitter's left edge.
CRect MTabScrollView::GetTabAreaRect() const {
    const CRect row = GetRowRect();
    return CRect(row.left + 2 * GetSystemMetrics(SM_CXHSCROLL), row.top,
                 row.right - m_splitterWidth - m_horzBarWidth, row.bottom);
}

// The strip directly left of the horizontal bar.
CRect MTabScrollView::GetSplitterRect() const {
    const CRect row = GetRowRect();
    return CRect(row.right - m_horzBarWidth - m_splitterWidth, row.top, row.right - m_horzBarWidth,
                 row.bottom);
}

void MTabScrollView::RepositionBars() {
    if (!GetWidget()) return;
    CRect client;
    GetClientRect(&client);
    const CRect row = GetRowRect();
    const int arrows = 2 * GetSystemMetrics(SM_CXHSCROLL);
    // Too wide a bar shrinks so that the splitter and arrows still fit: client 300, splitter 8,
    // arrows 34 and bar 280 give 258. Otherwise the bar is at least as wide as the arrows. A
    // client narrower than splitter and arrows makes the width negative, which the move below
    // clamps to 0.
    if (client.Width() < m_splitterWidth + arrows + m_horzBarWidth)
        m_horzBarWidth = client.Width() - m_splitterWidth - arrows;
    else
        m_horzBarWidth = std::max(m_horzBarWidth, arrows);
    // The view's client origin is the frame's origin, so client rectangles are frame coordinates.
    if (m_horzBar)
        m_horzBar->MoveWindow(row.right - std::max(0, m_horzBarWidth), row.top, std::max(0, m_horzBarWidth),
                              row.Height(), TRUE);
    // The vertical bar stands right of the client area for its full height.
    if (m_vertBar)
        m_vertBar->MoveWindow(client.right, client.top, GetSystemMetrics(SM_CXVSCROLL), client.Height(),
                              TRUE);
    if (m_tabArrows) m_tabArrows->MoveWindow(row.left, row.top, arrows, row.Height(), TRUE);
    // The row is repainted because the tab area depends on the bar width.
    if (m_row && m_row->GetWidget()) m_row->GetWidget()->update();
}

// Only the two real bars are returned; the tab arrows play no part in the view's scrolling.
CScrollBar* MTabScrollView::GetScrollBarCtrl(int nBar) const {
    if (nBar == SB_VERT) return m_vertBar.get();
    if (nBar == SB_HORZ) return m_horzBar.get();
    return nullptr;
}

// ----- tabs -------------------------------------------------------------------------------------

void MTabScrollView::CheckTabIndex(int index) const {
    // Used by every index-taking tab operation except IsTabActive, which answers FALSE instead.
    if (index < 0 || index >= GetTabCount()) AfxThrowInvalidArgException();
}

BOOL MTabScrollView::AddTab(const CString& name, int flag, BOOL force) {
    return InsertTab(-1, name, flag, force);
}

BOOL MTabScrollView::InsertTab(int index, const CString& name, int flag, BOOL force) {
    // A forced insert skips both checks, so empty and repeated names can be stored.
    if (!force && (name.empty() || FindTab(name) >= 0)) return FALSE;
    auto tab = std::make_unique<MTabData>(name, flag);
    // Any index outside [0, count) appends.
    if (index < 0 || index >= GetTabCount())
        m_tabs.push_back(std::move(tab));
    else
        m_tabs.insert(m_tabs.begin() + index, std::move(tab));
    return TRUE;
}

void MTabScrollView::RemoveTab(int index) {
    CheckTabIndex(index);
    // Worked case: three tabs with the first visible at 2; removing one leaves two, so the first
    // visible becomes 1. The current tab is not adjusted here.
    m_tabs.erase(m_tabs.begin() + index);
    // Keep the painted range inside the tabs that are left.
    if (m_firstVisibleTab > 0 && m_firstVisibleTab >= GetTabCount())
        m_firstVisibleTab = std::max(0, GetTabCount() - 1);
}

void MTabScrollView::RemoveAllTabs() {
    m_tabs.clear();
    m_firstVisibleTab = 0;
}

// Exact match; the first tab with the name wins.
int MTabScrollView::FindTab(const CString& name) const {
    for (int i = 0; i < GetTabCount(); ++i)
        if (m_tabs[static_cast<std::size_t>(i)]->m_name == name) return i;
    return -1;
}

const CString& MTabScrollView::GetTabName(int index) const {
    CheckTabIndex(index);
    return m_tabs[static_cast<std::size_t>(index)]->m_name;
}

void MTabScrollView::SetTabName(int index, const CString& name) {
    CheckTabIndex(index);
    m_tabs[static_cast<std::size_t>(index)]->m_name = name;
}

BOOL MTabScrollView::IsTabActive(int index) {
    return index >= 0 && index < GetTabCount() && m_tabs[static_cast<std::size_t>(index)]->m_flag == 1;
}

// These defaults give normal weight, no underline and black text in PaintTabs; the drawing view
// overrides them.
BOOL MTabScrollView::IsTabHidden(int) {
    return FALSE;
}
BOOL MTabScrollView::IsTabPrintable(int) {
    return FALSE;
}
BOOL MTabScrollView::IsTabSelectable(int) {
    return FALSE;
}

void MTabScrollView::SetActiveTab(int index) {
    CheckTabIndex(index);
    // Afterwards exactly one tab has flag 1, unless it already had it, in which case the other
    // flags stay as they were.
    if (m_tabs[static_cast<std::size_t>(index)]->m_flag == 1) return;
    for (auto& tab : m_tabs)
        tab->m_flag = 0;
    m_tabs[static_cast<std::size_t>(index)]->m_flag = 1;
}

void MTabScrollView::RedrawTabs() {
    if (m_row && m_row->GetWidget()) m_row->GetWidget()->update();
}

void MTabScrollView::OnTabSelect(int index, UINT, int, int) {
    // A miss from TabHitTest (-1) leaves the selection alone.
    if (index < 0) return;
    m_currentTab = index;
    SetActiveTab(index);
    RedrawTabs();
}

void MTabScrollView::OnTabRowLButtonDown(UINT flags, int x, int y) {
    OnTabSelect(TabHitTest(x, y), flags, x, y);
}

void MTabScrollView::OnTabRowDblClk(UINT flags, int x, int y) {
    OnTabDblClk(TabHitTest(x, y), flags, x, y);
}

void MTabScrollView::OnTabRowRButtonDown(UINT flags, int x, int y) {
    OnTabRClick(TabHitTest(x, y), flags, x, y);
}

// Widths come from the text extent in a regular font of row height minus 3, plus half the row
// height and the padding. The walk starts a quarter row height past the arrows, at the first
// visible tab. The first rectangle containing the point wins; -1 means no tab.
int MTabScrollView::TabHitTest(int x, int y) {
    std::unique_ptr<CDC> dc = GetClientDC();
    CFont font;
    MakeTabFont(font, m_rowHeight - 3, FALSE, FALSE);
    CSelectScope selectFont(dc.get(), &font);
    const CRect row = GetRowRect();
    int left = row.left + m_rowHeight / 4 + 2 * GetSystemMetrics(SM_CXHSCROLL);
    int hit = -1;
    for (int i = std::max(0, m_firstVisibleTab); i < GetTabCount(); ++i) {
        const int width = dc->GetTextExtent(m_tabs[static_cast<std::size_t>(i)]->m_name).cx +
                          m_rowHeight / 2 + m_tabPadding;
        const CRect r(left, row.top, left + width, row.bottom);
        if (r.PtInRect(CPoint(x, y))) {
            hit = i;
            break;
        }
        left += width;
    }
    return hit;
}

// ----- painting ---------------------------------------------------------------------------------

void MTabScrollView::PaintTabRowFrame(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    const CRect row = GetRowRect();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const CRect tabs = GetTabAreaRect();
    if (tabs.Width() > 0) dc->FillSolidRect(&tabs, face);
    // Fills the corner under the vertical bar, which no bar covers.
    const CRect corner(client.right, row.top, client.right + GetSystemMetrics(SM_CXVSCROLL), row.bottom);
    dc->FillSolidRect(&corner, face);
    const CRect splitter = GetSplitterRect();
    // A splitter squeezed to nothing is not drawn.
    if (splitter.Width() <= 0) return;
    dc->FillSolidRect(&splitter, face);
    // Black line on the splitter's left edge, then two nested 3D borders inside it.
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    {
        CSelectScope selectPen(dc, &black);
        dc->MoveTo(splitter.left, row.top);
        dc->LineTo(splitter.left, row.bottom);
    }
    Draw3dRect(dc, splitter, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    CRect inner = splitter;
    inner.DeflateRect(1, 1);
    Draw3dRect(dc, inner, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

void MTabScrollView::PaintTabs(CDC* dc) {
    const CRect row = GetRowRect();
    // Saving the DC lets the pens, brushes, fonts and clip chosen below be dropped in one step at
    // the end.
    const int saved = dc->SaveDC();
    CPen blackPen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen whitePen(PS_SOLID, 1, RGB(255, 255, 255));
    CBrush greyBrush(kGreyTabBrush);
    CBrush whiteBrush(RGB(255, 255, 255));
    dc->SetBkMode(TRANSPARENT);
    // Clipped so that tabs never spill over the splitter or the horizontal bar.
    dc->IntersectClipRect(row.left, row.top, row.right - m_horzBarWidth - m_splitterWidth, row.bottom);
    dc->SelectObject(&blackPen);

    int x = row.left + 2 * GetSystemMetrics(SM_CXHSCROLL);
    const int l = row.top;
    const int h = m_ncRowHeight;
    const int m = h / 2;
    // A black line across the top of the row separates it from the drawing.
    dc->MoveTo(row.left, l);
    dc->LineTo(row.right, l);

    auto selectFont = [&](CFont& font, int i) {
        MakeTabFont(font, h - 4, IsTabPrintable(i), IsTabSelectable(i));
        dc->SelectObject(&font);
    };
    auto drawTab = [&](int i, int left, int g, CBrush* brush) {
        dc->SelectObject(brush);
        // A trapezoid, wide at the top and narrow at the bottom: with h 17, m 8 and g 40 the top
        // runs from left to left+56 and the bottom from left+8 to left+48.
        const POINT shape[4] = {
            {left, l}, {left + m, l + h - 1}, {left + g + m, l + h - 1}, {left + g + 2 * m, l}};
        dc->Polygon(shape, 4);
    };
    auto drawText = [&](int i, int left) {
        dc->SetTextColor(IsTabHidden(i) ? kHiddenTabText : RGB(0, 0, 0));
        dc->TextOut(left + (m_tabPadding + h) / 2, l + 1, m_tabs[static_cast<std::size_t>(i)]->m_name);
    };

    int currentX = 0;
    int currentG = 0;
    bool currentSeen = false;
    // Tabs other than the current one are drawn first, white if active, otherwise grey; the
    // current tab's place is only recorded.
    for (int i = std::max(0, m_firstVisibleTab); i < GetTabCount(); ++i) {
        CFont font;
        selectFont(font, i);
        const int g = m_tabPadding + dc->GetTextExtent(m_tabs[static_cast<std::size_t>(i)]->m_name).cx;
        if (i == m_currentTab) {
            currentX = x;
            currentG = g;
            currentSeen = true;
        } else {
            drawTab(i, x, g, IsTabActive(i) ? &whiteBrush : &greyBrush);
            drawText(i, x);
        }
        // The next tab starts m before this one's top edge ends, so neighbours overlap at the top.
        x += g + m;
    }
    // The current tab lies on top of its neighbours and opens towards the drawing.
    if (currentSeen) {
        CFont font;
        selectFont(font, m_currentTab);
        dc->SelectObject(&blackPen);
        drawTab(m_currentTab, currentX, currentG, &whiteBrush);
        dc->SelectObject(&whitePen);
        dc->MoveTo(currentX + 1, l);
        dc->LineTo(currentX + currentG + 2 * m, l);
        drawText(m_currentTab, currentX);
    }
    // Restores everything selected since the save, so the painter's DC leaves in its earlier
    // state.
    dc->RestoreDC(saved);
}

// ----- messages ---------------------------------------------------------------------------------

void MTabScrollView::OnInitialUpdate() {
    CScrollView::OnInitialUpdate();
    m_ncRowHeight = GetSystemMetrics(SM_CYHSCROLL);
    m_rowHeight = GetSystemMetrics(SM_CYHSCROLL);
    CRect client;
    GetClientRect(&client);
    // A quarter of the client width, unless the window is not yet on screen; then OnSize keeps
    // setting it.
    m_horzBarWidth = client.Width() / 4;
    m_horzBarWidthPending = !IsOnScreen();
    m_dragging = 0;
    m_firstVisibleTab = 0;
    m_currentTab = 0;
    // The tabs start empty; the drawing view fills them after this call.
    RemoveAllTabs();
    RepositionBars();
}

void MTabScrollView::OnSize(UINT nType, int cx, int cy) {
    CScrollView::OnSize(nType, cx, cy);
    // While pending, every resize sets the bar to a quarter of the new width.
    if (m_horzBarWidthPending) {
        m_horzBarWidth = cx / 4;
        m_horzBarWidthPending = !IsOnScreen();
    }
    RepositionBars();
}

void MTabScrollView::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_dragging) return;
    CRect client;
    GetClientRect(&client);
    // Points below the client area come from the tab row, in this view's client coordinates.
    if (client.PtInRect(point)) {
        OnClientLButtonDown(nFlags, point.x, point.y);
    } else if (GetSplitterRect().PtInRect(point)) {
        // The row keeps the mouse while the button is down, so the drag goes on outside it.
        m_dragging = 1;
        m_dragX = point.x;
        m_dragY = point.y;
    } else if (GetTabAreaRect().PtInRect(point)) {
        OnTabRowLButtonDown(nFlags, point.x, point.y);
    }
}

void MTabScrollView::DragSplitterTo(int x, int y) {
    // A width set by the user is no longer replaced by OnSize.
    m_horzBarWidthPending = false;
    // Dragging left widens the bar: from x 500 to 480 adds 20.
    m_horzBarWidth += m_dragX - x;
    m_dragX = x;
    m_dragY = y;
    CRect client;
    GetClientRect(&client);
    // Capped at the client width less the splitter; RepositionBars applies the lower bound.
    m_horzBarWidth = std::min(m_horzBarWidth, client.Width() - m_splitterWidth);
    RepositionBars();
    RedrawTabs();
}

void MTabScrollView::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_dragging) {
        CRect client;
        GetClientRect(&client);
        if (client.PtInRect(point)) OnClientMouseMove(nFlags, point.x, point.y);
        return;
    }
    // While dragging, every move resizes, wherever the pointer is.
    DragSplitterTo(point.x, point.y);
}

void MTabScrollView::OnLButtonUp(UINT nFlags, CPoint point) {
    if (!m_dragging) {
        CRect client;
        GetClientRect(&client);
        if (client.PtInRect(point)) OnClientLButtonUp(nFlags, point.x, point.y);
        return;
    }
    // The release applies its last position before the drag ends.
    DragSplitterTo(point.x, point.y);
    m_dragging = 0;
}

void MTabScrollView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point))
        OnClientLButtonDblClk(nFlags, point.x, point.y);
    else if (GetTabAreaRect().PtInRect(point))
        OnTabRowDblClk(nFlags, point.x, point.y);
}

void MTabScrollView::OnRButtonDown(UINT nFlags, CPoint point) {
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point))
        OnClientRButtonDown(nFlags, point.x, point.y);
    else if (GetTabAreaRect().PtInRect(point))
        OnTabRowRButtonDown(nFlags, point.x, point.y);
}

void MTabScrollView::OnMButtonDown(UINT, CPoint point) {
    CRect client;
    GetClientRect(&client);
    const CPoint centre = client.CenterPoint();
    const CPoint pos = GetScrollPosition();
    // Scrolls so that the clicked point moves to the centre: centre (400, 300), click (500, 250)
    // and position (0, 0) ask for (100, -50).
    ScrollToPosition(CPoint(pos.x + point.x - centre.x, pos.y + point.y - centre.y));
}

BOOL MTabScrollView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (pWnd == this) {
        CPoint p;
        GetCursorPos(&p);
        ScreenToClient(&p);
        // Over the splitter the cursor shows horizontal sizing; elsewhere the base class decides.
        if (GetSplitterRect().PtInRect(p)) {
            SetCursor(SplitterCursor());
            return TRUE;
        }
    }
    return CScrollView::OnSetCursor(pWnd, nHitTest, message);
}

void MTabScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar && pScrollBar == m_tabArrows.get()) {
        const int old = m_firstVisibleTab;
        // The arrows step the first visible tab by one, within 0 to count − 1, and the row is
        // repainted only if it changed.
        if (nSBCode == SB_LINELEFT && m_firstVisibleTab > 0)
            --m_firstVisibleTab;
        else if (nSBCode == SB_LINERIGHT && m_firstVisibleTab < GetTabCount() - 1)
            ++m_firstVisibleTab;
        if (m_firstVisibleTab != old) RedrawTabs();
    }
    CScrollView::OnHScroll(nSBCode, nPos, pScrollBar);
}
