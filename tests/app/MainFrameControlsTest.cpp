// The attribute controls of the text and figure-style toolbars: their slots, widths and lists, the
// drawing attributes they drive through the current tool, the idle pass that writes values back
// (never over the user's typing, never as a new command), the attribute menus and the font
// settings of the profile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>

#include "document/ToolSettings.h"
#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/Idle.h"
#include "platform/ui/ScrollBar.h"
#include "resources/ResourceIds.h"
#include "tests/app/AppTestSupport.h"
#include "tools/AttributeChange.h"
#include "tools/DrawToolArray.h"
#include "view/TessarayView.h"

namespace {

// A tool that counts how often the attributes are set through it.
class CountingTool : public MDrawTool {
public:
    using MDrawTool::MDrawTool;
    // Bumps the count and then forwards to the base, so the attribute still changes. Tests compare
    // `sets` to tell a value the user applied from one the idle pass only shows.
    void ApplyAttributeChange(MTessarayView* v, const MAttributeChange& c) override {
        ++sets, MDrawTool::ApplyAttributeChange(v, c);
    }
    // Counts ApplyAttributeChange calls from zero, starting when UseCountingTool creates the tool,
    // so every expected count is relative to that moment.
    int sets = 0;
};

// One expected toolbar placement: the bar, the item's index on it, the control id, the width in
// toolbar buttons, and whether it is a combo box. A combo box gets extra width for its drop-down
// arrow and has its font checked.
struct Slot {
    int bar;
    int index;
    UINT id;
    int buttons;
    bool combo;
};
// The zoom combo sits here for its position and width only. It is fetched through GetZoomCombo,
// and the idle-pass test skips it when checking that controls are enabled.
const Slot kSlots[] = {
    {2, 5, ID_ZOOM_COMBO, 1, true},         {15, 3, IDC_FONT_NAME, 4, true},
    {15, 5, IDC_FONT_SIZE, 1, true},        {15, 12, IDC_TEXT_COLOR, 2, false},
    {16, 2, IDC_LINE_COLOR, 2, false},      {16, 4, IDC_FACE_COLOR, 2, false},
    {16, 6, IDC_LINE_STYLE, 3, true},       {16, 7, IDC_LINE_WIDTH, 1, true},
    {16, 9, IDC_START_ARROW_TYPE, 2, true}, {16, 10, IDC_START_ARROW_SIZE, 1, true},
    {16, 12, IDC_END_ARROW_TYPE, 2, true},  {16, 13, IDC_END_ARROW_SIZE, 1, true},
};

class MainFrameControls : public StartedProgram {
protected:
    // Resizing, showing and processing events lays the toolbars out before any test reads widths
    // or moves focus.
    void SetUp() override {
        StartedProgram::SetUp();
        Frame()->GetWidget()->resize(1600, 800);
        Frame()->ShowWindow(SW_SHOWNORMAL);
        QApplication::processEvents();
    }
    template <class T>
    T& Control(UINT id) {
        return *dynamic_cast<T*>(Frame()->GetAttributeControl(id));
    }
    CComboBox& Combo(UINT id) { return Control<CComboBox>(id); }
    // Copies the line tool's registration (auto layer and key) into the counting tool. It then
    // leaves the line tool for the circle tool, swaps the counting tool into the array, and sends
    // the line command again, so the view's current tool ends up being the counting tool.
    CountingTool* UseCountingTool() {
        auto* tool = new CountingTool(0);
        for (const MToolRegistration& row : GetToolRegistry())
            if (row.commandId == ID_TOOL_LINE) tool->SetCommandInfo(ID_TOOL_LINE, row.autoLayer, row.key);
        app.GetView()->SendCommand(ID_TOOL_CIRCLE);
        GetDrawToolArray().Replace(tool);
        app.GetView()->SendCommand(ID_TOOL_LINE);
        return tool;
    }
    // Types into the combo's field as the user does, without Enter.
    void Type(UINT id, const std::string& text) {
        auto* combo = qobject_cast<QComboBox*>(Combo(id).GetWidget());
        Frame()->GetWidget()->activateWindow();
        // Activates the window and gives the field focus before setting text. The field then holds
        // focus while changed, the state in which the idle pass must not overwrite it.
        combo->lineEdit()->setFocus();
        QApplication::processEvents();
        combo->lineEdit()->setText(QString::fromStdString(text));
    }
    void PressEnter(UINT id) {
        auto* combo = qobject_cast<QComboBox*>(Combo(id).GetWidget());
        // A Return key press is sent straight to the line edit, so the control's own key handling
        // commits the text.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(combo->lineEdit(), &enter);
    }
};

}  // namespace

