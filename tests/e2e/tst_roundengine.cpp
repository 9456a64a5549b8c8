// Whole rounds of the three games against the stand-in game server: real requests, real timers,
// the round engine and its plain presentation. Each game's round on the server is placed a few
// seconds before its draw, so the three terminals (one per game, each with its own operator) play
// side by side: log in, open the game, stake the whole board through its controls, buy, fetch
// the result at 5 s, present the draw at 0 and reopen for the next round on the server's credit.
// Every step waits on the terminal's state, never on a fixed pause.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <map>
#include <memory>

#include "FakePlatform.h"
#include "RealTimeTerminal.h"
#include "StandInServer.h"
#include "app/GameScreenModel.h"
#include "app/LobbyModel.h"
#include "app/LoginModel.h"
#include "app/Shell.h"
#include "base/GameProfile.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "engine/GameRoundStatusModel.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kPassword = QStringLiteral("round-pw");
constexpr qint64 kOpeningCredit = 2500;
// Seconds of each round left when the server starts: enough to log in, open the game and buy
// before betting closes at 10, on a slow machine too.
constexpr int kSecondsBeforeDraw = 19;
// The whole play of all three games; a normal run takes about half a minute.
constexpr int kPlayTimeoutMs = 100000;

QString userOf(const GameProfile& profile) {
    return QStringLiteral("round") + profile.gameId;
}

// What the server pays per point on the drawn position (before the bonus).
int payoutOf(Screen game) {
    return game == Screen::WheelGame ? 9 : 11;
}

// One game's round, played step by step as the terminal's state allows. Each step() looks at
// the state once and moves on when it is there; the first fault ends the play with its text.
class Play {
public:
    enum class Step { LogIn, Open, Buy, Result, Draw, Reopened, Failed };

    Play(const StandInServer& server, Screen game)
        : m_terminal(std::make_unique<RealTimeTerminal>(server, 15000)),
          m_game(game),
          m_profile(*GameProfile::forScreen(game)) {
        QObject::connect(&round(), &GameRound::winShown, &round(),
                         [this](Points amount, bool) { m_winsShown.append(amount); });
        Shell& shell = m_terminal->shell;
        shell.login().userName().setText(userOf(m_profile));
        shell.login().password().setText(kPassword);
        shell.login().loginButton().press();
        m_clock.start();
    }

    bool done() const { return m_step == Step::Reopened || m_step == Step::Failed; }
    const QString& failure() const { return m_failure; }

    // Facts the test reads once the play is over.
    int secondsAtEntry = -1;
    QList<Points> stakes;
    Points total;
    QString ticketId;
    QString acceptedText;
    Points balanceAfterPurchase;
    QString balanceTextAfterPurchase;
    int printsAfterPurchase = -1;
    bool reopenedAfterPurchase = false;
    int secondsAtResult = -1;
    DrawResult result;
    QString gameNumberAfterDraw;
    QString newestHistoryEntry;
    int secondsAtReopening = -1;
    Points balanceAtReopening;
    QString balanceTextAtReopening;
    Points boardTotalAtReopening;
    QList<Points> winsShown() const { return m_winsShown; }

    void step() {
        if (done())
            return;
        Shell& shell = m_terminal->shell;
        switch (m_step) {
            case Step::LogIn:
                if (shell.currentScreen() == Screen::Lobby) {
                    shell.lobby().gameIcon(m_game).press();
                    m_step = Step::Open;
                } else if (shell.login().loginButton().isArmed() &&
                           !shell.login().message().text().isEmpty()) {
                    fail(QStringLiteral("login refused: ") + shell.login().message().text());
                }
                return;
            case Step::Open:
                if (shell.currentScreen() == m_game)
                    stakeAndBuy();
                else if (shell.currentScreen() != Screen::Lobby)
                    fail(QStringLiteral("the game did not open"));
                return;
            case Step::Buy:
                if (!stillOnTheGame())
                    return;
                if (!round().buySend())
                    purchaseAnswered();
                return;
            case Step::Result:
                if (!stillOnTheGame())
                    return;
                if (round().hasResult()) {
                    secondsAtResult = round().timeRemaining();
                    result = round().result();
                    m_roundsAtResult = round().completedRounds();
                    m_step = Step::Draw;
                } else if (round().completedRounds() != m_roundsAtEntry) {
                    fail(QStringLiteral("the round ended without its result"));
                }
                return;
            case Step::Draw:
                if (!stillOnTheGame())
                    return;
                if (round().completedRounds() != m_roundsAtResult && round().isBettingOpen() &&
                    !round().winPopup().isShown())
                    reopened();
                return;
            case Step::Reopened:
            case Step::Failed:
                return;
        }
    }

