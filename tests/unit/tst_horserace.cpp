// The horse race on its round: the race at the round's end, the check for the result, the run in
// frame-clock time with its scoreboard, the photo finish, the result board and the restart, and
// leaving in the middle of it.
#include <QSignalSpy>
#include <QTest>

#include "ShellFixture.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "engine/GameSettings.h"
#include "engine/TicketOperations.h"
#include "games/horserace/HorseHistory.h"
#include "games/horserace/HorseRace.h"
#include "games/horserace/StakeChips.h"

using namespace velmora;
using namespace velmora::test;
using namespace velmora::horserace;

namespace {

// Horses are numbered from 0 here and in the replies. "Horse 7" in the comments is index 6, and
// "horse 3" is index 2.
constexpr Screen kHorse = Screen::HorseRaceGame;
const QString kDrawPath = QStringLiteral("/game/drawbet");

// A draw of horse `win` in which horse 7 runs 880, 640, 420, 260, 150 and horse 3 leads the field
// until the last segment.
QJsonObject raceReply(int win, double winAmount = 0) {
    QJsonObject reply = drawReply(kHorse, win, winAmount, 1160);
    QJsonArray race;
    // One inner array for each horse, holding its five targets in running order, which fall
    // towards the line at 100. Index 2 stops at 110, so a different drawn horse, whose last target
    // the course replaces with 100, passes it only at the very end.
    for (int i = 0; i < 12; ++i) {
        if (i == 6)
            race.append(QJsonArray{880, 640, 420, 260, 150});
        else if (i == 2)
            race.append(QJsonArray{700, 400, 200, 120, 110});
        else
            race.append(QJsonArray{900, 800, 700, 600, 500});
    }
    reply.insert(QStringLiteral("horserace_position"), race);
    return reply;
}

// Two clocks drive these tests and have to be moved separately: the scheduler for the round and
// the timed steps, and display frames for the horses' positions. Advancing one does not stand in
// for the other.
struct HorseRaceFixture : ShellFixture {
    HorseRaceFixture() {
        presentations().horseRace();
        toLobby();
        toGame(kHorse, 100);  // 80 s left
    }

    HorseRace& race() { return presentations().horseRace(); }
    GameRound& horseRound() { return round(kHorse); }

    // To the round's end with the result decoded at 5 s.
    void endRoundWith(const QJsonObject& result) {
        // The draw is asked for before the round ends, so the clock must reach 5 s before there is
        // a request to answer. The result is then already held when the race starts.
        runTo(kHorse, 5);
        replyTo(kDrawPath, result);
        endRound();
    }
    void endRound() {
        // Stops one second short and lets the scheduler pass that last second, so the round's end
        // happens inside the advance and the race is left at the very start of its intro.
        runTo(kHorse, 1);
        fakes.scheduler.advance(1000);
    }
    // A display frame `ms` after the run's first one; the first call is that frame.
    void frameAt(int ms) { fakes.frames.frame(m_origin + Millis(ms)); }
    // From the start through the intro to the open gates and the run's first frame.
    void toTheGates() {
        // The intro passes on the scheduler, so the frame origin is moved by the same length to
        // keep both clocks in step. The second frame fixes the run's zero: without it, a later
        // frameAt(8000) would itself be the first frame of the run and would read as 0 ms.
        frameAt(0);
        fakes.scheduler.advance(HorseRace::kIntro);
        m_origin += Millis(HorseRace::kIntro.count());
        frameAt(0);
    }
    // Display frames 16 ms apart through the run to the finish.
    void runToTheFinish() {
        // Counts from 16 ms whatever frame a test gave before. A run is home at 18 s, so the bound
        // of 30000 only matters when the phase never leaves Running; the loop then ends and the
        // checks after it fail instead of hanging.
        for (int ms = 16; race().phase() == RacePhase::Running && ms < 30000; ms += 16)
            frameAt(ms);
    }
    int plays(SoundRole role) const { return fakes.sounds.playsOf(role); }

private:
    // Frame times start at 100 s and not at zero, so the run's elapsed time is right only if it is
    // measured from the run's own first frame.
    Millis m_origin{100000};
};

}  // namespace

