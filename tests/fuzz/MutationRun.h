#pragma once

// The deterministic run of a target in the test suite: its seeds as they are, then count
// mutations of them.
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

}  // namespace velmora::fuzz
