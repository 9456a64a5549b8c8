/*
 * Drives the lobby of a whole shell running on fake services: a test logs in, presses a game icon,
 * sends the start reply itself and checks the resulting screen, session and round. Since replies
 * arrive only when a test sends them, they can come late, out of order or after the lobby has been
 * left. Negative reply indexes count back from the newest request, so -1 answers the last press
 * and -2 the one before. A test with a _data partner runs once per row, with a fresh fixture for
 * each run.
 */
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include "ShellFixture.h"
#include "app/BalanceReportModel.h"
#include "app/ChangePasswordModel.h"

using namespace velmora;
using namespace velmora::test;

namespace {
QString json(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
}  // namespace

// Qt Test finds tests through the meta-object, so a new one has to be declared under private
// slots. A slot ending in _data only supplies rows.
class TestLobby : public QObject {
    Q_OBJECT
private slots:
    void setUpShowsSessionAndArmsControls();
    void everyPressSendsAStartRequest_data();
    void everyPressSendsAStartRequest();
    void acceptedStartSeedsGameAndOpensIt_data();
    void acceptedStartSeedsGameAndOpensIt();
    void startReplyCases_data();
    void startReplyCases();
    void onlyTheLastPressedIconActs();
    void doublePressOfOneIconOpensOnce();
    void replyAfterLeavingTheLobbyIsDropped();
    void replyFromAnEarlierLobbyVisitIsDropped();
    void clockOfAHiddenGameDoesNotAct();
    void windowButtons();
};

void TestLobby::setUpShowsSessionAndArmsControls() {
    ShellFixture f;
    f.start();
    QSignalSpy welcome(&f.lobby(), &LobbyModel::welcomeAnimationRequested);
    f.pressLogin();
    f.fakes.transport.reply(-1, acceptedLogin());
    QCOMPARE(welcome.count(), 1);
    QCOMPARE(f.lobby().welcome().text(), QStringLiteral("Welcome back"));
    QCOMPARE(f.lobby().userName().text(), QStringLiteral("shop7"));
    QCOMPARE(f.lobby().balance().text(), QStringLiteral("1500.5"));
    for (const GameProfile* profile : GameProfile::all())
        QVERIFY(f.lobby().gameIcon(profile->screen).isArmed());
    QVERIFY(!f.lobby().changePassword().panel().isShown());
    QVERIFY(f.lobby().changePassword().openButton().isArmed());
    QVERIFY(f.lobby().changePassword().changeButton().isArmed());
    QVERIFY(!f.lobby().balanceReport().page().isShown());
    QVERIFY(f.lobby().balanceReport().openButton().isArmed());
    QVERIFY(f.lobby().close().isArmed());
    QVERIFY(f.lobby().minimise().isArmed());

    // Coming back from a game plays the welcome again, on page 1.
    f.toGame(Screen::WheelGame);
    // A page other than 1 is set inside the game, so the check below shows that entering the lobby
    // resets it. The balance goes from the 1500.5 of the login to the 900 of the start reply.
    f.shell->paging().currentPage = 3;
    f.game(Screen::WheelGame).close().press();
    QCOMPARE(welcome.count(), 2);
    QCOMPARE(f.shell->paging().currentPage, 1);
    QCOMPARE(f.lobby().balance().text(), QStringLiteral("900"));
}

void TestLobby::everyPressSendsAStartRequest_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("gameId");
    QTest::newRow("wheel") << int(Screen::WheelGame) << QStringLiteral("5");
    QTest::newRow("horse race") << int(Screen::HorseRaceGame) << QStringLiteral("16");
    QTest::newRow("reel") << int(Screen::ReelGame) << QStringLiteral("32");
}

// No reply is sent between the presses, so the count of 2 shows that an icon stays usable while
// its request is open, unlike the login button, which disarms on its first press. The token is
// looked up in the query, the other two values among the fields.
void TestLobby::everyPressSendsAStartRequest() {
    QFETCH(int, game);
    QFETCH(QString, gameId);
    ShellFixture f;
    f.toLobby();
    f.lobby().gameIcon(Screen(game)).press();
    f.lobby().gameIcon(Screen(game)).press();
    QCOMPARE(f.fakes.transport.countOf(QStringLiteral("/game/startgame")), 2);
    const auto& request = f.fakes.transport.last();
    QCOMPARE(request.field(QStringLiteral("uid")), QStringLiteral("42"));
    QCOMPARE(request.field(QStringLiteral("game_id")), gameId);
    QCOMPARE(request.queryValue(QStringLiteral("api_token")), kToken);
}

