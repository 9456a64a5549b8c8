/*
 * Drives the lobby's balance report through its buttons and date fields and answers its requests
 * from a fake transport. A press sends a page number and two dates, and the reply fills the rows
 * and the shell's paging state, from which the Previous and Next buttons are set. The tests follow
 * that path with good, failed, late and overtaken replies. Replies are given by hand, so a test
 * can look at the page while a request is still open and choose the order in which answers arrive.
 */
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include "ShellFixture.h"
#include "app/BalanceReportModel.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// A good reply as five parallel arrays, where index i of each makes up row i. The page count and
// the total are passed apart from the number of rows, so a reply can claim 150 transactions and
// carry three. The tag marks the dates of one reply, to tell its rows from those of another.
QJsonObject transactions(int page, int pages, int total, int rows, const QString& tag = {}) {
    QJsonArray dates, from, types, amounts, balances;
    for (int i = 0; i < rows; ++i) {
        // The sum is made a QString explicitly, because + may yield a QStringBuilder, which a
        // QJsonArray does not take.
        dates.append(QString(QStringLiteral("2026-03-0%1 10:00:00").arg(i + 1) + tag));
        from.append(QStringLiteral("admin"));
        types.append(QStringLiteral("credit"));
        amounts.append(100 + i);
        balances.append(1000.5 + i);
    }
    return QJsonObject{
        {QStringLiteral("status"), true},       {QStringLiteral("current_page"), page},
        {QStringLiteral("total_pages"), pages}, {QStringLiteral("total_transc_act"), total},
        {QStringLiteral("credit_dt"), dates},   {QStringLiteral("credit_from"), from},
        {QStringLiteral("type"), types},        {QStringLiteral("credit_amount"), amounts},
        {QStringLiteral("balance"), balances}};
}

// Adds short ways to the report and to its newest request. The page is part of the lobby, so tests
// call toLobby before they press anything on it.
struct ReportFixture : ShellFixture {
    BalanceReportModel& report() { return lobby().balanceReport(); }
    // At least one list must have been asked for, since last() needs a list that is not empty.
    // Requests to other paths are passed over.
    FakeTransport::Request& lastList() {
        return fakes.transport.request(
            fakes.transport.indexesOf(QStringLiteral("/game/transaction")).last());
    }
};

}  // namespace

class TestBalanceReport : public QObject {
    Q_OBJECT
private slots:
    void lobbySetUpShowsTodayAndPageOne();
    void openAsksPageOneWithEmptyDates();
    void viewSendsTheDatesInTheFields_data();
    void viewSendsTheDatesInTheFields();
    void replyFillsRowsInOrder();
    void pagingRule_data();
    void pagingRule();
    void failuresLeaveThePageEmptyAndSayWhy_data();
    void failuresLeaveThePageEmptyAndSayWhy();
    void onlyTheLatestReplyFillsTheList();
    void pagingKeepsTheDatesOfItsList();
    void replyAfterEnteringAGameIsDropped();
    void viewAndOpenCloseThePickers();
};

// The report is set up with the lobby, before it is opened: today in both fields, page 1, and no
// paging until a list has come.
void TestBalanceReport::lobbySetUpShowsTodayAndPageOne() {
    ReportFixture f;
    // The clock is set before the lobby is entered, because the fields take the date at that
    // moment. The 5th of March shows that the day comes first: 05/03/2013.
    f.fakes.wallClock.set(QDateTime(QDate(2013, 3, 5), QTime(9, 0)));
    f.toLobby();
    QCOMPARE(f.report().fromDate().text().text(), QStringLiteral("05/03/2013"));
    QCOMPARE(f.report().toDate().text().text(), QStringLiteral("05/03/2013"));
    QCOMPARE(f.report().pageText().text(), QStringLiteral("1"));
    QVERIFY(!f.report().page().isShown());
    QVERIFY(!f.report().previousButton().isOn());
    QVERIFY(!f.report().nextButton().isArmed());
    QVERIFY(f.report().viewButton().isArmed());
    QVERIFY(f.report().refreshButton().isArmed());
    QVERIFY(f.report().closeButton().isArmed());
}

