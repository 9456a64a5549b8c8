// A whole round of the wheel game, from the lobby to the board open again for the next round: the
// terminal's shell on real time, real 60 Hz frames and real HTTPS requests against the stand-in
// game server, whose wheel round is started close to its draw. Storage, sounds, the browser and
// the printer are the test fakes; the printer records the ticket it was given.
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
#include "base/GameProfile.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "games/wheel/WheelAngles.h"
#include "games/wheel/WheelGame.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kUser = QStringLiteral("wheel1");
const QString kPassword = QStringLiteral("wheel-pw");
// The server's wheel round starts this many seconds before its draw: enough to log in, open the
// game and buy before betting closes 10 s before the draw.
constexpr int kSecondsToDraw = 22;

// The wheel's round needs real display frames for its spin, and its presentation joined to it.
struct Terminal : RealTimeTerminal {
    explicit Terminal(const StandInServer& server)
        : RealTimeTerminal(server, 10000, Frames::Real), presentations(shell) {}

    GamePresentations presentations;
};

QStringList printedLines(const FakePrintService& printer) {
    QStringList lines;
    for (const FakePrintService::Job& job : printer.jobs) {
        if (!job.sent)
            continue;
        for (const FakePrintService::Page& page : job.pages) {
            for (const TextLines& text : page.drawing.textLines)
                lines += text.lines;
            for (const TextBox& box : page.drawing.textBoxes)
                lines += box.text;
        }
    }
    return lines;
}

}  // namespace

class TestWheelRound : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void betDrawSpinWinAndTheNextRound();

private:
    StandInServer m_server;
};

void TestWheelRound::initTestCase() {
#ifndef VELMORA_SERVER_BIN
    QSKIP("built without the stand-in server");
#endif
    QString error;
    const QString elapsed = QStringLiteral("5:") + QString::number(120 - kSecondsToDraw);
    QVERIFY2(m_server.start(error, {QStringLiteral("--user"),
                                    kUser + u':' + kPassword + QStringLiteral(":5000"),
                                    QStringLiteral("--round-elapsed"), elapsed}),
             qPrintable(error));
}

void TestWheelRound::betDrawSpinWinAndTheNextRound() {
    QElapsedTimer sinceStart;
    sinceStart.start();
    Terminal t(m_server);
    Shell& shell = t.shell;
    wheel::WheelGame& wheelGame = t.presentations.wheel();
    GameRound& round = shell.game(Screen::WheelGame).round();
    BettingBoard& board = round.board();

    QVERIFY(t.openGame(kUser, kPassword, Screen::WheelGame));
    QVERIFY2(round.isBettingOpen(), "the round opened with too little time: a slow machine?");
    QCOMPARE(round.balance(), Points::whole(5000));

    // Ten on every number through Odd and Even: whichever number is drawn, the ticket wins.
    QCOMPARE(board.coinValue(), Points::whole(10));
    board.group(0).press();
    board.group(1).press();
    QCOMPARE(round.board().totalBet(), Points::whole(100));
    QCOMPARE(round.balance(), Points::whole(4900));

    board.betCommand().press();
    QVERIFY(round.buySend());
    QVERIFY(QTest::qWaitFor([&] { return !round.buySend(); }, 10000));
    QCOMPARE(round.messages().banner.state(), BannerState::BetAccepted);
    const QString ticketId = round.messages().banner.line().section(u' ', -1);
    QVERIFY2(!ticketId.isEmpty() && ticketId.at(0).isDigit(),
             qPrintable(round.messages().banner.line()));
    QCOMPARE(round.board().totalBet(), Points());
    QCOMPARE(round.balance(), Points::whole(4900));  // the server's credit after the stakes
    QCOMPARE(t.fakes.printer.sentJobs(), 1);
    QVERIFY2(printedLines(t.fakes.printer).join(u'\n').contains(ticketId),
             "the printed ticket does not carry its id");

    // 5 s before the draw the result is fetched; at 0 the wheel turns.
    QVERIFY(QTest::qWaitFor([&] { return round.winReceived(); }, (kSecondsToDraw + 5) * 1000));
    QVERIFY(wheelGame.spin().isSpinning() || round.timeRemaining() > 0);
    const int drawn = round.result().winNumber;
    QVERIFY(drawn >= 0 && drawn <= 9);
    const Points won = round.result().winAmount;
    QVERIFY(won > Points());
    QVERIFY(QTest::qWaitFor([&] { return wheelGame.spin().isSpinning(); }, 10000));
    QElapsedTimer spinTime;
    spinTime.start();
    QVERIFY(QTest::qWaitFor([&] { return !wheelGame.spin().isSpinning(); }, 10000));
    const qint64 spinMs = spinTime.elapsed();
    QCOMPARE(wheelGame.spin().framesTurned(), 181);
    QCOMPARE(wheelGame.spin().degreesTurned(), 1991.0);
    QCOMPARE(wheelGame.spin().angle(), double(wheel::wheelAngles.at(drawn)));
    // 181 frames at 60 Hz are three seconds; a loaded machine drops frames but not many.
    QVERIFY2(spinMs > 2700 && spinMs < 9000, qPrintable(QString::number(spinMs)));
    QCOMPARE(round.board().totalWinText().text(), won.toFixed(2));

    // Two seconds after the rest the win pop-up, for four seconds; then the board opens again.
    QVERIFY(QTest::qWaitFor([&] { return round.winPopup().isShown(); }, 4000));
    QCOMPARE(round.winPopupAmount().text(), won.toShortest());
    QCOMPARE(round.messages().banner.state(), BannerState::YouWin);
    QVERIFY(!round.isBettingOpen());
    QVERIFY(QTest::qWaitFor([&] { return !round.winPopup().isShown(); }, 6000));
    QVERIFY(round.isBettingOpen());
    QCOMPARE(round.messages().banner.state(), BannerState::PlaceChip);
    QCOMPARE(wheelGame.spin().history().boxes().front().face, drawn);  // the strip refilled
    QVERIFY(board.areControlsArmed());
    QVERIFY(round.timeRemaining() > 100);                  // the next round's clock
    QCOMPARE(round.balance(), Points::whole(4900) + won);  // the win is on the server's credit
    QCOMPARE(round.board().totalWinText().text(), won.toFixed(2));  // kept while the board is empty

    // The next round takes chips again.
    board.group(0).press();
    QCOMPARE(round.board().totalBet(), Points::whole(50));
    qInfo("whole round in %lld ms", sinceStart.elapsed());
}

QTEST_GUILESS_MAIN(TestWheelRound)
#include "tst_wheelround.moc"
