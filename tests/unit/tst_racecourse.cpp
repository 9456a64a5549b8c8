// The race's course and its scoreboard: where each horse stands at any time after the gates open,
// that the drawn horse always crosses the line first, and the standings with their pointers.
#include <QTest>
#include <algorithm>

#include "games/horserace/RaceCourse.h"
#include "games/horserace/Scoreboard.h"

using namespace velmora;
using namespace velmora::horserace;

namespace {

using Targets = QList<QList<double>>;

// Each horse gets the same five targets, so a test overwrites just the horses it is about, and
// everything else in the field stays level.
Targets everyHorse(const QList<double>& targets) {
    return Targets(kHorseCount, targets);
}

Scoreboard::Bets noBets() {
    Scoreboard::Bets bets{};
    bets.fill(false);
    return bets;
}

}  // namespace

// Qt Test runs the private slots in the order declared and pairs each slot with the one of the
// same name ending in _data, running it once per row. A renamed test therefore needs its data slot
// renamed with it.
class TestRaceCourse : public QObject {
    Q_OBJECT
private slots:
    void timetable_data();
    void timetable();
    void easedStartThenConstantSpeed();
    void drawnHorseCrossesFirst_data();
    void drawnHorseCrossesFirst();
    void raceDataOfAnotherShapeIsRefused_data();
    void raceDataOfAnotherShapeIsRefused();
    void scoreboardAtTheStartListsOneToTwelve();
    void scoreboardSortsByXKeepingLevelHorsesInNumberOrder_data();
    void scoreboardSortsByXKeepingLevelHorsesInNumberOrder();
    void pointersMarkBetsExceptTheLeader();
};

// The five targets are due at 4, 8, 12, 15 and 18 s, so the last two segments take three seconds
// instead of four. From 8 to 12 s the horse goes from 640 to 420, and half way, at 10 s, it stands
// at 530.
void TestRaceCourse::timetable_data() {
    QTest::addColumn<int>("ms");
    QTest::addColumn<double>("x");
    // Horse 7 (index 6): targets 880, 640, 420, 260, 150; it is not the drawn horse.
    QTest::newRow("at the gate before the start") << -16 << 1000.0;
    // Times at or before zero hold the horse at the gate, so a frame stamped slightly early cannot
    // place it behind 1000.
    QTest::newRow("at the gate at 0") << 0 << 1000.0;
    QTest::newRow("first target at 4 s") << 4000 << 880.0;
    QTest::newRow("second target at 8.0 s") << 8000 << 640.0;
    QTest::newRow("half way to the third at 10 s") << 10000 << 530.0;
    QTest::newRow("third at 12 s") << 12000 << 420.0;
    QTest::newRow("fourth at 15 s") << 15000 << 260.0;
    // One second into the three from 15 to 18 s covers a third of 260 - 150 = 110, which gives
    // about 223.33.
    QTest::newRow("a third of the last segment") << 16000 << 260.0 - 110.0 / 3;
    QTest::newRow("last target at 18 s") << 18000 << 150.0;
    QTest::newRow("stays there afterwards") << 30000 << 150.0;
}

void TestRaceCourse::timetable() {
    QFETCH(int, ms);
    QFETCH(double, x);
    Targets targets = everyHorse({900, 800, 700, 600, 500});
    targets[6] = {880, 640, 420, 260, 150};
    // The drawn horse is index 2, so index 6 runs as a rival and its last target stays 150 instead
    // of being moved to the line.
    const std::optional<RaceCourse> course = RaceCourse::build(targets, 2);
    QVERIFY(course);
    // A tolerance is used because 110 / 3 has no exact double and the course may round it
    // differently from the expected value.
    QVERIFY(qAbs(course->x(6, Millis(ms)) - x) < 1e-9);
    QCOMPARE(RaceCourse::arrival(4), RaceCourse::kRunLength);
}

void TestRaceCourse::easedStartThenConstantSpeed() {
    const std::optional<RaceCourse> course =
        RaceCourse::build(everyHorse({600, 500, 400, 300, 200}), 0);
    QVERIFY(course);
    // x falls as a horse advances, so the earlier position minus the later one gives a positive
    // distance per 100 ms.
    const auto stepAt = [&](int ms) {
        return course->x(1, Millis(ms)) - course->x(1, Millis(ms + 100));
    };
    // Slow off the gate, fastest mid-segment, slowing again into the first target.
    QVERIFY(stepAt(0) < stepAt(1000));
    // The window from 1950 to 2050 ms is centred on the middle of the first segment, where the
    // easing is at its fastest.
    QVERIFY(stepAt(1000) < stepAt(1950));
    QVERIFY(stepAt(3800) < stepAt(2000));
    // The easing is symmetric: at half the time the horse has covered half the way from 1000 to
    // 600, which is 800.
    QVERIFY(qAbs(course->x(1, Millis(2000)) - 800) < 1e-9);
    // Then the same distance every 100 ms within a segment.
    QVERIFY(qAbs(stepAt(4200) - stepAt(7500)) < 1e-9);
    // From 12 to 15 s the horse covers 400 - 300 = 100 in thirty steps of 100 ms, so each step is
    // 100 / 30.
    QVERIFY(qAbs(stepAt(12100) - 100.0 / 30) < 1e-9);
}

