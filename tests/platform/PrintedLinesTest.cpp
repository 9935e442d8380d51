// Lines on a printer's page and on an image: every line keeps its own colour and width, whatever
// was drawn or saved and restored between them; a printer's page takes only the points that
// change a line.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/PrintedRuns.h"
#include "platform/gdi/QtGdi.h"
#include "platform/ui/Print.h"
#include "tests/support/TestSupport.h"
#include "tests/view/output/PdfTestSupport.h"

namespace {

// kGreen's 128 becomes the fraction 128/255 on the page, which is why ExpectColour compares with a
// tolerance.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// One stroke operator of a page: the colour and width in force and the points of its path.
struct PrintedStroke {
    // Components from 0 to 1, as written by SCN; black until an SCN sets them.
    std::array<double, 3> colour{0, 0, 0};
    // Starts at 1.0, the PDF default, so a stroke with no w before it reads as width 1.
    double width = 1.0;
    std::vector<std::array<double, 2>> points;
    // Counts the m operators of the path, one per subpath.
    int subpaths = 0;
    // Set once W or W* appears in the current graphics state; only a Q back to an earlier state
    // clears it.
    bool clipped = false;
};

// The strokes of the page's content streams in order, in the content's own units.
std::vector<PrintedStroke> ReadStrokes(const std::string& pdf) {
    std::ifstream in(pdf, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<PrintedStroke> strokes;
    // start is 7 bytes past the keyword, the first byte of the stream's data.
    for (std::size_t at = 0; (at = file.find("stream\n", at)) != std::string::npos;) {
        const std::size_t start = at + 7, end = file.find("endstream", start);
        // Page content only: fonts and images come with a type or more lengths.
        const std::size_t dict = file.rfind("<<", at);
        const std::string head = file.substr(dict, at - dict);
        // Moving at forward before the checks makes the next search begin past this keyword even
        // when the stream is skipped.
        at = start;
        if (end == std::string::npos) break;
        if (head.find("/Type") != std::string::npos || head.find("/Subtype") != std::string::npos ||
            head.find("/Length1") != std::string::npos)
            continue;
        // The inflated content is split on whitespace; numbers gather as operands until an
        // operator token arrives.
        std::istringstream tokens(pdftest::Inflate(file.substr(start, end - start)));
        PrintedStroke state, path;
        std::vector<PrintedStroke> saved;
        std::vector<double> operands;
        for (std::string t; tokens >> t;) {
            char* endp = nullptr;
            const double v = std::strtod(t.c_str(), &endp);
            // A token strtod consumes to its end is a number; any other token is an operator, and
            // the operands are cleared after it.
            if (*endp == '\0') {
                operands.push_back(v);
                continue;
            }
            const std::size_t n = operands.size();
            // q and Q model the graphics state stack; a Q with nothing saved is ignored.
            if (t == "q") saved.push_back(state);
            if (t == "Q" && !saved.empty()) state = saved.back(), saved.pop_back();
            // The last three operands of SCN give the colour, the last operand of w the width.
            if (t == "SCN" && n >= 3) state.colour = {operands[n - 3], operands[n - 2], operands[n - 1]};
            if (t == "w" && n >= 1) state.width = operands[n - 1];
            if (t == "W" || t == "W*") state.clipped = true;
            // Only m and l add points, so curve segments add none of their control points; each m
            // also counts a subpath.
            if ((t == "m" || t == "l") && n >= 2) path.points.push_back({operands[n - 2], operands[n - 1]});
            if (t == "m") ++path.subpaths;
            if (t == "S") {
                // A stroke takes the colour, width and clip in force when S runs, not when its
                // points were added.
                path.colour = state.colour, path.width = state.width, path.clipped = state.clipped;
                strokes.push_back(path);
            }
            // S, n, f and f* end the path, so its points never carry into the next stroke.
            if (t == "S" || t == "n" || t == "f" || t == "f*") path = PrintedStroke();
            operands.clear();
        }
    }
    return strokes;
}

// Each channel is divided by 255, e.g. 128 gives about 0.50196.
std::array<double, 3> Components(COLORREF c) {
    return {GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0};
}

void ExpectColour(const PrintedStroke& s, COLORREF c) {
    const std::array<double, 3> want = Components(c);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(s.colour[i], want[i], 1e-6) << "component " << i;
}

// Each test draws on a printer DC that writes one PDF to a temp file; the global printer settings
// are saved in SetUp and put back in TearDown.
class PrintedLines : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        m_saved = AfxGetPrinterSettings();
        pdf = MakeTempDir("printed_lines") + "/page.pdf";
        CPrinterSettings settings;
        settings.outputFile = pdf;
        // An ASSERT in SetUp stops the test if the printer DC cannot be made or the document or
        // page cannot start.
        ASSERT_TRUE(dc.CreatePrinterDC(settings));
        ASSERT_GT(dc.StartDoc("lines"), 0);
        ASSERT_GT(dc.StartPage(), 0);
    }
    void TearDown() override { AfxGetPrinterSettings() = m_saved; }
    // Strokes are read from the file only after EndPage and EndDoc, so each test calls this once,
    // after all its drawing.
    std::vector<PrintedStroke> Finish() {
        dc.EndPage();
        dc.EndDoc();
        return ReadStrokes(pdf);
    }
    void Line(int x0, int y0, int x1, int y1) {
        dc.MoveTo(x0, y0);
        dc.LineTo(x1, y1);
    }

