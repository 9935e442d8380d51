// The JW_CAD export checked byte by byte with the independent unpacker of JwcTestSupport.h.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "document/ClassRegistry.h"
#include "document/Layer.h"
#include "document/TessarayDoc.h"
#include "interchange/JwcWriter.h"
#include "model/geometry/Geometry.h"
#include "model/shapes/curves/ArcShape.h"
#include "model/shapes/curves/CircleShape.h"
#include "model/shapes/curves/EllipseShape.h"
#include "model/shapes/lines/LineShape.h"
#include "model/shapes/lines/MarkShape.h"
#include "model/shapes/text/TextShape.h"
#include "platform/FileFailure.h"
#include "resources/ResourceIds.h"
#include "tests/interchange/JwcTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using jwtest::Unpack;

// Each test builds a fresh document through these helpers and checks the exported bytes; the
// recorder catches every message box, so a test can check both the warnings raised and the lack of
// them.
class JwcWriterTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDocumentClasses(); }

    // The default 420 × 297 paper sets the coordinate factor used throughout, 518 / paper width ×
    // scale: at 1:100 that is 518 / 420 / 100, about 0.012333 per drawing unit.
    void SetPaper(double scale, double width = 420, double height = 297) {
        doc.SetPaper(MPaperSizeInfo("P", "p", width, height), MPaperScaleInfo("s", scale), TRUE);
    }
    // Layers are numbered in the order they are added, and the first layer added is the one
    // written as JW layer 0, as the first test checks.
    int AddLayer(const std::string& name) { return doc.AddLayer(new MLayer(name, TRUE, TRUE, TRUE)); }
    // Returns the same pointer so a test can still set the shape's position, colour or text after
    // appending it; the export reads that state only when the file is built.
    template <class T>
    T* Add(T* shape, int layer) {
        doc.AppendShape(shape, layer);
        return shape;
    }
    // Builds the whole file in memory without touching the disk; the tests that need the file, the
    // return value of Write or its warnings use MJWCWriter::Write instead.
    std::string Export() {
        MJWCWriter writer(doc);
        return writer.BuildFile();
    }

    MTessarayDoc doc;
    MessageBoxRecorder messages;
};

