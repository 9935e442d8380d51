// The controls of the zoom, text and figure-style toolbars: creation in their slots, their font and
// lists, the font settings of the profile, the values the tools read and write through
// MAttributeControls, and the colour and line-style menus.
#include <QWidget>
#include <cmath>
#include <sstream>

#include "app/MainFrame.h"
#include "app/bars/ToolBarControls.h"
#include "document/ToolSettings.h"
#include "model/helpers/FormatNumber.h"
#include "model/helpers/StoredText.h"
#include "model/shapes/text/TextShapeBase.h"
#include "platform/Profile.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "platform/gdi/FontFamilies.h"
#include "platform/gdi/QtGdi.h"
#include "resources/ResourceIds.h"
#include "view/TessarayView.h"
#include "widgets/MenuBitmaps.h"

namespace {

// Indices into the frame's toolbar order, as with the zoom bar's kZoomBarIndex.
constexpr int kTextBarIndex = 15;
constexpr int kStyleBarIndex = 16;
constexpr int kDropButtons = 6;
// Row height of the owner-drawn style and arrow lists.
constexpr int kStyleItemHeight = 16;
// A negative LOGFONT height gives the character height in pixels, here 14.
constexpr int kControlFontHeight = -14;
// The widest value the number boxes are made to show whole: three digits and a tenth.
constexpr const char* kWidestNumber = "000.0";
constexpr DWORD kComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP;
// The number combos are typed into (a width, a size + Enter), so all are editable; their fields
// always scroll sideways.
constexpr DWORD kEditCombo = kComboStyle | CBS_DROPDOWN | CBS_HASSTRINGS;
// The style and arrow combos are pick-only lists that are drawn, not typed into.
constexpr DWORD kDrawnCombo = kComboStyle | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED;

// Empty items are dropped and spaces are kept: "a,,b ," gives "a" and "b ".
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ','))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// Only spaces and tabs are cut: " \t12 " gives "12", and an all-blank string gives an empty one.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// A list resource is one comma-separated string.
void FillList(CComboBox& combo, UINT listId) {
    for (const std::string& item : SplitCommas(AfxLoadString(listId)))
        combo.AddString(item);
}

// "No value" as the tools understand it: -1 for an empty number.
std::optional<double> NumberOf(const MSizeComboBox& combo) {
    const double value = combo.GetValue();
    // Negative, infinite or NaN values (the -1 that FillControls sets) read as no value.
    if (value < 0.0 || !std::isfinite(value)) return std::nullopt;
    // Example: 2.3456 becomes 2.35.
    return RoundTo(value, -2);
}

// The font size the profile gives: "0" (or text that reads as 0) is 3, a value the size combo
// refuses reads as the default size, so a damaged profile never gives a giant or negative text.
double ProfileFontSize(const MSizeComboBox& combo) {
    std::string text = Trim(AfxGetProfile().GetProfileString("FONT", "FONTSIZE"));
    // A blank or missing entry falls back to the default size resource.
    if (text.empty()) text = AfxLoadString(IDS_FONT_SIZE_DEFAULT);
    const double size = AtoF(text);
    // Zero is tested before validity, so "0" or text that parses to 0 gives 3, never the default.
    if (size == 0.0) return 3.0;
    // Example: "5000", if the size combo refuses it, becomes the default resource parsed again.
    if (!std::isfinite(size) || !combo.IsValid(size)) return AtoF(AfxLoadString(IDS_FONT_SIZE_DEFAULT));
    return size;
}

}  // namespace