    CPrinterDC dc;
    std::string pdf;
    CPrinterSettings m_saved;
};

}  // namespace

TEST_F(PrintedLines, ColoursAndWidthsChangingFromLineToLineAllReachThePage) {
    CPen red(PS_SOLID, 1, kRed), wideBlue(PS_SOLID, 24, kBlue), green(PS_SOLID, 1, kGreen);
    CPen* old = dc.SelectObject(&red);
    Line(100, 100, 900, 100);
    dc.SelectObject(&wideBlue);
    Line(100, 200, 900, 200);
    dc.SelectObject(&red);
    Line(100, 300, 900, 300);
    // A text between lines saves and restores the painter's state.
    dc.TextOut(100, 400, "A");
    Line(100, 500, 900, 500);
    // The line after RestoreDC is expected red, not green: restoring brings back the pen selected
    // before SaveDC.
    const int level = dc.SaveDC();
    dc.SelectObject(&green);
    Line(100, 600, 900, 600);
    dc.RestoreDC(level);
    Line(100, 700, 900, 700);
    dc.SelectObject(&wideBlue);
    Line(100, 800, 900, 800);
    dc.SelectObject(old);
    Line(100, 900, 900, 900);

    const std::vector<PrintedStroke> strokes = Finish();
    ASSERT_EQ(strokes.size(), 8u);
    // The last line uses the pen selected before the test and is expected black; pens 1 wide are
    // expected at width 0.
    const COLORREF colours[] = {kRed, kBlue, kRed, kRed, kGreen, kRed, kBlue, 0};
    const double widths[] = {0, 24, 0, 0, 0, 0, 24, 0};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        ExpectColour(strokes[i], colours[i]);
        EXPECT_EQ(strokes[i].width, widths[i]);
    }
}

// More pens than the page keeps at hand, each coming back after all the others: every line is
// drawn in its own colour and width all the same.
TEST_F(PrintedLines, PensTakingTurnsBeyondThoseKeptAtHandEachReachThePage) {
    // For i below 600, red is i%256 and blue is 0, 40 or 80 by i/256, so every pen's colour
    // differs from every other's.
    const auto colourOf = [](int i) { return RGB(i % 256, (i * 7) % 256, i / 256 * 40); };
    const int kPens = 600;
    // In the second round each pen comes back after the other 599, so stroke k belongs to pen k %
    // kPens.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < kPens; ++i) {
            CPen pen(PS_SOLID, i % 3 == 0 ? 24 : 1, colourOf(i));
            CPen* old = dc.SelectObject(&pen);
            Line(100, 100 + i * 5, 900, 100 + i * 5);
            dc.SelectObject(old);
        }
    }
    const std::vector<PrintedStroke> strokes = Finish();
    ASSERT_EQ(strokes.size(), 2u * kPens);
    for (std::size_t k = 0; k < strokes.size(); ++k) {
        const int i = static_cast<int>(k) % kPens;
        SCOPED_TRACE("line " + std::to_string(k));
        ExpectColour(strokes[k], colourOf(i));
        // Every third pen is 24 wide, the others print at width 0.
        EXPECT_EQ(strokes[k].width, i % 3 == 0 ? 24 : 0);
    }
}

TEST_F(PrintedLines, TheRunsOfOneCallShareAStrokeAndKeepOnlyTheirCorners) {
    CPen red(PS_SOLID, 1, kRed);
    dc.SelectObject(&red);
    // A staircase with straight stretches of several points, a repeated point, a turn back on
    // itself and a closed ring.
    const POINT points[] = {{100, 100}, {110, 100}, {120, 100}, {120, 100}, {130, 100}, {130, 110},
                            {130, 120}, {140, 130}, {150, 140}, {200, 200}, {300, 200}, {200, 200},
                            {500, 500}, {600, 500}, {600, 600}, {500, 500}};
    // The 16 points split into the staircase (9), the turn back (3) and the ring (4).
    const int counts[] = {9, 3, 4};
    dc.PolyPolyline(points, counts, 3);

    const std::vector<PrintedStroke> strokes = Finish();
    // One PolyPolyline call gives one stroke with a subpath per run.
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].subpaths, 3);
    // The diagonal keeps its middle point: only horizontal and vertical stretches are joined.
    EXPECT_EQ(strokes[0].points.size(), 5u + 3u + 4u);
}

