/*
 * Number combo boxes store a value, test it against a range that each class overrides, and show it
 * with at most one decimal. Commit parses and rounds the control's text, stores it when it is
 * valid, shows it again through UpdateText and notifies the parent. The list's choice, the loss of
 * the focus and Enter all reach Commit. A refused text sets a zero-delay timer whose handler shows
 * the message while m_refusing stops further commits.
 */
#include "widgets/SizeComboBox.h"

#include <cmath>

#include "model/helpers/FormatNumber.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "resources/ResourceIds.h"
#include "widgets/ComboCommit.h"

namespace {
constexpr double kSameValue = 2.220446e-15;
constexpr UINT_PTR kRefusedTextTimer = 1;

// Integer digits, then "." and the tenth only when it is not zero: "12", "0.5", "2.5".
CString FormatOneDecimal(double value) {
    // Rounds half away from zero on the magnitude: 2.46 gives 25 tenths, so whole 2 and digit 5,
    // "2.5"; -0.04 gives 0 tenths, so there is no minus sign and the text is "0".
    const double tenths = std::floor(std::fabs(value) * 10.0 + 0.5);
    const double whole = std::floor(tenths / 10.0);
    const int digit = static_cast<int>(tenths - whole * 10.0);
    CString text = (value < 0 && tenths > 0 ? "-" : "") + FormatG(whole, 17);
    if (digit != 0) text += "." + std::to_string(digit);
    return text;
}
}  // namespace

BOOL MSizeComboBox::IsValid(double value) const {
    return value > 0.0 && value <= m_maximum;
}

BOOL MWidthComboBox::IsValid(double value) const {
    return value >= 0.0 && value < 100.0;
}

BOOL MArrowSizeComboBox::IsValid(double value) const {
    return value > 0.0 && value < 100.0;
}

void MSizeComboBox::SetValue(double value) {
    m_value = value;
    UpdateText();
}

void MSizeComboBox::SetText(const CString& text) {
    SetWindowText(text);
    Commit();
}

void MSizeComboBox::UpdateText() {
    if (!IsValid(m_value)) {
        SetCurSel(-1);
        return;
    }
    const CString text = FormatOneDecimal(m_value);
    for (int i = 0; i < GetCount(); ++i) {
        // A list item matches when its text parses to the stored value within this tolerance, and
        // the item's own text is then shown; the formatted text is used only when no item matches.
        if (std::fabs(AtoF(GetLBText(i)) - m_value) < kSameValue) {
            SetCurSel(i);
            return;
        }
    }
    SetWindowText(text);
}

void MSizeComboBox::Commit() {
    if (m_refusing) return;
    const CString text = GetWindowText();
    if (text.empty()) {
        m_value = -1.0;
        return;
    }
    double typed = 0.0;
    if (!ParseReal(text, typed)) {
        // "1,5" is no 1: the stored value stays, and nobody is told of a change.
        if (IsValid(m_value))
            UpdateText();
        else
            SetWindowText("");
        SetTimer(kRefusedTextTimer, 0);
        return;
    }
    // The rounded value is the one tested: "99.96" must not become a width of 100.
    const double rounded = RoundTo(typed, -1);
    // A refused rounded value still shows the old value again and still notifies the parent: a
    // width of 100.04 rounds to 100, which fails, so the previous width stays.
    if (IsValid(rounded)) m_value = rounded;
    UpdateText();
    if (CWnd* parent = GetParent()) {
        NMHDR nm;
        nm.hwndFrom = this;
        nm.idFrom = GetDlgCtrlID();
        nm.code = NM_RETURN;
        parent->SendNotify(nm);
    }
}

BOOL MSizeComboBox::OnReflectedCommand(int nCode) {
    return ComboCommitsOn(*this, nCode, [this] { Commit(); });
}

UINT MSizeComboBox::PreTranslateKeyDown(UINT nChar, UINT nFlags) {
    return ComboKeyDown(
        nChar, nFlags, [this] { Commit(); }, [this] { UpdateText(); });
}

void MSizeComboBox::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kRefusedTextTimer) return;
    // Killed at once so that each refused text brings up the message a single time.
    KillTimer(kRefusedTextTimer);
    m_refusing = true;
    AfxMessageBox(IDS_DDX_PARSE_REAL, MB_OK | MB_ICONEXCLAMATION);
    m_refusing = false;
    // Typing again replaces the value shown, as in a dialog's refused field.
    if (GetFocus() == this) SetEditSel(0, -1);
}
