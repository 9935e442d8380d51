// Printing the print area: into a PDF file through QPrinter (no printer needed), with the page
// size and a known line measured in the file; the print factor; black and white; the print
// dialog's check box; preview.
#include <QApplication>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "document/Layer.h"
#include "model/PaperInfo.h"
#include "model/shapes/CadShape.h"
#include "model/shapes/text/TextShape.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/Print.h"
#include "platform/ui/PrintJob.h"
#include "platform/ui/PrintServer.h"
#include "tests/support/FakePrintServer.h"
#include "tests/support/TestSupport.h"
#include "tests/view/ViewTestSupport.h"
#include "tests/view/output/PdfTestSupport.h"
#include "view/ClassRegistry.h"
#include "view/dialogs/PrintBWDialog.h"

using namespace viewtest;

namespace {

// PDF coordinates and sizes are read in millimetres, so this tolerance is 0.2 mm.
constexpr double kTolerance = 0.2;  // millimetres

// Each test prints to page.pdf in its own folder on A4 with a 5 mm margin and in colour. SetUp
// saves the printer settings and the black-and-white flag before changing them, and TearDown
// restores both.
class Printing : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        RegisterViewClasses();
        m_saved = AfxGetPrinterSettings();
        m_savedBlackWhite = PrintBlackWhite();
        dir = MakeTempDir("printing");
        CPrinterSettings& s = AfxGetPrinterSettings();
        s = CPrinterSettings();
        s.outputFile = dir + "/page.pdf";
        s.paperName = "A4";
        // A 5 mm margin gives a printable page of 200 × 287 mm on A4 (210 − 10, 297 − 10) and puts
        // the area's corner at (5, −5).
        s.pdfMargin = 5.0;
        PrintBlackWhite() = 0;
    }
    void TearDown() override {
        AfxGetPrinterSettings() = m_saved;
        PrintBlackWhite() = m_savedBlackWhite;
    }

    // A4 upright at 1 : 1, so drawing units are paper millimetres (the sheet spans y -297 .. 0).
    static void UseA4(ViewHarness& h) {
        h.doc.SetPaper(MPaperSizeInfo("A4", "297mm×210mm", 297, 210), MPaperScaleInfo("1 : 1", 1.0), FALSE);
        h.view->SetPaperInfo(&h.doc.GetPaperInfo());
        // The paper is set before the scroll sizes and the printer page are recomputed, since both
        // depend on it.
        h.view->RecalcScrollSizes();
        h.view->UpdatePrinterPage(FALSE);
        // Although the size info lists 297 then 210, the upright sheet reports 210 wide and 297
        // high.
        ASSERT_EQ(h.doc.GetPaperInfo().GetSize(), MFloatSize(210, 297));
    }
    // A line in paper millimetres (x right, y down from the sheet's top-left corner).
    static MFloatPoint Doc(ViewHarness& h, double x, double yDown) {
        // A zero-size rectangle converts one point. Paper y is negated, so 30 mm down becomes −30,
        // and the point is read back from left and bottom.
        const MFloatRect r = h.view->PaperToDocRect(MFloatRect(x, -yDown, x, -yDown));
        return MFloatPoint(r.left, r.bottom);
    }
    // The new line is returned so callers can set its colour, width or layer.
    static MLineShape* PaperLine(ViewHarness& h, double x0, double y0, double x1, double y1, int layer = 0) {
        const MFloatPoint a = Doc(h, x0, y0), b = Doc(h, x1, y1);
        return h.AddLine(a.x, a.y, b.x, b.y, layer);
    }
    // Gives null when the page has no strokes. Strict comparison keeps the first of equal lengths
    // and never picks a zero-length stroke.
    static const pdftest::Stroke* Longest(const pdftest::PdfPage& page) {
        const pdftest::Stroke* best = nullptr;
        double length = 0;
        for (const auto& s : page.strokes) {
            const double l = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
            if (l > length) best = &s, length = l;
        }
        return best;
    }

    std::string dir;

private:
    CPrinterSettings m_saved;
    int m_savedBlackWhite = 0;
};

}  // namespace

TEST_F(Printing, PrintAreaFollowsTheApplicationsPrinter) {
    ViewHarness h(640, 480);
    UseA4(h);
    // One printer pixel is 25.4 / 1200 ≈ 0.021 mm, so the page-size tolerance is about 0.42 mm.
    const double printable = 25.4 / 1200;  // one printer pixel
    EXPECT_NEAR(h.view->m_pageWidth, 200, 2 * printable * 10);
    EXPECT_NEAR(h.view->m_pageHeight, 287, 2 * printable * 10);
    // The area starts where the printable area starts on the sheet.
    const MFloatRect area = h.view->GetPrintArea();
    EXPECT_NEAR(area.left, 5, 0.1);
    EXPECT_NEAR(area.top, -5, 0.1);
    // The stored print area equals what GetPrintArea reports.
    EXPECT_EQ(h.view->m_printArea, area);

    // A new paper in the printer changes the area, not its centre, after printing.
    const MFloatPoint centre = h.view->m_printCentre;
    // After printing on A3 the page becomes 287 × 410 (297 − 10, 420 − 10) while the centre stays
    // put.
    AfxGetPrinterSettings().paperName = "A3";
    h.view->SendCommand(57608);
    EXPECT_EQ(h.view->m_printCentre, centre);
    EXPECT_NEAR(h.view->m_pageWidth, 287, 0.4);
    EXPECT_NEAR(h.view->m_pageHeight, 410, 0.4);
}

