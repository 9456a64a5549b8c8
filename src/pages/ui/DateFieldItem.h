#pragma once

#include <QGraphicsObject>
#include <QPointer>

#include "base/Controls.h"

namespace velmora {

class DateEntry;
class CalendarPopupItem;
class IconButtonItem;
class LabelItem;

// A date field of a page: the entry's text in a field box and a calendar icon button beside it.
// The icon (or the box) opens the drop-down calendar below the field, or closes it.
class DateFieldItem : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 48;

    DateFieldItem(DateEntry* entry, qreal width, QGraphicsItem* parent = nullptr);

    CalendarPopupItem* calendar() const { return m_calendar; }
    IconButtonItem* calendarButton() const { return m_button; }
    LabelItem* textLabel() const { return m_text; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QPointer<DateEntry> m_entry;
    qreal m_width;
    Action m_toggle;
    LabelItem* m_text;
    IconButtonItem* m_button;
    CalendarPopupItem* m_calendar;
};

}  // namespace velmora
