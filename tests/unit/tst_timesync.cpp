// The round clock's time sync on its own, with the round's hooks as plain values: what a reply
// does to the clock per game, the phases of the seconds a late sync jumps over, and the replies
// that belong to no screen any more (another visit, the screen left, an ended round).
#include <QTest>

#include "RoundFixture.h"
#include "engine/TimeSync.h"

using namespace velmora;
using namespace velmora::test;

Q_DECLARE_METATYPE(QList<velmora::RoundPhase>)

namespace {

using Phases = QList<RoundPhase>;

const QString kUpdateTime = QStringLiteral("/game/updatetime");

// How the test answers the sync.
enum class Answer { Body, NetworkError, SecurityError };

struct SyncRig {
    explicit SyncRig(Screen game)
        : round(game),
          context(round.contextWith(VisitGuard([](VisitId) { return true; }))),
          sync(context, profile(),
               TimeSync::Hooks{.shown = [this] { return shown; },
                               .round = [this] { return currentRound; },
                               .runPhase =
                                   [this](RoundPhase phase) {
                                       phases.append(phase);
                                       remainingAtPhases.append(remaining());
                                       if (phase == closingPhase)
                                           shown = false;
                                   },
                               .close = [this](LeaveReason reason) { closed.append(reason); }}) {
        sync.setUp(1);
    }

    const GameProfile& profile() const { return round.profile(); }
    int remaining() const { return round.state.secondsLeft; }
    // The clock as the round runs it, at `seconds` left.
    void clockAt(int seconds) { round.state.startClock(round.fakes.scheduler, seconds); }
    int requests() const { return round.countOf(kUpdateTime); }
    void answerLast(Answer answer, const QString& body = QString()) {
        const int last = round.lastOf(kUpdateTime);
        switch (answer) {
            case Answer::Body:
                round.fakes.transport.replyText(last, body);
                return;
            case Answer::NetworkError:
                round.fakes.transport.fail(last);
                return;
            case Answer::SecurityError:
                round.fakes.transport.fail(last, RequestOutcome::Kind::SecurityError);
                return;
        }
    }

    RoundFixture round;  // not entered: its own round stays out of the way
    RoundContext context;
    bool shown = true;
    quint64 currentRound = 0;
    std::optional<RoundPhase> closingPhase;  // the screen closes as this phase runs
    Phases phases;
    QList<int> remainingAtPhases;
    QList<LeaveReason> closed;
    TimeSync sync;
};

QString elapsed(int seconds) {
    return QStringLiteral(R"({"seconds":%1})").arg(seconds);
}

}  // namespace

class TestTimeSync : public QObject {
    Q_OBJECT
private slots:
    void replies_data();
    void replies();
    void requestCarriesTheGameOnly_data();
    void requestCarriesTheGameOnly();
    void repliesOfNoScreenAreDropped_data();
    void repliesOfNoScreenAreDropped();
    void aPhaseThatClosesEndsTheCatchUp();
};

void TestTimeSync::replies_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("before");  // seconds left when the reply comes
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("after");  // the countdown after the reply
    QTest::addColumn<Phases>("phases");
    QTest::addColumn<bool>("closes");
    const int wheel = int(Screen::WheelGame);
    const int body = int(Answer::Body);
    QTest::newRow("behind: brought forward, the warning skipped")
        << wheel << 25 << body << elapsed(100) << 20 << Phases{} << false;
    QTest::newRow("ahead: never moved back")
        << wheel << 25 << body << elapsed(90) << 25 << Phases{} << false;
    QTest::newRow("level: left alone")
        << wheel << 25 << body << elapsed(95) << 25 << Phases{} << false;
    QTest::newRow("seconds as text are read")
        << wheel << 25 << body << R"({"seconds":"100"})" << 20 << Phases{} << false;
    QTest::newRow("no seconds: nothing changes")
        << wheel << 25 << body << R"({"status":true})" << 25 << Phases{} << false;
    QTest::newRow("seconds that are no number: nothing changes")
        << wheel << 25 << body << R"({"seconds":"soon"})" << 25 << Phases{} << false;
    QTest::newRow("not JSON: the screen closes")
        << wheel << 25 << body << "<html>" << 25 << Phases{} << true;
    QTest::newRow("an empty reply: the screen closes")
        << wheel << 25 << body << "" << 25 << Phases{} << true;
    QTest::newRow("network error: the clock runs on")
        << wheel << 25 << int(Answer::NetworkError) << QString() << 25 << Phases{} << false;
    QTest::newRow("security error: the clock runs on")
        << wheel << 25 << int(Answer::SecurityError) << QString() << 25 << Phases{} << false;
    QTest::newRow("a print's sync at 60 jumps over the sync and the warning")
        << wheel << 60 << body << elapsed(100) << 20 << Phases{} << false;
    QTest::newRow("wheel, late: the close and the fetch run now")
        << wheel << 25 << body << elapsed(117) << 3
        << Phases{RoundPhase::BettingCloses, RoundPhase::FirstResult} << false;
    QTest::newRow("wheel, the server's round over: ends on the next tick")
        << wheel << 25 << body << elapsed(130) << 1
        << Phases{RoundPhase::BettingCloses, RoundPhase::FirstResult} << false;
    QTest::newRow("horse race, late: the close runs now")
        << int(Screen::HorseRaceGame) << 25 << body << elapsed(172) << 8
        << Phases{RoundPhase::BettingCloses} << false;
    QTest::newRow("reel, late: its purchase at 11, then the close")
        << int(Screen::ReelGame) << 25 << body << elapsed(290) << 10
        << Phases{RoundPhase::AutoPurchase, RoundPhase::BettingCloses} << false;
    QTest::newRow("reel, behind: 5 minutes")
        << int(Screen::ReelGame) << 25 << body << elapsed(285) << 15 << Phases{} << false;
}

