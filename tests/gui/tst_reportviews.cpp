/*
 * Opens the two reports from the game screens and checks the figures they draw from canned
 * replies. The all-games report is reached by its icon, answered, read cell by cell, printed and
 * closed. The sales report is tested twice: its view alone on a bare stage, for texts, colour and
 * chart, and then in its place on each game screen, for how it is opened. A press sends the
 * request through the shell, replyTo() answers it, and only then are the figures read.
 */
#include <QApplication>

#include "GuiTestSupport.h"
#include "ShellFixture.h"
#include "app/ui/GameShellView.h"
#include "app/ui/TerminalWindow.h"
#include "pages/GameReports.h"
#include "pages/InfoPages.h"
#include "pages/ui/AllGamesReportView.h"
#include "pages/ui/ReportChartItem.h"
#include "pages/ui/SalesReportView.h"
#include "ui/IconButtonItem.h"
#include "ui/LabelItem.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Each game's figures sit under keys that end in its id, and the net_ fields hold the totals. Play
// adds up, 10 + 300 + 50 = 360, but ntp does not: the rows give -6 + 100 + 100 = 194 against a
// net_ntp_point of 172.
QJsonObject gamesReply() {
    QJsonObject reply{{QStringLiteral("status"), true},
                      {QStringLiteral("from_date"), QStringLiteral("05-03-2026")},
                      {QStringLiteral("to_date"), QStringLiteral("05-03-2026")},
                      {QStringLiteral("net_play_point"), 360},
                      {QStringLiteral("net_win_point"), 170},
                      {QStringLiteral("net_cash_point"), 430},
                      {QStringLiteral("net_commission_point"), 18},
                      {QStringLiteral("net_ntp_point"), 172}};
    const QStringList names{QStringLiteral("Rotavo Pro"), QStringLiteral("Horse Race"),
                            QStringLiteral("Vantoli")};
    const QList<int> plays{10, 300, 50};
    for (int i = 0; i < 3; ++i) {
        // Names, plays and ids are paired by index, so the lists above must keep the order of
        // gameIdsList().
        const QString id = AllGamesReportPage::gameIdsList().at(i);
        reply.insert(QStringLiteral("game_name_gameid_") + id, names.at(i));
        reply.insert(QStringLiteral("play_point_gameid_") + id, plays.at(i));
        reply.insert(QStringLiteral("win_point_gameid_") + id, i == 1 ? 150 : 10);
        reply.insert(QStringLiteral("cash_point_gameid_") + id, plays.at(i));
        reply.insert(QStringLiteral("commission_point_gameid_") + id, 6);
        reply.insert(QStringLiteral("ntp_point_gameid_") + id, i == 0 ? -6 : 100);
    }
    return reply;
}

}  // namespace

class TestReportViews : public QObject {
    Q_OBJECT
private slots:
    void reportIconOpensTheAllGamesReportOnEveryGameScreen_data();
    void reportIconOpensTheAllGamesReportOnEveryGameScreen();
    void salesReportViewDrawsTheBlockAndItsColour();
    void salesReportShownWhereItsGameShowsIt_data();
    void salesReportShownWhereItsGameShowsIt();
};

void TestReportViews::reportIconOpensTheAllGamesReportOnEveryGameScreen_data() {
    QTest::addColumn<Screen>("game");
    QTest::newRow("wheel") << Screen::WheelGame;
    QTest::newRow("horse race") << Screen::HorseRaceGame;
    QTest::newRow("reel") << Screen::ReelGame;
}