void TestLobby::acceptedStartSeedsGameAndOpensIt_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("nextDraw");
    QTest::addColumn<int>("secondsLeft");
    // toGame is given 20, and the seconds left fit 120 less 20 for the wheel, 180 less 20 for the
    // horse race and 300 less 20 for the reel. The reel's round keeps the seconds of the draw
    // time, the other two store hours and minutes only.
    QTest::newRow("wheel") << int(Screen::WheelGame) << QStringLiteral("10:22") << 100;
    QTest::newRow("horse race") << int(Screen::HorseRaceGame) << QStringLiteral("10:22") << 160;
    QTest::newRow("reel, with seconds")
        << int(Screen::ReelGame) << QStringLiteral("10:22:00") << 280;
}

void TestLobby::acceptedStartSeedsGameAndOpensIt() {
    QFETCH(int, game);
    QFETCH(QString, nextDraw);
    QFETCH(int, secondsLeft);
    const Screen screen = Screen(game);
    ShellFixture f;
    f.toLobby();
    int ticks = 0;
    GameRoundState& round = f.shell->game(screen).roundState();
    round.addTickListener([&ticks](int) { ++ticks; });

    f.toGame(screen, 20);
    const Session& s = f.shell->session();
    QCOMPARE(s.balancePoints, Points::whole(900));
    QCOMPARE(s.gameCount, 77);
    QCOMPARE(s.nextDrawTime, nextDraw);
    QCOMPARE(round.nextDrawTime, nextDraw);
    QCOMPARE(round.secondsLeft, secondsLeft);
    QCOMPARE(round.lastResult, std::optional<QString>(QStringLiteral("3")));
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE(round.historyResults,
             (QStringList{QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("1")}));
    QCOMPARE(round.historyBonuses.size(), 3);
    QCOMPARE(round.historyTimes.size(), 3);
    QCOMPARE(round.horseBets.size(), screen == Screen::HorseRaceGame ? 2 : 0);
    // The expected text comes from the game's own profile, so the check holds whatever money
    // format that game uses.
    QCOMPARE(f.game(screen).roundStatus().balance().text(),
             GameProfile::forScreen(screen)->formatMoney(Points::whole(900)));
    QVERIFY(round.isClockRunning());
    QCOMPARE(f.game(screen).playerName().text(), QStringLiteral("shop7"));
    QCOMPARE(f.game(screen).gameNumber().text(), QStringLiteral("77"));

    // Time moves only through the fake scheduler. For the wheel, one second takes 100 to 99, and a
    // further 98 seconds take it to 1 with 99 ticks in all, stopping just before the round ends.
    f.fakes.scheduler.advance(1000);
    QCOMPARE(round.secondsLeft, secondsLeft - 1);
    QCOMPARE(ticks, 1);
    // What the round does at its end is the engine's; the seed only has to count it down.
    f.fakes.scheduler.advance(Millis((secondsLeft - 2) * 1000));
    QCOMPARE(round.secondsLeft, 1);
    QCOMPARE(ticks, secondsLeft - 1);
}

