/*
 * Reads the system's current date and time afresh on each call.
 */
#include "platform/qt/SystemWallClock.h"

namespace velmora {

QDateTime SystemWallClock::now() const {
    return QDateTime::currentDateTime();
}

}  // namespace velmora
