/*
 * Builds Windows-style controls (buttons, edits, statics, combo boxes, list boxes, list views and
 * spin buttons) on Qt widgets. Each Create method makes a widget and binds it to the CWnd through
 * Adopt, and most also connect Qt signals to NotifyCommand or SendListNotify so the owner gets the
 * control's command or notify codes. The other methods find the widget again through GetWidget and
 * qobject_cast, and give the control's error value or an empty result when it is missing or of
 * another kind. Most item and selection changes made by code run under a QSignalBlocker, so the
 * owner hears only user actions or the codes that ChooseItem, ClickItem and TypeText send
 * themselves. Per-widget values such as item heights, column width and a bitmap button's hidden
 * text live in Qt properties, and filters and connections hang on the control's context object.
 */
#include "platform/ui/Controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "platform/gdi/QtGdi.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/detail/ControlsQt.h"
#include "platform/ui/detail/WndImpl.h"

namespace ui_detail {
// Routes a command code. The CWnd bound to the widget, or self when none is found, first gets it
// as a reflected command; only when that does not return TRUE (AfxTryCallOr's fallback value is
// FALSE) does the owner get it through SendCommand, with the control's id and the control itself.
void NotifyCommand(CWnd* self, int code) {
    CWnd* target = CWnd::FromWidget(self->GetWidget());
    if (!target) target = self;
    if (AfxTryCallOr(FALSE, [&] { return target->OnReflectedCommand(code); })) return;
    if (CWnd* owner = target->GetOwner()) owner->SendCommand(target->GetDlgCtrlID(), code, target);
}
}  // namespace ui_detail

namespace {

using ui_detail::ControlStyle;
using ui_detail::NotifyCommand;
using ui_detail::SetControlStyle;

// Converts by explicit length, so a view that is not NUL-terminated, or one holding embedded NULs,
// is read exactly as its size says.
QString ToQ(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// The control's context object. Connections made with it as context, and filters parented to it,
// end when it is destroyed.
QObject* Ctx(const CWnd* w) {
    return w->GetImpl().context.get();
}

// Makes `self` stand for `widget` as control nID of pParent.
void Adopt(CWnd* self, QWidget* widget, CWnd* pParent, UINT nID) {
    self->Attach(widget, !pParent || !pParent->GetWidget());
    self->SetDlgCtrlID(nID);
    // Controls nobody addresses (id 0 or -1) are not registered under that shared id.
    if (pParent && nID != 0 && nID != static_cast<UINT>(kIdStatic))
        pParent->RegisterDlgItem(nID, self);
    else if (pParent)
        self->SetOwner(pParent);
}

// Focus notifications of a control. With popupsKeepFocus, a popup opening over the control (a
// combo's own list) takes no focus from it, as on Windows.
class FocusWatcher : public QObject {
public:
    FocusWatcher(CWnd* self, int setCode, int killCode, bool popupsKeepFocus, QObject* parent)
        : QObject(parent),
          m_self(self),
          m_set(setCode),
          m_kill(killCode),
          m_popupsKeepFocus(popupsKeepFocus) {}
    // Always returns false, so the widget still handles its own focus event; only FocusIn and
    // FocusOut are looked at.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut) return false;
        // Qt marks with PopupFocusReason a focus change caused by a popup opening or closing.
        // Skipping it means that opening a combo's list sends no KILLFOCUS and SETFOCUS pair.
        if (m_popupsKeepFocus && static_cast<QFocusEvent*>(e)->reason() == Qt::PopupFocusReason) return false;
        NotifyCommand(m_self, e->type() == QEvent::FocusIn ? m_set : m_kill);
        return false;
    }

private:
    // The control whose codes are sent, and the two codes sent on focus in and on focus out.
    CWnd* m_self;
    int m_set, m_kill;
    bool m_popupsKeepFocus;
};

// The filter is parented to the control's context, so it is deleted along with the control's other
// connections.
void WatchFocus(CWnd* self, QWidget* w, int setCode, int killCode, bool popupsKeepFocus = false) {
    w->installEventFilter(new FocusWatcher(self, setCode, killCode, popupsKeepFocus, Ctx(self)));
}

// Tab, Shift+Tab and a label's mnemonic bring the focus to an edit with its whole text chosen, as
// the dialog manager brings it; a click places the caret instead.
class ChooseTextOnTab : public QObject {
public:
    ChooseTextOnTab(CEdit* edit, QObject* parent) : QObject(parent), m_edit(edit) {}
    // Returns false, so the edit still takes the focus in the usual way. Mouse and other focus
    // reasons leave the caret where the widget puts it.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::FocusIn) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // SetSel(0, -1) on a one-line edit gives start 0 and end equal to the text's length, so
        // the whole text is selected.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::ShortcutFocusReason)
            m_edit->SetSel(0, -1);
        return false;
    }

private:
    CEdit* m_edit;
};

// Searches in a circle from the item after nStartAfter and wraps around, so each item is tried
// once; for example, count 5 with nStartAfter 3 tries 4, 0, 1, 2, 3. Case is ignored. With exact
// the whole text must match, otherwise a prefix is enough, so an empty text matches the first item
// tried. Returns -1 when nothing matches or the count is not positive.
template <class Box>
int FindIn(const Box& box, int count, int nStartAfter, std::string_view text, bool exact,
           QString (*itemText)(const Box&, int)) {
    if (count <= 0) return -1;
    const QString t = ToQ(text);
    // nStartAfter -1 starts at item 0. A value below -1, or at or past the count, also restarts at
    // 0 instead of failing.
    const int start = (nStartAfter < -1 || nStartAfter >= count) ? 0 : nStartAfter + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (start + k) % count;
        const QString s = itemText(box, i);
        if (exact ? s.compare(t, Qt::CaseInsensitive) == 0 : s.startsWith(t, Qt::CaseInsensitive)) return i;
    }
    return -1;
}

// The index at which `text` keeps a sorted list sorted (case-insensitive, after equal items).
template <class TextAt>
int SortedPosition(int count, const QString& text, TextAt textAt) {
    // Walks past every item that compares less than or equal, so a duplicate goes after the
    // existing ones. For example, inserting "b" into a, B, c stops at 2, because "B" compares
    // equal.
    int pos = 0;
    while (pos < count && textAt(pos).compare(text, Qt::CaseInsensitive) <= 0)
        ++pos;
    return pos;
}

