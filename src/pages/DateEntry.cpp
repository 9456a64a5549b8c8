/*
 * Keeps a date field's text in step with its calendar and reorders dates by fixed character
 * positions. A picked day and an applied date both end in showPicked, whereas setToday and
 * clearDate change just the text and leave the picker's selection alone.
 */
#include "pages/DateEntry.h"

#include "base/Session.h"
#include "base/TwoDigits.h"

namespace velmora {

DateEntry::DateEntry(QChar separator, QObject* parent) : QObject(parent), m_separator(separator) {
    connect(&m_picker, &DatePickerModel::datePicked, this, &DateEntry::showPicked);
    connect(&m_picker, &DatePickerModel::applied, this, &DateEntry::showPicked);
}

QString DateEntry::display(const QDate& date) const {
    if (!date.isValid())
        return QString();
    return twoDigits(date.day()) + m_separator + twoDigits(date.month()) + m_separator +
           QString::number(date.year());
}

void DateEntry::showPicked() {
    m_text.setText(display(m_picker.selectedDate()));
}

void DateEntry::setToday(const TodayState& today) {
    m_text.setText(today.currentDay + m_separator + today.currentMonth + m_separator +
                   QString::number(today.today.date().year()));
}

void DateEntry::clearDate() {
    m_text.clear();
}

// The picker comes first because showPicked reads the date back from it.
void DateEntry::setUp(const QDate& date) {
    m_picker.setSelectedDate(date);
    showPicked();
}

// With '-', "05/03/2013" becomes "2013-03-05".
QString DateEntry::toServerDate(const QString& text, QChar sep) {
    return text.mid(6, 4) + sep + text.mid(3, 2) + sep + text.mid(0, 2);
}

QString DateEntry::fromServerDateTime(const QString& text) {
    return text.mid(8, 2) + u'/' + text.mid(5, 2) + u'/' + text.mid(0, 4) + text.mid(10, 10);
}

}  // namespace velmora
