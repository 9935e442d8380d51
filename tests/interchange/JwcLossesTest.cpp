// What a JW_CAD drawing import cannot keep is told, and what it keeps reads back from the saved
// drawing.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "document/ClassRegistry.h"
#include "document/Layer.h"
#include "document/TessarayDoc.h"
#include "model/helpers/ImportLosses.h"
#include "interchange/JwcPenSettings.h"
#include "interchange/JwcReader.h"
#include "model/helpers/StoredText.h"
#include "model/shapes/lines/LineShape.h"
#include "model/shapes/text/TextShape.h"
#include "platform/Cp932.h"
#include "platform/Strings.h"
#include "resources/ResourceIds.h"
#include "tests/interchange/ImportTestSupport.h"
#include "tests/interchange/JwcTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using jwtest::JwcBuilder;

// Fixture for import-loss tests. Each Read starts from an emptied document, so a loop can read
// several built files into the same document and ShapeCount sees only the last one's shapes.
class JwcLosses : public ::testing::Test {
protected:
    void SetUp() override { RegisterDocumentClasses(); }
    // Uses default pen settings, so no prompt is asked. Returns the reader's result, which every
    // test here expects to be 1.
    int Read(const std::string& bytes) {
        doc.DeleteContents();
        MJWCReader reader(doc);
        reader.SetPenSettings(MJWCPenSettings());
        return reader.ReadBytes(bytes);
    }
    // Sums over every layer, so a test need not know which layer a kept record landed on.
    int ShapeCount() {
        int n = 0;
        for (int i = 0; i < doc.GetLayers()->GetLayerCount(); ++i)
            n += doc.GetLayers()->GetLayer(i)->GetSize();
        return n;
    }

    MTessarayDoc doc;
};

TEST_F(JwcLosses, ScalesThatCannotBeUsedAreReadAsOneToOneAndTold) {
    // 1e308 and 1e-308 gave the paper and every shape values beyond the range of numbers; the
    // others refused the file.
    for (const char* denominator : {"1e308", "1e-308", "1e-7", "0", "-5", "nan", "x"}) {
        SCOPED_TRACE(denominator);
        JwcBuilder b;
        b.lines.push_back(jwtest::LineRecord(1, 2, 11, 2, 1, 2, 0));
        auto tokens = jwtest::Split(b.Settings(), ",");
        // Field 9 of the settings line is taken here as the scale denominator. The fields are
        // joined back with a comma after each, the last included, and settingsOverride replaces
        // the builder's own settings line.
        tokens[9] = denominator;
        for (const std::string& t : tokens)
            b.settingsOverride += t + ",";
        MessageBoxRecorder told;
        ASSERT_EQ(Read(b.Build()), 1);
        // A fallback scale of 1 keeps file coordinates as they are: the line written from (1, 2)
        // to (11, 2) still ends at (11, 2) for every unusable denominator.
        EXPECT_EQ(doc.GetPaperInfo().GetScale(), 1.0);
        ASSERT_EQ(ShapeCount(), 1);
        EXPECT_EQ(dynamic_cast<MLineShape*>(doc.GetLayers()->GetLayer(0)->GetAt(0))->m_end,
                  MFloatPoint(11, 2));
        ASSERT_EQ(told.Messages().size(), 1u);
        EXPECT_EQ(told.Messages()[0].text, "縮尺が使えない値のため、1:1 で読み込みました。");
        importtest::ExpectReadsBackWhole(doc, "jwc-scale");
    }
}

