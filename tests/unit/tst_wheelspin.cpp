/*
 * Runs WheelSpin against a fake scheduler, frame clock and sound board, with hooks that record
 * what the wheel asks of the round. A spin moves only when a frame is delivered: it starts 170
 * degrees from its rest angle at 20 degrees per frame, loses 0.1 each frame and rests after 181
 * frames. The stop then writes the figures, swaps the displays, starts the history slide and books
 * the win presentation on the scheduler for 2 s later. Frames and scheduler time advance
 * separately, so the tests can look at the moment between the two. The later cases leave, reset or
 * enter the screen at different points of that sequence.
 */
#include <QTest>
#include <cmath>

#include "FakePlatform.h"
#include "games/wheel/WheelSpin.h"

using namespace velmora;
using namespace velmora::wheel;
using velmora::test::FakeFrameClock;
using velmora::test::FakeScheduler;
using velmora::test::FakeSoundBoard;

namespace {

// At this step the 181 frames of a full spin last 2896 ms.
constexpr Millis kFrame{16};

// Records the round's side of the stop, in order.
class RecordingHooks : public WheelRoundHooks {
public:
    // Keeps the result as well as the call, so a test can check both the order and the figures
    // handed over.
    void writeResultFigures(const WheelDrawResult& result) override {
        calls.append(QStringLiteral("figures"));
        figures = result;
    }
    void clearWinReceived() override { calls.append(QStringLiteral("clearWinReceived")); }
    void showWin() override { calls.append(QStringLiteral("showWin")); }

    QStringList calls;
    WheelDrawResult figures;
};

// The wheel is declared after the fakes and hooks it works with, because members are built in this
// order and destroyed in reverse; they have to outlive it.
struct WheelFixture {
    FakeScheduler scheduler;
    FakeFrameClock frames;
    FakeSoundBoard sounds;
    RecordingHooks hooks;
    WheelSpin wheel{scheduler, frames, sounds};
    Millis frameTime{1000};

    WheelFixture() { wheel.setHooks(&hooks); }

    // The amount, next draw and game number are fixed so that stopActionsInOrder() can recognise
    // them in the hooks.
    void spinTo(int number, double bonus = 1) {
        WheelDrawResult result;
        result.winNumber = number;
        result.bonus = bonus;
        result.winAmount = Points::whole(150);
        result.nextDraw = QStringLiteral("10:24");
        result.gameNumber = QStringLiteral("4711");
        wheel.startSpin(result);
    }
    void frame() {
        frameTime += kFrame;
        frames.frame(frameTime);
    }
    // Frames until the wheel rests (or a bound is reached); the number of frames delivered.
    int framesToRest(int bound = 1000) {
        // The bound ends the loop if the wheel never rests; the returned count then fails the
        // comparison with 181 instead of hanging the test.
        int n = 0;
        while (wheel.isSpinning() && n < bound) {
            frame();
            ++n;
        }
        return n;
    }
};

}  // namespace

class TestWheelSpin : public QObject {
    Q_OBJECT

private slots:
    void tableOfRestAngles();
    void spinStartsOffsetAndRestsExactly_data();
    void spinStartsOffsetAndRestsExactly();
    void speedFallsByATenthEachFrame();
    void motionBlurFollowsTheSpeed_data();
    void motionBlurFollowsTheSpeed();
    void motionBlurThroughASpin();
    void stopActionsInOrder();
    void bonusAndHighlightOfTheResult();
    void soundsFollowTheMute();
    void leavingDuringTheSpinStopsIt();
    void leavingBeforeTheWinPresentationDropsIt();
    void boardResetAndClosingHideTheDisplays();
    void aSecondSpinSlowsDownTheSameWay();
    void entryStandsAtTheLastResult_data();
    void entryStandsAtTheLastResult();
    void numberOffTheWheelStillEndsTheDraw();
    void animationsListenForFramesOnlyWhilePlaying();
};

void TestWheelSpin::tableOfRestAngles() {
    // The index is the winning number. Each step is 36 degrees down from 144, and the 9 would
    // reach -180, which is written as 180.
    const std::array<int, 10> expected{144, 108, 72, 36, 0, -36, -72, -108, -144, 180};
    QCOMPARE(wheelAngles, expected);
}

