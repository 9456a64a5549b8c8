/*
 * Drives the information pages of the game screens on a shown stage and feeds them canned server
 * replies through a fake transport. A test opens a page by its button, answers the request this
 * sends, then checks the rows, the visible page and the next request. The wheel and the horse race
 * share one tabbed panel, while the reel has separate frames for tickets and results. Most tests
 * build the pages on a bare root item; the last one goes through the whole terminal window, to
 * check that each screen's own button leads to them.
 */
#include <QJsonArray>
#include <QTest>

#include "GuiTestSupport.h"
#include "ShellFixture.h"
#include "app/ui/TerminalWindow.h"
#include "engine/GameRound.h"
#include "pages/InfoPages.h"
#include "pages/ui/BetDetailsView.h"
#include "pages/ui/HistoryPageView.h"
#include "pages/ui/InfoPagesView.h"
#include "pages/ui/InfoPanelView.h"
#include "pages/ui/PageListItem.h"
#include "pages/ui/ResultsPageView.h"
#include "pages/ui/RulesPageView.h"
#include "ui/ButtonItem.h"
#include "ui/ControlItem.h"
#include "ui/IconButtonItem.h"
#include "ui/PanelItem.h"
#include "ui/ScreenView.h"
#include "ui/SpinnerItem.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Request paths: the tests answer by them, count requests by them and look up the last one sent.
const QString kSummary = QStringLiteral("/game/gamesummary");
const QString kDraws = QStringLiteral("/game/gamedraws");
const QString kPrintBet = QStringLiteral("/game/printbet");

// The reply is laid out by column: each list holds one field, and the same index in all lists
// makes up one ticket. Index 1 is T-2, with play 20, win 90 and status DONE. A new field needs two
// entries to stay in line.
QJsonObject twoTickets() {
    const auto list = [](const QJsonValue& a, const QJsonValue& b) { return QJsonArray{a, b}; };
    return QJsonObject{
        {QStringLiteral("status"), true},
        {QStringLiteral("current_page"), 1},
        {QStringLiteral("total_pages"), 1},
        {QStringLiteral("total_summary_act"), 2},
        {QStringLiteral("game_id"), list(QStringLiteral("T-1"), QStringLiteral("T-2"))},
        {QStringLiteral("game_play"), list(1, 2)},
        {QStringLiteral("play"), list(10, 20)},
        {QStringLiteral("win"), list(0, 90)},
        {QStringLiteral("ticket_status"), list(QStringLiteral("NO WIN"), QStringLiteral("DONE"))},
        {QStringLiteral("result"), list(3, 4)},
        {QStringLiteral("double_bonus"), list(1, 2)},
        {QStringLiteral("draw_time"),
         list(QStringLiteral("2026-03-05 10:22:00"), QStringLiteral("2026-03-05 10:24:00"))},
        {QStringLiteral("ticket_time"),
         list(QStringLiteral("2026-03-05 10:20:00"), QStringLiteral("2026-03-05 10:21:00"))}};
}

// A game screen's information pages on a shown stage, over a shell on fakes.
struct PanelFixture : ShellFixture {
    Screen game;
    Stage stage{Stage::Mode::Windowed};
    InfoPagesView view;

