/*
 * Runs timers in virtual time from one queue ordered by due time, then by sequence number.
 * repeat() and once() queue a shared Timer and return a handle to it; advance() takes entries off
 * the front, moves the clock to their due time and runs the callbacks, putting a repeating timer
 * back until its last tick. Cancelling only marks the Timer, so dead entries stay queued until
 * their due time comes up.
 */
#include "FakeScheduler.h"

namespace velmora::test {

struct FakeScheduler::Timer {
    Millis start{0};
    Millis interval{0};
    int count = 1;  // ticks in all; a one-shot has one
    int fired = 0;
    bool repeating = false;
    bool cancelled = false;
    bool done = false;
    bool live() const { return !cancelled && !done; }
    std::function<void(int)> onTick;
    std::function<void()> onFinished;
    std::function<void()> action;
};

// Shares ownership of the timer, so a handle still works after the queue has dropped the entry.
class FakeScheduler::Control : public TimerHandle::Control {
public:
    explicit Control(std::shared_ptr<Timer> timer) : m_timer(std::move(timer)) {}
    void cancel() override { m_timer->cancelled = true; }
    bool isActive() const override { return m_timer->live(); }

private:
    std::shared_ptr<Timer> m_timer;
};

FakeScheduler::FakeScheduler() = default;
FakeScheduler::~FakeScheduler() = default;

// Due times count from the start, not from the last tick, so they do not drift: start 500,
// interval 1000 and two ticks fired give 500 + 1000 * 3 = 3500.
void FakeScheduler::schedule(const std::shared_ptr<Timer>& timer) {
    const Millis due = timer->start + timer->interval * (timer->fired + 1);
    m_queue.emplace(std::make_pair(due, m_sequence++), timer);
}

TimerHandle FakeScheduler::repeat(Millis interval, int count, std::function<void(int)> onTick,
                                  std::function<void()> onFinished) {
    auto timer = std::make_shared<Timer>();
    timer->start = m_now;
    timer->interval = interval;
    timer->count = count;
    timer->repeating = true;
    timer->onTick = std::move(onTick);
    timer->onFinished = std::move(onFinished);
    if (count <= 0) {
        // Nothing to tick: it finishes on the next turn, after the caller holds its handle, as
        // the real scheduler does.
        timer->count = 0;
        timer->interval = Millis(0);
        m_queue.emplace(std::make_pair(m_now, m_sequence++), timer);
        return TimerHandle(std::make_unique<Control>(timer));
    }
    schedule(timer);
    return TimerHandle(std::make_unique<Control>(timer));
}

TimerHandle FakeScheduler::once(Millis delay, std::function<void()> action) {
    auto timer = std::make_shared<Timer>();
    timer->start = m_now;
    timer->interval = delay;
    timer->action = std::move(action);
    schedule(timer);
    return TimerHandle(std::make_unique<Control>(timer));
}

void FakeScheduler::advance(Millis step) {
    const Millis target = m_now + step;
    while (!m_queue.empty()) {
        auto first = m_queue.begin();
        const Millis due = first->first.first;
        if (due > target)
            break;
        auto timer = first->second;
        m_queue.erase(first);
        if (!timer->live())
            continue;
        if (due > m_now)
            m_now = due;
        if (!timer->repeating) {
            // Marked before the action runs, so the handle already reads inactive inside it.
            timer->done = true;
            if (timer->action)
                timer->action();
            continue;
        }
        // A count of 0 gives tick 0, which is already the last: no onTick, straight to onFinished.
        const int tick = timer->count > 0 ? ++timer->fired : 0;
        const bool last = tick >= timer->count;
        // The next tick is queued before the handler runs, so it comes ahead of timers the handler
        // schedules for the same time.
        if (!last)
            schedule(timer);
        if (tick > 0 && timer->onTick)
            timer->onTick(tick);
        // A tick handler may have cancelled the timer; only a live timer finishes.
        if (last && timer->live()) {
            timer->done = true;
            if (timer->onFinished)
                timer->onFinished();
        }
    }
    m_now = target;
}

int FakeScheduler::activeTimers() const {
    int n = 0;
    for (const auto& entry : m_queue)
        n += entry.second->live() ? 1 : 0;
    return n;
}

}  // namespace velmora::test
