/*
 * Drives whole game rounds over a fake transport and a fake scheduler, and checks what a draw
 * result, a refusal, a failure or silence does to the round, its board and the lobby. The usual
 * path enters a game five seconds before its draw, answers or fails the request that is then out,
 * moves the fake time by exact milliseconds and reads the screen models. Requests are told apart
 * by path and counted, so a count taken right after a step shows whether that step sent anything.
 * Order matters: a reply needs a request already sent, and a presenter has to be set before the
 * reply or round end it is meant to record.
 */
#include <QJsonDocument>
#include <QTest>

#include "ShellFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kDrawBet = QStringLiteral("/game/drawbet");
// Counted here, not answered: one more request on this path shows that the next round's time sync
// went out.
const QString kUpdateTime = QStringLiteral("/game/updatetime");

// Uses up one try, and the next fetch goes out after the profile's waitRetrySeconds: 2 s for the
// wheel and the horse race, 1 s for the reel.
const QJsonObject kWait{{QStringLiteral("status"), QStringLiteral("wait")}};

// Records what the round hands its presentation.
class RecordingPresenter : public DrawPresenter {
public:
    // May run before a result has arrived, because the horse race starts on time either way. It
    // only records and never reports an end, so a presentation started here stays running for the
    // rest of the test.
    void startPresentation(const DrawResult& result) override {
        starts.append(result.winNumber);
        // A test that reads only the decoded results leaves round null; the check then records
        // false instead of dereferencing it.
        sawResult.append(round && round->hasResult());
    }
    // Keeps a full copy, so the test can look at the result after this call has returned.
    void onResultDecoded(const DrawResult& result) override { decoded.append(result); }
    // Not owned. Set it before the round can start a presentation, or sawResult says false
    // whatever the round holds.
    GameRound* round = nullptr;
    QList<int> starts;
    QList<bool> sawResult;
    QList<DrawResult> decoded;
};

// Enters the game 5 seconds before its draw, so the first fetch is out.
GameRound& atFetch(ShellFixture& f, Screen game) {
    f.toLobby();
    // The second argument counts from the round's start: 120 - 5 = 115 for the wheel, 180 - 5 =
    // 175 for the horse race, 300 - 5 = 295 for the reel.
    f.toGame(game, GameProfile::forScreen(game)->roundSeconds - 5);
    // The round belongs to the fixture, so the reference must not be used after f is gone.
    return f.round(game);
}

}  // namespace

// Qt Test runs the private slots and feeds a slot from the table its _data partner fills. Each
// test builds its own ShellFixture, so no time, request count or balance carries over from one row
// to the next.
class TestDrawResult : public QObject {
    Q_OBJECT
private slots:
    void waitThreeTimesThenResult();
    void triesBudget_data();
    void triesBudget();
    void networkFailureRetriedAtOnce();
    void repliesThatEndTheFetch_data();
    void repliesThatEndTheFetch();
    void decodesEachGamesKeys_data();
    void decodesEachGamesKeys();
    void historyListsCutToTheShortest();
    void lateResultStartsAtOnceWhileTheNextRoundRunsOnTime();
    void horseRaceWithoutResultCloses();
    void winShownThenBoardReopened_data();
    void winShownThenBoardReopened();
    void nextDrawShownPerGame_data();
    void nextDrawShownPerGame();
    void winKeptUntilBettingCloses_data();
    void winKeptUntilBettingCloses();
    void resultWithUnboughtStakesCountsThemOnce();
    void nothingActsAfterTheScreenChanged();
};

