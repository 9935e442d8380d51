// The drawing saved as an enhanced metafile: the frame is the sheet, an independent reader places
// the lines and texts where the drawing has them, and failures are reported.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>

#include "document/PaperSettings.h"
#include "model/PaperInfo.h"
#include "model/render/DrawFlags.h"
#include "model/shapes/lines/MarkShape.h"
#include "model/shapes/text/TextShape.h"
#include "platform/SafeFile.h"
#include "platform/gdi/EmfBackend.h"
#include "platform/ui/Print.h"
#include "tests/platform/EmfTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/view/ViewTestSupport.h"
#include "view/ClassRegistry.h"

using namespace viewtest;

namespace {

class MetafileExport : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        RegisterViewClasses();
        dir = MakeTempDir("metafile_export");
    }

    // A missing or unreadable file gives an empty vector, because the stream fails and the first
    // iterator already equals the end one. The extra parentheses around the first argument keep
    // the line from being parsed as a function declaration.
    static std::vector<BYTE> ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Where a drawing point lands in the metafile: logical pixels at zoom 1 on a 96-dpi reference.
    static CPoint Expected(MTessarayDoc& doc, const MFloatPoint& p) {
        // A separate view on the same paper, set to scale 1, applies the mapping the metafile is
        // written with. The tests compare against it, so the window's own zoom never enters the
        // expected positions.
        MCadView reference(&doc.GetPaperInfo());
        reference.SetScale(nullptr, 1.0);
        return reference.DocToLogical(p);
    }

    // The per-test temporary folder made in SetUp; every file a test writes goes under it.
    std::string dir;
};

}  // namespace

TEST_F(MetafileExport, FrameIsTheSheetAndTheScreenScaleComesBack) {
    ViewHarness h(640, 480);
    // At 1 : 100 the frame must still be the paper. The 297 × 210 size with FALSE is an upright
    // sheet, 210 mm wide, as the frame check shows.
    h.doc.SetPaper(MPaperSizeInfo("A4", "297mm×210mm", 297, 210), MPaperScaleInfo("1 : 100", 0.01), FALSE);
    h.view->SetPaperInfo(&h.doc.GetPaperInfo());
    // A zoom of 2.5 makes the screen scale differ from the export scale, so the check below shows
    // the save put the screen scale back.
    h.view->ZoomAt(MFloatPoint(0, 0), 2.5, FALSE);
    const double before = h.view->unitScaleX;
    const std::string path = dir + "/a4.emf";
    ASSERT_TRUE(h.doc.OnSaveDocument(path));
    EXPECT_EQ(h.view->unitScaleX, before);
    // The metafile drawing mode must be left once the save returns.
    EXPECT_FALSE(IsMetafileDrawing());
    EmfFile f(ReadFile(path));
    ASSERT_TRUE(f.valid) << f.error;
    // Record 0 is the header, and offset 24 is its frame in hundredths of a millimetre: 210 mm
    // gives 21000 and 297 mm gives 29700.
    EXPECT_EQ(f.Rect(0, 24), CRect(0, 0, 21000, 29700));
    // The description is two null-terminated strings and a final null. The explicit length of 18
    // (8 + 1 + 7 + 1 + 1) keeps the embedded nulls, which a plain literal would cut at the first
    // one.
    EXPECT_EQ(f.Description(), std::u16string(u"Tessaray\0Drawing\0\0", 18));
}

