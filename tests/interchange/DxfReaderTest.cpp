// The DXF reader on small hand-made files: sections and tables, entities, blocks, colours and line
// types, text decoding, the import entry's questions and cancelling.
#include <cmath>

#include "DxfTestSupport.h"
#include "interchange/DxfColor.h"
#include "model/helpers/StoredText.h"
#include "model/shapes/curves/ArcShape.h"
#include "model/shapes/curves/CircleShape.h"
#include "model/shapes/curves/SplineShape.h"
#include "model/shapes/lines/LineShape.h"
#include "model/shapes/lines/PolygonShape.h"
#include "model/shapes/text/MultiTextShape.h"
#include "model/shapes/text/TextShape.h"
#include "platform/Cp932.h"
#include "platform/Profile.h"

using namespace dxftest;

namespace {

// Group 50 angles are given in degrees but come back in radians, so a 90-degree angle is compared
// with kPi / 2.
constexpr double kPi = 3.141592653589793;

// Wraps the '|'-separated pairs in an ENTITIES section and an EOF for Dxf. The pairs must not end
// with '|', because the wrapper adds it: "0|LINE|...|21|1" becomes
// "0|SECTION|2|ENTITIES|0|LINE|...|21|1|0|ENDSEC|0|EOF".
std::string Entities(const std::string& pairs) {
    return Dxf("0|SECTION|2|ENTITIES|" + pairs + "|0|ENDSEC|0|EOF");
}

// Both casts give null when the shape is of another kind, so callers assert on the result before
// using it.
MLineShape* AsLine(MCadShape* s) {
    return dynamic_cast<MLineShape*>(s);
}
MTextShape* AsText(MCadShape* s) {
    return dynamic_cast<MTextShape*>(s);
}

// Uses DxfTest's shared doc, Read, Shape, ShapeCount and message recorder; each test builds its
// drawing inline.
class DxfReader : public DxfTest {};

// A file holding only a 999 comment pair is still a successful read (1). It leaves the single
// default layer, named Layer1, and no shapes.
TEST_F(DxfReader, FileWithoutSectionsGivesOneDefaultLayer) {
    EXPECT_EQ(Read(Dxf("999|just a comment")), 1);
    ASSERT_EQ(doc.GetLayers()->GetLayerCount(), 1);
    EXPECT_EQ(doc.GetLayers()->GetLayer(0)->GetName(), "Layer1");
    EXPECT_EQ(ShapeCount(), 0);
}

// The table defines WALLS and EMPTY, and a line names NEW, which is not in the table. EMPTY has no
// shapes, so it is removed, and NEW follows the table layers in order.
TEST_F(DxfReader, LinesGoToTheirLayersAndEmptyTableLayersAreRemoved) {
    const std::string text =
        Dxf("0|SECTION|2|TABLES|0|TABLE|2|LAYER|70|2|"
            "0|LAYER|2|WALLS|70|0|62|1|6|CONTINUOUS|"
            "0|LAYER|2|EMPTY|70|0|62|3|6|CONTINUOUS|0|ENDTAB|0|ENDSEC|"
            "0|SECTION|2|ENTITIES|"
            "0|LINE|8|WALLS|10|1.5|20|2|30|0|11|4|21|6|"
            "0|LINE|8|NEW|62|5|10|0|20|0|11|1|21|0|"
            "0|ENDSEC|0|EOF");
    EXPECT_EQ(Read(text), 1);
    const MDocShapeArray* layers = doc.GetLayers();
    ASSERT_EQ(layers->GetLayerCount(), 2);
    EXPECT_EQ(layers->GetLayer(0)->GetName(), "WALLS");
    EXPECT_EQ(layers->GetLayer(1)->GetName(), "NEW");
    // GetAt(0) is the first shape on the layer; the first line gives no colour of its own, so it
    // takes WALLS' 62 of 1.
    MLineShape* line = AsLine(layers->GetLayer(0)->GetAt(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_start, MFloatPoint(1.5, 2));
    EXPECT_EQ(line->m_end, MFloatPoint(4, 6));
    EXPECT_EQ(line->GetColor(), GetDXFTableColor(1));  // by layer: red
    // CONTINUOUS on the layer maps to line style 0, and no width group leaves the width at 0.
    EXPECT_EQ(line->GetLineStyle(), 0);
    EXPECT_EQ(line->GetLineWidth(), 0.0);
    // The line on NEW carries its own 62 of 5, so its colour does not come from a layer.
    EXPECT_EQ(layers->GetLayer(1)->GetAt(0)->GetColor(), GetDXFTableColor(5));
}

// A SECTION named EOF stops the read at once. The ENTITIES section after it is never seen, yet the
// result is still 1.
TEST_F(DxfReader, SectionNamedEofEndsReading) {
    EXPECT_EQ(Read(Dxf("0|SECTION|2|EOF|0|SECTION|2|ENTITIES|0|LINE|10|0|20|0|11|1|21|1|0|ENDSEC")), 1);
    EXPECT_EQ(ShapeCount(), 0);
}

// Blanks around codes and names are trimmed: "  0", "SECTION ", " ENTITIES" and "LINE  " are all
// recognised.
TEST_F(DxfReader, StructureNamesMayCarryBlanks) {
    EXPECT_EQ(Read(Dxf("  0|SECTION |  2| ENTITIES|  0|LINE  |10|0|20|0|11|1|21|1|0|ENDSEC|0|EOF")), 1);
    EXPECT_EQ(ShapeCount(), 1);
}

// The first text tests the %%c code and the reading of point, height and angle. The second shows
// that a lone "%%" at the end is dropped. The third shows that %%d and %%p become code page 932
// characters, "%%%" becomes one '%', %%u vanishes, and %%176 gives the character of that number as
// UTF-8.
TEST_F(DxfReader, PercentCodesOfText) {
    Read(
        Entities("0|TEXT|8|T|10|1|20|2|40|3.5|50|90|1|%%c25|0|TEXT|8|T|10|0|20|0|40|1|1|end%%|"
                 "0|TEXT|8|T|10|0|20|0|40|1|1|%%d %%p %%% %%u%%176"));
    ASSERT_EQ(ShapeCount(), 3);
    MTextShape* t = AsText(Shape(0));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetString(), Cp932ToUtf8("\x83\xB3") + "25");
    EXPECT_EQ(t->GetPoint(), MFloatPoint(1, 2));
    EXPECT_DOUBLE_EQ(t->GetTextSize(), 3.5);
    EXPECT_DOUBLE_EQ(t->GetAngle(), kPi / 2);
    // Without 72 or 73, the alignment is kAlignBottom alone.
    EXPECT_EQ(t->GetAlignment(), kAlignBottom);
    // The font is not taken from the file; it is read from the profile's DXF / FONT entry.
    EXPECT_EQ(t->GetFontName(), AfxGetProfile().GetProfileString("DXF", "FONT"));
    EXPECT_EQ(AsText(Shape(1))->GetString(), "end");
    EXPECT_EQ(AsText(Shape(2))->GetString(), Cp932ToUtf8("\x81\x8B \x81\x7D % ") + "\xC2\xB0");
}

// When 72 or 73 is nonzero and point 11 is given, the text stands at point 11, (5, 6), not at
// point 10. The exceptions are 72 = 5, which fits the text between the points, and a justified
// text without point 11, such as 72 = 2 here. Both fall back to point 10, (1, 1), with bottom
// alignment.
TEST_F(DxfReader, JustifiedTextStandsAtItsAlignmentPoint) {
    Read(
        Entities("0|TEXT|10|1|20|1|11|5|21|6|72|1|73|2|40|1|1|a|0|TEXT|10|1|20|1|11|5|21|6|72|4|40|1|1|b|"
                 "0|TEXT|10|1|20|1|11|5|21|6|73|3|40|1|1|c|0|TEXT|10|1|20|1|11|5|21|6|72|5|40|1|1|fit|"
                 "0|TEXT|10|1|20|1|72|2|40|1|1|no point 11"));
    ASSERT_EQ(ShapeCount(), 5);
    // The lambda streams the index i into failure messages, so a wrong case names its shape.
    const auto check = [&](int i, int alignment, MFloatPoint p) {
        MTextShape* t = AsText(Shape(i));
        EXPECT_EQ(t->GetAlignment(), alignment) << i;
        EXPECT_EQ(t->GetPoint(), p) << i;
    };
    check(0, kAlignCentre | kAlignMiddle, MFloatPoint(5, 6));
    // A 72 of 4 without 73 gives the same centre and middle as 72 = 1 with 73 = 2.
    check(1, kAlignCentre | kAlignMiddle, MFloatPoint(5, 6));
    check(2, 0, MFloatPoint(5, 6));             // top left
    check(3, kAlignBottom, MFloatPoint(1, 1));  // fitted between the points: from the first
    check(4, kAlignBottom, MFloatPoint(1, 1));
}

// An empty FONT entry makes the reader's constructor write the default back into the profile
// before anything is read.
TEST_F(DxfReader, FontComesFromTheProfileWithTheDefaultWrittenFirst) {
    AfxGetProfile().WriteProfileString("DXF", "FONT", "");
    { MDXFReader reader(doc); }
    EXPECT_EQ(AfxGetProfile().GetProfileString("DXF", "FONT"), "ＭＳ ゴシック");
    // A name set in the profile reaches the text's style on the next read.
    AfxGetProfile().WriteProfileString("DXF", "FONT", "IPAGothic");
    Read(Entities("0|TEXT|10|0|20|0|40|1|1|x"));
    EXPECT_EQ(Shape(0)->TextStyle().fontName.Name(), "IPAGothic");
    // A name longer than the line a drawing keeps is cut where it enters, so the saved drawing keeps it.
    AfxGetProfile().WriteProfileString("DXF", "FONT", std::string(70000, 'F'));
    Read(Entities("0|TEXT|10|0|20|0|40|1|1|x"));
    // Reads append to the same doc, so the newest text is the last shape. The 70000-byte name is
    // cut to exactly kMaxStoredTextBytes.
    EXPECT_EQ(Shape(ShapeCount() - 1)->TextStyle().fontName.Name(), std::string(kMaxStoredTextBytes, 'F'));
    // Resetting the entry lets later tests get the default written again.
    AfxGetProfile().WriteProfileString("DXF", "FONT", "");
}

// The STYLE entry TATE has flag 70 = 4. The text naming "tate" in lower case still finds it and
// becomes vertical, while OTHER, absent from the table, stays horizontal.
TEST_F(DxfReader, VerticalTextFromItsStyle) {
    Read(
        Dxf("0|SECTION|2|TABLES|0|TABLE|2|STYLE|0|STYLE|2|TATE|70|4|0|ENDTAB|0|ENDSEC|"
            "0|SECTION|2|ENTITIES|0|TEXT|7|tate|10|0|20|0|40|1|1|a|0|TEXT|7|OTHER|10|0|20|0|40|1|1|b|"
            "0|ENDSEC|0|EOF"));
    ASSERT_EQ(ShapeCount(), 2);
    EXPECT_TRUE(Shape(0)->HasTextFlag(kTextVertical));
    EXPECT_FALSE(Shape(1)->HasTextFlag(kTextVertical));
}

TEST_F(DxfReader, LineTypesMatchTheNearestStyle) {
    // An empty dash pattern, or one of zero lengths, matches solid style 0.
    EXPECT_EQ(MDXFReader::MatchLineStyle({}), 0);
    EXPECT_EQ(MDXFReader::MatchLineStyle({0.0, 0.0}), 0);
    EXPECT_EQ(MDXFReader::MatchLineStyle({1.0, -1.0}),
              1);  // same shape as DASHED1 and DASHED2; nearer length
    EXPECT_EQ(MDXFReader::MatchLineStyle({2.5, -2.5}), 2);
    // {0.5, -1.5} is matched to style 8.
    EXPECT_EQ(MDXFReader::MatchLineStyle({0.5, -1.5}), 8);  // DOT
    EXPECT_EQ(MDXFReader::MatchLineStyle({3.75, -1.25, 1.25, -1.25}), 4);

    // ZERO has only zero dashes and gives 0. Layer D names DASHED, which finds the table's
    // "Dashed" (2.5, -2.5, style 2), so lines by layer, with or without the name BYLAYER, get 2. A
    // name not in the table, or ByBlock outside a block, gives 0.
    Read(
        Dxf("0|SECTION|2|TABLES|0|TABLE|2|LTYPE|0|LTYPE|2|ZERO|49|0|49|0|"
            "0|LTYPE|2|Dashed|73|2|40|5|49|2.5|49|-2.5|0|ENDTAB|"
            "0|TABLE|2|LAYER|0|LAYER|2|D|6|DASHED|62|7|0|ENDTAB|0|ENDSEC|0|SECTION|2|ENTITIES|"
            "0|LINE|8|D|6|ZERO|10|0|20|0|11|1|21|0|"
            "0|LINE|8|D|10|0|20|0|11|1|21|0|"            // by layer, without a name
            "0|LINE|8|D|6|BYLAYER|10|0|20|0|11|1|21|0|"  // by layer, named
            "0|LINE|8|D|6|UNKNOWN|10|0|20|0|11|1|21|0|"  // not in the table
            "0|LINE|8|D|6|ByBlock|10|0|20|0|11|1|21|0|"  // by block outside a block
            "0|ENDSEC|0|EOF"));
    ASSERT_EQ(ShapeCount(), 5);
    EXPECT_EQ(Shape(0)->GetLineStyle(), 0);
    EXPECT_EQ(Shape(1)->GetLineStyle(), 2);
    EXPECT_EQ(Shape(2)->GetLineStyle(), 2);
    EXPECT_EQ(Shape(3)->GetLineStyle(), 0);
    EXPECT_EQ(Shape(4)->GetLineStyle(), 0);
}

// Numbers above the palette give 0 (black), negative ones kNoColor, and 0 kByBlockColor. The
// values are in RGB-macro order, red in the low byte, so 0xFF0000u for 5 sets only the high byte.
TEST_F(DxfReader, ColourNumbers) {
    EXPECT_EQ(MDXFReader::ColorOfNumber(300), 0u);
    EXPECT_EQ(MDXFReader::ColorOfNumber(-5), kNoColor);
    EXPECT_EQ(MDXFReader::ColorOfNumber(37), RGB(0x4C, 0x39, 0x26));  // the palette's own, not a sixteenth
    EXPECT_EQ(MDXFReader::ColorOfNumber(5), 0xFF0000u);
    EXPECT_EQ(MDXFReader::ColorOfNumber(0), MDXFReader::kByBlockColor);

    // By layer through the table; a layer without an entry or with 256 gives black.
    Read(
        Dxf("0|SECTION|2|TABLES|0|TABLE|2|LAYER|0|LAYER|2|G|62|3|0|LAYER|2|OFF|62|-4|0|ENDTAB|0|ENDSEC|"
            "0|SECTION|2|ENTITIES|0|CIRCLE|8|G|10|0|20|0|40|1|0|CIRCLE|8|OFF|10|0|20|0|40|1|"
            "0|CIRCLE|8|X|10|0|20|0|40|1|0|CIRCLE|8|X|62|0|10|0|20|0|40|1|0|ENDSEC|0|EOF"));
    ASSERT_EQ(ShapeCount(), 4);
    // 0x00FF00u is RGB(0, 0xFF, 0), the colour of number 3.
    EXPECT_EQ(Shape(0)->GetColor(), 0x00FF00u);
    EXPECT_EQ(Shape(1)->GetColor(), kNoColor);
    EXPECT_EQ(Shape(2)->GetColor(), 0u);
    EXPECT_EQ(Shape(3)->GetColor(), 0u);  // by block outside a block
}

// Five entities, but only the circle and the arc become shapes. The zero-radius circle, the line
// whose start equals its end and the zero-height text are all dropped.
TEST_F(DxfReader, CirclesArcsAndInvalidShapes) {
    Read(
        Entities("0|CIRCLE|10|1|20|2|40|3|0|ARC|10|0|20|0|40|2|50|0|51|90|"
                 "0|CIRCLE|10|0|20|0|40|0|0|LINE|10|1|20|1|11|1|21|1|0|TEXT|10|0|20|0|40|0|1|x"));
    ASSERT_EQ(ShapeCount(), 2);
    auto* circle = dynamic_cast<MCircleShape*>(Shape(0));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetTypeName(), "CIRCLE");
    EXPECT_EQ(circle->m_center, MFloatPoint(1, 2));
    EXPECT_EQ(circle->m_radius, 3.0);
    auto* arc = dynamic_cast<MCircleArcShape*>(Shape(1));
    ASSERT_NE(arc, nullptr);
    EXPECT_DOUBLE_EQ(arc->m_endAngle, kPi / 2);
}

