/*
 * Turns Qt painting into Win32-style owner drawing for combo boxes, list boxes and push buttons.
 * Their Qt widgets or item delegates compute an item's state flags in their paint handlers and
 * hand them to PaintItem, which clips, wraps the QPainter in a CDC and calls DrawOwnerDrawItem for
 * each draw action in order. DrawOwnerDrawItem fills a DRAWITEMSTRUCT and calls the control
 * object's DrawItem. Item heights come from the control object's GetItemHeight, with the font
 * height when that is not available. The ui_detail functions create these widgets, keep a
 * control's style as a widget property, and refresh layouts once item heights change; a push-like
 * check button is also painted here in the classic raised and sunken style.
 */
#include "platform/ui/OwnerDraw.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/QtGdi.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/detail/ControlsQt.h"

namespace {

// The widget property under which SetControlStyle keeps a control's style.
const char* const kStyleProperty = "tessarayStyle";

UINT DisabledState(const QWidget* w) {
    return w->isEnabled() ? 0u : static_cast<UINT>(ODS_DISABLED | ODS_GRAYED);
}

// ComboWidget passes -1 for the height of the field it paints. The font height is used for
// controls that are neither combo nor list box, and when the call does not complete under
// AfxTryCallOr.
int ItemHeight(const QWidget* control, int index) {
    CWnd* w = CWnd::FromWidget(control);
    return AfxTryCallOr(control->fontMetrics().height(), [&] {
        if (auto* combo = dynamic_cast<CComboBox*>(w)) return combo->GetItemHeight(index);
        if (auto* list = dynamic_cast<CListBox*>(w)) return list->GetItemHeight(index);
        return control->fontMetrics().height();
    });
}

enum class Steps { ListItem, Button };

// One repaint of an item: a list item is erased with the window colour and reaches DrawItem as
// Windows would have reached its state (entire, selection, focus); a button draws entire.
void PaintItem(CWnd* control, int index, UINT state, Steps steps, QPainter* painter, const QRect& rect) {
    if (!control || !painter || !painter->isActive() || rect.isEmpty()) return;
    painter->save();
    // The clip keeps DrawItem from painting outside the item.
    painter->setClipRect(rect, Qt::IntersectClip);
    {
        const QPaintDevice* device = painter->device();
        PainterTargetInfo info;
        // The target is at least as large as the item's extent, so every point of rect lies inside
        // it: a 100 by 20 device with a rect reaching x = 149 gives a width of 150.
        info.pixelSize =
            CSize(std::max(device->width(), rect.right() + 1), std::max(device->height(), rect.bottom() + 1));
        info.physicalSize = info.pixelSize;
        CDC dc;
        dc.AttachBackend(MakePainterBackend(painter, info));
        // QRect's right and bottom are inclusive and CRect's are exclusive: QRect(0, 0, 50, 16)
        // has right() 49 and becomes a CRect ending at 50.
        const CRect r(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
        AfxTryCall([&] {
            if (steps == Steps::Button) {
                DrawOwnerDrawItem(control, index, ODA_DRAWENTIRE, state, &dc, r);
                return;
            }
            dc.FillSolidRect(&r, GetSysColor(COLOR_WINDOW));
            DrawOwnerDrawItem(control, index, ODA_DRAWENTIRE, state, &dc, r);
            // Each call carries the same state, so a DrawItem that answers only one action still
            // sees the selection.
            DrawOwnerDrawItem(control, index, ODA_SELECT, state, &dc, r);
            if (state & ODS_FOCUS) DrawOwnerDrawItem(control, index, ODA_FOCUS, state, &dc, r);
        });
    }
    painter->restore();
}

// Items of owner-drawn lists and of a combo's dropped-down list.
class OwnerDrawDelegate final : public QStyledItemDelegate {
public:
    // The delegate is a child of its control; m_control turns null once the control is destroyed.
    explicit OwnerDrawDelegate(QWidget* control) : QStyledItemDelegate(control), m_control(control) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!m_control) return;
        // Disabled, selected and focus flags are combined from the control and the view's item
        // state.
        UINT state = DisabledState(m_control);
        if (option.state & QStyle::State_Selected) state |= ODS_SELECTED;
        if (option.state & QStyle::State_HasFocus) state |= ODS_FOCUS;
        PaintItem(CWnd::FromWidget(m_control), index.row(), state, Steps::ListItem, painter, option.rect);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The columns of a multi-column list are as wide as it says.
        const QVariant column = m_control ? m_control->property("columnWidth") : QVariant();
        const int width = column.isValid() ? column.toInt() : option.rect.width();
        // 16 pixels when the control is gone.
        return QSize(width, m_control ? ItemHeight(m_control, index.row()) : 16);
    }

private:
    QPointer<QWidget> m_control;
};

