// Replies lost after the server carried a request out: the stand-in server handles and commits
// the request, then closes the connection without a word (--fault-drop-after). Each press must
// reach the server exactly once, whatever the terminal's HTTP layer would like to try again, and
// the terminal takes the failure path of the operation. The server's own ledger, read by a second
// client, tells how often it sold, paid or cancelled.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

#include "FakePlatform.h"
#include "RealTimeTerminal.h"
#include "StandInServer.h"
#include "app/GameScreenModel.h"
#include "app/LobbyModel.h"
#include "app/LoginModel.h"
#include "app/Shell.h"
#include "base/GameProfile.h"
#include "engine/BettingBoard.h"
#include "engine/ClaimBox.h"
#include "engine/GameRound.h"
#include "engine/OutcomeNotice.h"
#include "engine/TicketOperations.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kUser = QStringLiteral("lost1");
const QString kPassword = QStringLiteral("lost-pw");
constexpr int kWaitMs = 20000;

// A second client of the same user, beside the terminal: buys tickets for the terminal to claim
// or cancel and reads the server's ledger.
class Inspector {
public:
    explicit Inspector(const StandInServer& server)
        : m_transport({server.certificate()}, 10000), m_base(server.base()) {}

    QJsonObject post(const QString& path, const QList<std::pair<QString, QString>>& fields) {
        QUrlQuery form;
        for (const auto& [name, value] : fields)
            form.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
        const QString query = path == QLatin1StringView("/game/gamelogin")
                                  ? QStringLiteral("?0.5")
                                  : QStringLiteral("?api_token=") + m_token;
        std::optional<RequestOutcome> result;
        m_transport.post(QUrl(QStringLiteral("https://") + m_base + path + query),
                         form.toString(QUrl::FullyEncoded).toUtf8(), Connection::Fresh,
                         [&result](RequestOutcome outcome) { result = std::move(outcome); });
        if (!QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs) || !result->completed())
            return {};
        return QJsonDocument::fromJson(result->body.toUtf8()).object();
    }

    bool logIn() {
        const QJsonObject reply = post(QStringLiteral("/game/gamelogin"),
                                       {{QStringLiteral("username"), kUser},
                                        {QStringLiteral("password"), kPassword},
                                        {QStringLiteral("store_id"), QStringLiteral("x1y2")},
                                        {QStringLiteral("dev"), QStringLiteral("2")}});
        m_token = reply.value(QLatin1StringView("api_token")).toString();
        m_uid = QString::number(reply.value(QLatin1StringView("userid")).toInteger());
        return !m_token.isEmpty();
    }

    // A wheel ticket of 10 on every number: whatever is drawn, it wins.
    QString buyWinningWheelTicket() {
        const QJsonObject reply =
            post(QStringLiteral("/game/playbet"),
                 {{QStringLiteral("uid"), m_uid},
                  {QStringLiteral("game_id"), QStringLiteral("5")},
                  {QStringLiteral("dev"), QStringLiteral("2")},
                  {QStringLiteral("print_stat"), QStringLiteral("1")},  // no automatic claim
                  {QStringLiteral("bet_values"), QStringLiteral("[10,10,10,10,10,10,10,10,10,10]")},
                  {QStringLiteral("current_balance"), QStringLiteral("2400")},
                  {QStringLiteral("total_bet"), QStringLiteral("100")},
                  {QStringLiteral("house"), QStringLiteral("true")}});
        return reply.value(QLatin1StringView("unique_id")).toString();
    }

    // A claim or cancel of a ticket that does not exist: refused, and counted by the server's
    // every-Nth fault, so that the terminal's request is the second.
    bool refusedTicketOperation(const QString& path) {
        const QJsonObject reply = post(path, {{QStringLiteral("uid"), m_uid},
                                              {QStringLiteral("game_id"), QStringLiteral("5")},
                                              {QStringLiteral("dev"), QStringLiteral("2")},
                                              {QStringLiteral("unique_id"), QStringLiteral("0")}});
        return reply.value(QLatin1StringView("status")) == QJsonValue(false);
    }

    // The rows of the user's credit ledger of one type ("Bet", "Claim", "Cancel").
    int ledgerRows(const QString& type) {
        const QJsonObject reply =
            post(QStringLiteral("/game/transaction"),
                 {{QStringLiteral("dt1"), QString()}, {QStringLiteral("dt2"), QString()}});
        int count = 0;
        for (const QJsonValue& value : reply.value(QLatin1StringView("type")).toArray())
            count += value.toString() == type ? 1 : 0;
        return count;
    }

private:
    NetworkTransport m_transport;
    QString m_base;
    QString m_token;
    QString m_uid;
};

// The stand-in server with the user, the wheel's round placed roundElapsed seconds in, and every
// request to path handled and then left without a reply (every Nth, from the Nth on).
bool startServer(StandInServer& server, const QString& path, int roundElapsed, int every = 1) {
    QString error;
    const bool started = server.start(
        error,
        {QStringLiteral("--user"), kUser + u':' + kPassword + QStringLiteral(":2500"),
         QStringLiteral("--round-elapsed"), QStringLiteral("5:") + QString::number(roundElapsed),
         QStringLiteral("--fault-drop-after"), QString::number(every),
         QStringLiteral("--fault-path"), path});
    if (!started)
        qWarning("%s", qPrintable(error));
    return started;
}

// The operator was told that the operation may have gone through.
bool told(RealTimeTerminal& t, UncertainOperation operation) {
    const OutcomeNotice& notice = t.shell.outcomeNotice();
    return notice.outcomes().size() == 1 && notice.outcomes().first().operation == operation &&
           notice.outcomes().first().game == Screen::WheelGame;
}