// The sequence, in order: a closed three-vertex POLYLINE; a one-vertex POLYLINE that gives
// nothing; a SOLID whose third and fourth corners coincide; a SOLID with no fourth corner; a
// closed LWPOLYLINE; a two-point LEADER; and a one-vertex LWPOLYLINE that gives nothing. That
// makes five shapes.
TEST_F(DxfReader, PolylinesAndSolids) {
    Read(
        Entities("0|POLYLINE|8|P|66|1|70|1|0|VERTEX|8|P|10|0|20|0|0|VERTEX|8|P|10|4|20|0|"
                 "0|VERTEX|8|P|10|4|20|3|0|SEQEND|8|P|"
                 "0|POLYLINE|70|0|0|VERTEX|10|1|20|1|0|SEQEND|"  // one vertex: nothing
                 "0|SOLID|62|1|10|0|20|0|11|1|21|0|12|1|22|1|13|1|23|1|"
                 "0|SOLID|10|0|20|0|11|2|21|0|12|0|22|2|"  // three corners only
                 "0|LWPOLYLINE|90|3|70|1|10|0|20|0|10|1|20|0|10|1|20|1|"
                 "0|LEADER|10|0|20|0|10|5|20|5|0|LWPOLYLINE|10|0|20|0"));
    ASSERT_EQ(ShapeCount(), 5);
    auto* poly = dynamic_cast<MPolygonShape*>(Shape(0));
    ASSERT_NE(poly, nullptr);
    EXPECT_TRUE(poly->IsClosedFlag());
    ASSERT_EQ(poly->GetPoints().GetSize(), 3);
    EXPECT_EQ(poly->GetPoints()[2], MFloatPoint(4, 3));

    auto* solid = dynamic_cast<MPolygonShape*>(Shape(1));
    ASSERT_EQ(solid->GetPoints().GetSize(), 3);
    // A SOLID becomes a polygon filled with its own colour, here table colour 1.
    EXPECT_EQ(solid->GetFillStyle(), MFillStyle(GetDXFTableColor(1)));
    auto* three = dynamic_cast<MPolygonShape*>(Shape(2));
    ASSERT_EQ(three->GetPoints().GetSize(), 3);
    // With no 13/23 pair, the solid keeps three corners, the third being 12/22 at (0, 2).
    EXPECT_EQ(three->GetPoints()[2], MFloatPoint(0, 2));

    auto* lw = dynamic_cast<MPolygonShape*>(Shape(3));
    EXPECT_TRUE(lw->IsClosedFlag());
    EXPECT_EQ(lw->GetPoints().GetSize(), 3);
    auto* leader = dynamic_cast<MPolygonShape*>(Shape(4));
    EXPECT_FALSE(leader->IsClosedFlag());
    // A LEADER becomes an open polygon through its vertices.
    EXPECT_EQ(leader->GetPoints().GetSize(), 2);
}