BOOL MMainFrame::CreateControls() {
    CToolBar& zoomBar = GetToolBar(kZoomBarIndex);
    CToolBar& textBar = GetToolBar(kTextBarIndex);
    CToolBar& styleBar = GetToolBar(kStyleBarIndex);
    // Every slot but the zoom slot is a fixed position on its bar; the zoom slot is looked up by
    // command id. The || chain stops at the first failure, and the controls made before it stay.
    if (!CreateToolBarComboBox(zoomBar, zoomBar.CommandToIndex(ID_ZOOM_COMBO), m_zoomCombo, ID_ZOOM_COMBO, 1,
                               kDropButtons, kEditCombo) ||
        !CreateToolBarComboBox(textBar, 3, m_fontNameCombo, IDC_FONT_NAME, 4, kDropButtons,
                               kEditCombo | CBS_SORT) ||
        !CreateToolBarComboBox(textBar, 5, m_fontSizeCombo, IDC_FONT_SIZE, 1, kDropButtons, kEditCombo) ||
        !CreateToolBarButton(textBar, 12, m_textColorButton, IDC_TEXT_COLOR, 2) ||
        !CreateToolBarButton(styleBar, 2, m_lineColorButton, IDC_LINE_COLOR, 2) ||
        !CreateToolBarButton(styleBar, 4, m_faceColorButton, IDC_FACE_COLOR, 2) ||
        !CreateToolBarComboBox(styleBar, 6, m_lineStyleCombo, IDC_LINE_STYLE, 3, kDropButtons, kDrawnCombo) ||
        !CreateToolBarComboBox(styleBar, 7, m_lineWidthCombo, IDC_LINE_WIDTH, 1, kDropButtons, kEditCombo) ||
        !CreateToolBarComboBox(styleBar, 9, m_startArrowCombo, IDC_START_ARROW_TYPE, 2, kDropButtons,
                               kDrawnCombo) ||
        !CreateToolBarComboBox(styleBar, 10, m_startArrowSizeCombo, IDC_START_ARROW_SIZE, 1, kDropButtons,
                               kEditCombo) ||
        !CreateToolBarComboBox(styleBar, 12, m_endArrowCombo, IDC_END_ARROW_TYPE, 2, kDropButtons,
                               kDrawnCombo) ||
        !CreateToolBarComboBox(styleBar, 13, m_endArrowSizeCombo, IDC_END_ARROW_SIZE, 1, kDropButtons,
                               kEditCombo))
        return FALSE;
    // The text and line colour buttons share a first id; the fill button starts elsewhere.
    m_textColorButton.SetFirstId(1000);
    m_lineColorButton.SetFirstId(1000);
    m_faceColorButton.SetFirstId(500);
    m_lineStyleCombo.FillStyles(kStyleItemHeight);
    m_startArrowCombo.FillStyles(0, kStyleItemHeight);
    m_endArrowCombo.FillStyles(1, kStyleItemHeight);
    // The controls' tips are those of their slots.
    for (UINT id :
         {UINT(IDC_FONT_NAME), UINT(IDC_FONT_SIZE), UINT(IDC_TEXT_COLOR), UINT(IDC_LINE_COLOR),
          UINT(IDC_FACE_COLOR), UINT(IDC_LINE_STYLE), UINT(IDC_LINE_WIDTH), UINT(IDC_START_ARROW_TYPE),
          UINT(IDC_START_ARROW_SIZE), UINT(IDC_END_ARROW_TYPE), UINT(IDC_END_ARROW_SIZE)}) {
        // The tip is the text after the first '\n'. Without one, find gives npos, npos+1 wraps to
        // 0, and the whole string is used.
        const std::string text = AfxLoadString(id);
        // Every id in the list is one that GetAttributeControl returns a control for.
        if (QWidget* w = GetAttributeControl(id)->GetWidget())
            w->setToolTip(QString::fromStdString(text.substr(text.find('\n') + 1)));
    }
    return TRUE;
}