void TestWheelSpin::spinStartsOffsetAndRestsExactly_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("startAngle");
    QTest::addColumn<double>("restAngle");

    // The start is the rest angle plus 170, brought back into half a turn either way: 144 + 170 =
    // 314, less 360 gives -46.
    QTest::newRow("0") << 0 << -46.0 << 144.0;
    QTest::newRow("1") << 1 << -82.0 << 108.0;
    QTest::newRow("2") << 2 << -118.0 << 72.0;
    QTest::newRow("3") << 3 << -154.0 << 36.0;
    QTest::newRow("4 starts at 170, rests at 0") << 4 << 170.0 << 0.0;
    QTest::newRow("5") << 5 << 134.0 << -36.0;
    QTest::newRow("6") << 6 << 98.0 << -72.0;
    QTest::newRow("7") << 7 << 62.0 << -108.0;
    QTest::newRow("8") << 8 << 26.0 << -144.0;
    QTest::newRow("9 starts at -10, rests at 180") << 9 << -10.0 << 180.0;
}

void TestWheelSpin::spinStartsOffsetAndRestsExactly() {
    QFETCH(int, number);
    QFETCH(double, startAngle);
    QFETCH(double, restAngle);
    WheelFixture f;

    f.spinTo(number);
    QCOMPARE(f.wheel.angle(), startAngle);
    QVERIFY(f.wheel.isSpinning());

    const int frames = f.framesToRest();

    QCOMPARE(frames, 181);
    QCOMPARE(f.wheel.framesTurned(), 181);
    // 181 steps from 20.0 down to 2.0 average 11 degrees, and 181 * 11 = 1991.
    QCOMPARE(f.wheel.degreesTurned(), 1991.0);
    QCOMPARE(f.wheel.angle(), restAngle);
    QCOMPARE(f.wheel.angleTenths(), int(restAngle * 10));
    // The turns end exactly 1 degree past the rest angle, which the last frame puts right.
    QCOMPARE(std::fmod(startAngle + 1991.0 - 1.0 - restAngle + 3600.0, 360.0), 0.0);
    // No further step: later frames leave the wheel where it rests.
    for (int i = 0; i < 60; ++i)
        f.frame();
    QCOMPARE(f.wheel.angle(), restAngle);
    QCOMPARE(f.wheel.framesTurned(), 181);
}

void TestWheelSpin::speedFallsByATenthEachFrame() {
    WheelFixture f;
    f.spinTo(2);
    QCOMPARE(f.wheel.spinSpeed(), 20.0);
    f.frame();
    QCOMPARE(f.wheel.spinSpeed(), 19.9);
    // With the frame above this makes 100 steps, averaging (20 + 10.1) / 2 = 15.05 degrees, hence
    // the 1505 below.
    for (int i = 0; i < 99; ++i)
        f.frame();
    QCOMPARE(f.wheel.spinSpeed(), 10.0);
    QCOMPARE(f.wheel.degreesTurned(), 1505.0);  // 20 + 19.9 + ... + 10.1
    // After 180 frames the speed is 2.0 but that step has not been turned yet. The next frame
    // turns it and ends the spin.
    for (int i = 0; i < 80; ++i)
        f.frame();
    QCOMPARE(f.wheel.spinSpeed(), 2.0);
    QVERIFY(f.wheel.isSpinning());
    f.frame();
    QVERIFY(!f.wheel.isSpinning());
}

void TestWheelSpin::motionBlurFollowsTheSpeed_data() {
    QTest::addColumn<double>("degreesPerFrame");
    QTest::addColumn<double>("blur");
    QTest::newRow("at rest") << 0.0 << 0.0;
    QTest::newRow("the resting speed") << 2.0 << 0.0;
    // The limits come from the class's own constants, so these rows still hold if the fade is
    // tuned, as long as it stays between 2 and 20 degrees.
    QTest::newRow("where it starts") << WheelSpin::kBlurFromDegrees << 0.0;
    QTest::newRow("half way") << (WheelSpin::kBlurFromDegrees + WheelSpin::kBlurFullDegrees) / 2
                              << 0.5;
    QTest::newRow("where it is whole") << WheelSpin::kBlurFullDegrees << 1.0;
    QTest::newRow("the top speed") << 20.0 << 1.0;
    // The sign counts: a negative speed gives no blur, however large it is.
    QTest::newRow("turning backwards") << -20.0 << 0.0;
}