bool logIn(RealTimeTerminal& t) {
    t.shell.login().userName().setText(kUser);
    t.shell.login().password().setText(kPassword);
    t.shell.login().loginButton().press();
    return QTest::qWaitFor([&] { return t.shell.currentScreen() == Screen::Lobby; }, kWaitMs);
}

bool openWheelWithBettingOpen(RealTimeTerminal& t) {
    t.shell.lobby().gameIcon(Screen::WheelGame).press();
    return QTest::qWaitFor(
        [&] {
            return t.shell.currentScreen() == Screen::WheelGame &&
                   t.shell.game(Screen::WheelGame).round().isBettingOpen();
        },
        kWaitMs);
}

}  // namespace

class TestLostReplies : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
#ifndef VELMORA_SERVER_BIN
        QSKIP("built without the stand-in server");
#endif
    }

    void betIsSoldOnce() {
        StandInServer server;
        QVERIFY(startServer(server, QStringLiteral("/game/playbet"), 0));
        RealTimeTerminal t(server);
        QVERIFY(logIn(t));
        QVERIFY(openWheelWithBettingOpen(t));
        GameRound& round = t.shell.game(Screen::WheelGame).round();
        BettingBoard& board = round.board();
        board.chip(int(GameProfile::wheel().chipValues.indexOf(10))).press();
        board.position(3).press();
        board.betCommand().press();
        QVERIFY(round.buySend());

        // A purchase that failed closes the game screen.
        QVERIFY(QTest::qWaitFor([&] { return t.shell.currentScreen() == Screen::Lobby; }, kWaitMs));
        QVERIFY(told(t, UncertainOperation::Sale));
        Inspector inspector(server);
        QVERIFY(inspector.logIn());
        QCOMPARE(inspector.ledgerRows(QStringLiteral("Bet")), 1);
    }

    void claimIsPaidOnce() {
        // The wheel's draw 8 s away: the ticket is bought before sales close, drawn, and then
        // claimed in the next round.
        // Every second claim is left without a reply: the inspector's refused one is the first,
        // the terminal's the second; were it sent again, the third would be answered "already
        // claimed" and the terminal would show that instead of its failure path.
        StandInServer server;
        QVERIFY(startServer(server, QStringLiteral("/game/claimbet"), 112, 2));
        Inspector inspector(server);
        QVERIFY(inspector.logIn());
        QVERIFY(inspector.refusedTicketOperation(QStringLiteral("/game/claimbet")));
        const QString ticketId = inspector.buyWinningWheelTicket();
        QVERIFY(!ticketId.isEmpty());

        RealTimeTerminal t(server);
        QVERIFY(logIn(t));
        QVERIFY(openWheelWithBettingOpen(t));
        QVERIFY(t.shell.game(Screen::WheelGame).round().timeRemaining() > 100);  // the next round
        ClaimBox& claimBox = t.shell.game(Screen::WheelGame).claimBox();
        claimBox.ticketId().setText(ticketId);
        claimBox.claim().press();
        QCOMPARE(t.shell.game(Screen::WheelGame).ticketOperations().pending(),
                 TicketOperations::Kind::Claim);

        // A claim that failed closes the game screen.
        QVERIFY(QTest::qWaitFor([&] { return t.shell.currentScreen() == Screen::Lobby; }, kWaitMs));
        QVERIFY(told(t, UncertainOperation::Claim));
        QCOMPARE(inspector.ledgerRows(QStringLiteral("Claim")), 1);
    }

    void cancelHappensOnce() {
        // As for the claim: the terminal's cancel is the second, left without a reply.
        StandInServer server;
        QVERIFY(startServer(server, QStringLiteral("/game/deletebet"), 0, 2));
        Inspector inspector(server);
        QVERIFY(inspector.logIn());
        QVERIFY(inspector.refusedTicketOperation(QStringLiteral("/game/deletebet")));
        const QString ticketId = inspector.buyWinningWheelTicket();
        QVERIFY(!ticketId.isEmpty());

        RealTimeTerminal t(server);
        QVERIFY(logIn(t));
        QVERIFY(openWheelWithBettingOpen(t));
        TicketOperations& operations = t.shell.game(Screen::WheelGame).ticketOperations();
        QVERIFY(operations.cancelTicket(ticketId));

        // A cancel that failed keeps the screen, and no refusal is shown for it.
        QVERIFY(QTest::qWaitFor([&] { return !operations.isBusy(); }, kWaitMs));
        QCOMPARE(t.shell.currentScreen(), Screen::WheelGame);
        QVERIFY(operations.historyMessage().text().isEmpty());
        QVERIFY(told(t, UncertainOperation::Cancel));
        QCOMPARE(inspector.ledgerRows(QStringLiteral("Cancel")), 1);
    }

    void loginIsSentOnce() {
        // Every second login is left without a reply: the inspector's is the first, the
        // terminal's press the second. Were it sent again, the third would be answered and the
        // terminal would be let in.
        StandInServer server;
        QVERIFY(startServer(server, QStringLiteral("/game/gamelogin"), 0, 2));
        Inspector inspector(server);
        QVERIFY(inspector.logIn());

        RealTimeTerminal t(server);
        LoginModel& login = t.shell.login();
        login.userName().setText(kUser);
        login.password().setText(kPassword);
        login.loginButton().press();
        QVERIFY(QTest::qWaitFor([&] { return login.loginButton().isArmed(); }, kWaitMs));
        QCOMPARE(login.message().text(), QStringLiteral("Network Error!!!"));
        QCOMPARE(t.shell.currentScreen(), Screen::Login);

        // The next press is the third login: answered.
        QVERIFY(logIn(t));
    }
};

QTEST_GUILESS_MAIN(TestLostReplies)
#include "tst_lostreplies.moc"
