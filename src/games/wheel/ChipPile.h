#pragma once

#include <QList>

#include "base/Points.h"

namespace velmora::wheel {

// One chip image of a position's pile.
struct PiledChip {
    int value = 0;     // 500, 100, 50 or 10
    double raise = 0;  // canvas units above the position's origin

    bool operator==(const PiledChip&) const = default;
};

// How a stake is drawn on its position: as many 500-chips as fit, then 100s, 50s and 10s; what is
// left below 10 has no image. The n-th chip (from 0) sits n + 0.01 units higher than the origin.
class ChipPile {
public:
    static constexpr double kChipScale = 0.28;
    static constexpr double kRaiseOffset = 0.01;

    static QList<PiledChip> forStake(Points stake);
    // The values a pile is built from, largest first.
    static const QList<int>& pileValues();
};

}  // namespace velmora::wheel
