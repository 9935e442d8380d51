/*
 * Checks MTessarayDoc across its life: new drawings, paper origin, layer names, path names, import
 * and export through the interchange layer, tool resets, automatic layer bindings, item
 * notifications under undo and redo, and what happens to a drawing at process end. The fixture
 * installs FakeInterchange as the interchange factory and a recent-file handler that records
 * paths. TearDown restores both, so later tests see the previous factory. FakeInterchange's
 * readers and writers log the paths they get and return results set on the factory. Each test
 * therefore sets addLayer, readResult or writeResult before the OnOpenDocument or OnSaveDocument
 * call it affects.
 */
#include <gtest/gtest.h>

#include "document/AutoLayer.h"
#include "document/DocumentItem.h"
#include "document/Interchange.h"
#include "document/PaperSettings.h"
#include "platform/Document.h"
#include "platform/ProcessEnd.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace doctest;

namespace {

// Readers and writers as the interchange layer will give them.
class FakeInterchange : public MInterchangeFactory {
public:
    // Logs each read path in its owner. When owner.addLayer is set, it fills the document with one
    // layer named DXF0 holding a line from (0,0) to (5,5), which is why GetExtents reports that
    // same 0..5 square. The result is owner.readResult as it stands at call time.
    struct Reader : MDocumentReader {
        Reader(FakeInterchange& owner, MTessarayDoc& doc) : owner(owner), doc(doc) {}
        int Read(const std::string& path) override {
            owner.readPaths.push_back(path);
            if (owner.addLayer) {
                doc.AddLayer(new MLayer("DXF0", TRUE, TRUE, TRUE));
                doc.AppendShape(Line(0, 0, 5, 5), 0);
            }
            return owner.readResult;
        }
        // The import test expects these two values to show up as m_fitOnFirstUpdate and
        // m_importedExtents on the document after a successful open.
        int GetFitOnFirstUpdate() const override { return 1; }
        int GetExtentsValid() const override { return 1; }
        MFloatRect GetExtents() const override { return MFloatRect(0, 0, 5, 5); }
        FakeInterchange& owner;
        MTessarayDoc& doc;
    };
    // Logs each export path and returns owner.writeResult without writing any bytes, so a test can
    // check which saves were routed here.
    struct Writer : MDocumentWriter {
        explicit Writer(FakeInterchange& owner) : owner(owner) {}
        int Write(const std::string& path) override {
            owner.writePaths.push_back(path);
            return owner.writeResult;
        }
        FakeInterchange& owner;
    };
    // Both factory methods ignore the format, so every interchange extension reaches the same
    // fake. The reader holds a reference to the document it fills, so it must not outlive that
    // document.
    std::unique_ptr<MDocumentReader> CreateReader(MInterchangeFormat, MTessarayDoc& doc) override {
        return std::make_unique<Reader>(*this, doc);
    }
    std::unique_ptr<MDocumentWriter> CreateWriter(MInterchangeFormat, MTessarayDoc&) override {
        return std::make_unique<Writer>(*this);
    }
    // Defaults make reads and writes succeed and add nothing; tests change them before the call
    // they are meant to affect.
    std::vector<std::string> readPaths;
    std::vector<std::string> writePaths;
    bool addLayer = false;
    int readResult = 1;
    int writeResult = 1;
};

class Document : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // SetInterchangeFactory returns the factory it replaced, kept in previous so TearDown can
        // put it back.
        previous = SetInterchangeFactory(&interchange);
        // Stands in for the recent-file list, letting tests see exactly which path names were
        // added and when none were.
        AfxSetRecentFileHandler([this](const std::string& p) { recent.push_back(p); });
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, with the base teardown last.
        SetInterchangeFactory(previous);
        AfxSetRecentFileHandler(nullptr);
        DocumentTest::TearDown();
    }
    FakeInterchange interchange;
    MInterchangeFactory* previous = nullptr;
    std::vector<std::string> recent;
};

}  // namespace

// A new drawing is unmodified, has one layer, takes its paper and grid from the defaults, puts its
// origin where ComputePaperOrigin derives it, and takes its undo depth from the option record.
TEST_F(Document, NewDocumentHasOneLayerTheDefaultPaperAndGrid) {
    MTessarayDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_EQ(doc.GetLayers()->GetLayerCount(), 1);
    EXPECT_EQ(doc.GetLayers()->GetLayer(0)->m_name, "Layer1");
    EXPECT_EQ(doc.GetLayers()->GetLayer(0)->m_flags, 7);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPaperInfo().GetOriginPosition(), MPaperInfo::kOriginBottomLeft);
    EXPECT_EQ(doc.GetPaperInfo().GetSizeInfo(), GetDefaultPaperSize());
    EXPECT_EQ(doc.m_gridX, GetDefaultPaper().gridWidth);
    EXPECT_EQ(doc.GetOrigin(), doc.ComputePaperOrigin());
    EXPECT_EQ(doc.GetUndoCount(), GetOptionRecord().m_undoCount);
}