void TestLobby::startReplyCases_data() {
    QTest::addColumn<int>("failure");  // -1: the body arrives
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("message");

    const int lobby = int(Screen::Lobby);
    const QString m = QStringLiteral("message");
    // Two refusal texts are handled specially: a blocked game stays in the lobby with the server's
    // text replaced, and a blocked user goes to the login screen with the text as it came. The
    // other refusal stays in the lobby and shows the server's text.
    QTest::newRow("game blocked") << -1 << json(refusal(m, QStringLiteral("Game blocked"))) << lobby
                                  << QStringLiteral("Could Not Connect To Server");
    QTest::newRow("user blocked") << -1 << json(refusal(m, QStringLiteral("User blocked")))
                                  << int(Screen::Login) << QStringLiteral("User blocked");
    QTest::newRow("other refusal") << -1 << json(refusal(m, QStringLiteral("Closed for today")))
                                   << lobby << QStringLiteral("Closed for today");
    // A text "true" is neither an acceptance nor a refusal here, so the lobby stays open with its
    // own message. Text that isn't JSON, or a reply whose draw time or credit can't be used, sends
    // the player back to the login screen.
    QJsonObject textStatus = startReply(Screen::WheelGame);
    textStatus.insert(QStringLiteral("status"), QStringLiteral("true"));
    const QString unreadable =
        QStringLiteral("ROTAVO PRO could not be started: the server's reply could not be read.");
    const QString logInAgain =
        QStringLiteral("The server's reply could not be read. Please log in again.");
    QTest::newRow("status neither true nor false") << -1 << json(textStatus) << lobby << unreadable;
    QTest::newRow("not JSON") << -1 << QStringLiteral("{oops") << int(Screen::Login) << logInAgain;
    QJsonObject noDraw = startReply(Screen::WheelGame);
    noDraw.remove(QStringLiteral("singlepronextdraw"));
    QTest::newRow("next draw missing") << -1 << json(noDraw) << int(Screen::Login) << logInAgain;
    // The five characters 10:22 are refused although that is what the wheel's round stores after a
    // good reply, so the length is checked on the text as sent, before it is cut for the round.
    QJsonObject shortDraw = startReply(Screen::WheelGame);
    shortDraw.insert(QStringLiteral("singlepronextdraw"), QStringLiteral("10:22"));
    QTest::newRow("next draw too short")
        << -1 << json(shortDraw) << int(Screen::Login) << logInAgain;
    QJsonObject noCredit = startReply(Screen::WheelGame);
    noCredit.insert(QStringLiteral("usercredit"), QStringLiteral("lots"));
    QTest::newRow("credit not a number")
        << -1 << json(noCredit) << int(Screen::Login) << logInAgain;
    QTest::newRow("network error") << int(RequestOutcome::Kind::NetworkError) << QString() << lobby
                                   << QStringLiteral("Network Error!!!");
    QTest::newRow("security error") << int(RequestOutcome::Kind::SecurityError) << QString()
                                    << lobby << QStringLiteral("Network Error!!!");
}

void TestLobby::startReplyCases() {
    QFETCH(int, failure);
    QFETCH(QString, body);
    QFETCH(int, screen);
    QFETCH(QString, message);

    ShellFixture f;
    f.toLobby();
    f.lobby().gameIcon(Screen::WheelGame).press();
    if (failure >= 0)
        f.fakes.transport.fail(-1, RequestOutcome::Kind(failure));
    else
        f.fakes.transport.replyText(-1, body);
    QCOMPARE(int(f.shell->currentScreen()), screen);
    QVERIFY(!f.shell->game(Screen::WheelGame).roundState().isClockRunning());
    if (screen == int(Screen::Login))
        QCOMPARE(f.shell->login().message().text(), message);
    if (screen == int(Screen::Lobby)) {
        QCOMPARE(f.lobby().message().text(), message);
        QCOMPARE(f.shell->session().balancePoints, Points::fromHundredths(150050));
        QVERIFY(f.lobby().gameIcon(Screen::WheelGame).isArmed());
    }
}

// A reply is matched against the icon pressed last, not against the order of arrival. The credits
// 111 and 222 tell which reply was applied, and for the reel 300 less 100 leaves 200 seconds.
void TestLobby::onlyTheLastPressedIconActs() {
    ShellFixture f;
    f.toLobby();
    f.lobby().gameIcon(Screen::WheelGame).press();
    f.lobby().gameIcon(Screen::ReelGame).press();

    // The wheel's reply comes first: it must not seed anything nor open the wheel.
    f.fakes.transport.reply(-2, startReply(Screen::WheelGame, 20, 111));
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    QCOMPARE(f.shell->session().balancePoints, Points::fromHundredths(150050));
    QCOMPARE(f.shell->session().gameCount, 0);
    QVERIFY(!f.shell->game(Screen::WheelGame).roundState().isClockRunning());
    QVERIFY(f.shell->game(Screen::WheelGame).roundState().historyResults.isEmpty());

    f.fakes.transport.reply(-1, startReply(Screen::ReelGame, 100, 222));
    QCOMPARE(f.shell->currentScreen(), Screen::ReelGame);
    QCOMPARE(f.shell->session().balancePoints, Points::whole(222));
    QCOMPARE(f.shell->game(Screen::ReelGame).roundState().secondsLeft, 200);

    // A refusal for the icon pressed before is dropped too.
    ShellFixture g;
    g.toLobby();
    g.lobby().gameIcon(Screen::WheelGame).press();
    g.lobby().gameIcon(Screen::HorseRaceGame).press();
    g.fakes.transport.reply(-2, refusal(QStringLiteral("message"), QStringLiteral("User blocked")));
    QCOMPARE(g.shell->currentScreen(), Screen::Lobby);
    QVERIFY(g.lobby().message().text().isEmpty());
}

