/*
 * Breaks a stake into chip images, largest value first, so a stake of 670 gives 500, 100, 50, 10,
 * 10 with raises from 0.01 to 4.01.
 */
#include "games/wheel/ChipPile.h"

namespace velmora::wheel {

const QList<int>& ChipPile::pileValues() {
    static const QList<int> values{500, 100, 50, 10};
    return values;
}

QList<PiledChip> ChipPile::forStake(Points stake) {
    QList<PiledChip> pile;
    qint64 left = stake.hundredths();
    for (int value : pileValues()) {
        const qint64 chip = Points::whole(value).hundredths();
        // A zero or negative stake never enters this loop and gives an empty pile.
        while (left >= chip) {
            pile.append({value, double(pile.size()) + kRaiseOffset});
            left -= chip;
        }
    }
    return pile;
}

}  // namespace velmora::wheel
