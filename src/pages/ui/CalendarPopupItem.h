#pragma once

#include <QDate>
#include <QGraphicsObject>
#include <QPointer>

#include "base/Controls.h"
#include "ui/PanelItem.h"

namespace velmora {

class DatePickerModel;
class LabelItem;

// The drop-down month calendar of a date field: the month with previous and next arrows, the
// day cells of that month, "Close" and "Apply". Shown while its picker is open; every press goes
// to the picker.
class CalendarPopupItem : public PanelItem {
    Q_OBJECT
public:
    static constexpr qreal kWidth = 384;
    static constexpr qreal kHeight = 488;
    static constexpr qreal kCell = 48;

    explicit CalendarPopupItem(DatePickerModel* picker, QGraphicsItem* parent = nullptr);

    // The day cell under a point of this item, or a null date.
    QDate dayAt(const QPointF& point) const;
    // Where the cell of a day of the shown month sits, in this item's coordinates.
    QRectF cellRect(const QDate& day) const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void showMonth();
    QRectF gridRect() const;

    QPointer<DatePickerModel> m_picker;
    LabelItem* m_month;
    Action m_previous;
    Action m_next;
    Action m_close;
    Action m_apply;
    QDate m_pressedDay;
};

}  // namespace velmora