// The first POLYLINE is a polyface (70 = 64): vertices flagged 192 are positions, and the one
// flagged 128 is a face record listing indices 1 to 3. The second is spline-fit (70 = 4): vertices
// flagged 16 are skipped, and the three flagged 8, (0, 0), (5, 4) and (10, 10), become the
// spline's control points.
TEST_F(DxfReader, PolyfaceFaceRecordsAndSplineFitVertices) {
    Read(
        Entities("0|POLYLINE|70|64|0|VERTEX|70|192|10|0|20|0|0|VERTEX|70|192|10|3|20|0|"
                 "0|VERTEX|70|192|10|3|20|3|0|VERTEX|70|128|71|1|72|2|73|3|0|SEQEND|"
                 "0|POLYLINE|70|4|0|VERTEX|70|16|10|0|20|0|0|VERTEX|70|16|10|10|20|10|"
                 "0|VERTEX|70|8|10|0|20|0|0|VERTEX|70|8|10|5|20|4|0|VERTEX|70|8|10|10|20|10|0|SEQEND"));
    ASSERT_EQ(ShapeCount(), 2);
    EXPECT_EQ(Shape(0)->GetPoints().GetSize(), 3);  // no face record at (0, 0)
    auto* spline = dynamic_cast<MSplineShape*>(Shape(1));
    ASSERT_NE(spline, nullptr);
    ASSERT_EQ(spline->GetControlPointCount(), 3);
    EXPECT_EQ(spline->GetControlPoint(1), MFloatPoint(5, 4));
}

