/*
 * Builds a frame's status bar on the main window's own QStatusBar, with one label for each
 * indicator id. An ID_SEPARATOR id becomes a plain stretching label for messages, and every other
 * id becomes a PaneLabel sized by the id's loaded string. m_panes keeps each pane's id, text,
 * enabled flag and label, and Show derives the label's text from them, so a disabled pane is blank
 * but keeps its text. OnUpdateCmdUI runs one CStatusCmdUI per pane through pTarget's update
 * handlers, and their Enable and SetText calls come back through EnablePane and SetPaneText.
 * Create must succeed before SetIndicators, which fails with no QStatusBar attached.
 */
#include "platform/ui/StatusBar.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include "platform/Strings.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/detail/WndImpl.h"

namespace {
// A pane as wide as its sample text in the font it has now (also after a move to a screen of
// another resolution), giving way when the window is narrower than the panes: its text is then
// cut at its edges, as a Windows status bar cuts its panes, rather than drawn over its neighbours.
class PaneLabel : public QLabel {
public:
    PaneLabel(QWidget* parent, std::string sample) : QLabel(parent), m_sample(std::move(sample)) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setAlignment(Qt::AlignCenter);
        // A minimum width of 1 lets the layout squeeze the pane to one pixel instead of stopping
        // at its text's width.
        setMinimumWidth(1);
    }
    void SetSample(std::string_view sample) {
        m_sample = std::string(sample);
        // updateGeometry makes the status bar's layout ask sizeHint again for the new sample.
        updateGeometry();
    }
    QSize sizeHint() const override {
        // The width follows the sample, not the shown text, so blanking or changing the text never
        // resizes the pane; 8 pixels are added for frame and margin, e.g. a sample 40 pixels wide
        // gives a hint of 48.
        const int text = fontMetrics().horizontalAdvance(QString::fromStdString(m_sample));
        return QSize(text + 8, QLabel::sizeHint().height());
    }
    // A minimum of 1 instead of the hint is what lets the pane shrink below its sample when the
    // window is narrow.
    QSize minimumSizeHint() const override { return QSize(1, QLabel::minimumSizeHint().height()); }

protected:
    void changeEvent(QEvent* e) override {
        QLabel::changeEvent(e);
        // A new font changes horizontalAdvance, so the cached hint must be recomputed.
        if (e->type() == QEvent::FontChange) updateGeometry();
    }

private:
    std::string m_sample;
};

class CStatusCmdUI : public CCmdUI {
public:
    CStatusCmdUI(CStatusBar* bar, int index) : m_bar(bar) {
        m_nIndex = static_cast<UINT>(index);
        // The id comes from the bar, so update handlers are matched against the pane's command id.
        m_nID = bar->GetItemID(index);
    }
    void Enable(BOOL bOn) override {
        CCmdUI::Enable(bOn);
        // Besides the base bookkeeping, the pane is blanked or its stored text shown again.
        m_bar->EnablePane(static_cast<int>(m_nIndex), bOn);
    }
    void SetText(std::string_view text) override { m_bar->SetPaneText(static_cast<int>(m_nIndex), text); }

private:
    CStatusBar* m_bar;
};
}  // namespace

CStatusBar::~CStatusBar() {
    // Unregisters from the frame unless ForgetFrame cleared m_pFrame because the frame went first.
    if (m_pFrame) m_pFrame->RemoveBar(this);
}

BOOL CStatusBar::Create(CFrameWnd* pParent, UINT nID) {
    // Only a frame whose widget is a QMainWindow has a status bar to attach; a null parent gives
    // FALSE.
    auto* window = qobject_cast<QMainWindow*>(pParent ? pParent->GetWidget() : nullptr);
    if (!window) return FALSE;
    Attach(window->statusBar(), false);
    SetDlgCtrlID(nID);
    pParent->RegisterDlgItem(nID, this);
    pParent->AddStatusBar(this);
    m_pFrame = pParent;
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    auto* bar = qobject_cast<QStatusBar*>(GetWidget());
    if (!bar) return FALSE;
    // A second call replaces the panes: the old labels are deleted before new ones are made.
    for (Pane& p : m_panes)
        delete p.label;
    m_panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        const UINT id = lpIDArray[i];
        // The loaded string serves both as the pane's first text and as its width sample;
        // separators get none.
        const std::string text = id == ID_SEPARATOR ? std::string() : AfxLoadString(id);
        QLabel* label = id == ID_SEPARATOR ? new QLabel(bar) : new PaneLabel(bar, text);
        Pane pane{id, text, true, label};
        if (id == ID_SEPARATOR) {
            // The message gives way first.
            label->setMinimumWidth(1);
            // Stretch factor 1 gives the message label the space left by the permanent panes,
            // which sit on the right.
            bar->addWidget(label, 1);
        } else {
            bar->addPermanentWidget(label);
        }
        m_panes.push_back(pane);
        // New panes are enabled, so their text shows at once.
        Show(m_panes.back());
    }
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT nID) const {
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == nID) return static_cast<int>(i);
    // Unknown ids give -1; with duplicate ids the first pane wins.
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].id : 0;
}

void CStatusBar::Show(const Pane& pane) const {
    // Disabled panes show an empty string while pane.text is kept for when they are enabled again.
    if (auto* label = qobject_cast<QLabel*>(pane.label))
        label->setText(pane.enabled ? QString::fromStdString(pane.text) : QString());
}

BOOL CStatusBar::SetPaneText(int nIndex, std::string_view text) {
    if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
    Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    pane.text = std::string(text);
    Show(pane);
    return TRUE;
}

std::string CStatusBar::GetPaneText(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].text
                                              : std::string();
}

void CStatusBar::SetPaneWidthByText(int nIndex, std::string_view text) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    // The message pane is a plain QLabel, so the cast fails and nothing changes for it.
    if (auto* label = dynamic_cast<PaneLabel*>(m_panes[static_cast<std::size_t>(nIndex)].label))
        label->SetSample(text);
}

void CStatusBar::EnablePane(int nIndex, BOOL bEnable) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    pane.enabled = bEnable;
    Show(pane);
}

BOOL CStatusBar::IsPaneEnabled(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() && m_panes[static_cast<std::size_t>(nIndex)].enabled;
}

void CStatusBar::OnUpdateCmdUI(CCmdTarget* pTarget) {
    for (int i = 0; i < GetCount(); ++i) {
        CStatusCmdUI ui(this, i);
        // FALSE as bDisableIfNoHandler leaves panes with no update handler in the state they had.
        ui.DoUpdate(pTarget, FALSE);
    }
}
