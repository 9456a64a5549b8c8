/*
 * Runs the whole shell over fakes and checks what a player sees of the round: clock, balance, next
 * draw, last result and history. A test goes to the lobby first, then enters a game, where the
 * start reply seeds both the round state and the texts of GameRoundStatusModel. From then on time
 * passes only through the fake scheduler's advance(), so each tick is under the test's control.
 * Signal spies are attached after the entry or start whose own signals must not be counted.
 */
#include <QSignalSpy>
#include <QTest>

#include "ShellFixture.h"
#include "TextList.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Repeats 0 to modulo - 1, so numbers(4, 3) gives 0, 1, 2, 0. A list that is not empty starts with
// 0, which historyLength relies on for its newest entry.
QJsonArray numbers(int count, int modulo) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(i % modulo);
    return list;
}

// Entry 0 is the newest draw at minute 59 and each further entry is a minute older: drawTimes(3)
// gives 10:59, 10:58 and 10:57. The two-digit padding keeps minutes below 10 well formed, and a
// count above 60 would run into negative minutes.
QJsonArray drawTimes(int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("2026-03-05 10:%1:00").arg(59 - i, 2, 10, QLatin1Char('0')));
    return list;
}

// Enters the game with the reply's lists replaced.
void enterWith(ShellFixture& f, Screen game, const QJsonObject& changes, int gametime = 20) {
    // Starting from a complete reply means a test names only the lists it cares about, and the
    // other keys stay valid.
    QJsonObject reply = startReply(game, gametime);
    // A null value stands for "leave this key out" and not for sending a JSON null, so a list can
    // be missing from the reply altogether.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value().isNull())
            reply.remove(it.key());
        else
            reply.insert(it.key(), it.value());
    }
    // The press has to come first, because it makes the start request that the reply answers.
    f.lobby().gameIcon(game).press();
    f.fakes.transport.reply(-1, reply);
    // A failed QCOMPARE leaves only this helper. The calling test is marked as failed but still
    // runs on.
    QCOMPARE(f.shell->currentScreen(), game);
}

// Keeps the order of the rows, so one comparison checks the texts, the count and the newest-first
// order together.
QStringList numbersOf(const QList<HistoryRow>& rows) {
    QStringList result;
    for (const HistoryRow& row : rows)
        result.append(row.number);
    return result;
}

}  // namespace

// Holds no members, so nothing carries over: each test function builds its own ShellFixture, anew
// for every data row.
class TestRoundStatus : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its table by the suffix _data and runs the slot once per row, so
    // the two names have to change together.
    void entryShowsTheSeed_data();
    void entryShowsTheSeed();
    void clockFollowsTicksWhileShown();
    void clockFinishShowsZero_data();
    void clockFinishShowsZero();
    void clockOfAHiddenGameLeavesTheShownScreen();
    void clockColour_data();
    void clockColour();
    void historyLength_data();
    void historyLength();
    void historyToleratesShortAndBadLists();
    void unequalListsCutToTheShortest();
    void reentryShowsTheNewSeed();
};

// The clock is the round length less the 20 s already played: 120 - 20 = 100 s is "01 : 40" on the
// wheel, 180 - 20 gives the horse race's plain "160", and 300 - 20 = 280 s is "04:40" on the reel.
void TestRoundStatus::entryShowsTheSeed_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("nextDraw");
    QTest::addColumn<QString>("lastResult");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("bonuses");
    // The fixture's reply: gametime 20, credit 900, last result 3, history 3, 7, 1 with
    // bonuses 1, 2, 1 and three draw times.
    QTest::newRow("wheel: numbers as they are, badge above 1")
        << int(Screen::WheelGame) << "01 : 40"
        << "900.00"
        << "10:22"
        << "3" << texts({"3", "7", "1"}) << texts({"", "2X", ""});
    QTest::newRow("horse race: horse = index + 1, lower x above 1")
        << int(Screen::HorseRaceGame) << "160"
        << "900.00"
        << "10:22"
        << "4" << texts({"4", "8", "2"}) << texts({"", "2x", ""});
    QTest::newRow("reel: picture = index + 1, no decimals, 1X too")
        << int(Screen::ReelGame) << "04:40"
        << "900"
        << "10:22:00"
        << "4" << texts({"4", "8", "2"}) << texts({"1X", "2X", "1X"});
}

