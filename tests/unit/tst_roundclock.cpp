/*
 * Drives whole games through the shell on a fake scheduler and transport, and checks what the
 * round does as its clock runs down. A game is entered with the seconds already elapsed, time is
 * advanced tick by tick, and server replies are given by hand at chosen moments. The round asks
 * for the server's time at 25 s left, warns at 20, closes betting at 10 and fetches the draw at 5.
 * The cases then disturb that order with late entries, clock corrections that jump over steps,
 * stale replies and failed requests. Two pure rules, the clock's colour and the share of time
 * left, are tested without a shell.
 */
#include <QSignalSpy>
#include <QTest>

#include "ShellFixture.h"
#include "engine/GameSettings.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kDrawBet = QStringLiteral("/game/drawbet");
const QString kUpdateTime = QStringLiteral("/game/updatetime");
const QString kPlayBet = QStringLiteral("/game/playbet");

// The server reports seconds elapsed, not seconds left: 100 in a wheel round of 120 means 20 s
// remain.
QJsonObject seconds(qint64 elapsed) {
    return QJsonObject{{QStringLiteral("seconds"), elapsed}};
}

// How often the round warned of the last chance: its sound comes with each warning.
quint64 lastChances(ShellFixture& f) {
    return quint64(f.fakes.sounds.playsOf(SoundRole::LastChance));
}

// The warning's text on the game's own surface.
bool showsLastChance(ShellFixture& f, Screen game) {
    // Each game shows the warning in a different place, so a check on one surface would miss the
    // other two: the wheel has a banner state, the horse race its box, the reel its info line.
    RoundMessages& m = f.round(game).messages();
    if (game == Screen::WheelGame)
        return m.banner.state() == BannerState::LastChance;
    if (game == Screen::HorseRaceGame)
        return m.box.text() == QLatin1StringView("Last Chance");
    return m.infoLine.text() == QLatin1StringView("Last Chance");
}

// Lets one literal in a data row carry several clock texts. The bar is free as a separator because
// the clocks use only digits, spaces and colons.
QStringList texts(const char* joined) {
    return QString::fromLatin1(joined).split(QLatin1Char('|'));
}

}  // namespace

// The class holds no state of its own. A slot that needs a shell builds a new fixture, so no
// clock, setting or sound count carries over from one case to the next.
class TestRoundClock : public QObject {
    Q_OBJECT
private slots:
    void screenEntry_data();
    void screenEntry();
    void wheelEntryEightSecondsBefore();
    void wheelEntryTwoSecondsBefore();
    void wheelClockTextAndColour();
    void progressBarAndDial();
    void clockColourRule_data();
    void clockColourRule();
    void shareOfRoundLeft_data();
    void shareOfRoundLeft();
    void phaseEvents_data();
    void phaseEvents();
    void eachTickUnderTen_data();
    void eachTickUnderTen();
    void completionStartsAFullRound();
    void timeSync_data();
    void timeSync();
    void syncJumpingOverTheClose_data();
    void syncJumpingOverTheClose();
    void syncOfAnEarlierRoundIsDropped();
    void syncFailures_data();
    void syncFailures();
    void settingsHoldAcrossGamesAndLogins();
};

void TestRoundClock::screenEntry_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("gametime");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("fetches");
    const int games[] = {int(Screen::WheelGame), int(Screen::HorseRaceGame), int(Screen::ReelGame)};
    const char* names[] = {"wheel", "horse race", "reel"};
    for (int i = 0; i < 3; ++i) {
        // The rows give elapsed time worked back from the round's length, so they sit on the same
        // edges for every game. For the wheel's 120 s they are 109 (open), 110 (closed), 115
        // (closed and fetching) and 150, which is past the end and is still treated as closed with
        // a fetch due.
        const int round = GameProfile::forScreen(Screen(games[i]))->roundSeconds;
        QTest::addRow("%s, 11 s left: open", names[i]) << games[i] << round - 11 << true << 0;
        QTest::addRow("%s, 10 s left: closed", names[i]) << games[i] << round - 10 << false << 0;
        QTest::addRow("%s, 5 s left: closed, fetch", names[i])
            << games[i] << round - 5 << false << 1;
        QTest::addRow("%s, over: closed, fetch", names[i]) << games[i] << round + 30 << false << 1;
    }
}

