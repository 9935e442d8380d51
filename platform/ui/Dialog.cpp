/*
 * CDialog builds its window from a template: an array of DialogTemplateItem entries whose first
 * entry gives the title, read until the next Dialog or EndDialog op. Build lays the controls into
 * a stack of grids, one for the dialog and one for each open group box, or into a single
 * right-aligned row after a Buttons op. It owns every control object in m_controls and records the
 * radio groups' ids in the window's impl. DoModal looks up the template, rebuilds the window on
 * each run and calls OnInitDialog. It then ends in one of four ways: the dialog already ended,
 * unattended, driven by a test runner's script, or in a real modal loop; after that it tears
 * everything down. EndDialog records the result and stops the loop, and OnOK reads the controls
 * back through UpdateData before ending.
 */
#include "platform/ui/Dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

#include "platform/Strings.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageTranslation.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/detail/WndImpl.h"

namespace {

// A function-local static, so the map exists on first use whatever the order of static
// initialisation.
std::map<unsigned int, std::vector<DialogTemplateItem>>& RuntimeTemplates() {
    static std::map<unsigned int, std::vector<DialogTemplateItem>> templates;
    return templates;
}

// A registered template wins only when its vector is non-empty; an id registered with an empty
// vector falls back to FindDialogTemplate. The pointer returned points into the map's vector, so
// registering the same id again while it is in use leaves it dangling.
const DialogTemplateItem* LookupTemplate(unsigned int id) {
    auto it = RuntimeTemplates().find(id);
    if (it != RuntimeTemplates().end() && !it->second.empty()) return it->second.data();
    return FindDialogTemplate(id);
}

// A null text becomes an empty string.
QString ToQ(const char* s) {
    return QString::fromUtf8(s ? s : "");
}

// The dialog window: Escape, the close box and Enter become the dialog's IDCANCEL and IDOK commands.
class DialogWidget : public QDialog {
public:
    // m_dialog is not owned; the CDialog outlives its window because TearDown deletes the window.
    DialogWidget(CDialog* dialog, QWidget* parent) : QDialog(parent), m_dialog(dialog) {}
    // QDialog calls reject() for Escape and the close box; sending IDCANCEL instead lets the
    // IDCANCEL handler (OnCancel by default) decide whether the window closes.
    void reject() override { Command(IDCANCEL); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        // Shift or Ctrl with Enter, and Enter inside a QPlainTextEdit, fall through to the normal
        // handling, so a multi-line edit still gets its new line.
        if (enter && e->modifiers() == Qt::NoModifier && !qobject_cast<QPlainTextEdit*>(focusWidget())) {
            // When a visible, enabled default push button exists, QDialog's own handling clicks
            // it; IDOK is sent only when there is none.
            for (QPushButton* b : findChildren<QPushButton*>())
                if (b->isDefault() && b->isVisible() && b->isEnabled()) return QDialog::keyPressEvent(e);
            Command(IDOK);
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    void Command(int id) {
        CWnd* button = m_dialog->GetDlgItem(id);
        // A disabled control bearing the command's id swallows the command, as a greyed OK or
        // Cancel would; with no such control the command is still sent, with a null sender.
        if (button && !button->IsWindowEnabled()) return;
        m_dialog->SendCommand(static_cast<UINT>(id), BN_CLICKED, button);
    }
    CDialog* m_dialog;
};

// Tab enters a group of radio buttons at its checked one (the first usable one when none is),
// so that Space there never changes the choice; the arrows move within the group.
void KeepTabStopOnChecked(QButtonGroup* group) {
    const QList<QAbstractButton*> buttons = group->buttons();
    QAbstractButton* stop = group->checkedButton();
    // When nothing is checked or the checked button is disabled, the first enabled button takes
    // the stop; with every button disabled, stop stays the checked one or null.
    if (!stop || !stop->isEnabled())
        for (QAbstractButton* b : buttons)
            if (b->isEnabled()) {
                stop = b;
                break;
            }
    // Only the stop keeps Tab focus; ClickFocus takes the others out of the Tab order while they
    // can still be focused by clicking.
    for (QAbstractButton* b : buttons)
        b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

// Places controls into the grid of one container (the dialog or a group box).
struct GridBuilder {
    QGridLayout* grid;
    int row = 0;
    int col = 0;
    // The last widget put but not yet added to the grid, held back so that a following Span op can
    // widen it or a spin button can replace it with a holder.
    QWidget* pending = nullptr;
    int span = 1;

    // Adds the pending widget at (row, col) across span columns and moves col past it; a widget at
    // column 0 with span 3 leaves the next one at column 3.
    void Flush() {
        if (!pending) return;
        grid->addWidget(pending, row, col, 1, span);
        col += span;
        pending = nullptr;
        span = 1;
    }
    void Put(QWidget* w) {
        Flush();
        pending = w;
    }
};

}  // namespace

// Command handlers run after construction, so OnOK and OnCancel dispatch to a derived class's
// overrides.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParent) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParent) {
    Commands().OnCommand(IDOK, [this] { OnOK(); });
    Commands().OnCommand(IDCANCEL, [this] { OnCancel(); });
}

CDialog::~CDialog() {
    TearDown();
}

// Replaces any template registered earlier under the id.
void CDialog::RegisterTemplate(unsigned int id, std::vector<DialogTemplateItem> items) {
    RuntimeTemplates()[id] = std::move(items);
}

// tmpl points at the Dialog entry, whose text is the window title; the controls follow it.
void CDialog::Build(const DialogTemplateItem* tmpl) {
    auto* dialog = new DialogWidget(this, ui_detail::DialogParent(m_pParentWnd));
    dialog->setWindowTitle(ToQ(tmpl->text));
    // The window is attached before any control is created, since every Create below is handed
    // this dialog.
    Attach(dialog, true);
    auto* outer = new QVBoxLayout(dialog);
    // The window takes its layout's size and cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* top = new QGridLayout;
    outer->addLayout(top);
    QHBoxLayout* buttons = nullptr;

    // The bottom entry is the dialog's own grid; each GroupBegin pushes one and each GroupEnd pops
    // it.
    std::vector<GridBuilder> stack{GridBuilder{top}};
    // A label whose text has an '&' waits here for the next control that is not a label, which
    // becomes its buddy, so that Alt and the letter focus that control.
    QLabel* pendingBuddyLabel = nullptr;
    CWnd* lastControl = nullptr;
    QButtonGroup* radioGroup = nullptr;
    const QFontMetrics metrics(dialog->font());
    // Average characters plus 12 pixels; with an average width of 7, a width of 10 gives 82
    // pixels.
    auto charsWide = [&](int chars) { return metrics.averageCharWidth() * chars + 12; };

    auto place = [&](CWnd* ctrl) {
        QWidget* w = ctrl->GetWidget();
        if (buttons)
            buttons->addWidget(w);
        else
            stack.back().Put(w);
        // A label never becomes a buddy, and a label without '&' leaves the earlier label waiting;
        // a new label with '&' replaces it.
        if (pendingBuddyLabel && !dynamic_cast<CStatic*>(ctrl)) {
            pendingBuddyLabel->setBuddy(w);
            pendingBuddyLabel = nullptr;
        }
        // The most recent control, which a following Spin takes as its buddy.
        lastControl = ctrl;
    };
    auto own = [&](std::unique_ptr<CWnd> ctrl) -> CWnd* {
        CWnd* raw = ctrl.get();
        // Ownership stays in m_controls until TearDown, so the raw pointer returned is valid for
        // the life of the window.
        m_controls.push_back(std::move(ctrl));
        return raw;
    };

    // Reading stops at the next Dialog entry as well, so several templates can follow one another
    // in one array.
    for (const DialogTemplateItem* p = tmpl + 1; p->op != DlgOp::EndDialog && p->op != DlgOp::Dialog; ++p) {
        const UINT id = static_cast<UINT>(p->id);
        switch (p->op) {
            case DlgOp::Row:
                // In the button row a Row op does nothing.
                if (!buttons) {
                    stack.back().Flush();
                    ++stack.back().row;
                    stack.back().col = 0;
                }
                break;
            case DlgOp::Buttons:
                // Every open group box is closed; what follows goes into the new row, whose
                // leading stretch pushes the buttons to the right. Another Buttons op starts
                // another row.
                for (GridBuilder& g : stack)
                    g.Flush();
                stack.resize(1);
                buttons = new QHBoxLayout;
                buttons->addStretch(1);
                outer->addLayout(buttons);
                break;
            case DlgOp::GroupBegin: {
                // The box takes a cell of the current grid, or a place in the button row, and its
                // own grid receives the controls up to the matching GroupEnd.
                auto* box = new QGroupBox(ToQ(p->text), dialog);
                auto* grid = new QGridLayout(box);
                if (buttons)
                    buttons->addWidget(box);
                else
                    stack.back().Put(box);
                stack.push_back(GridBuilder{grid});
                break;
            }
            case DlgOp::GroupEnd:
                // A GroupEnd with no open group box is ignored.
                if (stack.size() > 1) {
                    stack.back().Flush();
                    stack.pop_back();
                }
                break;
            case DlgOp::Span:
                // Span widens only the widget still pending, at least one column, so it must
                // follow right after the control it widens: Edit then Span 3 makes the edit three
                // columns wide. After Buttons it is ignored.
                if (!buttons && stack.back().pending) stack.back().span = std::max(1, p->width);
                break;
            case DlgOp::Label: {
                auto ctrl = std::make_unique<CStatic>();
                ctrl->Create(p->text ? p->text : "", this, id);
                auto* label = qobject_cast<QLabel*>(ctrl->GetWidget());
                label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                CWnd* raw = own(std::move(ctrl));
                place(raw);
                if (label->text().contains(QLatin1Char('&'))) pendingBuddyLabel = label;
                break;
            }
            case DlgOp::Edit: {
                auto ctrl = std::make_unique<CEdit>();
                ctrl->Create(p->style, this, id);
                if (p->width > 0) ctrl->GetWidget()->setMinimumWidth(charsWide(p->width));
                // Lines of text plus 8 pixels; with a line spacing of 16, a height of 3 gives 56
                // pixels.
                if (p->height > 0) ctrl->GetWidget()->setMinimumHeight(metrics.lineSpacing() * p->height + 8);
                place(own(std::move(ctrl)));
                break;
            }
            case DlgOp::Check:
            case DlgOp::RadioFirst:
            case DlgOp::Radio:
            case DlgOp::PushButton:
            case DlgOp::DefPushButton: {
                // RadioFirst and Radio both make a radio button; they differ only in whether a new
                // group starts.
                const CButton::Kind kind = p->op == DlgOp::Check           ? CButton::Kind::Check
                                           : p->op == DlgOp::PushButton    ? CButton::Kind::Push
                                           : p->op == DlgOp::DefPushButton ? CButton::Kind::DefPush
                                                                           : CButton::Kind::Radio;
                auto ctrl = std::make_unique<CButton>();
                ctrl->Create(p->text ? p->text : "", kind, this, id, p->style);
                // An owner-drawn button's width and height are pixels, not characters.
                if ((p->style & 0xF) == BS_OWNERDRAW && (p->width > 0 || p->height > 0))
                    ctrl->GetWidget()->setMinimumSize(std::max(0, p->width), std::max(0, p->height));
                if (kind == CButton::Kind::Radio) {
                    auto& groups = GetImpl().radioGroups;
                    // A Radio with no group before it starts one too; otherwise consecutive Radio
                    // entries join the latest group even across other controls, until the next
                    // RadioFirst.
                    if (p->op == DlgOp::RadioFirst || !radioGroup) {
                        radioGroup = new QButtonGroup(dialog);
                        groups.emplace_back();
                        QButtonGroup* group = radioGroup;
                        // Each toggle moves the group's tab stop to the newly checked button.
                        QObject::connect(group, &QButtonGroup::buttonToggled, group,
                                         [group] { KeepTabStopOnChecked(group); });
                    }
                    radioGroup->addButton(qobject_cast<QAbstractButton*>(ctrl->GetWidget()));
                    // The ids are kept in groups parallel to the QButtonGroup, in template order.
                    groups.back().push_back(id);
                }
                place(own(std::move(ctrl)));
                break;
            }
            case DlgOp::Combo: {
                auto ctrl = std::make_unique<CComboBox>();
                // A style of 0 means a drop-down list.
                ctrl->Create(p->style ? p->style : CBS_DROPDOWNLIST, this, id);
                if (p->text) {
                    // Items are separated by new lines and empty ones are dropped: "A\n\nB" gives
                    // two items.
                    const QStringList items = ToQ(p->text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                    for (const QString& item : items)
                        ctrl->AddString(item.toStdString());
                }
                // 20 pixels wider than an edit of the same width in characters.
                if (p->width > 0) ctrl->GetWidget()->setMinimumWidth(charsWide(p->width) + 20);
                place(own(std::move(ctrl)));
                break;
            }
            case DlgOp::ListBox:
            case DlgOp::ListView: {
                std::unique_ptr<CWnd> ctrl;
                constexpr UINT kCheckList = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
                // Only with both bits set is the list box a check list box.
                if (p->op == DlgOp::ListBox && (p->style & kCheckList) == kCheckList) {
                    auto list = std::make_unique<CCheckListBox>();
                    list->Create(p->style, this, id);
                    ctrl = std::move(list);
                } else if (p->op == DlgOp::ListBox) {
                    auto list = std::make_unique<CListBox>();
                    list->Create(p->style, this, id);
                    ctrl = std::move(list);
                } else {
                    auto list = std::make_unique<CListCtrl>();
                    list->Create(p->style, this, id);
                    ctrl = std::move(list);
                }
                QWidget* w = ctrl->GetWidget();
                if (p->width > 0) w->setMinimumWidth(charsWide(p->width));
                // Six lines of text when the template gives no height.
                w->setMinimumHeight(metrics.lineSpacing() * (p->height > 0 ? p->height : 6) + 8);
                place(own(std::move(ctrl)));
                break;
            }
            case DlgOp::Spin: {
                auto ctrl = std::make_unique<CSpinButtonCtrl>();
                ctrl->Create(this, id);
                CWnd* buddy = lastControl;
                GridBuilder& g = stack.back();
                // The buddy is still pending only when it came right before the spin in the same
                // grid; the holder then takes its place, so a Span after the spin widens the pair.
                if (buddy && !buttons && g.pending == buddy->GetWidget()) {
                    // The arrows sit against the buddy, in its cell.
                    auto* holder = new QWidget(dialog);
                    auto* row = new QHBoxLayout(holder);
                    row->setContentsMargins(0, 0, 0, 0);
                    row->setSpacing(0);
                    row->addWidget(buddy->GetWidget());
                    row->addWidget(ctrl->GetWidget());
                    g.pending = holder;
                    ctrl->SetBuddy(buddy);
                    own(std::move(ctrl));
                } else {
                    // Elsewhere, or in the button row, the spin still gets its buddy but takes a
                    // place of its own.
                    if (buddy) ctrl->SetBuddy(buddy);
                    CWnd* raw = own(std::move(ctrl));
                    if (buttons)
                        buttons->addWidget(raw->GetWidget());
                    else
                        g.Put(raw->GetWidget());
                }
                break;
            }
            case DlgOp::Slider: {
                auto ctrl = std::make_unique<CSliderCtrl>();
                ctrl->Create(p->style, this, id);
                if (p->width > 0) ctrl->GetWidget()->setMinimumWidth(charsWide(p->width));
                place(own(std::move(ctrl)));
                break;
            }
            case DlgOp::Custom: {
                auto ctrl = std::make_unique<CWnd>();
                auto* frame = new QFrame(dialog);
                // Sizes of a custom control are pixels.
                frame->setMinimumSize(std::max(0, p->width), std::max(0, p->height));
                ctrl->Attach(frame, false);
                ctrl->SetDlgCtrlID(id);
                // Without registration GetDlgItem cannot find the frame, though it is still owned
                // and placed.
                if (p->id != kIdStatic) RegisterDlgItem(id, ctrl.get());
                place(own(std::move(ctrl)));
                break;
            }
            case DlgOp::Dialog:
            case DlgOp::EndDialog:
                break;
        }
    }
    // Without this final flush the last widget of each open grid would never be added.
    for (GridBuilder& g : stack)
        g.Flush();
    // The tab stops are set once every button has joined its group; the toggle connections keep
    // them right afterwards.
    for (QButtonGroup* group : dialog->findChildren<QButtonGroup*>())
        KeepTabStopOnChecked(group);
}

void CDialog::TearDown() {
    // The id lookups are emptied before m_controls destroys the control objects, and the window,
    // with the Qt children it owns, goes last.
    m_running = false;
    GetImpl().items.clear();
    GetImpl().radioGroups.clear();
    m_controls.clear();
    if (QWidget* w = Detach()) delete w;
}

// Returns -1 without showing anything when no template has the id, recording that with an active
// runner.
int CDialog::DoModal() {
    const DialogTemplateItem* tmpl = LookupTemplate(m_nIDTemplate);
    DialogRunner* runner = DialogRunner::Active();
    if (!tmpl) {
        if (runner) runner->RecordDialog({m_nIDTemplate, -1, false, false});
        return -1;
    }
    const CModalLoopScope modal;
    // A CDialog can be run more than once; each run starts from a fresh window and fresh controls.
    TearDown();
    Build(tmpl);
    m_ended = false;
    m_nModalResult = -1;
    m_running = true;

    int result = -1;
    bool scripted = false;
    bool leftOpen = false;
    BOOL focusFirst = TRUE;
    // OnInitDialog returning FALSE means it chose the focus itself; initialised is false when it
    // did not complete under AfxTryCall, and the result is then -1.
    const bool initialised = AfxTryCall([&] { focusFirst = OnInitDialog(); });
    // Unless the initialisation chose a control itself, the first one takes the focus.
    if (initialised && !m_ended && focusFirst) GotoDlgCtrl(FirstTabStop());
    if (!initialised) {
        result = -1;
    } else if (m_ended) {
        // OnInitDialog called EndDialog: its result stands and no window is shown.
        result = m_nModalResult;
    } else if (AfxIsUnattended()) {
        // Nobody answers: the values shown are taken as Enter takes them.
        AfxTryCall([&] { OnOK(); });
        // When OnOK kept the dialog open, it ends as cancelled.
        if (!m_ended) EndDialog(IDCANCEL);
        result = m_nModalResult;
    } else if (runner) {
        // No window is shown to a runner, so OnShowWindow is called here; the steps then run in
        // order until one ends the dialog.
        AfxTryCall([&] { OnShowWindow(TRUE, 0); });
        DialogScript script;
        scripted = runner->TakeScript(m_nIDTemplate, script);
        for (const DialogScript::Step& step : script.Steps()) {
            if (m_ended) break;
            AfxTryCall([&] { step(*this); });
        }
        if (!m_ended) {
            // leftOpen is true only when a script was found and none of its steps ended the
            // dialog.
            leftOpen = scripted;
            EndDialog(IDCANCEL);
        }
        result = m_nModalResult;
    } else {
        auto* dialog = static_cast<QDialog*>(GetWidget());
        // Once the loop runs the window is up and the toolkit has given the first focus.
        QTimer::singleShot(0, dialog, [this] {
            // The dialog may have ended before the timer fires; OnShowWindow then does not run.
            if (IsRunning()) AfxTryCall([&] { OnShowWindow(TRUE, 0); });
        });
        dialog->exec();
        // Closing the window without EndDialog counts as IDCANCEL.
        result = m_ended ? m_nModalResult : IDCANCEL;
    }
    if (runner) runner->RecordDialog({m_nIDTemplate, result, scripted, leftOpen});
    TearDown();
    return result;
}

// Before exec, done() only sets the result; m_ended is what makes DoModal skip the loop.
void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    m_ended = true;
    if (auto* dialog = qobject_cast<QDialog*>(GetWidget())) dialog->done(nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    // FALSE when DoDataExchange did not complete under AfxTryCall; OnOK then keeps the dialog
    // open.
    return AfxTryCall([&] { DoDataExchange(&dx); });
}

void CDialog::GotoDlgCtrl(CWnd* pCtrl) {
    if (!pCtrl) return;
    pCtrl->SetFocus();
    // An edit given the focus so shows its whole text chosen: typing replaces it.
    if (auto* edit = dynamic_cast<CEdit*>(pCtrl)) edit->SetSel(0, -1);
}

// The first control in template order, not in Qt's tab order; radio buttons other than their
// group's stop lack Tab focus and are passed over.
CWnd* CDialog::FirstTabStop() const {
    const QWidget* dialog = GetWidget();
    for (const std::unique_ptr<CWnd>& ctrl : m_controls) {
        const QWidget* w = ctrl->GetWidget();
        if (w && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(dialog))
            return ctrl.get();
    }
    return nullptr;
}

// Typing in the edit checks the check box.
void CDialog::TickOnEdit(int editId, int checkId) {
    Commands().OnControl(EN_CHANGE, static_cast<UINT>(editId),
                         [this, checkId] { CheckDlgButton(checkId, BST_CHECKED); });
}

// Focusing the edit checks the check box.
void CDialog::TickOnFocus(int editId, int checkId) {
    Commands().OnControl(EN_SETFOCUS, static_cast<UINT>(editId),
                         [this, checkId] { CheckDlgButton(checkId, BST_CHECKED); });
}

BOOL CDialog::OnInitDialog() {
    // Fills the controls from the members; TRUE lets DoModal give the focus to the first tab stop.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}