// Binary mode keeps the bytes exactly as written, with no newline translation; a file that cannot
// be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(JwcWriterTest, EveryRecordOfADrawingFollowsTheLayout) {
    SetPaper(0.01);  // A3 landscape at 1:100
    const int walls = AddLayer("壁");
    const int dims = AddLayer("寸法");
    Add(new MLineShape({0, 0}, {1000, 500}), walls);
    auto* circle = Add(new MCircleShape, walls);
    circle->SetCircle(200, 300, 50);
    circle->SetColor(0x00FF00);
    auto* arc = Add(new MCircleArcShape, walls);
    arc->SetArc(100, 100, 40, 0, kPi / 2);
    arc->SetColor(0xFF0000);
    auto* ellipse = Add(new MEllipseShape, walls);
    ellipse->SetEllipse(500, 500, 80, 40);
    auto* mark = Add(new MMarkShape, walls);
    mark->m_position = {10, 20};
    auto* text = Add(new MTextShape, walls);
    text->SetString("abc");
    text->SetTextSize(300);  // 3 mm on paper
    text->Recalc(doc.GetOffscreenView());
    auto* aux = Add(new MLineShape({0, 100}, {50, 100}), dims);
    aux->SetLineStyle(0x88);

    const std::string bytes = Export();
    const auto f = Unpack(bytes);
    // Coordinate factor at 1:100 on 420 mm paper: the line's end (1000, 500) becomes about
    // (12.333, 6.167).
    const double k = 518.0 / 420 / 100;
    ASSERT_EQ(f.size, bytes.size());
    // The sum follows the block order: 800 is the four 200-byte text lines checked below, 88 is
    // the 44 two-byte kind entries, and 560 is the 544 + 16 group flags. Then come two 22-byte
    // lines, three 32-byte arcs (the circle, the arc and the ellipse), one 24-byte text record and
    // the 4-byte string block "abc" with its terminator. 2304 is 256 eight-byte layer names plus
    // 256 bytes of group names.
    EXPECT_EQ(bytes.size(), 800u + 909 + 88 + 32 + 560 + 2 * 22 + 3 * 32 + 24 + 4 + 2304);

    // Header: signature, 64 zero bytes, 95 blanks, a line feed.
    EXPECT_EQ(f.header.substr(0, 40), "jw_cad(c)data.......a...m...............");
    EXPECT_EQ(f.header.substr(40, 64), std::string(64, '\0'));
    EXPECT_EQ(f.header.substr(104, 95), std::string(95, ' '));
    EXPECT_EQ(f.header[199], '\n');

    // Token 4 is the mark count (1 here), token 9 the scale denominator (100 for 0.01) and token
    // 11 the paper code (3 for 420 mm wide), as the later tests also check.
    const std::string settings =
        "2,3,1,0,1,3,2,1,1,100,0,3,2,1,155.861,202.944,5,10,100,0,0,0,1,2,3,5,5,0,0,0,518,0";
    EXPECT_EQ(f.settings.substr(0, settings.size()), settings);
    // Each of the four text lines is padded with blanks to 199 characters and closed by a line
    // feed, so it is always exactly 200 bytes.
    EXPECT_EQ(f.settings.substr(settings.size(), 199 - settings.size()),
              std::string(199 - settings.size(), ' '));
    EXPECT_EQ(f.settings[199], '\n');
    const std::string fixed =
        "0.5,0.0,3.0,15.0,1,1,0,0,0,1,0.0,0.0,0.0,0.0,0.0,0.0,0,0,0,1000.000,1000.000,100.000,200.000,300."
        "000,"
        "500.000,0,0,1";
    EXPECT_EQ(f.fixed.substr(0, fixed.size()), fixed);
    EXPECT_EQ(f.fixed[199], '\n');
    // The first two pairs are the start and end addresses of the string block; the end offset 0004
    // is the block's length, "abc" plus its terminator.
    const std::string range = "6834:0000,6834:0004,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,36,-23.45,0,0,-1,215,0";
    // One extra character is compared so that the check also proves a blank comes straight after
    // the last value.
    EXPECT_EQ(f.range.substr(0, range.size() + 1), range + " ");
    EXPECT_EQ(f.range[199], '\n');

    // One mark in entry 1; entry 0 and the rest stay empty.
    EXPECT_FLOAT_EQ(f.markX[1], static_cast<float>(10 * k));
    EXPECT_FLOAT_EQ(f.markY[1], static_cast<float>(20 * k));
    EXPECT_EQ(f.markLayer[1], 0u);
    // A sample of the 101 entries, 0 to 100; the index is streamed so that a failure names the
    // entry.
    for (int i : {0, 2, 50, 100})
        EXPECT_EQ(f.markX[i], 0.0f) << i;

    const int kinds[44] = {0,  1,  1,   2,  2,  3,  3,   4,  4,  5,  5,  20, 20, 25, 30,
                           40, 50, 60,  70, 80, 90, 100, 20, 20, 25, 30, 40, 50, 60, 70,
                           80, 90, 100, 0,  0,  0,  5,   5,  5,  10, 10, 10, 10, 10};
    for (int i = 0; i < 44; ++i)
        EXPECT_EQ(f.kinds[i], kinds[i]) << i;
    // Every group scale equals the scale denominator, 1 / 0.01 = 100.
    for (double s : f.groupScales)
        EXPECT_EQ(s, 100);
    EXPECT_EQ(f.groupFlags.substr(0, 544), std::string(544, '\x01'));
    // The last 16 flag bytes count up in steps of 16, from 0 to 240, which still fits one unsigned
    // byte.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(static_cast<unsigned char>(f.groupFlags[544 + i]), i * 16);

    // Only the two line shapes become line records; the mark goes to the mark block instead.
    ASSERT_EQ(f.lines.size(), 2u);
    EXPECT_FLOAT_EQ(f.lines[0].x2, static_cast<float>(1000 * k));
    EXPECT_FLOAT_EQ(f.lines[0].y2, static_cast<float>(500 * k));
    EXPECT_EQ(f.lines[0].x1, 0.0f);
    EXPECT_EQ(f.lines[0].type, 1u);  // style 0
    EXPECT_EQ(f.lines[0].pen, 2u);   // black
    EXPECT_EQ(f.lines[0].layer, 0u);
    // Line style 0x88 of the second line gives type 9, and its layer, the second one added, gives
    // JW layer 1.
    EXPECT_EQ(f.lines[1].type, 9u);  // auxiliary
    EXPECT_EQ(f.lines[1].layer, 1u);
    EXPECT_FLOAT_EQ(f.lines[1].y1, static_cast<float>(100 * k));

    // Circles, arcs and ellipses share one record type and are written in append order.
    ASSERT_EQ(f.arcs.size(), 3u);
    EXPECT_FLOAT_EQ(f.arcs[0].cx, static_cast<float>(200 * k));
    EXPECT_FLOAT_EQ(f.arcs[0].r, static_cast<float>(50 * k));
    // The flattening is 10000 × minor / major radius: 10000 for the circle and the arc, and 10000
    // × 40 / 80 = 5000 for the ellipse.
    EXPECT_EQ(f.arcs[0].flat, 10000u);
    EXPECT_EQ(f.arcs[0].start, 0u);
    EXPECT_EQ(f.arcs[0].end, 0u);
    EXPECT_EQ(f.arcs[0].pen, 3u);  // green
    EXPECT_EQ(f.arcs[1].flat, 10000u);
    // Angles are in degrees times 65536: the quarter turn kPi / 2 ends at 90 × 65536 = 5898240; a
    // full circle keeps start and end at 0.
    EXPECT_NEAR(f.arcs[1].end, 90.0 * 65536, 1.0);
    EXPECT_EQ(f.arcs[1].pen, 6u);  // blue
    EXPECT_EQ(f.arcs[2].flat, 5000u);
    EXPECT_FLOAT_EQ(f.arcs[2].r, static_cast<float>(80 * k));
    // The ellipse's radius is its larger one, 80, and an unrotated ellipse has a tilt of 0.
    EXPECT_EQ(f.arcs[2].tilt, 0u);

    ASSERT_EQ(f.texts.size(), 1u);
    // The segment and offset point into the string block, whose address the range line also gives;
    // the first text starts at offset 0.
    EXPECT_EQ(f.texts[0].segment, 0x6834u);
    EXPECT_EQ(f.texts[0].offset, 0u);
    // A size of 300 at 1:100 is 3 mm on paper, which selects text kind 3.
    EXPECT_EQ(f.texts[0].kind, 3u);  // 3 mm
    EXPECT_EQ(f.texts[0].layer, 0u);
    EXPECT_EQ(f.texts[0].flags, 0u);
    // A horizontal text has equal end heights, and its length on paper is the laid-out box width
    // times the coordinate factor.
    EXPECT_FLOAT_EQ(f.texts[0].y1, f.texts[0].y2);
    EXPECT_NEAR(f.texts[0].x2 - f.texts[0].x1, text->GetBoxWidth() * k, 1e-4);
    EXPECT_EQ(f.block, std::string("abc\0", 4));

    // Layer names take eight bytes each, zero padded; layers that were never added stay all zero.
    EXPECT_EQ(f.layerNames[0], std::string("\x95\xc7\0\0\0\0\0\0", 8));
    EXPECT_EQ(f.layerNames[1], std::string("\x90\xa1\x96\x40\0\0\0\0", 8));
    EXPECT_EQ(f.layerNames[2], std::string(8, '\0'));
    EXPECT_EQ(f.groupNames, std::string(256, '\0'));
    EXPECT_TRUE(messages.Messages().empty());
}