// Slots that need a shell build their own HorseRaceFixture, so no clock, sound count or round
// carries over from one case to the next. A slot ending in _data supplies the rows of the slot it
// is named after.
class TestHorseRace : public QObject {
    Q_OBJECT
private slots:
    void aWholeRace();
    void horseSevenAtEightSeconds();
    void betHorsesMarkedExceptWhileLeading();
    void resultCheckWaitsForTheFetchsTries_data();
    void resultCheckWaitsForTheFetchsTries();
    void noResultClosesTheScreen();
    void leavingMidRaceStopsEverything_data();
    void leavingMidRaceStopsEverything();
    void aCancelUpdatesTheMarkersAtOnce();
    void infoButtonFollowsBetting();
    void bonusTexts_data();
    void bonusTexts();
    void stakePiles_data();
    void stakePiles();
};

void TestHorseRace::aWholeRace() {
    HorseRaceFixture f;
    // Horse index 4 is drawn and 180 is won. Its own targets end at 500, so it can come first only
    // because the course brings the drawn horse to the line.
    f.endRoundWith(raceReply(4, 180));
    HorseRace& race = f.race();
    // 1. The start: the race view with the draw's time, horses and scoreboard still put away.
    QCOMPARE(race.phase(), RacePhase::Intro);
    QCOMPARE(race.drawTimeCaption(), QStringLiteral("10:22"));
    QVERIFY(!race.areHorsesShown());
    QVERIFY(!race.isScoreboardShown());
    QVERIFY(race.isScoreboardRefreshing());
    QCOMPARE(f.plays(SoundRole::RaceStart), 1);
    // Before anything has run, the rows stand in the order of the horses. That puts horse 0 in the
    // top row, which is why its pointer already reads Leading below.
    for (int row = 0; row < 12; ++row)
        QCOMPARE(race.scoreboard().horseInRow(row), row);
    QCOMPARE(race.pointer(0), PointerState::Leading);

    // 2 to 4. The check finds the result: the gates open, the field runs.
    f.toTheGates();
    QCOMPARE(race.phase(), RacePhase::Running);
    QVERIFY(race.areHorsesShown() && race.isScoreboardShown());
    QCOMPARE(f.plays(SoundRole::GatesOpen), 1);
    QCOMPARE(f.fakes.sounds.plays.last().role, SoundRole::Gallop);
    QCOMPARE(f.fakes.sounds.plays.last().repeats, 9);
    f.frameAt(5000);
    QVERIFY(race.isRunning(0));
    // Two horses at the same frame show different pictures, so the field does not step in unison.
    QVERIFY(race.figureFrame(0) != race.figureFrame(1));

    // 5. Home at 18 s, first, though horse 3 led until the last segment.
    f.frameAt(14000);
    // A frame moves the horses but not the table. The scoreboard is sorted on its own timer, so
    // one refresh has to pass on the scheduler before the leader can be read.
    f.fakes.scheduler.advance(HorseRace::kScoreboardRefresh);
    QCOMPARE(race.scoreboard().leader(), 2);
    f.runToTheFinish();
    f.fakes.scheduler.advance(HorseRace::kScoreboardRefresh);
    QCOMPARE(race.phase(), RacePhase::Finishing);
    // The drawn horse stands at 100 and horse 2 at its own last target of 110, so the lead changes
    // from 2 to 4 in the final segment.
    QCOMPARE(race.horseX(4), 100.0);
    QCOMPARE(race.horseX(2), 110.0);
    QCOMPARE(race.scoreboard().leader(), 4);

    // 6. The photo.
    QSignalSpy snapshot(&race, &HorseRace::snapshotWanted);
    // Counted just before the photo, so that the one stop belonging to the photo can be told from
    // earlier ones.
    const int stopsBefore = f.fakes.sounds.stopAllCount;
    // One refresh of the wait has already passed since the finish, so only the remainder is
    // advanced; the full constant would overshoot the moment of the photo.
    f.fakes.scheduler.advance(HorseRace::kFinishToPhoto - HorseRace::kScoreboardRefresh);
    QCOMPARE(snapshot.count(), 1);
    QVERIFY(race.hasPhoto());
    QCOMPARE(f.plays(SoundRole::Camera), 1);
    QCOMPARE(f.fakes.sounds.stopAllCount, stopsBefore + 1);

    // 7. Complete: the result is presented, the scoreboard stands.
    f.fakes.scheduler.advance(HorseRace::kPhotoToComplete);
    QCOMPARE(race.phase(), RacePhase::Complete);
    QCOMPARE(f.plays(SoundRole::RaceWon), 1);
    QVERIFY(!race.isScoreboardRefreshing());
    QVERIFY(!race.isRunning(4));
    QCOMPARE(race.figureFrame(4), 0);
    QVERIFY(!f.horseRound().winReceived());

    // 8. One second later the result board with the photo and the win.
    f.fakes.scheduler.advance(999);
    QVERIFY(!race.resultBoard().isShown());
    f.fakes.scheduler.advance(1);
    QVERIFY(race.resultBoard().isShown() && race.photoArea().isShown());
    QVERIFY(!race.isListeningForFrames());
    QCOMPARE(race.resultWinner(), 4);
    QVERIFY(f.horseRound().winPopup().isShown());
    QCOMPARE(f.horseRound().winPopupAmount().text(), QStringLiteral("180.00"));
    QCOMPARE(f.board(kHorse).totalWinText().text(), QStringLiteral("180.00"));
    QVERIFY(!f.horseRound().isBettingOpen());

    // Three seconds later betting is back, the race put away, the new figures shown.
    f.fakes.scheduler.advance(2999);
    QVERIFY(!f.horseRound().isBettingOpen());
    f.fakes.scheduler.advance(1);
    QVERIFY(f.horseRound().isBettingOpen());
    QCOMPARE(race.phase(), RacePhase::Hidden);
    QVERIFY(!race.resultBoard().isShown() && !race.photoArea().isShown());
    QVERIFY(!f.horseRound().winPopup().isShown());
    QCOMPARE(f.board(kHorse).totalWinText().text(), QStringLiteral("180.00"));
    QCOMPARE(f.game(kHorse).gameNumber().text(), QStringLiteral("78"));
    QCOMPARE(f.horseRound().nextDraw().text(), QStringLiteral("10:24"));
    // The drawn horse heads the round's history once the next round is open, written as its index.
    QCOMPARE(f.shell->game(kHorse).roundState().historyResults.first(), QStringLiteral("4"));
}

