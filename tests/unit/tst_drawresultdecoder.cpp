// The draw result decoder on its own: each game's keys, and the replies it cannot present.
#include <QJsonDocument>
#include <QTest>

#include "RoundFixture.h"
#include "engine/DrawResult.h"
#include "net/Reply.h"

using namespace velmora;
using namespace velmora::test;

Q_DECLARE_METATYPE(QJsonObject)

class TestDrawResultDecoder : public QObject {
    Q_OBJECT
private slots:
    void decodes_data();
    void decodes();
};

// Builds the same set of rows for each game from one good reply, changing one key per row so that
// a failure points at that key. Refused rows end in fillers, because the test returns before it
// reads them.
void TestDrawResultDecoder::decodes_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<bool>("decoded");
    QTest::addColumn<int>("bonus");
    QTest::addColumn<QString>("won");
    QTest::addColumn<int>("history");  // -1: the reply carried no lists
    // Must stay in the same order as names below, since one index picks from both.
    const Screen games[] = {Screen::WheelGame, Screen::HorseRaceGame, Screen::ReelGame};
    const char* names[] = {"wheel", "horse race", "reel"};
    for (int i = 0; i < 3; ++i) {
        const Screen game = games[i];
        const GameProfile& profile = *GameProfile::forScreen(game);
        const GameProfile::DrawReplyKeys& keys = profile.drawKeys;
        const QJsonObject plain = drawResult(game, 880, 3, 12.5);
        // Copies the good reply, so rows do not affect each other, and replaces one key. An
        // undefined value stands for leaving the key out.
        const auto with = [&plain](QLatin1StringView key, const QJsonValue& value) {
            QJsonObject reply = plain;
            if (value.isUndefined())
                reply.remove(QString(key));
            else
                reply.insert(QString(key), value);
            return reply;
        };
        // The table column is an int, so the enum is converted here and cast back in the test.
        const int game_ = int(game);
        QTest::addRow("%s: its own keys", names[i]) << game_ << plain << true << 1 << "12.5" << 2;
        QTest::addRow("%s: bonus 3", names[i])
            << game_ << with(keys.bonus, 3) << true << 3 << "12.5" << 2;
        // 1e12 is far above what a 32-bit int holds (2147483647). The bonus falls back to 1,
        // meaning none, and the rest of the reply is still used.
        QTest::addRow("%s: bonus past an int is none", names[i])
            << game_ << with(keys.bonus, 1e12) << true << 1 << "12.5" << 2;
        // A negative win is read as zero; it does not refuse the reply.
        QTest::addRow("%s: a win below 0 is none", names[i])
            << game_ << with(keys.winAmount, -5) << true << 1 << "0" << 2;
        QTest::addRow("%s: lists cut to the shortest", names[i])
            << game_ << with(keys.historyTimes, QJsonArray{QStringLiteral("2026-03-05 10:22:00")})
            << true << 1 << "12.5" << 1;
        // Without one of the three lists the reply still decodes, but hasHistory is false, which
        // is different from a history cut down to fewer entries.
        QTest::addRow("%s: a missing list leaves the history", names[i])
            << game_ << with(keys.historyBonuses, QJsonValue(QJsonValue::Undefined)) << true << 1
            << "12.5" << -1;
        // positionCount itself is the first index off the board, for example 10 on the wheel.
        // Entry 3 before it is good, so one bad entry is enough to refuse.
        QTest::addRow("%s: a history entry off the board", names[i])
            << game_ << with(keys.history, QJsonArray{3, profile.positionCount}) << false << 0 << ""
            << 0;
        QTest::addRow("%s: win number off the board", names[i])
            << game_ << with(QLatin1StringView("win_number"), profile.positionCount) << false << 0
            << "" << 0;
        // Only the date part is sent, so there are no hours and minutes to take the shown time
        // from.
        QTest::addRow("%s: next draw too short", names[i])
            << game_ << with(keys.nextDraw, QStringLiteral("2026-03-05")) << false << 0 << "" << 0;
    }
    const QJsonObject horse = drawResult(Screen::HorseRaceGame, 880);
    QJsonObject shortRace = horse;
    // The one horse has its five targets, so the number of horses is the only thing wrong.
    shortRace.insert(QStringLiteral("horserace_position"), QJsonArray{QJsonArray{1, 2, 3, 4, 5}});
    QTest::newRow("horse race: race data for one horse")
        << int(Screen::HorseRaceGame) << shortRace << false << 0 << "" << 0;
    QJsonObject noRace = horse;
    noRace.remove(QStringLiteral("horserace_position"));
    QTest::newRow("horse race: no race data")
        << int(Screen::HorseRaceGame) << noRace << false << 0 << "" << 0;
    // Moves the time from the race's key to the wheel's. A decoder that fell back to another
    // game's key would accept this, and it must not.
    QJsonObject wheelKeysOnHorse = horse;
    wheelKeysOnHorse.remove(QStringLiteral("horserace_next_draw"));
    wheelKeysOnHorse.insert(QStringLiteral("next_draw"), QStringLiteral("2026-03-05 10:24:00"));
    QTest::newRow("horse race: the wheel's next-draw key is not its own")
        << int(Screen::HorseRaceGame) << wheelKeysOnHorse << false << 0 << "" << 0;
}

void TestDrawResultDecoder::decodes() {
    QFETCH(int, game);
    QFETCH(QJsonObject, reply);
    QFETCH(bool, decoded);
    QFETCH(int, bonus);
    QFETCH(QString, won);
    QFETCH(int, history);
    const GameProfile& profile = *GameProfile::forScreen(Screen(game));
    // Goes through text and Reply::decode, so the decoder sees values as parsed from JSON, not the
    // objects built above.
    const std::optional<Reply> parsed =
        Reply::decode(QString::fromUtf8(QJsonDocument(reply).toJson()));
    // Has to come before *parsed: QVERIFY leaves the test on failure, so an empty optional is
    // never dereferenced.
    QVERIFY(parsed);
    const std::optional<DrawResult> result = decodeDrawResult(*parsed, profile, 41);
    QCOMPARE(bool(result), decoded);
    // A refused reply has no fields to compare. QCOMPARE above has already checked that the
    // refusal was expected.
    if (!result)
        return;
    QCOMPARE(result->winNumber, reply.value(QStringLiteral("win_number")).toInt());
    QCOMPARE(result->bonus, bonus);
    QCOMPARE(result->winAmount.toShortest(), won);
    QCOMPARE(result->nextDraw, QStringLiteral("10:24"));
    QCOMPARE(result->gameNumber, 78);
    QCOMPARE(result->credit, std::optional<Points>(Points::whole(880)));
    QCOMPARE(result->hasHistory, history >= 0);
    // The -1 for missing lists becomes a size of 0; hasHistory above keeps the two cases apart.
    QCOMPARE(int(result->historyResults.size()), std::max(0, history));
    // The lists are read by a common index, so their lengths must agree, also after a cut.
    QCOMPARE(result->historyTimes.size(), result->historyResults.size());
    QCOMPARE(result->historyBonuses.size(), result->historyResults.size());
    QCOMPARE(result->racePositions.size(), Screen(game) == Screen::HorseRaceGame ? 12 : 0);
}

QTEST_GUILESS_MAIN(TestDrawResultDecoder)
#include "tst_drawresultdecoder.moc"
