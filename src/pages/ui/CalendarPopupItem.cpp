/*
 * Draws one month as a grid of day cells and turns presses on it into calls on the date picker.
 * Shown month, selected day and open state live in the picker; this item keeps only the day being
 * pressed. The picker's signals come back to relabel the month, repaint or show and hide the
 * popup. cellRect() and dayAt() are inverse mappings between days and positions, so painting and
 * hit testing agree only while both use the same grid and weekday offset.
 */
#include "pages/ui/CalendarPopupItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QLocale>
#include <QPainter>

#include "pages/DatePickerModel.h"
#include "ui/ButtonItem.h"
#include "ui/IconButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/Theme.h"

namespace velmora {

namespace {
constexpr qreal kPad = 24;
constexpr qreal kHeaderTop = 16;
constexpr qreal kWeekdaysTop = 72;
constexpr qreal kGridTop = 96;
// Six rows are the most a month can need: 31 days starting on a Sunday follow 6 blank cells, and
// 37 cells do not fit in five rows of 7.
constexpr int kRows = 6;
}  // namespace

// Without a picker the popup stays hidden and its buttons are left unarmed. With one, the button
// actions hold a plain pointer to it, so the picker must outlive their use.
CalendarPopupItem::CalendarPopupItem(DatePickerModel* picker, QGraphicsItem* parent)
    : PanelItem(QRectF(0, 0, kWidth, kHeight), parent), m_picker(picker) {
    setAcceptedMouseButtons(Qt::LeftButton);

    auto* previous =
        new IconButtonItem(&m_previous, IconButtonItem::icon(QStringLiteral("prev")), 48, this);
    previous->setPos(16, kHeaderTop);
    previous->setObjectName(QStringLiteral("previousMonth"));
    auto* next =
        new IconButtonItem(&m_next, IconButtonItem::icon(QStringLiteral("next")), 48, this);
    next->setPos(kWidth - 16 - 48, kHeaderTop);
    next->setObjectName(QStringLiteral("nextMonth"));
    m_month = new LabelItem(QRectF(72, kHeaderTop, kWidth - 144, 48),
                            theme::uiFont(theme::kBodySize, QFont::Bold), theme::textPrimary(),
                            Qt::AlignCenter, this);

    // The grid ends at 96 + 6 * 48 = 384, which puts the buttons at y 400. Each is (384 - 48 - 16)
    // / 2 = 160 wide, so they start at x 24 and 200.
    const qreal buttonTop = kGridTop + kRows * kCell + 16;
    const qreal buttonWidth = (kWidth - 2 * kPad - 16) / 2;
    auto* close = new ButtonItem(&m_close, QStringLiteral("Close"), QSizeF(buttonWidth, 48),
                                 ButtonItem::Kind::Secondary, this);
    close->setPos(kPad, buttonTop);
    close->setObjectName(QStringLiteral("close"));
    auto* apply = new ButtonItem(&m_apply, QStringLiteral("Apply"), QSizeF(buttonWidth, 48),
                                 ButtonItem::Kind::Main, this);
    apply->setPos(kPad + buttonWidth + 16, buttonTop);
    apply->setObjectName(QStringLiteral("apply"));

    if (m_picker) {
        DatePickerModel* model = m_picker;
        m_previous.arm([model] { model->previousMonth(); });
        m_next.arm([model] { model->nextMonth(); });
        m_close.arm([model] { model->close(); });
        m_apply.arm([model] { model->apply(); });
        connect(model, &DatePickerModel::shownMonthChanged, this, &CalendarPopupItem::showMonth);
        connect(model, &DatePickerModel::selectedDateChanged, this, [this] { update(); });
        connect(model, &DatePickerModel::openChanged, this,
                [item = this](bool shown) { item->setVisible(shown); });
        // The signal reports changes only, so a picker that is already open needs its state copied
        // here.
        setVisible(model->isOpen());
    } else {
        setVisible(false);
    }
    showMonth();
}

// Seven columns of 48 make 336, centred in 384 with 24 left on either side.
QRectF CalendarPopupItem::gridRect() const {
    const qreal width = 7 * kCell;
    return QRectF((kWidth - width) / 2, kGridTop, width, kRows * kCell);
}

// Month names are always English, whatever the system locale. An invalid month or a missing picker
// gives an empty title. The repaint is needed because the day cells are drawn in paint() and not
// held as items.
void CalendarPopupItem::showMonth() {
    const QDate month = m_picker ? m_picker->shownMonth() : QDate();
    m_month->setText(month.isValid()
                         ? QLocale(QLocale::English).standaloneMonthName(month.month()) %
                               QLatin1Char(' ') % QString::number(month.year())
                         : QString());
    update();
}

// Gives an empty rectangle for a day outside the shown month. The offset is taken from the weekday
// of shownMonth() itself, so that date must be the first of the month. If the 1st is a Wednesday,
// lead is 2 and the 15th has index 16: column 2, row 2, at x 120, y 192.
QRectF CalendarPopupItem::cellRect(const QDate& day) const {
    const QDate month = m_picker ? m_picker->shownMonth() : QDate();
    if (!month.isValid() || day.year() != month.year() || day.month() != month.month())
        return {};
    // Weeks start on Monday.
    const int lead = month.dayOfWeek() - 1;
    const int index = lead + day.day() - 1;
    const QRectF grid = gridRect();
    return QRectF(grid.left() + (index % 7) * kCell, grid.top() + (index / 7) * kCell, kCell,
                  kCell);
}

// Reverses cellRect(). With the 1st on a Wednesday, the point (130, 200) lies in column 2, row 2,
// giving 2 * 7 + 2 - 2 + 1 = 15. Blank cells before the 1st come out below 1 and those after the
// month's end above its length, so both give a null date.
QDate CalendarPopupItem::dayAt(const QPointF& point) const {
    const QDate month = m_picker ? m_picker->shownMonth() : QDate();
    const QRectF grid = gridRect();
    if (!month.isValid() || !grid.contains(point))
        return {};
    const int column = int((point.x() - grid.left()) / kCell);
    const int row = int((point.y() - grid.top()) / kCell);
    const int day = row * 7 + column - (month.dayOfWeek() - 1) + 1;
    if (day < 1 || day > month.daysInMonth())
        return {};
    return QDate(month.year(), month.month(), day);
}

// The panel is painted first so that the days lie on top of it. Weekday names and days are drawn
// directly, which is why each change of month, selection or press must call update().
void CalendarPopupItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                              QWidget* widget) {
    PanelItem::paint(painter, option, widget);
    if (!m_picker)
        return;
    const QDate month = m_picker->shownMonth();
    if (!month.isValid())
        return;
    painter->setRenderHint(QPainter::Antialiasing);

    const QRectF grid = gridRect();
    painter->setFont(theme::uiFont(theme::kLabelSize, QFont::DemiBold));
    painter->setPen(theme::textSecondary());
    static const char* const kWeekdays[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
    for (int i = 0; i < 7; ++i)
        painter->drawText(QRectF(grid.left() + i * kCell, kWeekdaysTop, kCell, 24), Qt::AlignCenter,
                          QLatin1StringView(kWeekdays[i]));

    const QDate selected = m_picker->selectedDate();
    const QFont dayFont = theme::uiFont(theme::kBodySize, QFont::Medium);
    for (int day = 1; day <= month.daysInMonth(); ++day) {
        const QDate date(month.year(), month.month(), day);
        const QRectF cell = cellRect(date);
        const QRectF disc = cell.adjusted(4, 4, -4, -4);
        // A day gets one mark at most: the selection wins over the press, and the press over the
        // ring of the last applied date. A selected day shows a press by a darker disc.
        const bool isSelected = date == selected;
        const bool isPressed = date == m_pressedDay;
        if (isSelected) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(isPressed ? theme::gold().darker(125) : theme::gold());
            painter->drawEllipse(disc);
        } else if (isPressed) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(theme::panelBorder().darker(120));
            painter->drawEllipse(disc.adjusted(2, 2, -2, -2));
        } else if (date == m_picker->lastApplied()) {
            painter->setPen(QPen(theme::gold(), 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(disc);
        }
        // Font and pen are set again for each day, since the marks above change the pen and the
        // selected day uses a bold font.
        painter->setFont(isSelected ? theme::uiFont(theme::kBodySize, QFont::Bold) : dayFont);
        painter->setPen(isSelected ? theme::onGold() : theme::textPrimary());
        painter->drawText(cell, Qt::AlignCenter, QString::number(day));
    }
}

void CalendarPopupItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // Accepting also makes this item receive the matching release, and keeps the press from items
    // underneath.
    event->accept();  // the calendar is solid
    m_pressedDay = dayAt(event->pos());
    update();
}

// The day is picked only when press and release fall on the same cell, so sliding off cancels it.
// The pressed day is cleared first, so the press mark goes in either case. Picking is separate
// from applying, which is left to the Apply button.
void CalendarPopupItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    const QDate pressed = m_pressedDay;
    m_pressedDay = QDate();
    update();
    if (pressed.isValid() && dayAt(event->pos()) == pressed && m_picker)
        m_picker->pickDay(pressed);
}

}  // namespace velmora
