#pragma once

#include <QString>

#include "base/Screen.h"

namespace velmora {

// The picture that stands for each game on the login screen, in the lobby and in its own header,
// drawn from the game's own artwork (assets/games/make_games.py).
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

// The game's switch icon: an outline in the one style of the header's icons.
inline QString gameIcon(Screen game) {
    switch (game) {
        case Screen::WheelGame:
            return QStringLiteral(":/assets/icons/game-wheel.svg");
        case Screen::HorseRaceGame:
            return QStringLiteral(":/assets/icons/game-horse.svg");
        case Screen::ReelGame:
            return QStringLiteral(":/assets/icons/game-reel.svg");
        case Screen::Login:
        case Screen::Lobby:
            break;
    }
    return {};
}

}  // namespace velmora
