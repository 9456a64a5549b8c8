/*
 * Tests what a game screen does on entry, on closing and when the operator switches straight to
 * another game, with the whole shell running over fakes for the network, the sounds and the clock.
 * A test brings the fixture to the lobby, enters a game, presses its controls and then reads back
 * the shown screen, its messages and what the fakes recorded. Time is moved by advancing the fake
 * scheduler and replies are handed in by the test, so the state between a request and its reply
 * can be checked too. Each test builds its own fixture, so none depends on another having run.
 */
#include <QJsonDocument>
#include <QTest>

#include "ShellFixture.h"
#include "pages/DatePickerModel.h"

using namespace velmora;
using namespace velmora::test;

class TestGameScreen : public QObject {
    Q_OBJECT
private slots:
    void setUpShowsPlayerAndArmsControls();
    void closeSequenceRunsItsStepsInOrder();
    void closeStopsClockAndSounds();
    void leavingForLoginStopsTheGame();
    void switchOpensTheOtherGame();
    void switchOnlyWhileBettingIsOpen();
    void failedSwitch_data();
    void failedSwitch();
    void switchReplyAfterClosingIsDropped();
    void horseRaceEntryLoadsItsSounds();
    void entryBanner_data();
    void entryBanner();
};

void TestGameScreen::setUpShowsPlayerAndArmsControls() {
    ShellFixture f;
    f.toLobby();
    // These three values are left over from the lobby on purpose: entering a game has to clear
    // them, which the last three checks confirm.
    f.shell->selectedTicket() = QStringLiteral("T-9");
    f.shell->salesReport().fromDate = QStringLiteral("05/03/2026 00:00:00");
    f.shell->paging().totalPages = 7;
    f.toGame(Screen::WheelGame);
    GameScreenModel& game = f.game(Screen::WheelGame);
    QCOMPARE(game.playerName().text(), QStringLiteral("shop7"));
    QCOMPARE(game.gameNumber().text(), QStringLiteral("77"));
    QVERIFY(!game.loadingPage().isShown());
    QVERIFY(game.close().isArmed());
    QVERIFY(game.minimise().isArmed());
    QVERIFY(game.isBettingOpen());
    QVERIFY(game.switchIcon(Screen::HorseRaceGame).isArmed());
    QVERIFY(game.switchIcon(Screen::ReelGame).isArmed());
    // The list leaves out the game being played and keeps a fixed order, since QCOMPARE on lists
    // compares position by position.
    QCOMPARE(game.switchTargets(), (QList<Screen>{Screen::HorseRaceGame, Screen::ReelGame}));
    QVERIFY(!f.shell->selectedTicket());
    QVERIFY(f.shell->salesReport().isEmpty());
    // Paging goes back from 7 to one page, not to zero.
    QCOMPARE(f.shell->paging().totalPages, 1);
}

void TestGameScreen::closeSequenceRunsItsStepsInOrder() {
    ShellFixture f;
    f.toLobby();
    GameScreenModel& game = f.game(Screen::HorseRaceGame);
    // Hooks are added to every step list, each writing its name here, so the final list shows the
    // order in which the close sequence called them.
    QStringList order;
    DatePickerModel picker;
    game.datePickers().append(&picker);
    auto& steps = game.closeSteps();
    steps.stopFrameWork.push_back([&] { order << QStringLiteral("frames"); });
    steps.rewind.push_back([&] { order << QStringLiteral("rewind"); });
    steps.closePages.push_back([&] {
        order << QStringLiteral("pages");
        // By the time pages are closed, open date pickers must be shut and betting closed. A
        // failed QVERIFY here returns from the lambda alone, so the sequence still runs on, but
        // the test is marked as failed.
        QVERIFY(!picker.isOpen());
        QVERIFY(!game.isBettingOpen());
    });
    steps.horseRaceCleanup.push_back([&] { order << QStringLiteral("track"); });
    steps.stopTimers.push_back([&] {
        order << QStringLiteral("timers");
        // The round clock has to be stopped before the hooks of this last step run.
        QVERIFY(!f.shell->game(Screen::HorseRaceGame).roundState().isClockRunning());
    });
    f.toGame(Screen::HorseRaceGame);
    // Opened by hand, so that the check in the pages step has an open picker to find closed.
    picker.toggleDropDown();
    // Counted after entry, so stops made while getting here do not matter; closing must add
    // exactly one.
    const int stops = f.fakes.sounds.stopAllCount;

    game.close().press();
    QCOMPARE(order, (QStringList{QStringLiteral("frames"), QStringLiteral("rewind"),
                                 QStringLiteral("pages"), QStringLiteral("track"),
                                 QStringLiteral("timers")}));
    QCOMPARE(f.fakes.sounds.stopAllCount, stops + 1);
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
}