// Owner-drawn item heights: the list's (nIndex >= 0) and the selection field's (-1), kept on the
// widget; until one is set, MeasureItem decides for owner-drawn controls.
bool StoreItemHeight(QWidget* widget, int nIndex, UINT height) {
    // Refuses a missing widget, a zero height and a height over 255. It returns false, which
    // callers turn into CB_ERR or LB_ERR.
    if (!widget || height == 0 || height > 255) return false;
    widget->setProperty(nIndex < 0 ? "fieldHeight" : "itemHeight", height);
    ui_detail::ItemHeightsChanged(widget);
    return true;
}

// A height stored by SetItemHeight wins. Otherwise a MEASUREITEMSTRUCT starts at the font's line
// height, and only an owner-drawn control's MeasureItem may change it. Index -1 reads the field's
// height; any other index reads the single list-wide itemHeight. Returns -1 when there is no
// widget.
template <class Measure>
int OwnerItemHeight(const CWnd* self, UINT ctlType, int nIndex, bool ownerDrawn, Measure measure) {
    QWidget* widget = self->GetWidget();
    if (!widget) return -1;
    const QVariant set = widget->property(nIndex < 0 ? "fieldHeight" : "itemHeight");
    if (set.isValid()) return set.toInt();
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ctlType;
    mis.CtlID = self->GetDlgCtrlID();
    // Index -1 becomes the all-bits-set UINT here, which is how MeasureItem sees the selection
    // field.
    mis.itemID = static_cast<UINT>(nIndex);
    mis.itemHeight = static_cast<UINT>(widget->fontMetrics().height());
    if (ownerDrawn) measure(&mis);
    return static_cast<int>(mis.itemHeight);
}

}  // namespace

// ----- CButton ---------------------------------------------------------------------------------

BOOL CButton::Create(std::string_view text, Kind kind, CWnd* pParent, UINT nID, UINT style) {
    // PreCreateWindow may veto creation or change the style; the style is read back from cs
    // afterwards.
    CREATESTRUCT cs{style, nID, pParent};
    if (!PreCreateWindow(cs)) return FALSE;
    style = cs.style;
    QWidget* parent = pParent ? pParent->GetWidget() : nullptr;
    QAbstractButton* button = nullptr;
    switch (kind) {
        case Kind::Push:
        case Kind::DefPush: {
            // The low four bits hold the button type; BS_OWNERDRAW gets a custom-painted push
            // button.
            auto* b = (style & 0xF) == BS_OWNERDRAW ? ui_detail::NewOwnerDrawButton(ToQ(text), parent)
                                                    : new QPushButton(ToQ(text), parent);
            b->setDefault(kind == Kind::DefPush);
            button = b;
            break;
        }
        case Kind::Check: {
            // A push-like check box is a checkable push button. With autoDefault off, it does not
            // become the dialog's default button while it has the focus.
            if (style & BS_PUSHLIKE) {
                auto* b = ui_detail::NewPushLikeButton(ToQ(text), parent);
                b->setCheckable(true);
                b->setAutoDefault(false);
                button = b;
                break;
            }
            auto* b = new QCheckBox(ToQ(text), parent);
            // Only BS_AUTO3STATE gives a tristate box at creation; SetCheck with BST_INDETERMINATE
            // turns tristate on later.
            b->setTristate((style & 0xF) == BS_AUTO3STATE);
            button = b;
            break;
        }
        case Kind::Radio:
            button = new QRadioButton(ToQ(text), parent);
            break;
    }
    // The style is stored on the widget, where GetButtonStyle, SetBitmap and ControlStyle read it
    // back.
    SetControlStyle(button, style);
    Adopt(this, button, pParent, nID);
    // Qt emits clicked for user clicks and for click(), but not for setChecked, so SetCheck sends
    // no BN_CLICKED while Click does.
    QObject::connect(button, &QAbstractButton::clicked, Ctx(this),
                     [this] { NotifyCommand(this, BN_CLICKED); });
    return TRUE;
}

// A BS_DEFPUSHBUTTON type in the low bits gives a default push button and any other type a plain
// one; the rectangle then fixes both position and size, so layouts cannot resize it.
BOOL CButton::Create(std::string_view text, UINT style, const CRect& rect, CWnd* pParent, UINT nID) {
    constexpr UINT kDefPush = 0x0001;  // BS_DEFPUSHBUTTON
    if (!Create(text, (style & 0xF) == kDefPush ? Kind::DefPush : Kind::Push, pParent, nID, style))
        return FALSE;
    GetWidget()->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    GetWidget()->setFixedSize(rect.Width(), rect.Height());
    return TRUE;
}

// Only the low byte of the stored style is returned.
UINT CButton::GetButtonStyle() const {
    return ControlStyle(GetWidget()) & 0xFF;
}

// Check boxes report all three states. Other checkable buttons (radio or push-like) report only
// checked or unchecked, and a non-checkable button always reports unchecked.
int CButton::GetCheck() const {
    if (auto* c = qobject_cast<QCheckBox*>(GetWidget())) {
        switch (c->checkState()) {
            case Qt::Checked:
                return BST_CHECKED;
            case Qt::PartiallyChecked:
                return BST_INDETERMINATE;
            default:
                return BST_UNCHECKED;
        }
    }
    auto* b = qobject_cast<QAbstractButton*>(GetWidget());
    return b && b->isCheckable() && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck) {
    if (auto* c = qobject_cast<QCheckBox*>(GetWidget())) {
        // Tristate is switched on first so that Qt accepts PartiallyChecked. Any value other than
        // checked or indeterminate unchecks the box.
        if (nCheck == BST_INDETERMINATE) c->setTristate(true);
        c->setCheckState(nCheck == BST_CHECKED         ? Qt::Checked
                         : nCheck == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                       : Qt::Unchecked);
        return;
    }
    auto* b = qobject_cast<QAbstractButton*>(GetWidget());
    if (!b || !b->isCheckable()) return;
    // An exclusive group refuses to clear its checked button; Windows radio groups may have none.
    QButtonGroup* group = b->group();
    if (!nCheck && group && group->exclusive() && b->isChecked()) {
        // Exclusivity is turned off only for the uncheck and then restored, which leaves the group
        // with no checked button.
        group->setExclusive(false);
        b->setChecked(false);
        group->setExclusive(true);
    } else {
        // Any nonzero nCheck checks the button; in an exclusive group, this unchecks the sibling
        // that was checked.
        b->setChecked(nCheck != 0);
    }
}

// click() emits clicked, so this reaches the owner as BN_CLICKED, just as a user click does.
void CButton::Click() {
    if (auto* b = qobject_cast<QAbstractButton*>(GetWidget())) b->click();
}

void CButton::SetWindowText(std::string_view text) {
    auto* b = qobject_cast<QAbstractButton*>(GetWidget());
    if (!b) return;
    // Once SetBitmap has moved a BS_BITMAP button's text into hiddenText, new text is stored there
    // and not shown.
    if (b->property("hiddenText").isValid())
        b->setProperty("hiddenText", ToQ(text));
    else
        b->setText(ToQ(text));
}

