// The reel's presentation on its round: the round's end or a late result starts the reel, its
// stop marks the drawn picture and hands back to the round's win presentation; the history rows,
// the win details, the live clock, and what entering and leaving the screen do to them.
#include <QTest>

#include "ShellFixture.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "games/reel/ReelGame.h"
#include "games/reel/ReelLiveClock.h"

using namespace velmora;
using namespace velmora::test;
using velmora::reel::ReelGame;
using velmora::reel::reelStops;

namespace {

constexpr Screen kReel = Screen::ReelGame;
const QString kDrawPath = QStringLiteral("/game/drawbet");

// Drives the whole shell with fakes up to the entered reel screen, so a test starts with the start
// reply already shown. Scheduler time and frame time are moved separately: timers run through the
// scheduler's advance, the strip and the live clock through frames().
struct ReelRoundFixture : ShellFixture {
    explicit ReelRoundFixture(int gametime = 20) {
        presentations().reel();
        toLobby();
        toGame(kReel, gametime);
    }

    ReelGame& reel() { return presentations().reel(); }
    GameRound& reelRound() { return round(kReel); }

    // To the round's end with the draw's result decoded at 5 s.
    void drawAtTheEnd(const QJsonObject& result) {
        runTo(kReel, 5);
        replyTo(kDrawPath, result);
        runTo(kReel, 1);
        fakes.scheduler.advance(1000);
    }

    // Frames 16 ms apart for a while: the reel moves one step each.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_frameTime += Millis(16);
            fakes.frames.frame(m_frameTime);
        }
    }

private:
    Millis m_frameTime{0};
};

}  // namespace

class TestReelRound : public QObject {
    Q_OBJECT
private slots:
    void entryShowsTheLastResult();
    void reelStopsAreOnePictureApart();
    void resultInTimeSpinsAtTheRoundsEnd_data();
    void resultInTimeSpinsAtTheRoundsEnd();
    void lateResultSpinsTheMomentItArrives();
    void leavingAndReenteringDuringTheSpin();
    void historyRowsShowOnlyTheEntriesPresent();
    void liveClockForm_data();
    void liveClockForm();
    void liveClockFollowsTheFramesWhileShown();
};

void TestReelRound::entryShowsTheLastResult() {
    ReelRoundFixture f;
    ReelGame& reel = f.reel();
    // The start reply: last result index 3 and history bonuses 1, 2, 1 (newest first).
    QCOMPARE(reel.strip().step(), reelStops.at(3));
    QVERIFY(!reel.strip().isSpinning());
    QCOMPARE(reel.strip().numberBadge(3), 4);
    QCOMPARE(reel.strip().bonusBadge(3), 1);
    QCOMPARE(reel.winDetails().winNumberText(), QStringLiteral("4"));
    QVERIFY(reel.winDetails().isWinPictureShown());
    QCOMPARE(reel.winDetails().winPictureState(), 4);
    // A bonus of 1 is no bonus for the win details, so their text stays hidden, while the history
    // still writes a multiplier in each row.
    QVERIFY(!reel.winDetails().isBonusTextShown());
    QVERIFY(!reel.winHighlight().isShown());
    QVERIFY(!reel.reelBlink().isRunning());
    QCOMPARE(reel.history().row(0).result, QStringLiteral("4"));
    QCOMPARE(reel.history().row(1).bonus, QStringLiteral("2X"));
    // The rules box for a second and a half, and the next draw with its seconds.
    QCOMPARE(f.reelRound().entryBanner().text(), QStringLiteral("PLay 10 - Win 110"));
    // The pair 1499 and 1 pins the moment the box empties to exactly 1500 ms, neither earlier nor
    // later.
    f.fakes.scheduler.advance(1499);
    QVERIFY(!f.reelRound().entryBanner().text().isEmpty());
    f.fakes.scheduler.advance(1);
    QVERIFY(f.reelRound().entryBanner().text().isEmpty());
    QCOMPARE(f.reelRound().nextDraw().text(), QStringLiteral("10:22:00"));
}

void TestReelRound::reelStopsAreOnePictureApart() {
    // Our strip: each stop centres its own picture, one slot after the one before, past a turn.
    for (int index = 0; index < reel::kPictureCount; ++index) {
        // The stops lie at least one full loop along the strip, yet they must map back to slots 0,
        // 1, 2 and so on. This lets the strip run past a whole turn and still stop on the drawn
        // picture.
        QCOMPARE(reel::slotAtStep(reelStops.at(index)), double(index));
        QVERIFY(reelStops.at(index) >= reel::kLoopSteps);
        if (index > 0)
            QCOMPARE(reelStops.at(index) - reelStops.at(index - 1), reel::kStepsPerSlot);
    }
}

