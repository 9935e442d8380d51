/*
 * Edits a copy of the paper settings in m_paper and copies it back to the default paper only when
 * OK passes validation. The copy is taken from the default paper at construction, or from a
 * drawing's paper through SetFromPaper. The scale list and the scale edit are kept in step both
 * ways: choosing an entry writes its scale into the edit, and typing a number selects the entry
 * with exactly that scale, or none. m_writingScale stops the dialog's own writes to the edit from
 * being taken as typing. The Template and Open buttons close the dialog through the same OK path
 * and record which button was used.
 */
#include "view/dialogs/PaperDialog.h"

#include <charconv>
#include <cmath>

#include "model/PaperInfo.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "resources/ResourceIds.h"

namespace {

// One number with blanks around it and nothing else, in the C locale.
bool ParseNumber(const std::string& text, double& value) {
    // Empty or all-blank text is rejected here; from_chars skips no blanks itself, hence the
    // trimming.
    const std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return false;
    const std::size_t e = text.find_last_not_of(" \t");
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    // from_chars accepts no leading '+', so one is stepped over.
    if (*first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole trimmed text must be taken: " 12.5 " gives 12.5 while "12.5x" fails. isfinite
    // turns away the "inf" and "nan" that from_chars would accept.
    return ec == std::errc() && ptr == last && std::isfinite(value);
}

// A value the dialog writes back on OK is shown as the shortest text that reads back as it: fifteen
// digits show some values as another one ("424.285714285714" for a fitted 424.28571428571433), which
// OK would then store in place of the drawing's.
void ExchangeExact(CDataExchange* pDX, int id, double& value) {
    // On save the usual DDX_Text parsing and its validation message apply; only the writing to the
    // control differs.
    if (pDX->m_bSaveAndValidate)
        DDX_Text(pDX, id, value);
    else
        pDX->PrepareEditCtrl(id)->SetWindowText(FormatExact(value));
}

// Index of the first entry the predicate accepts, or -1; the list boxes take -1 as no selection.
template <class Entry, class Same>
int FindEntry(const std::vector<Entry>& table, Same same) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (same(table[i])) return static_cast<int>(i);
    return -1;
}

}  // namespace

MPaperSetupDialog::MPaperSetupDialog(CWnd* parent, int choice, BOOL showTemplate, BOOL showOpen)
    : CDialog(IDD_PAPER_SETUP, parent),
      m_paper(GetDefaultPaper()),
      m_choice(choice),
      m_showTemplate(showTemplate),
      m_showOpen(showOpen) {
    CCommandMap& map = Commands();
    map.OnControl(LBN_SELCHANGE, IDC_SIZE_LIST, [this] { OnSizeSelected(); });
    map.OnControl(LBN_SELCHANGE, IDC_SCALE_LIST, [this] { OnScaleSelected(); });
    map.OnControl(EN_CHANGE, IDC_SCALE_EDIT, [this] { OnScaleEdited(); });
    map.OnCommand(IDC_TEMPLATE, [this] { CloseWithChoice(kChoiceTemplate); });
    map.OnCommand(IDC_OPEN, [this] { CloseWithChoice(kChoiceOpen); });
}

void MPaperSetupDialog::SetFromPaper(const MPaperInfo& paper, double gridWidth, double gridHeight) {
    const MPaperSizeInfo& size = paper.GetSizeInfo();
    const MPaperScaleInfo& scale = paper.GetScaleInfo();
    // A size or scale absent from its table gives -1, and that list then opens with nothing
    // selected.
    m_paper.sizeIndex = FindEntry(GetPaperSizeTable(), [&](const MPaperSizeInfo& e) { return e == size; });
    m_paper.scaleIndex =
        FindEntry(GetPaperScaleTable(), [&](const MPaperScaleInfo& e) { return e == scale; });
    // The scale itself is kept even when no table entry matches, so the edit shows the drawing's
    // own value.
    m_paper.scale = scale.m_scale;
    // DDX_Radio reads 0 as IDC_PORTRAIT and 1 as the next button in its group.
    m_paper.horizontal = paper.GetHorizontal() ? 1 : 0;
    m_paper.gridWidth = gridWidth;
    m_paper.gridHeight = gridHeight;
}

