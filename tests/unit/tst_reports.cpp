/*
 * Drives the sales report and the all-games report through their buttons and checks the request
 * sent, what the page shows and what is printed. A press puts a request in the fake transport, the
 * test answers or fails it, and the page then updates both its display and a separately kept
 * report that printing uses. That split runs through most of the failure tests, since a failed
 * request empties the display but leaves the kept report alone. Requests are found by path or by
 * index, so a test can answer them out of order. The wall clock is fixed at 5 March 2026, which is
 * the "today" that the expected dates rely on.
 */
#include <QTest>

#include "ShellFixture.h"
#include "base/GameProfile.h"
#include "engine/GameRound.h"
#include "pages/GameReports.h"
#include "pages/InfoPages.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kAccount = QStringLiteral("/game/account");
const QString kGamesReport = QStringLiteral("/game/gamesreport");

using Tab = InfoPages::Tab;
using Type = AllGamesReportPage::ReportType;

// Play and unclaim are JSON values so that a test can send a number or text. The other figures are
// constants and don't follow them: with play at 200, end_point is still 74 and ntp_point still
// 250, so don't expect the figures to add up.
QJsonObject salesReply(const QJsonValue& play = 120, const QJsonValue& unclaim = 0,
                       const QString& from = QStringLiteral("2026-03-05 00:00:00")) {
    return QJsonObject{{QStringLiteral("status"), true},
                       {QStringLiteral("from_date"), from},
                       {QStringLiteral("to_date"), QStringLiteral("2026-03-05 23:59:59")},
                       {QStringLiteral("name"), QStringLiteral("Shop 7")},
                       {QStringLiteral("play_point"), play},
                       {QStringLiteral("win_point"), 7.5},
                       {QStringLiteral("claim_point"), 40},
                       {QStringLiteral("unclaim_point"), unclaim},
                       {QStringLiteral("end_point"), 74},
                       {QStringLiteral("commission_point"), 6},
                       {QStringLiteral("ntp_point"), 250}};
}

// One game's figures as plain doubles, the way they go into the JSON. The zero defaults matter to
// gamesReply, which uses an instance of this as its running total.
struct GameFigures {
    QString name;
    double play = 0;
    double win = 0;
    double cash = 0;
    double commission = 0;
    double ntp = 0;
};

// Builds a flat reply: each figure's key ends in a game id, and the net_ keys hold the sums over
// the games. For kThreeGames, net_play_point is 7.4 + 300 + 50 = 357.4.
QJsonObject gamesReply(const QList<GameFigures>& games,
                       const QString& from = QStringLiteral("02-03-2026"),
                       const QString& to = QStringLiteral("05-03-2026")) {
    QJsonObject reply{{QStringLiteral("status"), true},
                      {QStringLiteral("from_date"), from},
                      {QStringLiteral("to_date"), to}};
    // The ids come from the page itself, so the keys match what it looks for. A game is tied to
    // its id only by its position in the list.
    const QStringList ids = AllGamesReportPage::gameIdsList();
    GameFigures net;
    // Stops at the shorter list. Games beyond the known ids are left out of the totals as well,
    // while too few games leave the later ids without keys, which
    // allGamesIncompleteReplyIsUnreadable relies on.
    for (qsizetype i = 0; i < games.size() && i < ids.size(); ++i) {
        const GameFigures& g = games.at(i);
        const QString& id = ids.at(i);
        reply.insert(QStringLiteral("game_name_gameid_") + id, g.name);
        reply.insert(QStringLiteral("play_point_gameid_") + id, g.play);
        reply.insert(QStringLiteral("win_point_gameid_") + id, g.win);
        reply.insert(QStringLiteral("cash_point_gameid_") + id, g.cash);
        reply.insert(QStringLiteral("commission_point_gameid_") + id, g.commission);
        reply.insert(QStringLiteral("ntp_point_gameid_") + id, g.ntp);
        net.play += g.play;
        net.win += g.win;
        net.cash += g.cash;
        net.commission += g.commission;
        net.ntp += g.ntp;
    }
    reply.insert(QStringLiteral("net_play_point"), net.play);
    reply.insert(QStringLiteral("net_win_point"), net.win);
    reply.insert(QStringLiteral("net_cash_point"), net.cash);
    reply.insert(QStringLiteral("net_commission_point"), net.commission);
    reply.insert(QStringLiteral("net_ntp_point"), net.ntp);
    return reply;
}

