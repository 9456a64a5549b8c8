#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

using FormFields = std::map<std::string, std::string, std::less<>>;

// Parses "a=1&b=x%20y" (also a query string). Bad percent escapes and repeated names are
// refused: a request that says one thing twice is not guessed at.
std::optional<FormFields> parseForm(std::string_view text);

std::string percentEncode(std::string_view text);

}  // namespace velmora
