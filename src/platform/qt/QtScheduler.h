#pragma once

#include <QObject>
#include <memory>
#include <unordered_map>

#include "platform/Scheduler.h"

namespace velmora {

// Timers on the event thread. Every timer is a single-shot precise timer re-armed for its next
// deadline (start + n * interval, measured on a monotonic clock), so a slow tick or a busy event
// loop never pushes the later ticks back and a long round does not drift.
class QtScheduler final : public QObject, public Scheduler {
    Q_OBJECT
public:
    explicit QtScheduler(QObject* parent = nullptr);
    ~QtScheduler() override;

    Millis now() const override;
    [[nodiscard]] TimerHandle repeat(Millis interval, int count,
                                     std::function<void(int tick)> onTick,
                                     std::function<void()> onFinished = {}) override;
    [[nodiscard]] TimerHandle once(Millis delay, std::function<void()> action) override;

    // Timers scheduled and neither finished nor cancelled.
    int activeTimers() const { return int(m_armed.size()); }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Entry;
    class Control;

    TimerHandle start(std::shared_ptr<Entry> entry);
    void arm(const std::shared_ptr<Entry>& entry);
    void cancel(Entry& entry);
    std::unordered_map<int, std::shared_ptr<Entry>> m_armed;  // by Qt timer id
};

}  // namespace velmora