// Scale 10 is written as the denominator 0.1, and the header differs from a file below 1:1 in one
// character, compared here in full.
TEST_F(JwcWriterTest, ScaleAboveOneIsWrittenAsItsExactReciprocal) {
    SetPaper(10);
    Add(new MLineShape({0, 0}, {1, 1}), AddLayer("a"));
    const std::string bytes = Export();
    const auto f = Unpack(bytes);
    ASSERT_EQ(f.size, bytes.size());
    EXPECT_EQ(f.header.substr(0, 40), "jw_cad(c)data.......a.f.m...............");
    EXPECT_EQ(f.tokens.at(9), "0.1");
    for (double s : f.groupScales)
        EXPECT_EQ(s, 0.1f);
    // Coordinate factor 518 / 420 / 0.1.
    EXPECT_FLOAT_EQ(f.lines.at(0).x2, static_cast<float>(518.0 / 420 / 0.1));

    SetPaper(3);
    // 1/3 keeps sixteen digits, not a rounded denominator.
    EXPECT_EQ(Unpack(Export()).tokens.at(9), "0.3333333333333333");
}

// The scale is written as the smallest whole number at or above 1 / scale: 1 / 0.003 = 333.33…
// gives 334. Larger results are capped at 30000, as 1e-7 shows, and the group scales follow the
// cap.
TEST_F(JwcWriterTest, DenominatorIsTheSmallestWholeNumberNotBelowTheInverseScale) {
    Add(new MLineShape({0, 0}, {1, 1}), AddLayer("a"));
    SetPaper(1.0 / 300);
    EXPECT_EQ(Unpack(Export()).tokens.at(9), "300");
    SetPaper(0.003);  // 333.33...
    EXPECT_EQ(Unpack(Export()).tokens.at(9), "334");
    SetPaper(1e-7);
    const auto f = Unpack(Export());
    EXPECT_EQ(f.tokens.at(9), "30000");
    EXPECT_EQ(f.groupScales[0], 30000);
}