TEST_F(DxfReader, MTextLinesFormattingAndLongText) {
    // Thirty copies of ten digits make 300 characters, split at 250: group 3 carries the first
    // part and group 1 the rest, and the reader joins them in that order.
    std::string longText;
    for (int i = 0; i < 30; ++i)
        longText += "0123456789";
    const std::string chunk1 = longText.substr(0, 250), chunk2 = longText.substr(250);
    // \P splits lines. A single-line MTEXT whose formatting is stripped becomes a plain TEXT
    // shape. An MTEXT left empty after stripping gives no shape. \L and \l vanish, and the stacked
    // \S1^2; becomes "1/2".
    Read(
        Entities("0|MTEXT|10|1|20|2|40|2.5|41|30|71|5|11|0|21|1|1|first\\Psecond|"
                 "0|MTEXT|10|0|20|0|40|1|1|{\\fArial;abc}|"
                 "0|MTEXT|10|0|20|0|40|1|3|" +
                 chunk1 + "|1|" + chunk2 +
                 "|"
                 "0|MTEXT|10|0|20|0|40|1|1|{\\H2.5x;}|"  // nothing left: no shape
                 "0|MTEXT|10|0|20|0|40|1|1|50% \\Lunder\\l \\S1^2;"));
    ASSERT_EQ(ShapeCount(), 4);
    auto* multi = dynamic_cast<MMultiTextShape*>(Shape(0));
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->GetString(), "first\nsecond");
    // Attachment 71 = 5 passes through unchanged, and direction 11/21 of (0, 1) gives an angle of
    // kPi / 2.
    EXPECT_EQ(multi->GetAlignment(), 5);
    EXPECT_DOUBLE_EQ(multi->GetBoxWidth(), 30);
    EXPECT_DOUBLE_EQ(multi->GetBoxHeight(), -5);
    EXPECT_DOUBLE_EQ(multi->GetAngle(), kPi / 2);
    EXPECT_EQ(multi->GetPoint(), MFloatPoint(1, 2));
    EXPECT_EQ(Shape(1)->GetTypeName(), "TEXT");
    EXPECT_EQ(AsText(Shape(1))->GetString(), "abc");
    EXPECT_EQ(AsText(Shape(2))->GetString(), longText);
    EXPECT_EQ(AsText(Shape(3))->GetString(), "50% under 1/2");
}