std::string CButton::GetWindowText() const {
    auto* b = qobject_cast<QAbstractButton*>(GetWidget());
    if (!b) return std::string();
    // With BS_BITMAP the text stays the window's, unshown.
    const QVariant hidden = b->property("hiddenText");
    return (hidden.isValid() ? hidden.toString() : b->text()).toStdString();
}

// Returns the bitmap set before. The button keeps only the pointer and shows a pixmap made from
// the surface's image at this moment, so later changes to the image appear only after another
// SetBitmap. A null bitmap, or one without a surface, clears the icon. Without a button widget,
// m_bitmap is left as it was.
const CBitmap* CButton::SetBitmap(const CBitmap* pBitmap) {
    const CBitmap* previous = m_bitmap;
    auto* b = qobject_cast<QAbstractButton*>(GetWidget());
    if (!b) return previous;
    m_bitmap = pBitmap;
    const std::shared_ptr<CBitmap::Surface> surface = pBitmap ? pBitmap->GetSurface() : nullptr;
    if (!surface) {
        b->setIcon(QIcon());
        return previous;
    }
    const QPixmap pixmap = QPixmap::fromImage(surface->image);
    b->setIcon(QIcon(pixmap));
    b->setIconSize(pixmap.size());
    // The text moves into hiddenText only once, so calling SetBitmap again does not overwrite the
    // saved text with the empty text now shown.
    if ((ControlStyle(b) & BS_BITMAP) && !b->property("hiddenText").isValid()) {
        b->setProperty("hiddenText", b->text());
        b->setText(QString());
    }
    return previous;
}

// Qt's size hint serves as the ideal size. Returns FALSE when there is no widget or no output.
BOOL CButton::GetIdealSize(CSize* pSize) const {
    QWidget* w = GetWidget();
    if (!w || !pSize) return FALSE;
    const QSize hint = w->sizeHint();
    *pSize = CSize(hint.width(), hint.height());
    return TRUE;
}

// ----- CEdit -----------------------------------------------------------------------------------

BOOL CEdit::Create(UINT style, CWnd* pParent, UINT nID) {
    QWidget* parent = pParent ? pParent->GetWidget() : nullptr;
    // Multi-line edits are QPlainTextEdit and one-line edits are QLineEdit; every other method
    // tells them apart by the widget's class.
    if (style & ES_MULTILINE) {
        auto* e = new QPlainTextEdit(parent);
        e->setReadOnly(style & ES_READONLY);
        // Tab moves the focus on, instead of inserting a tab character.
        e->setTabChangesFocus(true);
        Adopt(this, e, pParent, nID);
        QObject::connect(e, &QPlainTextEdit::textChanged, Ctx(this),
                         [this] { NotifyCommand(this, EN_CHANGE); });
    } else {
        auto* e = new QLineEdit(parent);
        e->setReadOnly(style & ES_READONLY);
        if (style & ES_RIGHT) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
        if (style & ES_NUMBER)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        Adopt(this, e, pParent, nID);
        QObject::connect(e, &QLineEdit::textChanged, Ctx(this), [this] { NotifyCommand(this, EN_CHANGE); });
    }
    WatchFocus(this, GetWidget(), EN_SETFOCUS, EN_KILLFOCUS);
    // Qt runs the filter installed last first, so the whole text is already selected when
    // EN_SETFOCUS reaches the handler.
    GetWidget()->installEventFilter(new ChooseTextOnTab(this, Ctx(this)));
    return TRUE;
}

BOOL CEdit::IsMultiLine() const {
    return qobject_cast<QPlainTextEdit*>(GetWidget()) != nullptr;
}

void CEdit::SetWindowText(std::string_view text) {
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) {
        e->setText(ToQ(text));
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) {
        // Carriage returns are dropped because the plain-text editor breaks lines at \n alone;
        // GetWindowText puts \r\n back.
        QString t = ToQ(text);
        t.remove(QLatin1Char('\r'));
        m->setPlainText(t);
    }
}

std::string CEdit::GetWindowText() const {
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) return e->text().toStdString();
    if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget()))
        return m->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();
    return {};
}

namespace {
// EM_SETSEL and CB_SETEDITSEL on a one-line field: -1 ends at the text's end, a start of -1 chooses
// nothing.
void SelectInLine(QLineEdit* e, int nStartChar, int nEndChar) {
    if (nStartChar < 0) {
        e->deselect();
        return;
    }
    const int len = static_cast<int>(e->text().size());
    // Example on "hello": (1, -1) selects "ello". A start past the end is pulled back to the end,
    // so (4, 2) selects nothing and leaves the caret at 2.
    const int end = (nEndChar < 0 || nEndChar > len) ? len : nEndChar;
    const int start = std::min(nStartChar, end);
    e->setSelection(start, end - start);
}
}  // namespace

void CEdit::SetSel(int nStartChar, int nEndChar) {
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) {
        SelectInLine(e, nStartChar, nEndChar);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) {
        QTextCursor c = m->textCursor();
        // characterCount includes the document's final paragraph separator, so subtracting one
        // gives the length of the text.
        const int len = m->document()->characterCount() - 1;
        c.setPosition(std::clamp(nStartChar, 0, len));
        // The start is clamped into the text, and an end of -1 or past the text stops at its end.
        // KeepAnchor spans from start to end, even when end comes before start.
        c.setPosition((nEndChar < 0 || nEndChar > len) ? len : nEndChar, QTextCursor::KeepAnchor);
        m->setTextCursor(c);
    }
}

void CEdit::ReplaceSel(std::string_view text) {
    // Both widgets replace the current selection, or insert at the caret when nothing is selected.
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget()))
        e->insert(ToQ(text));
    else if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget()))
        m->insertPlainText(ToQ(text));
}

void CEdit::SetReadOnly(BOOL bReadOnly) {
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget()))
        e->setReadOnly(bReadOnly);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget()))
        m->setReadOnly(bReadOnly);
}

void CEdit::SetLimitText(UINT nMax) {
    // As the class library's: 0 lifts the limit (the edit otherwise holds 32767 characters).
    constexpr UINT kNoLimit = 0x7FFFFFFE;
    // Only one-line edits take the limit; multi-line edits are left unchanged. For example, nMax 0
    // sets a maximum of 0x7FFFFFFE, and nMax 10 sets 10.
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget()))
        e->setMaxLength(static_cast<int>(nMax == 0 || nMax > kNoLimit ? kNoLimit : nMax));
}

// ----- CStatic ---------------------------------------------------------------------------------

