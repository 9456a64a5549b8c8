#include "platform/qt/QtScheduler.h"

#include <QTimerEvent>

#include "platform/qt/MonotonicClock.h"
#include "platform/qt/PlatformLog.h"

namespace velmora {

struct QtScheduler::Entry {
    QtScheduler* owner = nullptr;  // cleared when the scheduler goes first
    qint64 startNs = 0;
    qint64 intervalNs = 0;
    int count = 1;  // ticks in all
    int fired = 0;
    int timerId = 0;
    bool oneShot = false;  // inactive already while its action runs
    bool live = true;
    std::function<void(int)> onTick;
    std::function<void()> onFinished;
};

// Held by the TimerHandle; shares the entry so a handle may outlive the scheduler safely.
class QtScheduler::Control final : public TimerHandle::Control {
public:
    explicit Control(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) {}
    void cancel() override {
        if (m_entry->owner)
            m_entry->owner->cancel(*m_entry);
        m_entry->live = false;
    }
    bool isActive() const override { return m_entry->live; }

private:
    std::shared_ptr<Entry> m_entry;
};

QtScheduler::QtScheduler(QObject* parent) : QObject(parent) {}

QtScheduler::~QtScheduler() {
    for (auto& [id, entry] : m_armed) {
        killTimer(id);
        entry->owner = nullptr;
        entry->live = false;
    }
}

Millis QtScheduler::now() const {
    return Millis(monotonicNs() / 1'000'000);
}

TimerHandle QtScheduler::repeat(Millis interval, int count, std::function<void(int)> onTick,
                                std::function<void()> onFinished) {
    auto entry = std::make_shared<Entry>();
    entry->intervalNs = std::max<qint64>(0, interval.count()) * 1'000'000;
    entry->count = std::max(0, count);
    entry->onTick = std::move(onTick);
    entry->onFinished = std::move(onFinished);
    return start(std::move(entry));
}

TimerHandle QtScheduler::once(Millis delay, std::function<void()> action) {
    auto entry = std::make_shared<Entry>();
    entry->intervalNs = std::max<qint64>(0, delay.count()) * 1'000'000;
    entry->count = 1;
    entry->oneShot = true;
    entry->onTick = [action = std::move(action)](int) {
        if (action)
            action();
    };
    return start(std::move(entry));
}

TimerHandle QtScheduler::start(std::shared_ptr<Entry> entry) {
    entry->owner = this;
    entry->startNs = monotonicNs();
    // A zero-count timer finishes on the next turn of the event loop rather than inside repeat(),
    // so the caller has stored the handle before onFinished runs.
    arm(entry);
    return TimerHandle(std::make_unique<Control>(std::move(entry)));
}

void QtScheduler::arm(const std::shared_ptr<Entry>& entry) {
    const int next = entry->count == 0 ? 0 : entry->fired + 1;
    const qint64 dueNs = entry->startNs + entry->intervalNs * next;
    const qint64 waitNs = std::max<qint64>(0, dueNs - monotonicNs());
    // Round up: a timer that fires before its deadline is re-armed for the rest anyway, but
    // rounding down would make that the rule instead of the exception.
    const int waitMs = int((waitNs + 999'999) / 1'000'000);
    entry->timerId = startTimer(waitMs, Qt::PreciseTimer);
    if (entry->timerId == 0) {
        qCWarning(lcScheduler) << "could not start a timer of" << waitMs << "ms";
        entry->live = false;
        return;
    }
    m_armed.emplace(entry->timerId, entry);
}

void QtScheduler::cancel(Entry& entry) {
    if (entry.timerId != 0) {
        killTimer(entry.timerId);
        m_armed.erase(entry.timerId);
        entry.timerId = 0;
    }
}

void QtScheduler::timerEvent(QTimerEvent* event) {
    const auto found = m_armed.find(event->timerId());
    if (found == m_armed.end()) {
        killTimer(event->timerId());
        return;
    }
    // Keep the entry alive through the callbacks: a callback may drop or replace its own handle.
    const std::shared_ptr<Entry> entry = found->second;
    cancel(*entry);

    if (entry->count > 0) {
        const qint64 dueNs = entry->startNs + entry->intervalNs * (entry->fired + 1);
        if (monotonicNs() < dueNs) {
            arm(entry);  // woke early: wait for the rest
            return;
        }
        const int tick = ++entry->fired;
        if (entry->oneShot)
            entry->live = false;
        if (entry->onTick)
            entry->onTick(tick);
        if (!entry->live)
            return;  // done, or cancelled inside the tick
        if (tick < entry->count) {
            arm(entry);
            return;
        }
    }
    entry->live = false;
    if (entry->onFinished)
        entry->onFinished();
}

}  // namespace velmora