void TestRoundClock::screenEntry() {
    QFETCH(int, game);
    QFETCH(int, gametime);
    QFETCH(bool, open);
    QFETCH(int, fetches);
    ShellFixture f;
    f.toLobby();
    // Counted before the game is entered, so that the check below measures only what the entry
    // itself plays.
    const int sounds = f.fakes.sounds.playsOf(SoundRole::PlaceYourBets);
    f.toGame(Screen(game), gametime);
    GameRound& round = f.round(Screen(game));
    QCOMPARE(round.isBettingOpen(), open);
    QCOMPARE(round.board().areControlsArmed(), open);
    QCOMPARE(f.game(Screen(game)).isBettingOpen(), open);
    QCOMPARE(round.ticketOperations().isShown(), open);
    QCOMPARE(f.fakes.sounds.playsOf(SoundRole::PlaceYourBets), sounds + (open ? 1 : 0));
    QCOMPARE(f.countOf(kDrawBet), fetches);
    // The fetch made on entry starts with the full budget; sending the request has not used a try.
    if (fetches)
        QCOMPARE(round.resultTriesLeft(), round.profile().resultTries);
    if (open && Screen(game) == Screen::WheelGame)
        QCOMPARE(round.messages().banner.state(), BannerState::PlaceChip);
    if (open && Screen(game) == Screen::HorseRaceGame)
        QCOMPARE(round.messages().box.text(), QStringLiteral("Place Your Bets"));
}

void TestRoundClock::wheelEntryEightSecondsBefore() {
    ShellFixture f;
    f.toLobby();
    // 112 s elapsed leaves 8, between the close at 10 and the fetch at 5. The entry must therefore
    // close betting at once but leave the fetch to the clock, which reaches 5 on the third tick.
    f.toGame(Screen::WheelGame, 112);
    GameRound& round = f.round(Screen::WheelGame);
    QCOMPARE(round.timeRemaining(), 8);
    QVERIFY(!round.isBettingOpen());
    f.fakes.scheduler.advance(1000);
    QCOMPARE(round.clockText().text(), QStringLiteral("00 : 07"));
    QCOMPARE(round.clockColour(), GameRound::ClockColour::Red);
    f.fakes.scheduler.advance(1000);
    QCOMPARE(f.countOf(kDrawBet), 0);
    f.fakes.scheduler.advance(1000);
    QCOMPARE(round.clockText().text(), QStringLiteral("00 : 05"));
    QCOMPARE(f.countOf(kDrawBet), 1);
}

void TestRoundClock::wheelEntryTwoSecondsBefore() {
    ShellFixture f;
    f.toLobby();
    // 118 s elapsed leaves 2, so the clock will never tick through second 5 and the entry has to
    // send the fetch itself.
    f.toGame(Screen::WheelGame, 118);
    QVERIFY(!f.round(Screen::WheelGame).isBettingOpen());
    QCOMPARE(f.countOf(kDrawBet), 1);
    // Second 5 has passed: it is not fetched again.
    f.fakes.scheduler.advance(1000);
    QCOMPARE(f.countOf(kDrawBet), 1);
}

void TestRoundClock::wheelClockTextAndColour() {
    ShellFixture f;
    f.toLobby();
    // Entered with 71 s left, so the first tick lands on 70, where the seconds part is exactly 10.
    f.toGame(Screen::WheelGame, 120 - 71);
    GameRound& round = f.round(Screen::WheelGame);
    f.fakes.scheduler.advance(1000);
    QCOMPARE(round.clockText().text(), QStringLiteral("01 : 10"));
    QCOMPARE(round.clockColour(), GameRound::ClockColour::White);
    f.runTo(Screen::WheelGame, 65);
    QCOMPARE(round.clockText().text(), QStringLiteral("01 : 05"));
    // The seconds part is below 10, the whole time is not: left as it was.
    QCOMPARE(round.clockColour(), GameRound::ClockColour::White);
    f.runTo(Screen::WheelGame, 9);
    QCOMPARE(round.clockText().text(), QStringLiteral("00 : 09"));
    QCOMPARE(round.clockColour(), GameRound::ClockColour::Red);
    QCOMPARE(round.messages().infoLine.text(), QStringLiteral("No More Bets."));
    const int ticks = f.fakes.sounds.playsOf(SoundRole::Tick);
    f.fakes.scheduler.advance(1000);
    QCOMPARE(f.fakes.sounds.playsOf(SoundRole::Tick), ticks + 1);
}