void TestRoundStatus::entryShowsTheSeed() {
    QFETCH(int, game);
    QFETCH(QString, clock);
    QFETCH(QString, balance);
    QFETCH(QString, nextDraw);
    QFETCH(QString, lastResult);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, bonuses);
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen(game));
    // The model is read after the entry has been answered, so the texts below come from the
    // reply's seed without a single tick.
    GameRoundStatusModel& status = f.game(Screen(game)).roundStatus();
    QCOMPARE(status.clock().text(), clock);
    QCOMPARE(status.balance().text(), balance);
    QCOMPARE(status.nextDraw().text(), nextDraw);
    QCOMPARE(status.lastResult().text(), lastResult);
    const QList<HistoryRow>& rows = status.history();
    QCOMPARE(numbersOf(rows), numbers);
    QStringList shownBonuses;
    for (const HistoryRow& row : rows)
        shownBonuses.append(row.bonus);
    QCOMPARE(shownBonuses, bonuses);
    // Only the first row is the newest. A factor of 1 is not a bonus, even on the reel, where the
    // row still shows "1X"; the second row's factor of 2 is one in all three games.
    QVERIFY(rows.at(0).isNewest && !rows.at(1).isNewest);
    QVERIFY(!rows.at(0).isBonus && rows.at(1).isBonus);
    QCOMPARE(rows.at(0).time, QStringLiteral("10:18"));
    QCOMPARE(rows.at(1).time, QStringLiteral("10:16"));
    // The position stays the raw result 7 in every game, although the horse race and the reel show
    // it as "8".
    QCOMPARE(rows.at(1).position, 7);
}

void TestRoundStatus::clockFollowsTicksWhileShown() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame, 55);  // 65 s left
    GameRoundStatusModel& status = f.game(Screen::WheelGame).roundStatus();
    // Created after the entry, so the count below holds ticks only.
    QSignalSpy updates(&status, &GameRoundStatusModel::clockUpdated);
    QCOMPARE(status.clock().text(), QStringLiteral("01 : 05"));
    // The first tick is due a full second after entry. At 999 ms the text must not have moved, and
    // the next millisecond brings 64 s.
    f.fakes.scheduler.advance(999);
    QCOMPARE(status.clock().text(), QStringLiteral("01 : 05"));
    f.fakes.scheduler.advance(1);
    QCOMPARE(status.clock().text(), QStringLiteral("01 : 04"));
    f.fakes.scheduler.advance(5000);
    QCOMPARE(status.clock().text(), QStringLiteral("00 : 59"));
    // One tick from the first second and five from the next 5000 ms, one update for each second
    // passed.
    QCOMPARE(updates.count(), 6);
    // The share is measured against the whole 120 s round and not against the 65 s that were left
    // on entry.
    QCOMPARE(status.timeLeftShare(), 59.0 / 120);

    // Closed, the clock stops and the screen keeps what it showed last.
    f.game(Screen::WheelGame).close().press();
    // Ten seconds would bring the text to 00 : 49 if the closed game's clock still ran.
    f.fakes.scheduler.advance(10000);
    QCOMPARE(status.clock().text(), QStringLiteral("00 : 59"));
    QCOMPARE(updates.count(), 6);
}

// The first two rows enter with 2 s left (120 - 118 and 300 - 298) and reach zero by ticking. The
// third enters with a game time of 400 in a 300 s round, so its countdown has no time left to
// begin with.
void TestRoundStatus::clockFinishShowsZero_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("gametime");
    QTest::addColumn<QString>("zero");
    QTest::newRow("wheel, last 2 s") << int(Screen::WheelGame) << 118 << "00 : 00";
    QTest::newRow("reel, last 2 s") << int(Screen::ReelGame) << 298 << "00:00";
    QTest::newRow("reel, round already over") << int(Screen::ReelGame) << 400 << "00:00";
}

