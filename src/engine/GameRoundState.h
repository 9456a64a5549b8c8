#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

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
    QStringList horseBets;  // horse race: horses with bets in the coming race; set it with
                            // setHorseBets() so the race's markers follow at once

    void startClock(Scheduler& scheduler, int seconds) { startCountdown(scheduler, seconds); }
    void stopClock() { stopCountdown(); }
    bool isClockRunning() const { return isRunning(); }

    // The three history lists, newest first. Entry i of each is the same draw, so the lists there
    // are cut to the shortest; a missing list only leaves its column empty.
    void setHistory(const std::optional<QStringList>& results,
                    const std::optional<QStringList>& times,
                    const std::optional<QStringList>& bonuses) {
        qsizetype count = results ? results->size() : 0;
        for (const std::optional<QStringList>& list : {times, bonuses}) {
            if (list)
                count = std::min(count, list->size());
        }
        historyResults = results.value_or(QStringList()).mid(0, count);
        historyTimes = times.value_or(QStringList()).mid(0, count);
        historyBonuses = bonuses.value_or(QStringList()).mid(0, count);
    }

    void setHorseBets(const QStringList& bets) {
        horseBets = bets;
        for (const auto& listener : m_horseBetsListeners)
            listener();
    }
    void addHorseBetsListener(std::function<void()> listener) {
        m_horseBetsListeners.push_back(std::move(listener));
    }

    // Empty histories and bet lists, an idle clock. The listeners stay.
    void reset();

private:
    std::vector<std::function<void()>> m_horseBetsListeners;
};

}  // namespace velmora
