#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace velmora {

using Millis = std::chrono::milliseconds;

// Owns one scheduled timer. Destroying or reassigning the handle cancels the timer, so "a timer of
// a role is stopped and replaced when started again" is a plain member assignment.
class TimerHandle {
public:
    class Control {
    public:
        virtual ~Control() = default;
        virtual void cancel() = 0;
        virtual bool isActive() const = 0;
    };

    TimerHandle() = default;
    explicit TimerHandle(std::unique_ptr<Control> control) : m_control(std::move(control)) {}
    TimerHandle(TimerHandle&&) noexcept = default;
    TimerHandle& operator=(TimerHandle&& other) noexcept {
        if (this != &other) {
            cancel();
            m_control = std::move(other.m_control);
        }
        return *this;
    }
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    ~TimerHandle() { cancel(); }

    void cancel() {
        if (m_control) {
            m_control->cancel();
            m_control.reset();
        }
    }
    bool isActive() const { return m_control && m_control->isActive(); }

private:
    std::unique_ptr<Control> m_control;
};

// Timers and the monotonic clock. Production runs on QTimer; tests run on virtual time.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    // Monotonic time since an arbitrary origin.
    virtual Millis now() const = 0;

    // Calls onTick(1) ... onTick(count) every interval, then onFinished. Tick n is due at
    // start + n * interval, so a late tick never pushes the later ones back.
    [[nodiscard]] virtual TimerHandle repeat(Millis interval, int count,
                                             std::function<void(int tick)> onTick,
                                             std::function<void()> onFinished = {}) = 0;

    // Calls action once after delay.
    [[nodiscard]] virtual TimerHandle once(Millis delay, std::function<void()> action) = 0;
};

}  // namespace velmora
