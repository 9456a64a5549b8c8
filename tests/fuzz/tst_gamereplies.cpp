// Hostile server replies through the round engine's reply handlers of every game screen: the
// purchase and the reel's advance chain, the draw result in time and late, and the time sync. After
// each the clock runs on through two rounds against a well-behaved server: nothing may crash or
// hang, every money and clock text must stay one the game can show, and the terminal must stay
// usable.
#include <QLoggingCategory>
#include <QTest>

#include "MutationRun.h"

using namespace velmora::fuzz;

class TestGameReplies : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QLoggingCategory::setFilterRules(
            QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    }

    void hostileRepliesLeaveTheTerminalUsable_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("game");
        const char* games[] = {"wheel", "horse race", "reel"};
        for (const TargetInfo& info : roundTargets()) {
            for (int game = 0; game < info.games; ++game) {
                if (info.target == Target::AdvancePurchase)
                    QTest::addRow("%s %d", info.name, game + 1) << int(info.target) << game;
                else if (game >= 3)
                    QTest::addRow("%s as betting closes, %s", info.name, games[game % 3])
                        << int(info.target) << game;
                else
                    QTest::addRow("%s, %s", info.name, games[game]) << int(info.target) << game;
            }
        }
    }

    void hostileRepliesLeaveTheTerminalUsable() {
        QFETCH(int, target);
        QFETCH(int, game);
        runMutations(Target(target), game, 1000);
    }
};

QTEST_GUILESS_MAIN(TestGameReplies)
#include "tst_gamereplies.moc"
