#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Points.h"
#include "platform/Scheduler.h"

namespace velmora {

// What one game keeps between its screen visits: the seed of its last start reply and its round
// clock. The shell owns one per game; the round engine reads it and fills the clock hooks.
class GameRoundState {
public:
    GameRoundState() = default;
    GameRoundState(const GameRoundState&) = delete;
    GameRoundState& operator=(const GameRoundState&) = delete;

    int secondsLeft = 0;   // of the current round, as the clock last counted
    QString nextDrawTime;  // as the screen shows it: "hh:mm" or "hh:mm:ss"
    std::optional<QString> lastResult;
    QStringList historyResults;
    QStringList historyBonuses;
    QStringList historyTimes;
    QStringList horseBets;  // horse race: horses with bets in the coming race
    Points reelBalance;     // reel: its own balance display

    using TickListener = std::function<void(int secondsLeft)>;
    using FinishListener = std::function<void()>;

    // Listeners of the clock: the screen's displays and, later, the round's own rules. They are
    // called in the order added, and only while isShown() says the game's screen is the one shown,
    // so a clock seeded by a reply for another screen never acts on the shown one. They stay across
    // reset(): they belong to the screen, not to one round.
    void addTickListener(TickListener listener) { m_tickListeners.push_back(std::move(listener)); }
    void addFinishListener(FinishListener listener) {
        m_finishListeners.push_back(std::move(listener));
    }
    std::function<bool()> isShown;

    // Stops the old clock and starts a new one-second clock that ticks `seconds` times.
    void startClock(Scheduler& scheduler, int seconds);
    void stopClock() { m_clock.cancel(); }
    bool isClockRunning() const { return m_clock.isActive(); }

    // Empty histories and bet lists, an idle clock. The hooks stay.
    void reset();

private:
    bool shown() const { return isShown && isShown(); }

    TimerHandle m_clock;
    std::vector<TickListener> m_tickListeners;
    std::vector<FinishListener> m_finishListeners;
};

}  // namespace velmora