void TestHorseRace::horseSevenAtEightSeconds() {
    HorseRaceFixture f;
    f.endRoundWith(raceReply(0));
    f.toTheGates();
    f.frameAt(8000);
    // Index 6 has the targets 880, 640, 420, 260 and 150, and the second of them is reached at
    // exactly 8 s of the run.
    QCOMPARE(f.race().horseX(6), 640.0);
    QCOMPARE(f.race().runElapsed(), Millis(8000));
    // The drawn horse's last target is the line; the others keep theirs.
    QCOMPARE(f.race().course().targets(0)[4], 100.0);
    QCOMPARE(f.race().course().targets(6)[4], 150.0);
}

void TestHorseRace::betHorsesMarkedExceptWhileLeading() {
    HorseRaceFixture f;
    f.place(kHorse, 2);
    f.horseRound().buyTicket();
    QJsonObject ticket = ticketReply();
    // The markers follow the bets in this reply and not the chips placed above: horse 11 gets a
    // marker although the test placed nothing on it.
    ticket.insert(QStringLiteral("horse_bets"), QJsonArray{0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 10});
    f.fakes.transport.reply(-1, ticket);
    f.endRoundWith(raceReply(4));
    f.toTheGates();
    QVERIFY(f.race().betted(2) && f.race().betted(11) && !f.race().betted(4));
    bool sawLeading = false;
    bool sawMarked = false;
    // The last step is 1125 * 16 = 18000 ms, the moment of the finish. Each frame is followed by
    // 10 ms on the scheduler so that scoreboard refreshes fall due, and the leader is read only
    // after that, in the same state as the pointers.
    for (int ms = 16; ms <= 18000; ms += 16) {
        f.frameAt(ms);
        f.fakes.scheduler.advance(10);
        const bool leads = f.race().scoreboard().leader() == 2;
        QCOMPARE(f.race().pointer(2), leads ? PointerState::Leading : PointerState::Bet);
        QCOMPARE(f.race().pointer(11), PointerState::Bet);
        QCOMPARE(f.race().pointer(5), PointerState::Plain);
        sawLeading |= leads;
        sawMarked |= !leads;
    }
    // Both states must have occurred, or the comparison in the loop would have passed without
    // testing the change between them.
    QVERIFY(sawLeading && sawMarked);
}