void TestWheelSpin::motionBlurFollowsTheSpeed() {
    QFETCH(double, degreesPerFrame);
    QFETCH(double, blur);
    QCOMPARE(WheelSpin::motionBlurAt(degreesPerFrame), blur);
    // Never falls as the speed rises, and stays a share.
    double last = 0;
    // Goes past the top speed of 20 to show that the share stays at 1 there.
    for (double speed = 0; speed <= 25; speed += 0.1) {
        const double share = WheelSpin::motionBlurAt(speed);
        QVERIFY(share >= last && share <= 1);
        last = share;
    }
}

void TestWheelSpin::motionBlurThroughASpin() {
    WheelFixture f;
    QCOMPARE(f.wheel.motionBlur(), 0.0);
    f.spinTo(4);
    QCOMPARE(f.wheel.motionBlur(), 1.0);  // it starts at the top speed
    int fading = 0;
    while (f.wheel.isSpinning()) {
        QCOMPARE(f.wheel.motionBlur(), WheelSpin::motionBlurAt(f.wheel.spinSpeed()));
        // Adds one for each frame whose blur lies strictly between none and full.
        fading += f.wheel.motionBlur() > 0 && f.wheel.motionBlur() < 1;
        f.frame();
    }
    QVERIFY(fading > 10);  // it fades out over frames, not at once
    QCOMPARE(f.wheel.motionBlur(), 0.0);
    // The board reset puts the speed back to the top one; the standing wheel stays sharp.
    f.wheel.resetDisplays();
    QCOMPARE(f.wheel.spinSpeed(), 20.0);
    // Speed alone would give full blur here, so motionBlur() has to depend on whether the wheel is
    // spinning too.
    QCOMPARE(f.wheel.motionBlur(), 0.0);
}

void TestWheelSpin::stopActionsInOrder() {
    WheelFixture f;
    f.spinTo(7);
    QVERIFY(f.wheel.centreSpin().isShown());
    QVERIFY(f.wheel.centreSpin().isRunning());
    QVERIFY(f.hooks.calls.isEmpty());

    f.framesToRest();

    // Comparing the whole list checks the order and also that showWin has not been called yet.
    QCOMPARE(f.hooks.calls,
             QStringList({QStringLiteral("figures"), QStringLiteral("clearWinReceived")}));
    QCOMPARE(f.hooks.figures.winAmount, Points::whole(150));
    QCOMPARE(f.hooks.figures.gameNumber, QStringLiteral("4711"));
    QVERIFY(f.wheel.glow().isShown());
    QVERIFY(f.wheel.glow().isRunning());
    QVERIFY(!f.wheel.centreSpin().isShown());
    QVERIFY(!f.wheel.centreSpin().isRunning());
    QVERIFY(f.wheel.centreResult().isShown());
    QCOMPARE(f.wheel.centreResultText().text(), QStringLiteral("7"));
    QCOMPARE(f.wheel.history().phase(), WheelHistoryStrip::Phase::Panning);

    // The win presentation comes 2 s after the rest, not before.
    f.scheduler.advance(1999);
    QCOMPARE(f.hooks.calls.size(), 2);
    f.scheduler.advance(1);
    QCOMPARE(f.hooks.calls.last(), QStringLiteral("showWin"));
    f.scheduler.advance(10000);
    QCOMPARE(f.hooks.calls.count(QStringLiteral("showWin")), 1);
}