class ComboWidget final : public QComboBox {
public:
    ComboWidget(QWidget* parent, bool ownerDrawn) : QComboBox(parent), m_ownerDrawn(ownerDrawn) {
        // The delegate draws the dropped-down list; the field is painted by paintEvent.
        if (ownerDrawn) setItemDelegate(new OwnerDrawDelegate(this));
    }
    void SetDropHeight(int pixels) { m_dropHeight = pixels; }

    QSize sizeHint() const override { return Fit(QComboBox::sizeHint()); }
    QSize minimumSizeHint() const override { return Fit(QComboBox::minimumSizeHint()); }
    // The drop height in pixels becomes a count of visible items by the height of item 0, at least
    // 1: 200 pixels with 18-pixel items shows 11. It is recomputed at every drop, so changed
    // heights count.
    void showPopup() override {
        if (m_dropHeight > 0)
            setMaxVisibleItems(std::max(1, m_dropHeight / std::max(1, ItemHeight(this, 0))));
        QComboBox::showPopup();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!OwnerDrawn()) {
            QComboBox::paintEvent(e);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        // Text and icon are cleared so the style draws only frame, field and arrow; the item
        // itself comes from DrawItem.
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, opt);
        // An item of the field's height, in the middle of the style's edit field.
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        const int height = std::min(field.height(), ItemHeight(this, -1));
        // A field 24 pixels high with a 16-pixel item puts the item 4 pixels below the field's
        // top.
        field.setTop(field.top() + (field.height() - height) / 2);
        field.setHeight(height);
        UINT state = ODS_COMBOBOXEDIT | DisabledState(this);
        // While focused the field's item is drawn as selected and focused.
        if (hasFocus()) state |= ODS_SELECTED | ODS_FOCUS;
        // With nothing chosen, currentIndex() is -1 and goes to DrawItem as the item index.
        PaintItem(CWnd::FromWidget(this), currentIndex(), state, Steps::ListItem, &painter, field);
    }

private:
    // An editable combo is painted and sized as a plain one.
    bool OwnerDrawn() const { return m_ownerDrawn && !isEditable(); }
    // The field holds an item of the field's height inside the frame.
    QSize Fit(QSize size) const {
        if (!OwnerDrawn()) return size;
        // Twice the style's frame width plus 2: a frame of 2 and an item of 16 need a height of at
        // least 22.
        const int frame = 2 * style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth, nullptr, this) + 2;
        size.setHeight(std::max(size.height(), ItemHeight(this, -1) + frame));
        return size;
    }

    bool m_ownerDrawn;
    int m_dropHeight = 0;
};

class OwnerDrawButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The face is filled first; DrawItem then draws the whole button as item 0.
        painter.fillRect(rect(), ToQColor(GetSysColor(COLOR_BTNFACE)));
        UINT state = DisabledState(this);
        if (isDown()) state |= ODS_SELECTED;
        if (hasFocus()) state |= ODS_FOCUS;
        PaintItem(CWnd::FromWidget(this), 0, state, Steps::Button, &painter, rect());
    }
};

// A check button that stays down while checked (BS_PUSHLIKE), drawn as the classic Windows one so
// that its state reads at a glance: raised when up; sunken over a dithered face while checked, and
// sunken while held; the picture one pixel down and to the right when sunken.
class PushLikeButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor face = ToQColor(GetSysColor(COLOR_BTNFACE));
        const QRect r = rect();
        const bool sunken = isDown() || isChecked();
        painter.fillRect(r, face);
        // The dither shows only while checked and not held, inside the two edge lines.
        if (isChecked() && !isDown())
            painter.fillRect(r.adjusted(2, 2, -2, -2),
                             QBrush(ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT)), Qt::Dense4Pattern));
        // The outer pair of edges swaps colours when sunken, and the inner pair below does the
        // same.
        Edges(painter, r, sunken ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT,
              sunken ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW);
        Edges(painter, r.adjusted(1, 1, -1, -1), sunken ? COLOR_BTNSHADOW : COLOR_3DLIGHT,
              sunken ? COLOR_3DLIGHT : COLOR_BTNSHADOW);
        const QPoint shift = sunken ? QPoint(1, 1) : QPoint(0, 0);
        if (!icon().isNull()) {
            const QPixmap picture =
                icon().pixmap(iconSize(), devicePixelRatio(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
            // The pixmap is placed by its device-independent size, so a high-DPI pixmap is centred
            // at its logical size.
            const QSize size = picture.deviceIndependentSize().toSize();
            painter.drawPixmap(
                QRect(QPoint((r.width() - size.width()) / 2, (r.height() - size.height()) / 2) + shift, size),
                picture);
        } else {
            painter.setPen(ToQColor(GetSysColor(isEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT)));
            // The letter after '&' is underlined rather than shown with the ampersand.
            painter.drawText(r.translated(shift), Qt::AlignCenter | Qt::TextShowMnemonic, text());
        }
        if (hasFocus()) {
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            // The focus rectangle is inset from the edges drawn above.
            painter.drawRect(r.adjusted(3, 3, -4, -4));
        }
    }

private:
    // Top and left edges take one colour, bottom and right the other, on the rect's outermost
    // pixels.
    static void Edges(QPainter& painter, const QRect& r, int topLeft, int bottomRight) {
        painter.setPen(ToQColor(GetSysColor(topLeft)));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(ToQColor(GetSysColor(bottomRight)));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
};

}  // namespace

