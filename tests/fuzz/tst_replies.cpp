// Thousands of hostile server replies through every reply handler of the shell's screens: none may
// crash, hang or leave the terminal unusable. The same entry point runs under libFuzzer in a clang
// build (fuzz_replies.cpp).
#include <QLoggingCategory>
#include <QTest>

#include "ReplyFuzzing.h"
#include "ReplyMutator.h"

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
        const char* names[] = {"login", "start from lobby", "switch", "password change",
                               "balance report"};
        for (int target = 0; target < kTargetCount; ++target) {
            const bool perGame =
                target == int(Target::StartFromLobby) || target == int(Target::Switch);
            for (int game = 0; game < (perGame ? 3 : 1); ++game)
                QTest::addRow("%s, game %d", names[target], game) << target << game;
        }
    }

    void hostileRepliesLeaveTheTerminalUsable() {
        QFETCH(int, target);
        QFETCH(int, game);
        const QList<QByteArray> seeds = seedReplies(Target(target), game);
        ReplyMutator mutator(quint32(1000 * target + game));
        for (const QByteArray& seed : seeds)
            runReply(Target(target), game, seed);
        for (int i = 0; i < 3000; ++i)
            runReply(Target(target), game, mutator.mutate(seeds.at(i % seeds.size())));
    }
};

QTEST_GUILESS_MAIN(TestReplies)
#include "tst_replies.moc"
