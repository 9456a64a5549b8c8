#pragma once

#include <QString>

namespace velmora {

// The five screens; exactly one is shown at a time.
enum class Screen { Login, Lobby, WheelGame, HorseRaceGame, ReelGame };

inline bool isGameScreen(Screen screen) {
    return screen == Screen::WheelGame || screen == Screen::HorseRaceGame ||
           screen == Screen::ReelGame;
}

}  // namespace velmora