void TestDrawResult::waitThreeTimesThenResult() {
    ShellFixture f;
    GameRound& round = atFetch(f, Screen::WheelGame);
    f.shell->game(Screen::WheelGame)
        .roundState()
        .stopClock();  // the result alone, not the round's end
    // Send times, starting with the fetch atFetch has just caused; no time has passed since, so
    // now() is its send time.
    QList<Millis> sent{f.fakes.scheduler.now()};
    for (int i = 0; i < 3; ++i) {
        f.replyTo(kDrawBet, kWait);
        // One millisecond short of the 2 s wait nothing new may be out; the next single
        // millisecond must send it. Together the two steps pin the delay from both sides.
        f.fakes.scheduler.advance(1999);
        QCOMPARE(f.countOf(kDrawBet), i + 1);
        f.fakes.scheduler.advance(1);
        sent.append(f.fakes.scheduler.now());
    }
    QCOMPARE(f.countOf(kDrawBet), 4);
    // Four requests have three gaps of 2000 ms between them, which gives 6000.
    QCOMPARE(sent.last() - sent.first(), Millis(6000));
    f.replyTo(kDrawBet, drawReply(Screen::WheelGame, 7));
    QVERIFY(round.hasResult());
    QCOMPARE(round.result().winNumber, 7);
    // Just the three waits were charged: 10 - 3 = 7. The reply that brings the result costs no
    // try.
    QCOMPARE(round.resultTriesLeft(), 7);
}

void TestDrawResult::triesBudget_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("requests");
    QTest::newRow("wheel: ten") << int(Screen::WheelGame) << 10;
    QTest::newRow("horse race: ten") << int(Screen::HorseRaceGame) << 10;
    QTest::newRow("reel: five, a second apart") << int(Screen::ReelGame) << 5;
}

// Answers each request with a wait until the profile's tries are used up, then expects the lobby
// with the reason. The first fetch counts as a try, so ten requests mean nine resends.
void TestDrawResult::triesBudget() {
    QFETCH(int, game);
    QFETCH(int, requests);
    ShellFixture f;
    GameRound& round = atFetch(f, Screen(game));
    // Ended before the round does: keep the clock out of it.
    f.shell->game(Screen(game)).roundState().stopClock();
    // Taken from the profile, so a row follows its game's own pace: 2000 ms for the wheel, 1000 ms
    // for the reel.
    const int wait = 1000 * round.profile().waitRetrySeconds;
    for (int i = 1; i < requests; ++i) {
        f.replyTo(kDrawBet, kWait);
        f.fakes.scheduler.advance(wait);
        QCOMPARE(f.countOf(kDrawBet), i + 1);
    }
    // The last allowed try also gets a wait. Passing one more full delay proves that no further
    // request follows.
    f.replyTo(kDrawBet, kWait);
    f.fakes.scheduler.advance(wait);
    QCOMPARE(f.countOf(kDrawBet), requests);
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    QCOMPARE(f.shell->lobby().message().text(),
             leaveReasonText(LeaveReason::DrawNotReceived, round.profile().displayName));
    QCOMPARE(f.shell->lobby().message().tone(), MessageTone::Error);
}

// A transport failure is retried without any delay: the scheduler is never advanced here, yet the
// count rises after each failure. It draws on the same budget as a wait, so the reel's fifth
// failure closes the game.
void TestDrawResult::networkFailureRetriedAtOnce() {
    ShellFixture f;
    atFetch(f, Screen::ReelGame);
    f.fakes.transport.fail(f.lastOf(kDrawBet));
    QCOMPARE(f.countOf(kDrawBet), 2);
    // A security error is handled like the plain failure: it costs one try and is resent at once.
    f.fakes.transport.fail(f.lastOf(kDrawBet), RequestOutcome::Kind::SecurityError);
    QCOMPARE(f.countOf(kDrawBet), 3);
    f.fakes.transport.fail(f.lastOf(kDrawBet));
    f.fakes.transport.fail(f.lastOf(kDrawBet));
    QCOMPARE(f.countOf(kDrawBet), 5);
    // The fifth request is the reel's last try, so this failure sends nothing more and leads to
    // the lobby.
    f.fakes.transport.fail(f.lastOf(kDrawBet));
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    QCOMPARE(f.shell->lobby().message().text(),
             QStringLiteral("VANTOLI was closed: the draw result did not arrive. Tickets sold "
                            "stand."));
}

