#pragma once

#include <QChar>
#include <QObject>
#include <QString>

#include "base/Controls.h"
#include "pages/DatePickerModel.h"

namespace velmora {

struct TodayState;

// One date field of a page: the text the page reads when it builds a request, and the drop-down
// calendar beside it. The text is DD/MM/YYYY (or DD-MM-YYYY with the separator '-'), or empty.
class DateEntry : public QObject {
    Q_OBJECT
public:
    explicit DateEntry(QChar separator = u'/', QObject* parent = nullptr);

    QChar separator() const { return m_separator; }
    TextValue& text() { return m_text; }
    const TextValue& text() const { return m_text; }
    DatePickerModel& picker() { return m_picker; }

    // Writes the picker's selected date into the text; bound to both of its notifications.
    void showPicked();
    // Writes today's date as the shell captured it.
    void setToday(const TodayState& today);
    void clearDate();
    bool isEmpty() const { return m_text.text().isEmpty(); }

    // Screen set-up: the picker starts at the given moment and the text shows it.
    void setUp(const QDate& date);

    QString display(const QDate& date) const;

    // Year, month and day taken by position from a display text and joined by sep; checks nothing,
    // so an empty text gives just the two separators.
    static QString toServerDate(const QString& text, QChar sep);
    // "2013-03-05 10:20:30" -> "05/03/2013 10:20:30".
    static QString fromServerDateTime(const QString& text);

private:
    QChar m_separator;
    TextValue m_text;
    DatePickerModel m_picker;
};

}  // namespace velmora