// The rows take the first and last picture, where an index error would show, and one bonus above
// 1. Plain character literals are stored as QString by Qt Test, so they fit the text columns.
void TestReelRound::resultInTimeSpinsAtTheRoundsEnd_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("bonusShown");
    QTest::addColumn<QString>("bonusText");
    QTest::newRow("last picture, no bonus: 12, 1X in the history")
        << 11 << 1 << "12" << false << "1X";
    QTest::newRow("bonus 3: 3X shown") << 4 << 3 << "5" << true << "3X";
    QTest::newRow("first picture") << 0 << 1 << "1" << false << "1X";
}

void TestReelRound::resultInTimeSpinsAtTheRoundsEnd() {
    QFETCH(int, index);
    QFETCH(int, multiplier);
    QFETCH(QString, number);
    QFETCH(bool, bonusShown);
    QFETCH(QString, bonusText);
    ReelRoundFixture f;
    ReelGame& reel = f.reel();
    // The chip is chosen before the bet is placed on the drawn index. The ticket reply leaves a
    // balance of 890, and with the win of 110 the draw reply's 1000 is reached at the end.
    f.board(kReel).chip(3).press();  // 10
    f.place(kReel, index);
    f.reelRound().buyTicket();
    f.replyTo(QStringLiteral("/game/playbet"), ticketReply(QStringLiteral("T-1"), 890));
    f.drawAtTheEnd(drawReply(kReel, index, 110, 1000, multiplier));

    // The round's end: the reel spins with the first ten badges mixed, the last result hidden.
    QVERIFY(reel.strip().isSpinning());
    QCOMPARE(reel.strip().step(), 0);
    // Slots 0 to 9 get the bonuses 1 to 10 for the first second of the spin, and all ten go back
    // to 1 while the reel is still turning.
    for (int slot = 0; slot < 10; ++slot)
        QCOMPARE(reel.strip().bonusBadge(slot), slot + 1);
    QCOMPARE(f.fakes.sounds.playsOf(SoundRole::Slot), 1);
    QVERIFY(!reel.winDetails().isWinNumberShown());
    QVERIFY(!reel.winDetails().isWinPictureShown());
    // One step per frame: thirty frames bring the strip from step 0 to step 30.
    f.frames(30);
    QCOMPARE(reel.strip().step(), 30);

    f.fakes.scheduler.advance(1000);
    for (int slot = 0; slot < 10; ++slot)
        QCOMPARE(reel.strip().bonusBadge(slot), 1);
    QVERIFY(reel.strip().isSpinning());
    // With the 1000 ms before, this makes 2999 ms of spin. The result is still held as received,
    // and none of it may be presented until the stop.
    f.fakes.scheduler.advance(1999);
    QVERIFY(reel.strip().isSpinning());
    QVERIFY(f.reelRound().winReceived());

    // Other steps may have stopped the sounds earlier, so the test compares with the count just
    // before the stop instead of with a fixed number.
    const int stopsBefore = f.fakes.sounds.stopAllCount;
    f.fakes.scheduler.advance(1);  // three seconds after the start: the stop
    QCOMPARE(f.fakes.sounds.stopAllCount, stopsBefore + 1);
    QVERIFY(!reel.strip().isSpinning());
    QCOMPARE(reel.strip().step(), reelStops.at(index));
    QCOMPARE(reel.strip().numberBadge(index), index + 1);
    QCOMPARE(reel.strip().bonusBadge(index), multiplier);
    QCOMPARE(reel.winDetails().winNumberText(), number);
    QCOMPARE(reel.winDetails().isBonusTextShown(), bonusShown);
    // Without a bonus the text is hidden and its content does not matter here. The history below
    // is checked in both cases, because it shows 1X even then.
    if (bonusShown)
        QCOMPARE(reel.winDetails().bonusText(), bonusText);
    QCOMPARE(reel.winDetails().winBonusState(), multiplier);
    QCOMPARE(reel.winDetails().winPictureState(), index + 1);
    QVERIFY(reel.winHighlight().isShown());
    QCOMPARE(reel.winHighlightPosition(), index);
    QVERIFY(reel.reelBlink().isRunning());
    QCOMPARE(reel.history().row(0).result, number);
    QCOMPARE(reel.history().row(0).bonus, bonusText);
    QCOMPARE(reel.history().row(0).drawTime, QStringLiteral("10:22"));
    // The stop uses up the result: if it stayed received or pending, the next round could start
    // its spin from it.
    QVERIFY(!f.reelRound().winReceived());
    QVERIFY(!f.reelRound().spinPending());
    // The figures without decimals, then the win pop-up for five seconds.
    QCOMPARE(f.board(kReel).totalWinText().text(), QStringLiteral("110"));
    // After the draw the time is written without seconds, unlike the entry's 10:22:00.
    QCOMPARE(f.reelRound().nextDraw().text(), QStringLiteral("10:24"));
    QCOMPARE(f.game(kReel).gameNumber().text(), QStringLiteral("78"));
    QVERIFY(f.reelRound().winPopup().isShown());
    QCOMPARE(f.reelRound().winPopupAmount().text(), QStringLiteral("110"));
    // Betting opens once the pop-up is gone, and the balance with the win is checked after that.
    f.fakes.scheduler.advance(4999);
    QVERIFY(f.reelRound().winPopup().isShown());
    f.fakes.scheduler.advance(1);
    QVERIFY(!f.reelRound().winPopup().isShown());
    QVERIFY(f.reelRound().isBettingOpen());
    QCOMPARE(f.board(kReel).balanceText().text(), QStringLiteral("1000"));
}