// Opening clears the message and both dates that the set-up had filled with today, so the first
// list is not limited to one day.
void TestBalanceReport::openAsksPageOneWithEmptyDates() {
    ReportFixture f;
    f.toLobby();
    f.report().info().setText(QStringLiteral("old"));
    f.report().openButton().press();
    QVERIFY(f.report().page().isShown());
    QVERIFY(f.report().info().text().isEmpty());
    QVERIFY(f.report().fromDate().isEmpty());
    QVERIFY(f.report().toDate().isEmpty());
    auto& request = f.lastList();
    QCOMPARE(request.queryValue(QStringLiteral("page")), QStringLiteral("1"));
    // The field has to be present even when it is blank, so its presence is checked apart from its
    // value.
    QVERIFY(request.hasField(QStringLiteral("dt1")));
    QCOMPARE(request.field(QStringLiteral("dt1")), QString());
    QCOMPARE(request.field(QStringLiteral("dt2")), QString());

    f.report().closeButton().press();
    QVERIFY(!f.report().page().isShown());
}

// The fields hold day, month, year and the server is sent year, month, day. In 25/12/2013 the 25
// cannot be a month, so a mix-up would show. A blank field stays blank and does not hinder the
// other one.
void TestBalanceReport::viewSendsTheDatesInTheFields_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("dt1");
    QTest::addColumn<QString>("dt2");
    QTest::newRow("both") << "01/01/2013"
                          << "25/12/2013"
                          << "2013-01-01"
                          << "2013-12-25";
    QTest::newRow("only from") << "01/01/2013"
                               << ""
                               << "2013-01-01"
                               << "";
    QTest::newRow("only to") << ""
                             << "25/12/2013"
                             << ""
                             << "2013-12-25";
    QTest::newRow("neither") << ""
                             << ""
                             << ""
                             << "";
}

void TestBalanceReport::viewSendsTheDatesInTheFields() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, dt1);
    QFETCH(QString, dt2);
    ReportFixture f;
    f.toLobby();
    f.report().openButton().press();
    // Pretends that a later page was showing, so the page 1 checked below proves that VIEW starts
    // over.
    f.shell->paging().currentPage = 3;
    f.report().fromDate().text().setText(from);
    f.report().toDate().text().setText(to);
    f.report().viewButton().press();
    QCOMPARE(f.lastList().queryValue(QStringLiteral("page")), QStringLiteral("1"));
    QCOMPARE(f.lastList().field(QStringLiteral("dt1")), dt1);
    QCOMPARE(f.lastList().field(QStringLiteral("dt2")), dt2);
    f.report().refreshButton().press();
    // Refresh reads the same fields, so it asks for the same range as VIEW.
    QCOMPARE(f.lastList().field(QStringLiteral("dt1")), dt1);
    QCOMPARE(f.lastList().field(QStringLiteral("dt2")), dt2);
}

// One reply has to give one change signal, with the columns in the order date, sender, type,
// amount, balance.
void TestBalanceReport::replyFillsRowsInOrder() {
    ReportFixture f;
    f.toLobby();
    QSignalSpy changed(&f.report(), &BalanceReportModel::rowsChanged);
    f.report().openButton().press();
    // An index of -1 stands for the newest request, here the one that opening the page sent.
    f.fakes.transport.reply(-1, transactions(1, 1, 2, 2));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.report().rows().size(), 2);
    QCOMPARE(
        f.report().rows().at(0),
        (QStringList{QStringLiteral("2026-03-01 10:00:00"), QStringLiteral("admin"),
                     QStringLiteral("credit"), QStringLiteral("100"), QStringLiteral("1000.5")}));
    // Second row, last column: 1000.5 + 1. The number keeps its one decimal and is not padded to
    // two.
    QCOMPARE(f.report().rows().at(1).at(4), QStringLiteral("1001.5"));
    QCOMPARE(f.shell->paging().totalSummaryAct, 2);

    // Asking again empties the list at once.
    f.report().viewButton().press();
    QVERIFY(f.report().rows().isEmpty());
}

// Previous needs a page above 1, whatever the total. Next needs a later page and also a total of
// at least 50: with three pages, a total of 49 leaves it off and 150 turns it on, and exactly 50
// is enough.
void TestBalanceReport::pagingRule_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    QTest::newRow("only page") << 1 << 1 << 10 << false << false;
    QTest::newRow("first of three") << 1 << 3 << 150 << false << true;
    QTest::newRow("middle") << 2 << 3 << 150 << true << true;
    QTest::newRow("last") << 3 << 3 << 150 << true << false;
    QTest::newRow("later pages but under 50 rows") << 1 << 3 << 49 << false << false;
    QTest::newRow("exactly 50 rows") << 1 << 2 << 50 << false << true;
    QTest::newRow("under 50 rows, not the first page") << 2 << 3 << 49 << true << false;
}

