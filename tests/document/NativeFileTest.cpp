/*
 * Tests the document's native text file by saving drawings with OnSaveDocument, reopening them
 * with OnOpenDocument, and comparing bytes, sections and values. FillDrawing builds a drawing
 * whose paper, origin, grid, layers and tool state all differ from the defaults. Section cuts one
 * section out of the decoded text so it can be compared. The NativeFile fixture installs a
 * two-tool array, whose line layer and circle radius travel through [TOOLS], and gives each test a
 * temporary directory named after it. Other tests feed hand-written, cut or unreadable files to
 * check fallbacks, refusals, messages, backups and undo of layers read in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "document/MirrorOStream.h"
#include "document/PaperSettings.h"
#include "model/helpers/TextStream.h"
#include "model/shapes/ShapeFactory.h"
#include "model/shapes/curves/ArcShape.h"
#include "platform/Cp932.h"
#include "platform/Strings.h"
#include "resources/ResourceIds.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace doctest;

namespace {

// Tools with settings of their own and a layer binding, so that [TOOLS] has a body.
class SettingsTool : public CountingTool {
public:
    BOOL HasSettings() const override { return TRUE; }
    // Writes one tab-indented line. In the expected [TOOLS] text this is the "\t100" after the
    // circle's empty layer line.
    void SaveSettings(std::ostream& os) override { os << '\t' << radius << '\n'; }
    // Reads the number back and then calls SkipTextLine, so whatever reads after it does not start
    // on the rest of this line.
    void LoadSettings(std::istream& is) override {
        is >> radius;
        SkipTextLine(is);
    }
    // The save test expects "\t100" from this default. The round-trip test sets it to 1 before
    // reopening, so the value it gets back can only come from the file.
    double radius = 100.0;
};

class Tools : public MDocumentToolArray {
public:
    // Only the circle gets a key of its own, while the line keeps CountingTool's key ("LINE" in
    // the file). The line's layer is the text written on the line after LINE in [TOOLS].
    Tools() {
        circle.key = "CIRCLE";
        circle.title = "中心円";
        line.layer = "壁";
    }
    // Two tools, matching the "\t2" count line that opens [TOOLS].
    int GetToolCount() const override { return 2; }
    // Index 0 is the line and 1 the circle, which fixes the order LINE then CIRCLE in the file;
    // any other index gives nullptr. The const_casts are there because the getter is const but
    // hands out non-const pointers.
    MDocumentTool* GetToolAt(int i) const override {
        return i == 0   ? static_cast<MDocumentTool*>(const_cast<CountingTool*>(&line))
               : i == 1 ? const_cast<SettingsTool*>(&circle)
                        : nullptr;
    }
    CountingTool line;
    SettingsTool circle;
};

// A drawing with two layers, a polygon and a line, non-default paper, origin, grid and tools.
void FillDrawing(MTessarayDoc& doc) {
    doc.OnNewDocument();
    // A3 at scale 0.02 instead of the default paper, so [PAPER] carries values of its own.
    doc.SetPaper(MPaperSizeInfo("A3", "420mm×297mm", 420, 297), MPaperScaleInfo("1 : 50", 0.02), FALSE);
    // Written as "\t123.25 -0.1" in [ORIGIN], which checks the number format on a negative
    // fraction.
    doc.SetOrigin(MFloatPoint(123.25, -0.1));
    doc.m_gridX = 500;
    doc.m_gridY = 0.3;
    // This line goes to layer 0, the default layer that the file names "Layer1".
    doc.AddShape(Line(0, 0, 1000.5, 2000.125), 0);
    // The leading blank is lost on reading, while the inner blanks survive. The round-trip tests
    // put it back by hand before comparing.
    doc.AddLayer(new MLayer(" 壁 と 柱", TRUE, FALSE, TRUE));
    // The tiny and large coordinates exercise the number format at both ends of the range.
    doc.AddShape(Triangle(1e-7, 3.3, 1234567.891), 1);
    // The current layer index 1 is the first value written in [LAYERS].
    doc.GetLayers()->SetCurrentLayer(1);
    // Global tool state rather than document members. The round-trip test resets it and expects
    // lineWidth back from the file.
    GetDrawAttributes().lineColor = 0xFF;
    GetDrawAttributes().lineWidth = 0.25;
    GetCoordinateEntry().distance = 0.1;
}

std::string Section(const std::string& text, const std::string& name) {
    // The "\n" after the bracket keeps "TOOL" from matching "[TOOLS]" and "LAYER" from matching
    // "[LAYERS]". The result is empty when the header is absent.
    const auto begin = text.find("[" + name + "]\n");
    if (begin == std::string::npos) return {};
    // The search starts after the header's own "[", and "\n[" only matches a bracket at the start
    // of a line. For "[GRID]\n\t500 0.3\n[TOOL]…" the result is "[GRID]\n\t500 0.3\n", or the rest
    // of the text when no section follows.
    const auto end = text.find("\n[", begin + 1);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end + 1 - begin);
}

class NativeFile : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // Without this the document has no tools to write to [TOOLS] or to fill from it.
        SetDocumentToolArray(&tools);
        // The test's own name keeps each test's files apart.
        dir = MakeTempDir("native_" +
                          std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    Tools tools;
    std::string dir;
};

}  // namespace

TEST_F(NativeFile, SaveAndOpenGiveTheSameBytesWithEverySection) {
    MTessarayDoc doc;
    FillDrawing(doc);
    const std::string path = dir + "/plan.qfd";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(doc.IsModified());
    const std::string bytes = ReadBytes(path);
    // The first 21 bytes are the 16-character signature, CRLF, the version "1" and CRLF (16 + 2 +
    // 1 + 2).
    EXPECT_EQ(bytes.substr(0, 21), "$$TessarayText$$\r\n1\r\n");
    // Turns the file bytes into the "\n"-separated text that the section expectations below are
    // written in.
    const std::string text = DecodeTextFile(bytes);
    for (const char* name : {"PAPER", "ORIGIN", "GRID", "TOOL", "TOOLS", "LAYERS", "LAYER", "EOF"})
        EXPECT_FALSE(Section(text, name).empty()) << name;
    EXPECT_EQ(Section(text, "ORIGIN"), "[ORIGIN]\n\t123.25 -0.1\n");
    EXPECT_EQ(Section(text, "GRID"), "[GRID]\n\t500 0.3\n");
    // A count of 2, then each tool's key and its tab-indented layer line. The circle's layer is
    // empty, and its settings line "\t100" follows.
    EXPECT_EQ(Section(text, "TOOLS"), "[TOOLS]\n\t2\nLINE\n\t壁\nCIRCLE\n\t\n\t100\n");
    // [LAYERS] holds the current layer index (1) and then the layer count (2). Each [LAYER] gives
    // its name, flags 7 and its number of shapes before the shape texts.
    EXPECT_NE(text.find("[LAYERS]\n\t1\n\t2\n[LAYER]\n\tLayer1\n\t7\n\t1\nLINE\n"), std::string::npos);

    // Everything the file carries comes back, so a second save writes the same bytes.
    ResetToolSettings();
    tools.line.layer.clear();
    tools.circle.radius = 1;
    MTessarayDoc other;
    other.OnNewDocument();
    ASSERT_TRUE(other.OnOpenDocument(path));
    EXPECT_FALSE(other.IsModified());
    EXPECT_EQ(tools.line.layer, "壁");
    EXPECT_EQ(GetDrawAttributes().lineWidth, 0.25);
    EXPECT_EQ(other.GetLayers()->GetLayer(1)->m_name, "壁 と 柱") << "leading blanks of a name are lost";
    // Puts back the blank that reading dropped, so the second save can match the first byte for
    // byte.
    other.GetLayers()->GetLayer(1)->m_name = " 壁 と 柱";
    const std::string again = dir + "/again.qfd";
    ASSERT_TRUE(other.OnSaveDocument(again));
    EXPECT_EQ(ReadBytes(again), bytes);
}

TEST_F(NativeFile, CommentsCrlfUnknownSectionsAndKeysAreReadAsTheFormatSays) {
    // The signature line carries trailing text and the version line is 7, yet the open succeeds.
    // Lines starting with "#" are comments, and [GARBAGE] and [NOTES] are unknown sections.
    const std::string file =
        "$$TessarayText$$ trailing\r\n"
        "7\r\n"
        "# a comment between sections\r\n"
        "[GARBAGE]\r\n"
        "[ORIGIN]\r\n"
        "\t5 6\r\n"
        "# a comment between values\r\n"
        "[NOTES]\r\n"
        "\tsome text\r\n"
        "[GRID]\r\n"
        "\t10 20 extra\r\n"
        "[TOOL]\r\n"
        "\t2\r\n"
        "STYLE\r\n"
        "\t255 1 0.5 16777216\r\n"
        "\t0 4 0 4\r\n"
        "[TOOLS]\r\n"
        "\t53\r\n"
        "LINE\r\n"
        "\tnever\r\n"
        "[LAYERS]\r\n"
        "\t0\r\n"
        "\t5\r\n"
        "[LAYER]\r\n"
        "\tA\r\n"
        "\t3\r\n"
        "\t2\r\n"
        "LINE\r\n"
        "\t0 0 1 1 0 0 0 0 0 0 0\r\n"
        "SQUIGGLE\r\n"
        "\t1 2 3\r\n"
        "[EOF]\r\n"
        "[LAYER]\r\n"
        "\tafter eof\r\n"
        "\t7\r\n"
        "\t0\r\n";
    WriteBytes(dir + "/in.qfd", file);
    MTessarayDoc doc;
    doc.OnNewDocument();
    ASSERT_TRUE(doc.OnOpenDocument(dir + "/in.qfd"));
    // "[ORIGIN]" follows an unknown section's header directly and still counts.
    EXPECT_EQ(doc.GetOrigin(), MFloatPoint(5, 6));
    // The "extra" after the two grid numbers is ignored.
    EXPECT_EQ(doc.m_gridX, 10);
    EXPECT_EQ(doc.m_gridY, 20);
    // A [TOOL] version other than 1 reads no attributes and no [TOOLS] body.
    EXPECT_EQ(GetDrawAttributes().lineColor, 0u);
    // The "never" under LINE is not read, so the layer set in the Tools constructor is kept.
    EXPECT_EQ(tools.line.layer, "壁");
    MDocShapeArray* layers = doc.GetLayers();
    // [LAYERS] announces 5 layers, but the count read is the number of [LAYER] sections.
    ASSERT_EQ(layers->GetLayerCount(), 2) << "one layer per [LAYER] section, also after [EOF]";
    EXPECT_EQ(layers->GetLayer(0)->m_name, "A");
    EXPECT_EQ(layers->GetLayer(0)->m_flags, 3);
    // The layer says 2 shapes; LINE is read, and SQUIGGLE is dropped together with its value line.
    EXPECT_EQ(layers->GetLayer(0)->GetSize(), 1) << "the unknown shape is dropped";
    EXPECT_EQ(layers->GetLayer(1)->m_name, "after eof");
}

TEST_F(NativeFile, UnreadableValuesFallBackAndKeepTheFollowingSections) {
    // The scale named "zero" has the value 0, the origin has "nan", the grid has 0 and -5, the
    // [LAYERS] current index is "x", and the layer's flags are "bad".
    const std::string file =
        "$$TessarayText$$\n1\n"
        "[PAPER]\n\tA3\n\t420mm×297mm\n\t420 297\n\tzero\n\t0\n\t1 6\n"
        "[ORIGIN]\n\tnan 4\n"
        "[GRID]\n\t0 -5\n"
        "[LAYERS]\n\tx\n"
        "[LAYER]\n\tL\n\tbad\n\t1\nLINE\n\t0 0 1 1 0 0 0 0 0 0 0\n";
    WriteBytes(dir + "/in.qfd", file);
    MTessarayDoc doc;
    doc.OnNewDocument();
    // The origin from the new document, which a rejected value must leave in place.
    const MFloatPoint origin = doc.GetOrigin();
    ASSERT_TRUE(doc.OnOpenDocument(dir + "/in.qfd"));
    EXPECT_EQ(doc.GetPaperInfo().GetSizeInfo().m_name, "A3");
    EXPECT_GT(doc.GetPaperInfo().GetScale(), 0.0) << "a zero scale falls back to the default";
    // The "nan" in [ORIGIN] discards the whole point, not just its x.
    EXPECT_EQ(doc.GetOrigin(), origin);
    // A grid of "0 -5" is refused as a whole and both values take the default paper's grid.
    EXPECT_EQ(doc.m_gridX, GetDefaultPaper().gridWidth);
    EXPECT_EQ(doc.m_gridY, GetDefaultPaper().gridHeight);
    ASSERT_EQ(doc.GetLayers()->GetLayerCount(), 1);
    EXPECT_EQ(doc.GetLayers()->GetLayer(0)->m_flags, 7) << "damaged flags keep the default";
    EXPECT_EQ(doc.GetLayers()->GetLayer(0)->GetSize(), 1) << "and the shapes are still read";
    // 500 differs from the default, so a fallback to the previous grid would show in the check
    // below.
    doc.m_gridX = doc.m_gridY = 500;
    WriteBytes(dir + "/in.qfd", "$$TessarayText$$\n1\n[GRID]\n\tfine\n[EOF]\n");
    ASSERT_TRUE(doc.OnOpenDocument(dir + "/in.qfd"));
    EXPECT_EQ(doc.m_gridX, GetDefaultPaper().gridWidth) << "as the message says, not the grid before";
}

TEST_F(NativeFile, FileWithoutLayersOrWithACurrentIndexOutsideGetsAUsableDrawing) {
    // The current index is 9 with a count of 0 and no [LAYER]; the open still ends with one
    // "Layer1" layer and index 0.
    WriteBytes(dir + "/none.qfd", "$$TessarayText$$\n1\n[LAYERS]\n\t9\n\t0\n");
    MTessarayDoc doc;
    doc.OnNewDocument();
    ASSERT_TRUE(doc.OnOpenDocument(dir + "/none.qfd"));
    ASSERT_EQ(doc.GetLayers()->GetLayerCount(), 1);
    EXPECT_EQ(doc.GetLayers()->GetLayer(0)->m_name, "Layer1");
    EXPECT_EQ(doc.GetLayers()->GetCurrentLayerIndex(), 0);

    WriteBytes(dir + "/two.qfd",
               "$$TessarayText$$\n1\n[LAYERS]\n\t-4\n[LAYER]\n\ta\n\t7\n\t0\n[LAYER]\n\tb\n\t7\n\t0\n");
    ASSERT_TRUE(doc.OnOpenDocument(dir + "/two.qfd"));
    EXPECT_EQ(doc.GetLayers()->GetLayerCount(), 2) << "a missing count line does not cost the first layer";
    EXPECT_EQ(doc.GetLayers()->GetCurrentLayerIndex(), 0);
}

TEST_F(NativeFile, WrongSignaturesAreRefusedAndLeaveTheDrawing) {
    MTessarayDoc doc;
    FillDrawing(doc);
    // Cleared so the check inside the loop shows that a refused open does not set the flag.
    doc.SetModifiedFlag(FALSE);
    // A snapshot of the whole drawing as file text, compared after each refused open.
    const std::string before = FileText(doc);
    // The cases are another signature, a cut-off signature, a lone line end, and text of another
    // format. Each gives exactly one message naming the path.
    for (const std::string& content :
         {std::string("$$TessarayFile$$\nwhatever"), std::string("$$TessarayTex"), std::string("\n"),
          std::string("0\nSECTION\n2\nHEADER\n")}) {
        WriteBytes(dir + "/bad.qfd", content);
        MessageBoxRecorder boxes;
        EXPECT_FALSE(doc.OnOpenDocument(dir + "/bad.qfd")) << content;
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Messages()[0].text, "\"" + dir + "/bad.qfd\"ファイルの種類が違います。");
        EXPECT_EQ(FileText(doc), before);
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(NativeFile, MissingFileIsReportedAndEmptyFileOpensAsANewDrawing) {
    MTessarayDoc doc;
    FillDrawing(doc);
    const std::string before = FileText(doc);
    {
        MessageBoxRecorder boxes;
        EXPECT_FALSE(doc.OnOpenDocument(dir + "/absent.qfd"));
        EXPECT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(FileText(doc), before);
    }
    WriteBytes(dir + "/empty.qfd", "");
    ASSERT_TRUE(doc.OnOpenDocument(dir + "/empty.qfd"));
    ASSERT_EQ(doc.GetLayers()->GetLayerCount(), 1);
    EXPECT_EQ(doc.GetLayers()->GetLayer(0)->m_name, "Layer1");
    EXPECT_EQ(doc.GetLayers()->GetLayer(0)->GetSize(), 0);
    EXPECT_EQ(doc.GetTitle(), "empty.qfd");
    EXPECT_FALSE(doc.IsModified());
}

// A damaged binary block makes the stream bad: the open fails with a message and the drawing that
// was open stays as it was (the file is read aside first).
TEST_F(NativeFile, DamagedFileLeavesTheCurrentDrawing) {
    std::unique_ptr<MCadShape> probe(GetShapeFactory().CreateByName("BITMAP"));
    // The test only means something when a BITMAP shape can be created by name.
    if (!probe) GTEST_SKIP() << "no bitmap shape registered yet";
    // A zlib stream that does not inflate: the block reader marks the stream bad.
    const std::string block = "\t0 0 10 10\n\t14 BASE64 1\n\tAAAAAAAAAAAAAAAAAAAA\n";
    WriteBytes(dir + "/damaged.qfd",
               "$$TessarayText$$\n1\n[LAYERS]\n\t0\n\t1\n[LAYER]\n\tx\n\t7\n\t1\nBITMAP\n" + block);
    MTessarayDoc doc;
    FillDrawing(doc);
    const std::string before = FileText(doc);
    MessageBoxRecorder boxes;
    EXPECT_FALSE(doc.OnOpenDocument(dir + "/damaged.qfd"));
    EXPECT_FALSE(boxes.Messages().empty());
    EXPECT_EQ(FileText(doc), before);
}

TEST_F(NativeFile, FailedSaveIsReportedAndKeepsTheOldFileAndTheModifiedFlag) {
    MTessarayDoc doc;
    FillDrawing(doc);
    const std::string path = dir + "/plan.qfd";
    WriteBytes(path, "old drawing\r\n");
    // Fails the write step first and then the rename step, each on its own save.
    for (MMirrorOStream::Step step : {MMirrorOStream::kStepWrite, MMirrorOStream::kStepRename}) {
        // The hook lambda captures nothing, so the step it should fail is kept in this static.
        static MMirrorOStream::Step failing;
        failing = step;
        const auto previous =
            MMirrorOStream::SetStepHook([](MMirrorOStream::Step s) { return s == failing ? ENOSPC : 0; });
        MessageBoxRecorder boxes;
        doc.SetModifiedFlag(TRUE);
        EXPECT_FALSE(doc.OnSaveDocument(path));
        // Restored before the ASSERT below, so a failed assertion cannot leave the hook installed
        // for later tests.
        MMirrorOStream::SetStepHook(previous);
        ASSERT_EQ(boxes.Messages().size(), 1u);
        // The program's own words first, the system's only as the detail.
        const std::string& text = boxes.Messages()[0].text;
        // The message starts with the string paired with ENOSPC in the table of the next test,
        // followed by a blank line.
        EXPECT_EQ(text.rfind(AfxLoadString(62833) + "\n\n", 0), 0u) << text;
        // The system's text, shortened by Cp932Cut to 128, comes after the program's own words.
        EXPECT_NE(text.find(Cp932Cut(std::strerror(ENOSPC), 128)), std::string::npos);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(ReadBytes(path), "old drawing\r\n");
        // Only plan.qfd is left in the directory, so a failed save leaves no temporary file
        // behind.
        EXPECT_EQ(
            std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
            1);
    }
    MessageBoxRecorder boxes;
    // The folder does not exist. The message starts with the string that the next test pairs with
    // ENOENT.
    EXPECT_FALSE(doc.OnSaveDocument(dir + "/missing/plan.qfd"));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text.rfind(AfxLoadString(62834), 0), 0u) << boxes.Messages()[0].text;
}

TEST_F(NativeFile, CommonFileErrorsAreExplainedInJapanese) {
    // Some causes share a string: EACCES with EPERM, and ENOSPC with EDQUOT.
    const std::pair<int, UINT> causes[] = {{EACCES, 62832}, {EPERM, 62832},  {ENOSPC, 62833},
                                           {EDQUOT, 62833}, {ENOENT, 62834}, {EROFS, 62835},
                                           {EFBIG, 62836},  {ENOMEM, 61697}, {EIO, 62837}};
    for (const auto& [error, id] : causes) {
        const std::string text = MTessarayDoc::FileErrorText(error);
        // The text is always the loaded string, a blank line, and the system text cut by Cp932Cut
        // to 128.
        EXPECT_EQ(text, AfxLoadString(id) + "\n\n" + Cp932Cut(std::strerror(error), 128)) << error;
        EXPECT_FALSE(AfxLoadString(id).empty());
    }
    // A file that is not there, opened.
    MTessarayDoc doc;
    MessageBoxRecorder boxes;
    EXPECT_FALSE(doc.OnOpenDocument(dir + "/nowhere.qfd"));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text, MTessarayDoc::FileErrorText(ENOENT));
    // Nor one that never ends.
    const std::string zero = dir + "/zero.qfd";
    // /dev/zero is not a regular file. The open is refused with IDS_FILE_NOT_REGULAR instead of
    // reading without end.
    std::filesystem::create_symlink("/dev/zero", zero);
    EXPECT_FALSE(doc.OnOpenDocument(zero));
    ASSERT_EQ(boxes.Messages().size(), 2u);
    EXPECT_EQ(boxes.Messages()[1].text, AfxFormatString1(IDS_FILE_NOT_REGULAR, zero));
}

TEST_F(NativeFile, BackupModeKeepsThePreviousDrawing) {
    // In backup mode, saving over an existing file keeps the previous content under plan.XBK.
    GetOptionRecord().m_saveBackupMode = MMirrorOStream::kBackup;
    MTessarayDoc doc;
    FillDrawing(doc);
    const std::string path = dir + "/plan.qfd";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const std::string first = ReadBytes(path);
    // The added line makes the second save differ from the first.
    doc.AddShape(Line(1, 2, 3, 4), -1);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadBytes(dir + "/plan.XBK"), first);
    EXPECT_NE(ReadBytes(path), first);
}

// Fifteen significant digits where they read back exactly, else the shortest text that does.
TEST_F(NativeFile, NumbersUseFifteenSignificantDigitsOrAsManyAsReadBackExactly) {
    MTessarayDoc doc;
    doc.OnNewDocument();
    doc.SetOrigin(MFloatPoint(0.1, 1.0 / 3.0));
    const std::string text = FileText(doc);
    // 0.1 reads back exactly at 15 digits. 1/3 at 15 digits ("0.333333333333333") does not, so 16
    // digits are written.
    EXPECT_EQ(Section(text, "ORIGIN"), "[ORIGIN]\n\t0.1 0.3333333333333333\n");
}

// Every shape class the factory knows goes through the document's file unchanged.
TEST_F(NativeFile, EveryShapeKindRoundTripsThroughTheFile) {
    MTessarayDoc doc;
    FillDrawing(doc);
    MCadShapeFactory& factory = GetShapeFactory();
    for (int i = 0; i < factory.GetCount(); ++i) {
        MCadShape* shape = factory.GetAt(i)->CreateNew();
        ASSERT_TRUE(shape) << i;
        // A new arc has no angles until SetArc. A full turn from an unround start is written past
        // 2π in 15 digits and must read back as the same full turn.
        if (auto* arc = dynamic_cast<MCircleArcShape*>(shape)) arc->SetArc(0, 0, 5, 0.3, 0.3);
        // Each shape is moved by its index so that no two write the same text.
        shape->Move(MFloatPoint(i * 10.0, -i * 5.0));
        shape->Recalc(doc.GetOffscreenView());
        // Alternates between layer 0 and the second layer, so both layers get shapes.
        doc.AddShape(shape, i % 2);
    }
    const std::string path = dir + "/kinds.qfd";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    MTessarayDoc other;
    ASSERT_TRUE(other.OnOpenDocument(path));
    // Restores the leading blank lost on reading, so the whole file texts can be compared.
    other.GetLayers()->GetLayer(1)->m_name = " 壁 と 柱";
    EXPECT_EQ(other.GetLayers()->GetLayer(0)->GetSize(), doc.GetLayers()->GetLayer(0)->GetSize());
    EXPECT_EQ(other.GetLayers()->GetLayer(1)->GetSize(), doc.GetLayers()->GetLayer(1)->GetSize());
    EXPECT_EQ(FileText(other), FileText(doc));
}

// A file cut anywhere reads as far as it goes and always leaves a drawing with a layer to draw
// into; each cut is told, and the part opens untitled.
TEST_F(NativeFile, TruncatedFilesOpenWithWhatTheyHold) {
    MTessarayDoc doc;
    FillDrawing(doc);
    const std::string path = dir + "/whole.qfd";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const std::string bytes = ReadBytes(path);
    MessageBoxRecorder boxes;
    std::size_t cuts = 0;
    // The cut starts at 16 bytes, the signature alone, and moves in steps of 5 up to seven bytes
    // before the end.
    for (std::size_t cut = 16; cut < bytes.size() - 7; cut += 5, ++cuts) {
        MTessarayDoc part;
        // Opens the cut bytes directly under the name "cut.qfd", without a file on disk.
        ASSERT_TRUE(part.OpenNativeBytes(std::string_view(bytes).substr(0, cut), "cut.qfd")) << cut;
        ASSERT_GE(part.GetLayers()->GetLayerCount(), 1) << cut;
        EXPECT_LT(part.GetLayers()->GetCurrentLayerIndex(), part.GetLayers()->GetLayerCount()) << cut;
        EXPECT_FALSE(FileText(part).empty());
        // Checked for every cut, in line with the comment that each part opens untitled.
        EXPECT_EQ(GetImported(), 1) << cut;
    }
    // Exactly one message for each cut.
    EXPECT_EQ(boxes.Messages().size(), cuts);
}

TEST_F(NativeFile, LayersReadWhileAPackIsOpenAreRecorded) {
    MTessarayDoc doc;
    doc.OnNewDocument();
    // Opens an undo pack, so layers added while reading are recorded in it.
    doc.BeginUndo();
    TextInput in("[LAYER]\n\tA\n\t7\n\t1\nLINE\n\t0 0 1 1 0 0 0 0 0 0 0\n[LAYER]\n\tB\n\t5\n\t0\n");
    ASSERT_TRUE(doc.ReadTextSections(in));
    doc.EndUndo();
    // The two layers read come after the "Layer1" that OnNewDocument made.
    ASSERT_EQ(doc.GetLayers()->GetLayerCount(), 3);
    EXPECT_EQ(doc.GetLayers()->GetLayer(2)->m_name, "B");
    // One undo takes back the pack, removing both layers read.
    doc.Undo(nullptr);
    ASSERT_EQ(doc.GetLayers()->GetLayerCount(), 1);
    EXPECT_EQ(doc.GetLayers()->GetLayer(0)->m_name, "Layer1");
}
