// Round outlines on contexts that keep curves (printers): the pieces that stand for circles, arcs
// and ellipses, and which outlines go as curves and which keep their vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/CadView.h"
#include "model/PaperInfo.h"
#include "model/geometry/Geometry.h"
#include "model/render/BezierOutline.h"
#include "model/settings/LineStyle.h"
#include "model/shapes/curves/ArcShape.h"
#include "model/shapes/curves/CircleShape.h"
#include "model/shapes/curves/EllipseShape.h"
#include "model/shapes/curves/FanShape.h"
#include "platform/gdi/DC.h"
#include "tests/model/render/RecordingBackend.h"
#include "tests/support/TestSupport.h"

namespace {

MFloatPoint PointAt(const MFloatPoint* c, double t) {
    const double u = 1 - t;
    return c[0] * (u * u * u) + c[1] * (3 * u * u * t) + c[2] * (3 * u * t * t) + c[3] * (t * t * t);
}

// How far a point is from the ellipse, as the ellipse's own equation minus one.
double OffEllipse(const MFloatPoint& p, const MFloatPoint& c, double rx, double ry) {
    // Scaled to the unit circle, so a point on the ellipse gives 0; for example (c.x + rx, c.y)
    // gives |1 + 0 - 1| = 0.
    const double x = (p.x - c.x) / rx, y = (p.y - c.y) / ry;
    return std::fabs(x * x + y * y - 1.0);
}

// Paper at 1 : 1, 10 pixels per millimetre, as the renderer tests draw.
class CurveOutline : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        view.SetScale(nullptr, 254.0 / 96.0);
    }

    // A context whose back end records, taking curves as a printer does (or not).
    RecordingBackend* Record(CDC& dc, bool curves = true) {
        // A 4000-pixel-square device at 96 dpi that reports itself as a printer.
        auto backend = std::make_unique<RecordingBackend>(CRect(0, 0, 4000, 4000), 96, true);
        backend->curves = curves;
        RecordingBackend* raw = backend.get();
        // The context takes ownership; the raw pointer stays valid only as long as dc does.
        dc.AttachBackend(std::move(backend), true);
        return raw;
    }
    static int Count(const RecordingBackend& r, RecordingBackend::Call::Kind kind) {
        int n = 0;
        // The comparison adds 1 for each call of that kind.
        for (const auto& c : r.calls)
            n += c.kind == kind;
        return n;
    }
    static const RecordingBackend::Call* FirstCurve(const RecordingBackend& r) {
        // Returns null when nothing was sent as curves.
        for (const auto& c : r.calls)
            if (c.kind == RecordingBackend::Call::Curves) return &c;
        return nullptr;
    }

    MPaperInfo paper{MPaperSizeInfo("A4", "297mm×210mm", 297, 210), MPaperScaleInfo("1 : 1", 1.0), 1, 0};
    MCadView view{&paper};
};

}  // namespace

TEST_F(CurveOutline, ArcPiecesStartAndEndOnTheEllipseAndStayCloseBetween) {
    const MFloatPoint c(12, -7);
    const double rx = 40, ry = 25;
    // The sweeps include a full turn, negative sweeps, and 3.0 and -5.0, which are not whole
    // quarters.
    for (const double sweep : {kPi / 3, kPi / 2, 3.0, 2 * kPi, -kPi / 2, -5.0}) {
        std::vector<MFloatPoint> run;
        AppendArcPieces(run, c, rx, ry, 0.4, sweep);
        // Each cubic piece covers at most a quarter turn. The 1e-9 keeps an exact quarter from
        // counting an extra piece through rounding. Sweep 3.0 gives 3.0 / 1.5708 = 1.91, so 2
        // pieces; -5.0 gives 3.18, so 4 pieces.
        const int pieces = static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9));
        // One start point, then three points (two controls and an end) per piece.
        ASSERT_EQ(run.size(), 1u + 3u * pieces) << sweep;
        EXPECT_LT((run.front() - MFloatPoint(c.x + rx * std::cos(0.4), c.y + ry * std::sin(0.4))).GetLength(),
                  1e-12);
        const double end = 0.4 + sweep;
        EXPECT_LT((run.back() - MFloatPoint(c.x + rx * std::cos(end), c.y + ry * std::sin(end))).GetLength(),
                  1e-12);
        for (std::size_t i = 0; i + 3 < run.size(); i += 3) {
            // Piece ends must lie on the ellipse almost exactly; points between them only
            // approximately, since a cubic only approximates an arc.
            EXPECT_LT(OffEllipse(run[i + 3], c, rx, ry), 1e-12);
            for (const double t : {0.25, 0.5, 0.75})
                EXPECT_LT(OffEllipse(PointAt(&run[i], t), c, rx, ry), 1e-3) << sweep << " " << t;
        }
    }
}

TEST_F(CurveOutline, StraightPiecesJoinARunToTheArcAndCloseIt) {
    std::vector<MFloatPoint> run{{0, 0}};
    AppendArcPieces(run, {0, 0}, 10, 10, 0.0, kPi / 2);
    // The run already holds the centre, so the arc first joins it with a straight piece whose
    // controls are at thirds of the way, 10/3 and 20/3.
    ASSERT_EQ(run.size(), 7u);  // a straight piece out to the arc, then one quarter
    EXPECT_EQ(run[3], MFloatPoint(10, 0));
    EXPECT_NEAR(run[1].x, 10.0 / 3, 1e-12);
    EXPECT_NEAR(run[2].x, 20.0 / 3, 1e-12);
    EXPECT_EQ(run[1].y, 0.0);
    // Three more points take the run back to its first point and close it.
    AppendLinePiece(run, run.front());
    ASSERT_EQ(run.size(), 10u);
    EXPECT_EQ(run.back(), MFloatPoint(0, 0));
}

