/*
 * Runs the round's countdown and derives the clock's colour and the remaining share from the
 * seconds left. Each tick updates the count first and then calls the tick listeners in order; the
 * finish listeners run when the timer completes.
 */
#include "engine/RoundClock.h"

#include <algorithm>

#include "base/GameProfile.h"

namespace velmora {

ClockColour clockColourAfter(ClockColour shown, int secondsLeft, const GameProfile& profile) {
    if (profile.clockColouring == GameProfile::ClockColouring::Steady)
        return ClockColour::White;
    // Tested before the white rule, so seconds under the limit stay red even where that rule would
    // match.
    if (secondsLeft < RoundTimes::kBettingClosesSecond)
        return ClockColour::Red;
    if (secondsLeft % 60 >= 10)
        return ClockColour::White;
    // With betting open, 75 seconds turns the clock white (75 % 60 = 15), while 65 leaves 5 and
    // keeps the colour already shown.
    return shown;
}

double shareOfRoundLeft(int secondsLeft, const GameProfile& profile) {
    // Avoids dividing by zero for a round without a length.
    if (profile.roundSeconds <= 0)
        return 0;
    return std::clamp(double(secondsLeft) / profile.roundSeconds, 0.0, 1.0);
}

void RoundClock::startCountdown(Scheduler& scheduler, int seconds) {
    m_timer.cancel();
    // Zero or negative seconds still run one tick.
    const int count = std::max(1, seconds);
    m_timeLeft = count;
    m_ticks = 0;
    secondsLeft = count;
    // Each countdown captures its own number, so a tick can tell that a listener has started
    // another one.
    const quint64 generation = ++m_generation;
    m_timer = scheduler.repeat(
        Millis(1000), count,
        [this, generation](int tick) {
            m_ticks = tick;
            secondsLeft = m_timeLeft - tick;
            // A listener may close the screen or restart the countdown; the rest of this tick
            // then stays quiet.
            for (std::size_t i = 0; i < m_tickListeners.size(); ++i) {
                if (!shown() || generation != m_generation)
                    return;
                m_tickListeners[i](secondsLeft);
            }
        },
        [this] {
            for (std::size_t i = 0; i < m_finishListeners.size(); ++i) {
                // Asked before each listener, since an earlier one may have closed the screen.
                if (!shown())
                    return;
                m_finishListeners[i]();
            }
        });
}

}  // namespace velmora
