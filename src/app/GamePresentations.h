#pragma once

#include <initializer_list>
#include <memory>

#include "base/Game.h"

namespace velmora {

class Shell;
namespace wheel {
class WheelGame;
}
namespace reel {
class ReelGame;
}
namespace horserace {
class HorseRace;
}

// Each game's own draw presentation, attached to its screen's round: the composition root makes one
// beside the shell for every game, and a test of whole rounds for the games it plays. A round
// without one presents plainly. Every entry to a game screen enters its presentation after the
// round's set-up.
class GamePresentations {
public:
    explicit GamePresentations(Shell& shell, std::initializer_list<Game> games = {
                                                 Game::Wheel, Game::HorseRace, Game::Reel});
    ~GamePresentations();

    // Only for a game that was attached.
    wheel::WheelGame& wheel();
    horserace::HorseRace& horseRace();
    reel::ReelGame& reel();

private:
    std::unique_ptr<wheel::WheelGame> m_wheel;
    std::unique_ptr<horserace::HorseRace> m_horseRace;
    std::unique_ptr<reel::ReelGame> m_reel;
};

}  // namespace velmora