BOOL CStatic::Create(std::string_view text, CWnd* pParent, UINT nID) {
    // A static is a QLabel that sends no notifications; Adopt still registers it under its id
    // unless the id is 0 or kIdStatic.
    auto* label = new QLabel(ToQ(text), pParent ? pParent->GetWidget() : nullptr);
    Adopt(this, label, pParent, nID);
    return TRUE;
}

void CStatic::SetWindowText(std::string_view text) {
    if (auto* l = qobject_cast<QLabel*>(GetWidget())) l->setText(ToQ(text));
}

std::string CStatic::GetWindowText() const {
    auto* l = qobject_cast<QLabel*>(GetWidget());
    return l ? l->text().toStdString() : std::string();
}

// ----- CComboBox -------------------------------------------------------------------------------

namespace {
QComboBox* Combo(const CWnd* w) {
    return qobject_cast<QComboBox*>(w->GetWidget());
}
// Item reader for FindIn. Its parameter, a const reference to a pointer, fits FindIn's
// function-pointer type when Box is QComboBox*.
QString ComboText(QComboBox* const& c, int i) {
    return c->itemText(i);
}
}  // namespace

BOOL CComboBox::Create(UINT style, CWnd* pParent, UINT nID) {
    QComboBox* c = ui_detail::NewComboWidget(pParent ? pParent->GetWidget() : nullptr, style);
    SetControlStyle(c, style);
    // Only CBS_DROPDOWN in the low two bits makes the field editable; the other types give a combo
    // where the user can only choose.
    c->setEditable((style & 0x3) == CBS_DROPDOWN);
    // NoInsert keeps Enter in the field from adding the typed text as a new item.
    c->setInsertPolicy(QComboBox::NoInsert);
    // What the user types stays as typed: "20" is not completed to a list item "200".
    if (c->isEditable()) c->setCompleter(nullptr);
    c->setMaxVisibleItems(12);
    Adopt(this, c, pParent, nID);
    QObject* ctx = Ctx(this);
    // currentIndexChanged fires for program changes too, so the methods that set the index block
    // signals, and only the user's choices send CBN_SELCHANGE. activated fires only for user
    // choices.
    QObject::connect(c, &QComboBox::currentIndexChanged, ctx, [this] { NotifyCommand(this, CBN_SELCHANGE); });
    QObject::connect(c, &QComboBox::activated, ctx, [this] { NotifyCommand(this, CBN_SELENDOK); });
    // textEdited fires only for the user's typing, so setEditText from SetWindowText sends no
    // CBN_EDITCHANGE.
    if (QLineEdit* edit = c->lineEdit())
        QObject::connect(edit, &QLineEdit::textEdited, ctx, [this] { NotifyCommand(this, CBN_EDITCHANGE); });
    // An editable combo's edit gives its focus to the combo and sees the combo's focus events only
    // past every filter: leaving the field is the combo's focus event either way.
    WatchFocus(this, c, CBN_SETFOCUS, CBN_KILLFOCUS, true);
    return TRUE;
}

BOOL CComboBox::Create(UINT style, const CRect& rect, CWnd* pParent, UINT nID) {
    if (!Create(style, pParent, nID)) return FALSE;
    QComboBox* c = Combo(this);
    // The rectangle's height covers both field and list. The field keeps its natural height and
    // the rest goes to the drop list: a height of 200 with a 24-pixel field leaves 176.
    c->setGeometry(rect.left, rect.top, rect.Width(), c->sizeHint().height());
    c->setFixedWidth(rect.Width());
    ui_detail::SetComboDropHeight(c, rect.Height() - c->sizeHint().height());
    return TRUE;
}

UINT CComboBox::GetStyle() const {
    return ControlStyle(GetWidget());
}

int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
    // Returns 0 on success.
    return StoreItemHeight(GetWidget(), nIndex, cyItemHeight) ? 0 : CB_ERR;
}

int CComboBox::GetItemHeight(int nIndex) const {
    return OwnerItemHeight(
        this, ODT_COMBOBOX, nIndex, (GetStyle() & CBS_OWNERDRAWFIXED) != 0,
        [this](MEASUREITEMSTRUCT* mis) { const_cast<CComboBox*>(this)->MeasureItem(mis); });
}

// Acts as a user's choice. CBN_SELCHANGE is sent only when the index really changes and
// CBN_SELENDOK always; an index out of range sends nothing. SetCurSel blocks signals, so these are
// the only codes sent.
void CComboBox::ChooseItem(int nIndex) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    const bool changed = nIndex != GetCurSel();
    SetCurSel(nIndex);
    if (changed) NotifyCommand(this, CBN_SELCHANGE);
    NotifyCommand(this, CBN_SELENDOK);
}

// Acts as the user's typing: setEditText alone triggers no textEdited, so CBN_EDITCHANGE is sent
// by hand. Drop-list combos ignore it.
void CComboBox::TypeText(std::string_view text) {
    if (!IsEditable()) return;
    SetWindowText(text);
    NotifyCommand(this, CBN_EDITCHANGE);
}

void CComboBox::SetEditSel(int nStartChar, int nEndChar) {
    QComboBox* c = Combo(this);
    if (QLineEdit* e = c ? c->lineEdit() : nullptr) SelectInLine(e, nStartChar, nEndChar);
}

// Widens the combo until its edit field fits the text. The style reports the field's width inside
// the current combo width, and any shortfall is added to the fixed width; for example, an 80-pixel
// field with text 90 pixels wide needs 96, so the combo grows by 16. It never shrinks.
void CComboBox::WidenFieldFor(std::string_view text) {
    QComboBox* c = Combo(this);
    if (!c || !c->isEditable()) return;
    QStyleOptionComboBox option;
    option.initFrom(c);
    option.editable = true;
    option.rect = QRect(0, 0, c->width(), c->sizeHint().height());
    const QRect field =
        c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
    // The edit's own margins and its caret.
    constexpr int kEditMargins = 6;
    const int needed = c->fontMetrics().horizontalAdvance(ToQ(text)) + kEditMargins;
    if (field.width() < needed) c->setFixedWidth(c->width() + needed - field.width());
}

BOOL CComboBox::IsEditable() const {
    return Combo(this) && Combo(this)->isEditable();
}

int CComboBox::AddString(std::string_view text) {
    QComboBox* c = Combo(this);
    if (!c) return CB_ERR;
    const QString t = ToQ(text);
    // With CBS_SORT the item goes after every item that is less or equal, ignoring case; otherwise
    // it goes at the end. The index used is returned.
    const int pos = (GetStyle() & CBS_SORT)
                        ? SortedPosition(c->count(), t, [c](int i) { return c->itemText(i); })
                        : c->count();
    return InsertString(pos, text);
}