// A paper is taken only when the drawing is not more than 10 % wider than it: 297 × 1.1 = 326.7,
// so 326 still gives code 4 and 327 moves on to code 3. A width beyond every paper falls back to
// code 3.
TEST_F(JwcWriterTest, PaperIsTheFirstJwPaperWiderThanTheDrawingsOverTenPercent) {
    Add(new MLineShape({0, 0}, {1, 1}), AddLayer("a"));
    struct Case {
        double width;
        int code;
    } cases[] = {{297, 4},  {326, 4},   {327, 3},    {420, 3},   {841, 1},
                 {1189, 0}, {5000, 50}, {6000, 100}, {200000, 3}};
    for (const Case& c : cases) {
        SetPaper(1, c.width, 100);
        EXPECT_EQ(Unpack(Export()).tokens.at(11), std::to_string(c.code)) << c.width;
    }
    // At scale 1 the factor is 518 / 297 for a 297 mm wide paper, so the line's end x of 1 becomes
    // about 1.744.
    SetPaper(1, 297, 210);
    EXPECT_FLOAT_EQ(Unpack(Export()).lines.at(0).x2, static_cast<float>(518.0 / 297));
}

// With no marks the count token is 0 and all 101 mark entries, including entry 0, stay zero.
TEST_F(JwcWriterTest, ADrawingWithoutMarksCountsNone) {
    SetPaper(0.01);
    Add(new MLineShape({0, 0}, {1, 1}), AddLayer("a"));
    const auto f = Unpack(Export());
    EXPECT_EQ(f.tokens.at(4), "0");
    for (int i = 0; i < 101; ++i)
        EXPECT_EQ(f.markX[i], 0.0f);
}

// Lines are appended one per layer, so line i lies on layer i; layers 0 to 254 keep their numbers,
// while 255 to 299 all go to JW layer 255.
TEST_F(JwcWriterTest, LayersFrom255OnShareTheLastJwLayer) {
    SetPaper(1);
    for (int i = 0; i < 300; ++i) {
        const int layer = AddLayer("L" + std::to_string(i));
        Add(new MLineShape({0, double(i)}, {1, double(i)}), layer);
    }
    const std::string bytes = Export();
    const auto f = Unpack(bytes);
    ASSERT_EQ(f.size, bytes.size());
    ASSERT_EQ(f.lines.size(), 300u);
    EXPECT_EQ(f.lines[254].layer, 254u);
    EXPECT_EQ(f.lines[255].layer, 255u);
    EXPECT_EQ(f.lines[299].layer, 255u);
    // The name of JW layer 255 comes from the document layer of the same index, the first of those
    // sharing it.
    EXPECT_EQ(f.layerNames[255], std::string("L255\0\0\0\0", 8));
}