// Both replies belong to the icon pressed last, so the first to arrive opens the game although it
// answers the older press. The spy is created in the lobby and therefore counts just the change to
// the game. With 30 the round gets 180 less 30, or 150 seconds; applying the second reply would
// give 120 and a balance of 700.
void TestLobby::doublePressOfOneIconOpensOnce() {
    ShellFixture f;
    f.toLobby();
    f.lobby().gameIcon(Screen::HorseRaceGame).press();
    f.lobby().gameIcon(Screen::HorseRaceGame).press();
    QSignalSpy changes(f.shell.get(), &Shell::screenChanged);
    f.fakes.transport.reply(-2, startReply(Screen::HorseRaceGame, 30, 500));
    QCOMPARE(f.shell->currentScreen(), Screen::HorseRaceGame);
    QCOMPARE(f.shell->game(Screen::HorseRaceGame).roundState().secondsLeft, 150);

    // The second reply arrives on the game screen: it neither reseeds nor changes the screen.
    f.fakes.transport.reply(-1, startReply(Screen::HorseRaceGame, 60, 700));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(f.shell->game(Screen::HorseRaceGame).roundState().secondsLeft, 150);
    QCOMPARE(f.shell->session().balancePoints, Points::whole(500));
}

void TestLobby::replyAfterLeavingTheLobbyIsDropped() {
    ShellFixture f;
    f.toLobby();
    f.lobby().gameIcon(Screen::WheelGame).press();
    f.shell->enterScreen(Screen::Login);
    f.fakes.transport.reply(-1, startReply(Screen::WheelGame));
    QCOMPARE(f.shell->currentScreen(), Screen::Login);
    QVERIFY(!f.shell->game(Screen::WheelGame).roundState().isClockRunning());
}

// Both presses are on the same icon and the lobby is showing again when the old reply lands, so
// neither the icon nor the current screen can tell that it is stale. Only the visit can. Its
// credit of 1 must not replace the 900 seeded when the game opened.
void TestLobby::replyFromAnEarlierLobbyVisitIsDropped() {
    ShellFixture f;
    f.toLobby();
    f.lobby().gameIcon(Screen::WheelGame).press();  // its reply is slow
    f.toGame(Screen::WheelGame);                    // the second press's reply opens the game
    f.game(Screen::WheelGame).close().press();      // back in the lobby: a new visit
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);

    f.fakes.transport.reply(f.fakes.transport.indexesOf(QStringLiteral("/game/startgame")).first(),
                            startReply(Screen::WheelGame, 5, 1));
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    QVERIFY(!f.shell->game(Screen::WheelGame).roundState().isClockRunning());
    QCOMPARE(f.shell->session().balancePoints, Points::whole(900));
}

// The wheel's clock is started by hand in the lobby and keeps running behind the horse race. Five
// seconds take it from 30 to 25 without calling the listener, so tick counts can't be used to work
// out the time of a game that isn't showing.
void TestLobby::clockOfAHiddenGameDoesNotAct() {
    ShellFixture f;
    f.toLobby();
    int wheelTicks = 0;
    f.shell->game(Screen::WheelGame).roundState().addTickListener([&wheelTicks](int) {
        ++wheelTicks;
    });
    f.shell->game(Screen::WheelGame).roundState().startClock(f.fakes.scheduler, 30);
    f.toGame(Screen::HorseRaceGame);
    f.fakes.scheduler.advance(5000);
    QCOMPARE(wheelTicks, 0);
    QCOMPARE(f.shell->game(Screen::WheelGame).roundState().secondsLeft, 25);  // it still counts
}

void TestLobby::windowButtons() {
    ShellFixture f;
    f.toLobby();
    QSignalSpy quit(f.shell.get(), &Shell::quitRequested);
    QSignalSpy minimise(f.shell.get(), &Shell::minimizeRequested);
    f.lobby().minimise().press();
    QCOMPARE(minimise.count(), 1);
    f.lobby().close().press();
    QCOMPARE(quit.count(), 1);
    f.toGame(Screen::WheelGame);
    f.game(Screen::WheelGame).minimise().press();
    QCOMPARE(minimise.count(), 2);
    f.game(Screen::WheelGame).close().press();  // a game's close returns to the lobby
    QCOMPARE(quit.count(), 1);
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
}

// The test runs on QCoreApplication and needs no display. The moc include that follows is required
// because the Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_GUILESS_MAIN(TestLobby)
#include "tst_lobby.moc"
