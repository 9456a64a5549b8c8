// Values at the edges of what a reply's fields can hold, in the round engine's decoders: each row
// is a reply the reply fuzzing found handled wrongly.
#include <QTest>

#include "ShellFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {
const QString kDrawBet = QStringLiteral("/game/drawbet");
const QString kUpdateTime = QStringLiteral("/game/updatetime");
}  // namespace

class TestReplyRanges : public QObject {
    Q_OBJECT
private slots:
    void drawResultBonus_data();
    void drawResultBonus();
    void timeSyncSeconds_data();
    void timeSyncSeconds();
};

// The bonus column is a QJsonValue because a reply can carry the field as a number or as text.
// Whatever can't be a bonus is expected to decode as 1, the same value as a plain "none".
void TestReplyRanges::drawResultBonus_data() {
    QTest::addColumn<QJsonValue>("bonus");
    QTest::addColumn<int>("decoded");
    QTest::newRow("2 is a bonus") << QJsonValue(2) << 2;
    QTest::newRow("1 is none") << QJsonValue(1) << 1;
    QTest::newRow("below 1 is none") << QJsonValue(0.5) << 1;
    QTest::newRow("the largest int is a bonus") << QJsonValue(2147483647.0) << 2147483647;
    // One more than the largest int, 2147483647, so it must be caught before narrowing. Expecting
    // 1 here shows that it is neither wrapped nor clamped.
    QTest::newRow("past an int is none") << QJsonValue(2147483648.0) << 1;
    QTest::newRow("far past an int is none") << QJsonValue(9007199254740993.0) << 1;
    QTest::newRow("past an int as text is none") << QJsonValue(QStringLiteral("1e12")) << 1;
}

void TestReplyRanges::drawResultBonus() {
    QFETCH(QJsonValue, bonus);
    QFETCH(int, decoded);
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame, 120 - 5);
    GameRound& round = f.round(Screen::WheelGame);
    QJsonObject reply = drawReply(Screen::WheelGame, 7, 150, 1050);
    reply.insert(QStringLiteral("gamebonus"), bonus);
    f.replyTo(kDrawBet, reply);
    // The odd bonus must not cost the player the draw: the round still has its result and winning
    // number, and only the bonus falls back.
    QCOMPARE(f.shell->currentScreen(), Screen::WheelGame);
    QVERIFY(round.hasResult());
    QCOMPARE(round.result().winNumber, 7);
    QCOMPARE(round.result().bonus, decoded);
    QCOMPARE(round.result().hasBonus(), decoded > 1);
}

void TestReplyRanges::timeSyncSeconds_data() {
    QTest::addColumn<QJsonValue>("seconds");
    QTest::addColumn<int>("nextTick");
    // The value counts seconds already gone: 120 - 100 = 20, and the one tick that follows makes
    // it 19. Where the reply is ignored, the clock goes from 25 to 24.
    QTest::newRow("100 brings the clock to 20") << QJsonValue(100) << 19;
    QTest::newRow("-1 leaves the clock") << QJsonValue(-1) << 24;
    QTest::newRow("the smallest whole number as text leaves the clock")
        << QJsonValue(QStringLiteral("-9223372036854775808")) << 24;
    QTest::newRow("the largest whole number as text ends the round")
        << QJsonValue(QStringLiteral("9223372036854775807")) << 0;
}

void TestReplyRanges::timeSyncSeconds() {
    QFETCH(QJsonValue, seconds);
    QFETCH(int, nextTick);
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame, 120 - 30);
    f.runTo(Screen::WheelGame, 25);
    // Reaching 25 has sent exactly one time request, and that is the one answered below.
    QCOMPARE(f.countOf(kUpdateTime), 1);
    f.replyTo(kUpdateTime, QJsonObject{{QStringLiteral("seconds"), seconds}});
    f.fakes.scheduler.advance(1000);
    GameRound& round = f.round(Screen::WheelGame);
    // A round that ends starts the next one at once.
    QCOMPARE(round.timeRemaining(), nextTick == 0 ? 120 : nextTick);
    QCOMPARE(f.shell->currentScreen(), Screen::WheelGame);
}

QTEST_GUILESS_MAIN(TestReplyRanges)
#include "tst_replyranges.moc"