// A button's look and its readiness to act are checked apart, as they could otherwise disagree.
void TestBalanceReport::pagingRule() {
    QFETCH(int, page);
    QFETCH(int, pages);
    QFETCH(int, total);
    QFETCH(bool, previous);
    QFETCH(bool, next);
    ReportFixture f;
    f.toLobby();
    f.report().openButton().press();
    // Three rows are sent whatever the total says, so the rule must go by the total in the reply
    // and not by the rows received.
    f.fakes.transport.reply(-1, transactions(page, pages, total, 3));
    QCOMPARE(f.report().pageText().text(), QString::number(page));
    QCOMPARE(f.report().previousButton().isOn(), previous);
    QCOMPARE(f.report().previousButton().isArmed(), previous);
    QCOMPARE(f.report().nextButton().isOn(), next);
    QCOMPARE(f.report().nextButton().isArmed(), next);

    const int requests = f.fakes.transport.count();
    f.report().nextButton().press();
    // A press on a button that is off must send nothing, so the count of requests is compared and
    // not just the button's state.
    QCOMPARE(f.fakes.transport.count(), requests + (next ? 1 : 0));
    if (next) {
        QCOMPARE(f.lastList().queryValue(QStringLiteral("page")), QString::number(page + 1));
        // The page number moves on with the press, before the reply to it has come.
        QCOMPARE(f.report().pageText().text(), QString::number(page + 1));
        QVERIFY(!f.report().previousButton().isArmed());  // off while the page is asked for
    }
}

// A failure of -1 means that the server answers with the body given. Other values are a
// RequestOutcome::Kind, and the body is then not used.
void TestBalanceReport::failuresLeaveThePageEmptyAndSayWhy_data() {
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("why");
    const QString error = FailureText::kError;
    QTest::newRow("refused with its text")
        << -1 << QStringLiteral(R"({"status":false,"msg":"Account locked"})")
        << QStringLiteral("Account locked");
    QTest::newRow("refused without a text") << -1 << QStringLiteral(R"({"status":false})") << error;
    QTest::newRow("status neither true nor false")
        << -1 << QStringLiteral(R"({"status":"true"})") << error;
    QTest::newRow("not JSON") << -1 << QStringLiteral("nope") << error;
    // The status is good here, but without the paging numbers the list cannot be used, so it
    // counts as an error.
    QTest::newRow("page count missing") << -1 << QStringLiteral(R"({"status":true})") << error;
    QTest::newRow("network error")
        << int(RequestOutcome::Kind::NetworkError) << QString() << FailureText::kNetworkError;
    QTest::newRow("security error")
        << int(RequestOutcome::Kind::SecurityError) << QString() << FailureText::kNetworkError;
}

// The failure strikes on the way to page 2, with five rows of page 1 shown before. Those must go,
// or they would pass for the page asked for.
void TestBalanceReport::failuresLeaveThePageEmptyAndSayWhy() {
    QFETCH(int, failure);
    QFETCH(QString, body);
    QFETCH(QString, why);
    ReportFixture f;
    f.toLobby();
    f.report().openButton().press();
    f.fakes.transport.reply(-1, transactions(1, 3, 150, 5));
    f.report().nextButton().press();
    if (failure >= 0)
        f.fakes.transport.fail(-1, RequestOutcome::Kind(failure));
    else
        f.fakes.transport.replyText(-1, body);
    QVERIFY(f.report().rows().isEmpty());
    QVERIFY(!f.report().previousButton().isArmed());
    QVERIFY(!f.report().nextButton().isArmed());
    // VIEW stays ready as the way to try again, while both paging buttons are off because no page
    // is known.
    QVERIFY(f.report().viewButton().isArmed());
    QCOMPARE(f.report().info().text(), why);
    QCOMPARE(f.report().info().tone(), MessageTone::Error);
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);

    // VIEW asks again from page 1 with a clean line, and a good reply fills the page.
    f.report().viewButton().press();
    QVERIFY(f.report().info().text().isEmpty());
    QCOMPARE(f.lastList().queryValue(QStringLiteral("page")), QStringLiteral("1"));
    f.fakes.transport.reply(-1, transactions(1, 3, 150, 5));
    QCOMPARE(f.report().rows().size(), 5);
    QVERIFY(f.report().info().text().isEmpty());
    QVERIFY(f.report().nextButton().isArmed());
}