TEST_F(Printing, PdfHasThePageSizeAndTheLineWhereTheSheetHasIt) {
    ViewHarness h(640, 480);
    UseA4(h);
    PaperLine(h, 20, 30, 120, 30);
    h.view->SendCommand(57608);  // print without the dialog
    ASSERT_TRUE(std::filesystem::exists(AfxGetPrinterSettings().outputFile));
    const pdftest::PdfPage page = pdftest::ReadPdf(AfxGetPrinterSettings().outputFile);
    ASSERT_TRUE(page.ok);
    EXPECT_NEAR(page.widthMm, 210, kTolerance);
    EXPECT_NEAR(page.heightMm, 297, kTolerance);
    const pdftest::Stroke* line = Longest(page);
    ASSERT_NE(line, nullptr);
    // min and max are used because the stroke's direction in the PDF is not fixed.
    EXPECT_NEAR(std::min(line->x1, line->x2), 20, kTolerance);
    EXPECT_NEAR(std::max(line->x1, line->x2), 120, kTolerance);
    EXPECT_NEAR(line->y1, 30, kTolerance);
    EXPECT_NEAR(line->y2, 30, kTolerance);
    // The screen scale is back.
    MCadView screen(&h.doc.GetPaperInfo());
    // A fresh view at the window's zoom gives the scale the window must have again after printing.
    screen.SetScale(nullptr, h.view->zoom);
    EXPECT_DOUBLE_EQ(h.view->unitScaleX, screen.unitScaleX);
}

TEST_F(Printing, ShapesOfManyColoursPrintWithoutAStateBlockEach) {
    ViewHarness h(640, 480);
    UseA4(h);
    constexpr int kLines = 40;
    for (int i = 0; i < kLines; ++i)
        PaperLine(h, 20, 30 + 5 * i, 120, 30 + 5 * i)->SetColor(RGB(i * 6, 255 - i * 6, i % 2 ? 0 : 255));
    h.view->SendCommand(57608);
    const pdftest::PdfPage page = pdftest::ReadPdf(AfxGetPrinterSettings().outputFile);
    ASSERT_TRUE(page.ok);
    int printed = 0;
    for (const auto& s : page.strokes)
        printed +=
            std::fabs(s.y1 - s.y2) < kTolerance && std::fabs(std::fabs(s.x2 - s.x1) - 100) < kTolerance;
    EXPECT_EQ(printed, kLines);
    EXPECT_GE(page.colours.size(), static_cast<std::size_t>(kLines));
    // Fewer than 10 saves for 40 differently coloured lines means state is not saved around each
    // shape.
    EXPECT_LT(page.saves, 10) << "no saved state around each shape";
}

TEST_F(Printing, UnturnedTextsOfManyColoursPrintInPlaceWithoutATransformEach) {
    ViewHarness h(640, 480);
    UseA4(h);
    constexpr int kTexts = 20;
    for (int i = 0; i < kTexts; ++i) {
        auto* text = new MTextShape;
        text->SetString("Room " + std::to_string(i));
        // The texts sit 10 mm apart, starting 30 mm down at x 20.
        text->SetPoint(Doc(h, 20, 30 + 10 * i));
        text->SetTextSize(5.0);
        text->SetTextColor(RGB(i * 12, 255 - i * 12, i % 2 ? 0 : 255));
        h.doc.AppendShape(text, 0);
    }
    h.doc.RecalcAll(h.view.get());
    h.view->SendCommand(57608);
    const pdftest::PdfPage page = pdftest::ReadPdf(AfxGetPrinterSettings().outputFile);
    ASSERT_TRUE(page.ok);
    ASSERT_EQ(page.textStarts.size(), static_cast<std::size_t>(kTexts));
    for (int i = 0; i < kTexts; ++i) {
        EXPECT_NEAR(page.textStarts[i][0], 20, kTolerance) << i;
        if (i > 0) {
            // Consecutive text starts are 10 mm apart, which also shows they appear in insertion
            // order.
            EXPECT_NEAR(page.textStarts[i][1] - page.textStarts[i - 1][1], 10, kTolerance) << i;
        }
    }
    EXPECT_LT(page.transforms, 10) << "no transform of its own around each text";
}