BOOL MPaperSetupDialog::OnInitDialog() {
    if (auto* sizes = GetDlgItemAs<CListBox>(IDC_SIZE_LIST)) {
        sizes->ResetContent();
        // The list is filled in table order, so a list index is also a table index.
        for (const MPaperSizeInfo& e : GetPaperSizeTable())
            sizes->AddString(e.m_name + " " + e.m_sizeText);
        sizes->SetCurSel(m_paper.sizeIndex);
    }
    if (auto* scales = GetDlgItemAs<CListBox>(IDC_SCALE_LIST)) {
        scales->ResetContent();
        for (const MPaperScaleInfo& e : GetPaperScaleTable())
            scales->AddString(e.m_name);
        scales->SetCurSel(m_paper.scaleIndex);
    }
    if (CWnd* button = GetDlgItem(IDC_TEMPLATE)) button->ShowWindow(m_showTemplate ? SW_SHOW : SW_HIDE);
    if (CWnd* button = GetDlgItem(IDC_OPEN)) button->ShowWindow(m_showOpen ? SW_SHOW : SW_HIDE);
    // Writing the value keeps the list as chosen above.
    m_writingScale = true;
    const BOOL result = CDialog::OnInitDialog();
    m_writingScale = false;
    return result;
}

void MPaperSetupDialog::DoDataExchange(CDataExchange* pDX) {
    ExchangeExact(pDX, IDC_SCALE_EDIT, m_paper.scale);
    // A scale outside the range fails UpdateData(TRUE), so OnOK leaves the dialog open.
    DDV_MinMaxDouble(pDX, m_paper.scale, kMinPaperScale, kMaxPaperScale);
    DDX_Radio(pDX, IDC_PORTRAIT, m_paper.horizontal);
    ExchangeExact(pDX, IDC_GRID_WIDTH, m_paper.gridWidth);
    ExchangeExact(pDX, IDC_GRID_HEIGHT, m_paper.gridHeight);
}

void MPaperSetupDialog::OnSizeSelected() {
    if (auto* sizes = GetDlgItemAs<CListBox>(IDC_SIZE_LIST)) m_paper.sizeIndex = sizes->GetCurSel();
}

void MPaperSetupDialog::OnScaleSelected() {
    auto* scales = GetDlgItemAs<CListBox>(IDC_SCALE_LIST);
    if (!scales) return;
    const int i = scales->GetCurSel();
    const auto& table = GetPaperScaleTable();
    // With nothing selected GetCurSel gives -1, and nothing changes.
    if (i < 0 || static_cast<std::size_t>(i) >= table.size()) return;
    m_paper.scaleIndex = i;
    m_writingScale = true;
    // The flag keeps OnScaleEdited from matching this formatted text against the table again,
    // which could clear the selection the user just made.
    SetDlgItemText(IDC_SCALE_EDIT, FormatG(table[static_cast<std::size_t>(i)].m_scale, 6));
    m_writingScale = false;
}

void MPaperSetupDialog::OnScaleEdited() {
    if (m_writingScale) return;
    auto* scales = GetDlgItemAs<CListBox>(IDC_SCALE_LIST);
    double value = 0.0;
    int found = -1;
    if (ParseNumber(GetDlgItemText(IDC_SCALE_EDIT), value))
        found = FindEntry(GetPaperScaleTable(), [&](const MPaperScaleInfo& e) { return e.m_scale == value; });
    m_paper.scaleIndex = found;
    if (scales) scales->SetCurSel(found);
}

void MPaperSetupDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Zero and negative grid pitches are refused; the dialog stays open.
    if (!(m_paper.gridWidth > 0.0) || !(m_paper.gridHeight > 0.0)) {
        AfxMessageBox(IDS_GRID_NOT_POSITIVE, MB_OK | MB_ICONEXCLAMATION);
        // Focus goes to the width when it is at fault, including when both are, and to the height
        // otherwise.
        if (CWnd* edit = GetDlgItem(m_paper.gridWidth > 0.0 ? IDC_GRID_HEIGHT : IDC_GRID_WIDTH))
            edit->SetFocus();
        return;
    }
    GetDefaultPaper() = m_paper;
    EndDialog(IDOK);
}

void MPaperSetupDialog::CloseWithChoice(int choice) {
    OnOK();
    // OnOK returns without ending the dialog on bad input, so the choice is set only when
    // IsRunning reports false afterwards.
    if (!IsRunning()) m_choice = choice;
}