// Two kinds of row: replies that close the game at once with a reason, and replies that merely
// cost a try. The second kind has closes false, one retry and -1 as the reason, which the test
// never turns into a LeaveReason.
void TestDrawResult::repliesThatEndTheFetch_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("retriesAfterWait");
    // Why the lobby says the game closed.
    QTest::addColumn<int>("why");
    const auto text = [](const char* body) { return QString::fromUtf8(body); };
    QTest::newRow("not JSON") << int(Screen::WheelGame) << text("oops") << true << 0
                              << int(LeaveReason::UnreadableReply);
    QTest::newRow("fail") << int(Screen::WheelGame) << text(R"({"status":false,"msg":"fail"})")
                          << true << 0 << int(LeaveReason::DrawRefused);
    // Both spellings of the message close the game. The next row shows that a false status alone
    // does not.
    QTest::newRow("Fail") << int(Screen::ReelGame) << text(R"({"status":false,"msg":"Fail"})")
                          << true << 0 << int(LeaveReason::DrawRefused);
    QTest::newRow("another refusal counts as a failed try")
        << int(Screen::WheelGame) << text(R"({"status":false,"msg":"later"})") << false << 1 << -1;
    QTest::newRow("another status counts as a failed try")
        << int(Screen::ReelGame) << text(R"({"status":"busy"})") << false << 1 << -1;
    // The wheel's positions run from 0 to 9, so 10 is the first number past its end.
    QTest::newRow("win number outside the board")
        << int(Screen::WheelGame)
        << QString::fromUtf8(QJsonDocument(drawReply(Screen::WheelGame, 10)).toJson()) << true << 0
        << int(LeaveReason::DrawUnreadable);
    // The lower bound, tried on the reel: -1 sits just below the first position.
    QTest::newRow("negative win number")
        << int(Screen::ReelGame)
        << QString::fromUtf8(QJsonDocument(drawReply(Screen::ReelGame, -1)).toJson()) << true << 0
        << int(LeaveReason::DrawUnreadable);
    // The fixture's race data covers twelve horses; taking off the last leaves eleven, so the
    // count is wrong while each remaining entry is still good.
    QJsonObject shortRace = drawReply(Screen::HorseRaceGame);
    QJsonArray race = shortRace.value(QStringLiteral("horserace_position")).toArray();
    race.removeLast();
    // QJsonArray is a value type: the shortened copy has to be put back, or the reply would keep
    // all twelve horses.
    shortRace.insert(QStringLiteral("horserace_position"), race);
    QTest::newRow("race data for eleven horses")
        << int(Screen::HorseRaceGame) << QString::fromUtf8(QJsonDocument(shortRace).toJson())
        << true << 0 << int(LeaveReason::DrawUnreadable);
    // Builds a good race reply and swaps the entry of one horse, given by its zero-based index, so
    // that entry is the one thing that can make the reply unreadable.
    const auto raceWith = [](int horse, const QJsonValue& entry) {
        QJsonObject reply = drawReply(Screen::HorseRaceGame);
        QJsonArray race = reply.value(QStringLiteral("horserace_position")).toArray();
        race[horse] = entry;
        reply.insert(QStringLiteral("horserace_position"), race);
        return QString::fromUtf8(QJsonDocument(reply).toJson());
    };
    // A horse needs exactly five targets. This row has one too few and the next one too many, on
    // different horses, so the check cannot stop at the first entry.
    QTest::newRow("four targets for one horse")
        << int(Screen::HorseRaceGame) << raceWith(6, QJsonArray{900, 700, 500, 300}) << true << 0
        << int(LeaveReason::DrawUnreadable);
    QTest::newRow("six targets for one horse")
        << int(Screen::HorseRaceGame) << raceWith(0, QJsonArray{900, 700, 500, 300, 150, 100})
        << true << 0 << int(LeaveReason::DrawUnreadable);
    // The length of five is right here; the text in third place is what spoils the list. It sits
    // on index 11, the last horse.
    QTest::newRow("a target that is no number")
        << int(Screen::HorseRaceGame)
        << raceWith(11, QJsonArray{900, 700, QStringLiteral("far"), 300, 150}) << true << 0
        << int(LeaveReason::DrawUnreadable);
    QTest::newRow("a horse without a list") << int(Screen::HorseRaceGame) << raceWith(3, 500)
                                            << true << 0 << int(LeaveReason::DrawUnreadable);
    QJsonObject noRace = drawReply(Screen::HorseRaceGame);
    noRace.remove(QStringLiteral("horserace_position"));
    QTest::newRow("no race data") << int(Screen::HorseRaceGame)
                                  << QString::fromUtf8(QJsonDocument(noRace).toJson()) << true << 0
                                  << int(LeaveReason::DrawUnreadable);
    QJsonObject badHistory = drawReply(Screen::WheelGame);
    // The win number stays good and only the second history entry, 12, is off the wheel. A bad
    // history therefore refuses the whole reply, not just its lists.
    badHistory.insert(QStringLiteral("singleprohistory"), QJsonArray{3, 12, 1, 1});
    QTest::newRow("history entry outside the board")
        << int(Screen::WheelGame) << QString::fromUtf8(QJsonDocument(badHistory).toJson()) << true
        << 0 << int(LeaveReason::DrawUnreadable);
}