// A round that ends before its result came: the display stands at zero while the next round
// already counts.
void TestRoundStatus::clockFinishShowsZero() {
    QFETCH(int, game);
    QFETCH(int, gametime);
    QFETCH(QString, zero);
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen(game), gametime);
    GameRoundStatusModel& status = f.game(Screen(game)).roundStatus();
    const int roundSeconds = GameProfile::forScreen(Screen(game))->roundSeconds;
    // Exactly the two seconds that the first two rows have left, so the check falls on the moment
    // the round ends.
    f.fakes.scheduler.advance(2000);
    QCOMPARE(status.clock().text(), zero);
    // Zero on the display does not mean a stopped clock: the round state goes straight on into the
    // next round.
    QVERIFY(f.shell->game(Screen(game)).roundState().isClockRunning());
    // Half a minute of the next round passes, and none of its seconds may reach the text.
    f.fakes.scheduler.advance(30000);
    QCOMPARE(status.clock().text(), zero);
    // The share goes with the text at zero and not with the round that is counting behind it.
    QCOMPARE(status.timeLeftShare(), 0.0);
    // Shows that the next round has really moved on from its full length. Without this, a clock
    // that stood still would also pass the checks above.
    QVERIFY(f.shell->game(Screen(game)).roundState().secondsLeft < roundSeconds);
    QCOMPARE(f.shell->currentScreen(), Screen(game));
}

void TestRoundStatus::clockOfAHiddenGameLeavesTheShownScreen() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame, 20);
    GameRoundStatusModel& wheel = f.game(Screen::WheelGame).roundStatus();
    GameRoundStatusModel& reel = f.game(Screen::ReelGame).roundStatus();
    // Read before the reel's clock starts, so the later comparison holds whatever text a game has
    // before its first entry.
    const QString reelBefore = reel.clock().text();
    // A reply for the reel seeded its clock while the wheel is shown.
    f.shell->game(Screen::ReelGame).roundState().startClock(f.fakes.scheduler, 3);
    // Attached after the start, so what the start itself may have signalled is left out and only
    // the five seconds that follow count.
    QSignalSpy reelUpdates(&reel, &GameRoundStatusModel::clockUpdated);
    f.fakes.scheduler.advance(5000);
    QCOMPARE(reelUpdates.count(), 0);
    QCOMPARE(reel.clock().text(), reelBefore);
    // The shown game ticks on undisturbed: 120 - 20 - 5 = 95 s.
    QCOMPARE(wheel.clock().text(), QStringLiteral("01 : 35"));

    // Under the loading page of a switch, the wheel's clock is stopped and shows nothing new.
    f.game(Screen::WheelGame).switchIcon(Screen::HorseRaceGame).press();
    // The start request of the horse race is still unanswered here, so three seconds go by with
    // neither game's clock on show.
    f.fakes.scheduler.advance(3000);
    QCOMPARE(wheel.clock().text(), QStringLiteral("01 : 35"));
    // The new game counts from its own reply: 180 - 30 = 150. The wheel's remaining time plays no
    // part.
    f.fakes.transport.reply(-1, startReply(Screen::HorseRaceGame, 30));
    QCOMPARE(f.game(Screen::HorseRaceGame).roundStatus().clock().text(), QStringLiteral("150"));
    f.fakes.scheduler.advance(1000);
    QCOMPARE(f.game(Screen::HorseRaceGame).roundStatus().clock().text(), QStringLiteral("149"));
}

// The wheel rows at 10 and 9 stand on both sides of the limit. The horse race and the reel use 5
// s, which would be red on the wheel, so a rule applied to every game would fail there.
void TestRoundStatus::clockColour_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("secondsLeft");
    QTest::addColumn<int>("colour");
    // The round's one rule: red under 10 s on the wheel, white once the seconds part is 10 or more.
    QTest::newRow("wheel, 21 s") << int(Screen::WheelGame) << 21 << int(ClockColour::White);
    QTest::newRow("wheel, last chance at 20: no colour of its own")
        << int(Screen::WheelGame) << 20 << int(ClockColour::White);
    QTest::newRow("wheel, 10 s") << int(Screen::WheelGame) << 10 << int(ClockColour::White);
    QTest::newRow("wheel, under 10") << int(Screen::WheelGame) << 9 << int(ClockColour::Red);
    QTest::newRow("wheel, zero") << int(Screen::WheelGame) << 0 << int(ClockColour::Red);
    QTest::newRow("horse race keeps its colour")
        << int(Screen::HorseRaceGame) << 5 << int(ClockColour::White);
    QTest::newRow("reel keeps its colour") << int(Screen::ReelGame) << 5 << int(ClockColour::White);
}