// The fractions are there for the rounding on paper: 7.4 and 0.37 go down, 2.5 and 47.5 go up.
// Changing any figure here also changes the totals and printed lines expected further down.
const QList<GameFigures> kThreeGames{
    {QStringLiteral("Rotavo Pro"), 7.4, 20, 100, 0.37, -13},
    {QStringLiteral("Horse Race"), 300, 150, 280, 15, 135},
    {QStringLiteral("Vantoli"), 50, 0, 50, 2.5, 47.5},
};

// Brings the shell into the chosen game and shortens access to that game's pages. The accessors
// look up by the stored screen, so each test stays with the game it was built for.
struct ReportsFixture : ShellFixture {
    Screen screen;

    explicit ReportsFixture(Screen game = Screen::WheelGame) : screen(game) {
        // Set before any screen is entered, so whatever reads the date on the way in already sees
        // 5 March 2026.
        fakes.wallClock.set(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
        toLobby();
        toGame(game);
    }
    InfoPages& pages() { return shell->infoPages(screen); }
    SalesReportPage& sales() { return shell->reports(screen).sales(); }
    AllGamesReportPage& allGames() { return shell->reports(screen).allGames(); }
    // Looks up the newest request for the path at the time of the call, so after another press it
    // has to be called again to see the new request.
    FakeTransport::Request& last(const QString& path) {
        return fakes.transport.request(lastOf(path));
    }
    // The sales report as an operator opens it: the panel's REPORT tab or the reel's Report.
    void openSales() {
        if (pages().hasPanel()) {
            pages().infoButton().press();
            pages().tabButton(Tab::Report).press();
        } else {
            pages().reelReportButton().press();
        }
    }
    int sentJobs() const { return fakes.printer.sentJobs(); }
    // Reads the first text block of the first page of the last job, so a job must have been sent
    // before this is called.
    QStringList printedLines() const {
        const Drawing& drawing = fakes.printer.lastJob().pages.first().drawing;
        return drawing.textLines.first().lines;
    }
};

}  // namespace

// Qt Test runs each private slot as a test, and a slot with a _data partner once for each row of
// it. Every test builds its own fixture, so no report, request or print job carries over to the
// next one.
class TestReports : public QObject {
    Q_OBJECT
private slots:
    void salesReportRequestsTodayOnOpening_data();
    void salesReportRequestsTodayOnOpening();
    void salesReportBlockAndUnclaimColour_data();
    void salesReportBlockAndUnclaimColour();
    void salesReportPrintLines_data();
    void salesReportPrintLines();
    void salesReportPrintNeedsAReport();
    void salesReportFailuresKeepTheLastReport_data();
    void salesReportFailuresKeepTheLastReport();
    void salesReportLatestReplyWins();
    void salesReportDateChecks();
    void reelReportPageAndResultButton();

    void allGamesOpensOnToday();
    void allGamesWeeklyThenView();
    void allGamesViewAfterFailedWeekly();
    void allGamesRowsAndPrintLines();
    void allGamesUnknownNameHasNoHeading();
    void allGamesPrintsTheLastReportReceived();
    void allGamesFailureShowsThePageWithWhy_data();
    void allGamesFailureShowsThePageWithWhy();
    void allGamesLatestReplyWins();
    void allGamesIncompleteReplyIsUnreadable();
    void reportIconAnswersWhileBettingIsOpen();
};

void TestReports::salesReportRequestsTodayOnOpening_data() {
    QTest::addColumn<Screen>("game");
    QTest::newRow("wheel") << Screen::WheelGame;
    QTest::newRow("horse race") << Screen::HorseRaceGame;
    QTest::newRow("reel") << Screen::ReelGame;
}

