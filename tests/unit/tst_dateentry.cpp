/*
 * Tests the date field of the pages, a text paired with a drop-down calendar, and the conversions
 * between shown and server dates. A clicked day goes into the text at once, while the calendar's
 * selection becomes lasting only through apply(); close() puts the last applied date back. Text
 * and selection can therefore differ, and several tests look at both. The conversions work on
 * character positions and do not check that the text is a date, so short or empty input gives odd
 * but fixed results.
 */
#include <QSignalSpy>
#include <QTest>

#include "base/Session.h"
#include "pages/DateEntry.h"
#include "pages/DatePickerModel.h"

using namespace velmora;

class TestDateEntry : public QObject {
    Q_OBJECT
private slots:
    void showPicked_data();
    void showPicked();
    void toServerDate_data();
    void toServerDate();
    void fromServerDateTime_data();
    void fromServerDateTime();
    void setTodayAndClear();
    void closeRestoresTheAppliedDate();
    void applyKeepsTheSelection();
    void monthArrowsAndToggle();
    void closeDatePickersClosesOnlyOpenOnes();
};

void TestDateEntry::showPicked_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::newRow("1 January 2013") << QDate(2013, 1, 1) << "/"
                                    << "01/01/2013";
    QTest::newRow("25 December 2013") << QDate(2013, 12, 25) << "/"
                                      << "25/12/2013";
    QTest::newRow("all-games page separator") << QDate(2013, 1, 1) << "-"
                                              << "01-01-2013";
    QTest::newRow("day above 9, month below 10") << QDate(2026, 3, 15) << "/"
                                                 << "15/03/2026";
}

// Checks the two ways a date reaches the text: by the click itself on the first entry, and by
// apply() on the second.
void TestDateEntry::showPicked() {
    QFETCH(QDate, date);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    // The column holds a one-character string, and the entry takes the character itself.
    DateEntry entry(separator.at(0));
    entry.picker().pickDay(date);
    QCOMPARE(entry.text().text(), text);

    DateEntry applied(separator.at(0));
    applied.picker().toggleDropDown();
    applied.picker().setSelectedDate(QDate(2000, 6, 6));
    applied.picker().pickDay(date);
    // The click has already written the text. Clearing it makes sure that the text compared below
    // comes from apply().
    applied.text().clear();
    applied.picker().apply();
    QCOMPARE(applied.text().text(), text);
}

void TestDateEntry::toServerDate_data() {
    QTest::addColumn<QString>("text");
    // This is the separator of the result only. The separators in the input are skipped by
    // position, so 01/01/2013 and 25-12-2013 are cut the same way.
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("server");
    QTest::newRow("range field") << "01/01/2013"
                                 << "-"
                                 << "2013-01-01";
    QTest::newRow("results field") << "01/01/2013"
                                   << "/"
                                   << "2013/01/01";
    QTest::newRow("all-games form") << "25-12-2013"
                                    << "-"
                                    << "2013-12-25";
    // All three parts are empty, which leaves just the two separators.
    QTest::newRow("empty") << ""
                           << "-"
                           << "--";
    // Day is characters 0 and 1, month 3 and 4, year from 6 on. For 1/2/2013 that gives "1/", "/2"
    // and "13", joined in reverse order as 13-/2-1/.
    QTest::newRow("typed text, by position") << "1/2/2013"
                                             << "-"
                                             << "13-/2-1/";
}

void TestDateEntry::toServerDate() {
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QString, server);
    QCOMPARE(DateEntry::toServerDate(text, separator.at(0)), server);
}

void TestDateEntry::fromServerDateTime_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date and time") << "2013-03-05 10:20:30"
                                   << "05/03/2013 10:20:30";
    QTest::newRow("date only") << "2013-03-05"
                               << "05/03/2013";
    // Whatever follows the ten characters of the date is kept up to ten characters. Here these are
    // the blank, the eight of 10:20:30 and the dot, so the 123 is lost.
    QTest::newRow("longer tail cut at ten") << "2013-03-05 10:20:30.123"
                                            << "05/03/2013 10:20:30.";
    // The separators are added even when there is nothing to put between them.
    QTest::newRow("empty") << ""
                           << "//";
}

void TestDateEntry::fromServerDateTime() {
    QFETCH(QString, server);
    QFETCH(QString, shown);
    QCOMPARE(DateEntry::fromServerDateTime(server), shown);
}