    // The game is entered before its pages are built, and the root item is in the scene before
    // they are attached to it. The stage is presented last, so that the wait below covers a
    // complete scene.
    explicit PanelFixture(Screen screen) : game(screen) {
        toLobby();
        toGame(game);
        auto* root = new PanelItem(QRectF(0, 0, 1366, 768));
        stage.stageScene()->addItem(root);
        view = addInfoPages(pages(), round(game).settings(), root, true);
        stage.present();
        // A window that does not appear only logs a warning; the test goes on, and later presses
        // may then fail for this reason.
        if (!QTest::qWaitForWindowExposed(&stage))
            qWarning("the stage was not exposed");
    }
    InfoPages& pages() { return shell->infoPages(game); }
    // A failed QVERIFY returns from this helper only. The test is marked as failed, but the
    // calling function carries on with its next line.
    void press(QGraphicsItem* item) {
        QVERIFY(item);
        QVERIFY(item->isVisible());
        clickOn(stage, item);
    }
    // A press through the stage at a row's cell, as a finger gives it.
    void pressRow(PageListItem* list, int row, int column = 0) {
        // Pending events are handled first, so that the row is where the list will finally show
        // it. Its centre is then mapped from the list to the scene and on to the viewport, the
        // widget on which a graphics view takes mouse input.
        QApplication::processEvents();
        const QPoint at = stage.mapFromScene(list->mapToScene(list->rowCentre(row, column)));
        QTest::mouseClick(stage.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
};

}  // namespace

class TestInfoPanelView : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test function, so the screen is set up before any
    // fixture creates a stage.
    void initTestCase() { useTerminalScreen(); }
    void panelOpensEveryPageAndARowIsSelectedByAPress_data();
    void panelOpensEveryPageAndARowIsSelectedByAPress();
    void reelPagesAndTheirRowButtons();
    void scrollButtonsMoveALongList();
    void everyGameScreenOpensItsPagesFromItsOwnButton_data();
    void everyGameScreenOpensItsPagesFromItsOwnButton();
};

void TestInfoPanelView::panelOpensEveryPageAndARowIsSelectedByAPress_data() {
    // The reel has no row here because it gets no panel; its pages have a test of their own.
    QTest::addColumn<Screen>("game");
    QTest::newRow("wheel") << Screen::WheelGame;
    QTest::newRow("horse race") << Screen::HorseRaceGame;
}

void TestInfoPanelView::panelOpensEveryPageAndARowIsSelectedByAPress() {
    QFETCH(Screen, game);
    PanelFixture f(game);
    InfoPanelView* panel = f.view.panel;
    QVERIFY(panel);
    QVERIFY(!panel->isVisible());
    // Pressed on the model, not through the stage: the panel must follow the model. It opens on
    // the history page, and the spinner runs until the summary is answered.
    f.pages().infoButton().press();
    QVERIFY(panel->isVisible());
    QVERIFY(panel->history()->isVisible());
    QVERIFY(panel->loading()->isRunning());
    f.replyTo(kSummary, twoTickets());
    QVERIFY(!panel->loading()->isRunning());
    PageListItem* tickets = panel->history()->list();
    QCOMPARE(tickets->rowCount(), 2);
    QCOMPARE(tickets->cell(1, 0), QStringLiteral("T-2"));
    // The status is coloured by its value.
    QCOMPARE(tickets->cellColour(1, 7), QColor(0x00, 0xCC, 0x00));

    // A press on the row's result cell, not only on its first, selects it.
    f.pressRow(tickets, 1, 8);
    QTRY_COMPARE(f.pages().history().selectedRow(), 1);
    QCOMPARE(tickets->highlightedRow(), 1);
    // Selecting a row asks for that ticket's details, so the last request must carry the id of row
    // 1.
    QCOMPARE(f.fakes.transport.request(f.lastOf(kPrintBet)).field(QStringLiteral("unique_id")),
             QStringLiteral("T-2"));
    // The same stakes are given under both key spellings. Of the values 0, 5 and 3 the zero gets
    // no row, which leaves two in the details list.
    f.replyTo(kPrintBet, QJsonObject{{QStringLiteral("status"), true},
                                     {QStringLiteral("play_details"), QJsonArray{0, 5, 3}},
                                     {QStringLiteral("playdetails"), QJsonArray{0, 5, 3}}});
    QVERIFY(panel->history()->betDetails()->isVisible());
    QCOMPARE(panel->history()->betDetails()->list()->rowCount(), 2);

    // Every tab shows its own page only.
    for (int i = 0; i < InfoPages::kTabCount; ++i) {
        const auto tab = InfoPages::Tab(i);
        f.press(panel->tab(tab));
        QCOMPARE(f.pages().currentTab(), tab);
        QCOMPARE(panel->results()->isVisible(), tab == InfoPages::Tab::Result);
        // Game history and unclaimed tickets share one view, so it must be visible under either
        // tab.
        QCOMPARE(panel->history()->isVisible(),
                 tab == InfoPages::Tab::GameHistory || tab == InfoPages::Tab::Unclaimed);
        QCOMPARE(panel->rules()->isVisible(), tab == InfoPages::Tab::Rules);
        QCOMPARE(panel->reportArea()->isVisible(), tab == InfoPages::Tab::Report);
    }
    // The rules page shows this game's page of the artwork.
    f.press(panel->tab(InfoPages::Tab::Rules));
    QVERIFY(panel->rules()->isDrawn());
    QVERIFY(!isBlank(grabStage(f.stage, QStringLiteral("rules-") + QString::number(int(game)))));
    QCOMPARE(panel->rules()->element(), InfoPanelView::rulesElement(game));

    f.press(panel->tab(InfoPages::Tab::Result));
    f.replyTo(
        kDraws,
        QJsonObject{{QStringLiteral("status"), true},
                    {QStringLiteral("data"),
                     QJsonArray{QJsonObject{{QStringLiteral("drawtime"), QStringLiteral("10:20")},
                                            {QStringLiteral("result"), 2},
                                            {QStringLiteral("double_bonus"), 1}}}}});
    QCOMPARE(panel->results()->list()->rowCount(), 1);
    QCOMPARE(panel->results()->list()->cell(0, 0), QStringLiteral("10:20"));
    grabStage(f.stage, QStringLiteral("infopanel-") + QString::number(int(game)));

    // Closing also empties the results, so a later opening does not begin with the old draws.
    f.press(findItem<IconButtonItem>(panel, QStringLiteral("closePanel")));
    QVERIFY(!panel->isVisible());
    QCOMPARE(panel->results()->list()->rowCount(), 0);
}

