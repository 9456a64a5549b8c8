#pragma once

#include "engine/GameRound.h"
#include "platform/Scheduler.h"

namespace velmora {

// The draw of a game that has no animated presentation of its own: the result is shown at once
// on the round's displays, with each game's pauses before the win (wheel 2 s after its stop, reel
// 3 s for its spin, horse race 3 s from its result board to the restart).
class PlainPresenter : public DrawPresenter {
public:
    explicit PlainPresenter(GameRound& round) : m_round(round) {}

    void startPresentation(const DrawResult& result) override;
    void leave() override { stop(); }
    void stop();

private:
    void later(Millis delay, std::function<void()> step);

    GameRound& m_round;
    TimerHandle m_step;
};

}  // namespace velmora