namespace ui_detail {

QPushButton* NewPushLikeButton(const QString& text, QWidget* parent) {
    return new PushLikeButton(text, parent);
}

void SetControlStyle(QWidget* widget, UINT style) {
    // A null widget is ignored.
    if (widget) widget->setProperty(kStyleProperty, QVariant::fromValue<uint>(style));
}

UINT ControlStyle(const QWidget* widget) {
    // 0 for a null widget and for one whose style was never set.
    return widget ? widget->property(kStyleProperty).toUInt() : 0u;
}

QComboBox* NewComboWidget(QWidget* parent, UINT style) {
    // Only the CBS_OWNERDRAWFIXED bit decides whether the combo is owner-drawn.
    return new ComboWidget(parent, (style & CBS_OWNERDRAWFIXED) != 0);
}

void SetComboDropHeight(QComboBox* combo, int pixels) {
    // Combos not made by NewComboWidget keep no drop height and are left alone.
    if (auto* c = dynamic_cast<ComboWidget*>(combo)) c->SetDropHeight(pixels);
}

void MakeListOwnerDrawn(QListWidget* list) {
    list->setItemDelegate(new OwnerDrawDelegate(list));
}

QPushButton* NewOwnerDrawButton(const QString& text, QWidget* parent) {
    return new OwnerDrawButton(text, parent);
}

// After item heights change, the views lay their items out again so the delegate is asked the new
// heights; a combo also updates its geometry, since its size hint depends on the field's item
// height.
void ItemHeightsChanged(QWidget* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->updateGeometry();
        combo->view()->doItemsLayout();
        combo->update();
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        list->doItemsLayout();
        list->viewport()->update();
    }
}

}  // namespace ui_detail

// TRUE only when the control is a combo, list box or button whose style makes it owner-drawn and
// its DrawItem was called; FALSE for null arguments and every other control.
BOOL DrawOwnerDrawItem(CWnd* pControl, int nIndex, UINT nAction, UINT nState, CDC* pDC, const CRect& rect) {
    if (!pControl || !pDC) return FALSE;
    // The object that stands for the window now draws (a member control bound to a dialog's).
    if (CWnd* standing = CWnd::FromWidget(pControl->GetWidget())) pControl = standing;
    DRAWITEMSTRUCT dis;
    dis.CtlID = pControl->GetDlgCtrlID();
    dis.itemID = static_cast<UINT>(nIndex);
    dis.itemAction = nAction;
    dis.itemState = nState;
    dis.hwndItem = pControl;
    dis.hDC = pDC;
    dis.rcItem = rect;
    if (auto* combo = dynamic_cast<CComboBox*>(pControl)) {
        if (!(combo->GetStyle() & CBS_OWNERDRAWFIXED)) return FALSE;
        dis.CtlType = ODT_COMBOBOX;
        dis.itemData = combo->GetItemData(nIndex);  // CB_ERR (-1) outside the items
        combo->DrawItem(&dis);
        return TRUE;
    }
    if (auto* list = dynamic_cast<CListBox*>(pControl)) {
        // With strings as well, the list is a check list box that draws its own items.
        if ((list->GetStyle() & (LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)) != LBS_OWNERDRAWFIXED) return FALSE;
        dis.CtlType = ODT_LISTBOX;
        dis.itemData = list->GetItemData(nIndex);
        list->DrawItem(&dis);
        return TRUE;
    }
    if (auto* button = dynamic_cast<CButton*>(pControl)) {
        // The low four bits hold the button's type.
        if ((button->GetButtonStyle() & 0xF) != BS_OWNERDRAW) return FALSE;
        dis.CtlType = ODT_BUTTON;
        // A button has no items, so its index is always 0.
        dis.itemID = 0;
        button->DrawItem(&dis);
        return TRUE;
    }
    return FALSE;
}