TEST_F(MainFrameControls, ControlsSitInTheirSlotsWithTheirWidthsListsAndFont) {
    // As created, before any idle pass shows the tool's values.
    app.ExitInstance();
    // The window is recreated after ExitInstance, so the controls are inspected exactly as built.
    ASSERT_TRUE(app.CreateMainWindow());
    for (const Slot& slot : kSlots) {
        EXPECT_EQ(Frame()->GetToolBar(slot.bar).GetItemID(slot.index), slot.id);
        CWnd* control =
            slot.id == ID_ZOOM_COMBO ? &Frame()->GetZoomCombo() : Frame()->GetAttributeControl(slot.id);
        ASSERT_NE(control, nullptr) << slot.id;
        EXPECT_EQ(control->GetDlgCtrlID(), slot.id);
        // For example, the font name slot expects 4 × kButtonWidth plus the thumb width plus 8,
        // while a colour button expects just 2 × kButtonWidth.
        const int width =
            slot.buttons * CToolBar::kButtonWidth + (slot.combo ? GetSystemMetrics(SM_CXHTHUMB) + 8 : 0);
        // A number box is widened to show "12.3" whole (below).
        if (!dynamic_cast<MSizeComboBox*>(control)) {
            EXPECT_EQ(control->GetWidget()->width(), width) << slot.id;
        }
        if (!slot.combo) continue;
        const QFont font = control->GetWidget()->font();
        // Uses the pixel size when one is set, else converts points at 96 per inch, so 10.5 points
        // gives 14 pixels. Either must land within 0.5 of 14.
        EXPECT_NEAR(font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0, 14.0, 0.5)
            << slot.id;
    }
    EXPECT_EQ(Combo(IDC_FONT_SIZE).GetCount(), 14);
    EXPECT_EQ(Frame()->GetZoomCombo().GetCount(), 8);
    EXPECT_EQ(Combo(IDC_LINE_WIDTH).GetCount(), 6);
    // Line width starts on its first item, while both arrow sizes start with no selection and no
    // number.
    EXPECT_EQ(Combo(IDC_LINE_WIDTH).GetCurSel(), 0);
    for (UINT id : {UINT(IDC_START_ARROW_SIZE), UINT(IDC_END_ARROW_SIZE)}) {
        EXPECT_EQ(Combo(id).GetCount(), 12);
        EXPECT_EQ(Combo(id).GetCurSel(), -1);
        EXPECT_EQ(Frame()->GetNumber(id), std::nullopt);
    }
    EXPECT_EQ(Combo(IDC_LINE_STYLE).GetCount(), 10);
    EXPECT_EQ(Combo(IDC_START_ARROW_TYPE).GetCount(), 7);
    EXPECT_GT(Combo(IDC_FONT_NAME).GetCount(), 0);
    EXPECT_EQ(GetDrawAttributes().presetWidths[2], 0.5);
    // Shown again after recreation so the layout gives the size box's line edit its real width.
    // The 4 pixels are slack around the measured text.
    Frame()->ShowWindow(SW_SHOWNORMAL);
    QApplication::processEvents();
    auto* size = qobject_cast<QComboBox*>(Combo(IDC_FONT_SIZE).GetWidget());
    EXPECT_LE(size->fontMetrics().horizontalAdvance("12.3") + 4, size->lineEdit()->width()) << "shown whole";
}

TEST_F(MainFrameControls, TheControlsDriveTheCurrentTool) {
    DialogRunner runner;
    MDrawAttributes& a = GetDrawAttributes();
    CountingTool* tool = UseCountingTool();
    // Six changes follow, one through each kind of control, and each reaches the tool exactly
    // once, giving the count of 6 below.
    Combo(IDC_LINE_STYLE).ChooseItem(2);
    EXPECT_EQ(a.lineType, 2);
    Control<MSizeComboBox>(IDC_LINE_WIDTH).SetText("0.3");
    EXPECT_DOUBLE_EQ(a.lineWidth, 0.3);
    Combo(IDC_START_ARROW_TYPE).ChooseItem(3);
    EXPECT_EQ(a.arrows.startStyle, 3);
    Control<MSizeComboBox>(IDC_END_ARROW_SIZE).SetText("2.5");
    EXPECT_DOUBLE_EQ(a.arrows.endSize, 2.5);
    // The popup is scripted before the click that opens it, so the button's menu is answered
    // without a user.
    runner.ScriptPopupMenu(1000 + 2);
    Control<MLineColorButton>(IDC_LINE_COLOR).Click();
    const COLORREF chosen = Control<MLineColorButton>(IDC_LINE_COLOR).GetColor();
    // A zero colour would mean no pick happened, so the check needs a nonzero result.
    EXPECT_NE(chosen, 0u);
    EXPECT_EQ(a.lineColor, chosen);
    // Leading and trailing spaces are trimmed before the name is stored.
    Control<MNameComboBox>(IDC_FONT_NAME).SetText("  Noto Sans  ");
    EXPECT_EQ(a.fontName, "Noto Sans");
    EXPECT_EQ(tool->sets, 6);

    // Typed text with Enter, as the user does; then the keys go to the drawing, as after the zoom
    // box. Before, the font size box kept them: "5" after "8" and Enter made 85.
    for (const UINT id : {UINT(IDC_LINE_WIDTH), UINT(IDC_FONT_SIZE)}) {
        // Both the width box and the font size box get "0.5" and Enter. Only the line width is
        // checked afterwards; the font size is exercised for focus alone.
        Type(id, "0.5");
        PressEnter(id);
        EXPECT_EQ(CWnd::GetFocus(), app.GetView()) << id;
    }
    EXPECT_DOUBLE_EQ(a.lineWidth, 0.5);
}

