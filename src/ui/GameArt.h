#pragma once

#include <QString>

#include "base/Screen.h"

namespace velmora {

// The name of a game's pictures in the artwork ("wheel", "horse", "reel"); empty for the others.
inline QString gameArtName(Screen game) {
    switch (game) {
        case Screen::WheelGame:
            return QStringLiteral("wheel");
        case Screen::HorseRaceGame:
            return QStringLiteral("horse");
        case Screen::ReelGame:
            return QStringLiteral("reel");
        case Screen::Login:
        case Screen::Lobby:
            break;
    }
    return {};
}

// The picture that stands for each game on the login screen, in the lobby and in its own header,
// drawn from the game's own artwork (assets/games/make_games.py).
inline QString gameArtwork(Screen game) {
    const QString name = gameArtName(game);
    return name.isEmpty() ? QString() : QStringLiteral(":/assets/games/") + name + u".svg";
}

// The game's switch icon: an outline in the one style of the header's icons.
inline QString gameIcon(Screen game) {
    const QString name = gameArtName(game);
    return name.isEmpty() ? QString() : QStringLiteral(":/assets/icons/game-") + name + u".svg";
}

}  // namespace velmora