void TestTimeSync::replies() {
    QFETCH(int, game);
    QFETCH(int, before);
    QFETCH(int, answer);
    QFETCH(QString, body);
    QFETCH(int, after);
    QFETCH(Phases, phases);
    QFETCH(bool, closes);
    SyncRig rig{Screen(game)};
    rig.clockAt(before);
    rig.sync.send();
    QCOMPARE(rig.requests(), 1);
    rig.answerLast(Answer(answer), body);
    QCOMPARE(rig.remaining(), after);
    QCOMPARE(rig.phases, phases);
    // The caught-up phases run on the clock already brought forward.
    QCOMPARE(rig.remainingAtPhases, QList<int>(phases.size(), after));
    QCOMPARE(rig.closed,
             closes ? QList<LeaveReason>{LeaveReason::UnreadableReply} : QList<LeaveReason>{});
    // The next tick shows one second less: the countdown restarted, or ran on.
    rig.round.fakes.scheduler.advance(1000);
    QCOMPARE(rig.remaining(), after - 1);
}

void TestTimeSync::requestCarriesTheGameOnly_data() {
    QTest::addColumn<int>("game");
    QTest::newRow("wheel") << int(Screen::WheelGame);
    QTest::newRow("horse race") << int(Screen::HorseRaceGame);
    QTest::newRow("reel") << int(Screen::ReelGame);
}

void TestTimeSync::requestCarriesTheGameOnly() {
    QFETCH(int, game);
    SyncRig rig{Screen(game)};
    rig.clockAt(25);
    rig.sync.send();
    QCOMPARE(rig.requests(), 1);
    const FakeTransport::Request& request = rig.round.fakes.transport.request(0);
    QCOMPARE(request.field(QStringLiteral("game_id")), rig.profile().gameId);
    QVERIFY(!request.hasField(QStringLiteral("uid")));
    QCOMPARE(request.queryValue(QStringLiteral("api_token")), QStringLiteral("tok-1"));
    // Nothing is asked while the game's screen is not shown.
    rig.shown = false;
    rig.sync.send();
    QCOMPARE(rig.requests(), 1);
}

void TestTimeSync::repliesOfNoScreenAreDropped_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("body");
    for (const char* change : {"visit", "left", "round"}) {
        for (const char* body : {"moves", "unreadable"}) {
            QTest::addRow("%s, %s", change, body)
                << QString::fromLatin1(change)
                << (qstrcmp(body, "moves") == 0 ? elapsed(117) : QStringLiteral("<html>"));
        }
    }
}

void TestTimeSync::repliesOfNoScreenAreDropped() {
    QFETCH(QString, change);
    QFETCH(QString, body);
    SyncRig rig{Screen::WheelGame};
    rig.clockAt(25);
    rig.sync.send();
    if (change == QLatin1StringView("visit")) {
        // Left and entered again before the reply: the new visit's clock is not the old one's.
        rig.sync.setUp(2);
    } else if (change == QLatin1StringView("left")) {
        rig.shown = false;
    } else {
        // The round ended meanwhile: the seconds were the old round's, and the new round's clock
        // would jump by a whole round.
        rig.currentRound = 1;
        rig.clockAt(120);
    }
    const int before = rig.remaining();
    rig.answerLast(Answer::Body, body);
    QCOMPARE(rig.remaining(), before);
    QVERIFY(rig.phases.isEmpty());
    QVERIFY(rig.closed.isEmpty());
}

void TestTimeSync::aPhaseThatClosesEndsTheCatchUp() {
    // The close's automatic purchase may close the screen (a refusal answered at once): the fetch
    // that follows it would belong to no screen.
    SyncRig rig{Screen::WheelGame};
    rig.closingPhase = RoundPhase::BettingCloses;
    rig.clockAt(25);
    rig.sync.send();
    rig.answerLast(Answer::Body, elapsed(117));
    QCOMPARE(rig.phases, Phases{RoundPhase::BettingCloses});
}

QTEST_GUILESS_MAIN(TestTimeSync)
#include "tst_timesync.moc"
