#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "games.hpp"

namespace velmora {

// Rounds run back to back from the Unix epoch, shifted per game by an offset so that a test can
// put a round wherever it needs it. Round r of a game ends at (r + 1) * roundSeconds - offset.
class GameClock {
public:
    using NowFn = std::function<std::int64_t()>;  // Unix seconds

    explicit GameClock(NowFn now = {});

    void setOffset(int gameId, std::int64_t seconds) { offsets_[gameId] = seconds; }
    // Shifts the game's clock so that, right now, its round has `elapsed` seconds behind it.
    void setElapsedNow(const GameSpec& game, int elapsed);

    std::int64_t now() const { return now_(); }
    std::int64_t roundAt(const GameSpec& game, std::int64_t t) const;
    int elapsedAt(const GameSpec& game, std::int64_t t) const;
    std::int64_t roundEnd(const GameSpec& game, std::int64_t round) const;

private:
    std::int64_t shifted(const GameSpec& game, std::int64_t t) const;

    NowFn now_;
    std::map<int, std::int64_t> offsets_;
};

// Local time texts: "YYYY-MM-DD hh:mm:ss", "YYYY-MM-DD", "DD-MM-YYYY".
std::string dateTimeText(std::int64_t t);
std::string dateText(std::int64_t t);
std::string dayFirstDateText(std::int64_t t);

struct CivilDate {
    int year;
    int month;
    int day;
};
// Accepts "YYYY-MM-DD" (or with '/' as the separator) naming a real calendar day.
std::optional<CivilDate> parseDate(std::string_view text);
std::string dateText(const CivilDate& date);
// Local midnight of a day, as Unix seconds, and calendar arithmetic in days.
std::int64_t localMidnight(const CivilDate& date);
CivilDate localDate(std::int64_t t);
int weekdayMondayFirst(const CivilDate& date);  // 0 for Monday
CivilDate addDays(const CivilDate& date, int days);

}  // namespace velmora
