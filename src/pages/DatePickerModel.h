#pragma once

#include <QDate>
#include <QList>
#include <QObject>

namespace velmora {

// The drop-down month calendar beside a date field: open or closed, the month shown, the date
// selected in it and the date last applied. The view draws it and forwards clicks.
class DatePickerModel : public QObject {
    Q_OBJECT
public:
    explicit DatePickerModel(QObject* parent = nullptr);

    bool isOpen() const { return m_open; }
    QDate shownMonth() const { return m_shownMonth; }  // the first day of the month shown
    QDate selectedDate() const { return m_selected; }
    QDate lastApplied() const { return m_applied; }

    // Set-up: the selection and the applied date both become date; the calendar shows its month.
    void setSelectedDate(const QDate& date);

    // The calendar icon: opens the drop-down, or closes it when open (like Close).
    void toggleDropDown();
    void previousMonth();
    void nextMonth();
    // A day cell: selects it and notifies datePicked.
    void pickDay(const QDate& date);
    // "Apply": the selection becomes the applied date, notifies applied and closes.
    void apply();
    // "Close": back to the date last applied and closed, without notifying.
    void close();
    // Told by the page to close; does nothing when closed.
    void closeDropDown();

signals:
    void openChanged(bool open);
    void shownMonthChanged(const QDate& firstOfMonth);
    void selectedDateChanged(const QDate& date);
    void datePicked(const QDate& date);
    void applied(const QDate& date);

private:
    void setOpen(bool open);
    void setSelected(const QDate& date);
    void showMonthOf(const QDate& date);

    bool m_open = false;
    QDate m_shownMonth;
    QDate m_selected;
    QDate m_applied;
};

// Closes every picker of a group (the pages of one screen).
void closeDatePickers(const QList<DatePickerModel*>& pickers);

}  // namespace velmora
