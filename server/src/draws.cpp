#include "draws.hpp"

#include <algorithm>
#include <random>

namespace velmora {

namespace {

std::uint64_t mix(std::uint64_t x) {
    // splitmix64 finaliser: spreads neighbouring rounds over unrelated generator states
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

int drawBonus(std::mt19937_64& rng) {
    // 92 % plain, 6 % double, 1.5 % triple, 0.5 % five times
    const int roll = static_cast<int>(std::uniform_int_distribution<int>(0, 999)(rng));
    if (roll < 920)
        return 1;
    if (roll < 980)
        return 2;
    if (roll < 995)
        return 3;
    return 5;
}

std::vector<std::array<int, 5>> raceTargets(std::mt19937_64& rng, int winner) {
    // Each horse covers 1000 -> about 150 in five legs with its own pace; the winner is kept
    // among the leaders on the last leg so the finish looks earned, and ends at 100.
    std::vector<std::array<int, 5>> targets(12);
    std::uniform_int_distribution<int> leg(120, 200);
    for (int h = 0; h < 12; ++h) {
        int x = 1000;
        for (int k = 0; k < 5; ++k) {
            x -= leg(rng);
            targets[h][k] = x;
        }
    }
    int leaderFourth = 1000;
    for (int h = 0; h < 12; ++h)
        leaderFourth = std::min(leaderFourth, targets[h][3]);
    targets[winner][3] = std::max(leaderFourth + 10, targets[winner][3] - 60);
    for (int h = 0; h < 12; ++h) {
        auto& t = targets[h];
        for (int k = 1; k < 5; ++k)
            t[k] = std::min(t[k], t[k - 1] - 40);
        t[4] = h == winner ? 100 : std::max(t[4], 130);
        t[3] = std::max(t[3], t[4] + 40);
        for (int k = 3; k > 0; --k)
            t[k - 1] = std::max(t[k - 1], t[k] + 40);
        t[0] = std::min(t[0], 960);
    }
    return targets;
}

}  // namespace

DrawOutcome drawRound(std::uint64_t seed, const GameSpec& game, std::int64_t round) {
    std::mt19937_64 rng(mix(seed ^ mix(static_cast<std::uint64_t>(game.id) * 1000003ull ^
                                       static_cast<std::uint64_t>(round))));
    DrawOutcome out;
    out.winner = std::uniform_int_distribution<int>(0, game.positions - 1)(rng);
    out.bonus = drawBonus(rng);
    if (game.kind == GameKind::HorseRace)
        out.horseTargets = raceTargets(rng, out.winner);
    return out;
}

}  // namespace velmora