TEST_F(Printing, RoundOutlinesPrintAsAFewCurvesOnTheirCircle) {
    ViewHarness h(640, 480);
    UseA4(h);
    const MFloatPoint c = Doc(h, 100, 150);
    h.AddCircle(c.x, c.y, 30);
    h.view->SendCommand(57608);
    const pdftest::PdfPage page = pdftest::ReadPdf(AfxGetPrinterSettings().outputFile);
    ASSERT_TRUE(page.ok);
    // Exactly four curve ends, each on the circle of radius 30 around (100, 150).
    ASSERT_EQ(page.curveEnds.size(), 4u) << "four quarters, not a polygon";
    for (const auto& end : page.curveEnds)
        EXPECT_NEAR(std::hypot(end[0] - 100, end[1] - 150), 30, kTolerance);
    // No chords of a polygon (closing the path adds one of no length).
    int chords = 0;
    for (const auto& s : page.strokes)
        chords += std::fabs(std::hypot(s.x1 - 100, s.y1 - 150) - 30) < kTolerance &&
                  std::hypot(s.x2 - s.x1, s.y2 - s.y1) > kTolerance;
    EXPECT_EQ(chords, 0);
}

TEST_F(Printing, PrintFactorShowsALargerAreaAtASmallerScale) {
    ViewHarness h(640, 480);
    UseA4(h);
    PaperLine(h, 20, 30, 120, 30);
    h.view->m_printFactor = 2.0;
    h.view->SendCommand(57608);
    pdftest::PdfPage page = pdftest::ReadPdf(AfxGetPrinterSettings().outputFile);
    const pdftest::Stroke* line = Longest(page);
    ASSERT_NE(line, nullptr);
    // The area is twice the page around the same centre: 100 mm print as 50 mm.
    const MFloatRect area = h.view->GetPrintArea();
    // Paper x 20 lies (20 − area.left) mm into the doubled area and prints at half that distance
    // past the page's 5 mm margin.
    const double left = 5 + (20 - area.left) / 2;
    EXPECT_NEAR(std::fabs(line->x2 - line->x1), 50, kTolerance);
    EXPECT_NEAR(std::min(line->x1, line->x2), left, kTolerance);

    // A factor of 0 prints as 1.
    h.view->m_printFactor = 0.0;
    h.view->SendCommand(57608);
    page = pdftest::ReadPdf(AfxGetPrinterSettings().outputFile);
    line = Longest(page);
    ASSERT_NE(line, nullptr);
    // With a factor of 0 the 100 mm line prints at its full length.
    EXPECT_NEAR(std::fabs(line->x2 - line->x1), 100, kTolerance);
}

TEST_F(Printing, OnlyVisiblePrintableLayersPrintAndNoOverlays) {
    ViewHarness h(640, 480, 2);
    UseA4(h);
    GetOptionRecord().m_show =
        MOptionRecord::kShowGrid | MOptionRecord::kShowOrigin | MOptionRecord::kShowPrintArea;
    PaperLine(h, 20, 30, 120, 30, 0);
    PaperLine(h, 20, 60, 60, 60, 1);
    // Clearing the printable flag leaves layer 1 visible but excludes it from printing.
    h.doc.GetLayers()->GetLayer(1)->m_flags &= ~MLayer::kPrintable;
    h.view->SendCommand(57608);
    const pdftest::PdfPage page = pdftest::ReadPdf(AfxGetPrinterSettings().outputFile);
    ASSERT_TRUE(page.ok);
    for (const auto& s : page.strokes) {
        // Every stroke must lie at y 30, so no grid, origin, frame or layer 1 line is printed.
        EXPECT_NEAR(s.y1, 30, kTolerance) << "only the printable layer's line";
        EXPECT_NEAR(s.y2, 30, kTolerance);
    }
    // A non-empty list shows that the loop above checked something.
    EXPECT_FALSE(page.strokes.empty());
}