void TestDrawResult::repliesThatEndTheFetch() {
    QFETCH(int, game);
    QFETCH(QString, body);
    QFETCH(bool, closes);
    QFETCH(int, retriesAfterWait);
    QFETCH(int, why);
    ShellFixture f;
    GameRound& round = atFetch(f, Screen(game));
    // Sent as raw text, since the "not JSON" row cannot be written as an object.
    f.fakes.transport.replyText(f.lastOf(kDrawBet), body);
    QCOMPARE(f.shell->currentScreen(), closes ? Screen::Lobby : Screen(game));
    if (closes) {
        QCOMPARE(f.shell->lobby().message().text(),
                 leaveReasonText(LeaveReason(why), round.profile().displayName));
        return;
    }
    QVERIFY(!round.hasResult());
    // Still one request: a reply that counts as a failed try waits for the retry delay, unlike a
    // network failure, which is resent at once.
    QCOMPARE(f.countOf(kDrawBet), 1);
    f.fakes.scheduler.advance(1000 * round.profile().waitRetrySeconds);
    QCOMPARE(f.countOf(kDrawBet), 1 + retriesAfterWait);
    // One try is gone even though the second request is already out: the failed reply is charged,
    // not the sending. That leaves 9 for the wheel and 4 for the reel.
    QCOMPARE(round.resultTriesLeft(), round.profile().resultTries - 1);
}

void TestDrawResult::decodesEachGamesKeys_data() {
    QTest::addColumn<int>("game");
    QTest::newRow("wheel") << int(Screen::WheelGame);
    QTest::newRow("horse race") << int(Screen::HorseRaceGame);
    QTest::newRow("reel") << int(Screen::ReelGame);
}