TEST_F(MainFrameControls, TheIdlePassShowsValuesButNeverOverTypingAndNeverAsACommand) {
    CountingTool* tool = UseCountingTool();
    MDrawAttributes& a = GetDrawAttributes();
    a.lineWidth = 0.35;
    a.lineType = 3;
    a.arrows.startStyle = 4;
    a.arrows.startSize = 6.0;
    a.fontName = "Sans";
    a.fontSize = 12.0;
    a.lineColor = 0x0000FF;
    // The undo count is taken before the idle pass, to show that displaying values records no
    // command.
    const int undo = Doc().GetUndoStack().GetCount();
    // One idle pass copies every attribute above into its control.
    AfxRunIdleNow();
    EXPECT_EQ(Frame()->GetLineWidth(), 0.35) << "the decimal shown, as a drawing would store it";
    EXPECT_EQ(Frame()->GetIndex(IDC_LINE_STYLE), 3);
    EXPECT_EQ(Frame()->GetIndex(IDC_START_ARROW_TYPE), 4);
    EXPECT_DOUBLE_EQ(Frame()->GetStartArrowSize(), 6.0);
    EXPECT_EQ(Frame()->GetFontName(), "Sans");
    EXPECT_DOUBLE_EQ(Frame()->GetFontSize(), 12.0);
    EXPECT_EQ(Frame()->GetColor(IDC_LINE_COLOR), 0x0000FFu);
    EXPECT_EQ(tool->sets, 0) << "a value shown by the idle pass is not applied again";
    for (const Slot& slot : kSlots)
        if (slot.id != ID_ZOOM_COMBO)
            EXPECT_TRUE(Frame()->GetAttributeControl(slot.id)->GetWidget()->isEnabled()) << slot.id;
    EXPECT_EQ(Doc().GetUndoStack().GetCount(), undo);

    // The width set by command shows after the idle pass, but not while the user types there.
    Type(IDC_LINE_WIDTH, "0.3");
    // The command changes the width to 0.5 while "0.3" sits typed in the field. Ten idle passes
    // prove the field is never overwritten.
    app.GetView()->SendCommand(ID_WIDTH_THICK);
    for (int i = 0; i < 10; ++i)
        AfxRunIdleNow();
    auto* combo = qobject_cast<QComboBox*>(Combo(IDC_LINE_WIDTH).GetWidget());
    EXPECT_EQ(combo->lineEdit()->text(), "0.3");
    EXPECT_DOUBLE_EQ(GetDrawAttributes().lineWidth, 0.5);
    // Leaving the field commits what was typed.
    app.GetView()->GetWidget()->setFocus();
    QApplication::processEvents();
    AfxRunIdleNow();
    EXPECT_DOUBLE_EQ(GetDrawAttributes().lineWidth, 0.3);
    EXPECT_DOUBLE_EQ(Frame()->GetLineWidth(), 0.3);
    EXPECT_EQ(tool->sets, 2);

    // So is a text that no list item holds, and one that is no number is refused as after Enter.
    // Before, only a list item's text was taken; the box went on showing any other.
    MessageBoxRecorder boxes;
    // "0.7" is committed when focus leaves. "1,5" is then refused with the parse message, and the
    // field falls back to "0.7".
    for (const char* typed : {"0.7", "1,5"}) {
        Type(IDC_LINE_WIDTH, typed);
        app.GetView()->GetWidget()->setFocus();
        QApplication::processEvents();
    }
    EXPECT_EQ(combo->lineEdit()->text(), "0.7");
    EXPECT_DOUBLE_EQ(GetDrawAttributes().lineWidth, 0.7);
    EXPECT_TRUE(boxes.Saw(IDS_DDX_PARSE_REAL));
}