// Opening the report is enough to send the request: the count is 1 though View was never pressed.
// Both dates are today, in year-month-day order.
void TestReports::salesReportRequestsTodayOnOpening() {
    QFETCH(Screen, game);
    ReportsFixture f(game);
    f.openSales();
    QCOMPARE(f.countOf(kAccount), 1);
    const FakeTransport::Request& request = f.last(kAccount);
    QCOMPARE(request.field(QStringLiteral("game_id")), GameProfile::forScreen(game)->gameId);
    QCOMPARE(request.field(QStringLiteral("dt1")), QStringLiteral("2026-03-05"));
    QCOMPARE(request.field(QStringLiteral("dt2")), QStringLiteral("2026-03-05"));
    QVERIFY(f.sales().viewButton().isOn());
    QVERIFY(f.sales().printButton().isOn());
    // The report shows no loading indicator of its own.
    QVERIFY(!f.pages().loading().isShown());
}

void TestReports::salesReportBlockAndUnclaimColour_data() {
    QTest::addColumn<QJsonValue>("unclaim");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("outstanding");
    QTest::newRow("nothing unclaimed: black") << QJsonValue(0) << QStringLiteral("0.00") << false;
    QTest::newRow("15 unclaimed: blue") << QJsonValue(15) << QStringLiteral("15.00") << true;
    QTest::newRow("a text amount")
        << QJsonValue(QStringLiteral("2.5")) << QStringLiteral("2.50") << true;
}

// The colour flag follows the amount: 0 is not outstanding, 15 and 2.5 are. An amount sent as text
// must give the same result as a number, and on screen all amounts have two decimals.
void TestReports::salesReportBlockAndUnclaimColour() {
    QFETCH(QJsonValue, unclaim);
    QFETCH(QString, shown);
    QFETCH(bool, outstanding);
    ReportsFixture f;
    f.openSales();
    // The block stays hidden between opening and the reply, so no empty figures are seen.
    QVERIFY(!f.sales().block().isShown());
    f.replyTo(kAccount, salesReply(120, unclaim));
    QVERIFY(f.sales().block().isShown());
    const SalesReportPage::Block& block = f.sales().shown();
    QCOMPARE(block.unclaim, shown);
    QCOMPARE(block.unclaimOutstanding, outstanding);
    QCOMPARE(block.name, QStringLiteral("Shop 7"));
    QCOMPARE(block.play, QStringLiteral("120.00"));
    QCOMPARE(block.win, QStringLiteral("7.50"));
    QCOMPARE(block.end, QStringLiteral("74.00"));
    QCOMPARE(block.ntp, QStringLiteral("250.00"));
}

// The header, the brand's spelling and the font family depend on the game, while the layout and
// the body lines are the same for all three.
void TestReports::salesReportPrintLines_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("family");
    QTest::newRow("wheel") << Screen::WheelGame << QStringLiteral("For Amusement Only")
                           << QStringLiteral("VELMORA") << QStringLiteral("Arial");
    QTest::newRow("horse race") << Screen::HorseRaceGame << QStringLiteral("For Amusement Only")
                                << QStringLiteral("Velmora") << QStringLiteral("Arial");
    QTest::newRow("reel") << Screen::ReelGame << QStringLiteral("For Amusement Only,No Real Money!")
                          << QStringLiteral("VELMORA") << QStringLiteral("Calibri");
}