// Runs one set of values through each game's own reply keys and expects the same decoded result
// from all three, apart from the race data.
void TestDrawResult::decodesEachGamesKeys() {
    QFETCH(int, game);
    const Screen screen = Screen(game);
    ShellFixture f;
    GameRound& round = atFetch(f, screen);
    RecordingPresenter presenter;
    round.setPresenter(&presenter);
    // Win number 9, win 12.5, credit 1234.5, bonus 3. Points count in hundredths, so the amounts
    // come back as 1250 and 123450.
    f.replyTo(kDrawBet, drawReply(screen, 9, 12.5, 1234.5, 3));
    QCOMPARE(presenter.decoded.size(), 1);
    const DrawResult& r = presenter.decoded.first();
    QCOMPARE(r.winNumber, 9);
    QCOMPARE(r.bonus, 3);
    QVERIFY(r.hasBonus());
    QCOMPARE(r.winAmount, Points::fromHundredths(1250));
    QCOMPARE(r.gameNumber, 78);
    QCOMPARE(r.nextDraw, QStringLiteral("10:24"));
    // The newest draw leads the history, as text and still as the zero-based position; turning it
    // into the number on show is the profile's work.
    QCOMPARE(r.historyResults.first(), QStringLiteral("9"));
    QCOMPARE(r.historyTimes.size(), 4);
    QCOMPARE(r.credit, Points::fromHundredths(123450));
    QCOMPARE(r.racePositions.size(), screen == Screen::HorseRaceGame ? 12 : 0);
    // The credit replaces the balance at once.
    QCOMPARE(round.balance(), Points::fromHundredths(123450));
    QCOMPARE(f.shell->session().balancePoints, Points::fromHundredths(123450));
    // The presenter is declared after the fixture and so is destroyed before it. Unhooking it
    // keeps the round from holding a pointer to a dead object during teardown.
    round.setPresenter(nullptr);
}

void TestDrawResult::historyListsCutToTheShortest() {
    ShellFixture f;
    GameRound& round = atFetch(f, Screen::WheelGame);
    QJsonObject reply = drawReply(Screen::WheelGame, 4, 0, 880, 1);
    // One time against several results and bonuses: just the first entry of each list has a
    // partner in all three, so each is cut to one.
    reply.insert(QStringLiteral("singleprohistory_time"), QJsonArray{QStringLiteral("10:22")});
    // Overwrites the bonus of 1 set above. The fraction 0.5 is no usable multiplier and ends up as
    // 1, which hasBonus() reports as no bonus.
    reply.insert(QStringLiteral("gamebonus"), 0.5);
    f.replyTo(kDrawBet, reply);
    QCOMPARE(round.result().historyResults, QStringList{QStringLiteral("4")});
    QCOMPARE(round.result().historyBonuses.size(), 1);
    QCOMPARE(round.result().bonus, 1);
    QVERIFY(!round.result().hasBonus());
}

// The wheel cannot spin without a number, so a missing result leaves the spin pending while the
// next round already counts. Display and round time part until the result comes, then meet again.
void TestDrawResult::lateResultStartsAtOnceWhileTheNextRoundRunsOnTime() {
    ShellFixture f;
    GameRound& round = atFetch(f, Screen::WheelGame);
    RecordingPresenter presenter;
    presenter.round = &round;
    round.setPresenter(&presenter);
    // The five seconds left run out with the fetch still unanswered.
    f.fakes.scheduler.advance(5000);
    QVERIFY(round.spinPending());
    QVERIFY(presenter.starts.isEmpty());
    QCOMPARE(round.clockText().text(), QStringLiteral("00 : 00"));
    f.fakes.scheduler.advance(3000);
    // The display stands at zero; the new round counts, and so does its bar.
    QCOMPARE(round.clockText().text(), QStringLiteral("00 : 00"));
    // Three seconds into the new 120 s round: 120 - 3 = 117, although the display still stands at
    // zero.
    QCOMPARE(round.timeRemaining(), 117);
    QCOMPARE(round.elapsedSeconds(), 3);
    f.replyTo(kDrawBet, drawReply(Screen::WheelGame, 2));
    QCOMPARE(presenter.starts, QList<int>{2});
    QVERIFY(!round.spinPending());
    // The result released the display. One second later 116 s are left, shown as 1 minute 56.
    f.fakes.scheduler.advance(1000);
    QCOMPARE(round.clockText().text(), QStringLiteral("01 : 56"));
    // The next round's events come on time, the presentation still running.
    const int syncs = f.countOf(kUpdateTime);
    // By 25 seconds left the new round has sent exactly one time sync of its own.
    f.runTo(Screen::WheelGame, 25);
    QCOMPARE(f.countOf(kUpdateTime), syncs + 1);
    f.runTo(Screen::WheelGame, 10);
    QVERIFY(!round.isBettingOpen());
    round.setPresenter(nullptr);
}

