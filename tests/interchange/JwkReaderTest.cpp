// The JW_CAD parts import on files built by hand from the layout.
#include <gtest/gtest.h>

#include <fstream>

#include "document/ClassRegistry.h"
#include "document/parts/CadParts.h"
#include "interchange/JwcPenSettings.h"
#include "interchange/JwkReader.h"
#include "model/CadView.h"
#include "model/Dib.h"
#include "model/PaperInfo.h"
#include "model/shapes/containers/GroupShape.h"
#include "model/shapes/curves/CircleShape.h"
#include "model/shapes/lines/LineShape.h"
#include "model/shapes/text/TextShape.h"
#include "platform/Profile.h"
#include "tests/interchange/JwcTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace jwtest;

// lines, arcs, points, texts, then the string block, after a header and a settings line.
std::string Jwk(const std::string& settings, const std::string& records) {
    // The header is the parts signature padded with blanks to 200 bytes; the settings line and the
    // records follow it.
    std::string b = "jw_cad(c)sym........";
    b.resize(200, ' ');
    return b + Block(settings) + records;
}

// Default pen settings are set before each read, so imported colours can be compared with
// MJWCPenSettings().colors.
class JwkReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDocumentClasses();
        RegisterPartsClasses();
        reader.SetPenSettings(MJWCPenSettings());
    }
    MJWKReader reader;
    MessageBoxRecorder messages;
};

// The string block holds "ab" and "cd", each with a terminator; the text reads "cd", found three
// bytes in, past "ab" and its zero.
TEST_F(JwkReaderTest, RecordsBecomeOneGroup) {
    const std::string records = LineRecord(0, 0, 10, 0, 1, 2, 0) +
                                ArcRecord(5, 5, 2, 10000, 0, 0, 0, 1, 3, 0) + PointRecord(1, 1, 0, 1) +
                                TextRecord(0, 0, 1, 0, 3, 0, 3, 0, 0) + std::string("ab\0cd\0", 6);
    ASSERT_EQ(reader.ReadBytes(Jwk("1,1,1,1,4,4,0,6,20", records)), 1);
    // The unit scale is 1 / 20 = 0.05, taken from the last settings value, and it divides every
    // size: the point's 0.5 becomes a radius of 10, and the 3 mm height becomes 60.
    EXPECT_DOUBLE_EQ(reader.GetUnitScale(), 0.05);
    MGroupShape* group = reader.GetGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetShapeCount(), 4);
    EXPECT_NE(dynamic_cast<MLineShape*>(group->GetShapeAt(0)), nullptr);
    auto* circle = dynamic_cast<MCircleShape*>(group->GetShapeAt(1));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetColor(), MJWCPenSettings().colors[2]);
    auto* point = dynamic_cast<MCircleShape*>(group->GetShapeAt(2));
    ASSERT_NE(point, nullptr);
    EXPECT_DOUBLE_EQ(point->m_radius, 0.5 / 0.05);
    auto* text = dynamic_cast<MTextShape*>(group->GetShapeAt(3));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetString(), "cd");
    EXPECT_DOUBLE_EQ(text->GetTextSize(), 3.0 / 0.05);  // the default height of kind 3
    EXPECT_EQ(text->GetFontName(), GetJWCFontName(AfxGetProfile()));  // as the drawings' reader gives
    EXPECT_TRUE(messages.Messages().empty());
}

// Missing values keep their defaults: a unit scale of 1 and a reference of 0.
TEST_F(JwkReaderTest, TheSettingsLineEndsAtItsFirstMissingValue) {
    ASSERT_EQ(reader.ReadBytes(Jwk("1,0", LineRecord(0, 0, 10, 0, 1, 2, 0))), 1);
    EXPECT_EQ(reader.GetGroup()->GetShapeCount(), 1);
    EXPECT_EQ(reader.GetUnitScale(), 1.0);
    EXPECT_EQ(reader.m_refX, 0.0);
}

