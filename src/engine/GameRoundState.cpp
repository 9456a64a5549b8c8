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
            // An earlier listener may have closed the screen; each one checks it afresh.
            for (std::size_t i = 0; i < m_tickListeners.size(); ++i) {
                if (!shown())
                    return;
                m_tickListeners[i](secondsLeft);
            }
        },
        [this] {
            for (std::size_t i = 0; i < m_finishListeners.size(); ++i) {
                if (!shown())
                    return;
                m_finishListeners[i]();
            }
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
