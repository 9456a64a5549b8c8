#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "games.hpp"

namespace velmora {

struct DrawOutcome {
    int winner = 0;  // position index
    int bonus = 1;   // multiplier of the win; 1 means none
    // Horse race only: five x targets per horse; horses run from x 1000 towards smaller x.
    std::vector<std::array<int, 5>> horseTargets;
};

// The outcome of a round depends only on the seed, the game and the round, so a seeded server
// gives the same results whatever order its rounds are drawn in.
DrawOutcome drawRound(std::uint64_t seed, const GameSpec& game, std::int64_t round);

}  // namespace velmora
