/*
 * Edits hatch settings. MHatchValues holds the mode, pitch, line count, spacing and four direction
 * flags, and Clamp forces each of them into range. The dialog keeps a copy of the values and
 * stores the line count as a zero-based radio index. It draws a small picture for each direction
 * check box at init. DoDataExchange moves the values both ways and refuses to save when no
 * direction is on. The spacing edit is enabled only while one line is not checked, and this is
 * refreshed at init and on every line-count radio command.
 */
#include "tools/edit/HatchDialog.h"

#include <algorithm>
#include <cmath>

#include "platform/Strings.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "resources/ResourceIds.h"

namespace {

// The direction check boxes in one fixed order; index k means the same direction here, in
// m_values.directions and in m_pictures.
constexpr int kDirections[4] = {IDC_HATCH_HORIZONTAL, IDC_HATCH_VERTICAL, IDC_HATCH_FALLING,
                                IDC_HATCH_RISING};

// A value that is not finite or is negative gives the fallback, and anything else is capped at
// high: NaN or -3 give the fallback, and 20000 with a high of 10000 gives 10000.
double ClampLength(double value, double fallback, double high) {
    if (!std::isfinite(value) || value < 0) return fallback;
    return std::min(value, high);
}

}  // namespace

void MHatchValues::Clamp() {
    // A default-constructed value supplies the fallbacks, so pitch and spacing fall back to the
    // struct's own initial values.
    const MHatchValues defaults;
    mode = std::clamp(mode, 0, 1);
    pitch = ClampLength(pitch, defaults.pitch, 10000.0);
    // Three line counts match the three line radio buttons, and m_lineIndex relies on this range.
    lineCount = std::clamp(lineCount, 1, 3);
    spacing = ClampLength(spacing, defaults.spacing, 1000.0);
    for (int& on : directions)
        on = std::clamp(on, 0, 1);
}

MHatchDialog::MHatchDialog(CWnd* parent, const MHatchValues& values)
    : CDialog(IDD_HATCH, parent), m_values(values), m_lineIndex(values.lineCount - 1) {
    // Every line-count radio re-evaluates whether spacing can be edited.
    for (UINT id : {IDC_HATCH_ONE_LINE, IDC_HATCH_TWO_LINES, IDC_HATCH_THREE_LINES})
        Commands().OnCommand(id, [this] { EnableSpacing(); });
}

BOOL MHatchDialog::OnInitDialog() {
    // The base call runs the data exchange first, so the radio states are set before EnableSpacing
    // reads them; its focus result is passed through.
    const BOOL focus = CDialog::OnInitDialog();
    MakeDirectionPictures();
    EnableSpacing();
    return focus;
}

void MHatchDialog::MakeDirectionPictures() {
    auto* first = GetDlgItemAs<CButton>(kDirections[0]);
    CSize ideal;
    // The picture's side comes from the first button's ideal height; with no button, no size, or a
    // height of 2 or less, no pictures are made.
    if (!first || !first->GetIdealSize(&ideal) || ideal.cy <= 2) return;
    const int side = ideal.cy;
    // Lines run from 0 to last, so each one spans the whole square.
    const int last = side - 1;
    // From, to: the middle of the left edge to the right one, the top to the bottom, the top-left
    // corner to the bottom-right one, the bottom-left corner to the top-right one.
    const CPoint lines[4][2] = {{{0, side / 2}, {last, side / 2}},
                                {{side / 2, 0}, {side / 2, last}},
                                {{0, 0}, {last, last}},
                                {{0, last}, {last, 0}}};
    CDC dc;
    // A memory DC compatible with the screen, used to draw into each bitmap in turn.
    if (!dc.CreateCompatibleDC(nullptr)) return;
    for (int k = 0; k < 4; ++k) {
        // The bitmaps are members, so they outlive this function while the buttons keep showing
        // them.
        CBitmap& picture = m_pictures[static_cast<std::size_t>(k)];
        // A failure stops here; pictures already attached stay on their buttons.
        if (!picture.CreateCompatibleBitmap(nullptr, side, side)) return;
        CBitmap* old = dc.SelectObject(&picture);
        const CRect all(0, 0, side, side);
        // The background is the button face colour, so only the line stands out.
        dc.FillSolidRect(&all, GetSysColor(COLOR_BTNFACE));
        CGdiObject* oldPen = dc.SelectStockObject(BLACK_PEN);
        dc.MoveTo(lines[k][0]);
        dc.LineTo(lines[k][1]);
        // The line's last pixel too.
        dc.SetPixel(lines[k][1].x, lines[k][1].y, 0);
        dc.SelectObject(oldPen);
        // The original bitmap is restored so the picture is no longer selected in the DC when the
        // button takes it.
        dc.SelectObject(old);
        if (auto* button = GetDlgItemAs<CButton>(kDirections[k])) button->SetBitmap(&picture);
    }
}

void MHatchDialog::DoDataExchange(CDataExchange* pDX) {
    for (int k = 0; k < 4; ++k)
        DDX_Check(pDX, kDirections[k], m_values.directions[static_cast<std::size_t>(k)]);
    // Without a direction the hatch would draw nothing and say nothing.
    const auto& on = m_values.directions;
    // Checked only when saving, once all four check boxes have been read; any non-zero flag counts
    // as on.
    if (pDX->m_bSaveAndValidate && std::none_of(on.begin(), on.end(), [](int d) { return d != 0; })) {
        // Prepares the first direction box as the control that Fail returns the focus to.
        pDX->PrepareCtrl(kDirections[0]);
        AfxMessageBox(AfxLoadString(IDS_HATCH_NO_DIRECTION), MB_OK | MB_ICONEXCLAMATION);
        // Fail aborts the exchange, so the fields below are not read and the dialog stays open.
        pDX->Fail();
    }
    DDX_Radio(pDX, IDC_HATCH_MODE1, m_values.mode);
    DDX_Radio(pDX, IDC_HATCH_ONE_LINE, m_lineIndex);
    DDX_Text(pDX, IDC_HATCH_SPACING, m_values.spacing);
    DDV_MinMaxDouble(pDX, m_values.spacing, 0.0, 1000.0);
    DDX_Text(pDX, IDC_HATCH_PITCH, m_values.pitch);
    DDV_MinMaxDouble(pDX, m_values.pitch, 0.0, 10000.0);
    // The zero-based index goes back to a count, e.g. 2 becomes 3; the clamp turns an index of -1
    // (no radio checked) into 1.
    m_values.lineCount = std::clamp(m_lineIndex + 1, 1, 3);
    m_values.mode = std::clamp(m_values.mode, 0, 1);
}

void MHatchDialog::EnableSpacing() {
    if (CWnd* spacing = GetDlgItem(IDC_HATCH_SPACING))
        spacing->EnableWindow(!IsDlgButtonChecked(IDC_HATCH_ONE_LINE));
}
