#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "base/Points.h"
#include "engine/RoundClock.h"

namespace velmora {

// What one game keeps between its screen visits: the seed of its last start reply (refreshed by
// each draw) and its round clock. The shell owns one per game; the game's round reads and writes
// it.
class GameRoundState : public RoundClock {
public:
    GameRoundState() = default;

    QString nextDrawTime;  // as the screen shows it: "hh:mm" or "hh:mm:ss"
    std::optional<QString> lastResult;
    QStringList historyResults;
    QStringList historyBonuses;
    QStringList historyTimes;
    QStringList horseBets;  // horse race: horses with bets in the coming race
    Points reelBalance;     // reel: its own balance display

    void startClock(Scheduler& scheduler, int seconds) { startCountdown(scheduler, seconds); }
    void stopClock() { stopCountdown(); }
    bool isClockRunning() const { return isRunning(); }

    // Empty histories and bet lists, an idle clock. The listeners stay.
    void reset();
};

}  // namespace velmora
