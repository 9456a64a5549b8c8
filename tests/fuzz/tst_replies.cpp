// Thousands of hostile server replies through every reply handler of the shell's screens: none may
// crash, hang or leave the terminal unusable. The same entry point runs under libFuzzer in a clang
// build (fuzz_replies.cpp).
#include <QLoggingCategory>
#include <QTest>

#include "MutationRun.h"

using namespace velmora::fuzz;

class TestReplies : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Hostile replies make the handlers log; the run only cares that they survive.
        QLoggingCategory::setFilterRules(
            QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    }

    void hostileRepliesLeaveTheTerminalUsable_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("game");
        for (const TargetInfo& info : shellTargets()) {
            for (int game = 0; game < info.games; ++game)
                QTest::addRow("%s, game %d", info.name, game) << int(info.target) << game;
        }
    }

    void hostileRepliesLeaveTheTerminalUsable() {
        QFETCH(int, target);
        QFETCH(int, game);
        runMutations(Target(target), game, 3000);
    }
};

QTEST_GUILESS_MAIN(TestReplies)
#include "tst_replies.moc"