// Block B has base (1, 1). Its line (1, 1)-(2, 1), taken from the base, is (0, 0)-(1, 0). Scaled
// by 2 that is (0, 0)-(2, 0), turned 90 degrees (0, 0)-(0, 2), and moved to (10, 10) it is (10,
// 10)-(10, 12). The INSERT of MISSING adds nothing, so one shape is left.
TEST_F(DxfReader, BlocksArePlacedMovedScaledAndRotated) {
    const std::string text =
        Dxf("0|SECTION|2|BLOCKS|0|BLOCK|8|0|2|B|70|0|10|1|20|1|0|LINE|8|0|10|1|20|1|11|2|21|1|"
            "0|TEXT|8|0|10|1|20|1|40|1|1|T|0|ENDBLK|0|ENDSEC|"
            "0|SECTION|2|ENTITIES|0|INSERT|8|L|62|1|2|B|10|10|20|10|41|2|42|2|50|90|"
            "0|INSERT|8|L|2|MISSING|10|0|20|0|0|ENDSEC|0|EOF");
    Read(text);
    ASSERT_EQ(ShapeCount(), 1);
    auto* group = dynamic_cast<MGroupShape*>(Shape(0));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetShapeCount(), 2);
    MLineShape* line = AsLine(group->GetShapeAt(0));
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->m_start.x, 10, 1e-9);
    EXPECT_NEAR(line->m_start.y, 10, 1e-9);
    EXPECT_NEAR(line->m_end.x, 10, 1e-9);
    EXPECT_NEAR(line->m_end.y, 12, 1e-9);
    // Members on layer "0" take the placement's colour and line style.
    EXPECT_EQ(line->GetColor(), GetDXFTableColor(1));
    EXPECT_EQ(line->GetLineStyle(), 0);
    EXPECT_EQ(group->GetShapeAt(1)->TextStyle().color, GetDXFTableColor(1));
    // The text's height of 1 is scaled by the placement's 2.
    EXPECT_DOUBLE_EQ(group->GetShapeAt(1)->TextStyle().size, 2.0);
}

// INNER holds a line on layer 0 with no colour, a green line on X, a SOLID on 0 and a cyan line on
// 0. OUTER places INNER twice: on layer 0 without a colour, and on X in blue. The drawing places
// OUTER red with line type DASHED2.
TEST_F(DxfReader, NestedBlocksKeepTheirOwnColoursAndPassByBlockOn) {
    const std::string text =
        Dxf("0|SECTION|2|TABLES|0|TABLE|2|LTYPE|0|LTYPE|2|DASHED2|49|2.5|49|-2.5|0|ENDTAB|0|ENDSEC|"
            "0|SECTION|2|BLOCKS|"
            "0|BLOCK|2|INNER|10|0|20|0|0|LINE|8|0|10|0|20|0|11|1|21|0|0|LINE|8|X|62|3|10|0|20|1|11|1|21|1|"
            "0|SOLID|8|0|10|0|20|0|11|1|21|0|12|1|22|1|0|LINE|8|0|62|4|10|0|20|2|11|1|21|2|0|ENDBLK|"
            "0|BLOCK|2|OUTER|10|0|20|0|0|INSERT|8|0|2|INNER|10|0|20|0|0|INSERT|8|X|62|5|2|INNER|10|5|20|0|"
            "0|ENDBLK|0|ENDSEC|"
            "0|SECTION|2|ENTITIES|0|INSERT|8|L|62|1|6|DASHED2|2|OUTER|10|0|20|0|0|ENDSEC|0|EOF");
    Read(text);
    ASSERT_EQ(ShapeCount(), 1);
    auto* outer = dynamic_cast<MGroupShape*>(Shape(0));
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->GetShapeCount(), 2);
    auto* byBlock = dynamic_cast<MGroupShape*>(outer->GetShapeAt(0));
    auto* blue = dynamic_cast<MGroupShape*>(outer->GetShapeAt(1));
    ASSERT_TRUE(byBlock && blue);
    // The inner placement is on layer "0": its by-block members take the outer placement's red.
    EXPECT_EQ(byBlock->GetShapeAt(0)->GetColor(), GetDXFTableColor(1));
    // DASHED2 passes through both levels because each placement between them is on layer 0.
    EXPECT_EQ(byBlock->GetShapeAt(0)->GetLineStyle(), 2);
    EXPECT_EQ(byBlock->GetShapeAt(1)->GetColor(), GetDXFTableColor(3));  // its own green stays
    EXPECT_EQ(byBlock->GetShapeAt(2)->GetFillStyle(), MFillStyle(GetDXFTableColor(1)));
    EXPECT_EQ(byBlock->GetShapeAt(3)->GetColor(), GetDXFTableColor(4));  // on layer 0, its own cyan stays
    // The second placement is blue on its own layer.
    EXPECT_EQ(blue->GetShapeAt(0)->GetColor(), GetDXFTableColor(5));
    // The second inner placement is on X, not 0, so the outer DASHED2 does not reach it and its
    // line keeps style 0.
    EXPECT_EQ(blue->GetShapeAt(0)->GetLineStyle(), 0);
    EXPECT_EQ(blue->GetShapeAt(1)->GetColor(), GetDXFTableColor(3));
    EXPECT_EQ(blue->GetShapeAt(2)->GetFillStyle(), MFillStyle(GetDXFTableColor(5)));
}

