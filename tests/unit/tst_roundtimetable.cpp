// The round's timetable on its own: the phase of each second per game, the phases a sync jumps
// over, and the sync's new countdown.
#include <QTest>
#include <limits>

#include "base/GameProfile.h"
#include "engine/RoundTimetable.h"

using namespace velmora;

// Makes the list of phases a meta type, the kind of type that addColumn and QFETCH carry through a
// data table. The macro has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(QList<velmora::RoundPhase>)

namespace {

using Phases = QList<RoundPhase>;

// Takes an int because the data columns hold screens as ints. The pointer is used unchecked, so
// only a screen with a profile may be passed.
const GameProfile& profileOf(int game) {
    return *GameProfile::forScreen(Screen(game));
}

}  // namespace

class TestRoundTimetable : public QObject {
    Q_OBJECT
private slots:
    void phasesOfARound_data();
    void phasesOfARound();
    void jumpedOver_data();
    void jumpedOver();
    void syncedCountdown_data();
    void syncedCountdown();
};

void TestRoundTimetable::phasesOfARound_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<Phases>("phases");  // in the order a whole round runs them
    const Phases others{RoundPhase::TimeSync, RoundPhase::LastChance, RoundPhase::BettingCloses,
                        RoundPhase::FirstResult};
    QTest::newRow("wheel") << int(Screen::WheelGame) << others;
    QTest::newRow("horse race") << int(Screen::HorseRaceGame) << others;
    QTest::newRow("reel: its purchase at 11")
        << int(Screen::ReelGame)
        << Phases{RoundPhase::TimeSync, RoundPhase::LastChance, RoundPhase::AutoPurchase,
                  RoundPhase::BettingCloses, RoundPhase::FirstResult};
}

void TestRoundTimetable::phasesOfARound() {
    QFETCH(int, game);
    QFETCH(Phases, phases);
    const RoundTimetable timetable(profileOf(game));
    Phases run;
    // Counts down as the round does and goes on to -1, so the comparison also proves that zero and
    // the second below it add no phase.
    for (int second = profileOf(game).roundSeconds; second >= -1; --second) {
        if (const std::optional<RoundPhase> phase = timetable.at(second))
            run.append(*phase);
    }
    QCOMPARE(run, phases);
    // Ties the phase to its named second; the list above proves only the order.
    QCOMPARE(timetable.at(RoundTimes::kFirstResultSecond), RoundPhase::FirstResult);
}

// The second before the jump is left out and the target is included. With the close at 10, reel 25
// -> 10 still runs it, while wheel 10 -> 9 does not run it twice. No row expects the time sync or
// the last chance, since a jump may pass over those. The order is that of the countdown.
void TestRoundTimetable::jumpedOver_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("target");
    QTest::addColumn<Phases>("phases");
    QTest::newRow("wheel 25 -> 20: the warning is skipped")
        << int(Screen::WheelGame) << 25 << 20 << Phases{};
    QTest::newRow("wheel 25 -> 8: close")
        << int(Screen::WheelGame) << 25 << 8 << Phases{RoundPhase::BettingCloses};
    QTest::newRow("wheel 25 -> 3: close, then fetch")
        << int(Screen::WheelGame) << 25 << 3
        << Phases{RoundPhase::BettingCloses, RoundPhase::FirstResult};
    QTest::newRow("wheel 10 -> 9: 10 was shown already")
        << int(Screen::WheelGame) << 10 << 9 << Phases{};
    QTest::newRow("reel 25 -> 10: purchase, then close")
        << int(Screen::ReelGame) << 25 << 10
        << Phases{RoundPhase::AutoPurchase, RoundPhase::BettingCloses};
    QTest::newRow("horse race 30 -> 1: all that must run")
        << int(Screen::HorseRaceGame) << 30 << 1
        << Phases{RoundPhase::BettingCloses, RoundPhase::FirstResult};
}

void TestRoundTimetable::jumpedOver() {
    QFETCH(int, game);
    QFETCH(int, before);
    QFETCH(int, target);
    QFETCH(Phases, phases);
    QCOMPARE(RoundTimetable(profileOf(game)).jumpedOver(before, target), phases);
}

// The server's remaining time is 120 - seconds, and it counts only if it is below the own one: 100
// gives 20 < 25, so 20, while 90 gives 30 and changes nothing. A round that is over, 120 - 130 =
// -10, gives 1. At the smallest qint64 the plain subtraction would overflow, and at the largest
// the difference does not fit into an int.
void TestRoundTimetable::syncedCountdown_data() {
    QTest::addColumn<int>("remaining");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<int>("target");  // 0: left alone
    // The wheel's 120 s round.
    QTest::newRow("behind: brought forward") << 25 << qint64(100) << 20;
    QTest::newRow("ahead: never moved back") << 25 << qint64(90) << 0;
    QTest::newRow("level") << 25 << qint64(95) << 0;
    QTest::newRow("the server's round is over: ends on the next tick") << 25 << qint64(130) << 1;
    QTest::newRow("seconds below 0") << 25 << qint64(-5) << 0;
    QTest::newRow("the smallest seconds") << 25 << std::numeric_limits<qint64>::min() << 0;
    QTest::newRow("the largest seconds") << 25 << std::numeric_limits<qint64>::max() << 1;
}

void TestRoundTimetable::syncedCountdown() {
    QFETCH(int, remaining);
    QFETCH(qint64, seconds);
    QFETCH(int, target);
    // An empty result means no change. It can be written as 0 because a real target in these rows
    // is at least 1.
    QCOMPARE(RoundTimetable::syncedCountdown(120, remaining, seconds).value_or(0), target);
}

QTEST_GUILESS_MAIN(TestRoundTimetable)
#include "tst_roundtimetable.moc"