TEST_F(MetafileExport, IndependentReaderPlacesLinesAndTextsWhereTheDrawingHasThem) {
    if (!EmfToSvgAvailable()) GTEST_SKIP() << "emf2svg-conv is not installed (scripts/setup installs it)";
    ViewHarness h(640, 480);
    // a and b share y and a and c share x, so one line is horizontal and one vertical.
    const MFloatPoint a(2000, 3000), b(15000, 3000), c(2000, 12000);
    h.AddLine(a.x, a.y, b.x, b.y);
    h.AddLine(a.x, a.y, c.x, c.y);
    // A mark never goes into a metafile.
    auto* mark = new MMarkShape;
    mark->m_position = MFloatPoint(9000, 9000);
    h.doc.AppendShape(mark, 0);
    auto* text = new MTextShape;
    text->SetString("平面図 A-1");
    text->SetPoint(MFloatPoint(5000, 8000));
    text->SetTextSize(500.0);  // drawing units: 5 mm on paper at 1 : 100
    text->SetTextColor(RGB(0, 0, 0));
    h.doc.AppendShape(text, 0);
    // Geometry is computed before writing, so the text and lines have their positions when the
    // view draws them.
    h.doc.RecalcAll(h.view.get());

    const std::string path = dir + "/drawing.emf";
    ASSERT_TRUE(h.view->WriteMetafile(path));
    SvgResult svg = ConvertEmfToSvg(path);
    ASSERT_TRUE(svg.ok) << svg.log;
    const CPoint pa = Expected(h.doc, a), pb = Expected(h.doc, b), pc = Expected(h.doc, c);
    // A tolerance of 1.5 logical pixels allows for rounding on both the writing and the reading
    // side.
    EXPECT_TRUE(svg.HasLine(pa.x, pa.y, pb.x, pb.y, 1.5)) << svg.text;
    EXPECT_TRUE(svg.HasLine(pa.x, pa.y, pc.x, pc.y, 1.5)) << svg.text;
    // Exactly one text: the mark adds no text of its own.
    ASSERT_EQ(svg.texts.size(), 1u) << svg.text;
    EXPECT_EQ(svg.texts[0].text, "平面図 A-1");
    const CPoint pt = Expected(h.doc, MFloatPoint(5000, 8000));
    // Only x is compared, within 3 pixels.
    EXPECT_NEAR(svg.texts[0].x, pt.x, 3);
    // The mark's blue cross is not there.
    EXPECT_EQ(svg.text.find("#0000FF"), std::string::npos);
}

TEST_F(MetafileExport, EveryVisibleLayerGoesWholeInItsOwnColoursWhateverTheScreenShows) {
    // Layer 0 red, 1 blue (current), 2 green and hidden; other layers hidden or grey on screen.
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 160, 0)};
    // Three cases: layer mode 0 with the current layer shown, the others-grey mode with it shown,
    // and mode 0 with it hidden.
    for (const auto& [mode, currentShown] :
         {std::pair<WORD, BOOL>{0, TRUE}, {kLayerOthersGrey, TRUE}, {0, FALSE}}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " current shown " << currentShown);
        ViewHarness h(200, 150, 3);
        GetOptionRecord().m_layer = mode;
        for (int layer = 0; layer < 3; ++layer)
            h.AddLine(1000, 1000 + 4000 * layer, 25000, 1000 + 4000 * layer, layer)->SetColor(colours[layer]);
        // Layer 2 is always hidden, so green must never appear; layer 1's visibility depends on
        // the case.
        h.doc.GetLayers()->GetLayer(2)->SetVisible(FALSE);
        h.doc.GetLayers()->GetLayer(1)->SetVisible(currentShown);
        h.doc.GetLayers()->SetCurrentLayer(1);
        ASSERT_TRUE(h.view->WriteMetafile(dir + "/layers.emf"));
        EmfFile f(ReadFile(dir + "/layers.emf"));
        std::set<COLORREF> pens;
        for (const EmfRecord& r : f.records)
            if (r.type == EMR_CREATEPEN) pens.insert(f.U32(r.index, 24) & 0xFFFFFF);
        // Red is always there and grey never is, even in grey mode. Blue appears only when layer 1
        // is shown; otherwise both entries are red and the set holds red alone.
        EXPECT_EQ(pens, (std::set<COLORREF>{colours[0], currentShown ? colours[1] : colours[0]}));
    }
}

