#include "engine/GameRoundState.h"

#include <algorithm>

namespace velmora {

void GameRoundState::startClock(Scheduler& scheduler, int seconds) {
    m_clock.cancel();
    const int count = std::max(0, seconds);
    secondsLeft = count;
    m_clock = scheduler.repeat(
        Millis(1000), count,
        [this, count](int tick) {
            secondsLeft = count - tick;
            if (onClockTick && isShown && isShown())
                onClockTick(secondsLeft);
        },
        [this] {
            if (onClockFinished && isShown && isShown())
                onClockFinished();
        });
}

void GameRoundState::reset() {
    m_clock.cancel();
    secondsLeft = 0;
    nextDrawTime.clear();
    lastResult.reset();
    historyResults.clear();
    historyBonuses.clear();
    historyTimes.clear();
    horseBets.clear();
    reelBalance = Points();
}

}  // namespace velmora
