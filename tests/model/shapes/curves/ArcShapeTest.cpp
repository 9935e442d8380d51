/*
 * Tests for circular arc and sector (fan) shapes built through SetArc. They check how the start
 * and end angles are put in order, with the end always above the start by at most one turn, and
 * how the 49-point outline (plus the centre for a fan) follows from them. They also cover hit
 * tests, snaps, transforms, point-edit handles, area, text and archive round trips, and DXF and
 * JWC export. The fixture registers the shape classes and clears the global PointEditFlag around
 * every test, because handle counts depend on it.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "interchange/DxfOutStream.h"
#include "interchange/DxfShapeExport.h"
#include "interchange/JwcRecords.h"
#include "interchange/JwcShapeExport.h"
#include "model/Dib.h"
#include "model/geometry/Geometry.h"
#include "model/shapes/curves/ArcShape.h"
#include "model/shapes/curves/FanShape.h"
#include "model/shapes/picture/BitmapShape.h"
#include "tests/model/shapes/curves/CurveTestSupport.h"

using namespace shapetest;
using namespace curvetest;

namespace {

class ArcShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes first because ReadShape and the round-trip helpers create shapes by
        // their stored class.
        EnsureRegistered();
        PointEditFlag = FALSE;
    }
    // PointEditFlag is global, so it is reset here too; otherwise the point-edit test would leave
    // later tests counting 6 handles instead of 8.
    void TearDown() override { PointEditFlag = FALSE; }
    // The expectations below treat this view as ten logical units per document unit with y
    // flipped. CPoint(0, -100), for instance, is the document point (0, 10).
    TestView view;
};

MCircleArcShape Arc(double cx, double cy, double r, double start, double end) {
    MCircleArcShape a;
    a.SetArc(cx, cy, r, start, end);
    return a;
}

MCircleFanShape Fan(double cx, double cy, double r, double start, double end) {
    MCircleFanShape f;
    f.SetArc(cx, cy, r, start, end);
    return f;
}

// The tolerance is absolute and applies to each coordinate separately.
void ExpectNear(const MFloatPoint& a, const MFloatPoint& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

}  // namespace

// Equal angles give a whole circle: the end becomes start + 2 pi. Index 24 of the 49 points is
// then half a turn on, and index 48 lands back on the start. The outline still counts as open.
TEST_F(ArcShapeTest, EqualAnglesMakeAFullTurn) {
    MCircleArcShape a = Arc(0, 0, 10, 0, 0);
    EXPECT_DOUBLE_EQ(a.m_endAngle, kTwoPi);
    ASSERT_EQ(a.GetPointCount(), 49);
    ExpectNear(a.GetPoint(0), {10, 0});
    ExpectNear(a.GetPoint(48), {10, 0});
    ExpectNear(a.GetPoint(24), {-10, 0});
    EXPECT_FALSE(a.IsClosed());
    EXPECT_FALSE(a.IsVertexSnap());
    EXPECT_EQ(a.GetTypeName(), "ARC");
    EXPECT_EQ(a.GetTypeId(), 3);
}

TEST_F(ArcShapeTest, EndIsRaisedByWholeTurns) {
    // Here the end, -3, lies below the start, 3, so it is raised one turn to about 3.283. The
    // sweep is about 0.283, and its middle, (3 + 3.283) / 2, is pi.
    MCircleArcShape a = Arc(0, 0, 10, 3, -3);
    EXPECT_DOUBLE_EQ(a.m_endAngle, -3 + kTwoPi);
    // Counter-clockwise from 3 through pi.
    ExpectNear(a.GetPoint(24), {-10, 0});
    ExpectNear(a.GetPoint(0), {10 * std::cos(3.0), 10 * std::sin(3.0)});
    // An end three turns below the start matches the start modulo a turn, so the arc becomes a
    // full turn rather than an empty one.
    MCircleArcShape b = Arc(0, 0, 1, 0.5, 0.5 - 3 * kTwoPi);
    EXPECT_NEAR(b.m_endAngle, 0.5 + kTwoPi, 1e-12);
}

TEST_F(ArcShapeTest, DamagedAnglesNeitherHangNorPoison) {
    // A NaN start becomes 0. The huge opposite angles of b still end up in order and within a
    // turn, and an infinite end gives a full turn from 0.
    MCircleArcShape a = Arc(0, 0, 1, std::numeric_limits<double>::quiet_NaN(), 1);
    EXPECT_EQ(a.m_startAngle, 0.0);
    EXPECT_EQ(a.m_endAngle, 1.0);
    MCircleArcShape b = Arc(0, 0, 1, 1e300, -1e300);
    EXPECT_GT(b.m_endAngle, b.m_startAngle);
    EXPECT_LE(b.m_endAngle - b.m_startAngle, kTwoPi + 1e-9);
    for (const MFloatPoint& p : b.GetPoints())
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    MCircleArcShape c = Arc(0, 0, 1, 0, std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(c.m_endAngle, kTwoPi);
}

// Far-off or non-finite angles from the setters: every outline, drawing, area and transform
// finishes (an added turn no longer moves an angle near 1e17).
TEST_F(ArcShapeTest, FarOffAnglesFromTheSettersFinish) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double start, end;
    } cases[] = {{1e17, 1e17},   {-3e16, -3e16}, {1e17, 1e17 + 64}, {2e17, -2e17}, {-1e300, 1e300},
                 {1e308, 1e308}, {5e9, 5e9 - 1}, {nan, nan},        {inf, -inf}};
    // Each case runs on both the arc and the fan through the base pointer, so the fan's own
    // outline and area code are covered as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.end);
        MCircleArcShape arc = Arc(0, 0, 2, c.start, c.end);
        MCircleFanShape fan = Fan(0, 0, 2, c.start, c.end);
        for (MCircleArcShape* s : {&arc, static_cast<MCircleArcShape*>(&fan)}) {
            EXPECT_GT(s->m_endAngle, s->m_startAngle);
            EXPECT_LE(s->m_endAngle - s->m_startAngle, kTwoPi);
            for (const MFloatPoint& p : s->GetPoints())
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            s->Recalc(&view);
            Canvas canvas(60, 60);
            s->Draw(&view, &canvas.dc);
            // Rotation by a non-finite angle is skipped because the rotation itself would have no
            // meaning.
            if (std::isfinite(c.start)) s->Rotate(0, 0, c.start);
            s->MirrorX(1, 0);
            EXPECT_TRUE(std::isfinite(s->GetArea()));
        }
        // Straight into the members, without an outline rebuild.
        fan.m_startAngle = c.start;
        fan.m_endAngle = c.end;
        // Here the fan's area comes from members that may be out of order or non-finite, with no
        // normalisation in between, and it must still be finite.
        EXPECT_TRUE(std::isfinite(fan.GetArea()));

        // The bitmap part checks that a bitmap rotated by the same far-off angle still holds its
        // image. It is skipped for the non-finite cases, as the rotations above are.
        if (!std::isfinite(c.start)) continue;
        MBitmapShape bitmap;
        auto dib = std::make_unique<MDib>(4, 2, 24);
        ASSERT_TRUE(dib->CreateSection(nullptr));
        bitmap.SetImage(std::move(dib));
        bitmap.SetRect(0, 2, 4, 0);
        bitmap.Rotate(0, 0, c.start);
        EXPECT_TRUE(bitmap.HasImage());
    }
}

TEST_F(ArcShapeTest, HitTestLimitedToTheArcAndItsInside) {
    MCircleArcShape a = Arc(0, 0, 10, 0, kPi / 2);
    // IsAngleOnArc is an open interval, so both ends fall outside it.
    EXPECT_FALSE(a.IsAngleOnArc(kPi / 2));  // the ends do not count
    EXPECT_FALSE(a.IsAngleOnArc(0));
    EXPECT_TRUE(a.IsAngleOnArc(kPi / 4));
    // -3.1 is below the start, 3, but one turn up it is about 3.183, inside (3, 3.283).
    EXPECT_TRUE(Arc(0, 0, 10, 3, -3).IsAngleOnArc(-3.1));  // one turn up
    MFloatPoint foot;
    // The last argument is the hit tolerance in logical units. CPoint(0, -100) is the document
    // point (0, 10), the end point itself.
    EXPECT_FALSE(a.HitTest(&view, CPoint(0, -100), &foot, 3));  // angle pi/2 exactly
    EXPECT_TRUE(a.HitTest(&view, CPoint(71, -71), &foot, 3));
    EXPECT_NEAR(foot.GetLength(), 10, 1e-9);
    // (-7.1, -7.1) lies on the circle at angle 5 pi / 4, outside the quarter arc.
    EXPECT_FALSE(a.HitTest(&view, CPoint(-71, 71), &foot, 3));  // the missing part of the circle
}

TEST_F(ArcShapeTest, MirrorsAndRotationTurnTheAngles) {
    MCircleArcShape a = Arc(5, 0, 10, 0, kPi / 2);
    // Mirroring about x = 0 maps an angle t to pi - t, which swaps the ends. The old end pi/2
    // becomes the new start pi/2, and the old start 0 becomes the new end pi.
    a.MirrorX(0, 0);
    ExpectNear(a.m_center, {-5, 0});
    EXPECT_DOUBLE_EQ(a.m_startAngle, kPi / 2);
    EXPECT_DOUBLE_EQ(a.m_endAngle, kPi);
    ExpectNear(a.GetPoint(0), {-5, 10});
    ExpectNear(a.GetPoint(48), {-15, 0});

    MCircleArcShape b = Arc(5, 0, 10, 0, kPi / 2);
    // Mirroring about y = 0 maps t to -t and swaps the ends: start -pi/2, end 0.
    b.MirrorY(0, 0);
    EXPECT_DOUBLE_EQ(b.m_startAngle, -kPi / 2);
    EXPECT_DOUBLE_EQ(b.m_endAngle, 0);
    ExpectNear(b.GetPoint(0), {5, -10});

    MCircleArcShape c = Arc(5, 0, 10, 0, kPi / 2);
    // A quarter-turn rotation about the origin moves the centre from (5, 0) to (0, 5) and adds
    // pi/2 to both angles.
    c.Rotate(0, 0, kPi / 2);
    ExpectNear(c.m_center, {0, 5});
    EXPECT_DOUBLE_EQ(c.m_startAngle, kPi / 2);
    EXPECT_DOUBLE_EQ(c.m_endAngle, kPi);

    // A full turn stays full whatever the normalisation does to its angles.
    MCircleArcShape full = Arc(0, 0, 1, 0, kTwoPi);
    full.MirrorX(0, 0);
    EXPECT_NEAR(full.m_endAngle - full.m_startAngle, kTwoPi, 1e-12);
    full.Rotate(0, 0, 1);
    EXPECT_NEAR(full.m_endAngle - full.m_startAngle, kTwoPi, 1e-12);

    // A negative factor mirrors: the arc's points are the images of its old ones (its ends change
    // places when one factor is negative).
    for (const MFloatPoint f : {MFloatPoint(-2, 2), MFloatPoint(2, -2), MFloatPoint(-2, -2)}) {
        MCircleArcShape s = Arc(5, 0, 10, 0, kPi / 2);
        // The image maps a point through the same scaling about (1, 1) that ScaleXY applies.
        // Because both factors have magnitude 2, the arc stays circular.
        const auto image = [&](const MFloatPoint& p) { return MFloatPoint(1 + f.x * (p.x - 1), 1 + f.y * (p.y - 1)); };
        const MFloatPoint start = image(s.GetPoint(0)), middle = image(s.GetPoint(24)), end = image(s.GetPoint(48));
        s.ScaleXY({1, 1}, f.x, f.y);
        // When exactly one factor is negative, the orientation reverses. The old last point then
        // becomes the first, while the middle point stays the middle.
        const bool swapped = f.x * f.y < 0;
        ExpectNear(s.GetPoint(0), swapped ? end : start);
        ExpectNear(s.GetPoint(24), middle);
        ExpectNear(s.GetPoint(48), swapped ? start : end);
    }

    // The mirrored copy is a new object owned here. It keeps the arc class and has the angles that
    // MirrorX would give.
    std::unique_ptr<MCadShape> copy(Arc(5, 0, 10, 0, kPi / 2).CreateMirroredX(0, 0));
    ASSERT_EQ(copy->GetRuntimeClass(), RUNTIME_CLASS(MCircleArcShape));
    EXPECT_DOUBLE_EQ(static_cast<MCircleArcShape*>(copy.get())->m_endAngle, kPi);
    std::unique_ptr<MCadShape> turned(Arc(5, 0, 10, 0, kPi / 2).CreateRotated(0, 0, kPi));
    EXPECT_DOUBLE_EQ(static_cast<MCircleArcShape*>(turned.get())->m_startAngle, kPi);
}

TEST_F(ArcShapeTest, PointEditHandlesTurnTheEndsAndSetTheRadius) {
    MCircleArcShape a = Arc(0, 0, 10, 0, kPi / 2);
    a.Recalc(&view);
    // Outside point-edit mode there are 8 handles; with PointEditFlag set there are 6.
    EXPECT_EQ(a.GetHandleCount(), 8);
    PointEditFlag = TRUE;
    ASSERT_EQ(a.GetHandleCount(), 6);
    ExpectNear(a.GetHandle(0), {10, 0});
    ExpectNear(a.GetHandle(1), {0, 10});
    EXPECT_EQ(a.GetHandle(5), MFloatPoint(-10, 0));
    EXPECT_EQ(a.GetHandle(6), MFloatPoint(0, 0));

    int index = 0;
    // Handle 0 moves the start to the grip's angle: atan2(-3, 0) = -pi/2. The end stays at pi/2.
    a.MoveHandle(&index, {0, -3}, FALSE);
    EXPECT_DOUBLE_EQ(a.m_startAngle, -kPi / 2);
    EXPECT_DOUBLE_EQ(a.m_endAngle, kPi / 2);
    index = 1;
    // The angle -pi/2 equals the start, and that move is ignored.
    a.MoveHandle(&index, {0, -20}, FALSE);  // onto the start: nothing
    EXPECT_DOUBLE_EQ(a.m_endAngle, kPi / 2);
    // The angle -3 pi / 4 lies below the start -pi/2, so the end is raised one turn to 5 pi / 4.
    a.MoveHandle(&index, {-1, -1}, FALSE);  // below the start: one turn up
    EXPECT_DOUBLE_EQ(a.m_endAngle, -3 * kPi / 4 + kTwoPi);
    index = 4;
    // The expected radius 4 is the grip's distance from the centre along y, not its full distance
    // of 5.
    a.MoveHandle(&index, {3, -4}, FALSE);
    EXPECT_EQ(a.m_radius, 4.0);
    index = 3;
    // A grip at zero distance along x from the centre leaves the radius as it was.
    a.MoveHandle(&index, {0, 9}, FALSE);  // onto the centre's x: nothing
    EXPECT_EQ(a.m_radius, 4.0);
}

TEST_F(ArcShapeTest, ConcentricIntersectionOnlyOnTheArc) {
    MCircleArcShape a = Arc(0, 0, 10, 0, kPi / 2);
    MFloatPointArray out;
    // A concentric circle of the same radius meets the arc only in the direction of the given
    // point. (5, 5) lies at pi/4, on the arc, and gives one point; (-5, 5) lies off it; a radius
    // of 9 does not coincide.
    EXPECT_EQ(a.IntersectCircle(0, 0, 5, 5, 10, &out), 1);
    EXPECT_EQ(a.IntersectCircle(0, 0, -5, 5, 10, &out), 0);
    EXPECT_EQ(a.IntersectCircle(0, 0, 5, 5, 9, &out), 0);
    // The calls that found nothing added nothing, so out still holds only the first call's point.
    EXPECT_EQ(out.GetSize(), 1);
    const MCadShape& shape = a;
    // Through the base reference the same rules apply: (5, -5) lies at -pi/4, off the arc.
    EXPECT_EQ(shape.IntersectCircle(0, 0, 5, -5, 10, &out), 0);  // off the arc, also through the base
    EXPECT_EQ(shape.IntersectCircle(0, 0, 1, 2, 10, &out), 1);
    MFloatPointArray crossings;
    // A non-concentric circle centred at (10, 10) with radius 8 crosses the quarter arc twice.
    EXPECT_EQ(a.IntersectCircle(10, 10, 10, 10, 8, &crossings), 2);
}

TEST_F(ArcShapeTest, SnapsCentreEndsAndMiddle) {
    MCircleArcShape a = Arc(0, 0, 10, 0, kPi / 2);
    EXPECT_EQ(Snap(a, {0.5, 0.5}, kSnapCenter | kSnapEndPoint | kSnapMidPoint).kind, kSnapCenter);
    MSnapPoint start = Snap(a, {9, -1}, kSnapCenter | kSnapEndPoint | kSnapMidPoint);
    EXPECT_EQ(start.kind, kSnapEndPoint);
    ExpectNear(start.GetPoint(), {10, 0});
    MSnapPoint end = Snap(a, {0, 11}, kSnapEndPoint);
    ExpectNear(end.GetPoint(), {0, 10});
    // The midpoint snap offers the point at the middle angle, pi/4, not a chord midpoint.
    MSnapPoint mid = Snap(a, {7, 7}, kSnapCenter | kSnapEndPoint | kSnapMidPoint);
    EXPECT_EQ(mid.kind, kSnapMidPoint);
    ExpectNear(mid.GetPoint(), {10 * std::cos(kPi / 4), 10 * std::sin(kPi / 4)});
    // The circle's quadrant points are not offered.
    EXPECT_NE(Snap(a, {-10, 0}, kSnapMidPoint).GetPoint(), MFloatPoint(-10, 0));
}

TEST_F(ArcShapeTest, AreaBetweenArcAndChord) {
    MCircleArcShape a = Arc(0, 0, 10, 0, kPi / 2);
    // The region between arc and chord is r^2/2 (t - sin t) = 50 (pi/2 - 1), about 28.54. The
    // check allows 0.05 either way.
    EXPECT_NEAR(a.GetArea(), (kPi / 4 - 0.5) * 100, 0.05);
}

TEST_F(ArcShapeTest, ArchiveAndTextRoundTrips) {
    MCircleArcShape a = Arc(1, 2, 3, 0.25, 2.5);
    a.SetColor(RGB(0, 0, 255));
    a.SetLineWidth(0.25);
    a.SetArrowsEx(1, 2.0, 3, 4.0);
    // The text holds the centre, radius, start and end angles, then the style and arrow fields
    // that the arrow checks below read back.
    EXPECT_EQ(ShapeText(a), "ARC\n\t1 2 3 0.25 2.5 16711680 0 0.25 16777216 1 2 3 4\n");
    std::unique_ptr<MCircleArcShape> fromArchive = ArchiveRoundTrip(a);
    ASSERT_TRUE(fromArchive);
    EXPECT_EQ(fromArchive->m_endAngle, 2.5);
    EXPECT_EQ(fromArchive->GetArrows(), MArrowInfo(1, 2.0, 3, 4.0));
    EXPECT_EQ(fromArchive->GetPoint(30), a.GetPoint(30));
    std::unique_ptr<MCircleArcShape> fromText = TextRoundTrip(a);
    ASSERT_TRUE(fromText);
    EXPECT_EQ(fromText->GetArrows(), MArrowInfo(1, 2.0, 3, 4.0));
    EXPECT_EQ(fromText->m_startAngle, 0.25);
    // Angles stored out of order come back in order.
    std::unique_ptr<MCadShape> raw = ReadShape("ARC\n\t0 0 1 1 -1 0 0 0 16777216 0 0 0 0\n");
    ASSERT_TRUE(raw);
    EXPECT_DOUBLE_EQ(static_cast<MCircleArcShape*>(raw.get())->m_endAngle, -1 + kTwoPi);
}

// The document writes 15 significant digits: 2 pi becomes 6.28318530717959, a little past it. The
// full turn read back must stay one through later turns and mirrors, which normalise both angles
// and used to leave the end a rounding step past the start (an arc of almost nothing).
TEST_F(ArcShapeTest, FullTurnsSurviveTheTextFormAndLaterTurns) {
    const auto sweep = [](const MCadShape& s) {
        const auto& a = static_cast<const MCircleArcShape&>(s);
        return a.m_endAngle - a.m_startAngle;
    };
    std::unique_ptr<MCadShape> legacy =
        ReadShape("ARC\n\t0 0 10 0 6.28318530717959 0 0 0 16777216 0 0 0 0\n");
    ASSERT_TRUE(legacy);
    EXPECT_DOUBLE_EQ(sweep(*legacy), kTwoPi);
    legacy->Rotate(0, 0, 1);
    EXPECT_DOUBLE_EQ(sweep(*legacy), kTwoPi);

    MCircleArcShape arc;
    MCircleFanShape fan;
    for (MCircleArcShape* shape :
         {static_cast<MCircleArcShape*>(&arc), static_cast<MCircleArcShape*>(&fan)}) {
        // The starts include negative values and ones beyond a turn. Each is written with equal
        // angles, which gives a full turn, then read back and written again.
        for (double start : {0.0, 0.3, -2.5, 3.1, 100.0}) {
            shape->SetArc(1, 2, 5, start, start);
            TextOutput out;
            out.precision(15);
            WriteShapeText(nullptr, out, shape);
            std::unique_ptr<MCadShape> back = ReadShape(out.str());
            ASSERT_TRUE(back) << out.str();
            EXPECT_NEAR(sweep(*back), kTwoPi, 1e-12) << out.str();
            TextOutput again;
            again.precision(15);
            WriteShapeText(nullptr, again, back.get());
            // Writing the shape read back gives the same text, so the 15-digit form is stable over
            // repeated saves.
            EXPECT_EQ(again.str(), out.str());
            // Forty rotations, with mirrors mixed in, normalise the angles again and again; the
            // sweep must stay a full turn within 1e-12.
            for (int i = 1; i <= 40; ++i) {
                back->Rotate(3, -1, 0.1 * i + start);
                if (i % 3 == 0) back->MirrorX(0.5, 0);
                if (i % 5 == 0) back->MirrorY(0, 0.5);
                ASSERT_NEAR(sweep(*back), kTwoPi, 1e-12) << start << " turn " << i;
            }
            // In a full turn, points 0 and 24 are half a turn apart, the ends of a diameter: 2 x 5
            // = 10.
            EXPECT_NEAR((back->GetPoints()[0] - back->GetPoints()[24]).GetLength(), 10, 1e-9);
        }
    }
    // An arc just short of a full turn keeps its gap.
    MCircleArcShape open = Arc(0, 0, 1, 0, kTwoPi - 1e-9);
    // A gap of 1e-9 must survive the rotation's normalisation and not be taken for a full turn.
    open.Rotate(0, 0, 1);
    EXPECT_NEAR(sweep(open), kTwoPi - 1e-9, 1e-12);
}

TEST_F(ArcShapeTest, DxfArcCarriesItsArrowHeads) {
    MCircleArcShape plain = Arc(3, 4, 2, -kPi / 2, kPi / 2);
    MDXFOutStream out;
    // The origin {1, 1} is subtracted, so the centre (3, 4) is written as (2, 3). The angles go
    // out in degrees, and -pi/2 is written as 270.
    ExportShapeDxf(plain, out, "0", {1, 1}, 1.0);
    EXPECT_EQ(out.GetText(),
              "  0\nARC\n  8\n0\n  6\nCONTINUOUS\n 62\n7\n 10\n2\n 20\n3\n 40\n2\n 50\n270\n 51\n90\n");

    MCircleArcShape headed = Arc(0, 0, 10, 0, kPi / 2);
    headed.SetArrowsEx(3, 2.0, 6, 2.0);
    MDXFOutStream withHeads;
    ExportShapeDxf(headed, withHeads, "0", {0, 0}, 1.0);
    EXPECT_EQ(DxfEntities(withHeads.GetText()), (std::vector<std::string>{"ARC", "LINE", "CIRCLE"}));
    // The slash crosses the start point; the circle head sits on the end point.
    const auto groups = DxfGroups(withHeads.GetText());
    std::vector<double> circle;
    bool inCircle = false;
    // Group code 0 starts each entity, so only the groups after CIRCLE and before the next entity
    // are collected.
    for (const auto& [code, value] : groups) {
        if (code == 0) inCircle = value == "CIRCLE";
        if (inCircle && (code == 10 || code == 20 || code == 40)) circle.push_back(std::stod(value));
    }
    ASSERT_EQ(circle.size(), 3u);
    EXPECT_NEAR(circle[0], 0, 1e-9);
    EXPECT_NEAR(circle[1], 10, 1e-9);
    // A head size of 2.0 gives a circle head of radius 1.0.
    EXPECT_EQ(circle[2], 1.0);

    MCircleArcShape chord = Arc(0, 0, 10, 0, kPi / 2);
    chord.SetClosed(TRUE);
    MDXFOutStream chordOut;
    ExportShapeDxf(chord, chordOut, "0", {0, 0}, 1.0);
    // A closed arc exports its chord as a LINE after the ARC.
    EXPECT_EQ(DxfEntities(chordOut.GetText()), (std::vector<std::string>{"ARC", "LINE"}));
}

TEST_F(ArcShapeTest, JwcArcRecordAndHeads) {
    MCircleArcShape a = Arc(1, 2, 3, -kPi / 2, 0);
    MJWCArcArray arcs;
    // The scale of 10 turns the centre (1, 2) into (10, 20) and the radius 3 into 30. The start
    // angle is ToJWCAngle(-pi/2), as the next test confirms.
    ExportShapeJwcArcs(a, arcs, 4, 10.0, 1.0);
    ASSERT_EQ(arcs.GetSize(), 1);
    EXPECT_EQ(arcs[0].startAngle, 17694720);
    EXPECT_EQ(arcs[0].endAngle, 0);
    EXPECT_EQ(arcs[0].flatness, 10000);
    EXPECT_EQ(arcs[0].cx, 10.0f);
    EXPECT_EQ(arcs[0].radius, 30.0f);
    EXPECT_EQ(arcs[0].layer, 4);
    MJWCLineArray lines;
    ExportShapeJwcLines(a, lines, 4, 10.0, 1.0);
    EXPECT_EQ(lines.GetSize(), 0);  // the arc itself is no line

    a.SetArrowsEx(1, 2.0, 5, 2.0);
    MJWCLineArray headLines;
    ExportShapeJwcLines(a, headLines, 4, 10.0, 1.0);
    EXPECT_EQ(headLines.GetSize(), 2);  // the open head's two wings
    MJWCArcArray headArcs;
    ExportShapeJwcArcs(a, headArcs, 4, 10.0, 1.0);
    ASSERT_EQ(headArcs.GetSize(), 2);  // the arc, then the circle head at the end point
    // The end point at angle 0 is (1 + 3, 2); scaled by 10, that is (40, 20).
    EXPECT_NEAR(headArcs[1].cx, 40.0f, 1e-4);
    EXPECT_NEAR(headArcs[1].cy, 20.0f, 1e-4);

    a.SetClosed(TRUE);
    MJWCLineArray chord;
    ExportShapeJwcLines(a, chord, 0, 1.0, 1.0);
    ASSERT_EQ(chord.GetSize(), 1);
    // The chord runs from the start at -pi/2, (1, 2 - 3), to the end (4, 2), here at scale 1.
    EXPECT_NEAR(chord[0].x1, 1.0f, 1e-5);
    EXPECT_NEAR(chord[0].y1, -1.0f, 1e-5);
    EXPECT_NEAR(chord[0].x2, 4.0f, 1e-5);
    EXPECT_NEAR(chord[0].y2, 2.0f, 1e-5);
}

TEST_F(ArcShapeTest, JwcAnglesStayIn32Bits) {
    EXPECT_EQ(ToJWCAngle(kPi), 11796480);
    EXPECT_EQ(ToJWCAngle(-kPi / 2), 17694720);
    // A turn is 2 x 11796480 = 23592960 units. Negative angles are brought up into a turn, an
    // angle of several turns is kept as it is, and huge values are wrapped below one turn.
    EXPECT_EQ(ToJWCAngle(3 * kPi), 35389440);  // more than a turn is kept as it is
    const LONG wrapped = ToJWCAngle(1e10);
    EXPECT_GE(wrapped, 0);
    EXPECT_LT(wrapped, 23592960);
    EXPECT_EQ(ToJWCAngle(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST_F(ArcShapeTest, FanOutlineClosesThroughTheCentre) {
    MCircleFanShape f = Fan(1, 1, 2, 0, kPi / 2);
    // The fan has 49 arc points followed by the centre at index 49.
    ASSERT_EQ(f.GetPointCount(), 50);
    EXPECT_EQ(f.GetPoint(49), MFloatPoint(1, 1));
    ExpectNear(f.GetPoint(48), {1, 3});
    EXPECT_TRUE(f.IsClosed());
    EXPECT_FALSE(f.IsVertexSnap());
    // A quarter sector of radius 2 has area pi x 4 / 4 = pi, and here it matches to 1e-12.
    EXPECT_NEAR(f.GetArea(), kPi, 1e-12);
    EXPECT_EQ(f.GetTypeName(), "FAN");
    EXPECT_EQ(f.GetTypeId(), 4);
    f.SetArrowsEx(1, 2, 1, 2);  // a closed outline has no heads
    EXPECT_EQ(f.GetArrows(), MArrowInfo());
    std::unique_ptr<MCadShape> clone(f.Clone());
    // The clone is a plain polygon of the 50 outline points, no longer a fan.
    EXPECT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(MPolygonShape));
    EXPECT_EQ(clone->GetPoints().GetSize(), 50);
    EXPECT_TRUE(clone->IsClosed());
}

TEST_F(ArcShapeTest, FanHitsItsRadiiButNotTheChord) {
    MCircleFanShape f = Fan(0, 0, 10, 0, kPi / 2);
    MFloatPoint foot;
    // (5, 0.2) is 0.2 from the first radius, within the 3-unit tolerance, and its foot is (5, 0).
    EXPECT_TRUE(f.HitTest(&view, CPoint(50, 2), &foot, 3));  // middle of the first radius
    ExpectNear(foot, {5, 0});
    EXPECT_TRUE(f.HitTest(&view, CPoint(-1, -50), &foot, 3));  // the second radius
    ExpectNear(foot, {0, 5});
    // (5, 5) is the chord's midpoint. The fan's outline goes through the centre, not along the
    // chord.
    EXPECT_FALSE(f.HitTest(&view, CPoint(50, -50), &foot, 3));  // on the chord
    EXPECT_TRUE(f.HitTest(&view, CPoint(71, -71), &foot, 3));   // on the arc
}

TEST_F(ArcShapeTest, FanSnapsTheMiddleOfItsRadii) {
    MCircleFanShape f = Fan(0, 0, 10, 0, kPi / 2);
    MSnapPoint first = Snap(f, {5, 1}, kSnapMidPoint);
    ExpectNear(first.GetPoint(), {5, 0});
    MSnapPoint second = Snap(f, {1, 5}, kSnapMidPoint);
    ExpectNear(second.GetPoint(), {0, 5});
    EXPECT_EQ(Snap(f, {9, 0}, kSnapEndPoint).kind, kSnapEndPoint);
}

TEST_F(ArcShapeTest, FanTextHasNoArrowsAndRoundTrips) {
    MCircleFanShape f = Fan(0, 0, 10, 0, 1);
    f.SetFillStyle(MFillStyle(RGB(255, 255, 0)));
    // The fan's text has no arrow fields after the fill value, unlike the arc's.
    EXPECT_EQ(ShapeText(f), "FAN\n\t0 0 10 0 1 0 0 0 65535\n");
    std::unique_ptr<MCircleFanShape> copy = TextRoundTrip(f);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetPointCount(), 50);
    EXPECT_EQ(copy->GetFillStyle(), f.GetFillStyle());
    std::unique_ptr<MCircleFanShape> archived = ArchiveRoundTrip(f);
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->GetPoint(49), MFloatPoint(0, 0));
}

TEST_F(ArcShapeTest, FanExportsKeepTheRadii) {
    MCircleFanShape f = Fan(1, 1, 2, 0, kPi / 2);
    MDXFOutStream out;
    ExportShapeDxf(f, out, "0", {0, 0}, 1.0);
    EXPECT_EQ(DxfEntities(out.GetText()), (std::vector<std::string>{"ARC", "LINE", "LINE"}));
    const std::string text = out.GetText();
    // The first radius runs from the start point (3, 1) to the centre (1, 1), with the origin at
    // zero.
    EXPECT_NE(text.find("  0\nLINE\n  8\n0\n  6\nCONTINUOUS\n 62\n7\n 10\n3\n 20\n1\n 11\n1\n 21\n1\n"),
              std::string::npos);

    MJWCLineArray lines;
    ExportShapeJwcLines(f, lines, 0, 1.0, 1.0);
    ASSERT_EQ(lines.GetSize(), 2);
    // The JWC lines follow the outline order: start point to centre, then centre to the end point
    // (1, 3).
    EXPECT_EQ(lines[0].x1, 3.0f);
    EXPECT_EQ(lines[0].x2, 1.0f);
    EXPECT_EQ(lines[1].x1, 1.0f);
    EXPECT_NEAR(lines[1].y2, 3.0f, 1e-6);
    MJWCArcArray arcs;
    ExportShapeJwcArcs(f, arcs, 0, 1.0, 1.0);
    EXPECT_EQ(arcs.GetSize(), 1);
}
