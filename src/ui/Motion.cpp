/*
 * Scales one-shot motion times by one process-wide factor, rounded to whole milliseconds and held
 * at zero or above.
 */
#include "ui/Motion.h"

#include <QtGlobal>

#include <algorithm>

namespace velmora::motion {
namespace {

double s_scale = 1.0;

}  // namespace

int duration(int ms) {
    return std::max(0, qRound(ms * s_scale));
}

double scale() {
    return s_scale;
}

void setScale(double scale) {
    s_scale = std::max(0.0, scale);
}

}  // namespace velmora::motion