// At 1:100 an A4 landscape sheet of 297 by 210 mm spans 29700 by 21000 units. The origin is its
// centre, (14850, 10500), and the offset's -21000 is the full sheet height. Switching to portrait
// (FALSE) makes the width 21000, so x becomes half of that, 10500.
TEST_F(Document, PaperOriginSitsAtTheCentreOfTheSheet) {
    MTessarayDoc doc;
    doc.SetPaper(MPaperSizeInfo(), MPaperScaleInfo(), TRUE);  // A4 landscape, 1 : 100
    EXPECT_EQ(doc.GetPaperInfo().GetOriginOffset(), MFloatPoint(0, -21000));
    EXPECT_EQ(doc.GetOrigin(), MFloatPoint(14850, 10500));
    doc.SetPaperSize(MPaperSizeInfo(), FALSE);
    EXPECT_EQ(doc.GetOrigin().x, 10500);
}

// Layer1 and Layer3 exist, so 2 is the first free number. Adding lower-case layer2 still leaves
// Layer2 free, so the name comparison is case-sensitive.
TEST_F(Document, NewLayerNameTakesTheFirstFreeNumber) {
    MTessarayDoc doc;
    doc.AddLayer(new MLayer("Layer1", TRUE, TRUE, TRUE));
    doc.AddLayer(new MLayer("Layer3", TRUE, TRUE, TRUE));
    EXPECT_EQ(doc.NewLayerName(), "Layer2");
    doc.AddLayer(new MLayer("layer2", TRUE, TRUE, TRUE));
    EXPECT_EQ(doc.NewLayerName(), "Layer2");
}

// Layer 5 does not exist, so the shape goes to the current layer. AddShape returns that layer's
// index, 0, which is the single layer created because the drawing had none.
TEST_F(Document, AddingToALayerThatDoesNotExistUsesTheCurrentLayer) {
    MTessarayDoc doc;
    MCadShape* s = Line(0, 0, 1, 0);
    EXPECT_EQ(doc.AddShape(s, 5), 0);
    ASSERT_EQ(doc.GetLayers()->GetLayerCount(), 1) << "a drawing without layers gets one";
    EXPECT_EQ(doc.GetLayers()->FindLayerOf(s), 0);
    EXPECT_TRUE(doc.IsModified());
}

// Only the file name's last extension is swapped for .qfd; the dot in the folder name is left
// alone. A name without an extension gets .qfd appended. Only the call passing TRUE adds to the
// recent list. The path of over 500 characters must come back whole.
TEST_F(Document, PathNameBecomesQfdWithoutAnyLengthLimit) {
    MTessarayDoc doc;
    doc.SetPathName("/tmp/plans.v2/out.dxf", TRUE);
    EXPECT_EQ(doc.GetPathName(), "/tmp/plans.v2/out.qfd");
    EXPECT_EQ(doc.GetTitle(), "out.qfd");
    EXPECT_EQ(recent, std::vector<std::string>{"/tmp/plans.v2/out.qfd"});
    doc.SetPathName("/tmp/plans.v2/noext", FALSE);
    EXPECT_EQ(doc.GetPathName(), "/tmp/plans.v2/noext.qfd");
    EXPECT_EQ(recent.size(), 1u);

    const std::string longPath = "/tmp/" + std::string(300, 'a') + "/" + std::string(200, 'b') + ".dxf";
    doc.SetPathName(longPath, FALSE);
    EXPECT_EQ(doc.GetPathName(), longPath.substr(0, longPath.size() - 4) + ".qfd");
}