// Unlike the wheel, the race does not wait for its result. The first half shows the start without
// one, the second shows the game closing when the checkpoint is reached and there is still none.
void TestDrawResult::horseRaceWithoutResultCloses() {
    ShellFixture f;
    GameRound& round = atFetch(f, Screen::HorseRaceGame);
    RecordingPresenter presenter;
    presenter.round = &round;
    round.setPresenter(&presenter);
    f.fakes.scheduler.advance(5000);
    // The race starts whether or not the result came; it reads it at its checkpoint.
    QCOMPARE(presenter.starts.size(), 1);
    // False proves that the start came before any result, not merely that a start took place.
    QCOMPARE(presenter.sawResult, QList<bool>{false});
    round.setPresenter(nullptr);

    // Without a presentation of its own the checkpoint comes at once.
    ShellFixture g;
    atFetch(g, Screen::HorseRaceGame);
    g.fakes.scheduler.advance(5000);
    QCOMPARE(g.shell->currentScreen(), Screen::Lobby);
    QVERIFY(g.shell->lobby().message().text().contains(QStringLiteral("did not arrive")));
}

// untilShowWin is the time in ms from the round's end to the win display, and popupMs how long the
// pop-up stays, 0 for none. An empty prompt marks the wheel, whose message is checked on the
// banner instead.
void TestDrawResult::winShownThenBoardReopened_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<double>("win");
    QTest::addColumn<int>("untilShowWin");
    QTest::addColumn<int>("popupMs");
    QTest::addColumn<QString>("totalWin");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("wheel, no win: reopened at once")
        << int(Screen::WheelGame) << 0.0 << 2000 << 0 << "0.00" << QString();
    QTest::newRow("wheel, 150: pop-up 4 s, then the total win kept")
        << int(Screen::WheelGame) << 150.0 << 2000 << 4000 << "150.00" << QString();
    QTest::newRow("reel, no win") << int(Screen::ReelGame) << 0.0 << 3000 << 0 << "0"
                                  << "Place your chips.";
    // The same win appears in two forms: the pop-up shows the exact 12.5, while the reel's total
    // has no decimals and rounds to 13.
    QTest::newRow("reel, 12.5: pop-up 5 s") << int(Screen::ReelGame) << 12.5 << 3000 << 5000 << "13"
                                            << "place your Chips.";
}

void TestDrawResult::winShownThenBoardReopened() {
    QFETCH(int, game);
    QFETCH(double, win);
    QFETCH(int, untilShowWin);
    QFETCH(int, popupMs);
    QFETCH(QString, totalWin);
    QFETCH(QString, prompt);
    const Screen screen = Screen(game);
    ShellFixture f;
    GameRound& round = atFetch(f, screen);
    f.replyTo(kDrawBet, drawReply(screen, 1, win));
    f.fakes.scheduler.advance(5000);  // the round ends
    QVERIFY(!round.isBettingOpen());
    // Stops 1 ms early to show that neither the pop-up nor betting comes too soon; the single
    // millisecond after it must bring the change.
    f.fakes.scheduler.advance(untilShowWin - 1);
    QVERIFY(!round.winPopup().isShown());
    QVERIFY(!round.isBettingOpen());
    f.fakes.scheduler.advance(1);
    if (popupMs > 0) {
        QVERIFY(round.winPopup().isShown());
        QCOMPARE(round.winPopupAmount().text(), Points::fromDouble(win).toShortest());
        // Betting stays shut for as long as the pop-up is up, and opens when it goes.
        QVERIFY(!round.isBettingOpen());
        f.fakes.scheduler.advance(popupMs);
        QVERIFY(!round.winPopup().isShown());
        QVERIFY(round.winPopupAmount().text().isEmpty());
    }
    QVERIFY(round.isBettingOpen());
    QCOMPARE(round.board().totalWinText().text(), totalWin);
    QCOMPARE(round.nextDraw().text(), QStringLiteral("10:24"));
    QCOMPARE(f.game(screen).gameNumber().text(), QStringLiteral("78"));
    // The reply's position 1 passes through positionText: the wheel lists it as 1, the reel as 2,
    // because its numbers start at one.
    QCOMPARE(f.game(screen).roundStatus().history().first().number,
             round.profile().positionText(QStringLiteral("1")));
    if (!prompt.isEmpty())
        QCOMPARE(round.messages().infoLine.text(), prompt);
    else
        QCOMPARE(round.messages().banner.state(), BannerState::PlaceChip);
}

