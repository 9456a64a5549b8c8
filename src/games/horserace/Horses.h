#pragma once

#include <QString>
#include <array>

namespace velmora::horserace {

inline constexpr int kHorseCount = 12;

// The twelve runners, by board index (horse number = index + 1). The names are the game's own.
inline QString horseName(int index) {
    static const std::array<const char*, kHorseCount> names{
        "THUNDER BAY", "COPPER STAR", "NIGHT RIVER", "GOLDEN QUILL", "SILVER ARROW", "MIDNIGHT OAK",
        "RED COMET",   "IRON DUKE",   "LUCKY FERN",  "STORM PIPER",  "VELVET ACE",   "NORTH WIND"};
    if (index < 0 || index >= kHorseCount)
        return QString();
    return QString::fromLatin1(names[std::size_t(index)]);
}

inline int horseNumber(int index) {
    return index + 1;
}

// Odd numbers run for the red group, even numbers for the black.
inline bool isRedHorse(int index) {
    return horseNumber(index) % 2 == 1;
}

inline bool isHorse(int index) {
    return index >= 0 && index < kHorseCount;
}

}  // namespace velmora::horserace