void MMainFrame::SetControlFont() {
    NONCLIENTMETRICS metrics{};
    LOGFONT font{};
    // Uses the menu font with only its height replaced. Otherwise the stock system font is used,
    // and when neither is available the LOGFONT stays zeroed.
    if (GetNonClientMetrics(&metrics)) {
        font = metrics.lfMenuFont;
        font.lfHeight = kControlFontHeight;
    } else if (auto* stock = dynamic_cast<CFont*>(GetStockObject(SYSTEM_FONT))) {
        stock->GetLogFont(&font);
    }
    m_controlFont.CreateFontIndirect(&font);
    const QFont qfont = MakeQFont(font);
    // The nine combos get the font; the three colour buttons are left with their own.
    for (CWnd* control : std::initializer_list<CWnd*>{
             &m_zoomCombo, &m_lineStyleCombo, &m_fontNameCombo, &m_fontSizeCombo, &m_lineWidthCombo,
             &m_startArrowCombo, &m_startArrowSizeCombo, &m_endArrowCombo, &m_endArrowSizeCombo})
        if (QWidget* w = control->GetWidget()) w->setFont(qfont);
    // One button wide, the number boxes showed "12.3" as "2.3" in this font.
    for (MSizeComboBox* combo : std::initializer_list<MSizeComboBox*>{
             &m_zoomCombo, &m_fontSizeCombo, &m_lineWidthCombo, &m_startArrowSizeCombo, &m_endArrowSizeCombo})
        combo->WidenFieldFor(kWidestNumber);
    // At a large desktop font resolution the default face's first letter scrolled out of the box.
    m_fontNameCombo.WidenFieldFor(GetDefaultTextFace());
}

void MMainFrame::FillControls() {
    FillList(m_zoomCombo, IDS_ZOOM_LIST);
    // The saved zoom, or the default zoom resource when the entry is blank.
    std::string zoom = Trim(AfxGetProfile().GetProfileString("ZOOM", "ZOOMPERCENT"));
    if (zoom.empty()) zoom = AfxLoadString(IDS_ZOOM_DEFAULT);
    m_zoomCombo.SetValue(AtoF(zoom));

    FillList(m_lineWidthCombo, IDS_WIDTH_LIST);
    // The line width starts at the first list item, with its value parsed from that item's text.
    m_lineWidthCombo.SetCurSel(0);
    m_lineWidthCombo.SetValue(AtoF(m_lineWidthCombo.GetLBText(0)));
    FillList(m_startArrowSizeCombo, IDS_ARROW_SIZE_LIST);
    FillList(m_endArrowSizeCombo, IDS_ARROW_SIZE_LIST);
    // -1 marks the arrow sizes as empty, which NumberOf reports as no value.
    m_startArrowSizeCombo.SetValue(-1.0);
    m_endArrowSizeCombo.SetValue(-1.0);
}

void MMainFrame::ReadFontSettings() {
    // The name combo is sorted, so the order in which families are enumerated does not matter.
    for (const std::string& family : EnumFontFamilies())
        m_fontNameCombo.AddString(family);
    // A blank name falls back to the default font resource. The draw attributes get the same name,
    // so the tools start from what the box shows.
    std::string name = Trim(GetProfileTextLine(AfxGetProfile(), "FONT", "FONTNAME"));
    if (name.empty()) name = AfxLoadString(IDS_DEFAULT_FONT);
    m_fontNameCombo.SetName(name);
    MDrawAttributes& attributes = GetDrawAttributes();
    attributes.fontName = name;

    FillList(m_fontSizeCombo, IDS_FONT_SIZE_LIST);
    const double size = ProfileFontSize(m_fontSizeCombo);
    m_fontSizeCombo.SetValue(size);
    // The size also goes to the draw attributes, for the same reason as the name.
    attributes.fontSize = size;
}

void MMainFrame::PatchMenu() {
    CMenu* menu = GetMenu();
    if (!menu) return;
    for (UINT id : {UINT(ID_MENU_LINE_COLOR), UINT(ID_MENU_FACE_COLOR), UINT(ID_MENU_LINE_STYLE)}) {
        CMenu popup;
        popup.CreatePopupMenu();
        // A popup that fails to build leaves the plain menu item as it was.
        if (!MakeAttributeMenu(id, &popup)) continue;
        const std::string text = menu->GetMenuString(id, MF_BYCOMMAND);
        // The item keeps its text and becomes a sub-menu; the popup is moved into the menu.
        menu->ModifyMenu(id, MF_BYCOMMAND | MF_POPUP, text, std::move(popup));
    }
}

