#pragma once

#include <memory>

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
// beside the shell, and so does a test of whole rounds of a game. A round without one presents
// plainly. Every entry to a game screen enters its presentation after the round's set-up.
class GamePresentations {
public:
    explicit GamePresentations(Shell& shell);
    ~GamePresentations();

    wheel::WheelGame& wheel() { return *m_wheel; }
    horserace::HorseRace& horseRace() { return *m_horseRace; }
    reel::ReelGame& reel() { return *m_reel; }

private:
    std::unique_ptr<wheel::WheelGame> m_wheel;
    std::unique_ptr<horserace::HorseRace> m_horseRace;
    std::unique_ptr<reel::ReelGame> m_reel;
};

}  // namespace velmora
