#pragma once

#include <QtGlobal>

namespace velmora {

// Nanoseconds on the monotonic clock since the first call in this process. The scheduler and
// the frame clock share it, so a frame time and Scheduler::now() can be compared directly.
qint64 monotonicNs();

}  // namespace velmora