void TestReports::salesReportPrintLines() {
    QFETCH(Screen, game);
    QFETCH(QString, header);
    QFETCH(QString, brand);
    QFETCH(QString, family);
    ReportsFixture f(game);
    f.openSales();
    // 120.456 is rounded to the hundredth before it prints.
    f.replyTo(kAccount, salesReply(120.456, 0, QStringLiteral("2013-03-05 00:00:00")));
    // Time requests may already have gone out while the game was opening, so the test compares
    // with the count just before printing. One print must add exactly one.
    const int syncsBefore = f.countOf(QStringLiteral("/game/updatetime"));
    f.sales().printButton().press();
    QCOMPARE(f.sentJobs(), 1);
    QCOMPARE(f.countOf(QStringLiteral("/game/updatetime")), syncsBefore + 1);

    const Drawing& drawing = f.fakes.printer.lastJob().pages.first().drawing;
    QCOMPARE(drawing.textBoxes.size(), 2);
    QCOMPARE(drawing.textBoxes.at(0).text, header);
    QCOMPARE(drawing.textBoxes.at(0).box.topLeft(), QPointF(20, 10));
    QCOMPARE(drawing.textBoxes.at(1).text, brand);
    QCOMPARE(drawing.textBoxes.at(1).box.topLeft(), QPointF(20, 20));
    // The extra parentheses around braced values are needed: without them the preprocessor would
    // take the commas inside the braces as separators between QCOMPARE's arguments.
    QCOMPARE(drawing.textBoxes.at(1).font, (PrintFont{family, 12, true}));
    const TextLines& body = drawing.textLines.first();
    QCOMPARE(body.origin, QPointF(20, 45));
    QCOMPARE(body.pitch, 10.0);
    QCOMPARE(body.font, (PrintFont{family, 8, false}));
    QCOMPARE(body.tabStops, (QList<qreal>{1, 31, 61, 91}));
    // Paper and screen format amounts differently: the win point prints as 7.5 where the block
    // shows 7.50, and 40 has no decimals. Dates turn from 2013-03-05 into 05/03/2013. The
    // unclaimed and end points are not printed, and the NTP line has no space after its colon.
    QCOMPARE(body.lines, (QStringList{
                             QStringLiteral("    RETAILER SALE REPORT "),
                             QStringLiteral("Retailer Name : Shop 7"),
                             QStringLiteral(" From Date   : 05/03/2013 00:00:00"),
                             QStringLiteral(" To Date     : 05/03/2026 23:59:59"),
                             QStringLiteral(" Sale Point  : 120.46"),
                             QStringLiteral(" Win Point   : 7.5"),
                             QStringLiteral(" Claim Point : 40"),
                             QStringLiteral(" Commi Point : 6"),
                             QStringLiteral(" NTP Point   :250"),
                         }));
    QCOMPARE(f.sales().message().text(), ReportTexts::kPrinted);
}

void TestReports::salesReportPrintNeedsAReport() {
    ReportsFixture f;
    f.openSales();
    f.sales().printButton().press();
    // Checks start attempts rather than sent jobs, which shows that the printer was not even
    // approached.
    QCOMPARE(f.fakes.printer.startAttempts, 0);
    QCOMPARE(f.sales().message().text(), ReportTexts::kNothingToPrint);

    // A report, then RESULT and back to REPORT: the kept report is gone until the new one comes.
    f.replyTo(kAccount, salesReply());
    f.pages().tabButton(Tab::Result).press();
    f.pages().tabButton(Tab::Report).press();
    // Returning to the tab sends a second request by itself. Until its reply arrives Print has
    // nothing to use, even though the first report had been received in full.
    QCOMPARE(f.countOf(kAccount), 2);
    f.sales().printButton().press();
    QCOMPARE(f.fakes.printer.startAttempts, 0);
    f.replyTo(kAccount, salesReply());
    f.sales().printButton().press();
    QCOMPARE(f.sentJobs(), 1);
}

void TestReports::salesReportFailuresKeepTheLastReport_data() {
    // 0 network, 1 not JSON, 2 refused, 3 a figure missing, 4 refused without a text
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("network") << 0 << QStringLiteral("Network Error!!!");
    QTest::newRow("not JSON") << 1 << QStringLiteral("Error!!!!");
    QTest::newRow("refused") << 2 << QStringLiteral("No data found");
    QTest::newRow("figure missing") << 3 << QStringLiteral("Error!!!!");
    QTest::newRow("refused without a text") << 4 << QStringLiteral("Error!!!!");
}

// Loads a good report, presses View again and makes that second request fail in the way the row
// names. The block must disappear and the message say why, while the kept report stays printable.
void TestReports::salesReportFailuresKeepTheLastReport() {
    QFETCH(int, failure);
    QFETCH(QString, message);
    ReportsFixture f;
    f.openSales();
    f.replyTo(kAccount, salesReply(120));
    // A copy, not a reference, so the comparison after the failure is with the report as it was
    // before.
    const SalesReport kept = f.sales().kept();
    QVERIFY(!kept.isEmpty());

    f.sales().viewButton().press();
    // Taken after the press, so it points to the new request and not to the one already answered.
    const int index = f.lastOf(kAccount);
    switch (failure) {
        case 0:
            f.fakes.transport.fail(index);
            break;
        case 1:
            f.fakes.transport.replyText(index, QStringLiteral("<html>"));
            break;
        case 2:
            f.fakes.transport.reply(index,
                                    {{QStringLiteral("status"), false},
                                     {QStringLiteral("msg"), QStringLiteral("No data found")}});
            break;
        case 4:
            f.fakes.transport.reply(index, {{QStringLiteral("status"), false}});
            break;
        default: {
            // Play is 999 so that a partly accepted reply would show up, both in the kept report
            // and in the printed sale point. The missing ntp_point must make the whole reply
            // unreadable.
            QJsonObject reply = salesReply(999);
            reply.remove(QStringLiteral("ntp_point"));
            f.fakes.transport.reply(index, reply);
        }
    }
    QCOMPARE(f.sales().message().text(), message);
    QVERIFY(!f.sales().block().isShown());
    QCOMPARE(f.sales().kept(), kept);
    f.sales().printButton().press();
    QCOMPARE(f.printedLines().at(4), QStringLiteral(" Sale Point  : 120"));
}