// The first read succeeds, so the checks below also show that a refused file drops the group the
// earlier read left.
TEST_F(JwkReaderTest, RefusedFilesYieldNoGroup) {
    ASSERT_EQ(reader.ReadBytes(Jwk("1", LineRecord(0, 0, 10, 0, 1, 2, 0))), 1);
    std::string drawing = Jwk("1", LineRecord(0, 0, 10, 0, 1, 2, 0));
    drawing.replace(0, 20, "jw_cad(c)data.......");
    // A drawing signature in place of the parts signature is refused with message 62800.
    EXPECT_EQ(reader.ReadBytes(drawing), 0);
    EXPECT_TRUE(messages.Saw(62800));
    EXPECT_EQ(reader.GetGroup(), nullptr);

    const char* damaged[] = {"2", "0,0,0,1,0,0,0,0", "0,0,0,1,0,0,0,2", "1.5", "-1"};
    for (const char* settings : damaged) {
        MessageBoxRecorder recorder;
        std::string records = LineRecord(0, 0, 10, 0, 1, 2, 0);
        // The damaged settings beginning "0,0,0,1" are paired with a text record and the string
        // "a"; the others keep the plain line record. Each one is refused with message 62700.
        if (std::string(settings).find("0,0,0,1") == 0) records = TextRecord(0, 0, 1, 0, 5, 0, 3, 0, 0) + "a";
        EXPECT_EQ(reader.ReadBytes(Jwk(settings, records)), 0) << settings;
        EXPECT_TRUE(recorder.Saw(62700)) << settings;
        EXPECT_EQ(reader.GetGroup(), nullptr);
    }
    EXPECT_EQ(reader.Read(MakeTempDir("JwkMissing") + "/none.jwk"), 0);
}

// A bad scale is replaced by 1 and a bad reference by a usable one, with one message naming the
// value; the group is still read and gives a part with finite values.
TEST_F(JwkReaderTest, ValuesThatCannotBeUsedAreReplacedAndTold) {
    // The scales refused the file or gave points and texts of infinite size; the references put
    // the part's base point at infinity.
    const struct {
        const char* settings;
        const char* told;
    } cases[] = {
        {"1,0,0,0,4,4,0,0,0", "縮尺"},       {"1,0,0,0,4,4,0,0,-2", "縮尺"},
        {"1,0,0,0,4,4,0,0,1e308", "縮尺"},   {"1,0,0,0,4,4,0,0,nan", "縮尺"},
        {"1,0,0,0,1e300,4,0,0,1", "基準点"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        MessageBoxRecorder told;
        ASSERT_EQ(reader.ReadBytes(Jwk(c.settings, LineRecord(0, 0, 10, 0, 1, 2, 0))), 1);
        EXPECT_EQ(reader.GetUnitScale(), 1.0);
        ASSERT_EQ(told.Messages().size(), 1u);
        EXPECT_NE(told.Messages()[0].text.find(c.told), std::string::npos) << told.Messages()[0].text;
        MPaperInfo paper;
        MCadView view(&paper);
        std::unique_ptr<MCadParts> part(reader.CreateParts(&view, "p"));
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->GetShape()->HasFiniteValues());
    }
}

// Settings with references 48 and 92 and a scale of 100, which gives the part's registered scale 1
// / 100 = 0.01.
TEST_F(JwkReaderTest, APartIsPlacedByTheReferenceCodes) {
    ASSERT_EQ(reader.ReadBytes(Jwk("2,0,0,0,48,92,0,0,100", LineRecord(10, 20, 110, 20, 1, 2, 0) +
                                                                LineRecord(10, 20, 10, 70, 1, 2, 0))),
              1);
    MPaperInfo paper;
    MCadView view(&paper);
    std::unique_ptr<MCadParts> part(reader.CreateParts(&view, "部品"));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->m_name, "部品");
    EXPECT_EQ(part->m_keepSize, 1);
    EXPECT_DOUBLE_EQ(part->m_registeredScale, 0.01);
    ASSERT_NE(part->GetIcon(), nullptr);
    EXPECT_EQ(part->GetIcon()->GetSize().cx, 32);
    auto* group = dynamic_cast<MGroupShape*>(part->GetShape());
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->HasBasePoint());
    // Extent 100 × 50 from (10, 20): c = 100, base = (10 + 100 × 44 / 88, 20 + 100 × 88 / 88).
    EXPECT_EQ(group->GetBasePoint(), MFloatPoint(60, 120));
    EXPECT_EQ(paper.GetScale(), MPaperInfo().GetScale());  // the caller's paper is untouched

    // A reader that has read nothing has no group, so CreateParts returns null.
    MJWKReader empty;
    EXPECT_EQ(empty.CreateParts(&view, "x"), nullptr);
}

}  // namespace