    // Called when the whole play ran out of time.
    void timedOut() {
        if (!done())
            fail(QStringLiteral("timed out in step ") + QString::number(int(m_step)) +
                 QStringLiteral(" with ") + QString::number(round().timeRemaining()) +
                 QStringLiteral(" s left"));
    }

private:
    GameRound& round() { return m_terminal->shell.game(m_game).round(); }
    BettingBoard& board() { return round().board(); }

    void fail(const QString& text) {
        m_failure = m_profile.displayName + QStringLiteral(": ") + text +
                    QStringLiteral(" after ") + QString::number(m_clock.elapsed()) +
                    QStringLiteral(" ms");
        m_step = Step::Failed;
    }

    bool stillOnTheGame() {
        if (m_terminal->shell.currentScreen() == m_game)
            return true;
        fail(QStringLiteral("the game screen closed"));
        return false;
    }

    // The whole board through its controls: one chip of 10 on every position by the first two
    // group buttons (they cover the board in every game), then a 50 on the fourth position, so
    // the draw is won whatever comes.
    void stakeAndBuy() {
        secondsAtEntry = round().timeRemaining();
        m_roundsAtEntry = round().completedRounds();
        if (!round().isBettingOpen()) {
            fail(QStringLiteral("betting closed on entry with ") + QString::number(secondsAtEntry) +
                 QStringLiteral(" s left"));
            return;
        }
        board().chip(int(m_profile.chipValues.indexOf(10))).press();
        board().group(0).press();
        board().group(1).press();
        board().chip(int(m_profile.chipValues.indexOf(50))).press();
        board().position(3).press();
        stakes = board().betList();
        total = board().totalBet();
        if (board().balance() != Points::whole(kOpeningCredit) - total) {
            fail(QStringLiteral("the chips were not taken off the balance: ") +
                 board().balance().toShortest());
            return;
        }
        board().betCommand().press();
        if (!round().buySend()) {
            fail(QStringLiteral("Bet sent nothing"));
            return;
        }
        m_step = Step::Buy;
    }

    void purchaseAnswered() {
        const RoundMessages& messages = round().messages();
        acceptedText =
            m_game == Screen::HorseRaceGame ? messages.box.text() : messages.infoLine.text();
        const qsizetype colon = acceptedText.lastIndexOf(QLatin1Char(':'));
        ticketId = colon < 0 ? QString() : acceptedText.mid(colon + 1).trimmed();
        balanceAfterPurchase = round().balance();
        balanceTextAfterPurchase = round().board().balanceText().text();
        printsAfterPurchase = m_terminal->fakes.printer.sentJobs();
        reopenedAfterPurchase = round().isBettingOpen();
        if (ticketId.isEmpty()) {
            fail(QStringLiteral("the purchase was not accepted: ") + acceptedText);
            return;
        }
        m_step = Step::Result;
    }

    void reopened() {
        GameScreenModel& screen = m_terminal->shell.game(m_game);
        secondsAtReopening = round().timeRemaining();
        balanceAtReopening = round().balance();
        balanceTextAtReopening = screen.roundStatus().balance().text();
        boardTotalAtReopening = board().totalBet();
        gameNumberAfterDraw = screen.gameNumber().text();
        const QList<HistoryRow>& history = screen.roundStatus().history();
        newestHistoryEntry = history.isEmpty() ? QString() : history.first().number;
        m_step = Step::Reopened;
    }

    std::unique_ptr<RealTimeTerminal> m_terminal;
    Screen m_game;
    const GameProfile& m_profile;
    Step m_step = Step::LogIn;
    QString m_failure;
    QElapsedTimer m_clock;
    quint64 m_roundsAtEntry = 0;
    quint64 m_roundsAtResult = 0;
    QList<Points> m_winsShown;
};

}  // namespace

class TestRoundEngine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
#ifndef VELMORA_SERVER_BIN
        QSKIP("built without the stand-in server");
