#pragma once

#include <QString>

#include "base/Screen.h"

namespace velmora {

// The picture that stands for each game in the lobby and on the switch icons.
inline QString gameArtwork(Screen game) {
    switch (game) {
        case Screen::WheelGame:
            return QStringLiteral(":/assets/games/wheel.svg");
        case Screen::HorseRaceGame:
            return QStringLiteral(":/assets/games/horse.svg");
        case Screen::ReelGame:
            return QStringLiteral(":/assets/games/reel.svg");
        case Screen::Login:
        case Screen::Lobby:
            break;
    }
    return {};
}

}  // namespace velmora