void TestReports::salesReportLatestReplyWins() {
    ReportsFixture f;
    f.openSales();
    const int first = f.lastOf(kAccount);
    f.sales().viewButton().press();
    const int second = f.lastOf(kAccount);
    // The newer request is answered first, then the older one. The late reply with 100 must change
    // neither the block nor the kept report, so both stay at 200.
    f.fakes.transport.reply(second, salesReply(200));
    f.fakes.transport.reply(first, salesReply(100));
    QCOMPARE(f.sales().shown().play, QStringLiteral("200.00"));
    QCOMPARE(f.sales().kept().salePoint, Points::whole(200));
}

// With both dates empty only the From message appears, so From is checked before To. Neither
// refused press sends anything: the count stays at 1, from the opening, until both dates are set.
void TestReports::salesReportDateChecks() {
    ReportsFixture f;
    f.openSales();
    f.sales().fromDate().clearDate();
    f.sales().toDate().clearDate();
    f.sales().viewButton().press();
    QCOMPARE(f.sales().message().text(), QStringLiteral("Select From date to find report"));
    f.sales().fromDate().picker().pickDay(QDate(2026, 3, 1));
    f.sales().viewButton().press();
    QCOMPARE(f.sales().message().text(), QStringLiteral("Select To date to find report"));
    QCOMPARE(f.countOf(kAccount), 1);
    f.sales().toDate().picker().pickDay(QDate(2026, 3, 4));
    f.sales().viewButton().press();
    QCOMPARE(f.countOf(kAccount), 2);
    QCOMPARE(f.last(kAccount).field(QStringLiteral("dt1")), QStringLiteral("2026-03-01"));
    QCOMPARE(f.last(kAccount).field(QStringLiteral("dt2")), QStringLiteral("2026-03-04"));
    // The message stays until another replaces it.
    QCOMPARE(f.sales().message().text(), QStringLiteral("Select To date to find report"));
}

// The reel has a report page of its own instead of a tab in the panel. Its Result button must show
// the results page and ask for the draws once more, counted from just before the press.
void TestReports::reelReportPageAndResultButton() {
    ReportsFixture f(Screen::ReelGame);
    f.openSales();
    QVERIFY(f.pages().reportPage().isShown());
    f.replyTo(kAccount, salesReply());
    QCOMPARE(f.sales().shown().fromDate, QStringLiteral("05/03/2026 00:00:00"));
    QCOMPARE(f.sales().shown().toDate, QStringLiteral("05/03/2026 23:59:59"));
    const int draws = f.countOf(QStringLiteral("/game/gamedraws"));
    f.sales().resultButton().press();
    QCOMPARE(f.countOf(QStringLiteral("/game/gamedraws")), draws + 1);
    QVERIFY(f.pages().results().page().isShown());
}

// Today's request uses report type 0 and year-month-day dates, while the date field shows the same
// day as 05-03-2026. Unlike the sales report, the page itself stays hidden until an answer
// arrives.
void TestReports::allGamesOpensOnToday() {
    ReportsFixture f;
    QVERIFY(!f.allGames().page().isShown());
    f.allGames().openButton().press();
    const FakeTransport::Request& request = f.last(kGamesReport);
    QCOMPARE(request.field(QStringLiteral("report_type")), QStringLiteral("0"));
    QCOMPARE(request.field(QStringLiteral("dt1")), QStringLiteral("2026-03-05"));
    QCOMPARE(request.field(QStringLiteral("dt2")), QStringLiteral("2026-03-05"));
    QCOMPARE(f.allGames().fromDate().text().text(), QStringLiteral("05-03-2026"));
    // Hidden until a report arrives.
    QVERIFY(!f.allGames().page().isShown());
    f.replyTo(kGamesReport,
              gamesReply(kThreeGames, QStringLiteral("05-03-2026"), QStringLiteral("05-03-2026")));
    QVERIFY(f.allGames().page().isShown());
}

