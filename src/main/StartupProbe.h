#pragma once

// With VELMORA_STARTUP_PROBE set, reports the monotonic time once the first frame of the widget has
// been painted ("painted NS"), then once a frame shows the screen operable ("operable NS"), and
// quits: the harness compares both with the moment it started the process. A program without a
// test of operability is operable at its first frame.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <functional>

namespace velmora {

class StartupProbe : public QObject {
public:
    static void installOn(QWidget* painted, std::function<bool()> operable = {}) {
        if (qEnvironmentVariableIsSet("VELMORA_STARTUP_PROBE"))
            painted->installEventFilter(new StartupProbe(painted, std::move(operable)));
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_operable && !m_checkPending) {
            m_checkPending = true;
            // Runs after this paint event has been handled and the frame flushed.
            QTimer::singleShot(0, this, [this] {
                m_checkPending = false;
                if (!m_painted) {
                    m_painted = true;
                    report("painted");
                }
                if (m_operableTest && !m_operableTest())
                    return;  // a later frame will show it
                m_operable = true;
                report("operable");
                if (!qEnvironmentVariableIsSet("VELMORA_STARTUP_PROBE_STAY"))
                    QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    StartupProbe(QObject* parent, std::function<bool()> operable)
        : QObject(parent), m_operableTest(std::move(operable)) {}

    static void report(const char* what) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("%s %lld\n", what, (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
    }

    std::function<bool()> m_operableTest;
    bool m_painted = false;
    bool m_operable = false;
    bool m_checkPending = false;
};

}  // namespace velmora