TEST_F(JwcLosses, RecordsBeyondTheRangeOfNumbersAreToldByKind) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    JwcBuilder b;
    // One good line and nine records with NaN or an infinity in a coordinate or radius. Only the
    // first line becomes a shape; the others are counted by kind in one message.
    b.lines = {jwtest::LineRecord(0, 0, 1, 1, 1, 2, 0), jwtest::LineRecord(nan, 0, 1, 1, 1, 2, 0),
               jwtest::LineRecord(0, 0, -inf, 1, 1, 2, 0)};
    b.arcs = {jwtest::ArcRecord(0, 0, inf, 10000, 0, 0, 0, 1, 2, 0),
              jwtest::ArcRecord(nan, 0, 1, 5000, 0, 0, 0, 1, 2, 0)};
    b.block = std::string("a\0", 2);
    b.texts = {jwtest::TextRecord(0, nan, 1, 0, 0, 0x1000, 3, 0, 0),
               jwtest::TextRecord(0, inf, 1, 0, 0, 0x1000, 4, 0, 0)};
    b.points = {jwtest::PointRecord(inf, 0, 0, 1)};
    b.markXY = {{{nan, 0}}};
    b.markLayers = {0};
    MessageBoxRecorder told;
    ASSERT_EQ(Read(b.Build()), 1);
    EXPECT_EQ(ShapeCount(), 1);
    ASSERT_EQ(told.Messages().size(), 1u);
    const std::string& text = told.Messages()[0].text;
    // Each kind's count stands on its own line after a newline and four spaces: two lines, two
    // arcs, two texts, one point and one mark.
    for (const char* kind : {"線 2", "円・円弧 2", "文字 2", "点 1", "マーク 1"})
        EXPECT_NE(text.find("\n    " + std::string(kind)), std::string::npos) << kind << "\n" << text;
}

TEST_F(JwcLosses, TextsOfKindsWithoutAUsableHeightKeepADefaultOneAndAreTold) {
    // Kinds of height 0 or less lost their texts without a word; a kind past the table lost its
    // text, told. The file's heights are in tenths of a millimetre.
    const struct {
        int kind, height;
        double size;
        UINT told;
    } cases[] = {{3, 0, 3.0, IDS_JWC_TEXT_HEIGHTS},
                 {10, -40, 10.0, IDS_JWC_TEXT_HEIGHTS},
                 {11, 60, 2.0, IDS_JWC_TEXT_KINDS},
                 {255, 60, 2.0, IDS_JWC_TEXT_KINDS}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        JwcBuilder b;
        // The test writes a kind's height 22 entries on from the kind's index. Kinds 11 and 255
        // get no entry, and the expected sizes show the default each case keeps: 3.0, 10.0 or 2.0.
        if (c.kind < 11) b.kinds[22 + c.kind] = c.height;
        b.block = std::string("ab\0", 3);
        b.texts = {jwtest::TextRecord(0, 0, 1, 0, 0, 0x1000, c.kind, 0, 0)};
        MessageBoxRecorder told;
        ASSERT_EQ(Read(b.Build()), 1);
        ASSERT_EQ(ShapeCount(), 1);
        auto* text = dynamic_cast<MTextShape*>(doc.GetLayers()->GetLayer(0)->GetAt(0));
        ASSERT_NE(text, nullptr);
        EXPECT_DOUBLE_EQ(text->GetTextSize(), c.size);
        ASSERT_EQ(told.Messages().size(), 1u);
        EXPECT_EQ(told.Messages()[0].text, AfxFormatString1(c.told, "1"));
    }
}

TEST_F(JwcLosses, LongTextsAreCutBetweenCharactersAndTold) {
    // Saved whole, the drawing lost the text's end when it was opened again.
    std::string japanese = "a";
    for (int i = 0; i < 40000; ++i)
        japanese += "日";
    // The second text is "a" and then 40000 "日", each two bytes in CP932 and three in UTF-8. The
    // expected length counts the limit in CP932 bytes and never splits a character. Were the limit
    // 10, the "a" and four "日" (9 bytes) would fit and a fifth would not, so 1 + 9 / 2 × 3 = 13
    // UTF-8 bytes are kept.
    for (const auto& [text, kept] :
         {std::pair<std::string, std::size_t>{std::string(100003, 'a'), kMaxStoredTextBytes},
          {japanese, 1 + (kMaxStoredTextBytes - 1) / 2 * 3}}) {
        JwcBuilder b;
        b.block = Utf8ToCp932(text) + '\0';
        b.texts = {jwtest::TextRecord(0, 0, 1, 0, 0, 0x1000, 3, 0, 0)};
        MessageBoxRecorder told;
        ASSERT_EQ(Read(b.Build()), 1);
        auto* shape = dynamic_cast<MTextShape*>(doc.GetLayers()->GetLayer(0)->GetAt(0));
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->GetString(), text.substr(0, kept));
        ASSERT_EQ(told.Messages().size(), 1u);
        EXPECT_EQ(told.Messages()[0].text, kTextsCutNote);
        importtest::ExpectReadsBackWhole(doc, "jwc-long-text");
    }
}

}  // namespace