void TestReports::allGamesWeeklyThenView() {
    ReportsFixture f;
    f.allGames().openButton().press();
    f.allGames().weeklyButton().press();
    QCOMPARE(f.allGames().reportType(), Type::Weekly);
    QCOMPARE(f.last(kGamesReport).field(QStringLiteral("report_type")), QStringLiteral("1"));
    // A weekly request carries "--" in place of both dates. The range comes back in the reply,
    // which then fills the date fields.
    QCOMPARE(f.last(kGamesReport).field(QStringLiteral("dt1")), QStringLiteral("--"));
    QCOMPARE(f.last(kGamesReport).field(QStringLiteral("dt2")), QStringLiteral("--"));
    f.replyTo(kGamesReport, gamesReply(kThreeGames));
    QCOMPARE(f.allGames().fromDate().text().text(), QStringLiteral("02-03-2026"));
    QCOMPARE(f.allGames().toDate().text().text(), QStringLiteral("05-03-2026"));

    // View turns the weekly range into an ordinary dated request: type 0 again, with 02-03-2026
    // from the field sent as 2026-03-02.
    f.allGames().viewButton().press();
    QCOMPARE(f.last(kGamesReport).field(QStringLiteral("report_type")), QStringLiteral("0"));
    QCOMPARE(f.last(kGamesReport).field(QStringLiteral("dt1")), QStringLiteral("2026-03-02"));
    QCOMPARE(f.last(kGamesReport).field(QStringLiteral("dt2")), QStringLiteral("2026-03-05"));

    f.allGames().monthlyButton().press();
    QCOMPARE(f.last(kGamesReport).field(QStringLiteral("report_type")), QStringLiteral("2"));
    // Today must put the current date back, not reuse the range that the weekly reply left in the
    // fields.
    f.allGames().todayButton().press();
    QCOMPARE(f.last(kGamesReport).field(QStringLiteral("report_type")), QStringLiteral("0"));
    QCOMPARE(f.last(kGamesReport).field(QStringLiteral("dt1")), QStringLiteral("2026-03-05"));
}

// Dates for a weekly report only come with its reply. When that request fails, the From field has
// no date to offer, so View asks for one and sends nothing.
void TestReports::allGamesViewAfterFailedWeekly() {
    ReportsFixture f;
    f.allGames().openButton().press();
    f.allGames().weeklyButton().press();
    f.fakes.transport.fail(f.lastOf(kGamesReport));
    const int sent = f.countOf(kGamesReport);
    f.allGames().viewButton().press();
    QCOMPARE(f.allGames().message().text(), QStringLiteral("Select From date to find report"));
    QCOMPARE(f.countOf(kGamesReport), sent);
}

