/*
 * Calls the live listeners' steps once a frame from a timer that is armed anew after each round.
 * onFrame() shares each listener between the clock's list and the returned handle, so either side
 * may go first. cancel() or the clock's destructor marks it dead, and removing the last one stops
 * the timer.
 */
#include "platform/qt/WindowFrameClock.h"

#include <QTimerEvent>

#include "platform/qt/MonotonicClock.h"

namespace velmora {

struct WindowFrameClock::Listener {
    WindowFrameClock* owner = nullptr;
    std::function<void(Millis)> step;
    bool live = true;
};

class WindowFrameClock::Control final : public TimerHandle::Control {
public:
    explicit Control(std::shared_ptr<Listener> listener) : m_listener(std::move(listener)) {}
    void cancel() override {
        // Cleared first, so that a round already walking its copy of the list skips this listener.
        m_listener->live = false;
        if (m_listener->owner)
            m_listener->owner->remove(*m_listener);
    }
    bool isActive() const override { return m_listener->live; }

private:
    std::shared_ptr<Listener> m_listener;
};

WindowFrameClock::WindowFrameClock(QObject* parent) : QObject(parent) {}

WindowFrameClock::~WindowFrameClock() {
    stop();
    for (const auto& listener : std::as_const(m_listeners)) {
        // A handle may outlive the clock; without an owner its cancel() no longer calls back into
        // it.
        listener->owner = nullptr;
        listener->live = false;
    }
}

int WindowFrameClock::listeners() const {
    int n = 0;
    for (const auto& listener : m_listeners)
        n += listener->live ? 1 : 0;
    return n;
}

TimerHandle WindowFrameClock::onFrame(std::function<void(Millis)> step) {
    auto listener = std::make_shared<Listener>();
    listener->owner = this;
    listener->step = std::move(step);
    m_listeners.append(listener);
    if (m_timerId == 0) {
        m_originNs = monotonicNs();
        m_frame = 0;
        armNextFrame();
    }
    return TimerHandle(std::make_unique<Control>(std::move(listener)));
}

void WindowFrameClock::remove(Listener& listener) {
    listener.owner = nullptr;
    m_listeners.removeIf([&](const auto& entry) { return entry.get() == &listener; });
    if (m_listeners.isEmpty())
        stop();
}

// If frame 2 was the last and 100 ms have passed since the origin, the quotient is 6, so frame 7
// comes next, due at about 116.7 ms.
void WindowFrameClock::armNextFrame() {
    const qint64 nowNs = monotonicNs();
    // After a stall, skip the frames that were missed instead of delivering them in a burst.
    m_frame = std::max(m_frame + 1, (nowNs - m_originNs) / kFrameNs + 1);
    const qint64 dueNs = m_originNs + m_frame * kFrameNs;
    // Rounded up so that the wait does not end short of the deadline. Deadlines at 16.67, 33.33
    // and 50 ms give waits of 17, 17 and 16 ms, which keeps the average at 60 Hz.
    const int waitMs = int((std::max<qint64>(0, dueNs - nowNs) + 999'999) / 1'000'000);
    m_timerId = startTimer(waitMs, Qt::PreciseTimer);
}

void WindowFrameClock::stop() {
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
}

void WindowFrameClock::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timerId) {
        killTimer(event->timerId());
        return;
    }
    // startTimer() repeats, so the timer is ended before the steps run. An onFrame() inside a step
    // then arms the next frame itself, and the check of m_timerId below avoids a second timer.
    stop();
    const Millis frameTime(monotonicNs() / 1'000'000);
    // A step may add or drop listeners, its own included: walk a copy and skip the dropped.
    const QList<std::shared_ptr<Listener>> current = m_listeners;
    for (const auto& listener : current) {
        if (listener->live && listener->step)
            listener->step(frameTime);
    }
    if (!m_listeners.isEmpty() && m_timerId == 0)
        armNextFrame();
}

}  // namespace velmora
