#pragma once

#include "platform/WallClock.h"

namespace velmora {

// The shop's local calendar time.
class SystemWallClock final : public WallClock {
public:
    QDateTime now() const override;
};

}  // namespace velmora