TEST_F(MainFrameControls, TheMenusOfferColoursAndStylesAsPictures) {
    CMenu* menu = Frame()->GetMenu();
    // Searches depth-first through nested popups for the first popup whose text matches exactly,
    // accelerator included.
    const auto popupOf = [&](const std::string& text) -> const CMenu* {
        std::function<const CMenu*(const CMenu&)> find = [&](const CMenu& m) -> const CMenu* {
            for (const CMenu::Item& item : m.Items()) {
                if (item.popup && item.text == text) return item.popup.get();
                if (item.popup)
                    if (const CMenu* found = find(*item.popup)) return found;
            }
            return nullptr;
        };
        return find(*menu);
    };
    const CMenu* colours = popupOf("線色(&L)");
    ASSERT_NE(colours, nullptr);
    // The 16 colour items run from id 200 to 215, each drawn as a bitmap, so 215 below is the last
    // item.
    ASSERT_EQ(colours->Items().size(), 16u);
    for (UINT i = 0; i < 16; ++i) {
        EXPECT_EQ(colours->Items()[i].id, 200 + i);
        EXPECT_TRUE(colours->Items()[i].flags & MF_BITMAP);
    }
    ASSERT_NE(popupOf("面色(&F)"), nullptr);
    EXPECT_EQ(popupOf("面色(&F)")->Items().back().id, 315u);
    const CMenu* styles = popupOf("線種(&S)");
    ASSERT_NE(styles, nullptr);
    // Style ids map to line types by their offset from 400: sending 404 sets type 4, and item 8 is
    // 408.
    ASSERT_EQ(styles->Items().size(), 9u);
    EXPECT_EQ(styles->Items()[8].id, 408u);

    // Choosing an item sets the attribute; the last colour is no colour.
    Frame()->SendCommand(215);
    EXPECT_EQ(GetDrawAttributes().lineColor, kNoColor);
    Frame()->SendCommand(404);
    EXPECT_EQ(GetDrawAttributes().lineType, 4);
    // The tools' context menu gets copies.
    CMenu copy;
    copy.CreatePopupMenu();
    // Fills the caller's popup with the nine style items rather than handing out the frame's own
    // menu.
    ASSERT_TRUE(Frame()->MakeAttributeMenu(ID_MENU_LINE_STYLE, &copy));
    EXPECT_EQ(copy.Items().size(), 9u);
}

TEST_F(MainFrameControls, FontSettingsComeFromTheProfileAndAreWrittenBack) {
    struct Case {
        const char* name;
        const char* size;
        const char* wantName;
        double wantSize;
    };
    // Names are trimmed and cut at the first line break, and an empty name gets the default. A
    // padded "  8  " reads as 8. "0" and "abc" give 3.0, while "-1", "1e9", "nan" and "" give 4.0.
    const Case cases[] = {
        {"  Noto Sans CJK JP  ", "0", "Noto Sans CJK JP", 3.0},
        {"", "-1", "ＭＳ ゴシック", 4.0},
        {"Sans", "1e9", "Sans", 4.0},
        {"Sans", "nan", "Sans", 4.0},
        {"Sans", "  8  ", "Sans", 8.0},
        {"Sans", "", "Sans", 4.0},
        {"Sans", "abc", "Sans", 3.0},
        {"Sans\nSerif", "8", "Sans", 8.0},  // a name is one line in a drawing
    };
    CProfile& profile = AfxGetProfile();
    for (const Case& c : cases) {
        // The window is recreated for each case, because the profile is read when the main window
        // is created.
        app.ExitInstance();
        profile.WriteProfileString("FONT", "FONTNAME", c.name);
        profile.WriteProfileString("FONT", "FONTSIZE", c.size);
        ASSERT_TRUE(app.CreateMainWindow());
        EXPECT_EQ(GetDrawAttributes().fontName, c.wantName) << c.name;
        EXPECT_EQ(Frame()->GetFontName(), c.wantName);
        EXPECT_EQ(GetDrawAttributes().fontSize, c.wantSize) << c.size;
        EXPECT_DOUBLE_EQ(Frame()->GetFontSize(), c.wantSize) << c.size;
    }
    GetDrawAttributes().fontSize = 2.5;
    GetDrawAttributes().fontName = "Serif";
    // SaveSettings writes the current attributes to the FONT section, the size as its shortest
    // decimal, "2.5".
    Frame()->SaveSettings();
    EXPECT_EQ(profile.GetProfileString("FONT", "FONTSIZE"), "2.5");
    EXPECT_EQ(profile.GetProfileString("FONT", "FONTNAME"), "Serif");
}