// The status shows the round's clock colour, the same as the round's own.
void TestRoundStatus::clockColour() {
    QFETCH(int, game);
    QFETCH(int, secondsLeft);
    QFETCH(int, colour);
    ShellFixture f;
    f.toLobby();
    const int roundSeconds = GameProfile::forScreen(Screen(game))->roundSeconds;
    // Enters one second early so that a tick brings the wanted second. For the wheel at 9 s the
    // game time is 120 - 9 - 1 = 110, which leaves 10 s on entry and 9 after the tick.
    f.toGame(Screen(game), roundSeconds - secondsLeft - 1);
    GameRoundStatusModel& status = f.game(Screen(game)).roundStatus();
    f.fakes.scheduler.advance(1000);
    // Compared as numbers because the data column holds an int.
    QCOMPARE(int(status.clockColour()), colour);
    QCOMPARE(status.clockColour(), f.round(Screen(game)).clockColour());

    // White again when the screen is entered with a fresh round.
    f.game(Screen(game)).close().press();
    f.toGame(Screen(game), 0);
    // Matters for the wheel rows that end in red: the colour must go back on entry, not only when
    // a later tick works it out again.
    QCOMPARE(status.clockColour(), ClockColour::White);
}

// The rows show how many draws a game keeps at most: 10 on the wheel and 15 on the reel, while the
// horse race shows all 30. Fewer entries than that are shown as they are, down to an empty list.
void TestRoundStatus::historyLength_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("shown");
    QTest::newRow("wheel, newest 10 of 12") << int(Screen::WheelGame) << 12 << 10;
    QTest::newRow("wheel, fewer than 10") << int(Screen::WheelGame) << 4 << 4;
    QTest::newRow("horse race, all 30") << int(Screen::HorseRaceGame) << 30 << 30;
    QTest::newRow("reel, newest 15 of 20") << int(Screen::ReelGame) << 20 << 15;
    QTest::newRow("reel, none") << int(Screen::ReelGame) << 0 << 0;
}

void TestRoundStatus::historyLength() {
    QFETCH(int, game);
    QFETCH(int, entries);
    QFETCH(int, shown);
    // forScreen() gives a pointer that is used here without a check, so the rows may name only
    // screens that have a game profile.
    const GameProfile& profile = *GameProfile::forScreen(Screen(game));
    ShellFixture f;
    f.toLobby();
    // The three lists get the same length, since unequal ones are cut to the shortest and would
    // hide the limit under test. The modulo by positionCount keeps each number an index of the
    // board.
    enterWith(f, Screen(game),
              {{QString(profile.startKeys.history), numbers(entries, profile.positionCount)},
               {QString(profile.startKeys.bonusHistory), numbers(entries, 3)},
               {QString(profile.startKeys.timeHistory), drawTimes(entries)}});
    const QList<HistoryRow>& rows = f.game(Screen(game)).roundStatus().history();
    QCOMPARE(rows.size(), shown);
    // first() and last() need at least one row, so the empty case has to end here.
    if (shown == 0)
        return;
    // Newest first, with the time of day of each draw.
    QCOMPARE(rows.first().number, QString::number(profile.displayNumber(0)));
    QCOMPARE(rows.first().time, QStringLiteral("10:59"));
    // With 10 shown the last minute is 59 - 10 + 1 = 50, so 10:50. Of 12 entries, the two at 10:49
    // and 10:48 are dropped: the cut takes the oldest.
    QCOMPARE(rows.last().time,
             QStringLiteral("10:%1").arg(59 - shown + 1, 2, 10, QLatin1Char('0')));
}