void TestReports::allGamesRowsAndPrintLines() {
    ReportsFixture f;
    f.allGames().openButton().press();
    f.replyTo(kGamesReport, gamesReply(kThreeGames));
    const QList<GameReportRow>& rows = f.allGames().rows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).serial, 1);
    // Names are shown in capitals whatever the reply's spelling, and serials count from 1.
    QCOMPARE(rows.at(0).name, QStringLiteral("ROTAVO PRO"));
    QCOMPARE(rows.at(1).name, QStringLiteral("HORSE RACE"));
    QCOMPARE(rows.at(2).serial, 3);
    QCOMPARE(rows.at(0).play.toFixed(2), QStringLiteral("7.40"));
    // The total is 0.37 + 15 + 2.5 = 17.87, with the hundredths kept.
    QCOMPARE(f.allGames().totals()->commission.toFixed(2), QStringLiteral("17.87"));

    f.allGames().printButton().press();
    QCOMPARE(f.sentJobs(), 1);
    const Drawing& drawing = f.fakes.printer.lastJob().pages.first().drawing;
    // The brand and header are ordinary lines of the body here, not separate text boxes as in the
    // sales report.
    QVERIFY(drawing.textBoxes.isEmpty());
    const TextLines& body = drawing.textLines.first();
    QCOMPARE(body.origin, QPointF(20, 60));
    QCOMPARE(body.font, (PrintFont{QStringLiteral("Arial"), 9, true}));
    QCOMPARE(body.tabStops, (QList<qreal>{1, 31, 61, 91, 121}));
    // Game columns are rounded to whole points but the total is not: play 7.4 prints as 7 beside a
    // total of 357.4, and commissions of 0.37 and 2.5 print as 0 and 3 beside 17.87. The printed
    // columns therefore need not add up to TOT. The user name is not in the games reply, so it has
    // to come from elsewhere in the shell.
    QCOMPARE(body.lines, (QStringList{
                             QStringLiteral("             VELMORA "),
                             QStringLiteral("  For Amusement Only "),
                             QStringLiteral("   User     : Shop 7"),
                             QStringLiteral("   From Date: 02-03-2026"),
                             QStringLiteral("   To Date  : 05-03-2026"),
                             QStringLiteral(" \tRP\tHR\tVT\tTOT"),
                             QStringLiteral("Play\t7\t300\t50\t357.4"),
                             QStringLiteral("Win\t20\t150\t0\t170"),
                             QStringLiteral("Cash\t100\t280\t50\t430"),
                             QStringLiteral("Comm\t0\t15\t3\t17.87"),
                             QStringLiteral("NTP\t-13\t135\t48\t169.5"),
                         }));
}

void TestReports::allGamesUnknownNameHasNoHeading() {
    ReportsFixture f;
    f.allGames().openButton().press();
    QList<GameFigures> games = kThreeGames;
    // Changes a copy, so kThreeGames stays as it is for the other tests.
    games[1].name = QStringLiteral("Derby Nights");
    f.replyTo(kGamesReport, gamesReply(games));
    QCOMPARE(f.allGames().rows().at(1).shortCode, QString());
    f.allGames().printButton().press();
    // The unknown game leaves its heading empty but keeps its tab, so VT and TOT still stand above
    // their own figures.
    QCOMPARE(f.printedLines().at(5), QStringLiteral(" \tRP\t\tVT\tTOT"));
}

void TestReports::allGamesPrintsTheLastReportReceived() {
    ReportsFixture f;
    f.allGames().printButton().press();
    QCOMPARE(f.fakes.printer.startAttempts, 0);
    QCOMPARE(f.allGames().message().text(), ReportTexts::kNothingToPrint);

    f.allGames().openButton().press();
    f.replyTo(kGamesReport, gamesReply(kThreeGames));
    // A second request fails: the list on the page is empty, the report kept for printing is
    // the last good one, with its own dates whatever the fields show now.
    f.allGames().fromDate().picker().pickDay(QDate(2025, 1, 1));
    f.allGames().viewButton().press();
    f.fakes.transport.fail(f.lastOf(kGamesReport));
    QVERIFY(f.allGames().rows().isEmpty());
    // The failed request leaves the date that was picked in the field, so field and kept report
    // now disagree. The printed dates below must follow the report.
    QCOMPARE(f.allGames().fromDate().text().text(), QStringLiteral("01-01-2025"));
    f.allGames().printButton().press();
    QCOMPARE(f.sentJobs(), 1);
    QCOMPARE(f.printedLines().at(3), QStringLiteral("   From Date: 02-03-2026"));
    QCOMPARE(f.printedLines().at(6), QStringLiteral("Play\t7\t300\t50\t357.4"));
}

// Failures without a body, network or security, share one text. A completed reply gives its own
// msg if it is a refusal that has one, and otherwise the general error text.
void TestReports::allGamesFailureShowsThePageWithWhy_data() {
    QTest::addColumn<int>("kind");  // RequestOutcome::Kind
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("why");
    const int completed = int(RequestOutcome::Kind::Completed);
    QTest::newRow("network") << int(RequestOutcome::Kind::NetworkError) << QString()
                             << QStringLiteral("Network Error!!!");
    QTest::newRow("security") << int(RequestOutcome::Kind::SecurityError) << QString()
                              << QStringLiteral("Network Error!!!");
    QTest::newRow("not JSON") << completed << QStringLiteral("<html>")
                              << QStringLiteral("Error!!!!");
    QTest::newRow("refused") << completed
                             << QStringLiteral(R"({"status":false,"msg":"No data found"})")
                             << QStringLiteral("No data found");
    QTest::newRow("refused without a text")
        << completed << QStringLiteral(R"({"status":false})") << QStringLiteral("Error!!!!");
}