void TestWheelSpin::bonusAndHighlightOfTheResult() {
    WheelFixture f;
    f.spinTo(3, 5);
    f.framesToRest();
    QCOMPARE(f.wheel.centreBonus().state(), 5);
    QVERIFY(f.wheel.centreBonus().isShown());
    QCOMPARE(f.wheel.highlight(3).plays(), quint64(1));
    // The other nine numbers must not have played, not even briefly during the spin, since the
    // play count would keep a trace.
    for (int n = 0; n < 10; ++n) {
        if (n != 3)
            QCOMPARE(f.wheel.highlight(n).plays(), quint64(0));
    }

    WheelFixture plain;
    plain.spinTo(3, 1);
    plain.framesToRest();
    QCOMPARE(plain.wheel.centreBonus().state(), 1);
}

void TestWheelSpin::soundsFollowTheMute() {
    WheelFixture f;
    f.spinTo(1);
    // Other sounds are stopped once when the spin starts and once more when it rests, which makes
    // two by the end.
    QCOMPARE(f.sounds.stopAllCount, 1);
    QCOMPARE(f.sounds.playsOf(SoundRole::WheelRotation), 1);
    f.framesToRest();
    QCOMPARE(f.sounds.stopAllCount, 2);
    QCOMPARE(f.sounds.plays.size(), 2);
    QCOMPARE(f.sounds.plays.last().role, SoundRole::Result);

    WheelFixture muted;
    muted.sounds.setMuteSource([] { return true; });
    muted.spinTo(1);
    muted.framesToRest();
    QVERIFY(muted.sounds.plays.isEmpty());
    QCOMPARE(muted.sounds.stopAllCount, 2);  // other sounds still stop for the draw
}

void TestWheelSpin::leavingDuringTheSpinStopsIt() {
    WheelFixture f;
    f.spinTo(6);
    for (int i = 0; i < 50; ++i)
        f.frame();
    // The spin's start has already stopped the sounds once, so leaving is measured against this
    // count.
    const int stopsBefore = f.sounds.stopAllCount;
    const double angle = f.wheel.angle();

    f.wheel.leave();

    QVERIFY(!f.wheel.isSpinning());
    QCOMPARE(f.frames.listeners(), 0);
    QVERIFY(!f.wheel.centreSpin().isShown());
    QVERIFY(!f.wheel.centreSpin().isRunning());
    QCOMPARE(f.sounds.stopAllCount, stopsBefore + 1);
    // Only 131 frames were left in the spin. 300 frames and ten seconds would bring a surviving
    // spin to its stop and fill the hooks' list.
    for (int i = 0; i < 300; ++i)
        f.frame();
    f.scheduler.advance(10000);
    QCOMPARE(f.wheel.angle(), angle);
    QCOMPARE(f.wheel.framesTurned(), 50);
    QVERIFY(f.hooks.calls.isEmpty());
}

void TestWheelSpin::leavingBeforeTheWinPresentationDropsIt() {
    WheelFixture f;
    f.spinTo(6);
    f.framesToRest();
    // Halfway through the two seconds, so the win presentation is still waiting when the screen is
    // left.
    f.scheduler.advance(1000);
    f.wheel.leave();
    f.scheduler.advance(5000);
    QVERIFY(!f.hooks.calls.contains(QStringLiteral("showWin")));
    // No frame has come since the slide began, so only leave() can have put the strip back to
    // rest.
    QCOMPARE(f.wheel.history().phase(), WheelHistoryStrip::Phase::Resting);
    QCOMPARE(f.wheel.history().x(), WheelHistoryStrip::kRestX);
}

void TestWheelSpin::boardResetAndClosingHideTheDisplays() {
    WheelFixture f;
    f.spinTo(8, 3);
    f.framesToRest();

    f.wheel.hideResultDisplays();
    QVERIFY(!f.wheel.glow().isShown());
    QVERIFY(!f.wheel.centreResult().isShown());
    QVERIFY(!f.wheel.centreBonus().isShown());

    // The glow is shown again because the call above already hid it; otherwise the reset's own
    // hiding would go unnoticed.
    f.wheel.glow().show();
    f.wheel.resetDisplays();
    QVERIFY(!f.wheel.glow().isShown());
    QVERIFY(!f.wheel.glow().isRunning());
    QVERIFY(!f.wheel.centreSpin().isShown());
    QVERIFY(!f.wheel.highlight(8).isRunning());
    QCOMPARE(f.wheel.spinSpeed(), 20.0);
}

