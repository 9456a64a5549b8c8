#pragma once

#include <optional>

#include "base/Screen.h"

namespace velmora {

// Which of the three draw games: the identity of a game, apart from the screen that shows it.
enum class Game { Wheel, HorseRace, Reel };

// The place of a game in the order wheel, horse race, reel (lobby icons, per-game state).
constexpr int indexOf(Game game) {
    return static_cast<int>(game);
}

constexpr Screen screenOf(Game game) {
    switch (game) {
        case Game::Wheel:
            return Screen::WheelGame;
        case Game::HorseRace:
            return Screen::HorseRaceGame;
        case Game::Reel:
            return Screen::ReelGame;
    }
    return Screen::Lobby;
}

// The game a screen shows; none for the login and the lobby.
constexpr std::optional<Game> gameShownOn(Screen screen) {
    switch (screen) {
        case Screen::WheelGame:
            return Game::Wheel;
        case Screen::HorseRaceGame:
            return Game::HorseRace;
        case Screen::ReelGame:
            return Game::Reel;
        default:
            return std::nullopt;
    }
}

}  // namespace velmora