BOOL MMainFrame::MakeAttributeMenu(UINT itemId, CMenu* popup) {
    if (!popup) return FALSE;
    switch (itemId) {
        case ID_MENU_LINE_COLOR:
            return BuildColorSwatchMenu(*popup, kLineColorCommandFirst);
        case ID_MENU_FACE_COLOR:
            return BuildColorSwatchMenu(*popup, kFaceColorCommandFirst);
        case ID_MENU_LINE_STYLE:
            return BuildLineStyleMenu(*popup);
        default:
            return FALSE;
    }
}

// ----- the values ---------------------------------------------------------------------------------

MSizeComboBox* MMainFrame::NumberCombo(UINT id) {
    // Only these four are number combos: the zoom box is not, so GetNumber and SetNumber ignore
    // it.
    switch (id) {
        case IDC_LINE_WIDTH:
            return &m_lineWidthCombo;
        case IDC_START_ARROW_SIZE:
            return &m_startArrowSizeCombo;
        case IDC_END_ARROW_SIZE:
            return &m_endArrowSizeCombo;
        case IDC_FONT_SIZE:
            return &m_fontSizeCombo;
        default:
            return nullptr;
    }
}

CWnd* MMainFrame::GetAttributeControl(UINT id) {
    // The number combos are tried first, then the seven other controls; the zoom box and unknown
    // ids give null.
    if (MSizeComboBox* combo = NumberCombo(id)) return combo;
    switch (id) {
        case IDC_TEXT_COLOR:
            return &m_textColorButton;
        case IDC_LINE_COLOR:
            return &m_lineColorButton;
        case IDC_FACE_COLOR:
            return &m_faceColorButton;
        case IDC_LINE_STYLE:
            return &m_lineStyleCombo;
        case IDC_START_ARROW_TYPE:
            return &m_startArrowCombo;
        case IDC_END_ARROW_TYPE:
            return &m_endArrowCombo;
        case IDC_FONT_NAME:
            return &m_fontNameCombo;
        default:
            return nullptr;
    }
}

double MMainFrame::GetLineWidth() const {
    // The getters round to two decimals; the setters pass the value through as given.
    return RoundTo(m_lineWidthCombo.GetValue(), -2);
}
void MMainFrame::SetLineWidth(double width) {
    m_lineWidthCombo.SetValue(width);
}
double MMainFrame::GetStartArrowSize() const {
    return RoundTo(m_startArrowSizeCombo.GetValue(), -2);
}
void MMainFrame::SetStartArrowSize(double size) {
    m_startArrowSizeCombo.SetValue(size);
}
double MMainFrame::GetEndArrowSize() const {
    return RoundTo(m_endArrowSizeCombo.GetValue(), -2);
}
void MMainFrame::SetEndArrowSize(double size) {
    m_endArrowSizeCombo.SetValue(size);
}
double MMainFrame::GetFontSize() const {
    return RoundTo(m_fontSizeCombo.GetValue(), -2);
}
void MMainFrame::SetFontSize(double size) {
    m_fontSizeCombo.SetValue(size);
}
std::string MMainFrame::GetFontName() const {
    return m_fontNameCombo.GetName();
}
void MMainFrame::SetFontName(const std::string& name) {
    m_fontNameCombo.SetName(name);
}

std::optional<COLORREF> MMainFrame::GetColor(UINT id) {
    switch (id) {
        case IDC_TEXT_COLOR:
            return m_textColorButton.GetColor();
        case IDC_LINE_COLOR:
            return m_lineColorButton.GetColor();
        case IDC_FACE_COLOR:
            return m_faceColorButton.GetColor();
        default:
            return std::nullopt;
    }
}