void TestRoundClock::progressBarAndDial() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame, 20);
    GameRound& wheel = f.round(Screen::WheelGame);
    f.fakes.scheduler.advance(3000);
    // 20 s elapsed before the seed, 3 ticks since.
    QCOMPARE(wheel.elapsedSeconds(), 23);
    QCOMPARE(wheel.timeLeftShare(), 1.0 - 23.0 / 120);
    // The wheel is left by its close button before the next game is entered, as a player would do.
    f.game(Screen::WheelGame).close().press();

    f.toGame(Screen::HorseRaceGame, 30);
    GameRound& horse = f.round(Screen::HorseRaceGame);
    f.fakes.scheduler.advance(1000);
    QCOMPARE(horse.clockText().text(), QStringLiteral("149"));
    QCOMPARE(horse.elapsedSeconds(), 31);
    // 30 s elapsed at entry and one tick make 31 of the horse race's 180, which matches the 149
    // left on the clock.
    QCOMPARE(horse.timeLeftShare(), 1.0 - 31.0 / 180);
}

void TestRoundClock::clockColourRule_data() {
    QTest::addColumn<int>("game");
    // The colour on the clock before the tick. It is an input because the wheel's rule has a range
    // in which the old colour is simply kept.
    QTest::addColumn<ClockColour>("shown");
    QTest::addColumn<int>("secondsLeft");
    QTest::addColumn<ClockColour>("colour");
    const int wheel = int(Screen::WheelGame);
    const int horse = int(Screen::HorseRaceGame);
    const int reel = int(Screen::ReelGame);
    const ClockColour white = ClockColour::White;
    const ClockColour red = ClockColour::Red;
    QTest::newRow("wheel, a new round's 01 : 59 after red") << wheel << red << 119 << white;
    QTest::newRow("wheel, 01 : 10 after red") << wheel << red << 70 << white;
    QTest::newRow("wheel, 01 : 05 keeps white") << wheel << white << 65 << white;
    // 65 s reads 01 : 05. The seconds part is below 10, so the clock is not turned white, and the
    // whole time is not below 10, so it is not turned red: whatever was shown stays. The row above
    // proves the same from white.
    QTest::newRow("wheel, 01 : 05 keeps red") << wheel << red << 65 << red;
    QTest::newRow("wheel, 15 s") << wheel << white << 15 << white;
    QTest::newRow("wheel, last chance at 20 has no colour") << wheel << white << 20 << white;
    QTest::newRow("wheel, betting closes at 10") << wheel << white << 10 << white;
    QTest::newRow("wheel, 9 s") << wheel << white << 9 << red;
    QTest::newRow("wheel, zero") << wheel << white << 0 << red;
    QTest::newRow("horse race, 20 s") << horse << white << 20 << white;
    QTest::newRow("horse race, 15 s") << horse << white << 15 << white;
    QTest::newRow("horse race, 9 s") << horse << white << 9 << white;
    QTest::newRow("horse race, zero") << horse << white << 0 << white;
    QTest::newRow("reel, 15 s") << reel << white << 15 << white;
    QTest::newRow("reel, 9 s") << reel << white << 9 << white;
    // Starting from red shows that the reel's clock is set to white rather than left alone, even
    // this close to the end.
    QTest::newRow("reel, 00:05 after a red") << reel << red << 5 << white;
}

// The one rule for every game's clock, by its profile: only the wheel's reddens as it closes.
void TestRoundClock::clockColourRule() {
    QFETCH(int, game);
    QFETCH(ClockColour, shown);
    QFETCH(int, secondsLeft);
    QFETCH(ClockColour, colour);
    QCOMPARE(clockColourAfter(shown, secondsLeft, *GameProfile::forScreen(Screen(game))), colour);
}