// Before, every failure said that the file could not be opened, and named none.
TEST_F(MetafileExport, AFileThatCannotBeWrittenIsReportedWithWhatFailedAndWhereAndAnswersFalse) {
    ViewHarness h(640, 480);
    h.AddLine(0, 0, 1000, 1000);
    // The read-only file holds "old" and mode 0444; the locked folder has mode 0555, so nothing
    // can be created in it.
    const std::string readOnly = dir + "/read-only.emf", locked = dir + "/locked";
    std::ofstream(readOnly) << "old";
    ::chmod(readOnly.c_str(), 0444);
    std::filesystem::create_directory(locked);
    ::chmod(locked.c_str(), 0555);
    // Each case gives the path, the failure the message must state, and an optional step hook. The
    // third failure value is set only where a folder, not the file, is named.
    const struct {
        std::string path;
        CFileFailure told;
        CSafeFile::StepHook hook;
    } cases[] = {
        {dir + "/no/such/folder/x.emf", {ENOENT, dir + "/no/such/folder", true}, nullptr},
        {readOnly, {EACCES, readOnly}, nullptr},
        {dir + "/full.emf",
         {ENOSPC, dir + "/full.emf"},
         [](CSafeFile::Step step) { return step == CSafeFile::kStepWrite ? ENOSPC : 0; }},
        {locked + "/x.emf", {EACCES, locked, true}, nullptr},  // the folder is to blame
    };
    for (const auto& c : cases) {
        MessageBoxRecorder boxes;
        // The hook is installed per case and the previous one restored after it, so later cases
        // see no simulated failure.
        const CSafeFile::StepHook previous = CSafeFile::SetStepHook(c.hook);
        // The super-user may write any folder: another user meets the locked one.
        const bool asOther = ::geteuid() == 0 && c.path.starts_with(locked);
        // The effective user changes only for the locked-folder case and only when running as
        // root.
        EXPECT_TRUE(!asOther || ::seteuid(1500) == 0);
        EXPECT_FALSE(h.view->WriteMetafile(c.path));
        // ASSERT here stops the test rather than running further cases as the other user if
        // switching back fails.
        ASSERT_TRUE(!asOther || ::seteuid(0) == 0);
        CSafeFile::SetStepHook(previous);
        // Each failure yields exactly one message box.
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Messages()[0].text, FileFailureText(c.told));
        // Afterwards only the read-only file exists. The other paths leave no file, including the
        // full-disk one, where writing had begun.
        EXPECT_EQ(std::filesystem::exists(c.path), c.path == readOnly);
        // The metafile drawing mode is also left on failure.
        EXPECT_FALSE(IsMetafileDrawing());
    }
}

TEST_F(MetafileExport, WithPrinterResolutionTheMetafileIsMeasuredAgainstThePrinter) {
    ViewHarness h(640, 480);
    h.AddLine(2000, 3000, 15000, 3000);
    // The application's printer settings are saved and restored after writing. The output file
    // lets the last check show that metafile export writes no PDF.
    CPrinterSettings saved = AfxGetPrinterSettings();
    AfxGetPrinterSettings() = CPrinterSettings();
    AfxGetPrinterSettings().outputFile = dir + "/unused.pdf";
    // m_metafileRes of 1 selects the printer's resolution for the metafile.
    GetOptionRecord().m_metafileRes = 1;
    const std::string path = dir + "/fine.emf";
    ASSERT_TRUE(h.view->WriteMetafile(path));
    AfxGetPrinterSettings() = saved;
    EmfFile f(ReadFile(path));
    ASSERT_TRUE(f.valid) << f.error;
    // The header describes the printer (1200 dpi) and the frame is still the sheet.
    const CSize paper(static_cast<LONG>(h.doc.GetPaperInfo().GetSize().cx * 100),
                      static_cast<LONG>(h.doc.GetPaperInfo().GetSize().cy * 100));
    EXPECT_EQ(f.Rect(0, 24), CRect(0, 0, paper.cx, paper.cy));
    // In the header, offset 100 holds the device width in micrometres and offset 72 the width in
    // pixels. At 1200 dpi their ratio is 25400 / 1200 ≈ 21.167 micrometres per pixel.
    const double micrometres = f.U32(0, 100), pixels = f.U32(0, 72);
    EXPECT_NEAR(micrometres / pixels, 25400.0 / 1200, 1e-3);
    // Coordinates are printer pixels: the line is 12.5 times as long as at 96 dpi.
    const EmfRecord* line = f.First(EMR_POLYLINE16) ? f.First(EMR_POLYLINE16) : f.First(EMR_POLYLINE);
    ASSERT_NE(line, nullptr);
    MCadView screen(&h.doc.GetPaperInfo());
    screen.SetScale(nullptr, 1.0);
    const int screenLength =
        screen.DocToLogical(MFloatPoint(15000, 3000)).x - screen.DocToLogical(MFloatPoint(2000, 3000)).x;
    // A polyline record's bounds start at offset 8: right (16) minus left (8) is the line's width
    // in device pixels.
    const LONG bounds = f.I32(line->index, 16) - f.I32(line->index, 8);
    // 1200 dpi over 96 dpi is 12.5; the 15-pixel tolerance allows for rounding of both lengths.
    EXPECT_NEAR(bounds, screenLength * 12.5, 15);
    EXPECT_FALSE(std::filesystem::exists(dir + "/unused.pdf"));
}