int CComboBox::InsertString(int nIndex, std::string_view text) {
    QComboBox* c = Combo(this);
    // A negative nIndex appends, and an index past the count is an error.
    if (!c || nIndex > c->count()) return CB_ERR;
    const int pos = nIndex < 0 ? c->count() : nIndex;
    // Qt may change the current item and the field while inserting, so signals are blocked and an
    // editable field's text is saved here and put back below.
    const QString keep = c->isEditable() ? c->currentText() : QString();
    const QSignalBlocker block(c);
    c->insertItem(pos, ToQ(text));
    // Inserting into an empty combo must not select the item, as a Windows list does not.
    if (c->count() == 1) c->setCurrentIndex(-1);
    if (c->isEditable()) c->setEditText(keep);
    return pos;
}

int CComboBox::DeleteString(UINT nIndex) {
    QComboBox* c = Combo(this);
    // Returns the number of items left. Removing the current item changes the selection without a
    // notification.
    if (!c || static_cast<int>(nIndex) >= c->count()) return CB_ERR;
    const QSignalBlocker block(c);
    c->removeItem(static_cast<int>(nIndex));
    return c->count();
}

void CComboBox::ResetContent() {
    if (QComboBox* c = Combo(this)) {
        const QSignalBlocker block(c);
        c->clear();
    }
}

int CComboBox::GetCount() const {
    return Combo(this) ? Combo(this)->count() : CB_ERR;
}
int CComboBox::GetCurSel() const {
    return Combo(this) ? Combo(this)->currentIndex() : CB_ERR;
}

// Any index out of range, including -1, clears the selection and an editable field's text and
// returns CB_ERR, so a deselect also reports CB_ERR. No notification is sent either way.
int CComboBox::SetCurSel(int nSelect) {
    QComboBox* c = Combo(this);
    if (!c) return CB_ERR;
    const QSignalBlocker block(c);
    if (nSelect < 0 || nSelect >= c->count()) {
        c->setCurrentIndex(-1);
        if (c->isEditable()) c->setEditText(QString());
        return CB_ERR;
    }
    c->setCurrentIndex(nSelect);
    return nSelect;
}

std::string CComboBox::GetLBText(int nIndex) const {
    QComboBox* c = Combo(this);
    return c && nIndex >= 0 && nIndex < c->count() ? c->itemText(nIndex).toStdString() : std::string();
}

int CComboBox::FindString(int nStartAfter, std::string_view text) const {
    QComboBox* c = Combo(this);
    return c ? FindIn<QComboBox*>(c, c->count(), nStartAfter, text, false, ComboText) : CB_ERR;
}

int CComboBox::FindStringExact(int nStartAfter, std::string_view text) const {
    QComboBox* c = Combo(this);
    return c ? FindIn<QComboBox*>(c, c->count(), nStartAfter, text, true, ComboText) : CB_ERR;
}