TEST_F(Printing, BlackAndWhiteLeavesNoColourButWhite) {
    ViewHarness h(640, 480);
    UseA4(h);
    auto* red = PaperLine(h, 20, 30, 120, 30);
    red->SetColor(RGB(255, 0, 0));
    red->SetLineWidth(1.0);
    const MFloatPoint c1 = Doc(h, 80, 80), c2 = Doc(h, 150, 80);
    auto* circle = h.AddCircle(c1.x, c1.y, 20);
    circle->SetColor(RGB(0, 160, 0));
    circle->SetFillStyle(MFillStyle(RGB(40, 80, 255)));
    auto* white = h.AddCircle(c2.x, c2.y, 15);
    white->SetFillStyle(MFillStyle(RGB(255, 255, 255)));
    white->SetColor(RGB(200, 200, 0));
    // Each shape in layer 0 is recalculated, since rendering here calls the print steps directly
    // rather than through a command.
    for (int i = 0; i < h.doc.GetLayers()->GetLayer(0)->GetSize(); ++i)
        h.doc.GetLayers()->GetLayer(0)->GetAt(i)->Recalc(h.view.get());

    // Render what the printer gets on an image that answers as a printer.
    auto render = [&] {
        // At 100 dpi, 800 × 1150 pixels is about 203 × 292 mm.
        QImage image(800, 1150, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PainterTargetInfo info;
        info.dpiX = info.dpiY = 100;
        // The backend answers as a printer, so the view takes its printing path.
        info.printing = true;
        info.pixelSize = CSize(image.width(), image.height());
        info.physicalSize = info.pixelSize;
        CDC dc;
        dc.AttachBackend(MakePainterBackend(&painter, info), true);
        CPrintInfo pi;
        // The calls follow the print sequence: begin, prepare the device context, print, end.
        h.view->OnBeginPrinting(&dc, &pi);
        h.view->OnPrepareDC(&dc, &pi);
        h.view->OnPrint(&dc, &pi);
        h.view->OnEndPrinting(&dc, &pi);
        dc.DeleteDC();
        painter.end();
        return image;
    };
    // Counts pixels whose red, green and blue differ as coloured. Dark counts pixels with red
    // below 128, which for grey pixels means dark grey or black.
    auto colours = [](const QImage& image, int* dark) {
        int coloured = 0;
        *dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) ++coloured;
                if (qRed(p) < 128) ++*dark;
            }
        return coloured;
    };
    int dark = 0;
    EXPECT_GT(colours(render(), &dark), 1000);
    PrintBlackWhite() = 1;
    const QImage mono = render();
    // In black and white no pixel may be coloured, yet more than 1000 must be dark, so shapes turn
    // dark rather than vanishing.
    EXPECT_EQ(colours(mono, &dark), 0);
    EXPECT_GT(dark, 1000);
    // White stays white: the inside of the white circle.
    const MFloatRect area = h.view->GetPrintArea();
    // With the area at (5, −5), as UseA4 gives, x is 145 mm × 100 / 25.4 ≈ 570 pixels and y is 75
    // mm ≈ 295 pixels.
    const int cx = static_cast<int>((150 - area.left) * 100 / 25.4),
              cy = static_cast<int>((80 + area.top) * 100 / 25.4);
    EXPECT_EQ(mono.pixel(cx, cy) & 0xFFFFFF, 0xFFFFFFu);
    // The screen is not affected.
    const QImage screen = h.Repaint();
    int screenDark = 0;
    EXPECT_GT(colours(screen, &screenDark), 0);
}

TEST_F(Printing, DialogCheckBoxSetsTheBlackAndWhiteFlagOnlyOnOk) {
    ViewHarness h(640, 480);
    UseA4(h);
    PaperLine(h, 20, 30, 120, 30);
    DialogRunner runner;
    // Dialog 1538 opens with box 1324 ticked, then Cancel: the flag stays 0 and no PDF is written.
    runner.Script(1538, DialogScript().SetCheck(1324, 1).Cancel());
    h.view->SendCommand(57607);
    EXPECT_EQ(PrintBlackWhite(), 0);
    EXPECT_FALSE(std::filesystem::exists(AfxGetPrinterSettings().outputFile));

    const std::string other = dir + "/chosen.pdf";
    // Field 1152 takes the output file name; OK stores it, sets the flag and writes that file.
    runner.Script(1538, DialogScript().SetCheck(1324, 1).SetText(1152, other).Ok());
    h.view->SendCommand(57607);
    EXPECT_EQ(PrintBlackWhite(), 1);
    EXPECT_EQ(AfxGetPrinterSettings().outputFile, other);
    EXPECT_TRUE(std::filesystem::exists(other));
    ASSERT_EQ(runner.Dialogs().size(), 2u);
    EXPECT_EQ(runner.Dialogs()[1].result, IDOK);

    // A PDF without a file name keeps the dialog open.
    MessageBoxRecorder boxes;
    // An empty name with OK brings one message box and keeps the dialog open. It then unticks the
    // box and cancels, so the flag stays 1.
    runner.Script(1538, DialogScript().SetText(1152, "").Ok().SetCheck(1324, 0).Cancel());
    h.view->SendCommand(57607);
    EXPECT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(PrintBlackWhite(), 1);
}

// Before, the dialog's PDF file replaced a file of that name without a question.
TEST_F(Printing, TheDialogsPdfReplacesAFileOnlyWhenTheUserSaysYes) {
    ViewHarness h(640, 480);
    UseA4(h);
    PaperLine(h, 20, 30, 120, 30);
    const std::string existing = dir + "/kept.pdf";
    std::ofstream(existing) << "mine";
    DialogRunner runner;
    // The No answer runs first, so the Yes pass still finds the user's file.
    for (const int answer : {IDNO, IDYES}) {
        MessageBoxRecorder boxes(answer);
        DialogScript script = DialogScript().SetText(1152, existing).Ok();
        if (answer == IDNO) script.Cancel();  // No: the dialog stays open for another name
        runner.Script(1538, script);
        h.view->SendCommand(57607);
        ASSERT_EQ(boxes.Messages().size(), 1u);
        // The question names only the file, without its folder.
        EXPECT_EQ(boxes.Messages()[0].text, "kept.pdf は既に存在します。\n上書きしますか?");
        std::ifstream in(existing, std::ios::binary);
        std::string head(4, '\0');
        in.read(head.data(), 4);
        // The first four bytes show whether the user's text survived or a PDF header replaced it.
        EXPECT_EQ(head, answer == IDNO ? "mine" : "%PDF") << answer;
    }
}