// Opening and VIEW leave two requests open, and the answers come in the wrong order. The late
// answer to the first one must change neither the rows nor the paging.
void TestBalanceReport::onlyTheLatestReplyFillsTheList() {
    ReportFixture f;
    f.toLobby();
    f.report().openButton().press();
    f.report().fromDate().text().setText(QStringLiteral("01/01/2013"));
    f.report().viewButton().press();
    const QList<int> asked = f.fakes.transport.indexesOf(QStringLiteral("/game/transaction"));
    QCOMPARE(asked.size(), 2);

    // The newer request is answered first. If the older answer were taken after it, there would be
    // three rows, four pages and a Next button that is on.
    f.fakes.transport.reply(asked[1], transactions(1, 1, 1, 1, QStringLiteral(" new")));
    f.fakes.transport.reply(asked[0], transactions(1, 4, 200, 3, QStringLiteral(" old")));
    QCOMPARE(f.report().rows().size(), 1);
    QVERIFY(f.report().rows().at(0).at(0).endsWith(QStringLiteral(" new")));
    QCOMPARE(f.shell->paging().totalPages, 1);
    QVERIFY(!f.report().nextButton().isArmed());
}

// Paging goes through the list that is shown, so it repeats the dates that list was asked with.
// With the fields read anew, page 2 would belong to another range than page 1.
void TestBalanceReport::pagingKeepsTheDatesOfItsList() {
    ReportFixture f;
    f.toLobby();
    f.report().openButton().press();
    f.report().fromDate().text().setText(QStringLiteral("01/01/2013"));
    f.report().toDate().text().setText(QStringLiteral("31/01/2013"));
    f.report().viewButton().press();
    f.fakes.transport.reply(-1, transactions(1, 3, 150, 50));

    // The operator edits the fields without pressing VIEW, then pages on.
    f.report().fromDate().text().setText(QStringLiteral("01/06/2013"));
    f.report().toDate().clearDate();
    // The fields now hold 01/06/2013 and nothing, yet the request must carry January's dates.
    f.report().nextButton().press();
    QCOMPARE(f.lastList().field(QStringLiteral("dt1")), QStringLiteral("2013-01-01"));
    QCOMPARE(f.lastList().field(QStringLiteral("dt2")), QStringLiteral("2013-01-31"));
    f.fakes.transport.reply(-1, transactions(2, 3, 150, 50));
    f.report().previousButton().press();
    QCOMPARE(f.lastList().queryValue(QStringLiteral("page")), QStringLiteral("1"));
    QCOMPARE(f.lastList().field(QStringLiteral("dt1")), QStringLiteral("2013-01-01"));
}

// Leaving the lobby ends the interest in its open requests, so a reply that comes during a game is
// dropped.
void TestBalanceReport::replyAfterEnteringAGameIsDropped() {
    ReportFixture f;
    f.toLobby();
    f.report().openButton().press();
    // The index is taken before the game is entered, so requests sent after that cannot shift it.
    const int request = f.fakes.transport.count() - 1;
    f.toGame(Screen::WheelGame);
    f.fakes.transport.reply(request, transactions(1, 3, 150, 5));
    QVERIFY(f.report().rows().isEmpty());
    // The reply claimed three pages. The count is still 1, so the shared paging state was left
    // alone as well as the rows.
    QCOMPARE(f.shell->paging().totalPages, 1);
}

// A calendar left open would cover the page or show a choice that was not sent, so opening the
// page closes both and VIEW closes one opened since.
void TestBalanceReport::viewAndOpenCloseThePickers() {
    ReportFixture f;
    f.toLobby();
    f.report().fromDate().picker().toggleDropDown();
    f.report().toDate().picker().toggleDropDown();
    f.report().openButton().press();
    QVERIFY(!f.report().fromDate().picker().isOpen());
    QVERIFY(!f.report().toDate().picker().isOpen());
    f.report().toDate().picker().toggleDropDown();
    f.report().viewButton().press();
    QVERIFY(!f.report().toDate().picker().isOpen());
}

// Needs no display, as it runs on a QCoreApplication. The moc output has to follow the class,
// which is defined in this source.
QTEST_GUILESS_MAIN(TestBalanceReport)
#include "tst_balancereport.moc"