void TestInfoPanelView::reelPagesAndTheirRowButtons() {
    PanelFixture f(Screen::ReelGame);
    QVERIFY(!f.view.panel);
    f.pages().reelReprintButton().press();
    QVERIFY(f.view.historyFrame->isVisible());
    f.replyTo(kSummary, twoTickets());
    PageListItem* tickets = f.view.history->list();
    QCOMPARE(tickets->rowCount(), 2);
    // The row buttons come after the data columns, so the number of headings is the index of the
    // first button, PRINT, and print + 1 is the button next to it.
    const int print = int(f.pages().history().headings().size());
    QCOMPARE(tickets->cell(0, print), QStringLiteral("PRINT"));
    // A press elsewhere on a reel row does nothing; its PRINT reprints it.
    const int before = f.countOf(kPrintBet);
    f.pressRow(tickets, 0, 1);
    // There is no event to wait for when nothing should happen, so a short fixed wait gives a
    // wrong request time to show up.
    QTest::qWait(50);
    QCOMPARE(f.countOf(kPrintBet), before);
    f.pressRow(tickets, 0, print);
    QTRY_COMPARE(f.countOf(kPrintBet), before + 1);
    // The first request is refused, and the row buttons must still work: the next press has to
    // send a second one.
    f.replyTo(kPrintBet, refusal(QStringLiteral("msg"), QStringLiteral("no")));
    // The second button uses the same request path as PRINT. Pressing it in row 1 also shows that
    // the id comes from the pressed row, T-2, and not from the row used before.
    f.pressRow(tickets, 1, print + 1);
    QTRY_COMPARE(f.countOf(kPrintBet), before + 2);
    QCOMPARE(f.fakes.transport.request(f.lastOf(kPrintBet)).field(QStringLiteral("unique_id")),
             QStringLiteral("T-2"));
    f.press(findItem<IconButtonItem>(f.view.historyFrame, QStringLiteral("closePage")));
    QVERIFY(!f.view.historyFrame->isVisible());

    f.pages().reelResultButton().press();
    QVERIFY(f.view.resultsFrame->isVisible());
    f.replyTo(
        kDraws,
        QJsonObject{{QStringLiteral("status"), true},
                    {QStringLiteral("data"),
                     QJsonArray{QJsonObject{{QStringLiteral("drawtime"), QStringLiteral("10:20")},
                                            {QStringLiteral("result"), 11},
                                            {QStringLiteral("double_bonus"), 3}}}}});
    // Reel results count from zero in the reply and from one on the page, so 11 reads as 12; the
    // bonus 3 reads as 3X.
    QCOMPARE(f.view.results->list()->cell(0, 1), QStringLiteral("12"));
    QCOMPARE(f.view.results->list()->cell(0, 2), QStringLiteral("3X"));
    grabStage(f.stage, QStringLiteral("reel-results"));
}

