#pragma once

#include <QList>
#include <QObject>
#include <memory>

#include "platform/FrameClock.h"

namespace velmora {

// Display frames at 60 Hz. Neither Xvfb nor the offscreen platform gives vsync, and a plain 16 ms
// timer runs at 62.5 Hz, so frames are paced against deadlines n * 16.667 ms from the first
// listener with a precise timer. With nobody listening no timer runs at all.
class WindowFrameClock final : public QObject, public FrameClock {
    Q_OBJECT
public:
    explicit WindowFrameClock(QObject* parent = nullptr);
    ~WindowFrameClock() override;

    [[nodiscard]] TimerHandle onFrame(std::function<void(Millis frameTime)> step) override;

    bool isRunning() const { return m_timerId != 0; }
    int listeners() const;

    static constexpr qint64 kFrameNs = 1'000'000'000 / 60;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Listener;
    class Control;

    void remove(Listener& listener);
    void armNextFrame();
    void stop();

    QList<std::shared_ptr<Listener>> m_listeners;
    qint64 m_originNs = 0;
    qint64 m_frame = 0;  // index of the frame last shown since m_originNs
    int m_timerId = 0;
};

}  // namespace velmora
