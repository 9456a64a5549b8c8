#pragma once

#include <QDateTime>

namespace velmora {

// Calendar time of the shop: today's date and the time of day shown on screen.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual QDateTime now() const = 0;
};

}  // namespace velmora
