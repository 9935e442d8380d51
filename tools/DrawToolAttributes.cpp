// The tool base: the program-wide drawing attributes, the commands and frame controls that set
// them, and their transfer into new shapes at commit.
#include <cmath>

#include "document/TessarayDoc.h"
#include "document/ToolSettings.h"
#include "model/helpers/FormatNumber.h"
#include "model/settings/LineStyle.h"
#include "model/shapes/CadShape.h"
#include "platform/Exceptions.h"
#include "platform/ProgramState.h"
#include "platform/Strings.h"
#include "platform/gdi/DC.h"
#include "platform/ui/CmdUI.h"
#include "resources/ResourceIds.h"
#include "tools/AttributeChange.h"
#include "tools/AttributeCommands.h"
#include "tools/DrawTool.h"
#include "tools/input/AttributeControls.h"
#include "tools/input/UserLineWidthDialog.h"
#include "view/TessarayView.h"

namespace {

// Numbers shown by a control count as the value when they differ by less than this.
constexpr double kShownValueTolerance = 0.0001;
// A colour button's answer for "no colour chosen".
constexpr COLORREF kNoButtonColor = static_cast<COLORREF>(-1);

// Every read and write of the drawing attributes in this file goes through this one accessor, so
// the values set by commands and controls are the same ones read back and copied into new shapes.
MDrawAttributes& Attr() {
    return GetDrawAttributes();
}

// An arrow end that draws nothing is stored as none with size 0.
void NormalizeArrowEnd(int& style, double& size) {
    // A style below 1 or a size not above 0 clears both fields, and so does a NaN size because the
    // negated comparison is true for it. For example, style 2 with size 0 becomes none with 0, and
    // style 0 with size 3.5 also becomes none with 0.
    if (style < 1 || !(size > 0.0)) {
        style = kArrowNone;
        size = 0.0;
    }
}

// Returns an empty string when the text is empty or holds only spaces, tabs and line breaks. For
// example, "  Arial \n" becomes "Arial".
std::string TrimBlanks(const std::string& text) {
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    // When a non-blank character exists, find_last_not_of cannot return npos, so the length last -
    // first + 1 is always positive.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The number a control shows when it is one a size or width may take.
std::optional<double> ShownNumber(UINT id) {
    // Gives nothing when no controls are installed, when the control shows no number, or when the
    // number is infinite or NaN. Range checks are left to the caller.
    MAttributeControls* controls = GetAttributeControls();
    if (!controls) return std::nullopt;
    const std::optional<double> value = controls->GetNumber(id);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// The control shows the value unless the user is typing in it.
void ShowNumber(UINT id, double value) {
    MAttributeControls* controls = GetAttributeControls();
    // A control that has the focus is skipped, so a value the user is still typing is not
    // overwritten.
    if (!controls || controls->HasFocus(id)) return;
    const std::optional<double> shown = controls->GetNumber(id);
    // The control is written only when it shows no number or one that differs by at least the
    // tolerance. For example, a shown 1.25 stays for a value of 1.25004, but is replaced for
    // 1.2502.
    if (!shown || !(std::fabs(*shown - value) < kShownValueTolerance)) controls->SetNumber(id, value);
}

void ShowIndex(UINT id, int value) {
    MAttributeControls* controls = GetAttributeControls();
    if (!controls || controls->HasFocus(id)) return;
    // The index is written only when it differs from the one shown.
    if (controls->GetIndex(id) != value) controls->SetIndex(id, value);
}

void ShowColor(UINT id, COLORREF value) {
    MAttributeControls* controls = GetAttributeControls();
    if (!controls || controls->HasFocus(id)) return;
    if (controls->GetColor(id) != value) controls->SetColor(id, value);
}

}  // namespace

// ----- the values -------------------------------------------------------------------------------

void MDrawTool::ApplyAttributeChange(MTessarayView*, const MAttributeChange& change) {
    // Writes exactly one field, picked by change.which; the view argument is not used. The
    // accessor called on the change (Color, Fill, Number, Size or Name) decides which alternative
    // of its value is read.
    MDrawAttributes& a = Attr();
    switch (change.which) {
        case MAttribute::kLineColor:
            a.lineColor = change.Color();
            break;
        case MAttribute::kTextColor:
            a.textColor = change.Color();
            break;
        case MAttribute::kFaceColor:
            a.faceFill = change.Fill();
            break;
        case MAttribute::kLineType:
            a.lineType = change.Number();
            break;
        case MAttribute::kStartArrowType:
            a.arrows.startStyle = change.Number();
            break;
        case MAttribute::kEndArrowType:
            a.arrows.endStyle = change.Number();
            break;
        case MAttribute::kBold:
            a.bold = change.Number();
            break;
        case MAttribute::kItalic:
            a.italic = change.Number();
            break;
        case MAttribute::kUnderline:
            a.underline = change.Number();
            break;
        case MAttribute::kTextFrame:
            a.textFrame = change.Number();
            break;
        case MAttribute::kHorzAlign:
            // The alignment packs the horizontal choice in bits 0–1 and the vertical choice in
            // bits 2–3. The other half is kept, and bits above 3 are dropped. For example, 0x6
            // (horizontal 2, vertical 4) with horizontal 1 gives 4 | 1 = 5.
            a.alignment = (a.alignment & 0xC) | (change.Number() & 3);
            break;
        case MAttribute::kVertAlign:
            // The vertical value must already be shifted (0, 4 or 8), because it is masked with
            // 0xC and not shifted here. For example, 5 with vertical 8 gives 1 | 8 = 9.
            a.alignment = (a.alignment & 3) | (change.Number() & 0xC);
            break;
        case MAttribute::kLineWidth:
            a.lineWidth = change.Size();
            break;
        case MAttribute::kStartArrowSize:
            a.arrows.startSize = change.Size();
            break;
        case MAttribute::kEndArrowSize:
            a.arrows.endSize = change.Size();
            break;
        case MAttribute::kFontSize:
            a.fontSize = change.Size();
            break;
        case MAttribute::kFontName:
            a.fontName = change.Name();
            break;
    }
}

// Pairs which with its current value, so the result has the same shape that ApplyAttributeChange
// accepts. The commands, the controls and ApplyAttributesTo all read the attributes through here.
MAttributeChange MDrawTool::GetAttribute(MAttribute which) {
    const MDrawAttributes& a = Attr();
    switch (which) {
        case MAttribute::kLineColor:
            return {which, a.lineColor};
        case MAttribute::kTextColor:
            return {which, a.textColor};
        case MAttribute::kFaceColor:
            return {which, a.faceFill};
        case MAttribute::kLineType:
            return {which, a.lineType};
        case MAttribute::kStartArrowType:
            return {which, a.arrows.startStyle};
        case MAttribute::kEndArrowType:
            return {which, a.arrows.endStyle};
        case MAttribute::kBold:
            return {which, a.bold};
        case MAttribute::kItalic:
            return {which, a.italic};
        case MAttribute::kUnderline:
            return {which, a.underline};
        case MAttribute::kTextFrame:
            return {which, a.textFrame};
        case MAttribute::kHorzAlign:
            // Both halves are returned masked but unshifted, so the vertical half reads 0, 4 or 8,
            // the same numbers the vertical alignment commands compare against.
            return {which, a.alignment & 3};
        case MAttribute::kVertAlign:
            return {which, a.alignment & 0xC};
        case MAttribute::kLineWidth:
            return {which, a.lineWidth};
        case MAttribute::kStartArrowSize:
            return {which, a.arrows.startSize};
        case MAttribute::kEndArrowSize:
            return {which, a.arrows.endSize};
        case MAttribute::kFontSize:
            return {which, a.fontSize};
        case MAttribute::kFontName:
            return {which, a.fontName};
    }
    // Reached only for a which value outside the enumerators listed in the switch.
    throw CInvalidArgException();
}

// Returns the menu item ID of the first palette entry equal to the current line colour, or -1 when
// the colour is not in the palette.
int LineColorCommand(MDrawTool& tool) {
    const COLORREF color = tool.GetAttribute(MAttribute::kLineColor).Color();
    for (int k = 0; k < kMenuColorCount; ++k)
        if (kMenuColors[k] == color) return static_cast<int>(ID_LINE_COLOR_FIRST) + k;
    return -1;
}

// A gradation fill never matches a menu item. An empty fill is compared as kNoColor, and any other
// fill by its first colour.
int FaceColorCommand(MDrawTool& tool) {
    const MFillStyle fill = tool.GetAttribute(MAttribute::kFaceColor).Fill();
    if (fill.IsGradation()) return -1;
    const COLORREF color = fill.IsNone() ? kNoColor : fill.GetColor(0);
    for (int k = 0; k < kMenuColorCount; ++k)
        if (kMenuColors[k] == color) return static_cast<int>(ID_FACE_COLOR_FIRST) + k;
    return -1;
}

// ----- into new shapes --------------------------------------------------------------------------

void MDrawTool::ApplyAttributesTo(MTessarayView*, MCadShape* shape) {
    // Every value is read through GetAttribute, so a new shape receives the current program-wide
    // attributes.
    const auto get = [this](MAttribute which) { return GetAttribute(which); };
    shape->SetTextFlag(kTextFrame, get(MAttribute::kTextFrame).Number());
    shape->ChangeTextStyle(MTextStyleChange::Color(get(MAttribute::kTextColor).Color()));
    shape->SetColor(get(MAttribute::kLineColor).Color());
    shape->SetLineStyle(get(MAttribute::kLineType).Number());
    shape->SetLineWidth(get(MAttribute::kLineWidth).Size());
    shape->SetFillStyle(get(MAttribute::kFaceColor).Fill());
    // The aggregate order is start style, start size, end style, end size, which matches the
    // fields normalised on the next two lines.
    MArrowInfo arrows{get(MAttribute::kStartArrowType).Number(), get(MAttribute::kStartArrowSize).Size(),
                      get(MAttribute::kEndArrowType).Number(), get(MAttribute::kEndArrowSize).Size()};
    // Each end is normalised on its own, so a start style with size 0 is stored as none while the
    // end arrow stays as it is.
    NormalizeArrowEnd(arrows.startStyle, arrows.startSize);
    NormalizeArrowEnd(arrows.endStyle, arrows.endSize);
    shape->SetArrows(arrows);
}

// ----- commands ---------------------------------------------------------------------------------

namespace {

// The colour under the tool's current point: the snapped shape's own colour (a framed text's too),
// else the drawing's pixel there, rendered without the cross-hair and the tool's XOR figure.
COLORREF ColorAtCursor(const MDrawTool& tool, MTessarayView* view) {
    // With a shape under an end-point, on-shape, mid-point or intersection snap, that shape's
    // colour is used. Unframed text and any other snap kind fall through to the pixel read, and so
    // does a missing shape1.
    const WORD kind = tool.GetSnapRecord().kind;
    MCadShape* shape = tool.GetSnapRecord().shape1;
    if (shape && (kind == kSnapEndPoint || kind == kSnapOnShape || kind == kSnapMidPoint ||
                  kind == kSnapIntersection)) {
        if (!shape->IsText() || shape->HasTextFlag(kTextFrame)) return shape->GetColor();
    }
    // The screen holds the cross-hair and the tool's figure in XOR over the drawing: the colour is
    // read from a rendering of the drawing alone.
    CRect client;
    view->GetClientRect(&client);
    std::unique_ptr<CDC> screen = view->GetPreparedClientDC();
    const CPoint device = view->DocToDevice(screen.get(), tool.GetCurrentPoint());
    // The screen DC is needed only to convert the current point to device coordinates, so it is
    // released before the image DC is made.
    screen.reset();
    // A point outside the client area gives kNoColor.
    if (!client.PtInRect(device)) return kNoColor;
    CDC dc;
    // The off-screen image has the size of the client area; if it cannot be created, kNoColor is
    // returned.
    if (!dc.CreateImageDC(client.Width(), client.Height())) return kNoColor;
    // The background, the mapping and the document drawing are rendered in this order, so the
    // image holds the drawing alone, in the view's own coordinate mapping.
    view->OnEraseBkgnd(&dc);
    view->OnPrepareDC(&dc, nullptr);
    if (MTessarayDoc* doc = view->GetDocument()) doc->Draw(view, &dc);
    CPoint logical = device;
    // The pixel is read at the logical position that the prepared mapping gives for the device
    // point.
    dc.DPtoLP(&logical);
    return dc.GetPixel(logical);
}

void UpdateLineTypeUI(MDrawTool& tool, CCmdUI* ui, int type) {
    ui->Enable(TRUE);
    ui->SetCheck(tool.GetAttribute(MAttribute::kLineType).Number() == type ? 1 : 0);
}

void UpdateLineWidthUI(MDrawTool& tool, CCmdUI* ui, int index) {
    ui->Enable(TRUE);
    const double width = tool.GetAttribute(MAttribute::kLineWidth).Size();
    // presetWidths is indexed 0 to 2 by the preset commands. The item is checked only when the
    // width equals the preset within a tiny tolerance, so any typed width that is not exactly a
    // preset checks none of them.
    ui->SetCheck(std::fabs(width - Attr().presetWidths[index]) < 2.220446e-15 ? 1 : 0);
}

// The text toggles and alignments, numeric input and coordinate input.
void RegisterTextAndEntryCommands(MDrawTool& tool) {
    CCommandMap& map = tool.Commands();
    const auto enabled = [](CCmdUI* ui) { ui->Enable(TRUE); };
    // A command that sets the attribute to the value, checked while it has it.
    const auto choice = [&](UINT id, MAttribute which, int value) {
        // The inner handlers hold the tool by reference and which and value by copy. map is used
        // only while registering, but the tool must outlive the command map.
        map.OnCommand(
            id,
            [&tool, which, value] {
                tool.ApplyAttributeChange(tool.GetView(), {which, value});
            },
            [&tool, which, value](CCmdUI* ui) {
                ui->Enable(TRUE);
                ui->SetCheck(tool.GetAttribute(which).Number() == value ? 1 : 0);
            });
    };
    const auto toggle = [&](UINT id, MAttribute which) {
        map.OnCommand(
            id,
            [&tool, which] {
                // Flips the flag: any non-zero value becomes FALSE, and zero becomes TRUE.
                tool.ApplyAttributeChange(tool.GetView(),
                                          {which, tool.GetAttribute(which).Number() ? FALSE : TRUE});
            },
            [&tool, which](CCmdUI* ui) {
                ui->Enable(TRUE);
                ui->SetCheck(tool.GetAttribute(which).Number() ? 1 : 0);
            });
    };
    toggle(ID_BOLD, MAttribute::kBold);
    toggle(ID_ITALIC, MAttribute::kItalic);
    toggle(ID_UNDERLINE, MAttribute::kUnderline);
    toggle(ID_TEXT_FRAME, MAttribute::kTextFrame);
    const UINT horz[] = {ID_TEXT_ALIGN_LEFT, ID_TEXT_ALIGN_CENTER, ID_TEXT_ALIGN_RIGHT};
    const UINT vert[] = {ID_TEXT_ALIGN_TOP, ID_TEXT_ALIGN_MIDDLE, ID_TEXT_ALIGN_BOTTOM};
    for (int i = 0; i < 3; ++i) {
        choice(horz[i], MAttribute::kHorzAlign, i);
        // Horizontal commands set 0, 1 and 2, which fit the mask 3. Vertical commands set 0, 4 and
        // 8, which fit the mask 0xC, so each half can be set and checked without touching the
        // other.
        choice(vert[i], MAttribute::kVertAlign, i * 4);
    }
    map.OnCommand(
        ID_NUMERIC_INPUT, [&tool] { tool.RunNumericInput(tool.GetView()); },
        [&tool](CCmdUI* ui) { ui->Enable(tool.CanNumericInput()); });
    map.OnCommand(
        ID_COORDINATE_INPUT, [&tool] { tool.OnCoordinateInput(tool.GetView(), nullptr, 0); }, enabled);
}

void RegisterLineCommands(MDrawTool& tool) {
    CCommandMap& map = tool.Commands();
    const UINT types[] = {ID_LINE_SOLID, ID_LINE_DASHED, ID_LINE_DOTTED, ID_LINE_CHAIN, ID_LINE_DOUBLE_CHAIN};
    // The five fixed line commands set types 0 to 4 by their position in types.
    for (int i = 0; i < 5; ++i)
        map.OnCommand(
            types[i],
            [&tool, i] {
                tool.ApplyAttributeChange(tool.GetView(), {MAttribute::kLineType, i});
            },
            [&tool, i](CCmdUI* ui) { UpdateLineTypeUI(tool, ui, i); });
    // In the range, the type is the ID's offset from the first, so ID_LINE_STYLE_FIRST + 3 sets
    // type 3.
    map.OnCommandRange(ID_LINE_STYLE_FIRST, ID_LINE_STYLE_LAST, [&tool](UINT id) {
        tool.ApplyAttributeChange(tool.GetView(),
                                  {MAttribute::kLineType, static_cast<int>(id - ID_LINE_STYLE_FIRST)});
    });
    map.OnUpdateRange(ID_LINE_STYLE_FIRST, ID_LINE_STYLE_LAST, [&tool](CCmdUI* ui) {
        // ui->m_nID tells which item of the range is being updated.
        UpdateLineTypeUI(tool, ui, static_cast<int>(ui->m_nID - ID_LINE_STYLE_FIRST));
    });
    const UINT presets[] = {ID_WIDTH_THIN, ID_WIDTH_MEDIUM, ID_WIDTH_THICK};
    for (int i = 0; i < 3; ++i)
        map.OnCommand(
            presets[i],
            [&tool, i] {
                // The preset is read when the command runs, not when it is registered, so later
                // changes to presetWidths take effect.
                tool.ApplyAttributeChange(tool.GetView(), {MAttribute::kLineWidth, Attr().presetWidths[i]});
            },
            [&tool, i](CCmdUI* ui) { UpdateLineWidthUI(tool, ui, i); });
    map.OnCommand(
        ID_WIDTH_USER,
        [&tool] {
            MUserLineWidthDialog dialog(tool.GetView(), 0.0);
            // The width is set only on OK, and only from UserLineWidth(); cancelling leaves the
            // current width.
            if (dialog.DoModal() == IDOK)
                tool.ApplyAttributeChange(tool.GetView(), {MAttribute::kLineWidth, UserLineWidth()});
        },
        [](CCmdUI* ui) { ui->Enable(TRUE); });
}

void RegisterColorCommands(MDrawTool& tool) {
    CCommandMap& map = tool.Commands();
    const auto enabled = [](CCmdUI* ui) { ui->Enable(TRUE); };
    // The palette index is the ID's offset, so these ranges must not span more items than
    // kMenuColors holds.
    map.OnCommandRange(ID_LINE_COLOR_FIRST, ID_LINE_COLOR_LAST, [&tool](UINT id) {
        tool.ApplyAttributeChange(tool.GetView(),
                                  {MAttribute::kLineColor, kMenuColors[id - ID_LINE_COLOR_FIRST]});
    });
    map.OnUpdateRange(ID_LINE_COLOR_FIRST, ID_LINE_COLOR_LAST, [&tool](CCmdUI* ui) {
        ui->Enable(TRUE);
        // An item is checked only when it is the first palette match, even if the same colour
        // appears more than once.
        ui->SetCheck(LineColorCommand(tool) == static_cast<int>(ui->m_nID) ? 1 : 0);
    });
    map.OnCommandRange(ID_FACE_COLOR_FIRST, ID_FACE_COLOR_LAST, [&tool](UINT id) {
        tool.ApplyAttributeChange(
            tool.GetView(), {MAttribute::kFaceColor, MFillStyle(kMenuColors[id - ID_FACE_COLOR_FIRST])});
    });
    map.OnUpdateRange(ID_FACE_COLOR_FIRST, ID_FACE_COLOR_LAST, [&tool](CCmdUI* ui) {
        ui->Enable(TRUE);
        ui->SetCheck(FaceColorCommand(tool) == static_cast<int>(ui->m_nID) ? 1 : 0);
    });
    const auto copyColor = [&](UINT id, MAttribute which) {
        map.OnCommand(
            id,
            [&tool, which] {
                // The face receives the colour as a solid fill, while line and text take it
                // plainly. A kNoColor result is passed on like any other colour.
                const COLORREF color = ColorAtCursor(tool, tool.GetView());
                tool.ApplyAttributeChange(tool.GetView(), which == MAttribute::kFaceColor
                                                              ? MAttributeChange{which, MFillStyle(color)}
                                                              : MAttributeChange{which, color});
            },
            enabled);
    };
    copyColor(ID_COPY_COLOR_TO_LINE, MAttribute::kLineColor);
    copyColor(ID_COPY_COLOR_TO_FACE, MAttribute::kFaceColor);
    copyColor(ID_COPY_COLOR_TO_TEXT, MAttribute::kTextColor);
}

// The frame's attribute controls and the notification with which each offers a value: colour
// buttons report a click, combos a choice, typed values the return key.
struct ControlRow {
    UINT id;
    int code;
    MAttribute which;
};
// Combo rows are routed as control commands and all other rows as notifications (see
// RegisterControlCommands), so each notification code must fit its row's kind of control.
constexpr ControlRow kControlRows[] = {
    {IDC_LINE_COLOR, NM_CLICK, MAttribute::kLineColor},
    {IDC_TEXT_COLOR, NM_CLICK, MAttribute::kTextColor},
    {IDC_FACE_COLOR, NM_CLICK, MAttribute::kFaceColor},
    {IDC_LINE_STYLE, CBN_SELENDOK, MAttribute::kLineType},
    {IDC_START_ARROW_TYPE, CBN_SELENDOK, MAttribute::kStartArrowType},
    {IDC_END_ARROW_TYPE, CBN_SELENDOK, MAttribute::kEndArrowType},
    {IDC_LINE_WIDTH, NM_RETURN, MAttribute::kLineWidth},
    {IDC_START_ARROW_SIZE, NM_RETURN, MAttribute::kStartArrowSize},
    {IDC_END_ARROW_SIZE, NM_RETURN, MAttribute::kEndArrowSize},
    {IDC_FONT_SIZE, NM_RETURN, MAttribute::kFontSize},
    {IDC_FONT_NAME, NM_RETURN, MAttribute::kFontName},
};

// The value the control offers for its attribute, nothing when it offers none the attribute may
// take: a colour button showing none, a style the table lacks, a negative kind, a size not above 0
// (a width may be 0; sizes are taken to two decimals), a blank font name.
std::optional<MAttributeChange::Value> OfferedValue(UINT id, MAttribute which) {
    // With no controls installed there is nothing to offer, and the attribute stays as it is.
    MAttributeControls* c = GetAttributeControls();
    if (!c) return std::nullopt;
    switch (which) {
        case MAttribute::kLineColor:
        case MAttribute::kTextColor:
            if (const std::optional<COLORREF> color = c->GetColor(id); color && *color != kNoButtonColor)
                return *color;
            return std::nullopt;
        case MAttribute::kFaceColor:
            if (std::optional<MFillStyle> fill = c->GetFill(id)) return std::move(*fill);
            return std::nullopt;
        case MAttribute::kLineType:
        case MAttribute::kStartArrowType:
        case MAttribute::kEndArrowType: {
            const std::optional<int> index = c->GetIndex(id);
            // A negative index, such as a combo with no selection, is refused. Only the line type
            // is checked against the style table; the arrow kinds are not.
            if (!index || *index < 0) return std::nullopt;
            if (which == MAttribute::kLineType && !GetLineStyleTable().Find(*index)) return std::nullopt;
            return *index;
        }
        case MAttribute::kFontName: {
            const std::optional<std::string> text = c->GetText(id);
            std::string name = text ? TrimBlanks(*text) : std::string();
            if (name.empty()) return std::nullopt;
            return name;
        }
        default: {
            const std::optional<double> value = ShownNumber(id);
            if (!value || !(which == MAttribute::kLineWidth ? *value >= 0.0 : *value > 0.0))
                return std::nullopt;
            // Line width accepts 0, while the arrow sizes and the font size need a value above 0,
            // and negatives are refused for all of them.
            return RoundTo(*value, -2);
        }
    }
}

// The control shows the value unless the user is typing in it.
void ShowValue(UINT id, const MAttributeChange& current) {
    // Dispatches on the alternative held in the current value. Fill and text are compared as whole
    // values and written only on a difference.
    MAttributeControls* c = GetAttributeControls();
    if (!c || c->HasFocus(id)) return;
    const MAttributeChange::Value& value = current.value;
    if (std::holds_alternative<COLORREF>(value))
        ShowColor(id, current.Color());
    else if (std::holds_alternative<int>(value))
        ShowIndex(id, current.Number());
    else if (std::holds_alternative<double>(value))
        ShowNumber(id, current.Size());
    else if (std::holds_alternative<MFillStyle>(value) && c->GetFill(id) != current.Fill())
        c->SetFill(id, current.Fill());
    else if (std::holds_alternative<std::string>(value) && c->GetText(id) != current.Name())
        c->SetText(id, current.Name());
}

void RegisterControlCommands(MDrawTool& tool) {
    CCommandMap& map = tool.Commands();
    // Each row is copied into its lambdas, so the handlers do not refer to the loop variable after
    // the loop ends.
    for (const ControlRow& row : kControlRows) {
        const auto take = [&tool, row] {
            if (std::optional<MAttributeChange::Value> value = OfferedValue(row.id, row.which))
                tool.ApplyAttributeChange(tool.GetView(), {row.which, std::move(*value)});
        };
        if (row.code == CBN_SELENDOK)
            map.OnControl(row.code, row.id, take);
        else
            map.OnNotify(row.code, row.id, [take](NMHDR*, LRESULT*) { take(); });
        // The update handler rewrites the control from the attribute, so a control follows changes
        // made through menu commands or other controls.
        map.OnUpdate(row.id, [&tool, row](CCmdUI* ui) {
            // Only the line style control is enabled here; the enable state of the other controls
            // is left unchanged.
            if (row.which == MAttribute::kLineType) ui->Enable(TRUE);
            ShowValue(row.id, tool.GetAttribute(row.which));
        });
    }
}

}  // namespace

// All four groups register into the same tool.Commands() map.
void RegisterAttributeCommands(MDrawTool& tool) {
    RegisterTextAndEntryCommands(tool);
    RegisterLineCommands(tool);
    RegisterColorCommands(tool);
    RegisterControlCommands(tool);
}

// ----- the installed controls -------------------------------------------------------------------

namespace {
CProgramSlot<MAttributeControls*>& InstalledControls() {
    // The slot is allocated with new and never deleted, so it is never destroyed and stays usable
    // until the program ends.
    static auto& slot = *new CProgramSlot<MAttributeControls*>;
    return slot;
}
}  // namespace

MAttributeControls* GetAttributeControls() {
    return InstalledControls().Get();
}

MAttributeControls* SetAttributeControls(MAttributeControls* controls) {
    // Returns the previously installed controls so a caller can put them back. Installing null
    // makes every helper above return without doing anything.
    return InstalledControls().Exchange(controls);
}