TEST_F(Printing, PreviewRendersThePageAndHidesTheBarsMeanwhile) {
    ViewHarness h(640, 480);
    UseA4(h);
    PaperLine(h, 20, 30, 120, 30);
    // The scroll bar may be absent; its visibility is recorded so the preview can be shown to
    // restore it.
    CScrollBar* bar = h.view->GetScrollBarCtrl(0);
    const bool barShown = bar && bar->IsWindowVisible();
    DialogRunner runner;
    h.view->SendCommand(57609);
    EXPECT_TRUE(runner.Opened(kPrintPreviewDialogId));
    if (bar) {
        EXPECT_EQ(bar->IsWindowVisible() != FALSE, barShown);
    }
    MCadView screen(&h.doc.GetPaperInfo());
    screen.SetScale(nullptr, h.view->zoom);
    EXPECT_DOUBLE_EQ(h.view->unitScaleX, screen.unitScaleX);
    // Its Print is the program's print command with the program's dialog.
    runner.Script(kPrintPreviewDialogId, DialogScript());
    runner.Script(1538, DialogScript().Cancel());
    h.view->SendCommand(57609);
    EXPECT_EQ(runner.OpenedIds(),
              (std::vector<unsigned>{kPrintPreviewDialogId, kPrintPreviewDialogId, 1538}));
}

// Before, 印刷(P) and 縮小(O) did not answer Alt+P and Alt+O.
TEST_F(Printing, ThePreviewsButtonsAnswerAltAndTheirLetter) {
    double shown = 0, smaller = 0;
    // A zero timer runs once the modal preview's event loop is running, so the active modal widget
    // is the preview window.
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        auto* preview = window->findChild<QPrintPreviewWidget*>();
        window->activateWindow();
        QApplication::processEvents();
        // The zoom is read before Alt+O, so shrinking shows as a smaller factor.
        shown = preview->zoomFactor();
        // Through the toolkit's shortcut map, as a user's keys go.
        QTest::keyClick(window, Qt::Key_O, Qt::AltModifier);
        smaller = preview->zoomFactor();
        QTest::keyClick(window, Qt::Key_P, Qt::AltModifier);
        if (window->isVisible()) window->close();  // the test ends either way
    });
    // One page that draws nothing suffices; only the buttons' keys are tested.
    const auto blank = [](CDC&, int) {};
    // IDOK is the result the preview gives after Alt+P.
    EXPECT_EQ(RunPrintPreview(1, blank, nullptr), IDOK);
    EXPECT_LT(smaller, shown);
}

namespace {

// A frame 10 mm inside the edges of an A4 landscape sheet at 1 : 1.
void LandscapeFrame(ViewHarness& h) {
    h.doc.SetPaper(MPaperSizeInfo("A4", "297mm×210mm", 297, 210), MPaperScaleInfo("1 : 1", 1.0), TRUE);
    h.view->SetPaperInfo(&h.doc.GetPaperInfo());
    h.view->OnInitialUpdate();
    // The corners are 10 mm from each edge of the 297 × 210 sheet: x 10 and 287, y 10 and 200.
    const double x[] = {10, 287, 287, 10};
    const double y[] = {10, 10, 200, 200};
    const auto doc = [&h](double px, double yDown) {
        const MFloatRect r = h.view->PaperToDocRect(MFloatRect(px, -yDown, px, -yDown));
        return MFloatPoint(r.left, r.bottom);
    };
    for (int i = 0; i < 4; ++i) {
        // The modulo joins the fourth corner back to the first, closing the frame.
        const MFloatPoint a = doc(x[i], y[i]), b = doc(x[(i + 1) % 4], y[(i + 1) % 4]);
        h.AddLine(a.x, a.y, b.x, b.y);
    }
}

// The first page of the PDF rendered at 10 pixels per millimetre-ish (pdftoppm at 254 dpi); an
// empty image when poppler-utils is not installed.
QImage RenderPdf(const std::string& pdf, const std::string& dir) {
    const std::string prefix = dir + "/render";
    // At 254 dpi one millimetre is 254 / 25.4 = 10 pixels. With -singlefile the tool writes
    // prefix.png with no page number.
    const std::string command = "pdftoppm -r 254 -png -singlefile '" + pdf + "' '" + prefix + "' 2>/dev/null";
    // A non-zero exit, whether the tool is missing or the run failed, gives an empty image that
    // callers test with isNull.
    if (std::system(command.c_str()) != 0) return QImage();
    return QImage(QString::fromStdString(prefix + ".png"));
}

// Looks for a pixel of grey below 128 in the 9 × 9 square around the point, skipping positions
// outside the image.
bool DarkNear(const QImage& image, int x, int y) {
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
                qGray(image.pixel(px, py)) < 128)
                return true;
        }
    return false;
}

}  // namespace