// Names are cut to at most seven bytes so that a terminator always fits. Three two-byte characters
// take six bytes, and a fourth would need bytes seven and eight, so the name stops at six; plain
// ASCII keeps seven.
TEST_F(JwcWriterTest, LayerNamesAreCutAtACharacterBoundary) {
    SetPaper(1);
    Add(new MLineShape({0, 0}, {1, 1}), AddLayer("あいうえお"));
    Add(new MLineShape({0, 0}, {1, 1}), AddLayer("abcdefghij"));
    const auto f = Unpack(Export());
    EXPECT_EQ(f.layerNames[0], std::string("\x82\xa0\x82\xa2\x82\xa4\0\0", 8));
    EXPECT_EQ(f.layerNames[1], std::string("abcdefg\0", 8));
}

// Only 100 marks fit, in entries 1 to 100; the 50 others are dropped and counted in one warning,
// yet Write still returns 1.
TEST_F(JwcWriterTest, MarksBeyondTheBlockAreLeftOutWithAWarning) {
    SetPaper(1);
    const int layer = AddLayer("a");
    for (int i = 0; i < 150; ++i)
        Add(new MMarkShape, layer)->m_position = {double(i + 1), 0};
    const std::string dir = MakeTempDir("JwcWriterMarks");
    MJWCWriter writer(doc);
    EXPECT_EQ(writer.Write(dir + "/m.jwc"), 1);
    const std::string bytes = ReadFile(dir + "/m.jwc");
    const auto f = Unpack(bytes);
    ASSERT_EQ(f.size, bytes.size());
    EXPECT_EQ(f.tokens.at(4), "100");
    // Entry 100 holds the 100th mark, at x = 100, times the factor 518 / 420 at scale 1.
    EXPECT_FLOAT_EQ(f.markX[100], static_cast<float>(100 * 518.0 / 420));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, AfxFormatString1(IDS_JWC_MARKS_DROPPED, "50"));
}

// Each text takes 999 bytes plus its terminator, 1000 in all. Sixty-five fit under 65,535 bytes,
// since a 66th would need 66,000; the block ends at 65,000 = 0xfde8.
TEST_F(JwcWriterTest, TextsBeyondTheStringBlockAreLeftOutWithAWarning) {
    SetPaper(1);
    const int layer = AddLayer("a");
    for (int i = 0; i < 70; ++i) {
        auto* t = Add(new MTextShape, layer);
        t->SetString(std::string(999, 'x'));
        t->SetTextSize(3);
    }
    const std::string dir = MakeTempDir("JwcWriterTexts");
    MJWCWriter writer(doc);
    EXPECT_EQ(writer.Write(dir + "/t.jwc"), 1);
    const std::string bytes = ReadFile(dir + "/t.jwc");
    const auto f = Unpack(bytes);
    ASSERT_EQ(f.size, bytes.size());
    EXPECT_EQ(f.texts.size(), 65u);  // 65 × 1000 bytes fit in 65,535
    EXPECT_EQ(f.block.size(), 65000u);
    EXPECT_EQ(f.range.substr(0, 20), "6834:0000,6834:fde8,");
    EXPECT_EQ(f.texts[64].offset, 64000u);
    EXPECT_TRUE(messages.Saw(IDS_JWC_TEXTS_DROPPED));
}

// The first write fails because the directory does not exist, so it returns 0 and reports ENOENT
// for that directory.
TEST_F(JwcWriterTest, AFileThatCannotBeWrittenIsReportedAndLeavesNoFile) {
    SetPaper(1);
    Add(new MLineShape({0, 0}, {1, 1}), AddLayer("a"));
    const std::string dir = MakeTempDir("JwcWriterFail");
    MJWCWriter writer(doc);
    EXPECT_EQ(writer.Write(dir + "/missing/x.jwc"), 0);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, FileFailureText({ENOENT, dir + "/missing", true}));
    EXPECT_TRUE(std::filesystem::is_empty(dir));

    // An existing target stays as it was when the new file cannot be put in place.
    std::filesystem::create_directory(dir + "/target.jwc");
    // Here the target name is taken by a directory, so the write fails again and the directory is
    // left in place.
    EXPECT_EQ(writer.Write(dir + "/target.jwc"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/target.jwc"));
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        files += e.is_regular_file();
    EXPECT_EQ(files, 0);  // no temporary file left behind
}

}  // namespace
