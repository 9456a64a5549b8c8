#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

#include "platform/FrameClock.h"

namespace velmora {

// A display element with an animation (a glow, a highlight, a blink round a window): shown or
// hidden, and played from its first state. A play starts at the next display frame, so every
// animation counts from a frame time of the frame clock; the view reads progress() and only draws.
class AnimatedDisplay : public QObject {
    Q_OBJECT
public:
    enum class Kind { Once, Looping };

    AnimatedDisplay(Millis duration, Kind kind, QObject* parent = nullptr);

    bool isShown() const { return m_shown; }
    void show() { setShown(true); }
    void hide() { setShown(false); }
    void setShown(bool shown);

    // Plays from the first state, also while it is already playing.
    void play();
    // Back to the first state, standing still (a highlight's idle state).
    void rewind();
    bool isRunning() const { return m_running; }
    quint64 plays() const { return m_plays; }

    // A state numbered by the game (the centre bonus by multiplier).
    int state() const { return m_state; }
    void setState(int state);

    Millis duration() const { return m_duration; }
    // 0 at the first state, 1 at the last; a looping animation wraps. 0 before the first frame.
    double progress(Millis frameTime) const;
    // Whether it still changes from frame to frame.
    bool wantsFrames(Millis frameTime) const;
    // The frame a pending play starts at.
    void startAt(Millis frameTime);

signals:
    void changed();
    void playRequested();

private:
    Millis m_duration;
    Kind m_kind;
    bool m_shown = false;
    bool m_running = false;
    bool m_pendingStart = false;
    Millis m_start{0};
    quint64 m_plays = 0;
    int m_state = 0;
};

// Drives a set of animated displays from the frame clock: it listens for frames only while one of
// them plays, so a still screen costs nothing between draws.
class FrameAnimator : public QObject {
    Q_OBJECT
public:
    explicit FrameAnimator(FrameClock& frames, QObject* parent = nullptr);

    void add(AnimatedDisplay& display);
    // Stops listening at once; the displays keep their states.
    void stop();
    bool isListening() const { return m_listening.isActive(); }
    Millis frameTime() const { return m_frameTime; }

signals:
    void frame(Millis frameTime);

private:
    void wake();
    void step(Millis frameTime);

    FrameClock& m_frames;
    TimerHandle m_listening;
    Millis m_frameTime{0};
    QList<QPointer<AnimatedDisplay>> m_displays;
};

}  // namespace velmora