TEST_F(CurveOutline, PlainRoundOutlinesGoToAPrinterAsCurves) {
    MCircleShape circle;
    circle.SetCircle(20, -20, 10);
    MCircleArcShape arc;
    arc.SetArc(50, -20, 10, 0.5, 2.5);
    MCircleArcShape chord;
    chord.SetArc(80, -20, 10, 0.5, 5.0);
    chord.SetClosed(TRUE);
    MCircleFanShape fan;
    fan.SetArc(110, -20, 10, 0.5, 2.5);
    MEllipseShape ellipse;
    ellipse.SetEllipse(140, -20, 12, 6);
    // 18 pixels across: just above the size below which outlines keep their vertices.
    MCircleShape small;
    // A radius of 0.9 mm at 10 pixels per millimetre.
    small.SetCircle(170, -20, 0.9);
    struct Case {
        MCadShape* shape;
        std::size_t points;
    } cases[] = {{&circle, 13}, {&arc, 7},      {&chord, 1 + 3 * 3 + 3},
                 {&fan, 7 + 6}, {&ellipse, 13}, {&small, 13}};
    for (const Case& k : cases) {
        CDC dc;
        RecordingBackend* r = Record(dc);
        k.shape->Recalc(&view);
        k.shape->Draw(&view, &dc);
        const RecordingBackend::Call* curve = FirstCurve(*r);
        ASSERT_NE(curve, nullptr) << k.shape->GetTypeName();
        ASSERT_EQ(curve->runs.size(), 1u);
        EXPECT_EQ(curve->runs[0].size(), k.points) << k.shape->GetTypeName();
        // Nothing of the outline also goes as a polyline.
        EXPECT_EQ(Count(*r, RecordingBackend::Call::Lines), 0) << k.shape->GetTypeName();
    }
    // The circle's run in device pixels: its start on the right of the centre, 100 pixels out.
    CDC dc;
    RecordingBackend* r = Record(dc);
    // Moved but not recalculated, so the test shows the move keeps the drawn vertices and the
    // centre in step.
    circle.Move({1.5, 0});
    circle.Draw(&view, &dc);
    ASSERT_NE(FirstCurve(*r), nullptr) << "moved vertices and centre still agree";
    const GdiPointF start = FirstCurve(*r)->runs[0][0];
    const CPoint centre = view.DocToLogical(circle.m_center);
    // Radius 10 mm at 10 pixels per millimetre puts the start 100 pixels right of the centre.
    EXPECT_NEAR(start.x - centre.x, 100, 1);
    EXPECT_NEAR(start.y - centre.y, 0, 1);
}

TEST_F(CurveOutline, OtherOutlinesAndOtherTargetsKeepTheirVertices) {
    const auto drawn = [&](MCadShape& shape, bool curves) {
        CDC dc;
        RecordingBackend* r = Record(dc, curves);
        shape.Recalc(&view);
        shape.Draw(&view, &dc);
        // The pair is the number of curve calls and the number of calls that send vertices.
        return std::make_pair(Count(*r, RecordingBackend::Call::Curves),
                              Count(*r, RecordingBackend::Call::Lines) +
                                  Count(*r, RecordingBackend::Call::Polygons) +
                                  Count(*r, RecordingBackend::Call::Figure));
    };
    MCircleShape circle;
    circle.SetCircle(20, -20, 10);
    EXPECT_EQ(drawn(circle, false).first, 0) << "a target without curves";
    EXPECT_GT(drawn(circle, false).second, 0);

    MCircleShape dashed;
    dashed.SetCircle(20, -20, 10);
    // Style 3 must really be dashed, or the expectation below would prove nothing.
    ASSERT_GT(GetLineStyleTable().GetAt(3).m_dashes.GetSize(), 1);
    dashed.SetLineStyle(3);
    EXPECT_EQ(drawn(dashed, true).first, 0);

    MCircleShape wide;
    wide.SetCircle(20, -20, 10);
    wide.SetLineWidth(0.5);
    EXPECT_EQ(drawn(wide, true).first, 0);

    MCircleShape filled;
    filled.SetCircle(20, -20, 10);
    filled.SetFillStyle(MFillStyle(RGB(200, 0, 0)));
    EXPECT_EQ(drawn(filled, true).first, 0);

    MCircleArcShape arrowed;
    arrowed.SetArc(50, -20, 10, 0.5, 2.5);
    // An arrowhead at the end keeps the arc as vertices.
    arrowed.m_arrows.endStyle = 1;
    EXPECT_EQ(drawn(arrowed, true).first, 0);
    EXPECT_GT(drawn(arrowed, true).second, 0);

    // A few pixels across, the vertices are as few as the curve's numbers.
    MCircleShape dot;
    // Radius 0.5 mm is 10 pixels across, below the size checked above.
    dot.SetCircle(20, -20, 0.5);
    EXPECT_EQ(drawn(dot, true).first, 0);
    EXPECT_GT(drawn(dot, true).second, 0);

    // Far outside the page the outline is cut to it as before.
    MCircleShape far;
    // A radius of 100000 mm reaches far beyond the page.
    far.SetCircle(20, -20, 100000);
    EXPECT_EQ(drawn(far, true).first, 0);
}
