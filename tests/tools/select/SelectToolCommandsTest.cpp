// The select tool's commands: the attributes of the selection, typed moves, moves from the context
// point, the parts-bar drag and the select filter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "document/DocShapeArray.h"
#include "document/Layer.h"
#include "document/ToolSettings.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/WinApp.h"
#include "tests/tools/select/SelectTestSupport.h"
#include "tools/AttributeChange.h"

using namespace selecttest;

namespace {

// Looks up the shape at index in layer 0 and casts it down, which yields null if that slot holds
// another kind of shape, so the tests call it only on slots they filled with lines.
MLineShape* LineAt(SelectHarness& h, int index) {
    return dynamic_cast<MLineShape*>(h.doc.GetLayers()->GetLayer(0)->GetAt(index));
}
// Counts layer 0 only, which is where these tests expect their lines and any copies a move makes.
int ShapeCount(SelectHarness& h) {
    return h.doc.GetLayers()->GetLayer(0)->GetSize();
}

// The dialog's values are the program's and go into the drawing file: the entry is made before,
// so that only the move changes the file.
DialogScript Move(double x, double y, int copy = 0) {
    // The script sets each control again so the dialog ends on these values however it starts. The
    // copy argument, 0 or 1, is the copy box's state. std::to_string writes six decimals, so 1000
    // goes in as "1000.000000".
    MCoordinateEntry& entry = GetCoordinateEntry();
    entry.kind = MCoordinateEntry::kCartesian;
    entry.baseMode = MCoordinateEntry::kOffset;
    entry.x = x;
    entry.y = y;
    entry.xChecked = entry.yChecked = TRUE;
    return DialogScript()
        .Click(IDC_JUMP_CARTESIAN)
        .Click(IDC_JUMP_OFFSET)
        .SetCheck(IDC_JUMP_X_CHECK, 1)
        .SetCheck(IDC_JUMP_Y_CHECK, 1)
        .SetText(IDC_JUMP_X, std::to_string(x))
        .SetText(IDC_JUMP_Y, std::to_string(y))
        .SetCheck(IDC_JUMP_COPY, copy)
        .Ok();
}

// ----- attributes -------------------------------------------------------------------------------

TEST(SelectToolAttributes, LineColourChangesOnlyTheSelectionOrOnlyTheProgramsValue) {
    SelectHarness h;
    h.Line(0, 0, 100, 0);
    h.Line(0, 50, 100, 50);
    h.Click(h.P(50, 0));
    // Taken first so the end can show that a change made with a picked shape leaves the
    // program-wide colour as it was.
    const COLORREF before = GetDrawAttributes().lineColor;
    // Only the clicked line, at y 0, is picked, so the red must reach it alone and form a single
    // undo step.
    h.ExpectOneUndoStep([&] {
        h.Select()->ApplyAttributeChange(h.view.get(), {MAttribute::kLineColor, RGB(255, 0, 0)});
    });
    EXPECT_EQ(LineAt(h, 0)->GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(LineAt(h, 1)->GetColor(), RGB(0, 0, 0));
    EXPECT_EQ(GetDrawAttributes().lineColor, before) << "the program's colour stays";

    // With nothing picked, the same call sets the program-wide colour instead, adds no undo step
    // and leaves both lines' colours as they were.
    ASSERT_EQ(h.Picks(), 0);
    const int steps = h.UndoSteps();
    h.Select()->ApplyAttributeChange(h.view.get(), {MAttribute::kLineColor, RGB(0, 0, 255)});
    EXPECT_EQ(GetDrawAttributes().lineColor, RGB(0, 0, 255));
    EXPECT_EQ(h.UndoSteps(), steps);
    EXPECT_EQ(LineAt(h, 0)->GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(LineAt(h, 1)->GetColor(), RGB(0, 0, 0));
}

TEST(SelectToolAttributes, ChangesKeepTheSelectionWithItsHandles) {
    SelectHarness h;
    h.Line(0, 0, 100, 0);
    h.Click(h.P(50, 0));
    // The checks that follow need the same object still picked, its handles shown and no XOR
    // drawing left on the screen after the width changes.
    h.Select()->ApplyAttributeChange(h.view.get(), {MAttribute::kLineWidth, 0.5});
    ASSERT_EQ(h.Picks(), 1);
    EXPECT_EQ(h.Pick(0), LineAt(h, 0));
    EXPECT_DOUBLE_EQ(LineAt(h, 0)->GetLineWidth(), 0.5);
    EXPECT_TRUE(h.Select()->Handles().IsShown());
    EXPECT_TRUE(h.NoXorResidue());
    // A wider circle covers more than the extent it had: what it left and took is painted again.
    for (const double width : {0.5, 2.0, 0.0}) {
        SelectHarness c;
        c.Circle(60, 40, 50);
        // 110 is the centre's x, 60, plus the radius, 50, so the click lands on the circle's
        // rightmost point.
        c.Click(c.P(110, 40));
        ASSERT_EQ(c.Picks(), 1);
        c.Select()->ApplyAttributeChange(c.view.get(), {MAttribute::kLineWidth, width});
        EXPECT_TRUE(c.NoXorResidue()) << width;
    }
}

TEST(SelectToolAttributes, TextValuesMakeNoStepWithoutText) {
    SelectHarness h;
    h.Line(0, 0, 100, 0);
    h.Click(h.P(50, 0));
    // None of the three text-only values applies to a line, so the drawing and the undo count must
    // stay as they were.
    ExpectNoChange(h, [&] {
        h.Select()->ApplyAttributeChange(h.view.get(), {MAttribute::kFontSize, 7.0});
        h.Select()->ApplyAttributeChange(h.view.get(), {MAttribute::kBold, TRUE});
        h.Select()->ApplyAttributeChange(h.view.get(), {MAttribute::kHorzAlign, 2});
    });
    EXPECT_EQ(h.Picks(), 1) << "the selection stays";
    // The check rests on the harness starting the program-wide font size at 4.0, so it shows that
    // the 7.0 did not reach it either.
    EXPECT_DOUBLE_EQ(GetDrawAttributes().fontSize, 4.0) << "nor the program's value";
}

TEST(SelectToolAttributes, ArrowSizesGoOnlyToShapesWithThatArrow) {
    SelectHarness h;
    MLineShape* a = h.Line(0, 0, 100, 0);
    // Only the first line gets a start arrow, open and size 2. The second keeps no arrow, so the
    // new size 5 must reach the first alone.
    a->SetArrowsEx(kArrowOpen, 2.0, kArrowNone, 0.0);
    h.Line(0, 50, 100, 50);
    // Both lines are picked, so only the arrow check inside the change keeps the size off the
    // second line.
    h.view->SendCommand(ID_EDIT_SELECT_ALL);
    h.ExpectOneUndoStep([&] {
        h.Select()->ApplyAttributeChange(h.view.get(), {MAttribute::kStartArrowSize, 5.0});
    });
    EXPECT_DOUBLE_EQ(LineAt(h, 0)->GetArrows().startSize, 5.0);
    EXPECT_EQ(LineAt(h, 1)->GetArrows().startStyle, kArrowNone);
    EXPECT_DOUBLE_EQ(LineAt(h, 1)->GetArrows().startSize, 0.0);
}

TEST(SelectToolAttributes, ArrowTypeTakesTheProgramsSizeWhereThereWasNone) {
    SelectHarness h;
    h.Line(0, 0, 100, 0);
    h.Click(h.P(50, 0));
    // The picked line has no end arrow. Giving it one must take this 3.5 rather than zero or the
    // line's own stored size.
    GetDrawAttributes().arrows.endSize = 3.5;
    h.Select()->ApplyAttributeChange(h.view.get(), {MAttribute::kEndArrowType, kArrowFilled});
    EXPECT_EQ(LineAt(h, 0)->GetArrows().endStyle, kArrowFilled);
    EXPECT_DOUBLE_EQ(LineAt(h, 0)->GetArrows().endSize, 3.5);
}

TEST(SelectToolAttributes, GettersAnswerTheCommonOrTheMixedValue) {
    SelectHarness h;
    MLineShape* a = h.Line(0, 0, 100, 0);
    MLineShape* b = h.Line(0, 50, 100, 50);
    a->SetColor(RGB(255, 0, 0));
    b->SetColor(RGB(255, 0, 0));
    b->SetLineWidth(0.7);
    // Blue differs from the lines' red, so the answer tells the program's value apart from the
    // selection's.
    GetDrawAttributes().lineColor = RGB(0, 0, 255);
    EXPECT_EQ(h.Select()->GetAttribute(MAttribute::kLineColor).Color(), RGB(0, 0, 255))
        << "nothing selected: the program's";
    h.view->SendCommand(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(h.Select()->GetAttribute(MAttribute::kLineColor).Color(), RGB(255, 0, 0));
    // The widths differ, 0.7 against the first line's own, so the getter answers -1 for a mixed
    // value.
    EXPECT_DOUBLE_EQ(h.Select()->GetAttribute(MAttribute::kLineWidth).Size(), -1.0);
    // No picked shape has a font size, and the getter answers 0 for that.
    EXPECT_DOUBLE_EQ(h.Select()->GetAttribute(MAttribute::kFontSize).Size(), 0.0);
}

// ----- typed moves ------------------------------------------------------------------------------

TEST(SelectToolCoordinateInput, MovesARubberBandSelectionByExactlyTheOffset) {
    SelectHarness h;
    h.Line(0, 0, 100, 0);
    h.Line(0, 50, 100, 50);
    // The box from (-20,-20) to (150,80) encloses both lines, which lie on x 0..100 at y 0 and y
    // 50.
    h.Drag(h.P(-20, -20), h.P(150, 80));
    ASSERT_EQ(h.Picks(), 2);
    // Points recorded before the move, to compare with the same points shifted by +1000 in x and
    // -500 in y.
    const MFloatPoint a = LineAt(h, 0)->m_start, b = LineAt(h, 1)->m_end;
    h.dialogs.Script(IDD_COORDINATE_ENTRY, Move(1000, -500));
    h.ExpectOneUndoStep([&] { h.view->SendCommand(ID_COORDINATE_INPUT); });
    // Still two shapes: a plain move makes no copy.
    ASSERT_EQ(ShapeCount(h), 2);
    EXPECT_TRUE(Near(LineAt(h, 0)->m_start, MFloatPoint(a.x + 1000, a.y - 500), 1e-9));
    EXPECT_TRUE(Near(LineAt(h, 1)->m_end, MFloatPoint(b.x + 1000, b.y - 500), 1e-9));
    EXPECT_TRUE(h.NoXorResidue());
}

TEST(SelectToolCoordinateInput, TheCopyBoxKeepsTheOriginals) {
    SelectHarness h;
    h.Line(0, 0, 100, 0);
    h.Click(h.P(50, 0));
    GetCoordinateEntry().angle = 90.0;  // one line: the dialog offers the angle across it
    // The third argument checks the copy box. The copy comes last, at index 1, 2000 above the
    // original at index 0.
    h.dialogs.Script(IDD_COORDINATE_ENTRY, Move(0, 2000, 1));
    h.ExpectOneUndoStep([&] { h.view->SendCommand(ID_COORDINATE_INPUT); });
    ASSERT_EQ(ShapeCount(h), 2);
    EXPECT_TRUE(
        Near(LineAt(h, 1)->m_start, MFloatPoint(LineAt(h, 0)->m_start.x, LineAt(h, 0)->m_start.y + 2000)));
}

TEST(SelectToolCoordinateInput, CancelLeavesDrawingAndSelectionAndTheNextClickMovesNothing) {
    SelectHarness h;
    h.Line(0, 0, 100, 0);
    h.Click(h.P(50, 0));
    ExpectNoChange(h, [&] {
        // The cancel, the move and the click all sit inside ExpectNoChange, so a copy left
        // following the pointer would show up as a change.
        h.dialogs.Script(IDD_COORDINATE_ENTRY, DialogScript().Cancel());
        h.view->SendCommand(ID_COORDINATE_INPUT);
        EXPECT_EQ(h.Picks(), 1);
        EXPECT_EQ(h.Tool()->Lists().NewCount(), 0) << "no copies left to follow the mouse";
        EXPECT_TRUE(h.Select()->Handles().IsShown());
        EXPECT_TRUE(h.NoXorResidue());
        h.MoveTo(h.P(150, 100));
        h.Click(h.P(150, 100));
    });
    EXPECT_TRUE(h.NoXorResidue());
}

TEST(SelectToolCoordinateInput, WithNothingSelectedOrThereTheMoveDialogStillOpens) {
    SelectHarness h;
    h.Line(0, 0, 100, 0);
    // The click is 300 units from the line at y 0, so nothing is picked before the command.
    h.Click(h.P(50, 300));
    ExpectNoChange(h, [&] {
        h.dialogs.Script(IDD_COORDINATE_ENTRY, DialogScript().Cancel());
        h.view->SendCommand(ID_COORDINATE_INPUT);
        h.MoveTo(h.P(150, 400));
    });
    // The dialog opens even with an empty selection; cancelling it leaves nothing following the
    // pointer.
    EXPECT_TRUE(h.dialogs.Opened(IDD_COORDINATE_ENTRY));
    EXPECT_TRUE(h.NoXorResidue()) << "no rubber band follows the pointer";
}

TEST(SelectToolCoordinateInput, OneLinePresetsTheAngleAcrossIt) {
    SelectHarness h;
    // Direction 120 degrees: + 90 is 210, brought into 0..180 gives 30.
    h.Line(100, 0, 50, 87);
    h.view->SendCommand(ID_EDIT_SELECT_ALL);
    std::string angle;
    // Read copies the angle box's text before Cancel closes the dialog.
    h.dialogs.Script(IDD_COORDINATE_ENTRY, DialogScript().Read(IDC_JUMP_ANGLE, &angle).Cancel());
    h.view->SendCommand(ID_COORDINATE_INPUT);
    // The tolerance is there because 87 is not exactly 50·√3 ≈ 86.6. The direction is about 120.1
    // degrees, so the preset is about 30.1.
    EXPECT_NEAR(std::stod(angle), 30.0, 0.5);
}

// ----- the context point and the parts bar ------------------------------------------------------

TEST(SelectToolFollow, MoveHereAndCopyHereDropAtTheNextRelease) {
    // Each command runs in a fresh harness. The right-click at (100,0), the line's end, sets the
    // context point, and the menu item must be enabled there.
    for (UINT command : {ID_MOVE_HERE, ID_COPY_HERE}) {
        SelectHarness h;
        h.Line(0, 0, 100, 0);
        h.Click(h.P(50, 0));
        h.RightClick(h.P(100, 0));
        EXPECT_TRUE(h.ItemState(command).first);
        h.ExpectOneUndoStep([&] {
            h.view->SendCommand(command);
            h.MoveTo(h.P(120, 20));
            h.MoveTo(h.P(130, 30));
            // The press and release at (130,30) drop the shape. Because the context point was the
            // line's end, that end must come to rest at (130,30).
            h.Press(h.P(130, 30));
            h.Release(h.P(130, 30));
        });
        // A move keeps one shape. A copy adds one, which is the last in the layer and is the one
        // whose end is checked.
        ASSERT_EQ(ShapeCount(h), command == ID_MOVE_HERE ? 1 : 2);
        EXPECT_TRUE(Near(LineAt(h, ShapeCount(h) - 1)->m_end, h.P(130, 30), 1e-9));
        EXPECT_TRUE(h.NoXorResidue());
    }
}

// The button went down in the parts bar: the view sees only the moves and the release.
struct PartDrag {
    // Holds a reference, so a PartDrag must not outlive its harness.
    SelectHarness& h;
    void Begin(CPoint at) {
        const CPoint c = h.ToClient(h.P(at.x, at.y));
        h.Select()->BeginDragShape(h.view.get(), new MLineShape(h.P(0, 0), h.P(40, 0)), c.x, c.y);
    }
    void Move(CPoint to) {
        const CPoint c = h.ToClient(h.P(to.x, to.y));
        // Moves and release go straight to the view's client handlers with no button flags set.
        h.view->OnClientMouseMove(0, c.x, c.y);
    }
    void Release(CPoint to) {
        const CPoint c = h.ToClient(h.P(to.x, to.y));
        h.view->OnClientLButtonUp(0, c.x, c.y);
    }
};

TEST(SelectToolFollow, APartDraggedInIsOneStepAndStaysSelected) {
    SelectHarness h;
    PartDrag drag{h};
    h.ExpectOneUndoStep([&] {
        drag.Begin(CPoint(100, 100));
        drag.Move(CPoint(120, 100));
        drag.Move(CPoint(150, 100));
        drag.Release(CPoint(150, 100));
        ASSERT_EQ(h.Picks(), 1);
        EXPECT_EQ(h.Pick(0), LineAt(h, 0));
        EXPECT_TRUE(h.NoXorResidue());
    });
    // 130 is the release x, 150, less 20, half of the part's 40-unit length.
    EXPECT_TRUE(Near(LineAt(h, 0)->m_start, h.P(130, 100), 1e-9));
}

TEST(SelectToolFollow, APartDroppedOutsideChangesNothing) {
    SelectHarness h;
    PartDrag drag{h};
    ExpectNoChange(h, [&] {
        drag.Begin(CPoint(100, 100));
        drag.Move(CPoint(120, 100));
        // Ends the tool without a release in the view, as when the part is dropped elsewhere. The
        // click after it must then place and pick nothing.
        h.Select()->End(h.view.get(), FALSE);
        h.Click(h.P(200, 200));
    });
    EXPECT_TRUE(h.NoXorResidue());
}

// ----- the filter -------------------------------------------------------------------------------

void StoreFilter(std::initializer_list<int> ids, int count) {
    // The count is written apart from the ids, so a test can store a count that does not match
    // them. The ids go under the keys "0", "1" and so on.
    CWinApp* app = AfxGetApp();
    app->WriteProfileInt("SELECT\\Filter", "NumID", count);
    int i = 0;
    for (int id : ids)
        app->WriteProfileInt("SELECT\\Filter", std::to_string(i++), id);
}

TEST(SelectFilter, TheStoredKindsAreCheckedAndOkStoresTheChoice) {
    SelectHarness h;
    // Kinds 1 and 2 are stored. The Do step reads every check box as the dialog opens, and
    // CheckItem clears item 1 before OK.
    StoreFilter({1, 2}, 2);
    std::vector<int> checks;
    h.dialogs.Script(IDD_SELECT_FILTER, DialogScript()
                                            .Do([&](CDialog& d) {
                                                auto* list = d.GetDlgItemAs<CCheckListBox>(IDC_FILTER_LIST);
                                                for (int i = 0; i < list->GetCount(); ++i)
                                                    checks.push_back(list->GetCheck(i));
                                            })
                                            .CheckItem(IDC_FILTER_LIST, 1, 0)
                                            .Ok());
    h.view->SendCommand(ID_SELECT_FILTER_OPTIONS);
    ASSERT_GE(checks.size(), 2u);
    EXPECT_EQ(checks[0], 1) << "LINE";
    EXPECT_EQ(checks[1], 1) << "CIRCLE";
    EXPECT_EQ(std::count(checks.begin(), checks.end(), 1), 2);
    // After OK only kind 1 remains, and the stored count in 312 drops to 1 to match.
    EXPECT_EQ(h.Select()->Filter().Kinds(), std::vector<unsigned int>{1});
    EXPECT_EQ(AfxGetApp()->GetProfileInt("SELECT\\Filter", "NumID", -1), 1);
}

TEST(SelectFilter, CancelKeepsTheLoadedList) {
    SelectHarness h;
    StoreFilter({2}, 1);
    // Check-all followed by Cancel must leave the filter with the one kind it loaded.
    h.dialogs.Script(IDD_SELECT_FILTER, DialogScript().Click(IDC_FILTER_CHECK_ALL).Cancel());
    h.view->SendCommand(ID_SELECT_FILTER_OPTIONS);
    EXPECT_EQ(h.Select()->Filter().Kinds(), std::vector<unsigned int>{2});
}

TEST(SelectFilter, ADamagedCountOpensAtOnce) {
    // Neither count matches the one stored id. The dialog must still open, and the filter holds at
    // most that one kind.
    for (int count : {INT_MAX, -5}) {
        SelectHarness h;
        StoreFilter({1}, count);
        bool opened = false;
        h.dialogs.Script(IDD_SELECT_FILTER, DialogScript().Do([&](CDialog&) { opened = true; }).Ok());
        h.view->SendCommand(ID_SELECT_FILTER_OPTIONS);
        EXPECT_TRUE(opened);
        EXPECT_LE(h.Select()->Filter().Kinds().size(), 1u);
    }
}

TEST(SelectFilter, WithTheFilterOnOtherKindsCannotBePicked) {
    SelectHarness h;
    h.Line(0, 0, 100, 0);
    h.Circle(250, 50, 40);
    // The filter gets kind 2 directly. ID_SELECT_FILTER turns it on, and the item then reports
    // enabled and checked.
    h.Select()->Filter().Kinds() = {2};
    h.view->SendCommand(ID_SELECT_FILTER);
    EXPECT_EQ(h.ItemState(ID_SELECT_FILTER), std::make_pair(true, 1));
    // This point lies on the line, which is a kind the filter excludes.
    h.Click(h.P(50, 0));
    EXPECT_EQ(h.Picks(), 0) << "by click";
    GetOptionRecord().m_snap = kSnapEndPoint;
    // With end-point snap on, (100,0) is the line's end, and it is still refused.
    h.Click(h.P(100, 0));
    EXPECT_EQ(h.Picks(), 0) << "by snap point";
    GetOptionRecord().m_snap = 0;
    // The box from (-20,-60) to (320,120) encloses the line and the circle (x 210..290, y 10..90),
    // yet only the circle is picked.
    h.Drag(h.P(-20, -60), h.P(320, 120));
    ASSERT_EQ(h.Picks(), 1) << "by rubber band";
    EXPECT_EQ(h.Pick(0)->GetTypeId(), 2);
    // (210,50) is the circle's leftmost point, 250 less 40, so the click keeps the circle as the
    // one pick.
    h.Click(h.P(210, 50));
    EXPECT_EQ(h.Picks(), 1);
}

}  // namespace
