#pragma once

#include "platform/Random.h"

namespace velmora {

// The system's seeded generator (QRandomGenerator::global()).
class SystemRandom final : public Random {
public:
    double fraction() override;
    // A bound of 0 or less has no whole number below it; it yields 0.
    int bounded(int bound) override;
};

}  // namespace velmora
