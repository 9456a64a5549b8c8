/*
 * Blanks one game's kept round state; the horse bets clear without calling their listeners.
 */
#include "engine/GameRoundState.h"

namespace velmora {

void GameRoundState::reset() {
    stopCountdown();
    secondsLeft = 0;
    nextDrawTime.clear();
    lastResult.reset();
    historyResults.clear();
    historyBonuses.clear();
    historyTimes.clear();
    horseBets.clear();
}

}  // namespace velmora
