#include "platform/qt/MonotonicClock.h"

#include <QElapsedTimer>

namespace velmora {

qint64 monotonicNs() {
    static const QElapsedTimer origin = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return origin.nsecsElapsed();
}

}  // namespace velmora