void TestReportViews::reportIconOpensTheAllGamesReportOnEveryGameScreen() {
    QFETCH(Screen, game);
    ShellFixture f;
    f.fakes.wallClock.set(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    TerminalWindow window(*f.shell, f.presentations(), Stage::Mode::Windowed);
    window.stage().resize(1366, 768);
    window.stage().show();
    f.toLobby();
    f.toGame(game, 20);
    auto* shellView = qobject_cast<GameShellView*>(window.currentView());
    QVERIFY(shellView);
    auto* icon = findItem<IconButtonItem>(shellView, QStringLiteral("allGamesReport"));
    QVERIFY(icon);
    auto* page = findItem<AllGamesReportView>(shellView, QString());
    QVERIFY(page);
    QVERIFY(!page->isVisible());

    clickOn(window.stage(), icon);
    QCOMPARE(f.countOf(QStringLiteral("/game/gamesreport")), 1);
    f.replyTo(QStringLiteral("/game/gamesreport"), gamesReply());
    QVERIFY(page->isVisible());
    QCOMPARE(page->cell(0, 1), QStringLiteral("ROTAVO PRO"));
    QCOMPARE(page->cell(1, 2), QStringLiteral("300.00"));
    QCOMPARE(page->cell(3, 1), QStringLiteral("TOTAL"));
    // The TOTAL row takes 172 from the reply's net_ntp_point; a page that added up its rows would
    // show 194.00.
    QCOMPARE(page->cell(3, 6), QStringLiteral("172.00"));
    QCOMPARE(page->chart()->series().size(), 3);
    // The third series starts with the first game's ntp points, and the loss must reach the chart
    // with its sign.
    QCOMPARE(page->chart()->series().at(2).values.first(), Points::whole(-6));
    QVERIFY(!isBlank(
        grabStage(window.stage(), QStringLiteral("allgames-") + QString::number(int(game)))));

    // Print from the page, then close it with its own button.
    clickOn(window.stage(), findItem<QGraphicsObject>(page, QStringLiteral("print")));
    QCOMPARE(f.fakes.printer.sentJobs(), 1);
    clickOn(window.stage(), findItem<QGraphicsObject>(page, QStringLiteral("closePage")));
    QVERIFY(!page->isVisible());
}

void TestReportViews::salesReportViewDrawsTheBlockAndItsColour() {
    ShellFixture f;
    f.fakes.wallClock.set(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    f.toLobby();
    f.toGame(Screen::WheelGame, 20);
    SalesReportPage& sales = f.shell->reports(Screen::WheelGame).sales();
    Stage stage(Stage::Mode::Windowed);
    // The scene takes ownership of the view in addItem(). The stage is declared after the fixture,
    // so the view is gone before the report model it reads.
    auto* view = new SalesReportView(sales, false, 1200);
    stage.stageScene()->addItem(view);
    stage.resize(1366, 768);
    stage.show();
    QVERIFY(!view->value(QStringLiteral("Unclaim"))->isVisible());

    sales.open();
    // The figures fit together: win 60 = claim 45 + unclaim 15, end 69 = 120 - 45 - 6, ntp 54 =
    // 120 - 60 - 6. No two are equal, so a value drawn in another's place is caught.
    f.replyTo(QStringLiteral("/game/account"),
              {{QStringLiteral("status"), true},
               {QStringLiteral("from_date"), QStringLiteral("2026-03-05 00:00:00")},
               {QStringLiteral("to_date"), QStringLiteral("2026-03-05 23:59:59")},
               {QStringLiteral("name"), QStringLiteral("Shop 7")},
               {QStringLiteral("play_point"), 120},
               {QStringLiteral("win_point"), 60},
               {QStringLiteral("claim_point"), 45},
               {QStringLiteral("unclaim_point"), 15},
               {QStringLiteral("end_point"), 69},
               {QStringLiteral("commission_point"), 6},
               {QStringLiteral("ntp_point"), 54}});
    LabelItem* unclaim = view->value(QStringLiteral("Unclaim"));
    QVERIFY(unclaim->isVisible());
    QCOMPARE(unclaim->text(), QStringLiteral("15.00"));
    QCOMPARE(unclaim->color(), QColor(0x00, 0x66, 0xFF));
    QCOMPARE(view->value(QStringLiteral("Name"))->text(), QStringLiteral("Shop 7"));
    QCOMPARE(view->chart()->series().at(2).values.first(), Points::whole(15));
    QVERIFY(!isBlank(grabStage(stage, QStringLiteral("salesreport"))));
}

void TestReportViews::salesReportShownWhereItsGameShowsIt_data() {
    // Shares the rows and with them the column name "game", which the QFETCH below relies on.
    reportIconOpensTheAllGamesReportOnEveryGameScreen_data();
}

// The panel's REPORT place on the wheel and the horse race, a page of its own on the reel.
void TestReportViews::salesReportShownWhereItsGameShowsIt() {
    QFETCH(Screen, game);
    ShellFixture f;
    TerminalWindow window(*f.shell, f.presentations(), Stage::Mode::Windowed);
    window.stage().resize(1366, 768);
    window.stage().show();
    f.toLobby();
    f.toGame(game, 20);
    auto* shellView = qobject_cast<GameShellView*>(window.currentView());
    auto* view = findItem<SalesReportView>(shellView, QStringLiteral("salesReport"));
    QVERIFY(view);
    QVERIFY(!view->isVisible());
    InfoPages& pages = f.shell->infoPages(game);
    // With a panel the report takes two presses, first the panel and then its tab, yet it must
    // send one request; the count below catches a press that asks twice.
    if (pages.hasPanel()) {
        pages.infoButton().press();
        pages.tabButton(InfoPages::Tab::Report).press();
    } else {
        pages.reelReportButton().press();
    }
    QVERIFY(view->isVisible());
    QCOMPARE(f.countOf(QStringLiteral("/game/account")), 1);
    QVERIFY(!isBlank(
        grabStage(window.stage(), QStringLiteral("salesreport-") + QString::number(int(game)))));
    if (!pages.hasPanel()) {
        f.shell->reports(game).reelReportClose().press();
        QVERIFY(!view->isVisible());
    }
}

VELMORA_GUI_TEST_MAIN(TestReportViews)
#include "tst_reportviews.moc"