void TestDrawResult::nextDrawShownPerGame_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("onEntry");
    QTest::newRow("wheel: hours and minutes") << int(Screen::WheelGame) << "10:22";
    QTest::newRow("horse race: hours and minutes") << int(Screen::HorseRaceGame) << "10:22";
    QTest::newRow("reel: with seconds on entry") << int(Screen::ReelGame) << "10:22:00";
}

// The next draw as the screen shows it, on entry and after a draw; the reel's ordinary purchase
// sends it as shown.
void TestDrawResult::nextDrawShownPerGame() {
    QFETCH(int, game);
    QFETCH(QString, onEntry);
    const Screen screen = Screen(game);
    ShellFixture f;
    GameRound& round = atFetch(f, screen);
    GameRoundStatusModel& status = f.game(screen).roundStatus();
    QCOMPARE(round.nextDraw().text(), onEntry);
    QCOMPARE(status.nextDraw().text(), onEntry);
    f.replyTo(kDrawBet, drawReply(screen, 1));
    QCOMPARE(round.nextDraw().text(), onEntry);  // shown by the presentation, not on arrival
    // 5 s to the end of the round plus the reel's 3 s; without a win there is no pop-up to wait
    // for.
    f.fakes.scheduler.advance(5000 + 3000);      // the round's end and the slowest presentation
    QVERIFY(round.isBettingOpen());
    QCOMPARE(round.nextDraw().text(), QStringLiteral("10:24"));
    QCOMPARE(status.nextDraw().text(), QStringLiteral("10:24"));
    f.place(screen, 2);
    round.board().betCommand().press();
    // Only the reel is checked here: the purchase must carry the new five-character time, not the
    // longer form shown on entry.
    if (screen == Screen::ReelGame)
        QCOMPARE(f.fakes.transport.last().field(QStringLiteral("advance_draw")),
                 QStringLiteral("10:24"));
}

void TestDrawResult::winKeptUntilBettingCloses_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("won");
    QTest::addColumn<QString>("atTheClose");
    QTest::newRow("wheel: 0.00 at the close") << int(Screen::WheelGame) << "150.00"
                                              << "0.00";
    QTest::newRow("horse race: kept") << int(Screen::HorseRaceGame) << "150.00"
                                      << "150.00";
    QTest::newRow("reel: 0 at the close") << int(Screen::ReelGame) << "150"
                                          << "0";
}