// Selects the first prefix match after nStartAfter without notifying. When nothing matches, it
// returns CB_ERR and leaves the selection alone.
int CComboBox::SelectString(int nStartAfter, std::string_view text) {
    const int i = FindString(nStartAfter, text);
    return i < 0 ? CB_ERR : SetCurSel(i);
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR data) {
    QComboBox* c = Combo(this);
    if (!c || nIndex < 0 || nIndex >= c->count()) return CB_ERR;
    // Stored as qulonglong under QComboBox's default data role, Qt::UserRole. An item never given
    // data reads 0 in GetItemData.
    c->setItemData(nIndex, QVariant::fromValue<qulonglong>(data));
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const {
    QComboBox* c = Combo(this);
    if (!c || nIndex < 0 || nIndex >= c->count()) return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(c->itemData(nIndex).toULongLong());
}

void CComboBox::SetWindowText(std::string_view text) {
    QComboBox* c = Combo(this);
    if (!c) return;
    // The text of a combo that is not editable is its selected item, so only an editable combo
    // takes text here.
    if (c->isEditable()) c->setEditText(ToQ(text));
}

std::string CComboBox::GetWindowText() const {
    QComboBox* c = Combo(this);
    // An editable combo gives its field's text, and any other combo the text of the selected item.
    return c ? c->currentText().toStdString() : std::string();
}

// ----- CListBox --------------------------------------------------------------------------------

namespace {
QListWidget* List(const CWnd* w) {
    return qobject_cast<QListWidget*>(w->GetWidget());
}
QString ListText(QListWidget* const& l, int i) {
    return l->item(i)->text();
}
}  // namespace

BOOL CListBox::Create(UINT style, CWnd* pParent, UINT nID) {
    auto* l = new QListWidget(pParent ? pParent->GetWidget() : nullptr);
    SetControlStyle(l, style);
    // LBS_EXTENDEDSEL allows Shift and Ctrl range selection; every other style selects one row at
    // a time.
    l->setSelectionMode((style & LBS_EXTENDEDSEL) ? QAbstractItemView::ExtendedSelection
                                                  : QAbstractItemView::SingleSelection);
    if ((style & LBS_OWNERDRAWFIXED) && !(style & LBS_HASSTRINGS)) ui_detail::MakeListOwnerDrawn(l);
    // Multi-column lists run items top to bottom and wrap into equal-sized columns, scrolling
    // sideways, with no vertical scroll bar.
    if (style & LBS_MULTICOLUMN) {
        l->setFlow(QListView::TopToBottom);
        l->setWrapping(true);
        l->setResizeMode(QListView::Adjust);
        l->setUniformItemSizes(true);
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    Adopt(this, l, pParent, nID);
    QObject* ctx = Ctx(this);
    // After the selection has changed: a click makes the row current first and selects it after,
    // and the handler must see the new selection.
    QObject::connect(l, &QListWidget::itemSelectionChanged, ctx,
                     [this] { NotifyCommand(this, LBN_SELCHANGE); });
    // A double-click sends LBN_DBLCLK after the selection notifications of its first click.
    QObject::connect(l, &QListWidget::itemDoubleClicked, ctx, [this] { NotifyCommand(this, LBN_DBLCLK); });
    return TRUE;
}

int CListBox::AddString(std::string_view text) {
    QListWidget* l = List(this);
    if (!l) return LB_ERR;
    const QString t = ToQ(text);
    // Sorted placement works as in the combo's AddString: the item goes after equal items,
    // ignoring case.
    const int pos = (GetStyle() & LBS_SORT)
                        ? SortedPosition(l->count(), t, [l](int i) { return l->item(i)->text(); })
                        : l->count();
    return InsertString(pos, text);
}

int CListBox::InsertString(int nIndex, std::string_view text) {
    QListWidget* l = List(this);
    // A negative nIndex appends; an index past the count fails with LB_ERR.
    if (!l || nIndex > l->count()) return LB_ERR;
    const int pos = nIndex < 0 ? l->count() : nIndex;
    const QSignalBlocker block(l);
    l->insertItem(pos, ToQ(text));
    return pos;
}

int CListBox::DeleteString(UINT nIndex) {
    QListWidget* l = List(this);
    if (!l || static_cast<int>(nIndex) >= l->count()) return LB_ERR;
    const QSignalBlocker block(l);
    // takeItem only detaches the item, so it is deleted here. The count left is returned.
    delete l->takeItem(static_cast<int>(nIndex));
    return l->count();
}

void CListBox::ResetContent() {
    if (QListWidget* l = List(this)) {
        const QSignalBlocker block(l);
        l->clear();
    }
}

int CListBox::GetCount() const {
    return List(this) ? List(this)->count() : LB_ERR;
}

int CListBox::GetCurSel() const {
    QListWidget* l = List(this);
    if (!l) return LB_ERR;
    const int row = l->currentRow();
    // A current row that is not selected reads as no selection: after SetSel(-1, FALSE), the row
    // stays current but this returns LB_ERR.
    return row >= 0 && l->item(row)->isSelected() ? row : LB_ERR;
}

int CListBox::SetCurSel(int nSelect) {
    QListWidget* l = List(this);
    if (!l) return LB_ERR;
    const QSignalBlocker block(l);
    // Any index out of range, -1 included, clears both selection and current row and returns
    // LB_ERR.
    if (nSelect < 0 || nSelect >= l->count()) {
        l->clearSelection();
        l->setCurrentRow(-1);
        return LB_ERR;
    }
    // ClearAndSelect makes the row current and the only selected row, even in extended mode.
    l->setCurrentRow(nSelect, QItemSelectionModel::ClearAndSelect);
    return nSelect;
}

std::string CListBox::GetText(int nIndex) const {
    QListWidget* l = List(this);
    return l && nIndex >= 0 && nIndex < l->count() ? l->item(nIndex)->text().toStdString() : std::string();
}

int CListBox::FindString(int nStartAfter, std::string_view text) const {
    QListWidget* l = List(this);
    return l ? FindIn<QListWidget*>(l, l->count(), nStartAfter, text, false, ListText) : LB_ERR;
}

int CListBox::FindStringExact(int nStartAfter, std::string_view text) const {
    QListWidget* l = List(this);
    return l ? FindIn<QListWidget*>(l, l->count(), nStartAfter, text, true, ListText) : LB_ERR;
}

int CListBox::SelectString(int nStartAfter, std::string_view text) {
    const int i = FindString(nStartAfter, text);
    return i < 0 ? LB_ERR : SetCurSel(i);
}

int CListBox::SetItemData(int nIndex, DWORD_PTR data) {
    QListWidget* l = List(this);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    l->item(nIndex)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const {
    QListWidget* l = List(this);
    if (!l || nIndex < 0 || nIndex >= l->count()) return static_cast<DWORD_PTR>(LB_ERR);
    return static_cast<DWORD_PTR>(l->item(nIndex)->data(Qt::UserRole).toULongLong());
}

int CListBox::GetSel(int nIndex) const {
    QListWidget* l = List(this);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    return l->item(nIndex)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int nIndex, BOOL bSelect) {
    QListWidget* l = List(this);
    if (!l) return LB_ERR;
    const QSignalBlocker block(l);
    // -1 selects or clears every item. Signals are blocked, so no LBN_SELCHANGE is sent.
    if (nIndex == -1) {
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setSelected(bSelect);
        return 0;
    }
    if (nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    l->item(nIndex)->setSelected(bSelect);
    return 0;
}

// Always sends LBN_SELCHANGE, even when the row was already selected; an index out of range does
// nothing.
void CListBox::ChooseItem(int nIndex) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    SetCurSel(nIndex);
    NotifyCommand(this, LBN_SELCHANGE);
}

int CListBox::GetSelCount() const {
    QListWidget* l = List(this);
    return l ? static_cast<int>(l->selectedItems().size()) : LB_ERR;
}

UINT CListBox::GetStyle() const {
    return ControlStyle(GetWidget());
}

int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
    return StoreItemHeight(GetWidget(), nIndex, cyItemHeight) ? 0 : LB_ERR;
}

void CListBox::SetColumnWidth(int cxWidth) {
    QWidget* w = GetWidget();
    // Widths of zero or less are ignored. The property is what GetColumnWidth reads, and it reads
    // 0 when never set.
    if (!w || cxWidth <= 0) return;
    w->setProperty("columnWidth", cxWidth);
    ui_detail::ItemHeightsChanged(w);
}

int CListBox::GetColumnWidth() const {
    QWidget* w = GetWidget();
    const QVariant width = w ? w->property("columnWidth") : QVariant();
    return width.isValid() ? width.toInt() : 0;
}

int CListBox::GetItemHeight(int nIndex) const {
    return OwnerItemHeight(this, ODT_LISTBOX, nIndex, (GetStyle() & LBS_OWNERDRAWFIXED) != 0,
                           [this](MEASUREITEMSTRUCT* mis) { const_cast<CListBox*>(this)->MeasureItem(mis); });
}

// ----- CListCtrl -------------------------------------------------------------------------------

namespace {
QTreeWidget* Tree(const CWnd* w) {
    return qobject_cast<QTreeWidget*>(w->GetWidget());
}

// Builds an NMLISTVIEW and sends it to the owner; nothing is sent when there is no owner. Only
// LVN_ITEMCHANGED marks uChanged as a change of state.
void SendListNotify(CWnd* self, int code, int item, UINT newState = 0, UINT oldState = 0) {
    CWnd* owner = self->GetOwner();
    if (!owner) return;
    NMLISTVIEW nm;
    nm.hdr.hwndFrom = self;
    nm.hdr.idFrom = self->GetDlgCtrlID();
    nm.hdr.code = code;
    nm.iItem = item;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = code == LVN_ITEMCHANGED ? 0x8u : 0u;  // LVIF_STATE
    owner->SendNotify(nm.hdr);
}

// Reports the selection changes of a list view item by item, and Enter as NM_RETURN.
class ListWatcher : public QObject {
public:
    ListWatcher(CWnd* self, QTreeWidget* tree)
        : QObject(self->GetImpl().context.get()), m_self(self), m_tree(tree) {
        tree->installEventFilter(this);
    }
    // Compares the selected rows with those last reported. Rows that lost the selection are sent
    // first, with old state selected, then rows that gained it, with new state selected. For
    // example, going from {1, 2} to {2, 3} sends row 1 off, then row 3 on.
    void SelectionChanged() {
        std::set<int> now;
        for (QTreeWidgetItem* item : m_tree->selectedItems())
            now.insert(m_tree->indexOfTopLevelItem(item));
        for (int i : m_selected)
            if (!now.count(i)) SendListNotify(m_self, LVN_ITEMCHANGED, i, 0, LVIS_SELECTED);
        for (int i : now)
            if (!m_selected.count(i)) SendListNotify(m_self, LVN_ITEMCHANGED, i, LVIS_SELECTED, 0);
        m_selected = std::move(now);
    }
    // Drops the remembered rows without notifying, for after a clear that ran with signals
    // blocked.
    void Forget() { m_selected.clear(); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            // Enter is swallowed and reported as NM_RETURN with item -1, so the tree does not act
            // on it.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                SendListNotify(m_self, NM_RETURN, -1);
                return true;
            }
        }
        return false;
    }

private:
    CWnd* m_self;
    QTreeWidget* m_tree;
    // Top-level indices of the rows selected at the last report.
    std::set<int> m_selected;
};

ListWatcher* Watcher(const CWnd* w) {
    // findChild searches the context's children; the result is null if no watcher was made.
    return w->GetImpl().context->findChild<ListWatcher*>();
}
}  // namespace

