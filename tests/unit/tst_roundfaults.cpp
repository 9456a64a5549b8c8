// Replies that come at awkward moments of a round: a refusal after the draw, a second draw reply
// after the presentation, a ticket accepted during the draw.
#include <QTest>

#include "RoundFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kPlayBet = QStringLiteral("/game/playbet");
const QString kDrawBet = QStringLiteral("/game/drawbet");

// The reel's plain presentation: a one-second spin, then the win or at once the board reopened.
constexpr int kReelPresentationMs = 4000;

}  // namespace

class TestRoundFaults : public QObject {
    Q_OBJECT
private slots:
    void reelRefusalAfterTheDrawReopensBetting();
    void reelRefusalBeforeTheDrawKeepsBettingClosed();
    void drawReplyForAPresentedRoundIsDropped();
    void ticketAcceptedDuringTheDrawKeepsTheChip();
};

// The presentation could not reopen the board while the purchase was out; the refusal, which comes
// after it, does, or the whole next round would pass with betting closed.
void TestRoundFaults::reelRefusalAfterTheDrawReopensBetting() {
    RoundFixture f(Screen::ReelGame);
    f.settings.printEnabled = false;
    f.enter(300 - 13);
    f.place(2, 3);
    f.bet();
    f.runTo(5);
    f.reply(f.lastOf(kDrawBet), drawResult(Screen::ReelGame, 870));
    f.fakes.scheduler.advance(5000 + kReelPresentationMs);  // the round's end and its draw
    QVERIFY(!f.round->isBettingOpen());
    f.reply(f.lastOf(kPlayBet), QJsonObject{{QStringLiteral("status"), false},
                                            {QStringLiteral("msg"), QStringLiteral("closed")},
                                            {QStringLiteral("credit"), 900}});
    QVERIFY(f.round->isBettingOpen());
    QVERIFY(f.round->timeRemaining() >= 290);
    // The draw gave the stakes back; the refusal's credit is older than the draw's.
    QCOMPARE(f.board().totalBet(), Points());
    QCOMPARE(f.balanceText(), QStringLiteral("870"));
}

void TestRoundFaults::reelRefusalBeforeTheDrawKeepsBettingClosed() {
    RoundFixture f(Screen::ReelGame);
    f.enter(300 - 30);
    f.place(2, 3);
    f.bet();
    f.reply(f.lastOf(kPlayBet), QJsonObject{{QStringLiteral("status"), false},
                                            {QStringLiteral("msg"), QStringLiteral("closed")},
                                            {QStringLiteral("credit"), 500}});
    QVERIFY(!f.round->isBettingOpen());
    QCOMPARE(f.board().totalBet(), Points::whole(30));
}

// A reel ticket accepted with 5 or fewer seconds left asks for the draw once more; that reply,
// late, is for the draw already presented and changes nothing.
void TestRoundFaults::drawReplyForAPresentedRoundIsDropped() {
    RoundFixture f(Screen::ReelGame);
    f.settings.printEnabled = false;
    f.enter(300 - 12);
    f.place(2);
    f.bet();
    f.runTo(5);
    f.reply(f.lastOf(kDrawBet), drawResult(Screen::ReelGame, 890, 4));
    f.runTo(4);
    f.reply(f.lastOf(kPlayBet), acceptedTicket(QStringLiteral("T-1")));
    QCOMPARE(f.countOf(kDrawBet), 2);
    f.fakes.scheduler.advance(4000 + kReelPresentationMs);
    QVERIFY(!f.round->hasResult());
    QVERIFY(f.round->isBettingOpen());

    f.reply(f.lastOf(kDrawBet), drawResult(Screen::ReelGame, 890, 4));
    QVERIFY(!f.round->hasResult());
    // The next round's end waits for its own result: nothing is presented at once.
    f.runTo(6);
    f.fakes.scheduler.advance(6000);
    QVERIFY(f.round->spinPending());
    QCOMPARE(f.countOf(kDrawBet), 3);
}

// The stakes of a ticket bought during the draw leave the board as a reset takes them: the chip
// selected stays (only Clear puts it back to 10), and so does the win shown.
void TestRoundFaults::ticketAcceptedDuringTheDrawKeepsTheChip() {
    RoundFixture f(Screen::ReelGame);
    f.settings.printEnabled = false;
    f.enter(300 - 13);
    f.selectChip(50);
    f.place(1);
    f.bet();
    f.runTo(5);
    f.reply(f.lastOf(kDrawBet), drawResult(Screen::ReelGame, 850, 4));
    f.fakes.scheduler.advance(5000);  // the reel spins
    f.reply(f.lastOf(kPlayBet), acceptedTicket(QStringLiteral("T-1")));
    QCOMPARE(f.board().totalBet(), Points());
    QCOMPARE(f.board().coinValue(), Points::whole(50));
    QCOMPARE(f.balanceText(), QStringLiteral("850"));
    f.fakes.scheduler.advance(kReelPresentationMs);
    QVERIFY(f.round->isBettingOpen());
    QCOMPARE(f.board().coinValue(), Points::whole(50));
}

QTEST_GUILESS_MAIN(TestRoundFaults)
#include "tst_roundfaults.moc"
