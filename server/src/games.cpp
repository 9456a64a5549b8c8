/*
 * Keeps the fixed table of games and finds one by its text code: findGame() returns a pointer into
 * that static table, valid while the program runs, or null for an unknown code.
 */
#include "games.hpp"

namespace velmora {

const std::array<GameSpec, 3>& allGames() {
    static const std::array<GameSpec, 3> games{{
        {GameKind::Wheel, 5, "5", "Rotavo Pro", 120, 10, 5000 * 100, 9},
        {GameKind::HorseRace, 16, "16", "Horse Race", 180, 12, 10000 * 100, 11},
        {GameKind::Reel, 32, "32", "Vantoli", 300, 12, 5000 * 100, 11},
    }};
    return games;
}

const GameSpec* findGame(std::string_view code) {
    for (const auto& game : allGames()) {
        if (game.code == code)
            return &game;
    }
    return nullptr;
}

}  // namespace velmora