void TestInfoPanelView::scrollButtonsMoveALongList() {
    PanelFixture f(Screen::WheelGame);
    f.press(f.view.infoButton);
    f.press(f.view.panel->tab(InfoPages::Tab::Result));
    QJsonArray draws;
    // Sixty rows are more than the list shows at once, which is what gives the scroll buttons
    // something to do.
    for (int i = 0; i < 60; ++i)
        draws.append(QJsonObject{{QStringLiteral("drawtime"), QString::number(i)},
                                 {QStringLiteral("result"), i % 10},
                                 {QStringLiteral("double_bonus"), 1}});
    f.replyTo(kDraws,
              QJsonObject{{QStringLiteral("status"), true}, {QStringLiteral("data"), draws}});
    PageListItem* list = f.view.results->list();
    QCOMPARE(list->rowCount(), 60);
    // Lets the list take in its new rows before the state of its buttons is read.
    QApplication::processEvents();
    QVERIFY(!list->upButton()->isArmed());
    QVERIFY(list->downButton()->isArmed());
    f.press(list->downButton());
    // One press down leaves the top, which arms the up button; one press up must lead all the way
    // back, where it rests again.
    QVERIFY(list->upButton()->isArmed());
    f.press(list->upButton());
    QVERIFY(!list->upButton()->isArmed());
}

void TestInfoPanelView::everyGameScreenOpensItsPagesFromItsOwnButton_data() {
    QTest::addColumn<Screen>("game");
    // Both text columns hold item names. RESULTS serves as the name of a button and of a page, so
    // the lookups in the test tell them apart by item type.
    QTest::addColumn<QString>("opener");  // the screen's own button
    QTest::addColumn<QString>("page");
    QTest::newRow("wheel: the header's Info")
        << Screen::WheelGame << QStringLiteral("info") << QStringLiteral("infoPanel");
    QTest::newRow("horse race: its INFO")
        << Screen::HorseRaceGame << QStringLiteral("INFO") << QStringLiteral("infoPanel");
    QTest::newRow("reel: INFO") << Screen::ReelGame << QStringLiteral("INFO")
                                << QStringLiteral("TICKETS");
    QTest::newRow("reel: REPRINT")
        << Screen::ReelGame << QStringLiteral("REPRINT") << QStringLiteral("TICKETS");
    QTest::newRow("reel: RESULTS")
        << Screen::ReelGame << QStringLiteral("RESULTS") << QStringLiteral("RESULTS");
}

void TestInfoPanelView::everyGameScreenOpensItsPagesFromItsOwnButton() {
    QFETCH(Screen, game);
    QFETCH(QString, opener);
    QFETCH(QString, page);
    ShellFixture f;
    TerminalWindow window(*f.shell, f.presentations(), Stage::Mode::Windowed);
    // The shell is started and the window exposed before any screen is entered; the view is
    // fetched only once the game is the current screen.
    f.start();
    QVERIFY(QTest::qWaitForWindowExposed(&window.stage()));
    f.toLobby();
    f.toGame(game);
    QGraphicsItem* screen = window.currentView();
    auto* button = findItem<ControlItem>(screen, opener);
    QVERIFY2(button && button->isVisible(), qPrintable(opener));
    // Only the wheel has the icon button named "info"; the other two screens must not have one, as
    // they open their pages with buttons of their own.
    QCOMPARE(findItem<IconButtonItem>(screen, QStringLiteral("info")) != nullptr,
             game == Screen::WheelGame);
    clickOn(window.stage(), button);
    auto* shown = findItem<PanelItem>(screen, page);
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    // Over everything the game screen shows.
    QVERIFY(!isBlank(grabStage(
        window.stage(), QStringLiteral("opened-") + opener + u'-' + QString::number(int(game)))));
    // Opening a page must also ask for its data: draws for the results page, the ticket summary
    // for the others, including the tabbed panel, which starts on history.
    QVERIFY(f.fakes.transport.countOf(page == QStringLiteral("RESULTS") ? kDraws : kSummary) > 0);
}

QTEST_MAIN(TestInfoPanelView)
#include "tst_infopanel.moc"