TEST_F(PrintedLines, LinesOfOnePenShareAStrokeUntilTheClipChanges) {
    CPen red(PS_SOLID, 1, kRed);
    dc.SelectObject(&red);
    Line(100, 100, 900, 100);
    Line(100, 200, 900, 200);
    // The new clip starts a second stroke with W; SelectClipRgn(nullptr) drops the clip, so the
    // last line starts a third, unclipped stroke.
    dc.IntersectClipRect(0, 0, 500, 5000);
    Line(100, 300, 900, 300);
    Line(100, 400, 900, 400);
    dc.SelectClipRgn(nullptr);
    Line(100, 500, 900, 500);

    const std::vector<PrintedStroke> strokes = Finish();
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_EQ(strokes[0].subpaths, 2);
    EXPECT_FALSE(strokes[0].clipped);
    EXPECT_EQ(strokes[1].subpaths, 2);
    EXPECT_TRUE(strokes[1].clipped);
    EXPECT_EQ(strokes[2].subpaths, 1);
    EXPECT_FALSE(strokes[2].clipped);
    for (const PrintedStroke& s : strokes)
        ExpectColour(s, kRed);
}

TEST_F(PrintedLines, CurvesJoinTheLinesOfTheirPenAndAnotherPenStartsAStroke) {
    CPen red(PS_SOLID, 1, kRed), blue(PS_SOLID, 1, kBlue);
    dc.SelectObject(&red);
    Line(100, 100, 900, 100);
    const POINT curve[] = {{100, 200}, {300, 100}, {500, 300}, {900, 200}};
    // A curve with the same pen joins the red stroke as its second subpath; the blue curve starts
    // its own stroke, and red after it starts a third rather than rejoining the first.
    dc.PolyBezier(curve, 4);
    dc.SelectObject(&blue);
    dc.PolyBezier(curve, 4);
    dc.SelectObject(&red);
    Line(100, 300, 900, 300);

    const std::vector<PrintedStroke> strokes = Finish();
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_EQ(strokes[0].subpaths, 2);
    ExpectColour(strokes[0], kRed);
    EXPECT_EQ(strokes[1].subpaths, 1);
    ExpectColour(strokes[1], kBlue);
    ExpectColour(strokes[2], kRed);
}

TEST_F(PrintedLines, LinesWaitingAtANewPageStayOnTheirOwnPage) {
    CPen red(PS_SOLID, 1, kRed);
    dc.SelectObject(&red);
    Line(100, 100, 900, 100);
    // The first line must reach the first page before it ends; ReadStrokes reads every content
    // stream, so both pages' strokes come back in order.
    dc.EndPage();
    ASSERT_GT(dc.StartPage(), 0);
    Line(100, 200, 900, 200);

    const std::vector<PrintedStroke> strokes = Finish();
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].subpaths, 1);
    EXPECT_EQ(strokes[1].subpaths, 1);
}

TEST(PrintedRun, KeepsTheEndsAndEveryCornerAndDropsWhatOnlyContinuesAStretch) {
    // Trace: (0,0) to (2,0) is one stretch, the repeated (2,0) goes, (2,3) ends the vertical,
    // (1,3) is a corner, (2,3) turns back, and the last repeat goes: 5 points.
    const GdiPointF run[] = {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 1}, {2, 3}, {1, 3}, {2, 3}, {2, 3}};
    std::vector<GdiPointF> out{{-5, -5}};
    // The point already in out stays in front: the run is appended and the count returned is of
    // points added.
    ASSERT_EQ(AppendPrintedRun(run, 9, out), 5);
    const std::vector<std::array<double, 2>> want = {{-5, -5}, {0, 0}, {2, 0}, {2, 3}, {1, 3}, {2, 3}};
    ASSERT_EQ(out.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(out[i].x, want[i][0]) << i;
        EXPECT_EQ(out[i].y, want[i][1]) << i;
    }
    // A run that goes nowhere comes back as its one point.
    const GdiPointF dot[] = {{4, 4}, {4, 4}, {4, 4}};
    out.clear();
    // Identical points give their one point; a count of 0 appends nothing and returns 0.
    EXPECT_EQ(AppendPrintedRun(dot, 3, out), 1);
    EXPECT_EQ(AppendPrintedRun(dot, 0, out), 0);
}