void TestRoundClock::shareOfRoundLeft_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("secondsLeft");
    QTest::addColumn<double>("share");
    QTest::newRow("wheel, whole round") << int(Screen::WheelGame) << 120 << 1.0;
    QTest::newRow("wheel, half") << int(Screen::WheelGame) << 60 << 0.5;
    QTest::newRow("wheel, last second") << int(Screen::WheelGame) << 1 << 1.0 / 120;
    QTest::newRow("wheel, zero") << int(Screen::WheelGame) << 0 << 0.0;
    // The share is held between 0 and 1. Without the limits this row would give -3/120, and the
    // next one 130/120, a bar longer than whole.
    QTest::newRow("below zero reads as zero") << int(Screen::WheelGame) << -3 << 0.0;
    QTest::newRow("a seed above the round reads as whole") << int(Screen::WheelGame) << 130 << 1.0;
    QTest::newRow("horse race, half") << int(Screen::HorseRaceGame) << 90 << 0.5;
    QTest::newRow("reel, a fifth") << int(Screen::ReelGame) << 60 << 0.2;
}

void TestRoundClock::shareOfRoundLeft() {
    QFETCH(int, game);
    QFETCH(int, secondsLeft);
    QFETCH(double, share);
    // The namespace is required: inside this class the bare name finds the test slot, which takes
    // no arguments and hides the free function.
    QCOMPARE(velmora::shareOfRoundLeft(secondsLeft, *GameProfile::forScreen(Screen(game))), share);
}

void TestRoundClock::phaseEvents_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("closedText");
    QTest::newRow("wheel") << int(Screen::WheelGame) << "No More Bets.";
    QTest::newRow("horse race") << int(Screen::HorseRaceGame) << "No More Bets";
    QTest::newRow("reel") << int(Screen::ReelGame) << "No More Bets.";
}

void TestRoundClock::phaseEvents() {
    QFETCH(int, game);
    QFETCH(QString, closedText);
    const Screen screen = Screen(game);
    ShellFixture f;
    f.toLobby();
    // Entered two seconds before the first event, so that the time request at 25 comes from a tick
    // and not from the entry.
    f.toGame(screen, GameProfile::forScreen(screen)->roundSeconds - 27);
    GameRound& round = f.round(screen);
    QSignalSpy pages(&round, &GameRound::pagesToHide);

    f.runTo(screen, 25);
    QCOMPARE(f.countOf(kUpdateTime), 1);
    // Read at once, while the time request is still the latest one sent.
    QCOMPARE(f.fakes.transport.last().field(QStringLiteral("game_id")), round.profile().gameId);
    f.runTo(screen, 20);
    QCOMPARE(lastChances(f), quint64(1));
    QVERIFY(showsLastChance(f, screen));
    // Second 11 is the last with betting open. Stopping here and again at 10 pins the close to
    // that one tick.
    f.runTo(screen, 11);
    QVERIFY(round.isBettingOpen());
    f.runTo(screen, 10);
    QVERIFY(!round.isBettingOpen());
    QVERIFY(!f.game(screen).isBettingOpen());
    QCOMPARE(pages.count(), 1);
    QCOMPARE(f.fakes.sounds.playsOf(SoundRole::NoMoreBets), 1);
    // The horse race writes its closing text in the box, the other two on the info line.
    const QString shown = screen == Screen::HorseRaceGame ? round.messages().box.text()
                                                          : round.messages().infoLine.text();
    QCOMPARE(shown, closedText);
    f.runTo(screen, 6);
    // Nothing at 6 and one request at 5 pin the fetch to its second, in the same way as the close.
    QCOMPARE(f.countOf(kDrawBet), 0);
    f.runTo(screen, 5);
    QCOMPARE(f.countOf(kDrawBet), 1);
    QCOMPARE(f.fakes.transport.last().field(QStringLiteral("uid")), QStringLiteral("42"));
    QCOMPARE(f.fakes.transport.last().field(QStringLiteral("dev")), QStringLiteral("2"));
}