// "b" redefines "B", so names match regardless of case. Both the INSERT and the DIMENSION place
// the later, two-circle block: two groups, four circles, no line.
TEST_F(DxfReader, LaterBlockOfTheSameNameWins) {
    Read(
        Dxf("0|SECTION|2|BLOCKS|0|BLOCK|2|B|10|0|20|0|0|LINE|10|0|20|0|11|1|21|0|0|ENDBLK|"
            "0|BLOCK|2|b|10|0|20|0|0|CIRCLE|10|0|20|0|40|1|0|CIRCLE|10|5|20|0|40|1|0|ENDBLK|0|ENDSEC|"
            "0|SECTION|2|ENTITIES|0|INSERT|2|B|10|0|20|0|0|DIMENSION|2|B|10|0|20|0|0|ENDSEC|0|EOF"));
    ASSERT_EQ(ShapeCount(), 2);
    EXPECT_EQ(CountShapes(doc), (KindCounts{{"CIRCLE", 4}, {"GROUP", 2}}));
}

// An ATTRIB following an INSERT with 66 = 1 becomes a text, counted beside the block's group and
// line.
TEST_F(DxfReader, AttributesReadAsTexts) {
    Read(
        Dxf("0|SECTION|2|BLOCKS|0|BLOCK|2|B|10|0|20|0|0|LINE|10|0|20|0|11|1|21|0|0|ENDBLK|0|ENDSEC|"
            "0|SECTION|2|ENTITIES|0|INSERT|66|1|2|B|10|0|20|0|0|ATTRIB|10|1|20|1|40|1|1|value|2|TAG|"
            "0|SEQEND|0|ENDSEC|0|EOF"));
    EXPECT_EQ(CountShapes(doc), (KindCounts{{"GROUP", 1}, {"LINE", 1}, {"TEXT", 1}}));
}

TEST_F(DxfReader, HeaderLimitsAndFlags) {
    MDXFReader reader(doc);
    // The extents' left and bottom come from $LIMMIN, and right and top from $LIMMAX.
    reader.ReadBytes(Dxf("0|SECTION|2|HEADER|9|$LIMMIN|10|-5|20|-6|9|$LIMMAX|10|420|20|297|0|ENDSEC|0|EOF"));
    const MFloatRect limits = reader.GetExtents();
    EXPECT_EQ(limits.left, -5);
    EXPECT_EQ(limits.bottom, -6);
    EXPECT_EQ(limits.right, 420);
    EXPECT_EQ(limits.top, 297);
    EXPECT_EQ(reader.GetExtentsValid(), 1);
    // After ReadBytes, the limits are reported valid and fit on first update stays 0.
    EXPECT_EQ(reader.GetFitOnFirstUpdate(), 0);
}

TEST_F(DxfReader, EncodingsOfTheFile) {
    const std::string japanese = "\x93\xFA\x96\x7B\x8C\xEA\x83\x5C";  // 日本語ソ in code page 932
    // Without a header: code page 932, also in layer names.
    Read(Entities("0|TEXT|8|" + japanese + "|10|0|20|0|40|1|1|" + japanese));
    ASSERT_EQ(ShapeCount(), 1);
    EXPECT_EQ(AsText(Shape(0))->GetString(), "日本語ソ");
    EXPECT_EQ(doc.GetLayers()->GetLayer(0)->GetName(), "日本語ソ");

    // $ACADVER AC1024 makes the file UTF-8 even though it names ANSI_932. \U+ escapes are decoded,
    // and the surrogate pair \U+D83D\U+DE00 becomes one character.
    MTessarayDoc utf8;
    MDXFReader r1(utf8);
    r1.ReadBytes(
        Dxf("0|SECTION|2|HEADER|9|$ACADVER|1|AC1024|9|$DWGCODEPAGE|3|ANSI_932|0|ENDSEC|"
            "0|SECTION|2|ENTITIES|0|TEXT|10|0|20|0|40|1|1|日本語 \\U+00E9\\U+D83D\\U+DE00|0|ENDSEC"));
    EXPECT_TRUE(r1.GetEncoding().IsUtf8());
    EXPECT_EQ(AsText(AllShapes(utf8).at(0))->GetString(), "日本語 é😀");

    // AC1015 with ANSI_1252 reads as CP1252: byte \xE9 becomes "é". The \M+ escape gives the
    // expected Japanese character whatever the file's code page.
    MTessarayDoc latin;
    MDXFReader r2(latin);
    r2.ReadBytes(
        Dxf("0|SECTION|2|HEADER|9|$ACADVER|1|AC1015|9|$DWGCODEPAGE|3|ANSI_1252|0|ENDSEC|"
            "0|SECTION|2|ENTITIES|0|TEXT|10|0|20|0|40|1|1|caf\xE9 \\M+193FA|0|ENDSEC"));
    EXPECT_EQ(r2.GetEncoding().GetCodePage(), "CP1252");
    EXPECT_EQ(AsText(AllShapes(latin).at(0))->GetString(), "café 日");
}

