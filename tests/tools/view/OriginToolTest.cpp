// The origin tool through the view: a click moves the origin of view and document, a typed offset
// only the view's; neither marks the drawing modified; the document's survives a save.
#include <gmock/gmock.h>

#include <QLabel>
#include <QWidget>

#include "model/SnapPoint.h"
#include "model/settings/OptionRecord.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/view/OriginTool.h"

using namespace tooltest;

TEST(OriginTool, AClickMovesViewAndDocumentOriginATypedOffsetOnlyTheViews) {
    ToolHarness h;
    // The click lands exactly on (25, 40): the end of a line there, snapped.
    h.AddLine(25, 40, 25 + 2000, 40 + 1000);
    // Cleared so the checks can show that moving the origin does not mark the drawing modified.
    h.doc.SetModifiedFlag(FALSE);
    // End-point snap pulls the click exactly onto the line's start at (25,40).
    GetOptionRecord().m_snap = kSnapEndPoint;
    ASSERT_NE(dynamic_cast<MOriginTool*>(h.Choose(ID_TOOL_ORIGIN)), nullptr);
    const std::string drawing = h.NativeText();
    const int steps = h.UndoSteps();
    h.Click({25, 40});
    EXPECT_EQ(h.view->userOrigin, MFloatPoint(25, 40));
    EXPECT_EQ(h.doc.GetOrigin(), MFloatPoint(25, 40));
    EXPECT_FALSE(h.doc.IsModified());
    EXPECT_TRUE(h.NoXorResidue());

    h.doc.SetModifiedFlag(FALSE);
    h.dialogs.Script(IDD_ORIGIN_INPUT,
                     DialogScript().SetText(IDC_ORIGIN_X, "10").SetText(IDC_ORIGIN_Y, "-5").Ok());
    // Ctrl with a right-click opens the offset dialog. (10,-5) is added to the view's origin
    // (25,40), giving (35,35).
    h.RightClick({0, 0}, MK_CONTROL);
    EXPECT_EQ(h.view->userOrigin, MFloatPoint(35, 35));
    EXPECT_EQ(h.doc.GetOrigin(), MFloatPoint(25, 40)) << "the drawing keeps the origin it stores";
    EXPECT_FALSE(h.doc.IsModified());
    EXPECT_EQ(h.UndoSteps(), steps) << "the origin stays outside undo";

    // Saving to a temporary file and reopening it shows that the document's origin, not the
    // view's, is what the file keeps.
    const std::string path = MakeTempDir("origin-tool") + "/origin.qfd";
    ASSERT_TRUE(h.doc.OnSaveDocument(path));
    MTessarayDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path));
    EXPECT_EQ(again.GetOrigin(), MFloatPoint(25, 40));
    EXPECT_THAT(h.NativeText(), ::testing::HasSubstr("[ORIGIN]\n\t25 40\n"));
    (void)drawing;
}

TEST(OriginTool, ACancelledOffsetChangesNothing) {
    ToolHarness h;
    h.Choose(ID_TOOL_ORIGIN);
    const MFloatPoint origin = h.view->userOrigin;
    // Typing 10 and then cancelling must leave the view's origin and the modified flag as they
    // were.
    h.dialogs.Script(IDD_ORIGIN_INPUT, DialogScript().SetText(IDC_ORIGIN_X, "10").Cancel());
    h.RightClick({0, 0}, MK_CONTROL);
    EXPECT_TRUE(h.dialogs.Opened(IDD_ORIGIN_INPUT));
    EXPECT_EQ(h.view->userOrigin, origin);
    EXPECT_FALSE(h.doc.IsModified());
}

TEST(OriginTool, TheOriginStaysOutOfUndoAndLeavesTheRedoStepAlone) {
    ToolHarness h;
    // Snap off, so the clicks land where given. The line is drawn and then undone, leaving one
    // redo step that the origin changes must not drop.
    GetOptionRecord().m_snap = 0;
    h.Choose(ID_TOOL_LINE);
    h.Click({3000, 3000});
    h.Click({6000, 4000});
    ASSERT_EQ(h.UndoSteps(), 1);
    const std::string withLine = h.NativeText();
    h.view->SendCommand(ID_EDIT_UNDO);
    ASSERT_EQ(h.RedoSteps(), 1);

    h.Choose(ID_TOOL_ORIGIN);
    h.Click({5000, 2000});
    // The clicked origin is read back from the document because the click passes through pixels.
    const MFloatPoint clicked = h.doc.GetOrigin();
    EXPECT_EQ(h.view->userOrigin, clicked);
    h.dialogs.Script(IDD_ORIGIN_INPUT,
                     DialogScript().SetText(IDC_ORIGIN_X, "10").SetText(IDC_ORIGIN_Y, "-5").Ok());
    h.RightClick({0, 0}, MK_CONTROL);
    const MFloatPoint moved(clicked.x + 10, clicked.y - 5);
    EXPECT_EQ(h.view->userOrigin, moved);
    EXPECT_EQ(h.doc.GetOrigin(), clicked);
    EXPECT_EQ(h.UndoSteps(), 0);
    EXPECT_EQ(h.RedoSteps(), 1) << "a new origin is no operation that drops the redo step";

    // Redo and undo bring the line back and take it away; the origin stays.
    h.view->SendCommand(ID_EDIT_REDO);
    EXPECT_EQ(h.doc.GetOrigin(), clicked);
    EXPECT_EQ(h.view->userOrigin, moved);
    h.view->SendCommand(ID_EDIT_UNDO);
    EXPECT_EQ(h.doc.GetOrigin(), clicked);
    EXPECT_EQ(h.view->userOrigin, moved);
    h.view->SendCommand(ID_EDIT_REDO);
    // Redone once more, the drawing's text differs from the text taken before the origin moved.
    EXPECT_NE(h.NativeText(), withLine) << "the saved drawing carries the new origin";
}

TEST(OriginTool, TheDialogAsksInTwoTexts) {
    ToolHarness h;
    h.Choose(ID_TOOL_ORIGIN);
    std::vector<std::string> texts;
    h.dialogs.Script(IDD_ORIGIN_INPUT,
                     DialogScript()
                         .Do([&](CDialog& d) {
                             // Collects the text of every label in the dialog. The two expected
                             // texts must be among them.
                             for (const QLabel* label : d.GetWidget()->findChildren<QLabel*>())
                                 texts.push_back(label->text().toStdString());
                         })
                         .Cancel());
    h.RightClick({0, 0}, MK_CONTROL);
    EXPECT_THAT(texts, ::testing::IsSupersetOf({"現在の原点からの相対値", "を入力してください"}));
}