void TestWheelSpin::aSecondSpinSlowsDownTheSameWay() {
    WheelFixture f;
    f.spinTo(0);
    f.framesToRest();
    // No board reset in between: the next spin still takes the full slow-down.
    f.spinTo(5);
    QCOMPARE(f.wheel.angle(), 134.0);
    QCOMPARE(f.framesToRest(), 181);
    QCOMPARE(f.wheel.angle(), -36.0);
    // The count starts afresh with each spin; a running total would be 3982.
    QCOMPARE(f.wheel.degreesTurned(), 1991.0);
}

void TestWheelSpin::entryStandsAtTheLastResult_data() {
    QTest::addColumn<std::optional<int>>("lastWin");
    QTest::addColumn<double>("angle");

    QTest::newRow("last result 9") << std::optional<int>(9) << 180.0;
    QTest::newRow("last result 0") << std::optional<int>(0) << 144.0;
    QTest::newRow("no last result keeps the wheel") << std::optional<int>() << 72.0;
    QTest::newRow("a number off the wheel keeps it") << std::optional<int>(12) << 72.0;
}

void TestWheelSpin::entryStandsAtTheLastResult() {
    QFETCH(std::optional<int>, lastWin);
    QFETCH(double, angle);
    WheelFixture f;
    // Puts the wheel at 72 degrees first, the angle that the rows without a usable last result
    // expect to find unchanged.
    f.wheel.enter(2, std::nullopt);
    QCOMPARE(f.wheel.angle(), 72.0);

    WheelHistoryLists lists{
        {QStringLiteral("3")}, {QStringLiteral("10:20")}, {QStringLiteral("1")}};
    f.wheel.enter(lastWin, lists);
    QCOMPARE(f.wheel.angle(), angle);
    QCOMPARE(f.wheel.spinSpeed(), 20.0);
    // The history is filled from the lists in every row, even when the last result leaves the
    // wheel where it was.
    QCOMPARE(f.wheel.history().boxes()[0].face, 3);
    QVERIFY(!f.wheel.glow().isShown());
    QVERIFY(!f.wheel.centreResult().isShown());
}

void TestWheelSpin::numberOffTheWheelStillEndsTheDraw() {
    WheelFixture f;
    f.wheel.enter(4, std::nullopt);
    f.spinTo(11);
    // No frame has been delivered, so the stop ran inside startSpin() itself. The round still gets
    // its figures and later its win presentation, and does not wait for a spin that cannot happen.
    QVERIFY(!f.wheel.isSpinning());
    QCOMPARE(f.wheel.angle(), 0.0);
    QCOMPARE(f.wheel.centreResultText().text(), QString());
    QCOMPARE(f.hooks.calls,
             QStringList({QStringLiteral("figures"), QStringLiteral("clearWinReceived")}));
    f.scheduler.advance(2000);
    QCOMPARE(f.hooks.calls.last(), QStringLiteral("showWin"));
}

void TestWheelSpin::animationsListenForFramesOnlyWhilePlaying() {
    WheelFixture f;
    QCOMPARE(f.frames.listeners(), 0);
    f.spinTo(4);
    QVERIFY(f.wheel.animator().isListening());
    f.framesToRest();
    // After the rest the glow pulses until the board reset hides it.
    for (int i = 0; i < 120; ++i)
        f.frame();
    QVERIFY(f.wheel.animator().isListening());
    f.wheel.hideResultDisplays();
    f.wheel.resetDisplays();
    for (int i = 0; i < 120; ++i)
        f.frame();
    QVERIFY(!f.wheel.animator().isListening());
    // Counts every listener on the clock, so the spin and the history strip must have let go as
    // well as the animator.
    QCOMPARE(f.frames.listeners(), 0);
}

QTEST_GUILESS_MAIN(TestWheelSpin)
#include "tst_wheelspin.moc"