void TestReports::allGamesFailureShowsThePageWithWhy() {
    QFETCH(int, kind);
    QFETCH(QString, body);
    QFETCH(QString, why);
    ReportsFixture f;
    f.allGames().openButton().press();
    // A completed request takes the row's body as its reply. The other kinds never get a body and
    // are failed with the kind itself.
    if (kind == int(RequestOutcome::Kind::Completed))
        f.fakes.transport.replyText(f.lastOf(kGamesReport), body);
    else
        f.fakes.transport.fail(f.lastOf(kGamesReport), RequestOutcome::Kind(kind));
    // A failure opens the page just as a report does, because the message would otherwise be out
    // of sight. No report came before it, so there is nothing kept either.
    QVERIFY(f.allGames().page().isShown());
    QCOMPARE(f.allGames().message().text(), why);
    QVERIFY(f.allGames().rows().isEmpty());
    QVERIFY(f.allGames().kept().isEmpty());
    QCOMPARE(f.shell->currentScreen(), f.screen);
    // A good report afterwards must clear the message and fill the rows, so the failure leaves
    // nothing behind.
    f.allGames().todayButton().press();
    f.replyTo(kGamesReport, gamesReply(kThreeGames));
    QVERIFY(f.allGames().message().text().isEmpty());
    QCOMPARE(f.allGames().rows().size(), 3);
}

void TestReports::allGamesLatestReplyWins() {
    ReportsFixture f;
    f.allGames().openButton().press();
    const int first = f.lastOf(kGamesReport);
    f.allGames().weeklyButton().press();
    const int second = f.lastOf(kGamesReport);
    f.fakes.transport.reply(second, gamesReply(kThreeGames));
    QList<GameFigures> older = kThreeGames;
    // A different play figure and different dates make the older reply recognisable. If it won,
    // the first row would show 1 instead of 7.40, which is 740 hundredths, and the kept From date
    // would be 05-03-2026.
    older[0].play = 1;
    f.fakes.transport.reply(
        first, gamesReply(older, QStringLiteral("05-03-2026"), QStringLiteral("05-03-2026")));
    QCOMPARE(f.allGames().rows().at(0).play, Points::fromHundredths(740));
    QCOMPARE(f.allGames().kept().fromDate, QStringLiteral("02-03-2026"));
}

void TestReports::allGamesIncompleteReplyIsUnreadable() {
    ReportsFixture f;
    f.allGames().openButton().press();
    f.replyTo(kGamesReport, gamesReply(kThreeGames));
    f.allGames().todayButton().press();
    // Two games only: the columns would shift, so nothing of it is shown or kept.
    f.replyTo(kGamesReport, gamesReply(kThreeGames.mid(0, 2)));
    QCOMPARE(f.allGames().message().text(), QStringLiteral("Error!!!!"));
    QVERIFY(f.allGames().rows().isEmpty());
    // The page loses its rows, but the kept report still has all three games from the first reply,
    // so Print would still have a full report.
    QCOMPARE(f.allGames().kept().rows.size(), 3);
}

// The icon that opens the report depends on the round: it answers after entry and no longer does
// once the clock has run down to 10. The buttons on the page are not tied to the clock.
void TestReports::reportIconAnswersWhileBettingIsOpen() {
    ReportsFixture f;
    QVERIFY(f.allGames().openButton().isArmed());
    f.runTo(f.screen, 10);
    QVERIFY(!f.allGames().openButton().isArmed());
    // The page's own buttons answer at any time.
    QVERIFY(f.allGames().todayButton().isArmed());
    QVERIFY(f.allGames().printButton().isArmed());
}

// Runs the tests with a core application and no GUI one, so nothing here may need a real window or
// printer.
QTEST_GUILESS_MAIN(TestReports)
#include "tst_reports.moc"