void TestDateEntry::setTodayAndClear() {
    // Day and month come as ready two-digit strings beside the full date and time. The year 2026
    // is found only in the latter.
    TodayState today{QDateTime(QDate(2026, 3, 5), QTime(23, 59)), QStringLiteral("05"),
                     QStringLiteral("03")};
    DateEntry slash(u'/');
    slash.setToday(today);
    QCOMPARE(slash.text().text(), QStringLiteral("05/03/2026"));
    DateEntry dash(u'-');
    dash.setToday(today);
    QCOMPARE(dash.text().text(), QStringLiteral("05-03-2026"));
    dash.clearDate();
    QVERIFY(dash.isEmpty());
    // A cleared field is still converted without complaint, so a request built from it would carry
    // "--" as its date.
    QCOMPARE(DateEntry::toServerDate(dash.text().text(), u'-'), QStringLiteral("--"));
}

void TestDateEntry::closeRestoresTheAppliedDate() {
    DateEntry entry(u'/');
    // The date given here also counts as the applied one, which is what close() falls back to
    // further down.
    entry.setUp(QDate(2013, 3, 5));
    QCOMPARE(entry.text().text(), QStringLiteral("05/03/2013"));
    entry.picker().toggleDropDown();
    QSignalSpy applied(&entry.picker(), &DatePickerModel::applied);
    QSignalSpy picked(&entry.picker(), &DatePickerModel::datePicked);
    // The day lies in another month than the one set up, so the month shown after reopening tells
    // whether the selection was really restored.
    entry.picker().pickDay(QDate(2013, 4, 20));
    QCOMPARE(entry.text().text(), QStringLiteral("20/04/2013"));
    entry.picker().close();
    // A click reports the picked day but applies nothing; closing adds no signal of either kind.
    QCOMPARE(picked.count(), 1);
    QCOMPARE(applied.count(), 0);
    QVERIFY(!entry.picker().isOpen());
    QCOMPARE(entry.text().text(), QStringLiteral("20/04/2013"));  // the clicked day stays
    QCOMPARE(entry.picker().selectedDate(), QDate(2013, 3, 5));
    entry.picker().toggleDropDown();
    // The calendar reopens at the month of the restored selection, March, and not at April where
    // the click was. A shown month is given as its first day.
    QCOMPARE(entry.picker().shownMonth(), QDate(2013, 3, 1));
}

void TestDateEntry::applyKeepsTheSelection() {
    DateEntry entry(u'/');
    entry.setUp(QDate(2013, 3, 5));
    entry.picker().toggleDropDown();
    entry.picker().pickDay(QDate(2013, 1, 1));
    entry.picker().apply();
    QVERIFY(!entry.picker().isOpen());
    QCOMPARE(entry.picker().lastApplied(), QDate(2013, 1, 1));
    entry.picker().toggleDropDown();
    entry.picker().pickDay(QDate(2013, 2, 2));
    entry.picker().close();
    // The fallback is now 1 January, so apply() has replaced the 5 March from setUp() as the date
    // that close() returns to.
    QCOMPARE(entry.picker().selectedDate(), QDate(2013, 1, 1));
}

void TestDateEntry::monthArrowsAndToggle() {
    DatePickerModel picker;
    picker.setSelectedDate(QDate(2013, 12, 25));
    picker.toggleDropDown();
    QVERIFY(picker.isOpen());
    picker.nextMonth();
    // Stepping on from December must also carry the year. The day becomes 1 and does not stay at
    // 25.
    QCOMPARE(picker.shownMonth(), QDate(2014, 1, 1));
    picker.previousMonth();
    picker.previousMonth();
    // Two steps back from January 2014 cross the year border the other way and end in November
    // 2013.
    QCOMPARE(picker.shownMonth(), QDate(2013, 11, 1));
    QCOMPARE(picker.selectedDate(), QDate(2013, 12, 25));  // browsing selects nothing
    picker.toggleDropDown();
    QVERIFY(!picker.isOpen());
}

void TestDateEntry::closeDatePickersClosesOnlyOpenOnes() {
    DatePickerModel open;
    DatePickerModel closed;
    open.setSelectedDate(QDate(2013, 1, 1));
    closed.setSelectedDate(QDate(2013, 1, 1));
    open.toggleDropDown();
    // The spies are created after the picker was opened, so they count only changes made by
    // closeDatePickers().
    QSignalSpy openChanges(&open, &DatePickerModel::openChanged);
    QSignalSpy closedChanges(&closed, &DatePickerModel::openChanged);
    // The list may hold null entries, which are skipped. A picker that is already closed must not
    // report a change, as its listeners would see a close that never happened.
    closeDatePickers({&open, &closed, nullptr});
    QVERIFY(!open.isOpen());
    QCOMPARE(openChanges.count(), 1);
    QCOMPARE(closedChanges.count(), 0);
}

QTEST_GUILESS_MAIN(TestDateEntry)
#include "tst_dateentry.moc"
