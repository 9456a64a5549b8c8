/*
 * Converts point amounts between text, JSON numbers and whole hundredths in a 64-bit integer. The
 * parsers return nothing, rather than a clamped value, when the input is malformed or its size
 * passes kMaxCents. parseCents stays in integer arithmetic throughout, while the other two parsers
 * go through double for fractions and round back to whole hundredths.
 */
#include "money.hpp"

#include <charconv>
#include <cmath>

namespace velmora {

namespace {
constexpr Cents kMaxCents = 1'000'000'000'000;  // ten billion points: beyond any real figure
}

std::optional<Cents> parseCents(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    const auto dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view frac = dot == std::string_view::npos ? "" : text.substr(dot + 1);
    // Twelve whole digits keep value * 100 + fraction below 10^14, so the sum cannot overflow
    // before the limit is checked. "5." and ".5" are both refused here.
    if (whole.empty() || whole.size() > 12 || frac.size() > 2 ||
        (dot != std::string_view::npos && frac.empty())) {
        return std::nullopt;
    }
    Cents value = 0;
    for (char c : whole) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    Cents fraction = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        // A missing decimal counts as zero: "12.5" gives 12 and 50, hence 1250.
        const char c = i < frac.size() ? frac[i] : '0';
        if (c < '0' || c > '9')
            return std::nullopt;
        fraction = fraction * 10 + (c - '0');
    }
    const Cents cents = value * 100 + fraction;
    if (cents > kMaxCents)
        return std::nullopt;
    return negative ? -cents : cents;
}

std::optional<Cents> parseLooseCents(std::string_view text) {
    if (text.empty() || text.size() > 40)
        return std::nullopt;
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    if (std::fabs(value) * 100 > static_cast<double>(kMaxCents))
        return std::nullopt;
    return static_cast<Cents>(std::llround(value * 100));
}

std::optional<Cents> centsFromJson(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        // Compares in points, so the multiplication by 100 below cannot overflow.
        if (v > kMaxCents / 100 || v < -kMaxCents / 100)
            return std::nullopt;
        return v * 100;
    }
    if (value.is_number_unsigned())
        return std::nullopt;  // too large to be a stake
    if (!value.is_number_float())
        return std::nullopt;
    const double v = value.get<double>();
    if (!std::isfinite(v) || std::fabs(v) * 100 > static_cast<double>(kMaxCents)) {
        return std::nullopt;
    }
    const double scaled = v * 100;
    const double rounded = std::round(scaled);
    // Tells binary noise from a real third decimal: 0.29 * 100 misses 29 by far less than 1e-6 and
    // passes, while 12.345 lands half a hundredth away and is refused.
    if (std::fabs(scaled - rounded) > 1e-6)
        return std::nullopt;
    return static_cast<Cents>(rounded);
}

nlohmann::json moneyJson(Cents cents) {
    if (cents % 100 == 0)
        return cents / 100;
    return static_cast<double>(cents) / 100.0;
}

}  // namespace velmora