TEST_F(DxfReader, LongLinesAreReadWhole) {
    // A 5000-character value is kept whole, and the LINE after it is still read.
    const std::string value(5000, 'x');
    Read(Entities("0|TEXT|10|0|20|0|40|1|1|" + value + "|0|LINE|10|0|20|0|11|1|21|1"));
    ASSERT_EQ(ShapeCount(), 2);
    EXPECT_EQ(AsText(Shape(0))->GetString(), value);
}

TEST_F(DxfReader, CrLfLineEndsAndATruncatedLastPair) {
    // Each '\n' of the generated text is replaced with "\r\n"; both lines must still be read.
    std::string text = Entities("0|LINE|10|0|20|0|11|1|21|1|0|LINE|10|0|20|0|11|2|21|2");
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(Read(crlf), 1);
    EXPECT_EQ(ShapeCount(), 2);

    MTessarayDoc cut;
    MDXFReader reader(cut);
    // The file stops after a final group code 0 with no value and no ENDSEC. The read still
    // answers 1.
    EXPECT_EQ(reader.ReadBytes("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n5\n21\n5\n0"), 1);
    EXPECT_EQ(AllShapes(cut).size(), 0u);  // the last entity never ended
}

TEST_F(DxfReader, BinaryDxfIsRefused) {
    // The explicit length of 22 keeps the trailing '\0' of the sentinel, which a plain C-string
    // constructor would cut off. The file is refused with exactly one message.
    EXPECT_EQ(Read(std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "junk"), 0);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "バイナリ形式のDXFファイルは読み込めません。");
}

TEST_F(DxfReader, MissingFileGives62700) {
    MDXFReader reader(doc);
    // A path that does not exist gives 0 and message 62700.
    EXPECT_EQ(reader.Read(MakeTempDir("dxf-missing") + "/none.dxf"), 0);
    EXPECT_TRUE(messages.Saw(62700));
}

TEST_F(DxfReader, BlocksPlacingBlocksStopAtTheLimit) {
    // Each level places the one below: seven levels ten times, five as arrays of ten by ten,
    // thirty twice (the second mirrored). The copies stop at the limit; those made first reach the
    // drawing (the definitions took it all, and the drawing stayed empty), and the shapes left out
    // are told, as is the entity the bottom block loses in each copy that was made.
    const struct {
        std::string placements;  // of "B%" (the level below)
        int levels;
        double lines;  // if nothing stopped them
    } rows[] = {
        {"0|INSERT|2|B%|10|0|20|0|0|INSERT|2|B%|10|1|20|0|0|INSERT|2|B%|10|2|20|0|0|INSERT|2|B%|10|3|20|0|"
         "0|INSERT|2|B%|10|4|20|0|0|INSERT|2|B%|10|5|20|0|0|INSERT|2|B%|10|6|20|0|0|INSERT|2|B%|10|7|20|0|"
         "0|INSERT|2|B%|10|8|20|0|0|INSERT|2|B%|10|9|20|0|",
         7, 1e7},
        {"0|INSERT|2|B%|10|0|20|0|0|INSERT|2|B%|10|1|20|0|0|INSERT|2|B%|10|2|20|0|0|INSERT|2|B%|10|3|20|0|"
         "0|INSERT|2|B%|10|4|20|0|0|INSERT|2|B%|10|5|20|0|0|INSERT|2|B%|10|6|20|0|0|INSERT|2|B%|10|7|20|0|"
         "0|INSERT|2|B%|10|8|20|0|0|INSERT|2|B%|10|9|20|0|",
         20, 1e20},
        {"0|INSERT|2|B%|10|0|20|0|70|10|71|10|44|1|45|1|", 5, 1e10},
        {"0|INSERT|2|B%|10|1|20|0|0|INSERT|2|B%|10|2|20|0|210|0|220|0|230|-1|", 30, 1073741824.0},
    };
    constexpr std::size_t kLimit = 200000;
    // With ten placements per level, level n holds 10^n lines: 1e7 for seven levels and 1e20 for
    // twenty. The arrays give 100 cells per level, 100^5 = 1e10, and two placements per level give
    // 2^30.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.levels);
        // B0 holds a LINE and a HELIX. The HELIX is not taken, and each copy made of B0 loses it
        // once.
        std::string blocks =
            "0|SECTION|2|BLOCKS|0|BLOCK|2|B0|10|0|20|0|0|LINE|10|0|20|0|11|1|21|0|0|HELIX|0|ENDBLK|";
        for (int level = 1; level <= row.levels; ++level) {
            std::string placements = row.placements;
            // Every '%' is replaced by the level below: for level 3 each "B%" becomes "B2", so
            // each level places only the one under it.
            for (std::size_t at; (at = placements.find('%')) != std::string::npos;)
                placements.replace(at, 1, std::to_string(level - 1));
            blocks += "0|BLOCK|2|B" + std::to_string(level) + "|10|0|20|0|" + placements + "0|ENDBLK|";
        }
        MessageBoxRecorder told;
        MTessarayDoc file;
        MDXFReader reader(file);
        reader.SetExpansionLimit(kLimit);
        // The ENTITIES section places the top level once, and that single INSERT is what expands.
        EXPECT_EQ(reader.ReadBytes(Dxf(blocks + "0|ENDSEC|0|SECTION|2|ENTITIES|0|INSERT|2|B" +
                                       std::to_string(row.levels) + "|10|0|20|0|0|ENDSEC|0|EOF")),
                  1);
        EXPECT_TRUE(reader.WasExpansionLimited());
        // A copy of a line takes 16 of the limit, and its groups more: most of it went to the drawing.
        const int lines = CountShapes(file)["LINE"];
        // 200000 / 16 / 4 = 3125 in integer division, so more than 3125 lines must have reached
        // the drawing.
        EXPECT_GT(lines, static_cast<int>(kLimit / 16 / 4));
        ASSERT_EQ(told.Messages().size(), 1u);
        // Past what the count holds, the message does not name a number.
        const std::string leftOut = row.lines < 1e19
                                        ? std::to_string(static_cast<std::uint64_t>(row.lines) - lines) + "個"
                                        : "数え切れないほど";
        const std::string& text = told.Messages()[0].text;
        EXPECT_NE(text.find("(" + leftOut + ")"), std::string::npos) << text;
        // The appended "\n" lets a HELIX entry at the very end of the message still match. The
        // HELIX count equals the number of lines kept, one per copy of B0.
        EXPECT_NE((text + "\n").find(" HELIX " + std::to_string(lines) + "\n"), std::string::npos) << text;
    }
}

