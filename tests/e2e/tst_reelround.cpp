// A whole round of the reel game against the stand-in server, with a board bought for three
// coming draws on the way: the terminal's shell on real time, real 60 Hz frames and real HTTPS
// requests; the server's reel round is started close to its draw. Storage, sounds, the browser and
// the printer are the test fakes; the printer records each ticket it was given.
#include <QElapsedTimer>
#include <QSet>
#include <QStringList>
#include <QTest>

#include "FakePlatform.h"
#include "RealTimeTerminal.h"
#include "StandInServer.h"
#include "app/GamePresentations.h"
#include "app/GameScreenModel.h"
#include "app/LobbyModel.h"
#include "app/LoginModel.h"
#include "app/Shell.h"
#include "base/GameProfile.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "games/reel/AdvanceDrawsPage.h"
#include "games/reel/ReelGame.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kUser = QStringLiteral("reel1");
const QString kPassword = QStringLiteral("reel-pw");
// Enough to log in, buy three advance draws and the board of this draw before betting closes.
constexpr int kSecondsToDraw = 24;

struct Terminal : RealTimeTerminal {
    explicit Terminal(const StandInServer& server)
        : RealTimeTerminal(server, 10000, Frames::Real), presentations(shell) {}

    GamePresentations presentations;
};

int sentJobs(const FakePrintService& printer) {
    return printer.sentJobs();
}

}  // namespace

class TestReelRound : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void advanceDrawsThenARoundWithItsReel();

private:
    StandInServer m_server;
};

void TestReelRound::initTestCase() {
#ifndef VELMORA_SERVER_BIN
    QSKIP("built without the stand-in server");
#endif
    QString error;
    const QString elapsed = QStringLiteral("32:") + QString::number(300 - kSecondsToDraw);
    QVERIFY2(m_server.start(error, {QStringLiteral("--user"),
                                    kUser + u':' + kPassword + QStringLiteral(":5000"),
                                    QStringLiteral("--round-elapsed"), elapsed}),
             qPrintable(error));
}

void TestReelRound::advanceDrawsThenARoundWithItsReel() {
    QElapsedTimer sinceStart;
    sinceStart.start();
    Terminal t(m_server);
    Shell& shell = t.shell;
    reel::ReelGame& reelGame = t.presentations.reel();
    reel::AdvanceDrawsPage& advance = reelGame.advanceDraws();
    GameRound& round = shell.game(Screen::ReelGame).round();
    BettingBoard& board = round.board();

    QVERIFY(t.openGame(kUser, kPassword, Screen::ReelGame));
    QVERIFY2(round.isBettingOpen(), "the round opened with too little time: a slow machine?");
    QCOMPARE(round.balance(), Points::whole(5000));

    // Ten on picture 5 for the three draws after this one.
    board.position(4).press();
    advance.advanceButton().press();
    QVERIFY(QTest::qWaitFor([&] { return advance.rows().size() >= 4; }, 10000));
    QCOMPARE(advance.advanceListBalance(), Points::whole(5000));
    const QStringList chosen{advance.rows().at(1).draw, advance.rows().at(2).draw,
                             advance.rows().at(3).draw};
    for (int row = 1; row <= 3; ++row)
        advance.pressRow(row);
    advance.advancePricing().press();
    QCOMPARE(board.advanceMode(), BettingBoard::AdvanceMode::Advance);
    QCOMPARE(board.totalBetText().text(), QStringLiteral("30"));
    QCOMPARE(board.balanceText().text(), QStringLiteral("4970"));

    board.betCommand().press();
    QVERIFY(
        QTest::qWaitFor([&] { return sentJobs(t.fakes.printer) == 3 && !round.buySend(); }, 15000));
    QCOMPARE(board.advanceMode(), BettingBoard::AdvanceMode::Normal);
    QVERIFY(advance.selection().isEmpty());
    QCOMPARE(round.balance(), Points::whole(4970));
    QVERIFY2(round.messages().infoLine.text().startsWith(
                 QStringLiteral("Your Bet has been Accepted with id : ")),
             qPrintable(round.messages().infoLine.text()));
    // Each ticket is printed for its own draw.
    QStringList printed;
    for (const FakePrintService::Job& job : t.fakes.printer.jobs) {
        QString text;
        for (const FakePrintService::Page& page : job.pages) {
            for (const TextLines& lines : page.drawing.textLines)
                text += lines.lines.join(u'\n');
            for (const TextBox& box : page.drawing.textBoxes)
                text += box.text;
        }
        printed.append(text);
    }
    QCOMPARE(printed.size(), 3);
    QSet<QString> ticketIds;
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(printed.at(i).contains(QStringLiteral("Draw Time   : ") + chosen.at(i)),
                 qPrintable(printed.at(i)));
        const qsizetype at = printed.at(i).indexOf(QStringLiteral("Ticket ID   : "));
        QVERIFY(at >= 0);
        ticketIds.insert(printed.at(i).mid(at + 14, 12));
    }
    QCOMPARE(ticketIds.size(), 3);
    QVERIFY(round.isBettingOpen());

    // Then ten on every picture for this draw: whichever is drawn, the ticket wins.
    board.group(0).press();
    board.group(1).press();
    QCOMPARE(board.totalBetText().text(), QStringLiteral("120"));
    board.betCommand().press();
    QVERIFY(
        QTest::qWaitFor([&] { return sentJobs(t.fakes.printer) == 4 && !round.buySend(); }, 10000));
    QCOMPARE(round.balance(), Points::whole(4850));

    // The result before the round's end, then the reel: a second with its badges mixed, two more
    // to the stop on the drawn picture.
    QVERIFY(QTest::qWaitFor([&] { return round.winReceived(); }, (kSecondsToDraw + 5) * 1000));
    const int drawn = round.result().winNumber;
    const Points won = round.result().winAmount;
    QVERIFY(drawn >= 0 && drawn < 12);
    QVERIFY(won > Points());
    QVERIFY(QTest::qWaitFor([&] { return reelGame.strip().isSpinning(); }, 10000));
    QElapsedTimer spinTime;
    spinTime.start();
    QVERIFY(QTest::qWaitFor([&] { return !reelGame.isReelRunning(); }, 10000));
    const qint64 spinMs = spinTime.elapsed();
    QVERIFY2(spinMs > 2800 && spinMs < 4000, qPrintable(QString::number(spinMs)));
    QCOMPARE(reelGame.strip().step(), reel::reelStops.at(drawn));
    QCOMPARE(reelGame.winDetails().winNumberText(), QString::number(drawn + 1));
    QCOMPARE(reelGame.history().row(0).result, QString::number(drawn + 1));
    QCOMPARE(board.totalWinText().text(), won.toFixed(0));

    // The win pop-up for five seconds; then the board opens for the next round.
    QVERIFY(round.winPopup().isShown());
    QCOMPARE(round.winPopupAmount().text(), won.toShortest());
    QVERIFY(QTest::qWaitFor([&] { return !round.winPopup().isShown(); }, 7000));
    QVERIFY(round.isBettingOpen());
    QVERIFY(round.timeRemaining() > 280);
    QCOMPARE(round.balance(), Points::whole(4850) + won);
    QCOMPARE(round.messages().infoLine.text(), QStringLiteral("place your Chips."));
    // The next round takes chips again, at normal pricing.
    board.position(0).press();
    QCOMPARE(round.board().totalBet(), Points::whole(10));
    qInfo("advance purchase and whole round in %lld ms; advance draws %s", sinceStart.elapsed(),
          qPrintable(chosen.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(TestReelRound)
#include "tst_reelround.moc"
