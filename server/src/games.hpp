#pragma once

#include <array>
#include <string_view>

#include "money.hpp"

namespace velmora {

enum class GameKind { Wheel, HorseRace, Reel };

struct GameSpec {
    GameKind kind;
    int id;                 // 5, 16, 32; sent as text
    std::string_view code;  // "5", "16", "32"
    std::string_view name;  // the name the reports carry
    int roundSeconds;
    int positions;
    Cents positionLimit;
    int payout;  // a winning stake is paid stake x payout x bonus
};

const std::array<GameSpec, 3>& allGames();
const GameSpec* findGame(std::string_view code);

}  // namespace velmora