void TestRoundClock::eachTickUnderTen_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QStringList>("clock");  // at 10, 9 and 1 s left
    QTest::addColumn<bool>("tickSound");
    QTest::addColumn<QString>("infoLine");  // written again on every tick under 10
    QTest::newRow("wheel: tick sound and No More Bets.")
        << int(Screen::WheelGame) << texts("00 : 10|00 : 09|00 : 01") << true << "No More Bets.";
    QTest::newRow("horse race: nothing per tick")
        << int(Screen::HorseRaceGame) << texts("10|9|1") << false << QString();
    QTest::newRow("reel: No More Bets., no sound")
        << int(Screen::ReelGame) << texts("00:10|00:09|00:01") << false << "No More Bets.";
}

void TestRoundClock::eachTickUnderTen() {
    QFETCH(int, game);
    QFETCH(QStringList, clock);
    QFETCH(bool, tickSound);
    QFETCH(QString, infoLine);
    const Screen screen = Screen(game);
    ShellFixture f;
    f.toLobby();
    f.toGame(screen, GameProfile::forScreen(screen)->roundSeconds - 12);
    GameRound& round = f.round(screen);
    RoundMessages& messages = round.messages();
    f.runTo(screen, 10);
    QCOMPARE(round.clockText().text(), clock.at(0));
    QCOMPARE(f.fakes.sounds.playsOf(SoundRole::Tick), 0);
    if (screen == Screen::WheelGame)
        QCOMPARE(messages.banner.state(), BannerState::NoMore);
    // Kept to show that the ticks under 10 leave the box as the close wrote it, in every game.
    const QString boxAtTheClose = messages.box.text();
    // Nine ticks, from 9 down to 1, stopping before the round ends. The tick sounds heard so far
    // are 10 - left: one at 9, nine at 1.
    for (int left = 9; left >= 1; --left) {
        // Whatever another step wrote meanwhile, the next tick writes the closing text again.
        messages.infoLine.setText(QStringLiteral("Insufficient Balance"));
        f.fakes.scheduler.advance(1000);
        // An empty expectation means the game writes nothing per tick, so the text planted above
        // must survive.
        QCOMPARE(messages.infoLine.text(),
                 infoLine.isEmpty() ? QStringLiteral("Insufficient Balance") : infoLine);
        QCOMPARE(f.fakes.sounds.playsOf(SoundRole::Tick), tickSound ? 10 - left : 0);
        if (left == 9)
            QCOMPARE(round.clockText().text(), clock.at(1));
    }
    QCOMPARE(round.clockText().text(), clock.at(2));
    QCOMPARE(messages.box.text(), boxAtTheClose);
}

void TestRoundClock::completionStartsAFullRound() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::ReelGame, 297);
    GameRound& round = f.round(Screen::ReelGame);
    // Entered with 3 s left, the reel has already sent its fetch, so there is a request to answer.
    // The result is in hand before the round ends.
    f.replyTo(kDrawBet, drawReply(Screen::ReelGame));
    f.fakes.scheduler.advance(3000);
    // The next round's clock stands at the full 300 at the moment the old round ends, and its
    // first tick shows 299.
    QCOMPARE(round.timeRemaining(), 300);
    QVERIFY(round.isClockRunning());
    f.fakes.scheduler.advance(1000);
    QCOMPARE(round.timeRemaining(), 299);
    QCOMPARE(round.clockText().text(), QStringLiteral("04:59"));
}

// The correction only ever shortens the time. At 25 s left, 100 elapsed means 20 remain, so the
// clock is set to 20 and next ticks to 19. With 90 elapsed the server has 30 left, which would
// lengthen the round and is ignored. With 95 both agree on 25.
void TestRoundClock::timeSync_data() {
    QTest::addColumn<int>("serverElapsed");
    QTest::addColumn<int>("nextTick");
    QTest::addColumn<quint64>("lastChances");
    QTest::newRow("server ahead: brought forward, the warning jumped over")
        << 100 << 19 << quint64(0);
    QTest::newRow("server behind: left alone") << 90 << 24 << quint64(1);
    QTest::newRow("level: left alone") << 95 << 24 << quint64(1);
}

