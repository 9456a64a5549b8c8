#pragma once

// With VELMORA_STARTUP_PROBE set, reports the monotonic time once the first frame of the widget has
// been painted, then quits: the harness compares it with the moment it started the process.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace velmora {

class StartupProbe : public QObject {
public:
    static void installOn(QWidget* painted) {
        if (qEnvironmentVariableIsSet("VELMORA_STARTUP_PROBE"))
            painted->installEventFilter(new StartupProbe(painted));
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_reported) {
            m_reported = true;
            // Runs after this paint event has been handled and the frame flushed.
            QTimer::singleShot(0, [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("painted %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                if (!qEnvironmentVariableIsSet("VELMORA_STARTUP_PROBE_STAY"))
                    QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    using QObject::QObject;
    bool m_reported = false;
};

}  // namespace velmora
