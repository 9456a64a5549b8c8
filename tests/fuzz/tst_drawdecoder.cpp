// The draw result decoder alone under hostile replies of every game: it never crashes, and what it
// decodes is always a result the game can present.
#include <QJsonDocument>
#include <QTest>

#include "ReplyMutator.h"
#include "RoundFixture.h"
#include "engine/DrawResult.h"
#include "net/Reply.h"

using namespace velmora;
using namespace velmora::fuzz;

class TestDrawDecoder : public QObject {
    Q_OBJECT
private slots:
    // The column holds the screen as an int, the type QFETCH must ask for again. Each row's screen
    // must have a profile, as the test dereferences it at once.
    void decodedResultsArePresentable_data() {
        QTest::addColumn<int>("game");
        QTest::newRow("wheel") << int(Screen::WheelGame);
        QTest::newRow("horse race") << int(Screen::HorseRaceGame);
        QTest::newRow("reel") << int(Screen::ReelGame);
    }

    void decodedResultsArePresentable() {
        QFETCH(int, game);
        const GameProfile& profile = *GameProfile::forScreen(Screen(game));
        const QByteArray seed = QJsonDocument(test::drawResult(Screen(game), 880, 3, 20)).toJson();
        // A fixed seed per game, so a failure comes back on the next run.
        ReplyMutator mutator(quint32(game) * 7919u);
        int decoded = 0;
        for (int i = 0; i < 5000; ++i) {
            // Starts from the whole seed each time, so damage doesn't pile up over the 5000
            // rounds.
            const QByteArray body = mutator.mutate(seed);
            const std::optional<Reply> reply = Reply::decode(QString::fromUtf8(body));
            // Turning a reply down is a valid outcome here and below; only what gets decoded is
            // checked.
            if (!reply)
                continue;
            const std::optional<DrawResult> result = decodeDrawResult(*reply, profile, 41);
            if (!result)
                continue;
            ++decoded;
            const QString where = QString::fromUtf8(body.left(400));
            // An index into the game's positions: with 12 of them, 0 to 11 pass and 12 fails.
            QVERIFY2(result->winNumber >= 0 && result->winNumber < profile.positionCount,
                     qPrintable(where));
            QVERIFY2(result->bonus >= 1, qPrintable(where));
            QVERIFY2(result->winAmount >= Points(), qPrintable(where));
            QVERIFY2(result->nextDraw.size() == 5, qPrintable(where));
            // The three history lists run in parallel, so an index into one must be valid in the
            // others.
            QVERIFY2(result->historyTimes.size() == result->historyResults.size() &&
                         result->historyBonuses.size() == result->historyResults.size(),
                     qPrintable(where));
            for (const QString& entry : result->historyResults)
                QVERIFY2(profile.positionIndex(entry) >= 0, qPrintable(where));
            // Race positions are checked for this game alone: one row per position, five values in
            // each.
            if (Screen(game) == Screen::HorseRaceGame) {
                QVERIFY2(result->racePositions.size() == profile.positionCount, qPrintable(where));
                for (const QList<double>& horse : result->racePositions)
                    QVERIFY2(horse.size() == 5, qPrintable(where));
            }
        }
        // The mutations leave enough replies whole for the checks to mean something.
        QVERIFY(decoded > 100);
    }
};

QTEST_GUILESS_MAIN(TestDrawDecoder)
#include "tst_drawdecoder.moc"