void TestRoundClock::timeSync() {
    QFETCH(int, serverElapsed);
    QFETCH(int, nextTick);
    QFETCH(quint64, lastChances);
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame, 90);
    GameRound& round = f.round(Screen::WheelGame);
    f.runTo(Screen::WheelGame, 25);
    f.replyTo(kUpdateTime, seconds(serverElapsed));
    f.fakes.scheduler.advance(1000);
    QCOMPARE(round.timeRemaining(), nextTick);
    // Second 15 lies past the warning at 20 and before the close at 10. In the corrected case the
    // clock was set to 20 without ticking there, so no warning sounds and none is made up later.
    f.runTo(Screen::WheelGame, 15);
    // The global scope is named because the fetched column above hides the helper of the same
    // name.
    QCOMPARE(::lastChances(f), lastChances);
}

void TestRoundClock::syncJumpingOverTheClose_data() {
    QTest::addColumn<int>("game");
    // The seconds left that the server's reply amounts to. The test turns it into elapsed time, so
    // 8 on the wheel is sent as 112, and -20 on the reel as 320, beyond the round's end.
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("fetchesAtOnce");
    QTest::addColumn<int>("tickOfFetch");  // 0: none later
    QTest::newRow("wheel, to 8: closed at once, fetched at 5")
        << int(Screen::WheelGame) << 8 << 0 << 5;
    QTest::newRow("wheel, to 3: fetched at once") << int(Screen::WheelGame) << 3 << 1 << 0;
    QTest::newRow("horse race, to 8") << int(Screen::HorseRaceGame) << 8 << 0 << 5;
    QTest::newRow("reel, to 10: its 11 and 10 at once") << int(Screen::ReelGame) << 10 << 0 << 5;
    QTest::newRow("reel, to 0 or less: the round ends now")
        << int(Screen::ReelGame) << -20 << 1 << 0;
}

void TestRoundClock::syncJumpingOverTheClose() {
    QFETCH(int, game);
    QFETCH(int, target);
    QFETCH(int, fetchesAtOnce);
    QFETCH(int, tickOfFetch);
    const Screen screen = Screen(game);
    const int roundSeconds = GameProfile::forScreen(screen)->roundSeconds;
    ShellFixture f;
    f.toLobby();
    // Print off: the wheel and horse race buy at their close; auto-bet on: the reel at 11.
    f.shell->settings().printEnabled = false;
    f.shell->settings().autoBetEnabled = true;
    // Entered at 26 so that the chip is placed while betting is open and the very next tick sends
    // the time request.
    f.toGame(screen, roundSeconds - 26);
    GameRound& round = f.round(screen);
    f.place(screen, 1);
    f.runTo(screen, 25);
    f.replyTo(kUpdateTime, seconds(roundSeconds - target));
    // No time passes between the reply and these checks: the close, its sound, the purchase and a
    // fetch already due all have to happen while the reply is handled.
    QVERIFY(!round.isBettingOpen());
    QCOMPARE(f.fakes.sounds.playsOf(SoundRole::NoMoreBets), 1);
    // The jumped steps are not all made up: the close and the purchase are, the last chance
    // warning is not, as betting is already over.
    QCOMPARE(f.fakes.sounds.playsOf(SoundRole::LastChance), 0);
    // The automatic purchase of the jumped close ran too.
    QCOMPARE(f.countOf(kPlayBet), 1);
    QCOMPARE(f.countOf(kDrawBet), fetchesAtOnce);
    if (tickOfFetch > 0) {
        // A jump that lands above 5 must leave the fetch to its own second, so there is nothing
        // one tick earlier and exactly one request at 5.
        f.runTo(screen, tickOfFetch + 1);
        QCOMPARE(f.countOf(kDrawBet), 0);
        f.runTo(screen, tickOfFetch);
        QCOMPARE(f.countOf(kDrawBet), 1);
    }
}