void TestReelRound::lateResultSpinsTheMomentItArrives() {
    ReelRoundFixture f;
    ReelGame& reel = f.reel();
    // The clock passes 5 s with the draw left unanswered, so the request is still open when the
    // round ends.
    f.runTo(kReel, 5);
    f.runTo(kReel, 1);
    f.fakes.scheduler.advance(1000);  // the round ends without its result
    QVERIFY(f.reelRound().spinPending());
    QVERIFY(!reel.strip().isSpinning());
    QCOMPARE(f.reelRound().clockText().text(), QStringLiteral("00:00"));

    f.fakes.scheduler.advance(2000);
    // Two seconds of waiting change nothing: the spin is started by the result's arrival, not by a
    // timer of its own.
    QVERIFY(!reel.strip().isSpinning());
    f.replyTo(kDrawPath, drawReply(kReel, 6, 0, 880));
    QVERIFY(!f.reelRound().spinPending());
    QVERIFY(reel.strip().isSpinning());
    // The three seconds are counted from the reply, not from the round's end, so a late result
    // gets a full spin.
    f.fakes.scheduler.advance(2999);
    QVERIFY(reel.strip().isSpinning());
    f.fakes.scheduler.advance(1);
    QCOMPARE(reel.strip().step(), reelStops.at(6));
    QCOMPARE(reel.winDetails().winNumberText(), QStringLiteral("7"));
    // No win: the board opens at once, and the clock runs again.
    QVERIFY(f.reelRound().isBettingOpen());
    QCOMPARE(f.reelRound().clockText().text(), QStringLiteral("04:55"));
}

void TestReelRound::leavingAndReenteringDuringTheSpin() {
    ReelRoundFixture f;
    ReelGame& reel = f.reel();
    f.drawAtTheEnd(drawReply(kReel, 9, 50, 950));
    QVERIFY(reel.strip().isSpinning());
    // Half of the three-second spin has passed, so the stop is still scheduled when the screen is
    // closed.
    f.fakes.scheduler.advance(1500);

    f.game(kReel).close().press();
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    QVERIFY(!reel.strip().isSpinning());
    // Leaving resets the strip to the first picture's stop instead of jumping to the drawn one,
    // index 9.
    QCOMPARE(reel.strip().step(), reelStops.at(0));
    QVERIFY(!reel.liveClock().isRunning());
    // No frame listener may remain, or a hidden screen would keep moving its strip and its clock.
    QCOMPARE(f.fakes.frames.listeners(), 0);
    for (int slot = 0; slot < reel::kPictureCount; ++slot)
        QCOMPARE(reel.strip().bonusBadge(slot), 1);
    // The stop that was scheduled finds the screen gone.
    f.fakes.scheduler.advance(5000);
    QVERIFY(!f.reelRound().winPopup().isShown());
    QCOMPARE(reel.strip().step(), reelStops.at(0));

    // Back in: the new start reply's last result (index 3), not the result of the spin left.
    f.toGame(kReel);
    QVERIFY(!reel.strip().isSpinning());
    QCOMPARE(reel.strip().step(), reelStops.at(3));
    QCOMPARE(reel.winDetails().winNumberText(), QStringLiteral("4"));
    QVERIFY(reel.liveClock().isRunning());
}