#endif
        QStringList arguments;
        for (const GameProfile* profile : GameProfile::all()) {
            arguments << QStringLiteral("--user")
                      << userOf(*profile) + u':' + kPassword + u':' +
                             QString::number(kOpeningCredit)
                      << QStringLiteral("--round-elapsed")
                      << profile->gameId + u':' +
                             QString::number(profile->roundSeconds - kSecondsBeforeDraw);
        }
        QString error;
        QVERIFY2(m_server.start(error, arguments), qPrintable(error));

        // The three games side by side, so the whole test lasts one short round.
        for (const GameProfile* profile : GameProfile::all())
            m_plays.emplace(profile->screen, std::make_unique<Play>(m_server, profile->screen));
        const bool finished = QTest::qWaitFor(
            [this] {
                bool all = true;
                for (auto& [game, play] : m_plays) {
                    play->step();
                    all = all && play->done();
                }
                return all;
            },
            kPlayTimeoutMs);
        if (!finished) {
            for (auto& [game, play] : m_plays)
                play->timedOut();
        }
    }

    void wholeRound_data() {
        QTest::addColumn<Screen>("game");
        QTest::newRow("wheel") << Screen::WheelGame;
        QTest::newRow("horse race") << Screen::HorseRaceGame;
        QTest::newRow("reel") << Screen::ReelGame;
    }

    void wholeRound() {
        QFETCH(Screen, game);
        const Play& play = *m_plays.at(game);
        QVERIFY2(play.failure().isEmpty(), qPrintable(play.failure()));
        const GameProfile& profile = *GameProfile::forScreen(game);
        const Points opening = Points::whole(kOpeningCredit);

        // Opened with betting open, the board staked through its controls.
        QVERIFY(play.secondsAtEntry >= RoundTimes::kReopenMinimumSeconds);
        QCOMPARE(play.stakes.size(), profile.positionCount);
        QCOMPARE(play.total.toShortest(), QString::number(10 * profile.positionCount + 50));

        // Bought: the id shown in the game's words, the balance the credit less the ticket,
        // the ticket printed, the board empty and open again for the rest of the round.
        const QString accepted = game == Screen::HorseRaceGame
                                     ? QStringLiteral("Bet Accepted with id: ")
                                     : QStringLiteral("Your Bet has been Accepted with id : ");
        QCOMPARE(play.acceptedText, accepted + play.ticketId);
        QCOMPARE(play.balanceAfterPurchase.toShortest(), (opening - play.total).toShortest());
        QCOMPARE(play.balanceTextAfterPurchase, profile.formatMoney(opening - play.total));
        QCOMPARE(play.printsAfterPurchase, 1);
        QVERIFY(play.reopenedAfterPurchase);

        // The result came from 5 s on, before the round's end.
        QVERIFY2(
            play.secondsAtResult <= RoundTimes::kFirstResultSecond && play.secondsAtResult >= 0,
            qPrintable(QString::number(play.secondsAtResult)));
        const DrawResult& result = play.result;
        QVERIFY(result.winNumber >= 0 && result.winNumber < profile.positionCount);
        const Points won =
            play.stakes.at(result.winNumber) * (payoutOf(game) * std::max(1, result.bonus));
        QCOMPARE(result.winAmount.toShortest(), won.toShortest());
        QVERIFY(result.credit);
        QCOMPARE(result.credit->toShortest(), (opening - play.total + won).toShortest());

        // Presented: the game number, the history's newest draw and, on the wheel and the reel,
        // the win pop-up with the amount won.
        QCOMPARE(play.gameNumberAfterDraw, QString::number(result.gameNumber));
        QCOMPARE(play.newestHistoryEntry, QString::number(profile.displayNumber(result.winNumber)));
        if (game == Screen::HorseRaceGame) {
            QVERIFY(play.winsShown().isEmpty());
        } else {
            QCOMPARE(play.winsShown().size(), 1);
            QCOMPARE(play.winsShown().first().toShortest(), won.toShortest());
        }

        // The next round: its clock running from the full length, the board empty and open,
        // the balance the server's credit.
        QVERIFY2(play.secondsAtReopening > profile.roundSeconds - 15,
                 qPrintable(QString::number(play.secondsAtReopening)));
        QCOMPARE(play.boardTotalAtReopening.toShortest(), QStringLiteral("0"));
        QCOMPARE(play.balanceAtReopening.toShortest(), result.credit->toShortest());
        QCOMPARE(play.balanceTextAtReopening, profile.formatMoney(*result.credit));
    }

private:
    StandInServer m_server;
    std::map<Screen, std::unique_ptr<Play>> m_plays;
};

QTEST_GUILESS_MAIN(TestRoundEngine)
#include "tst_roundengine.moc"
