// The view window's persistent surface: invalidation and painting in Windows' order, client
// contexts drawing between paints, and scrolling that moves what is drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cmath>

#include "model/shapes/text/TextShape.h"
#include "platform/ProgramState.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/QtGdi.h"
#include "platform/ui/QtView.h"
#include "platform/ui/View.h"
#include "tests/view/ViewTestSupport.h"

namespace {

// Paints a diagonal of coloured squares in logical coordinates and counts its paints.
class SquaresView : public CScrollView {
public:
    void OnDraw(CDC* dc) override {
        ++draws;
        for (int i = 0; i < 40; ++i)
            dc->FillSolidRect(i * 50, i * 50, 40, 40, RGB(200, i * 5, 0));
    }
    int draws = 0;
};

struct Window {
    SquaresView view;
    Window() {
        view.Create(nullptr, 1);
        view.GetWidget()->resize(300, 200);
        view.GetWidget()->show();
        QApplication::processEvents();
        view.SetScrollSizes(MM_TEXT, CSize(2000, 2000));
        view.Invalidate();
        view.UpdateWindow();
    }
    QImage Surface() { return ViewSurfaceImage(view).copy(); }
    QImage Reference() {
        CDC dc;
        dc.CreateImageDC(300, 200);
        view.OnEraseBkgnd(&dc);
        view.OnPrepareDC(&dc, nullptr);
        view.OnDraw(&dc);
        return GetDCImage(dc)->copy();
    }
};

bool Same(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(ViewSurface, InvalidationWaitsForThePaint) {
    Window w;
    EXPECT_FALSE(w.view.GetUpdateRect(nullptr));
    const int draws = w.view.draws;
    const CRect part(10, 10, 60, 40);
    w.view.InvalidateRect(&part);
    CRect pending;
    ASSERT_TRUE(w.view.GetUpdateRect(&pending));
    EXPECT_EQ(pending, part);
    EXPECT_EQ(w.view.draws, draws);
    w.view.UpdateWindow();
    EXPECT_EQ(w.view.draws, draws + 1);
    EXPECT_FALSE(w.view.GetUpdateRect(nullptr));
    // Nothing invalid: UpdateWindow paints nothing.
    w.view.UpdateWindow();
    EXPECT_EQ(w.view.draws, draws + 1);
    // Far outside the client: nothing to paint, and no overflow.
    const CRect far(-2000000000, -2000000000, 2000000000, -1999999990);
    w.view.InvalidateRect(&far);
    EXPECT_FALSE(w.view.GetUpdateRect(nullptr));
}

TEST(ViewSurface, ClientContextsDrawBetweenPaintsAndPaintsRepairOnlyTheRegion) {
    Window w;
    const QImage painted = w.Surface();
    {
        std::unique_ptr<CDC> dc = w.view.GetClientDC();
        dc->FillSolidRect(100, 100, 30, 30, RGB(0, 0, 255));
    }
    QImage drawn = w.Surface();
    EXPECT_EQ(FromQRgb(drawn.pixel(110, 110)), RGB(0, 0, 255));
    // A paint of another region keeps what the client context drew.
    const CRect other(0, 0, 20, 20);
    w.view.InvalidateRect(&other);
    w.view.UpdateWindow();
    EXPECT_EQ(FromQRgb(w.Surface().pixel(110, 110)), RGB(0, 0, 255));
    // Repainting that area repairs it.
    const CRect spot(100, 100, 130, 130);
    w.view.InvalidateRect(&spot);
    w.view.UpdateWindow();
    EXPECT_TRUE(Same(w.Surface(), painted));
    // The window shows the surface, painting what is invalid first.
    w.view.Invalidate();
    EXPECT_TRUE(Same(w.view.GetWidget()->grab().toImage(), painted));
    EXPECT_FALSE(w.view.GetUpdateRect(nullptr));
}

TEST(ViewSurface, ScrollingMovesTheSurfaceAndPaintsTheUncoveredStrip) {
    Window w;
    {
        std::unique_ptr<CDC> dc = w.view.GetClientDC();
        dc->FillSolidRect(150, 120, 10, 10, RGB(0, 255, 0));
    }
    const int draws = w.view.draws;
    EXPECT_TRUE(w.view.OnScrollBy(CSize(30, 20), TRUE));
    EXPECT_EQ(w.view.GetScrollPosition(), CPoint(30, 20));
    // What was drawn moved with the drawing.
    EXPECT_EQ(FromQRgb(w.Surface().pixel(125, 105)), RGB(0, 255, 0));
    // Only the strips were invalid; painting them makes the rest agree with a fresh rendering.
    CRect pending;
    ASSERT_TRUE(w.view.GetUpdateRect(&pending));
    w.view.UpdateWindow();
    EXPECT_EQ(w.view.draws, draws + 1);
    const CRect mark(120, 100, 130, 110);
    w.view.InvalidateRect(&mark);
    w.view.UpdateWindow();
    EXPECT_TRUE(Same(w.Surface(), w.Reference()));
    // Limits: nothing to scroll past the end.
    w.view.ScrollToPosition(CPoint(5000, 5000));
    EXPECT_EQ(w.view.GetScrollPosition(), CPoint(1700, 1800));
    EXPECT_FALSE(w.view.OnScrollBy(CSize(10, 10), TRUE));
    EXPECT_TRUE(w.view.OnScroll(0x06FF, 0, TRUE));  // vertical SB_TOP
    EXPECT_EQ(w.view.GetScrollPosition(), CPoint(1700, 0));
    w.view.UpdateWindow();
    EXPECT_TRUE(Same(w.Surface(), w.Reference()));
}

TEST(ViewSurface, ResizingRepaintsTheWholeSurface) {
    Window w;
    w.view.GetWidget()->resize(320, 260);
    QApplication::processEvents();
    const QImage grabbed = w.view.GetWidget()->grab().toImage();
    EXPECT_EQ(grabbed.size(), QSize(320, 260));
    CDC dc;
    dc.CreateImageDC(320, 260);
    w.view.OnEraseBkgnd(&dc);
    w.view.OnPrepareDC(&dc, nullptr);
    w.view.OnDraw(&dc);
    EXPECT_TRUE(Same(grabbed, *GetDCImage(dc)));
}

// On a screen of another pixel ratio the drawing is drawn at the screen's pixels, lines and texts
// as sharp as the rest of the window; painting in parts and figures drawn twice in exclusive or
// leave what one whole paint at that ratio gives.
TEST(ViewSurface, AScaledScreenGetsTheDrawingAtItsOwnPixels) {
    for (const double ratio : {2.0, 1.5}) {
        SCOPED_TRACE(ratio);
        const CProgramSlot<double>::Override scaled(AfxSurfaceRatioSlot(), ratio);
        viewtest::ViewHarness h(500, 400);
        h.view->ZoomAt(h.view->GetClientCentre(), 2.0, TRUE);
        const MFloatPoint c = h.view->GetClientCentre();
        h.AddLine(c.x - 9000, c.y - 3000, c.x + 8000, c.y + 2500);
        h.AddCircle(c.x, c.y, 4000);
        auto* text = new MTextShape;
        text->SetString("平面図 A-1");
        text->SetPoint(MFloatPoint(c.x - 5000, c.y + 1000));
        text->SetTextSize(400.0);
        h.doc.AppendShape(text, 0);
        h.doc.RecalcAll(h.view.get());
        const QImage whole = h.Repaint();
        CRect client;
        h.view->GetClientRect(&client);
        EXPECT_EQ(whole.width(), static_cast<int>(std::ceil(client.Width() * ratio)));
        if (ratio == 2.0) {
            // Not a magnified rendering: many blocks of 2 x 2 pixels hold more than one colour.
            int mixed = 0;
            for (int y = 0; y + 1 < whole.height(); y += 2)
                for (int x = 0; x + 1 < whole.width(); x += 2) {
                    const QRgb p = whole.pixel(x, y);
                    mixed += whole.pixel(x + 1, y) != p || whole.pixel(x, y + 1) != p ||
                             whole.pixel(x + 1, y + 1) != p;
                }
            EXPECT_GT(mixed, 200);
        }
        for (int y = 0; y < client.Height(); y += 7) {
            const CRect strip(0, y, client.Width(), y + 7);
            h.view->InvalidateRect(&strip);
            h.view->UpdateWindow();
        }
        EXPECT_EQ(DifferentPixels(h.Surface(), whole), 0) << "painted in strips";
        {
            std::unique_ptr<CDC> dc = h.view->GetClientDC();
            dc->SetROP2(R2_XORPEN);
            for (int pass = 0; pass < 2; ++pass) {
                CPen dotted(PS_DOT, 1, RGB(0, 0, 255));
                CPen* old = dc->SelectObject(&dotted);
                dc->SelectStockObject(NULL_BRUSH);
                dc->Rectangle(20, 30, 301, 211);
                CPen solid(PS_SOLID, 1, RGB(255, 0, 0));
                dc->SelectObject(&solid);
                dc->MoveTo(5, 300);
                dc->LineTo(390, 17);
                dc->Ellipse(60, 40, 250, 170);
                dc->SelectObject(old);
                // A text drawn on a bitmap made for the window, as the text tool's figure is.
                CDC memory;
                CBitmap bitmap;
                ASSERT_TRUE(memory.CreateCompatibleDC(dc.get()) &&
                            bitmap.CreateCompatibleBitmap(dc.get(), 120, 30));
                CBitmap* oldBitmap = memory.SelectObject(&bitmap);
                memory.SetTextColor(RGB(255, 0, 255));
                memory.SetBkColor(0);
                memory.TextOut(2, 2, "平面図 A-1");
                const QImage before = h.Surface();
                dc->BitBlt(200, 250, 120, 30, &memory, 0, 0, SRCINVERT);
                memory.SelectObject(oldBitmap);
                if (ratio == 2.0 && pass == 0) {
                    // The pixels the text changed, in blocks of 2 x 2 that are not all alike.
                    const QImage after = h.Surface();
                    const auto changed = [&](int x, int y) {
                        return after.pixel(x, y) != before.pixel(x, y);
                    };
                    int mixed = 0;
                    for (int y = 500; y < 560; y += 2)
                        for (int x = 400; x < 640; x += 2)
                            mixed += changed(x, y) != changed(x + 1, y + 1) ||
                                     changed(x + 1, y) != changed(x, y + 1);
                    EXPECT_GT(mixed, 40) << "the text on the bitmap is not magnified";
                }
            }
        }
        EXPECT_EQ(DifferentPixels(h.Surface(), whole), 0) << "drawn twice in exclusive or";
        EXPECT_TRUE(h.view->OnScrollBy(CSize(3, 5), TRUE));
        h.view->UpdateWindow();
        const QImage scrolled = h.Surface();
        EXPECT_EQ(DifferentPixels(scrolled, h.Repaint()), 0) << "scrolled";
    }
}
