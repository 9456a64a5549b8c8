#pragma once

#include <QtGlobal>
#include <map>
#include <memory>

#include "platform/Scheduler.h"

namespace velmora::test {

// Virtual time: nothing fires until advance() moves the clock past a timer's due time. Timers fire
// in due order; ties fire in the order they were scheduled.
class FakeScheduler : public Scheduler {
public:
    FakeScheduler();
    ~FakeScheduler() override;

    Millis now() const override { return m_now; }
    TimerHandle repeat(Millis interval, int count, std::function<void(int)> onTick,
                       std::function<void()> onFinished = {}) override;
    TimerHandle once(Millis delay, std::function<void()> action) override;

    // Moves virtual time forward by step, firing every timer that falls due on the way, each at
    // its own due time (now() reads that time inside the callback).
    void advance(Millis step);
    void advance(int ms) { advance(Millis(ms)); }
    // Fires everything due now (delay 0) without moving time.
    void runDue() { advance(Millis(0)); }
    int activeTimers() const;

private:
    struct Timer;
    class Control;
    void schedule(const std::shared_ptr<Timer>& timer);

    Millis m_now{0};
    quint64 m_sequence = 0;
    std::multimap<std::pair<Millis, quint64>, std::shared_ptr<Timer>> m_queue;
};

}  // namespace velmora::test
