/*
 * Keeps two dates apart: the selection, which day clicks move, and the applied date, which closing
 * restores. The private setters emit only on a real change, whereas datePicked and applied go out
 * even when the date is the same.
 */
#include "pages/DatePickerModel.h"

namespace velmora {

DatePickerModel::DatePickerModel(QObject* parent) : QObject(parent) {}

void DatePickerModel::setSelectedDate(const QDate& date) {
    m_applied = date;
    setSelected(date);
    showMonthOf(date);
}

void DatePickerModel::toggleDropDown() {
    if (m_open) {
        close();
        return;
    }
    // The calendar opens on the month of its selection.
    showMonthOf(m_selected.isValid() ? m_selected : m_applied);
    setOpen(true);
}

void DatePickerModel::previousMonth() {
    if (m_shownMonth.isValid())
        showMonthOf(m_shownMonth.addMonths(-1));
}

void DatePickerModel::nextMonth() {
    if (m_shownMonth.isValid())
        showMonthOf(m_shownMonth.addMonths(1));
}

void DatePickerModel::pickDay(const QDate& date) {
    if (!date.isValid())
        return;
    setSelected(date);
    showMonthOf(date);
    emit datePicked(date);
}

// Storing the applied date before closing makes the selection the one that a later Close returns
// to.
void DatePickerModel::apply() {
    m_applied = m_selected;
    setOpen(false);
    emit applied(m_selected);
}

// With the 3rd applied and the 8th picked, the selection goes back to the 3rd.
void DatePickerModel::close() {
    setSelected(m_applied);
    setOpen(false);
}

void DatePickerModel::closeDropDown() {
    if (m_open)
        close();
}

void DatePickerModel::setOpen(bool open) {
    if (m_open != open) {
        m_open = open;
        emit openChanged(open);
    }
}

void DatePickerModel::setSelected(const QDate& date) {
    if (m_selected != date) {
        m_selected = date;
        emit selectedDateChanged(date);
    }
}

void DatePickerModel::showMonthOf(const QDate& date) {
    if (!date.isValid())
        return;
    // Reducing to the first day makes 12 and 30 March the same month, so moving between them emits
    // nothing.
    const QDate first(date.year(), date.month(), 1);
    if (m_shownMonth != first) {
        m_shownMonth = first;
        emit shownMonthChanged(first);
    }
}

void closeDatePickers(const QList<DatePickerModel*>& pickers) {
    for (DatePickerModel* picker : pickers) {
        if (picker)
            picker->closeDropDown();
    }
}

}  // namespace velmora
