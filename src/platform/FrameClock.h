#pragma once

#include "platform/Scheduler.h"

namespace velmora {

// A callback each display frame, with the monotonic time of the frame. Animations compute their
// state from that time, never from a count of frames.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    [[nodiscard]] virtual TimerHandle onFrame(std::function<void(Millis frameTime)> step) = 0;
};

}  // namespace velmora