void TestGameScreen::closeStopsClockAndSounds() {
    ShellFixture f;
    f.toLobby();
    int ticks = 0;
    // The listener is added before entry so that it hears the clock from its start.
    f.shell->game(Screen::ReelGame).roundState().addTickListener([&ticks](int) { ++ticks; });
    f.toGame(Screen::ReelGame);
    f.fakes.scheduler.advance(2000);
    // The round clock ticks once a second: 2000 ms give two ticks.
    QCOMPARE(ticks, 2);
    const int stops = f.fakes.sounds.stopAllCount;
    f.game(Screen::ReelGame).close().press();
    QVERIFY(!f.shell->game(Screen::ReelGame).roundState().isClockRunning());
    QCOMPARE(f.fakes.sounds.stopAllCount, stops + 1);
    // Ten more seconds would bring ten more ticks if a timer had outlived the close.
    f.fakes.scheduler.advance(10000);
    QCOMPARE(ticks, 2);
}

void TestGameScreen::leavingForLoginStopsTheGame() {
    ShellFixture f;
    f.toLobby();
    int closes = 0;
    f.game(Screen::WheelGame).closeSteps().stopFrameWork.push_back([&closes] { ++closes; });
    f.toGame(Screen::WheelGame);
    const int stops = f.fakes.sounds.stopAllCount;
    // The screen is changed directly, without the close control, and the close sequence must still
    // run, once.
    f.shell->enterScreen(Screen::Login);  // e.g. an expired purchase
    QCOMPARE(closes, 1);
    QCOMPARE(f.fakes.sounds.stopAllCount, stops + 1);
}

void TestGameScreen::switchOpensTheOtherGame() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame);
    GameScreenModel& wheel = f.game(Screen::WheelGame);
    const int stops = f.fakes.sounds.stopAllCount;
    wheel.switchIcon(Screen::ReelGame).press();

    // Until the server answers, the wheel stays the current screen behind its loading page,
    // although its clock and sounds have already stopped. The other switch icon is disarmed, so a
    // second press cannot ask for another game meanwhile.
    QCOMPARE(f.shell->currentScreen(), Screen::WheelGame);
    QVERIFY(wheel.loadingPage().isShown());
    QVERIFY(!f.shell->game(Screen::WheelGame).roundState().isClockRunning());
    QCOMPARE(f.fakes.sounds.stopAllCount, stops + 1);
    QVERIFY(!wheel.switchIcon(Screen::HorseRaceGame).isArmed());
    QCOMPARE(f.fakes.transport.last().path(), QStringLiteral("/game/startgame"));
    QCOMPARE(f.fakes.transport.last().field(QStringLiteral("game_id")), QStringLiteral("32"));

    f.fakes.transport.reply(-1, startReply(Screen::ReelGame, 10, 321));
    QCOMPARE(f.shell->currentScreen(), Screen::ReelGame);
    QVERIFY(!f.game(Screen::ReelGame).loadingPage().isShown());
    QVERIFY(f.shell->game(Screen::ReelGame).roundState().isClockRunning());
    // The balance comes from the start reply, so 321 there becomes 321 whole points in the
    // session.
    QCOMPARE(f.shell->session().balancePoints, Points::whole(321));
    QCOMPARE(f.fakes.sounds.stopAllCount, stops + 1);  // the close sequence ran once
}