TEST_F(Printing, ALandscapeSheetPrintsOnALandscapePageWithTheWholePrintArea) {
    ViewHarness h(640, 480);
    LandscapeFrame(h);
    EXPECT_TRUE(AfxGetPrinterSettings().landscape) << "the printer takes the sheet's orientation";
    const MFloatRect area = h.view->GetPrintArea();
    // With the 5 mm margin the landscape area is 287 × 200 (297 − 10, 210 − 10).
    EXPECT_NEAR(area.right - area.left, 287, 0.5);
    EXPECT_NEAR(area.top - area.bottom, 200, 0.5);

    h.view->SendCommand(57608);
    const pdftest::PdfPage page = pdftest::ReadPdf(AfxGetPrinterSettings().outputFile);
    ASSERT_TRUE(page.ok);
    EXPECT_NEAR(page.widthMm, 297, kTolerance);
    EXPECT_NEAR(page.heightMm, 210, kTolerance);
    // All four sides of the frame are on the page where the sheet has them.
    int sides = 0;
    for (const pdftest::Stroke& s : page.strokes) {
        const bool horizontal = std::fabs(s.y1 - s.y2) < kTolerance;
        // Horizontal strokes are placed by their y, the others by their x.
        const double at = horizontal ? s.y1 : s.x1;
        for (double edge : horizontal ? std::vector<double>{10, 200} : std::vector<double>{10, 287})
            if (std::fabs(at - edge) < kTolerance && std::hypot(s.x2 - s.x1, s.y2 - s.y1) > 150) ++sides;
    }
    EXPECT_EQ(sides, 4);

    const QImage image = RenderPdf(AfxGetPrinterSettings().outputFile, dir);
    if (image.isNull())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed: the rendering is not checked";
    EXPECT_GT(image.width(), image.height());
    // The pixels per millimetre come from the image width, about 10 at 254 dpi.
    const double perMm = image.width() / 297.0;
    // The four points are the middles of the left, right, top and bottom sides.
    for (const auto& [x, y] : {std::pair{10.0, 105.0}, {287.0, 105.0}, {148.0, 10.0}, {148.0, 200.0}})
        EXPECT_TRUE(DarkNear(image, static_cast<int>(x * perMm), static_cast<int>(y * perMm)))
            << x << "," << y;
}

TEST_F(Printing, AnOrientationChosenInTheDialogWinsAndANewDrawingFollowsItsSheetAgain) {
    ViewHarness h(640, 480);
    LandscapeFrame(h);
    DialogRunner runner;
    // Dialog 1539 is the setup dialog, and button 1056 selects portrait.
    runner.Script(1539, DialogScript().Click(1056).Ok());  // portrait
    MPrintBWDialog setup(TRUE, 0, nullptr);
    setup.DoModal();
    EXPECT_FALSE(AfxGetPrinterSettings().landscape);
    EXPECT_TRUE(AfxGetPrinterSettings().orientationChosen);
    // The view rereads the printer, so the PDF page is 210 mm wide despite the landscape sheet.
    h.view->OnPrinterChanged();
    h.view->SendCommand(57608);
    const pdftest::PdfPage page = pdftest::ReadPdf(AfxGetPrinterSettings().outputFile);
    EXPECT_NEAR(page.widthMm, 210, kTolerance);
    // Setting up the drawing again makes the printer follow the sheet's landscape orientation.
    h.view->OnInitialUpdate();
    EXPECT_TRUE(AfxGetPrinterSettings().landscape);
}

TEST_F(Printing, APrinterSetupChangeMovesThePrintAreaBackOntoTheSheet) {
    ViewHarness h(640, 480);
    UseA4(h);
    // The printer is turned landscape on an upright sheet; the area moves back to (5, −5) and
    // widens to 287.
    AfxGetPrinterSettings().landscape = TRUE;
    AfxGetPrinterSettings().orientationChosen = TRUE;
    h.view->OnPrinterChanged();
    const MFloatRect area = h.view->GetPrintArea();
    EXPECT_NEAR(area.left, 5, 0.1);
    EXPECT_NEAR(area.top, -5, 0.1);
    EXPECT_NEAR(area.right - area.left, 287, 0.5);
    // The same page again keeps a centre the user has moved.
    h.view->m_printCentre = MFloatPoint(150, -100);
    h.view->OnPrinterChanged();
    EXPECT_EQ(h.view->m_printCentre, MFloatPoint(150, -100));
    // A printer that is not there leaves no page; before, the next page was centred on the sheet's
    // corner until the program restarted.
    AfxGetPrinterSettings().printerName = "gone";
    // A printer that cannot be found gives a page width of 0.
    h.view->UpdatePrinterPage(TRUE);
    EXPECT_EQ(h.view->m_pageWidth, 0.0);
    AfxGetPrinterSettings().printerName.clear();
    h.view->UpdatePrinterPage(TRUE);
    // Once the name is cleared, the page returns with the area at the sheet's corner plus the
    // margin.
    EXPECT_NEAR(h.view->GetPrintArea().left, 5, 0.1);
    EXPECT_NEAR(h.view->GetPrintArea().top, -5, 0.1);
}

