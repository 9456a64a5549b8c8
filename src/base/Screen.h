#pragma once

#include <QString>

namespace velmora {

// The five screens; exactly one is shown at a time.
enum class Screen { Login, Lobby, WheelGame, HorseRaceGame, ReelGame };

inline bool isGameScreen(Screen screen) {
    return screen == Screen::WheelGame || screen == Screen::HorseRaceGame ||
           screen == Screen::ReelGame;
}

// The place of a game in the order wheel, horse race, reel (lobby icons, per-game state); -1 for a
// screen that is not a game.
constexpr int gameIndex(Screen screen) {
    switch (screen) {
        case Screen::WheelGame:
            return 0;
        case Screen::HorseRaceGame:
            return 1;
        case Screen::ReelGame:
            return 2;
        default:
            return -1;
    }
}

}  // namespace velmora
