#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velmora {

// Points are kept as whole hundredths so that sums never drift.
using Cents = std::int64_t;

// Decimal text with at most two decimals ("12", "12.5", "-3.25"); nothing else is accepted.
std::optional<Cents> parseCents(std::string_view text);

// Any finite decimal number, rounded to the hundredth; for figures that are only informative.
std::optional<Cents> parseLooseCents(std::string_view text);

// A JSON number holding at most two decimals.
std::optional<Cents> centsFromJson(const nlohmann::json& value);

// A whole amount goes out as an integer (150), a fraction as the shortest decimal (12.5).
nlohmann::json moneyJson(Cents cents);

}  // namespace velmora