TEST_F(DxfReader, ProgressIsShownAndCancelRemovesEverything) {
    std::string lines;
    // Each line ends at (1, i + 1), so none is zero length and dropped; all 2000 lines plus the
    // circle become shapes.
    for (int i = 0; i < 2000; ++i)
        lines += "0|LINE|8|L|10|0|20|0|11|1|21|" + std::to_string(i + 1) + "|";
    {
        FakeProgress progress;
        MDXFReader reader(doc);
        reader.SetProgress(&progress);
        EXPECT_EQ(reader.ReadBytes(Entities(lines + "0|CIRCLE|10|0|20|0|40|1")), 1);
        ASSERT_FALSE(progress.texts.empty());
        EXPECT_EQ(progress.texts[0], "Reading...1");
        // Progress is reported first at entity 1, then every kProgressInterval entities after it.
        EXPECT_EQ(progress.texts[1], "Reading..." + std::to_string(1 + MDXFReader::kProgressInterval));
        EXPECT_EQ(ShapeCount(), 2001);
        // The main window is kept from commands and closing while messages are dispatched.
        EXPECT_EQ(progress.unguardedPumps, 0);
        EXPECT_FALSE(IsDXFImportPumping());
    }
    MTessarayDoc other;
    FakeProgress progress;
    // With cancelAfter set to 3 the fake answers cancel partway through. The read gives 0 and the
    // document returns to the single Layer1 with no shapes.
    progress.cancelAfter = 3;
    MDXFReader reader(other);
    reader.SetProgress(&progress);
    EXPECT_EQ(reader.ReadBytes(Entities(lines)), 0);
    ASSERT_EQ(other.GetLayers()->GetLayerCount(), 1);
    EXPECT_EQ(other.GetLayers()->GetLayer(0)->GetName(), "Layer1");
    EXPECT_EQ(AllShapes(other).size(), 0u);
}

// SetUp writes a one-line file to a temporary directory. FakeImportUi answers the paper dialog,
// while the inherited message recorder answers the scale question (62719).
class DxfImportEntry : public DxfTest {
protected:
    void SetUp() override {
        DxfTest::SetUp();
        path = MakeTempDir("dxf-import-entry") + "/a.dxf";
        WriteFileBytes(path, Entities("0|LINE|10|0|20|0|11|1|21|1"));
    }
    std::string path;
    FakeImportUi ui;
};

// Cancelling the paper dialog ends the import before any progress dialog opens or anything is
// read.
TEST_F(DxfImportEntry, PaperDialogCancelReadsNothing) {
    ui.paperResult = IDCANCEL;
    MDXFReader reader(doc);
    EXPECT_EQ(reader.Read(path), 0);
    EXPECT_EQ(ui.paperDialogs, 1);
    EXPECT_EQ(ui.progressDialogs, 0);
    EXPECT_EQ(ShapeCount(), 0);
}

// Cancel on the scale question gives 0 and leaves doc empty, so the next read on the same doc
// starts clean. Yes sets fit on first update to 1 and reads through one progress dialog; No leaves
// it at 0.
TEST_F(DxfImportEntry, ScaleQuestion) {
    messages.SetAnswer(IDCANCEL);
    {
        MDXFReader reader(doc);
        EXPECT_EQ(reader.Read(path), 0);
        EXPECT_TRUE(messages.Saw(62719));
        EXPECT_EQ(ShapeCount(), 0);
    }
    messages.SetAnswer(IDYES);
    {
        MDXFReader reader(doc);
        EXPECT_EQ(reader.Read(path), 1);
        EXPECT_EQ(reader.GetFitOnFirstUpdate(), 1);
        EXPECT_EQ(ui.progressDialogs, 1);
        EXPECT_EQ(ShapeCount(), 1);
    }
    messages.SetAnswer(IDNO);
    MTessarayDoc other;
    MDXFReader reader(other);
    EXPECT_EQ(reader.Read(path), 1);
    EXPECT_EQ(reader.GetFitOnFirstUpdate(), 0);
}

TEST_F(DxfImportEntry, OkAppliesTheChosenPaperAndKeepsTheOrigin) {
    // No skips the scale fit; the document's own origin survives the import while the paper takes
    // bottom-left as its origin position.
    messages.SetAnswer(IDNO);
    doc.SetOrigin(MFloatPoint(12, 34));
    MDXFReader reader(doc);
    EXPECT_EQ(reader.Read(path), 1);
    EXPECT_EQ(doc.GetOrigin(), MFloatPoint(12, 34));
    EXPECT_EQ(doc.GetPaperInfo().GetOriginPosition(), MPaperInfo::kOriginBottomLeft);
}

TEST_F(DxfImportEntry, OtherDialogResultReadsWithoutAsking) {
    // A paper-dialog result of 99, neither OK nor cancel, reads the file without asking the scale
    // question.
    ui.paperResult = 99;
    MDXFReader reader(doc);
    EXPECT_EQ(reader.Read(path), 1);
    EXPECT_FALSE(messages.Saw(62719));
    EXPECT_EQ(ShapeCount(), 1);
}

}  // namespace
