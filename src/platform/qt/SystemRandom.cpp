/*
 * Draws fractions and bounded whole numbers, both from Qt's one global generator, which needs no
 * seeding here.
 */
#include "platform/qt/SystemRandom.h"

#include <QRandomGenerator>

namespace velmora {

double SystemRandom::fraction() {
    return QRandomGenerator::global()->generateDouble();
}

int SystemRandom::bounded(int bound) {
    if (bound <= 0)
        return 0;
    return QRandomGenerator::global()->bounded(bound);
}

}  // namespace velmora
