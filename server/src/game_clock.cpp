/*
 * Maps Unix seconds to numbered game rounds and converts between Unix seconds and local calendar
 * dates. The round functions add a game's offset to the time and floor-divide by the round length;
 * roundEnd takes the same offset off again, so they must change together. The date functions use
 * the process's time zone.
 */
#include "game_clock.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace velmora {

namespace {

// Rounds towards minus infinity, where '/' rounds towards zero: -1 by 60 gives -1, not 0, so a
// shifted time below zero still has 0 to 59 seconds elapsed in its round.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::int64_t systemNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::tm localTm(std::int64_t t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return tm;
}

}  // namespace

GameClock::GameClock(NowFn now) : now_(now ? std::move(now) : NowFn(systemNow)) {}

void GameClock::setElapsedNow(const GameSpec& game, int elapsed) {
    // Cleared first because elapsedAt adds the offset, and the new one must be measured from the
    // unshifted clock.
    offsets_[game.id] = 0;
    const std::int64_t natural = elapsedAt(game, now());
    // The second modulo lifts a negative difference into range: elapsed 10 against a natural 50 in
    // a 60-second round gives -40, then 20, and 50 + 20 wraps to 10.
    offsets_[game.id] =
        ((elapsed - natural) % game.roundSeconds + game.roundSeconds) % game.roundSeconds;
}

std::int64_t GameClock::shifted(const GameSpec& game, std::int64_t t) const {
    const auto it = offsets_.find(game.id);
    return t + (it == offsets_.end() ? 0 : it->second);
}

std::int64_t GameClock::roundAt(const GameSpec& game, std::int64_t t) const {
    return floorDiv(shifted(game, t), game.roundSeconds);
}

int GameClock::elapsedAt(const GameSpec& game, std::int64_t t) const {
    const std::int64_t s = shifted(game, t);
    return static_cast<int>(s - floorDiv(s, game.roundSeconds) * game.roundSeconds);
}

std::int64_t GameClock::roundEnd(const GameSpec& game, std::int64_t round) const {
    const auto it = offsets_.find(game.id);
    // With 60-second rounds and offset 20, round 0 ends at 40, the first second that roundAt puts
    // in round 1.
    return (round + 1) * game.roundSeconds - (it == offsets_.end() ? 0 : it->second);
}

std::string dateTimeText(std::int64_t t) {
    const std::tm tm = localTm(t);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::string dateText(std::int64_t t) {
    return dateText(localDate(t));
}

std::string dateText(const CivilDate& d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::string dayFirstDateText(std::int64_t t) {
    const CivilDate d = localDate(t);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.day, d.month, d.year);
    return buf;
}

std::optional<CivilDate> parseDate(std::string_view text) {
    if (text.size() != 10)
        return std::nullopt;
    const char sep = text[4];
    if ((sep != '-' && sep != '/') || text[7] != sep)
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const std::pair<int, int> spans[3] = {{0, 4}, {5, 2}, {8, 2}};
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < spans[i].second; ++k) {
            const char c = text[spans[i].first + k];
            if (c < '0' || c > '9')
                return std::nullopt;
            parts[i] = parts[i] * 10 + (c - '0');
        }
    }
    const CivilDate date{parts[0], parts[1], parts[2]};
    if (date.year < 1970 || date.year > 2999 || date.month < 1 || date.month > 12 || date.day < 1) {
        return std::nullopt;
    }
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    // 29 February passes for 2000 and 2024 but not for 2100.
    const int maxDay = kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
    if (date.day > maxDay)
        return std::nullopt;
    return date;
}

std::int64_t localMidnight(const CivilDate& date) {
    std::tm tm{};
    tm.tm_year = date.year - 1900;
    tm.tm_mon = date.month - 1;
    tm.tm_mday = date.day;
    // Lets mktime find out whether daylight saving applies on that day; 0 would give a time an
    // hour off while it does.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

CivilDate localDate(std::int64_t t) {
    const std::tm tm = localTm(t);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

int weekdayMondayFirst(const CivilDate& date) {
    // Noon is well inside the day even if the clock jumps. tm_wday has Sunday as 0, so Sunday
    // becomes 6 and Monday 0.
    const std::tm tm = localTm(localMidnight(date) + 12 * 3600);
    return (tm.tm_wday + 6) % 7;
}

CivilDate addDays(const CivilDate& date, int days) {
    std::tm tm{};
    tm.tm_year = date.year - 1900;
    tm.tm_mon = date.month - 1;
    // May lie outside the month, as mktime normalises it: 31 January plus 1 is day 32, which
    // becomes 1 February.
    tm.tm_mday = date.day + days;
    tm.tm_hour = 12;  // clear of any daylight-saving jump
    tm.tm_isdst = -1;
    std::mktime(&tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

}  // namespace velmora