void TestHorseRace::resultCheckWaitsForTheFetchsTries_data() {
    QTest::addColumn<int>("waits");
    // Each "wait" holds the next try back 2 s; the tenth try is 13 s after the round's end.
    QTest::newRow("the first try") << 0;
    QTest::newRow("after two waits") << 2;
    QTest::newRow("after eight waits, past the intro") << 8;
    QTest::newRow("the last try") << 9;
}

void TestHorseRace::resultCheckWaitsForTheFetchsTries() {
    QFETCH(int, waits);
    HorseRaceFixture f;
    f.runTo(kHorse, 5);
    const QJsonObject wait{{QStringLiteral("status"), QStringLiteral("wait")}};
    // The first try goes out 5 s before the end, so two waits use 4 s and stay inside the round,
    // while eight waits use 16 s and end 11 s after it.
    for (int i = 0; i < waits; ++i) {
        f.replyTo(kDrawPath, wait);
        f.fakes.scheduler.advance(2000);
    }
    // With eight or nine waits the loop has already gone past the round's end and the race has
    // started, so the round must not be ended a second time.
    if (f.race().phase() == RacePhase::Hidden)
        f.endRound();
    QCOMPARE(f.shell->currentScreen(), kHorse);
    f.replyTo(kDrawPath, raceReply(7));
    // One request for each try: no try is skipped and the race's own check adds none.
    QCOMPARE(f.countOf(kDrawPath), waits + 1);
    f.fakes.scheduler.advance(HorseRace::kIntro);
    QCOMPARE(f.shell->currentScreen(), kHorse);
    QCOMPARE(f.race().phase(), RacePhase::Running);
    QVERIFY(!f.horseRound().isBettingOpen());
}

void TestHorseRace::noResultClosesTheScreen() {
    // The tries run out: the fetch closes the screen.
    {
        HorseRaceFixture f;
        f.runTo(kHorse, 5);
        const QJsonObject wait{{QStringLiteral("status"), QStringLiteral("wait")}};
        f.replyTo(kDrawPath, wait);
        f.endRound();
        f.fakes.scheduler.advance(HorseRace::kIntro);
        QCOMPARE(f.race().phase(), RacePhase::AtTheGates);
        QVERIFY(!f.race().areHorsesShown());
        // One wait was answered before the round's end and up to nine follow, which makes ten
        // tries. The loop stops early once the screen has changed.
        for (int i = 0; i < 9 && f.shell->currentScreen() == kHorse; ++i) {
            f.fakes.scheduler.advance(2000);
            f.replyTo(kDrawPath, wait);
        }
        QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
        QCOMPARE(f.race().phase(), RacePhase::Hidden);
    }
    // A fetch that never answers: the check gives up once the tries could have been answered.
    {
        HorseRaceFixture f;
        f.endRound();
        f.fakes.scheduler.advance(HorseRace::kIntro);
        QCOMPARE(f.race().phase(), RacePhase::AtTheGates);
        // The deadline is 15 s after the intro, approached to the last millisecond so that both
        // its sides are tested.
        f.fakes.scheduler.advance(14999);
        QCOMPARE(f.shell->currentScreen(), kHorse);
        f.fakes.scheduler.advance(1);
        QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
        QCOMPARE(f.fakes.frames.listeners(), 0);
        QVERIFY(!f.race().isScoreboardRefreshing());
    }
}