BOOL CListCtrl::Create(UINT style, CWnd* pParent, UINT nID) {
    auto* t = new QTreeWidget(pParent ? pParent->GetWidget() : nullptr);
    t->setRootIsDecorated(false);
    t->setUniformRowHeights(true);
    t->setItemsExpandable(false);
    // Columns start at zero; InsertColumn, or the first InsertItem, adds them.
    t->setColumnCount(0);
    t->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                : QAbstractItemView::ExtendedSelection);
    t->setHeaderHidden(style & LVS_NOCOLUMNHEADER);
    Adopt(this, t, pParent, nID);
    // Selection reports go through the watcher, so each change becomes per-row LVN_ITEMCHANGED
    // codes.
    auto* watcher = new ListWatcher(this, t);
    QObject* ctx = Ctx(this);
    QObject::connect(t, &QTreeWidget::itemSelectionChanged, ctx, [watcher] { watcher->SelectionChanged(); });
    QObject::connect(t, &QTreeWidget::itemClicked, ctx, [this, t](QTreeWidgetItem* item) {
        SendListNotify(this, NM_CLICK, t->indexOfTopLevelItem(item));
    });
    QObject::connect(t, &QTreeWidget::itemDoubleClicked, ctx, [this, t](QTreeWidgetItem* item) {
        SendListNotify(this, NM_DBLCLK, t->indexOfTopLevelItem(item));
    });
    return TRUE;
}

int CListCtrl::InsertColumn(int nCol, std::string_view heading, int nFormat, int nWidth) {
    QTreeWidget* t = Tree(this);
    if (!t) return -1;
    // nCol is clamped into 0..count, so 99 on a two-column list inserts at 2 and a negative value
    // inserts at 0. The labels are gathered, the new one is put in place, and the header is set
    // again.
    const int col = std::clamp(nCol, 0, t->columnCount());
    QStringList labels;
    for (int i = 0; i < t->columnCount(); ++i)
        labels << t->headerItem()->text(i);
    labels.insert(col, ToQ(heading));
    t->setColumnCount(static_cast<int>(labels.size()));
    t->setHeaderLabels(labels);
    const Qt::Alignment align = nFormat == LVCFMT_RIGHT    ? Qt::AlignRight
                                : nFormat == LVCFMT_CENTER ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
    t->headerItem()->setTextAlignment(col, align | Qt::AlignVCenter);
    // A negative width keeps Qt's default width.
    if (nWidth >= 0) t->setColumnWidth(col, nWidth);
    return col;
}

int CListCtrl::InsertItem(int nItem, std::string_view text) {
    QTreeWidget* t = Tree(this);
    if (!t) return -1;
    // A list without columns gets one, so the item's text has a column to show in.
    if (t->columnCount() == 0) t->setColumnCount(1);
    // nItem is clamped, so -5 inserts at 0 and a large value appends. The clamped index is
    // returned.
    const int pos = std::clamp(nItem, 0, t->topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    item->setText(0, ToQ(text));
    t->insertTopLevelItem(pos, item);
    return pos;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, std::string_view text) {
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* item = t ? t->topLevelItem(nItem) : nullptr;
    // A subitem must lie below the column count, with column 0 allowed even when there are no
    // columns yet.
    if (!item || nSubItem < 0 || nSubItem >= std::max(1, t->columnCount())) return FALSE;
    item->setText(nSubItem, ToQ(text));
    return TRUE;
}

std::string CListCtrl::GetItemText(int nItem, int nSubItem) const {
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* item = t ? t->topLevelItem(nItem) : nullptr;
    return item ? item->text(nSubItem).toStdString() : std::string();
}

BOOL CListCtrl::DeleteItem(int nItem) {
    QTreeWidget* t = Tree(this);
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount()) return FALSE;
    delete t->takeTopLevelItem(nItem);
    // The rows after the removed one have moved up an index, so the watcher compares again and
    // reports those moves as selection changes.
    if (ListWatcher* w = Watcher(this)) w->SelectionChanged();
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
    QTreeWidget* t = Tree(this);
    if (!t) return FALSE;
    {
        const QSignalBlocker block(t);
        // Clearing runs with signals blocked, so no LVN_ITEMCHANGED is sent for the vanished rows;
        // Forget then drops them from the watcher.
        t->clear();
    }
    if (ListWatcher* w = Watcher(this)) w->Forget();
    return TRUE;
}

int CListCtrl::GetItemCount() const {
    return Tree(this) ? Tree(this)->topLevelItemCount() : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR data) {
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* item = t ? t->topLevelItem(nItem) : nullptr;
    if (!item) return FALSE;
    item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* item = t ? t->topLevelItem(nItem) : nullptr;
    // A missing item or an item never given data reads 0.
    return item ? static_cast<DWORD_PTR>(item->data(0, Qt::UserRole).toULongLong()) : 0;
}

