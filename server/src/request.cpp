/*
 * Converts between texts and the values the service works with: times, stakes and amounts. Nothing
 * is kept between calls, but parseDateTime depends on the time zone of the process.
 */
#include "request.hpp"

#include <algorithm>
#include <ctime>

#include "game_clock.hpp"

namespace velmora {

std::string nowText(std::int64_t at) {
    return dateTimeText(at);
}

json moneyList(const std::vector<Cents>& values) {
    json out = json::array();
    for (Cents v : values)
        out.push_back(moneyJson(v));
    return out;
}

std::vector<Cents> betsFromText(const std::string& text) {
    std::vector<Cents> out;
    // Stakes are stored as raw hundredths, unlike the points moneyList writes. Malformed text
    // makes json::parse throw.
    for (const auto& v : json::parse(text))
        out.push_back(v.get<Cents>());
    return out;
}

std::string betsToText(const std::vector<Cents>& bets) {
    return json(bets).dump();
}

std::optional<std::int64_t> parseDateTime(std::string_view text) {
    if (text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto date = parseDate(text.substr(0, 10));
    if (!date)
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 2; ++k) {
            // The pairs start at 11, 14 and 17, with the colons checked above between them.
            const char c = text[11 + i * 3 + k];
            if (c < '0' || c > '9')
                return std::nullopt;
            parts[i] = parts[i] * 10 + (c - '0');
        }
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = date->year - 1900;
    tm.tm_mon = date->month - 1;
    tm.tm_mday = date->day;
    tm.tm_hour = parts[0];
    tm.tm_min = parts[1];
    tm.tm_sec = parts[2];
    // Minus one lets mktime work out whether daylight saving applies at that time.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

bool printable(std::string_view text) {
    // Without the cast, UTF-8 bytes above 0x7f would be negative where char is signed, and so
    // refused.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f; });
}

}  // namespace velmora