void TestHorseRace::leavingMidRaceStopsEverything_data() {
    QTest::addColumn<int>("phase");
    QTest::newRow("intro") << int(RacePhase::Intro);
    QTest::newRow("running") << int(RacePhase::Running);
    QTest::newRow("the one-second pause") << int(RacePhase::Complete);
    QTest::newRow("the result board") << int(RacePhase::ResultBoard);
}

void TestHorseRace::leavingMidRaceStopsEverything() {
    QFETCH(int, phase);
    HorseRaceFixture f;
    f.endRoundWith(raceReply(5, 40));
    // The setup climbs through the phases and relies on the order of RacePhase: Complete and
    // ResultBoard must compare at or above Complete, Intro and Running below it.
    if (RacePhase(phase) != RacePhase::Intro) {
        f.toTheGates();
        f.frameAt(6000);
    }
    if (RacePhase(phase) >= RacePhase::Complete) {
        f.runToTheFinish();
        f.fakes.scheduler.advance(HorseRace::kFinishToPhoto + HorseRace::kPhotoToComplete);
        QVERIFY(f.race().hasPhoto());
    }
    if (RacePhase(phase) == RacePhase::ResultBoard)
        f.fakes.scheduler.advance(HorseRace::kCompleteToBoard);
    QCOMPARE(int(f.race().phase()), phase);

    // Attached only now, so it counts the removal caused by leaving. Only the rows that reached
    // Complete have a photo to remove, hence 1 or 0 below.
    QSignalSpy removed(&f.race(), &HorseRace::photoRemoved);
    f.game(kHorse).close().press();
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    QCOMPARE(f.race().phase(), RacePhase::Hidden);
    QCOMPARE(f.fakes.frames.listeners(), 0);
    QVERIFY(!f.race().isScoreboardRefreshing());
    QVERIFY(!f.race().hasPhoto());
    QCOMPARE(removed.count(), RacePhase(phase) >= RacePhase::Complete ? 1 : 0);
    QVERIFY(!f.race().isRunning(5));
    QVERIFY(!f.race().resultBoard().isShown() && !f.race().photoArea().isShown());

    // Back in the game before the delayed steps were due: none of them acts on the new visit.
    f.toGame(kHorse, 100);
    // Two of the rows have already played the winning sound before leaving, so the count is
    // compared with its present value and not with zero.
    const int wonBefore = f.fakes.sounds.playsOf(SoundRole::RaceWon);
    f.fakes.scheduler.advance(10000);
    QCOMPARE(f.race().phase(), RacePhase::Hidden);
    QVERIFY(!f.race().resultBoard().isShown());
    QVERIFY(!f.horseRound().winPopup().isShown());
    QCOMPARE(f.fakes.sounds.playsOf(SoundRole::RaceWon), wonBefore);
    QCOMPARE(f.fakes.frames.listeners(), 0);
}