void TestRoundStatus::historyToleratesShortAndBadLists() {
    const GameProfile& horse = GameProfile::horseRace();
    ShellFixture f;
    f.toLobby();
    // The bonus list and the winning position are missing from this reply. A missing bonus list
    // does not count as a list of length zero, so all five draws are still shown.
    enterWith(f, Screen::HorseRaceGame,
              {{QString(horse.startKeys.history),
                QJsonArray{11, 12, QStringLiteral("x"), -1, QStringLiteral(" 0 ")}},
               {QString(horse.startKeys.bonusHistory), QJsonValue()},
               {QString(horse.startKeys.timeHistory), drawTimes(5)},
               {QString(horse.startKeys.winPosition), QJsonValue()}});
    GameRoundStatusModel& status = f.game(Screen::HorseRaceGame).roundStatus();
    // No index of the board is shown as it came, never as a wrong horse.
    QCOMPARE(numbersOf(status.history()), (texts({"12", "12", "x", "-1", "1"})));
    // The first two rows both read "12", and only the position tells them apart: 11 is the last
    // index of the board, while 12 lies beyond it and gets -1. The text " 0 " is trimmed and
    // counts as index 0, which is horse 1.
    QCOMPARE(status.history().at(0).position, 11);
    QCOMPARE(status.history().at(1).position, -1);
    QCOMPARE(status.history().at(4).position, 0);
    for (const HistoryRow& row : status.history())
        QVERIFY(row.bonus.isEmpty() && !row.isBonus);
    QCOMPARE(status.history().at(0).time, QStringLiteral("10:59"));
    // Without a winning position the last result shows a dash, not a number taken from the
    // history.
    QCOMPARE(status.lastResult().text(), QStringLiteral("\u2013"));
}

// Entry i of each list is the same draw: one time for three draws shows one draw, never two
// draws without their time or a time beside another draw's number.
void TestRoundStatus::unequalListsCutToTheShortest() {
    const GameProfile& wheel = GameProfile::wheel();
    ShellFixture f;
    f.toLobby();
    // The fixture's three results stay in the reply beside one time and two bonuses, so the
    // shortest list leaves one draw.
    enterWith(f, Screen::WheelGame,
              {{QString(wheel.startKeys.timeHistory), drawTimes(1)},
               {QString(wheel.startKeys.bonusHistory), QJsonArray{2, 1}}});
    const GameRoundState& state = f.game(Screen::WheelGame).roundState();
    // The cut is made in the round state itself, so whatever else reads these lists sees the same
    // single draw.
    QCOMPARE(state.historyResults, texts({"3"}));
    QCOMPARE(state.historyTimes.size(), 1);
    QCOMPARE(state.historyBonuses, texts({"2"}));
    const QList<HistoryRow>& rows = f.game(Screen::WheelGame).roundStatus().history();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).time, QStringLiteral("10:59"));
    // The remaining bonus is entry 0 of its list, the 2, and belongs to the remaining result 3.
    QVERIFY(rows.at(0).isBonus);
}

void TestRoundStatus::reentryShowsTheNewSeed() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::ReelGame);
    GameRoundStatusModel& status = f.game(Screen::ReelGame).roundStatus();
    // Attached after the first entry, whose filling of the empty history is not counted.
    QSignalSpy historyChanges(&status, &GameRoundStatusModel::historyChanged);
    f.game(Screen::ReelGame).close().press();

    // The same lists again: nothing to redraw.
    f.toGame(Screen::ReelGame);
    // An entry alone is no reason for the signal; the rows have to differ.
    QCOMPARE(historyChanges.count(), 0);
    f.game(Screen::ReelGame).close().press();

    QJsonObject reply = startReply(Screen::ReelGame, 100, 1234.5);
    // Only the results are shortened here. The fixture's longer time and bonus lists are cut to
    // this one draw.
    reply.insert(QString(GameProfile::reel().startKeys.history), QJsonArray{11});
    reply.insert(QString(GameProfile::reel().startKeys.winPosition), 11);
    f.lobby().gameIcon(Screen::ReelGame).press();
    f.fakes.transport.reply(-1, reply);
    // One signal for the whole new list, not one for each row or each field that changed.
    QCOMPARE(historyChanges.count(), 1);
    QCOMPARE(numbersOf(status.history()), texts({"12"}));
    QCOMPARE(status.lastResult().text(), QStringLiteral("12"));
    // The reel shows no decimals, so 1234.5 is rounded up and not cut off to 1234.
    QCOMPARE(status.balance().text(), QStringLiteral("1235"));
    // 300 - 100 = 200 s, which is 3 minutes and 20 seconds.
    QCOMPARE(status.clock().text(), QStringLiteral("03:20"));
}

// Runs on a QCoreApplication, so no display is needed. The moc include that follows belongs here
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestRoundStatus)
#include "tst_roundstatus.moc"