// The fake reader replaces the new drawing's Layer1 with DXF0. GetImported stays 1 from the open
// until a native save.
TEST_F(Document, ImportedDrawingIsUntitledUnmodifiedAndNotRecent) {
    const std::string dir = MakeTempDir("doc_import");
    WriteBytes(dir + "/plan.dxf", "0\nEOF\n");
    MTessarayDoc doc;
    doc.OnNewDocument();
    interchange.addLayer = true;
    ASSERT_TRUE(doc.OnOpenDocument(dir + "/plan.dxf"));
    EXPECT_EQ(interchange.readPaths, std::vector<std::string>{dir + "/plan.dxf"});
    EXPECT_EQ(GetImported(), 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.m_fitOnFirstUpdate, 1);
    EXPECT_EQ(doc.m_importedExtents, MFloatRect(0, 0, 5, 5));
    ASSERT_EQ(doc.GetLayers()->GetLayerCount(), 1);
    EXPECT_EQ(doc.GetLayers()->GetLayer(0)->m_name, "DXF0");
    EXPECT_FALSE(doc.CanUndo()) << "an import leaves no history";
    // What the framework does after a successful open.
    doc.SetPathName(dir + "/plan.dxf", TRUE);
    // After the framework's SetPathName with the import path, the document keeps no path and an
    // untitled title, and nothing is added to the recent list. Only the print title still names
    // the source file.
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_EQ(doc.GetTitle(), AfxGetUntitledTitle());
    EXPECT_EQ(doc.GetPrintTitle(), "plan.dxf") << "the print queue tells the job by its file";
    EXPECT_TRUE(recent.empty());
    // A native save clears the imported state.
    ASSERT_TRUE(doc.OnSaveDocument(dir + "/plan.qfd"));
    EXPECT_EQ(GetImported(), 0);
    // A new document also drops the imported file's name from the print title.
    doc.OnNewDocument();
    EXPECT_EQ(doc.GetPrintTitle(), AfxGetUntitledTitle());
}

// readResult 0 makes the read fail. The path set before the open is cleared, and the drawing is
// left with just Layer1 and no fit request.
TEST_F(Document, FailedImportIsReportedAndLeavesAnUntitledDrawingWithOneLayer) {
    const std::string dir = MakeTempDir("doc_import_empty");
    WriteBytes(dir + "/plan.JWC", "x");
    MTessarayDoc doc;
    doc.OnNewDocument();
    doc.SetPathName(dir + "/before.qfd");
    interchange.readResult = 0;
    EXPECT_FALSE(doc.OnOpenDocument(dir + "/plan.JWC"));
    // Saving now must not overwrite the drawing that was open before.
    EXPECT_EQ(doc.GetPathName(), "");
    ASSERT_EQ(doc.GetLayers()->GetLayerCount(), 1);
    EXPECT_EQ(doc.GetLayers()->GetLayer(0)->m_name, "Layer1");
    EXPECT_EQ(doc.m_fitOnFirstUpdate, 0);
}

// Both .DXF and .jwc are routed to the fake writer; with writeResult 0 each save must return
// false.
TEST_F(Document, AFailedExportIsNotASuccessfulSave) {
    const std::string dir = MakeTempDir("doc_export_fails");
    MTessarayDoc doc;
    doc.OnNewDocument();
    interchange.writeResult = 0;
    EXPECT_FALSE(doc.OnSaveDocument(dir + "/out.DXF"));
    EXPECT_FALSE(doc.OnSaveDocument(dir + "/out.jwc"));
}

TEST_F(Document, ExportsLeaveTheModifiedFlagAndMetafilesGoThroughTheView) {
    const std::string dir = MakeTempDir("doc_export");
    MTessarayDoc doc;
    doc.OnNewDocument();
    FakeView view(doc);
    doc.SetModifiedFlag(TRUE);
    EXPECT_TRUE(doc.OnSaveDocument(dir + "/out.DXF"));
    EXPECT_TRUE(doc.OnSaveDocument(dir + "/out.jwc"));
    EXPECT_TRUE(doc.OnSaveDocument(dir + "/out.emf"));
    EXPECT_EQ(interchange.writePaths, (std::vector<std::string>{dir + "/out.DXF", dir + "/out.jwc"}));
    EXPECT_EQ(view.metafiles, std::vector<std::string>{dir + "/out.emf"});
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(std::ifstream(dir + "/out.qfd").good());
}

// The view's tool is reset exactly once, and the layer list ends empty, with zero layers rather
// than the one a new drawing has.
TEST_F(Document, DeleteContentsResetsTheCurrentToolFirst) {
    MTessarayDoc doc;
    doc.OnNewDocument();
    FakeView view(doc);
    doc.DeleteContents();
    EXPECT_EQ(view.tool.resets, 1);
    EXPECT_EQ(doc.GetLayers()->GetLayerCount(), 0);
}