// Before, every page was A4 whatever the printer's own paper, and the PDF file's whatever the sheet.
TEST_F(Printing, APrinterStartsFromItsOwnPaperAndThePdfFileFromTheSheets) {
    // The page is 289 × 408: 297 minus the two 4 mm values and 420 minus the two 6 mm values, as
    // the checks below show.
    const CPrinterPaper a3{"A3", 297, 420, 4, 6, 4, 6}, a4{"A4", 210, 297, 4, 6, 4, 6};
    const CPrintServerAnswer server{CPrintServerAnswer::kAnswered,
                                    "print.example",
                                    {{"office", TRUE, "", "A3", {a4, a3}},
                                     {"PDF", TRUE, "", "A4", {a4}},
                                     {"closed", FALSE, "Rejecting Jobs", "A4", {a4}}},
                                    "office"};
    // The override lasts for this test only, and every ask of the server gets the fixed answer.
    const CProgramSlot<PrintServerStandIn>::Override standIn(AfxPrintServerStandInSlot(),
                                                             [&] { return server; });
    ViewHarness h(640, 480);
    UseA4(h);
    AfxGetPrinterSettings() = CPrinterSettings();
    // With a default pending, resolving takes the server's default queue, "office".
    AfxGetPrinterSettings().defaultPending = TRUE;
    EXPECT_TRUE(AfxResolveDefaultPrinter());
    EXPECT_EQ(AfxGetPrinterSettings().printerName, "office");
    h.view->OnPrinterChanged();
    EXPECT_NEAR(h.view->m_pageWidth, 297 - 8, 0.4);
    EXPECT_NEAR(h.view->m_pageHeight, 420 - 12, 0.4);

    // The setup dialog offers the printer's papers, and tells the program's PDF file from a queue
    // of that name.
    std::vector<std::string> printers, papers;
    // Collects a combo box's entries; a missing combo leaves the list empty.
    const auto texts = [](CDialog& d, int id, std::vector<std::string>& out) {
        auto* combo = d.GetDlgItemAs<CComboBox>(id);
        for (int i = 0; combo && i < combo->GetCount(); ++i)
            out.push_back(combo->GetLBText(i));
    };
    DialogRunner runner;
    runner.Script(1539, DialogScript()
                            .Do([&](CDialog& d) { texts(d, 1139, printers), texts(d, 1137, papers); })
                            .Select(1139, 2)
                            .Ok());
    MPrintBWDialog(TRUE, 0, nullptr).DoModal();
    EXPECT_EQ(papers, (std::vector<std::string>{"A4", "A3"}));
    // Selecting entry 2 leaves the printer name "PDF", so it is the queue; entry 0 must read
    // differently from it.
    ASSERT_EQ(printers.size(), 4u);
    EXPECT_NE(printers[0], printers[2]);
    EXPECT_EQ(AfxGetPrinterSettings().printerName, "PDF");

    // A queue that refuses jobs fails the print and says so.
    MessageBoxRecorder boxes;
    AfxGetPrinterSettings().printerName = "closed";
    // A queue that does not accept jobs fails the print with one box: the refusal, then the
    // server's reason.
    EXPECT_FALSE(h.view->OnFilePrint(TRUE));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text,
              AfxFormatString1(IDS_PRINTER_REFUSES_JOBS, "closed") + "\nRejecting Jobs");

    // The PDF file takes the sheet's paper: an A3 drawing gives an A3 page.
    AfxGetPrinterSettings() = CPrinterSettings();
    AfxGetPrinterSettings().outputFile = dir + "/a3.pdf";
    h.doc.SetPaper(MPaperSizeInfo("A3", "420mm×297mm", 420, 297), MPaperScaleInfo("1 : 1", 1.0), TRUE);
    h.view->OnInitialUpdate();
    h.view->SendCommand(57608);
    const pdftest::PdfPage page = pdftest::ReadPdf(dir + "/a3.pdf");
    EXPECT_NEAR(page.widthMm, 420, kTolerance);
    EXPECT_NEAR(page.heightMm, 297, kTolerance);
}