void TestRoundClock::syncOfAnEarlierRoundIsDropped() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame, 90);
    GameRound& round = f.round(Screen::WheelGame);
    f.runTo(Screen::WheelGame, 25);
    // The request is remembered by its number and left unanswered while the round goes on, so that
    // it can be answered later, after the draw request has gone out.
    const int sync = f.lastOf(kUpdateTime);
    f.runTo(Screen::WheelGame, 5);
    f.replyTo(kDrawBet, drawReply(Screen::WheelGame));
    f.fakes.scheduler.advance(5000);  // the round ends, the next begins
    QCOMPARE(round.timeRemaining(), 120);
    f.fakes.scheduler.advance(10000);
    // Its seconds were the old round's: the new round's clock would jump by a whole round.
    f.fakes.transport.reply(sync, seconds(100));
    f.fakes.scheduler.advance(1000);
    // The new round stood at 110 when the old reply came. Had it been applied, 100 elapsed would
    // have set the clock to 20 and the next tick to 19; instead the clock goes on to 109.
    QCOMPARE(round.timeRemaining(), 109);
}

void TestRoundClock::syncFailures_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("networkError");
    // Whether the reply throws the player back to the lobby. Only a body that cannot be parsed
    // does so; a failed request or a missing field leaves the game running on its own clock.
    QTest::addColumn<bool>("closes");
    QTest::newRow("network error: the clock runs on") << "" << true << false;
    QTest::newRow("no seconds: nothing changes") << R"({"status":true})" << false << false;
    QTest::newRow("seconds as text are read") << R"({"seconds":"100"})" << false << false;
    QTest::newRow("not JSON: closed") << "<html>" << false << true;
}

void TestRoundClock::syncFailures() {
    QFETCH(QString, body);
    QFETCH(bool, networkError);
    QFETCH(bool, closes);
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame, 90);
    f.runTo(Screen::WheelGame, 25);
    if (networkError)
        f.fakes.transport.fail(f.lastOf(kUpdateTime));
    else
        f.fakes.transport.replyText(f.lastOf(kUpdateTime), body);
    QCOMPARE(f.shell->currentScreen(), closes ? Screen::Lobby : Screen::WheelGame);
    if (!closes) {
        f.fakes.scheduler.advance(1000);
        // Only the row with readable seconds has 100 in its body. It sets the clock from 25 to 20,
        // so the next tick shows 19; the other surviving rows tick on to 24.
        const bool moved = body.contains(QLatin1StringView("100"));
        QCOMPARE(f.round(Screen::WheelGame).timeRemaining(), moved ? 19 : 24);
    }
}

// The print setting belongs to the shell and not to a game: switched off in the reel, it is still
// off in the wheel, and only a new login resets it.
void TestRoundClock::settingsHoldAcrossGamesAndLogins() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::ReelGame);
    GameSettings& reel = f.round(Screen::ReelGame).settings();
    QVERIFY(reel.printButton().isOn());
    reel.printButton().press();
    QVERIFY(!f.shell->settings().printEnabled);
    f.game(Screen::ReelGame).close().press();

    // The wheel shows Print off and buys what is on the board at its close.
    f.toGame(Screen::WheelGame, 120 - 12);
    QVERIFY(!f.round(Screen::WheelGame).settings().printButton().isOn());
    f.place(Screen::WheelGame, 3);
    f.runTo(Screen::WheelGame, 10);
    // Nobody pressed Bet: with print off, the close at 10 itself sends the purchase, so the
    // setting changed in the reel governs the wheel's behaviour and not just its button.
    QCOMPARE(f.countOf(kPlayBet), 1);
    f.fakes.transport.reply(f.lastOf(kPlayBet), ticketReply());
    f.game(Screen::WheelGame).close().press();

    // A new login brings the defaults back.
    f.shell->enterScreen(Screen::Login);
    f.pressLogin();
    f.fakes.transport.reply(-1, acceptedLogin());
    f.toGame(Screen::WheelGame);
    // The button and the stored value are both checked, since the button could show the default
    // while the shell still held the old choice.
    QVERIFY(f.round(Screen::WheelGame).settings().printButton().isOn());
    QVERIFY(f.shell->settings().printEnabled);
}

// Runs on a core application without a display. The include after it is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRoundClock)
#include "tst_roundclock.moc"