// After a win the total-win display keeps the amount through the next round's betting, until
// betting closes at 10 (wheel and reel) or on (horse race).
void TestDrawResult::winKeptUntilBettingCloses() {
    QFETCH(int, game);
    QFETCH(QString, won);
    QFETCH(QString, atTheClose);
    const Screen screen = Screen(game);
    ShellFixture f;
    GameRound& round = atFetch(f, screen);
    f.replyTo(kDrawBet, drawReply(screen, 1, 150));
    // 13 s cover the slowest case, the reel. The wheel is done earlier, after 5 + 2 + 4 = 11 s.
    f.fakes.scheduler.advance(5000 + 3000 + 5000);  // end, presentation, the longest pop-up
    QVERIFY(round.isBettingOpen());
    QCOMPARE(round.board().totalWinText().text(), won);
    // At 11 seconds left, the last one before the close, the win must still stand; one second
    // later betting shuts and the row's closing text applies.
    f.runTo(screen, 11);
    QCOMPARE(round.board().totalWinText().text(), won);
    f.runTo(screen, 10);
    QVERIFY(!round.isBettingOpen());
    QCOMPARE(round.board().totalWinText().text(), atTheClose);
}

// The server's credit knows nothing of stakes still lying unbought on the board. The round has to
// take them off the new credit, then give them back when the board is cleared.
void TestDrawResult::resultWithUnboughtStakesCountsThemOnce() {
    ShellFixture f;
    f.toLobby();
    // Enters with 12 seconds left, just before betting closes at 10, so chips can still be placed.
    f.toGame(Screen::WheelGame, 120 - 12);
    GameRound& round = f.round(Screen::WheelGame);
    // Three chips of 10 on position 5 make the 30, so 870 on show means 900 before the stake.
    f.place(Screen::WheelGame, 5, 3);  // 30 left unbought: printing is on
    QCOMPARE(round.balance(), Points::whole(870));
    f.runTo(Screen::WheelGame, 5);
    f.replyTo(kDrawBet, drawReply(Screen::WheelGame, 5, 0, 900));
    // The reply says 900 while 30 still lie on the board: 900 - 30 = 870, so the display must not
    // jump.
    QCOMPARE(round.balance(), Points::whole(870));
    // 5 s to the round's end and 2 s for the wheel's presentation; without a win the board is
    // cleared right then, and the 30 return to the balance.
    f.fakes.scheduler.advance(7000);  // presented, board reset
    QCOMPARE(round.board().totalBet(), Points());
    QCOMPARE(round.balance(), Points::whole(900));
    QCOMPARE(round.board().balanceText().text(), QStringLiteral("900.00"));
}

// Leaves the game with a request unanswered, then comes back. Neither a timer nor a reply from the
// first visit may touch the second, though both visits use the same round object.
void TestDrawResult::nothingActsAfterTheScreenChanged() {
    ShellFixture f;
    GameRound& round = atFetch(f, Screen::WheelGame);
    f.replyTo(kDrawBet, kWait);
    const int stillOut = f.countOf(kDrawBet);
    f.fakes.scheduler.advance(2000);  // the wait timer sends again
    QCOMPARE(f.countOf(kDrawBet), stillOut + 1);
    f.game(Screen::WheelGame).close().press();
    f.fakes.scheduler.advance(10000);
    // Ten seconds would be enough for several resends, so an unchanged count shows that the old
    // visit sends nothing more.
    QCOMPARE(f.countOf(kDrawBet), 2);
    // Back in with a new visit: the old visit's late reply is dropped.
    f.toGame(Screen::WheelGame, 115);
    QCOMPARE(f.countOf(kDrawBet), 3);
    // Indexes start at 0, so at(1) is the second request, the one left open when the game was
    // closed. Its win number 8 must not reach the round.
    f.fakes.transport.reply(f.fakes.transport.indexesOf(kDrawBet).at(1),
                            drawReply(Screen::WheelGame, 8));
    QVERIFY(!round.hasResult());
    // The current visit's own request still works: dropping the late reply did not end the fetch.
    f.fakes.transport.reply(f.lastOf(kDrawBet), drawReply(Screen::WheelGame, 6));
    QCOMPARE(round.result().winNumber, 6);
}

// Starts a QCoreApplication without a GUI, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestDrawResult)
#include "tst_drawresult.moc"
