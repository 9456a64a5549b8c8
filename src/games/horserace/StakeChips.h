#pragma once

#include <QList>
#include <algorithm>
#include <functional>

#include "base/Points.h"

namespace velmora::horserace {

// How a horse's stake is drawn as a pile on its tile: the largest chips that fit first, down to
// the smallest chip of the board; a remainder below it has no chip. At most `most` chips are
// piled, the largest kept, so a big stake still shows as a short pile.
inline QList<int> stakeChips(Points stake, QList<int> chipValues, int most = 6) {
    std::sort(chipValues.begin(), chipValues.end(), std::greater<int>());
    QList<int> pile;
    qint64 left = stake.hundredths();
    for (int value : std::as_const(chipValues)) {
        const qint64 chip = qint64(value) * 100;
        while (chip > 0 && left >= chip && pile.size() < most) {
            pile.append(value);
            left -= chip;
        }
    }
    return pile;
}

}  // namespace velmora::horserace