namespace {

// The line as the sequence of every point it passes on the grid of halves, with no point twice in
// a row: the same for two runs exactly when they stroke the same line the same way.
std::vector<std::array<double, 2>> Trace(const std::vector<GdiPointF>& run) {
    // An axis-parallel segment is cut into 2*(|dx|+|dy|) steps: (0,0) to (2,0) adds (0.5,0),
    // (1,0), (1.5,0), then (2,0). A diagonal segment is not cut, so a diagonal's middle point must
    // survive to match.
    std::vector<std::array<double, 2>> trace;
    const auto add = [&](double x, double y) {
        if (trace.empty() || trace.back()[0] != x || trace.back()[1] != y) trace.push_back({x, y});
    };
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (i > 0 && (run[i].x == run[i - 1].x || run[i].y == run[i - 1].y)) {
            // A zero-length segment gives 0 steps and adds nothing but its point, which add drops
            // when it repeats the last.
            const double steps = 2 * (std::abs(run[i].x - run[i - 1].x) + std::abs(run[i].y - run[i - 1].y));
            for (int k = 1; k < steps; ++k)
                add(run[i - 1].x + (run[i].x - run[i - 1].x) * k / steps,
                    run[i - 1].y + (run[i].y - run[i - 1].y) * k / steps);
        }
        add(run[i].x, run[i].y);
    }
    return trace;
}

}  // namespace

TEST(PrintedRun, RandomRunsTraceTheSameLineWithFewerPoints) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> step(-1, 1), length(1, 60), halves(0, 3);
    std::size_t before = 0, after = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        // The run starts at a point with each coordinate in -1, 0 or 1.
        std::vector<GdiPointF> run{{double(step(rng)), double(step(rng))}};
        const int n = length(rng);
        for (int j = 1; j < n; ++j) {
            // Mostly unit steps along an axis, as small round outlines on whole pixels are; some
            // diagonal, some standing still, some of half a pixel.
            const double unit = halves(rng) == 0 ? 0.5 : 1.0;
            GdiPointF p = run.back();
            if (halves(rng) == 0)
                p.x += unit * step(rng), p.y += unit * step(rng);
            else if (halves(rng) < 2)
                p.x += unit * step(rng);
            else
                p.y += unit * step(rng);
            run.push_back(p);
        }
        std::vector<GdiPointF> printed;
        AppendPrintedRun(run.data(), int(run.size()), printed);
        // ASSERT stops at the first trial whose printed run strokes a different line.
        ASSERT_EQ(Trace(printed), Trace(run)) << "trial " << trial;
        EXPECT_EQ(printed.front().x, run.front().x);
        EXPECT_EQ(printed.back().y, run.back().y);
        before += run.size(), after += printed.size();
    }
    // Over all 2000 trials the printed runs must hold fewer than three quarters of the points.
    EXPECT_LT(after, before * 3 / 4);
}

TEST(ImageLines, ColoursAndWidthsChangingFromLineToLineAllReachTheImage) {
    CDC dc;
    ASSERT_TRUE(dc.CreateImageDC(120, 120));
    dc.FillSolidRect(0, 0, 120, 120, kWhite);
    CPen red(PS_SOLID, 1, kRed), wideBlue(PS_SOLID, 5, kBlue), green(PS_SOLID, 3, kGreen);
    dc.SelectObject(&wideBlue);
    dc.MoveTo(10, 10), dc.LineTo(110, 10);
    dc.SelectObject(&red);
    dc.MoveTo(10, 30), dc.LineTo(110, 30);
    dc.TextOut(10, 40, "A");
    dc.SelectObject(&green);
    dc.MoveTo(10, 70), dc.LineTo(110, 70);
    const int level = dc.SaveDC();
    dc.SelectObject(&wideBlue);
    dc.MoveTo(10, 90), dc.LineTo(110, 90);
    dc.RestoreDC(level);
    dc.MoveTo(10, 110), dc.LineTo(110, 110);

    // The 5-wide blue line at y=10 reaches y=12.
    EXPECT_EQ(dc.GetPixel(60, 12), kBlue);
    EXPECT_EQ(dc.GetPixel(60, 30), kRed);
    // The 1-wide red line at y=30 covers that row only.
    EXPECT_EQ(dc.GetPixel(60, 31), kWhite);
    // The 3-wide green line at y=70 reaches 71 but not 72.
    EXPECT_EQ(dc.GetPixel(60, 71), kGreen);
    EXPECT_EQ(dc.GetPixel(60, 72), kWhite);
    EXPECT_EQ(dc.GetPixel(60, 92), kBlue);
    // After RestoreDC the pen is green again, not the wide blue selected after SaveDC.
    EXPECT_EQ(dc.GetPixel(60, 111), kGreen);
    EXPECT_EQ(dc.GetPixel(60, 113), kWhite);
}
