#pragma once

#include <array>

namespace velmora::wheel {

inline constexpr int kNumberCount = 10;

// Angles are held in tenths of a degree, so the spin's 0.1-degree slow-down adds up exactly and the
// wheel comes to rest on the table's value, not near it.
inline constexpr int kTenthsPerDegree = 10;

// An angle in tenths brought into the wheel's range: above -180 degrees and up to 180.
constexpr int normalisedTenths(int tenths) {
    constexpr int turn = 360 * kTenthsPerDegree;
    constexpr int half = 180 * kTenthsPerDegree;
    int a = tenths % turn;
    if (a > half)
        a -= turn;
    if (a <= -half)
        a += turn;
    return a;
}

// The rest angle of each number in degrees (screen angles, clockwise positive): standing at entry
// n, the wheel shows number n under its pointer. 144 - 36 n, brought into range.
constexpr std::array<int, kNumberCount> makeWheelAngles() {
    std::array<int, kNumberCount> angles{};
    for (int n = 0; n < kNumberCount; ++n)
        angles[n] = normalisedTenths((144 - 36 * n) * kTenthsPerDegree) / kTenthsPerDegree;
    return angles;
}
inline constexpr std::array<int, kNumberCount> wheelAngles = makeWheelAngles();

constexpr bool isWheelNumber(int number) {
    return number >= 0 && number < kNumberCount;
}

}  // namespace velmora::wheel