// The panel is filled directly, without a round. Results go in counted from 0 and come out counted
// from 1, the times are cut to hours and minutes, and a bonus of 0 is written as 1X.
void TestReelRound::historyRowsShowOnlyTheEntriesPresent() {
    reel::ReelHistoryPanel panel;
    QStringList results;
    QStringList times;
    QStringList bonuses;
    for (int i = 0; i < 20; ++i) {
        results.append(QString::number(i % 12));
        times.append(
            QStringLiteral("2026-03-05 10:%1:00").arg(58 - 2 * i, 2, 10, QLatin1Char('0')));
        bonuses.append(QString::number(i % 4));
    }
    panel.fill(results, times, bonuses);
    // The extra parentheses keep the commas of the braced row from being read as further arguments
    // of the macro.
    QCOMPARE(panel.row(0), (reel::ReelHistoryRow{QStringLiteral("10:58"), QStringLiteral("1"),
                                                 QStringLiteral("1X")}));
    QCOMPARE(panel.row(3).bonus, QStringLiteral("3X"));
    // Index 14 holds 14 % 12 = 2, shown as 3. It is the last row, and the five older entries are
    // dropped.
    QCOMPARE(panel.row(14).result, QStringLiteral("3"));  // fifteen rows of twenty

    // The second fill has two results but one time. The missing time is left empty without losing
    // the row, and the rows of the first fill must not remain below.
    panel.fill({QStringLiteral("11"), QStringLiteral("0")}, {QStringLiteral("09:00")},
               {QStringLiteral("5"), QStringLiteral("1")});
    QCOMPARE(panel.row(0), (reel::ReelHistoryRow{QStringLiteral("09:00"), QStringLiteral("12"),
                                                 QStringLiteral("5X")}));
    QCOMPARE(panel.row(1),
             (reel::ReelHistoryRow{QString(), QStringLiteral("1"), QStringLiteral("1X")}));
    for (int i = 2; i < reel::ReelHistoryPanel::kRowCount; ++i)
        QVERIFY(panel.row(i).isEmpty());
}

// Hours after 12 lose twelve, so 13 gives 01 and 23 gives 11, while noon stays 12. Midnight is
// written 00, not 12 as usual on a twelve-hour clock. The text starts with a blank, which is part
// of the expected form.
void TestReelRound::liveClockForm_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("afternoon") << QTime(13, 5, 9) << " 01:05:09 PM";
    QTest::newRow("last second of the day") << QTime(23, 59, 59) << " 11:59:59 PM";
    QTest::newRow("midnight") << QTime(0, 0, 0) << " 00:00:00 AM";
    QTest::newRow("noon") << QTime(12, 0, 0) << " 12:00:00 PM";
    QTest::newRow("before noon") << QTime(11, 59, 59) << " 11:59:59 AM";
}

void TestReelRound::liveClockForm() {
    QFETCH(QTime, time);
    QFETCH(QString, text);
    QCOMPARE(reel::ReelLiveClock::format(time), text);
}

void TestReelRound::liveClockFollowsTheFramesWhileShown() {
    ReelRoundFixture f;
    reel::ReelLiveClock& clock = f.reel().liveClock();
    QCOMPARE(clock.text().text(), QStringLiteral(" 10:20:30 AM"));
    // Setting the wall clock alone draws nothing; the text is read again on the next frame. The
    // two times lie either side of midnight, so both the hour and the AM or PM must change.
    f.fakes.wallClock.set(QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)));
    f.frames(1);
    QCOMPARE(clock.text().text(), QStringLiteral(" 11:59:59 PM"));
    f.fakes.wallClock.set(QDateTime(QDate(2026, 3, 6), QTime(0, 0, 0)));
    f.frames(1);
    QCOMPARE(clock.text().text(), QStringLiteral(" 00:00:00 AM"));

    f.shell->enterScreen(Screen::Lobby);
    f.fakes.wallClock.set(QDateTime(QDate(2026, 3, 6), QTime(0, 0, 5)));
    // This frame reaches no listener after the screen is left, so the text keeps the last time
    // shown instead of moving on to five seconds past midnight.
    f.frames(1);
    QCOMPARE(clock.text().text(), QStringLiteral(" 00:00:00 AM"));
    QCOMPARE(f.fakes.frames.listeners(), 0);
}

QTEST_GUILESS_MAIN(TestReelRound)
#include "tst_reelround.moc"