// The finish column is the line each race is expected to get. It stays at 100 while every rival's
// last target is above that, and otherwise moves so the drawn horse can still be first.
void TestRaceCourse::drawnHorseCrossesFirst_data() {
    QTest::addColumn<Targets>("targets");
    QTest::addColumn<int>("winner");
    QTest::addColumn<double>("finish");

    Targets plain = everyHorse({850, 700, 550, 400, 250});
    QTest::newRow("ordinary targets: the line at 100") << plain << 4 << 100.0;

    Targets rival = everyHorse({900, 800, 700, 600, 500});
    // The last target of 101 is still behind the line by 1, so the line stays at 100 although this
    // horse is nearly there from 15 s on.
    rival[3] = {400, 200, 120, 105, 101};  // leads by far until the last segment
    QTest::newRow("a rival in front until the last segment") << rival << 9 << 100.0;

    Targets at95 = everyHorse({800, 600, 400, 300, 200});
    at95[0] = {700, 500, 300, 200, 95};
    // The line goes 8 beyond the foremost rival: 95 - 8 = 87. A last target of exactly 100 moves
    // it too, to 92, because a rival may not even touch the line.
    QTest::newRow("a rival's last target at 95") << at95 << 11 << 87.0;

    Targets level = everyHorse({800, 600, 400, 300, 100});
    QTest::newRow("every rival's last target at 100") << level << 6 << 92.0;

    Targets past = everyHorse({800, 600, 400, 300, 200});
    past[5] = {150, 40, 60, 500, 130};  // past the line midway, then back
    // The middle targets 40 and 60 lie past the line at 100, so the course cannot use them as
    // given. The last one, 130, is behind the line and must be kept.
    QTest::newRow("a rival past the line midway") << past << 0 << 100.0;

    Targets beyond = everyHorse({800, 600, 400, 300, 200});
    beyond[2] = {500, 300, 100, 20, -50};
    QTest::newRow("a rival beyond the track's end") << beyond << 1 << RaceCourse::kTrackEndX;

    // First targets of 1200 and 1400 lie behind the gate at 1000, and the test expects no horse to
    // be drawn back there.
    Targets behind = everyHorse({1200, 1400, 900, 400, 300});
    behind[8] = {990, 980, 970, 960, 950};  // the drawn horse hardly runs
    QTest::newRow("the drawn horse far behind all race") << behind << 8 << 100.0;
}

void TestRaceCourse::drawnHorseCrossesFirst() {
    QFETCH(Targets, targets);
    QFETCH(int, winner);
    QFETCH(double, finish);
    const std::optional<RaceCourse> course = RaceCourse::build(targets, winner);
    QVERIFY(course);
    QCOMPARE(course->finishX(), finish);
    // Frame by frame through the race: no rival ever reaches the line, the drawn horse reaches it
    // at the end and leads the standings there.
    for (int ms = 0; ms <= 18000; ms += 10) {
        for (int horse = 0; horse < kHorseCount; ++horse) {
            const double x = course->x(horse, Millis(ms));
            QVERIFY2(x <= RaceCourse::kGateX, qPrintable(QStringLiteral("horse %1").arg(horse)));
            if (horse != winner)
                QVERIFY2(x > finish,
                         qPrintable(QStringLiteral("horse %1 at %2 ms").arg(horse).arg(ms)));
            else
                QVERIFY(x >= finish);
        }
    }
    QCOMPARE(course->x(winner, RaceCourse::kRunLength), finish);
    QCOMPARE(Scoreboard::standings(course->positions(RaceCourse::kRunLength))[0], winner);
    // Rivals keep their own last targets wherever those lie behind the line.
    for (int horse = 0; horse < kHorseCount; ++horse) {
        const double own = targets[horse][4];
        // Targets at or past the finish, or behind the gate, are left out, since the course has to
        // change those to keep its limits.
        if (horse != winner && own > finish && own <= RaceCourse::kGateX)
            QCOMPARE(course->targets(horse)[4], own);
    }
}

