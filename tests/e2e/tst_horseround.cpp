// A whole round of the horse race, from the lobby to the board open again for the next round:
// the terminal's shell on real time, real 60 Hz frames and real HTTPS requests against the
// stand-in game server, whose horse-race round is started close to its draw. The drawn horse must
// cross the line first, and the result board, the win and the refreshed history must follow.
#include <QElapsedTimer>
#include <QTest>

#include "FakePlatform.h"
#include "RealTimeTerminal.h"
#include "StandInServer.h"
#include "app/GamePresentations.h"
#include "app/GameScreenModel.h"
#include "app/LobbyModel.h"
#include "app/LoginModel.h"
#include "app/Shell.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "engine/GameRoundState.h"
#include "games/horserace/HorseRace.h"

using namespace velmora;
using namespace velmora::test;
using namespace velmora::horserace;

namespace {

const QString kUser = QStringLiteral("horse1");
const QString kPassword = QStringLiteral("horse-pw");
// Enough to log in, open the game and buy before betting closes 10 s before the draw.
constexpr int kSecondsToDraw = 17;
constexpr Screen kHorse = Screen::HorseRaceGame;

struct Terminal : RealTimeTerminal {
    explicit Terminal(const StandInServer& server)
        : RealTimeTerminal(server, 10000, Frames::Real), presentations(shell) {}

    GamePresentations presentations;
};

}  // namespace

class TestHorseRound : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void betRaceResultBoardAndTheNextRound();

private:
    StandInServer m_server;
};

void TestHorseRound::initTestCase() {
#ifndef VELMORA_SERVER_BIN
    QSKIP("built without the stand-in server");
#endif
    QString error;
    const QString elapsed = QStringLiteral("16:") + QString::number(180 - kSecondsToDraw);
    QVERIFY2(m_server.start(error, {QStringLiteral("--user"),
                                    kUser + u':' + kPassword + QStringLiteral(":5000"),
                                    QStringLiteral("--round-elapsed"), elapsed}),
             qPrintable(error));
}

void TestHorseRound::betRaceResultBoardAndTheNextRound() {
    QElapsedTimer sinceStart;
    sinceStart.start();
    Terminal t(m_server);
    Shell& shell = t.shell;
    HorseRace& race = t.presentations.horseRace();
    GameRound& round = shell.game(kHorse).round();
    BettingBoard& board = round.board();

    QVERIFY(t.openGame(kUser, kPassword, kHorse));
    QVERIFY2(round.isBettingOpen(), "the round opened with too little time: a slow machine?");

    // Ten on every horse through Red and Black: whichever horse is drawn, the ticket wins.
    board.group(0).press();
    board.group(1).press();
    QCOMPARE(round.board().totalBet(), Points::whole(120));
    board.betCommand().press();
    QVERIFY(QTest::qWaitFor([&] { return !round.buySend(); }, 10000));
    QVERIFY2(round.messages().box.text().startsWith(QStringLiteral("Bet Accepted with id: ")),
             qPrintable(round.messages().box.text()));
    for (int horse = 0; horse < kHorseCount; ++horse)
        QVERIFY(race.carriesBet(horse));

    // The race starts at the round's end and runs once the result is in.
    QVERIFY(QTest::qWaitFor([&] { return race.phase() == RacePhase::Intro; },
                            (kSecondsToDraw + 3) * 1000));
    QVERIFY(QTest::qWaitFor([&] { return race.phase() == RacePhase::Running; }, 20000));
    QVERIFY(round.hasResult());
    const int drawn = round.result().winNumber;
    const Points won = round.result().winAmount;
    QVERIFY(isHorse(drawn));
    QVERIFY(won > Points());
    // Horses with a bet carry its mark, except the leader.
    for (int horse = 0; horse < kHorseCount; ++horse) {
        QVERIFY(race.betted(horse));
        QVERIFY(race.pointer(horse) != PointerState::Plain);
    }

    // The drawn horse crosses first: it reaches the line and nobody else does.
    bool someoneElseOnTheLine = false;
    QElapsedTimer runTime;
    runTime.start();
    while (race.phase() == RacePhase::Running && runTime.elapsed() < 30000) {
        QTest::qWait(5);
        for (int horse = 0; horse < kHorseCount; ++horse)
            someoneElseOnTheLine |= horse != drawn && race.horseX(horse) <= race.course().finishX();
    }
    const qint64 runMs = runTime.elapsed();
    QCOMPARE(race.phase(), RacePhase::Finishing);
    QVERIFY(!someoneElseOnTheLine);
    QCOMPARE(race.horseX(drawn), race.course().finishX());
    QVERIFY2(runMs > 17000 && runMs < 21000, qPrintable(QString::number(runMs)));

    // The photo, the result board with the win, and three seconds later the next round's board.
    QVERIFY(QTest::qWaitFor([&] { return race.hasPhoto(); }, 3000));
    QVERIFY(QTest::qWaitFor([&] { return race.resultBoard().isShown(); }, 5000));
    QCOMPARE(race.resultWinner(), drawn);
    QVERIFY(round.winPopup().isShown());
    QCOMPARE(round.winPopupAmount().text(), won.toFixed(2));
    QCOMPARE(board.totalWinText().text(), won.toFixed(2));
    QVERIFY(!round.isBettingOpen());
    QVERIFY(QTest::qWaitFor([&] { return round.isBettingOpen(); }, 5000));
    QCOMPARE(race.phase(), RacePhase::Hidden);
    QCOMPARE(shell.game(kHorse).roundState().historyResults.value(0), QString::number(drawn));
    QVERIFY(round.timeRemaining() > 100);
    QCOMPARE(round.balance(), Points::whole(5000 - 120) + won);
    for (int horse = 0; horse < kHorseCount; ++horse)
        QVERIFY(!race.carriesBet(horse));
    qInfo("whole round in %lld ms", sinceStart.elapsed());
}

QTEST_GUILESS_MAIN(TestHorseRound)
#include "tst_horseround.moc"
