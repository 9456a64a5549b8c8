// The draw result fetch on its own, with the round's hooks as plain values: the budget of tries
// per game, the pause after "wait", the immediate retry after a network failure, and the drop of
// a reply for a round already presented.
#include <QTest>

#include "RoundFixture.h"
#include "engine/ResultFetch.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kDrawBet = QStringLiteral("/game/drawbet");

struct FetchRig {
    // The ledger starts from a source that yields a default Points value, since these tests look
    // at tries and rounds and never at money.
    explicit FetchRig(Screen game)
        : round(game),
          context(round.contextWith(VisitGuard([](VisitId v) { return v == 1; }))),
          money([] { return Points(); }),
          fetch(context, *GameProfile::forScreen(game), money,
                ResultFetch::Hooks{
                    .shown = [] { return true; },
                    .round = [this] { return currentRound; },
                    .presented = [this](quint64 r) { return r < presentedRounds; },
                    .arrived = [this](DrawResult result,
                                      MoneyLedger::Sequence) { results.append(result); },
                    .close = [this](LeaveReason reason) { closed.append(reason); }}) {
        // The guard above accepts visit 1 only, so the fetch must be set up for that same visit
        // number.
        fetch.setUp(1);
    }

    int requests() const { return round.countOf(kDrawBet); }
    void replyLast(const QJsonObject& body) { round.reply(round.lastOf(kDrawBet), body); }

    RoundFixture round;
    RoundContext context;
    MoneyLedger money;
    // The presented hook counts a round as presented when its number is below presentedRounds.
    // With both values at 0 the current round is still open, and raising presentedRounds to 1
    // marks round 0 as done.
    quint64 currentRound = 0;
    quint64 presentedRounds = 0;
    QList<DrawResult> results;
    QList<LeaveReason> closed;
    // Declared last because members are built in this order: the context, the ledger and the
    // values the hooks read through this must exist before the fetch, and they also outlive it.
    ResultFetch fetch;
};

const QJsonObject kWait{{QStringLiteral("status"), QStringLiteral("wait")}};

}  // namespace

class TestResultFetch : public QObject {
    Q_OBJECT
private slots:
    void waitsUseUpTheBudget_data();
    void waitsUseUpTheBudget();
    void networkFailureIsTriedAtOnce();
    void replyForAPresentedRoundIsDropped();
    void startWhileOutSendsNothing();
};

void TestResultFetch::waitsUseUpTheBudget_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("tries");
    QTest::addColumn<int>("pauseMs");
    QTest::newRow("wheel") << int(Screen::WheelGame) << 10 << 2000;
    QTest::newRow("horse race") << int(Screen::HorseRaceGame) << 10 << 2000;
    QTest::newRow("reel") << int(Screen::ReelGame) << 5 << 1000;
}

void TestResultFetch::waitsUseUpTheBudget() {
    QFETCH(int, game);
    QFETCH(int, tries);
    QFETCH(int, pauseMs);
    FetchRig rig{Screen(game)};
    rig.fetch.start();
    // Each pass answers the request that is out with "wait", finds nothing sent one millisecond
    // before the pause ends, then lets it end. The reel thus sends at 0, 1000, 2000, 3000 and 4000
    // ms. After the last pass no sixth request follows and the game is closed instead.
    for (int i = 1; i <= tries; ++i) {
        QCOMPARE(rig.requests(), i);
        rig.replyLast(kWait);
        rig.round.fakes.scheduler.advance(pauseMs - 1);
        QCOMPARE(rig.requests(), i);
        rig.round.fakes.scheduler.advance(1);
    }
    QCOMPARE(rig.requests(), tries);
    QCOMPARE(rig.closed, QList<LeaveReason>{LeaveReason::DrawNotReceived});
    QVERIFY(rig.results.isEmpty());
}

void TestResultFetch::networkFailureIsTriedAtOnce() {
    FetchRig rig{Screen::WheelGame};
    rig.fetch.start();
    rig.round.fakes.transport.fail(rig.round.lastOf(kDrawBet));
    QCOMPARE(rig.requests(), 2);
    // Two requests have gone out but only one of the ten tries is used: the one still out has not
    // been counted.
    QCOMPARE(rig.fetch.triesLeft(), 9);
    rig.replyLast(drawResult(Screen::WheelGame, 880, 6));
    QCOMPARE(rig.results.size(), 1);
    QCOMPARE(rig.results.first().winNumber, 6);
    QVERIFY(rig.closed.isEmpty());
}

void TestResultFetch::replyForAPresentedRoundIsDropped() {
    FetchRig rig{Screen::ReelGame};
    rig.fetch.start();
    // The request left as round 0, so its reply is judged by that number and not by the current
    // round: 0 is below 1 and the result is dropped. The second start belongs to round 1, which is
    // not below 1, so its reply gets through.
    rig.currentRound = 1;
    rig.presentedRounds = 1;  // round 0 was presented meanwhile
    rig.replyLast(drawResult(Screen::ReelGame, 880));
    QVERIFY(rig.results.isEmpty());
    // Nothing is out any more: the next round's fetch goes.
    rig.fetch.start();
    QCOMPARE(rig.requests(), 2);
    rig.replyLast(drawResult(Screen::ReelGame, 880));
    QCOMPARE(rig.results.size(), 1);
}

void TestResultFetch::startWhileOutSendsNothing() {
    FetchRig rig{Screen::WheelGame};
    rig.fetch.start();
    rig.fetch.start();
    QCOMPARE(rig.requests(), 1);
    rig.replyLast(kWait);
    rig.fetch.start();  // the wait is out
    QCOMPARE(rig.requests(), 1);
    rig.round.fakes.scheduler.advance(2000);
    // Exactly one more request: the start made during the pause was ignored, not queued behind the
    // retry.
    QCOMPARE(rig.requests(), 2);
}

QTEST_GUILESS_MAIN(TestResultFetch)
#include "tst_resultfetch.moc"