// Each row breaks one thing in otherwise good data: the number of horses, the number of targets, a
// finite value, or the winner's index, where 12 is one past the last valid 11.
void TestRaceCourse::raceDataOfAnotherShapeIsRefused_data() {
    QTest::addColumn<Targets>("targets");
    QTest::addColumn<int>("winner");
    QTest::newRow("eleven horses") << Targets(11, {900, 700, 500, 300, 150}) << 0;
    Targets four = everyHorse({900, 700, 500, 300, 150});
    four[7] = {900, 700, 500, 300};
    QTest::newRow("four targets for one horse") << four << 0;
    Targets notFinite = everyHorse({900, 700, 500, 300, 150});
    notFinite[2][1] = qInf();
    QTest::newRow("an endless target") << notFinite << 0;
    QTest::newRow("no drawn horse") << everyHorse({900, 700, 500, 300, 150}) << 12;
}

void TestRaceCourse::raceDataOfAnotherShapeIsRefused() {
    QFETCH(Targets, targets);
    QFETCH(int, winner);
    QVERIFY(!RaceCourse::build(targets, winner));
}

void TestRaceCourse::scoreboardAtTheStartListsOneToTwelve() {
    Scoreboard board;
    Scoreboard::Positions gate{};
    gate.fill(RaceCourse::kGateX);
    Scoreboard::Bets bets = noBets();
    bets[0] = true;
    bets[4] = true;
    board.setUp(gate, bets);
    for (int row = 0; row < kHorseCount; ++row)
        QCOMPARE(board.horseInRow(row), row);
    // Horse 1 carries a bet as well, but its pointer says Leading: the lead outranks the bet. With
    // everyone level at the gate, the lowest number counts as the leader.
    QCOMPARE(board.pointer(0), PointerState::Leading);
    QCOMPARE(board.pointer(4), PointerState::Bet);
    QCOMPARE(board.pointer(1), PointerState::Plain);
}

void TestRaceCourse::scoreboardSortsByXKeepingLevelHorsesInNumberOrder_data() {
    QTest::addColumn<QList<double>>("xs");
    QTest::addColumn<QList<int>>("rows");
    const QList<double> spread{500, 100, 300, 200, 400, 900, 800, 700, 600, 1000, 950, 850};
    // The smallest x comes first because the line lies at the low end: index 1 at 100, then index
    // 3 at 200, and so on to index 9 at 1000.
    QTest::newRow("all apart") << spread << QList<int>{1, 3, 2, 4, 0, 8, 7, 6, 11, 5, 10, 9};
    // Horses 1 and 2 level, horse 3 ahead of both: a plain exchange would list 2 before 1.
    QList<double> level(12, 1000);
    level[0] = 500;
    level[1] = 500;
    level[2] = 300;
    QTest::newRow("level horses passed by a third")
        << level << QList<int>{2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    QList<double> tail(12, 700);
    tail[11] = 200;
    QTest::newRow("the last number in front")
        << tail << QList<int>{11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
}

void TestRaceCourse::scoreboardSortsByXKeepingLevelHorsesInNumberOrder() {
    QFETCH(QList<double>, xs);
    QFETCH(QList<int>, rows);
    Scoreboard::Positions positions{};
    // The copy does not check the size of its destination, so each row must hold exactly twelve
    // positions.
    std::copy(xs.cbegin(), xs.cend(), positions.begin());
    const auto standings = Scoreboard::standings(positions);
    QCOMPARE(QList<int>(standings.cbegin(), standings.cend()), rows);
}

void TestRaceCourse::pointersMarkBetsExceptTheLeader() {
    Targets targets = everyHorse({900, 800, 700, 600, 500});
    targets[5] = {850, 600, 300, 200, 150};  // horse 6 leads from 4 s on
    const std::optional<RaceCourse> course = RaceCourse::build(targets, 5);
    QVERIFY(course);
    Scoreboard::Bets bets = noBets();
    bets[5] = true;
    bets[9] = true;
    Scoreboard board;
    board.setUp(course->positions(Millis(0)), bets);
    // All horses stand level at time 0, so horse 6 has its bet pointer until it is ahead.
    QCOMPARE(board.pointer(5), PointerState::Bet);  // horse 1 leads at the gate
    QCOMPARE(board.pointer(0), PointerState::Leading);
    // The same board is updated throughout, so the pointers must follow the change of leader.
    // Horse 6 heads for 850 against 900 for the others, which puts it ahead from the first 10 ms,
    // and horse 1 without a bet falls back to Plain.
    for (int ms = 10; ms <= 18000; ms += 10) {
        board.update(course->positions(Millis(ms)), bets);
        QCOMPARE(board.leader(), 5);
        QCOMPARE(board.pointer(5), PointerState::Leading);
        QCOMPARE(board.pointer(9), PointerState::Bet);
        QCOMPARE(board.pointer(0), PointerState::Plain);
    }
}

QTEST_GUILESS_MAIN(TestRaceCourse)
#include "tst_racecourse.moc"