// Tool 1 has autoLayer FALSE, so only tools 0 and 2 become rows. Entries are the first fixed
// choice followed by the layers, so Layer1 is 1 and B is 2. EntryForRows gives the entry shared by
// every given row, -1 when they differ or a row's layer is missing, and kUnchanged for no rows.
// Choosing entry 0 makes Apply write an empty layer name. FindAutoLayer then finds Layer1 at 0,
// and an empty name finds nothing.
TEST_F(Document, AutomaticLayerAssignmentEditsTheBindingsOfCapableTools) {
    struct Array : MDocumentToolArray {
        int GetToolCount() const override { return 3; }
        MDocumentTool* GetToolAt(int i) const override {
            // Indices outside 0..2 give nullptr; the const_cast lets the const getter hand out a
            // tool the dialog can change.
            return i >= 0 && i < 3 ? const_cast<CountingTool*>(&tools[i]) : nullptr;
        }
        CountingTool tools[3];
    } array;
    array.tools[0].title = "直線";
    array.tools[0].layer = "gone";
    array.tools[1].title = "図形選択";
    array.tools[1].autoLayer = FALSE;
    array.tools[2].title = "中心円";
    array.tools[2].layer = "B";

    MTessarayDoc doc;
    doc.OnNewDocument();
    doc.AddLayer(new MLayer("B", TRUE, TRUE, TRUE));
    MAutoLayerAssignment dialog(doc, array);
    ASSERT_EQ(dialog.GetRowCount(), 2);
    EXPECT_EQ(dialog.GetRowText(0), "gone") << "a binding to a missing layer shows its name";
    EXPECT_EQ(dialog.GetEntries(), (std::vector<CString>{"指定なし", "Layer1", "B"}));
    EXPECT_EQ(dialog.EntryForRows({0}), -1);
    EXPECT_EQ(dialog.EntryForRows({1}), 2);
    EXPECT_EQ(dialog.EntryForRows({0, 1}), -1);
    EXPECT_EQ(dialog.EntryForRows({}), MAutoLayerAssignment::kUnchanged);
    dialog.ChooseEntry({0, 1}, 0);
    EXPECT_EQ(dialog.GetRowText(1), "指定なし");
    EXPECT_EQ(dialog.EntryForRows({0, 1}), 0);
    dialog.ChooseEntry({0}, 1);
    dialog.Apply(array);
    EXPECT_EQ(array.tools[0].layer, "Layer1");
    EXPECT_EQ(array.tools[2].layer, "");
    EXPECT_EQ(doc.FindAutoLayer("Layer1"), 0);
    EXPECT_EQ(doc.FindAutoLayer(""), -1) << "no binding, even when a layer has an empty name";
}

namespace {
// A line that is also a document item, counting each call of its two hooks.
struct ItemShape : MLineShape, MDocumentItem {
    void OnEnterDocument(MTessarayDoc&) override { ++entered; }
    void OnLeaveDocument(MTessarayDoc&) override { ++left; }
    int entered = 0;
    int left = 0;
};
}  // namespace

// Each add, replace, undo and redo calls the hooks once for each shape that actually enters or
// leaves. Undoing the replace brings a back (entered 2) and sends b out; redo reverses that. a is
// then outside the drawing, so removing it returns -1 and calls no hook.
TEST_F(Document, ItemsAreToldWhenTheyEnterAndLeaveTheDrawing) {
    MTessarayDoc doc;
    doc.OnNewDocument();
    auto* a = new ItemShape;
    auto* b = new ItemShape;
    doc.BeginUndo();
    doc.AddShape(a, -1);
    doc.EndUndo();
    EXPECT_EQ(a->entered, 1);
    doc.BeginUndo();
    doc.ReplaceShape(a, b, -1);
    doc.EndUndo();
    EXPECT_EQ(a->left, 1);
    EXPECT_EQ(b->entered, 1);
    doc.Undo(nullptr);
    EXPECT_EQ(b->left, 1);
    EXPECT_EQ(a->entered, 2);
    doc.Redo(nullptr);
    EXPECT_EQ(a->left, 2);
    EXPECT_EQ(b->entered, 2);
    EXPECT_EQ(doc.RemoveShape(a, -1, TRUE), -1);
    EXPECT_EQ(a->left, 2) << "a shape that was not there does not leave";
}

namespace {

// A line that counts its deletions.
struct CountedLine : MLineShape {
    explicit CountedLine(int& deleted) : MLineShape(MFloatPoint(0, 0), MFloatPoint(1, 1)), deleted(deleted) {}
    // Counts through a reference, so the count outlives the shape.
    ~CountedLine() override { ++deleted; }
    int& deleted;
};

// The document is destroyed at the end of each lambda call. While the process runs, destruction
// deletes the line, giving 1. After AfxSetProcessEnding, a build where AfxMayLeaveAtExit is true
// leaves the second line undeleted, so the count stays 1; otherwise it reaches 2.
TEST_F(DocumentTest, ADrawingIsLeftToTheEndingProcessUnlessTheBuildChecksLeaks) {
    int deleted = 0;
    const auto drawing = [&] {
        MTessarayDoc doc;
        doc.OnNewDocument();
        doc.AppendShape(new CountedLine(deleted), 0);
    };
    EXPECT_FALSE(AfxMayLeaveAtExit());
    drawing();
    EXPECT_EQ(deleted, 1) << "a running program deletes its drawings";
    AfxSetProcessEnding();
    drawing();
    EXPECT_EQ(deleted, AfxMayLeaveAtExit() ? 1 : 2);
}

}  // namespace
