// The terminal's shell against the stand-in game server: real requests over HTTPS with the
// server's own certificate trusted, real timers; only storage, sounds and the browser are fakes.
#include <QTest>
#include <memory>

#include "FakePlatform.h"
#include "RealTimeTerminal.h"
#include "StandInServer.h"
#include "app/GameScreenModel.h"
#include "app/LobbyModel.h"
#include "app/LoginModel.h"
#include "app/Shell.h"
#include "base/GameProfile.h"
#include "engine/GameRoundStatusModel.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kUser = QStringLiteral("operator1");
// The space, ampersand and equals sign have meanings of their own in form encoding, so the login
// succeeds only if the password reaches the server exactly as typed.
const QString kPassword = QStringLiteral("pa ss&word=1");

// A terminal on real time and a real network, and the operator's login.
struct Terminal : RealTimeTerminal {
    using RealTimeTerminal::RealTimeTerminal;

    // True means the attempt has ended, not that it was accepted: a refusal arms the button again,
    // a success leaves Login. Callers must check the screen themselves. The condition is tested
    // before any waiting, so this relies on press() disarming the button at once. False means 15
    // seconds passed with neither.
    bool logIn(const QString& user, const QString& password) {
        shell.login().userName().setText(user);
        shell.login().password().setText(password);
        shell.login().loginButton().press();
        return QTest::qWaitFor(
            [&] {
                return shell.login().loginButton().isArmed() ||
                       shell.currentScreen() != Screen::Login;
            },
            15000);
    }
};

}  // namespace

// One server process serves all the tests, while each test or data row builds its own Terminal, so
// no session carries over between them.
class TestTerminalFlow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
#ifndef VELMORA_SERVER_BIN
        // A skip inside initTestCase skips the remaining test functions too, so none of them runs
        // against a server that was not started.
        QSKIP("built without the stand-in server");
#endif
        QString error;
        // Each --user value is name:password:credit. The 2500 given here is the amount the lobby
        // and the game screens are compared with below.
        QVERIFY2(
            m_server.start(error, {QStringLiteral("--user"),
                                   kUser + u':' + kPassword + QStringLiteral(":2500"),
                                   QStringLiteral("--user"), QStringLiteral("blocked1:pw:100"),
                                   QStringLiteral("--block-user"), QStringLiteral("blocked1")}),
            qPrintable(error));
    }

    void loginLobbyGameAndBack_data() {
        QTest::addColumn<Screen>("game");
        QTest::newRow("wheel") << Screen::WheelGame;
        QTest::newRow("horse race") << Screen::HorseRaceGame;
        QTest::newRow("reel") << Screen::ReelGame;
    }

    void loginLobbyGameAndBack() {
        QFETCH(Screen, game);
        Terminal t(m_server);
        QVERIFY(t.logIn(kUser, kPassword));
        QCOMPARE(t.shell.currentScreen(), Screen::Lobby);
        QCOMPARE(t.shell.lobby().userName().text(), kUser);
        QCOMPARE(t.shell.lobby().balance().text(), QStringLiteral("2500"));
        QVERIFY(!t.shell.session().api.isEmpty());

        t.shell.lobby().gameIcon(game).press();
        QVERIFY(QTest::qWaitFor([&] { return t.shell.currentScreen() == game; }, 15000));
        const GameProfile& profile = *GameProfile::forScreen(game);
        GameRoundStatusModel& status = t.shell.game(game).roundStatus();
        // The lobby shows the plain number, but a game formats it with its own profile, so the
        // expected text is built from the same profile.
        QCOMPARE(status.balance().text(), profile.formatMoney(Points::whole(2500)));
        QVERIFY(!status.nextDraw().text().isEmpty());
        // The seeded round clock runs on real time: its text changes within two seconds.
        const QString before = status.clock().text();
        QVERIFY(QTest::qWaitFor([&] { return status.clock().text() != before; }, 2500));

        t.shell.game(game).close().press();
        QCOMPARE(t.shell.currentScreen(), Screen::Lobby);
    }

    void refusedLoginStaysOnLogin() {
        Terminal t(m_server);
        // logIn returns true here as well, since a refusal also ends the attempt.
        QVERIFY(t.logIn(kUser, QStringLiteral("wrong")));
        QCOMPARE(t.shell.currentScreen(), Screen::Login);
        QVERIFY(!t.shell.login().message().text().isEmpty());
        QVERIFY(t.shell.login().loginButton().isArmed());
    }

    void blockedUserIsSentBackToLogin() {
        Terminal t(m_server);
        QVERIFY(t.logIn(QStringLiteral("blocked1"), QStringLiteral("pw")));
        QCOMPARE(t.shell.currentScreen(), Screen::Lobby);
        // Waiting for the visit to change, not for Login itself, ends the wait on a move to any
        // screen; the comparison after it then names the screen reached.
        const VisitId lobbyVisit = t.shell.currentVisit();
        t.shell.lobby().gameIcon(Screen::WheelGame).press();
        QVERIFY(QTest::qWaitFor([&] { return t.shell.currentVisit() != lobbyVisit; }, 15000));
        QCOMPARE(t.shell.currentScreen(), Screen::Login);
    }

private:
    StandInServer m_server;
};

QTEST_GUILESS_MAIN(TestTerminalFlow)
#include "tst_terminalflow.moc"