// Before, the toolkit sent every job and reported none: a job refused as it was made (a quota) or
// as its document came, or never answered, was printed; a password was asked in the toolkit's
// English box, again after Cancel; and a paused queue took the job without a word.
TEST_F(Printing, AJobIsPrintedOnlyWhenTheServerTookItAndOtherwiseToldWhy) {
    const FakePrintServer server;
    // The job-silence bound is overridden for this test; each row must still finish within 3
    // seconds.
    const CProgramSlot<int>::Override silence(AfxPrintJobSilenceSlot(), 500);
    const std::string failed = AfxLoadString(IDS_PRINT_FAILED) + "\n";
    const struct {
        const char* queue;
        const char* password;  // typed in the password box; empty: its Cancel; null: no box
        bool cancel;           // the progress box's Cancel
        bool printed;
        std::string told;
    } rows[] = {
        {"office", nullptr, false, true, ""},
        {"quota", nullptr, false, false,
         AfxFormatString1(IDS_PRINTER_REFUSES_JOBS, "quota") + "\nQuota limit reached."},
        {"fussy", nullptr, false, false,
         AfxFormatString1(IDS_PRINTER_REFUSES_JOBS, "fussy") + "\nUnsupported document-format"},
        {"mute", nullptr, false, false, failed + AfxFormatString1(IDS_PRINTER_NO_ANSWER, server.Address())},
        {"mute", nullptr, true, false, AfxLoadString(IDS_PRINT_CANCELLED)},
        {"locked", "", false, false, failed + AfxFormatString1(IDS_PRINTER_WANTS_PASSWORD, "locked")},
        {"locked", "wrong", false, false,
         failed + AfxFormatString1(IDS_PRINTER_PASSWORD_REFUSED, server.Address())},
        {"locked", FakePrintServer::kPassword, false, true, ""},
        {"paused", nullptr, false, true, AfxFormatString1(IDS_PRINTER_PAUSED, "paused") + "\nPaused"},
    };
    ViewHarness h(640, 480);
    UseA4(h);
    // Two copies, so a completed job must carry "copies" 2.
    AfxGetPrinterSettings().copies = 2;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.queue) + (row.cancel ? " cancelled" : ""));
        AfxGetPrinterSettings().printerName = row.queue;
        // The job count before the print tells whether this row made a new job.
        const std::size_t jobs = server.Jobs().size();
        DialogRunner runner;
        DialogScript asked;
        asked.SetText(IDC_PRINT_USER, FakePrintServer::kUser)
            .SetText(IDC_PRINT_PASSWORD, row.password ? row.password : "");
        // The password box is scripted only when the row has a password: OK for a non-empty one,
        // Cancel for an empty one.
        if (row.password) runner.Script(IDD_PRINT_PASSWORD, *row.password ? asked.Ok() : asked.Cancel());
        // An empty script for the progress box gives its Cancel.
        if (row.cancel) runner.Script(kPrintProgressDialogId, DialogScript());
        MessageBoxRecorder boxes;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(h.view->OnFilePrint(TRUE) != FALSE, row.printed);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        std::string told;
        for (const MessageBoxRecorder::Entry& box : boxes.Messages())
            told += (told.empty() ? "" : "|") + box.text;
        EXPECT_EQ(told, row.told);
        EXPECT_EQ(runner.Opened(IDD_PRINT_PASSWORD), row.password != nullptr);
        // Dialogs opened: the password box when asked, plus the progress box when it is cancelled.
        EXPECT_EQ(runner.Dialogs().size(), (row.password ? 1u : 0u) + (row.cancel ? 1u : 0u));
        const std::vector<FakePrintServer::Job> made = server.Jobs();
        // A job counts only if it is new and its document arrived; a job refused before its
        // document is not complete.
        const bool complete = made.size() > jobs && !made.back().document.empty();
        EXPECT_EQ(complete, row.printed);
        if (complete) {
            EXPECT_EQ(made.back().document.substr(0, 5), "%PDF-");
            EXPECT_EQ(made.back().attributes.at("media"), "A4");
            EXPECT_EQ(made.back().attributes.at("copies"), "2");
        }
    }
}

// Before, the print dialog, printing and preview all waited on such a server, again and again; a
// PDF named without a folder went to the program's working folder, not beside the drawing; the
// window stood still while the server was asked, and messages named it without its port.
TEST_F(Printing, AServerThatNeverAnswersIsToldAndThePdfFileNeedsNone) {
    const FakePrintServer mute(FakePrintServer::kMute);
    const CProgramSlot<int>::Override bound(AfxPrintServerTimeoutSlot(), 300);
    ViewHarness h(640, 480);
    UseA4(h);
    PaperLine(h, 20, 30, 120, 30);
    DialogRunner runner;
    // Printing to the PDF file and previewing must not ask the mute server.
    h.view->SendCommand(57608);
    h.view->SendCommand(57609);
    EXPECT_FALSE(mute.Asked()) << "the PDF file and its preview ask no server";
    MessageBoxRecorder boxes;
    // With the drawing saved in the temporary folder, a bare name such as told.pdf is placed
    // beside it.
    h.doc.SetPathName(dir + "/plan.qfd", FALSE);
    runner.Script(1538, DialogScript().SetText(1152, "told.pdf").Ok());
    bool turned = false;
    // The timer fires only if events keep running while the dialog's command waits on the server.
    QTimer::singleShot(50, [&] { turned = true; });
    h.view->SendCommand(57607);
    EXPECT_TRUE(turned) << "the window's events wait for the server";
    EXPECT_EQ(AfxGetPrinterSettings().outputFile, dir + "/told.pdf");
    EXPECT_TRUE(std::filesystem::exists(dir + "/told.pdf"));
    const std::string silent = AfxFormatString1(IDS_PRINTER_NO_ANSWER, mute.Address());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text, silent);
    AfxGetPrinterSettings().printerName = "office";
    // A named printer on the mute server fails with the unavailable message followed by the
    // no-answer text.
    EXPECT_FALSE(h.view->OnFilePrint(TRUE));
    EXPECT_EQ(boxes.Messages().back().text,
              AfxFormatString1(IDS_PRINTER_UNAVAILABLE, "office") + "\n" + silent);
}