int CListCtrl::GetNextItem(int nItem, UINT nFlags) const {
    QTreeWidget* t = Tree(this);
    if (!t) return -1;
    // Searches forward from nItem + 1, so -1 starts at row 0. With LVNI_SELECTED only selected
    // rows match, and otherwise every row does. For example, with {1, 4} selected, GetNextItem(1,
    // LVNI_SELECTED) gives 4.
    for (int i = std::max(0, nItem + 1); i < t->topLevelItemCount(); ++i)
        if (!(nFlags & LVNI_SELECTED) || t->topLevelItem(i)->isSelected()) return i;
    return -1;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    QTreeWidget* t = Tree(this);
    if (!t) return FALSE;
    // Only LVIS_SELECTED and LVIS_FOCUSED are handled. Focus can be set but not cleared, and
    // NoUpdate moves the current item without touching the selection. Selection changes made here
    // fire itemSelectionChanged, so the watcher reports them.
    auto apply = [&](QTreeWidgetItem* item) {
        if (nMask & LVIS_SELECTED) item->setSelected(nState & LVIS_SELECTED);
        if ((nMask & LVIS_FOCUSED) && (nState & LVIS_FOCUSED))
            t->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    };
    // -1 applies the state to every row.
    if (nItem == -1) {
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            apply(t->topLevelItem(i));
        return TRUE;
    }
    QTreeWidgetItem* item = t->topLevelItem(nItem);
    if (!item) return FALSE;
    apply(item);
    return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* item = t ? t->topLevelItem(nItem) : nullptr;
    if (!item) return 0;
    UINT state = 0;
    if (item->isSelected()) state |= LVIS_SELECTED;
    // The focused item is Qt's current item.
    if (t->currentItem() == item) state |= LVIS_FOCUSED;
    return state & nMask;
}

UINT CListCtrl::GetSelectedCount() const {
    QTreeWidget* t = Tree(this);
    return t ? static_cast<UINT>(t->selectedItems().size()) : 0;
}

int CListCtrl::GetSelectionMark() const {
    QTreeWidget* t = Tree(this);
    // The current item serves as the selection mark; -1 when there is none.
    return t && t->currentItem() ? t->indexOfTopLevelItem(t->currentItem()) : -1;
}

// The second argument is ignored; scrollToItem brings the whole row into view.
BOOL CListCtrl::EnsureVisible(int nItem, BOOL) {
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* item = t ? t->topLevelItem(nItem) : nullptr;
    if (!item) return FALSE;
    t->scrollToItem(item);
    return TRUE;
}

void CListCtrl::ClickItem(int nItem) {
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* item = t ? t->topLevelItem(nItem) : nullptr;
    if (!item) return;
    // ClearAndSelect makes the row current and the only selection, which the watcher reports as
    // LVN_ITEMCHANGED before NM_CLICK is sent.
    t->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
    SendListNotify(this, NM_CLICK, nItem);
}

// ----- CSpinButtonCtrl -------------------------------------------------------------------------

namespace {
class SpinKeys : public QObject {
public:
    SpinKeys(CSpinButtonCtrl* spin, QObject* parent) : QObject(parent), m_spin(spin) {}
    // Up and Down pressed in the buddy step the spin and are consumed; every other key passes
    // through.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            m_spin->Step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
        return false;
    }

private:
    CSpinButtonCtrl* m_spin;
};
}  // namespace

// Two stacked arrow buttons with no margins. They take no focus, so the buddy keeps it. Holding a
// button repeats its clicked signal, and each repeat is one Step.
BOOL CSpinButtonCtrl::Create(CWnd* pParent, UINT nID) {
    auto* box = new QWidget(pParent ? pParent->GetWidget() : nullptr);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(box);
    auto* down = new QToolButton(box);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        // Each arrow is 16 by 11, so the box stands 22 pixels tall.
        b->setFixedSize(16, 11);
        layout->addWidget(b);
    }
    Adopt(this, box, pParent, nID);
    QObject::connect(up, &QToolButton::clicked, Ctx(this), [this] { Step(1); });
    QObject::connect(down, &QToolButton::clicked, Ctx(this), [this] { Step(-1); });
    return TRUE;
}

void CSpinButtonCtrl::SetBuddy(CWnd* pBuddy) {
    m_pBuddy = pBuddy;
    // The buddy is kept by pointer only. The key filter is parented to the spin's context and
    // installed on the buddy's widget.
    if (pBuddy && pBuddy->GetWidget()) pBuddy->GetWidget()->installEventFilter(new SpinKeys(this, Ctx(this)));
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
    return m_pBuddy;
}

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
    m_lower = nLower;
    m_upper = nUpper;
    // The range may be reversed, with lower above upper; the position is clamped whichever way
    // round. For example, range 10..0 with position 15 gives 10.
    m_pos = std::clamp(m_pos, std::min(nLower, nUpper), std::max(nLower, nUpper));
}

void CSpinButtonCtrl::GetRange32(int& nLower, int& nUpper) const {
    nLower = m_lower;
    nUpper = m_upper;
}

int CSpinButtonCtrl::SetPos32(int nPos) {
    const int old = m_pos;
    // The clamped position is written into the buddy as decimal text. The previous stored position
    // is returned.
    m_pos = std::clamp(nPos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    if (m_pBuddy) m_pBuddy->SetWindowText(std::to_string(m_pos));
    return old;
}

int CSpinButtonCtrl::GetPos32(BOOL* pError) const {
    // The buddy's text is the position whenever it holds a number, as the user may have typed it.
    if (m_pBuddy) {
        long long v = 0;
        const bool ok = ui_detail::ParseWindowsInt(m_pBuddy->GetWindowText(), true, v);
        if (pError) *pError = !ok;
        // When the buddy's text does not parse, *pError is set and the stored position is
        // returned.
        return ok ? static_cast<int>(v) : m_pos;
    }
    if (pError) *pError = FALSE;
    return m_pos;
}

// Reads the position (the buddy first), clamps it, and offers UDN_DELTAPOS to the owner; a nonzero
// reply cancels the step. A disabled spin does nothing.
void CSpinButtonCtrl::Step(int steps) {
    if (!IsWindowEnabled()) return;
    const int lo = std::min(m_lower, m_upper), hi = std::max(m_lower, m_upper);
    const int pos = std::clamp(GetPos32(), lo, hi);
    // The sign flips for a reversed range, so Up moves toward the upper bound: in range 10..0,
    // position 5 becomes 4.
    const long long delta = static_cast<long long>(steps) * (m_upper >= m_lower ? 1 : -1);
    NMUPDOWN nm;
    nm.hdr.hwndFrom = this;
    nm.hdr.idFrom = GetDlgCtrlID();
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = pos;
    nm.iDelta = static_cast<int>(delta);
    if (CWnd* owner = GetOwner(); owner && owner->SendNotify(nm.hdr) != 0) return;
    // The sum is done in long long and then clamped, so range 0..100 at 100 stepped by +1 stays at
    // 100 and cannot overflow.
    SetPos32(static_cast<int>(std::clamp<long long>(pos + delta, lo, hi)));
}