void TestGameScreen::switchOnlyWhileBettingIsOpen() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::HorseRaceGame);
    GameScreenModel& horse = f.game(Screen::HorseRaceGame);
    horse.setBettingOpen(false);
    const int requests = f.fakes.transport.count();
    horse.switchIcon(Screen::WheelGame).press();
    // Calling the method directly shows that the refusal does not rest on the icon being disarmed
    // alone.
    horse.switchGame(Screen::WheelGame);
    QCOMPARE(f.fakes.transport.count(), requests);
    QVERIFY(!horse.loadingPage().isShown());
    // A refused switch must leave the running round untouched.
    QVERIFY(f.shell->game(Screen::HorseRaceGame).roundState().isClockRunning());
    QVERIFY(horse.close().isArmed());  // closing works at any time

    horse.setBettingOpen(true);
    horse.switchIcon(Screen::WheelGame).press();
    QCOMPARE(f.fakes.transport.count(), requests + 1);

    // Not on a screen that is not shown.
    ShellFixture g;
    g.toLobby();
    // With betting set open, the only reason left to refuse is that the reel game is not the shown
    // screen.
    g.game(Screen::ReelGame).setBettingOpen(true);
    g.game(Screen::ReelGame).switchGame(Screen::WheelGame);
    QCOMPARE(g.fakes.transport.countOf(QStringLiteral("/game/startgame")), 0);
}

void TestGameScreen::failedSwitch_data() {
    // Each row gives either a transport failure or a reply body, with the screen the operator must
    // land on and the text shown there.
    QTest::addColumn<int>("failure");  // -1: the body arrives
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("message");
    const QString m = QStringLiteral("message");
    QTest::newRow("network error") << int(RequestOutcome::Kind::NetworkError) << QJsonObject()
                                   << int(Screen::Lobby) << QStringLiteral("Network Error!!!");
    // This refusal is not passed on as it stands: the lobby shows a connection message instead.
    // Other refusals, as in the next row, show the server's own words.
    QTest::newRow("game blocked") << -1 << refusal(m, QStringLiteral("Game blocked"))
                                  << int(Screen::Lobby)
                                  << QStringLiteral("Could Not Connect To Server");
    QTest::newRow("other refusal") << -1 << refusal(m, QStringLiteral("Maintenance"))
                                   << int(Screen::Lobby) << QStringLiteral("Maintenance");
    // A blocked user is sent to the login screen, while a blocked game only leads back to the
    // lobby.
    QTest::newRow("user blocked") << -1 << refusal(m, QStringLiteral("User blocked"))
                                  << int(Screen::Login) << QStringLiteral("User blocked");
    // A true status without the rest of the start data counts as unreadable and ends at the login
    // screen.
    QTest::newRow("not handled")
        << -1 << QJsonObject{{QStringLiteral("status"), true}} << int(Screen::Login)
        << QStringLiteral("The server's reply could not be read. Please log in again.");
    // The status must be a JSON boolean. The string "true" is not accepted as success, and here
    // the operator stays logged in and is told which game did not start.
    QTest::newRow("status neither true nor false")
        << -1 << QJsonObject{{QStringLiteral("status"), QStringLiteral("true")}}
        << int(Screen::Lobby)
        << QStringLiteral("HORSE RACE could not be started: the server's reply could not be read.");
}

