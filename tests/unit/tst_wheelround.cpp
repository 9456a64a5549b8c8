// The wheel's presentation on its round: the round's end or a late result starts the spin, the
// spin's stop hands back to the round's win presentation, and leaving the screen ends it all.
#include <QTest>

#include "ShellFixture.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "games/wheel/WheelAngles.h"
#include "games/wheel/WheelGame.h"

using namespace velmora;
using namespace velmora::test;
using velmora::wheel::WheelSpin;

namespace {

constexpr Screen kWheel = Screen::WheelGame;
const QString kDrawPath = QStringLiteral("/game/drawbet");

struct WheelRoundFixture : ShellFixture {
    WheelRoundFixture() {
        presentations().wheel();
        toLobby();
        toGame(kWheel);  // 100 s left
    }

    WheelSpin& spin() { return presentations().wheel().spin(); }
    GameRound& wheelRound() { return round(kWheel); }

    // Display frames 16 ms apart until the wheel rests; the number delivered.
    int framesToRest() {
        int frames = 0;
        while (spin().isSpinning() && frames < 1000) {
            m_frameTime += Millis(16);
            fakes.frames.frame(m_frameTime);
            ++frames;
        }
        return frames;
    }
    // Display frames 16 ms apart for a span of time (the history strip's slide).
    void framesFor(Millis span) {
        const Millis end = m_frameTime + span;
        while (m_frameTime < end) {
            m_frameTime += Millis(16);
            fakes.frames.frame(m_frameTime);
        }
    }

private:
    Millis m_frameTime{0};
};

}  // namespace

class TestWheelRound : public QObject {
    Q_OBJECT
private slots:
    void resultInTimeSpinsAtTheRoundsEnd();
    void lateResultSpinsTheMomentItIsDecoded();
    void leavingDuringTheSpinEndsTheDraw();
    void drawWithoutListsLeavesTheStrip();
};

void TestWheelRound::resultInTimeSpinsAtTheRoundsEnd() {
    WheelRoundFixture f;
    f.place(kWheel, 7, 2);
    f.wheelRound().buyTicket();
    f.fakes.transport.reply(-1, ticketReply());
    f.runTo(kWheel, 5);
    f.replyTo(kDrawPath, drawReply(kWheel, 7, 180, 1160));
    QVERIFY(!f.spin().isSpinning());

    f.runTo(kWheel, 1);
    f.fakes.scheduler.advance(1000);  // the round's end
    QVERIFY(f.spin().isSpinning());
    QCOMPARE(f.spin().angleTenths(), WheelSpin::restTenths(7) + 1700);

    QCOMPARE(f.framesToRest(), 181);
    QCOMPARE(f.spin().angleTenths(), WheelSpin::restTenths(7));
    QVERIFY(!f.wheelRound().winReceived());
    // The win pop-up two seconds after the wheel rests, for four; then betting again.
    f.fakes.scheduler.advance(1999);
    QVERIFY(!f.wheelRound().winPopup().isShown());
    f.fakes.scheduler.advance(1);
    QVERIFY(f.wheelRound().winPopup().isShown());
    QCOMPARE(f.wheelRound().winPopupAmount().text(), QStringLiteral("180"));
    f.fakes.scheduler.advance(4000);
    QVERIFY(!f.wheelRound().winPopup().isShown());
    QVERIFY(f.wheelRound().isBettingOpen());
    QCOMPARE(f.board(kWheel).totalWinText().text(), QStringLiteral("180.00"));
    QCOMPARE(f.board(kWheel).balance(), Points::whole(1160));
}

void TestWheelRound::lateResultSpinsTheMomentItIsDecoded() {
    WheelRoundFixture f;
    f.runTo(kWheel, 5);
    QCOMPARE(f.countOf(kDrawPath), 1);
    f.runTo(kWheel, 1);
    f.fakes.scheduler.advance(1000);  // the round ends without its result
    QVERIFY(f.wheelRound().spinPending());
    QVERIFY(!f.spin().isSpinning());
    QCOMPARE(f.wheelRound().clockText().text(), QStringLiteral("00 : 00"));

    // Three seconds into the next round the result comes: the spin starts at once, slows the same
    // way and the new round's clock shows again from its next tick.
    f.fakes.scheduler.advance(3000);
    QCOMPARE(f.wheelRound().clockText().text(), QStringLiteral("00 : 00"));
    f.replyTo(kDrawPath, drawReply(kWheel, 9));
    QVERIFY(!f.wheelRound().spinPending());
    QVERIFY(f.spin().isSpinning());
    QCOMPARE(f.spin().angle(), -10.0);
    QCOMPARE(f.framesToRest(), 181);
    QCOMPARE(f.spin().angle(), 180.0);
    QCOMPARE(f.spin().degreesTurned(), 1991.0);
    f.fakes.scheduler.advance(1000);
    QCOMPARE(f.wheelRound().clockText().text(), QStringLiteral("01 : 56"));
    // No win: the board opens again once the stop's two seconds are over.
    f.fakes.scheduler.advance(1000);
    QVERIFY(f.wheelRound().isBettingOpen());
}

void TestWheelRound::leavingDuringTheSpinEndsTheDraw() {
    WheelRoundFixture f;
    f.runTo(kWheel, 5);
    f.replyTo(kDrawPath, drawReply(kWheel, 4, 50, 950));
    f.runTo(kWheel, 1);
    f.fakes.scheduler.advance(1000);
    QVERIFY(f.spin().isSpinning());

    f.game(kWheel).close().press();
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    QVERIFY(!f.spin().isSpinning());
    QCOMPARE(f.fakes.frames.listeners(), 0);
    // The win presentation that the spin would have started finds the screen gone.
    f.fakes.scheduler.advance(10000);
    QVERIFY(!f.wheelRound().winPopup().isShown());
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
}

// A result whose reply carries no history lists leaves the strip as the last draw left it, not as
// the screen's entry filled it.
void TestWheelRound::drawWithoutListsLeavesTheStrip() {
    WheelRoundFixture f;
    const auto presentDraw = [&f](const QJsonObject& reply) {
        f.runTo(kWheel, 5);
        f.replyTo(kDrawPath, reply);
        f.runTo(kWheel, 1);
        f.fakes.scheduler.advance(1000);
        QVERIFY(f.spin().isSpinning());
        f.framesToRest();
        f.framesFor(Millis(2000));
    };
    presentDraw(drawReply(kWheel, 7));
    const auto afterFirst = f.spin().history().boxes();
    QCOMPARE(afterFirst.at(0).face, 7);

    QJsonObject withoutLists = drawReply(kWheel, 2);
    for (const char* key : {"singleprohistory", "singleprohistory_time", "singleprohistory_bonus"})
        withoutLists.remove(QString::fromLatin1(key));
    presentDraw(withoutLists);
    QVERIFY(f.spin().history().boxes() == afterFirst);
    QVERIFY(!f.wheelRound().result().hasHistory);
}

QTEST_GUILESS_MAIN(TestWheelRound)
#include "tst_wheelround.moc"
