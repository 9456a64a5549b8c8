#pragma once

// The deterministic run of a target in the test suite: its seeds as they are, then count
// mutations of them.
#include <QTest>
#include <QtGlobal>

#include "ReplyFuzzing.h"
#include "ReplyMutator.h"

namespace velmora::fuzz {

// VELMORA_FUZZ_MUTATIONS=<n> runs n mutations per row instead, for a longer run by hand.
inline void runMutations(Target target, int game, int count) {
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("VELMORA_FUZZ_MUTATIONS", &ok);
    if (ok && wanted >= 0)
        count = wanted;
    const QList<QByteArray> seeds = seedReplies(target, game);
    ReplyMutator mutator(quint32(1000 * int(target) + game));
    for (const QByteArray& seed : seeds)
        runReply(target, game, seed);
    for (int i = 0; i < count; ++i)
        runReply(target, game, mutator.mutate(seeds.at(i % seeds.size())));
}

// One test row per target and game, named for both; a game past the third is the same game with
// its purchase bought as betting closes, an advance chain's row is numbered by its link.
inline void addTargetRows(const QList<TargetInfo>& targets) {
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("game");
    const char* games[] = {"wheel", "horse race", "reel"};
    for (const TargetInfo& info : targets) {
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

}  // namespace velmora::fuzz
