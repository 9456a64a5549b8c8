#pragma once

#include <QtGlobal>
#include <functional>
#include <vector>

#include "platform/Scheduler.h"

namespace velmora {

struct GameProfile;

// The colour of a game's round clock, by one rule read from the game's profile: a clock that
// reddens while closing turns red while fewer than 10 seconds remain and white again once its
// seconds part is 10 or more, and otherwise keeps the colour it shows; a steady clock stays
// white. The clock's bar or dial takes the same colour.
enum class ClockColour { White, Red };
ClockColour clockColourAfter(ClockColour shown, int secondsLeft, const GameProfile& profile);

// Share of the game's round still to run with these seconds left: 1 at its start, 0 at its end.
double shareOfRoundLeft(int secondsLeft, const GameProfile& profile);

// The countdown of one game's round: a one-second repeating timer that delivers exactly
// time_left ticks and then one completion. Listeners hear ticks and the completion only while
// isShown() says the game's screen is the one shown, so a countdown seeded for another screen
// counts its seconds without touching the screen shown.
class RoundClock {
public:
    RoundClock() = default;
    RoundClock(const RoundClock&) = delete;
    RoundClock& operator=(const RoundClock&) = delete;

    // time_remaining: time_left minus the ticks delivered; the seed before the first tick.
    int secondsLeft = 0;
    int timeLeft() const { return m_timeLeft; }
    int tickCount() const { return m_ticks; }

    using TickListener = std::function<void(int secondsLeft)>;
    using FinishListener = std::function<void()>;
    // Called in the order added. They stay across countdowns: they belong to the screen.
    void addTickListener(TickListener listener) { m_tickListeners.push_back(std::move(listener)); }
    void addFinishListener(FinishListener listener) {
        m_finishListeners.push_back(std::move(listener));
    }
    std::function<bool()> isShown;
    bool shown() const { return isShown && isShown(); }

    // Stops any countdown of this game and starts one of `seconds` ticks at once. Fewer than one
    // tick cannot end a round, so 0 or less counts as 1: the round ends on the next tick.
    void startCountdown(Scheduler& scheduler, int seconds);
    void stopCountdown() { m_timer.cancel(); }
    bool isRunning() const { return m_timer.isActive(); }

private:
    TimerHandle m_timer;
    int m_timeLeft = 0;
    int m_ticks = 0;
    quint64 m_generation = 0;
    std::vector<TickListener> m_tickListeners;
    std::vector<FinishListener> m_finishListeners;
};

}  // namespace velmora
