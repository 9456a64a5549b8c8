/*
 * Combines a text box, an icon button and a drop-down calendar into one date field. Box and icon
 * share a single action that toggles the entry's picker, and the calendar shows or hides itself
 * from the picker's signal. The text is bound to the entry, so this item never formats a date.
 */
#include "pages/ui/DateFieldItem.h"

#include <QPainter>

#include "pages/DateEntry.h"
#include "pages/ui/CalendarPopupItem.h"
#include "ui/ControlItem.h"
#include "ui/IconButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/Theme.h"

namespace velmora {

namespace {

// The field box: looks like a text field, and a press on it opens the calendar like the icon.
class FieldBox : public ControlItem {
public:
    FieldBox(Action* action, const QSizeF& size, QGraphicsItem* parent)
        : ControlItem(action, size, parent) {}
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(theme::panelBorder(), 1));
        painter->setBrush(isPressed() ? theme::fieldFill().darker(130) : theme::fieldFill());
        painter->drawRoundedRect(visualRect().adjusted(0.5, 0.5, -0.5, -0.5), theme::kControlRadius,
                                 theme::kControlRadius);
    }
};

}  // namespace

// A width of 216 gives a box of 216 - 48 - 8 = 160 and an icon from x 168 to 216. Without an entry
// the parts are still built, but the action stays unarmed and the text unbound.
DateFieldItem::DateFieldItem(DateEntry* entry, qreal width, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_entry(entry), m_width(width) {
    // The children do all the drawing, so Qt need not call paint() here.
    setFlag(ItemHasNoContents);
    const qreal boxWidth = width - kHeight - 8;
    new FieldBox(&m_toggle, QSizeF(boxWidth, kHeight), this);
    m_text = new LabelItem(QRectF(16, 0, boxWidth - 24, kHeight),
                           theme::uiFont(theme::kBodySize, QFont::Medium), theme::textPrimary(),
                           Qt::AlignLeft | Qt::AlignVCenter, this);
    m_button = new IconButtonItem(&m_toggle, IconButtonItem::icon(QStringLiteral("calendar")),
                                  kHeight, this);
    m_button->setPos(boxWidth + 8, 0);
    m_calendar = new CalendarPopupItem(entry ? &entry->picker() : nullptr, this);
    m_calendar->setPos(0, kHeight + 8);
    m_calendar->setZValue(10);

    if (entry) {
        m_text->bind(&entry->text());
        DatePickerModel* picker = &entry->picker();
        m_toggle.arm([picker] { picker->toggleDropDown(); });
        // An open calendar stands above the page's other controls.
        connect(picker, &DatePickerModel::openChanged, this,
                [this](bool open) { setZValue(open ? 50 : 0); });
    }
}

// Covers the closed field only. The calendar below is a child with bounds of its own.
QRectF DateFieldItem::boundingRect() const {
    return QRectF(0, 0, m_width, kHeight);
}

void DateFieldItem::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

}  // namespace velmora
