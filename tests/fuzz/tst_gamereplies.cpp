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

    void hostileRepliesLeaveTheTerminalUsable_data() { addTargetRows(roundTargets()); }

    void hostileRepliesLeaveTheTerminalUsable() {
        QFETCH(int, target);
        QFETCH(int, game);
        runMutations(Target(target), game, 1000);
    }
};

QTEST_GUILESS_MAIN(TestGameReplies)
#include "tst_gamereplies.moc"