void TestGameScreen::failedSwitch() {
    QFETCH(int, failure);
    QFETCH(QJsonObject, body);
    QFETCH(int, screen);
    QFETCH(QString, message);
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame);
    f.game(Screen::WheelGame).switchIcon(Screen::HorseRaceGame).press();
    // Kinds are stored as int from zero up, which leaves -1 free to mean that the body is
    // delivered.
    if (failure >= 0)
        f.fakes.transport.fail(-1, RequestOutcome::Kind(failure));
    else
        f.fakes.transport.reply(-1, body);
    QCOMPARE(int(f.shell->currentScreen()), screen);
    // Whatever went wrong, the target game's clock must not have been started.
    QVERIFY(!f.shell->game(Screen::HorseRaceGame).roundState().isClockRunning());
    if (screen == int(Screen::Login))
        QCOMPARE(f.shell->login().message().text(), message);
    if (screen == int(Screen::Lobby)) {
        QCOMPARE(f.lobby().message().text(), message);
        // The icon has to answer again, or the operator could not retry the game after a failure.
        QVERIFY(f.lobby().gameIcon(Screen::HorseRaceGame).isArmed());
    }
}

void TestGameScreen::switchReplyAfterClosingIsDropped() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame);
    f.game(Screen::WheelGame).switchIcon(Screen::HorseRaceGame).press();
    f.game(Screen::WheelGame).close().press();  // the operator gives up waiting
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    // The reply is a good one, yet it must neither open the game nor start its clock, because
    // closing the wheel ended the wait for it.
    f.fakes.transport.reply(-1, startReply(Screen::HorseRaceGame));
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    QVERIFY(!f.shell->game(Screen::HorseRaceGame).roundState().isClockRunning());
}

void TestGameScreen::horseRaceEntryLoadsItsSounds() {
    ShellFixture f;
    f.toLobby();
    // One load so far, for the login sounds: reaching the lobby has not asked for another set.
    QCOMPARE(f.fakes.sounds.loads, QList<QList<SoundRole>>{loginSoundRoles()});
    f.toGame(Screen::HorseRaceGame);
    QCOMPARE(f.fakes.sounds.loads.last(), horseRaceSoundRoles());
}

void TestGameScreen::entryBanner_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("banner");
    QTest::newRow("wheel: none") << int(Screen::WheelGame) << QString();
    QTest::newRow("horse race: none") << int(Screen::HorseRaceGame) << QString();
    // The time limit in the row name is checked by the test in two steps, at 1499 ms and at 1500
    // ms.
    QTest::newRow("reel: its rules for 1.5 s") << int(Screen::ReelGame) << "PLay 10 - Win 110";
}

void TestGameScreen::entryBanner() {
    QFETCH(int, game);
    QFETCH(QString, banner);
    const Screen screen = Screen(game);
    ShellFixture f;
    f.toLobby();
    f.toGame(screen);
    TextValue& shown = f.round(screen).entryBanner();
    QCOMPARE(shown.text(), banner);
    f.fakes.scheduler.advance(1499);
    QCOMPARE(shown.text(), banner);
    f.fakes.scheduler.advance(1);
    QCOMPARE(shown.text(), QString());

    // Left while it shows, it goes with the screen; the next entry shows it its full time, the
    // last visit's timer taking nothing away.
    f.game(screen).close().press();
    f.toGame(screen);
    // Leaving after 1000 ms of the second visit leaves 500 ms on its banner timer. If that timer
    // survived, it would clear the banner 500 ms into the third visit, and the check at 1000 ms
    // would fail.
    f.fakes.scheduler.advance(1000);
    f.game(screen).close().press();
    QCOMPARE(shown.text(), QString());
    f.toGame(screen);
    f.fakes.scheduler.advance(1000);
    QCOMPARE(shown.text(), banner);
    f.fakes.scheduler.advance(500);
    QCOMPARE(shown.text(), QString());
}

// No GUI application is needed, since the tests work on models and not on widgets.
QTEST_GUILESS_MAIN(TestGameScreen)
#include "tst_gamescreen.moc"