void TestHorseRace::aCancelUpdatesTheMarkersAtOnce() {
    HorseRaceFixture f;
    QSignalSpy changed(&f.race(), &HorseRace::betsChanged);
    // The start reply's horses with bets: 2 and 5 points on horses 1 and 2.
    QVERIFY(f.race().carriesBet(0) && f.race().carriesBet(1) && !f.race().carriesBet(2));
    QVERIFY(f.shell->game(kHorse).ticketOperations().cancelTicket(QStringLiteral("T-1")));
    QJsonObject cancelled{{QStringLiteral("status"), true},
                          {QStringLiteral("unique_id"), QStringLiteral("T-1")},
                          {QStringLiteral("usercredit"), 950},
                          {QStringLiteral("horserace_bets"), QJsonArray{0, 5, 0, 0, 30}}};
    // The reply lists the bets that remain: horse 0 drops to nothing, horse 1 keeps 5 and horse 4
    // appears with 30. The new marker on horse 4 shows that the list is taken over whole and not
    // worked out from the cancelled ticket.
    f.replyTo(QStringLiteral("/game/deletebet"), cancelled);
    QVERIFY(changed.count() >= 1);
    QVERIFY(!f.race().carriesBet(0));
    QVERIFY(f.race().carriesBet(1) && f.race().carriesBet(4));
}

void TestHorseRace::infoButtonFollowsBetting() {
    HorseRaceFixture f;
    QSignalSpy asked(&f.race(), &HorseRace::infoRequested);
    QVERIFY(f.race().infoButton().isArmed());
    f.race().infoButton().press();
    QCOMPARE(asked.count(), 1);
    // Betting is closed at 10 s, so the second press must send no signal and the count stays at 1.
    f.runTo(kHorse, 10);
    QVERIFY(!f.race().infoButton().isArmed());
    f.race().infoButton().press();
    QCOMPARE(asked.count(), 1);
}

void TestHorseRace::bonusTexts_data() {
    QTest::addColumn<QString>("bonus");
    QTest::addColumn<QString>("lastWinner");
    QTest::addColumn<QString>("history");
    // The same bonus is worded in two ways: the last-winner display writes N when there is none,
    // while the history text stays empty. A bonus of 1, 0 or unreadable text counts as none.
    QTest::newRow("3") << QStringLiteral("3") << QStringLiteral("3x") << QStringLiteral("3x");
    QTest::newRow("1") << QStringLiteral("1") << QStringLiteral("N") << QString();
    QTest::newRow("0") << QStringLiteral("0") << QStringLiteral("N") << QString();
    QTest::newRow("not a number") << QStringLiteral("x") << QStringLiteral("N") << QString();
}

void TestHorseRace::bonusTexts() {
    QFETCH(QString, bonus);
    QFETCH(QString, lastWinner);
    QFETCH(QString, history);
    const GameProfile& profile = *GameProfile::forScreen(kHorse);
    QCOMPARE(lastWinnerBonusText(profile, bonus), lastWinner);
    QCOMPARE(profile.formatBonus(bonus), history);
}

void TestHorseRace::stakePiles_data() {
    QTest::addColumn<int>("hundredths");
    QTest::addColumn<QList<int>>("chips");
    // Stakes are in hundredths of a point. 156000 is 1560 points, laid as 1000 + 500 + 50 + 10;
    // 750 is 7.5 points and too little for the smallest chip of 10; 1000000 would need ten chips
    // of 1000 and is cut to six.
    QTest::newRow("nothing") << 0 << QList<int>{};
    QTest::newRow("below the smallest chip") << 750 << QList<int>{};
    QTest::newRow("one chip") << 1000 << QList<int>{10};
    QTest::newRow("largest first") << 156000 << QList<int>{1000, 500, 50, 10};
    QTest::newRow("twenty and ten") << 3000 << QList<int>{20, 10};
    QTest::newRow("a full position, six chips shown")
        << 1000000 << QList<int>{1000, 1000, 1000, 1000, 1000, 1000};
}

void TestHorseRace::stakePiles() {
    QFETCH(int, hundredths);
    QFETCH(QList<int>, chips);
    const GameProfile& profile = *GameProfile::forScreen(kHorse);
    QCOMPARE(stakeChips(Points::fromHundredths(hundredths), profile.chipValues), chips);
}

// Runs without a GUI application object. The test class is declared in this source file, so its
// moc output has to be included after it.
QTEST_GUILESS_MAIN(TestHorseRace)
#include "tst_horserace.moc"