std::optional<MFillStyle> MMainFrame::GetFill(UINT id) {
    if (id != IDC_FACE_COLOR) return std::nullopt;
    return m_faceColorButton.GetFillStyle();
}

std::optional<int> MMainFrame::GetIndex(UINT id) {
    int value = -1;
    if (id == IDC_LINE_STYLE)
        value = m_lineStyleCombo.GetCurStyle();
    else if (id == IDC_START_ARROW_TYPE || id == IDC_END_ARROW_TYPE)
        value = (id == IDC_START_ARROW_TYPE ? m_startArrowCombo : m_endArrowCombo).GetCurStyle();
    // Other ids keep -1; a negative index and the arrow combo's kNoKind both read as no value.
    if (value < 0 || value == MArrowStyleCombo::kNoKind) return std::nullopt;
    return value;
}

std::optional<double> MMainFrame::GetNumber(UINT id) {
    const MSizeComboBox* combo = NumberCombo(id);
    // An id that is not a number combo gives no value.
    return combo ? NumberOf(*combo) : std::nullopt;
}

std::optional<std::string> MMainFrame::GetText(UINT id) {
    // An empty font name reads as no value, like a number combo's -1.
    if (id != IDC_FONT_NAME || m_fontNameCombo.GetName().empty()) return std::nullopt;
    return m_fontNameCombo.GetName();
}

// The setters show a value without telling anybody: the tools call them in their update
// handlers, and a notification would apply the value again (with the select tool, an undo step
// at every idle pass).
void MMainFrame::SetColor(UINT id, COLORREF color) {
    // Separate tests, each matching at most one button; other ids change nothing.
    if (id == IDC_TEXT_COLOR) m_textColorButton.SetColor(color);
    if (id == IDC_LINE_COLOR) m_lineColorButton.SetColor(color);
    if (id == IDC_FACE_COLOR) m_faceColorButton.SetColor(color);
}

void MMainFrame::SetFill(UINT id, const MFillStyle& fill) {
    if (id == IDC_FACE_COLOR) m_faceColorButton.SetFillStyle(fill);
}

void MMainFrame::SetIndex(UINT id, int value) {
    if (id == IDC_LINE_STYLE) m_lineStyleCombo.SelectStyle(value);
    if (id == IDC_START_ARROW_TYPE) m_startArrowCombo.SelectStyle(value);
    if (id == IDC_END_ARROW_TYPE) m_endArrowCombo.SelectStyle(value);
}

void MMainFrame::SetNumber(UINT id, double value) {
    if (MSizeComboBox* combo = NumberCombo(id)) combo->SetValue(value);
}

void MMainFrame::SetText(UINT id, const std::string& text) {
    if (id == IDC_FONT_NAME) m_fontNameCombo.SetName(text);
}

BOOL MMainFrame::OnNotify(NMHDR* pNMHDR, LRESULT* pResult) {
    // The base handler runs first, so the typed value is committed before the focus moves.
    const BOOL handled = CFrameWnd::OnNotify(pNMHDR, pResult);
    // Typing "5" after "8" and Enter must not make the size 85; a commit because the focus left
    // the box leaves the focus where it went.
    const UINT id = pNMHDR->idFrom;
    // Only Enter from a number combo or the font name box, and only while that box still has the
    // focus and a view exists.
    if (pNMHDR->code == NM_RETURN && (NumberCombo(id) || id == IDC_FONT_NAME) && m_view &&
        CWnd::GetFocus() == pNMHDR->hwndFrom)
        m_view->SetFocus();
    return handled;
}

bool MMainFrame::HasFocus(UINT id) {
    CWnd* control = GetAttributeControl(id);
    // An id with no control gives false.
    return control && CWnd::GetFocus() == control;
}
