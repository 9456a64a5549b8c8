/*
 * Turns frame times into animation progress and listens to the frame clock only while a display
 * needs it. A play request wakes the animator, whose next step gives each pending display its
 * start time before announcing the frame, so views read progress against a settled start. The step
 * that finds no display wanting frames cancels the listening.
 */
#include "games/AnimatedDisplay.h"

#include <cmath>

namespace velmora {

// A duration of zero or less becomes 1 ms, since progress() divides by it.
AnimatedDisplay::AnimatedDisplay(Millis duration, Kind kind, QObject* parent)
    : QObject(parent), m_duration(duration.count() > 0 ? duration : Millis(1)), m_kind(kind) {}

void AnimatedDisplay::setShown(bool shown) {
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit changed();
    // A hidden loop asks for no frames, so the animator may have stopped; this wakes it, and the
    // loop keeps its old start time.
    if (shown && m_running)
        emit playRequested();
}

void AnimatedDisplay::play() {
    m_running = true;
    m_pendingStart = true;
    ++m_plays;
    emit changed();
    emit playRequested();
}

void AnimatedDisplay::rewind() {
    m_running = false;
    m_pendingStart = false;
    emit changed();
}

void AnimatedDisplay::setState(int state) {
    if (m_state == state)
        return;
    m_state = state;
    emit changed();
}

void AnimatedDisplay::startAt(Millis frameTime) {
    if (m_pendingStart) {
        m_pendingStart = false;
        m_start = frameTime;
    }
}

double AnimatedDisplay::progress(Millis frameTime) const {
    if (!m_running || m_pendingStart)
        return 0.0;
    const double elapsed = double((frameTime - m_start).count());
    if (elapsed <= 0)
        return 0.0;
    const double span = double(m_duration.count());
    // With a 400 ms loop, 1000 ms elapsed leaves 200, giving 0.5.
    if (m_kind == Kind::Looping)
        return std::fmod(elapsed, span) / span;
    return elapsed >= span ? 1.0 : elapsed / span;
}

bool AnimatedDisplay::wantsFrames(Millis frameTime) const {
    if (!m_running)
        return false;
    if (m_pendingStart)
        return true;
    if (m_kind == Kind::Looping)
        return m_shown;
    // One frame past the end, so the last state is drawn.
    return frameTime - m_start <= m_duration;
}

FrameAnimator::FrameAnimator(FrameClock& frames, QObject* parent)
    : QObject(parent), m_frames(frames) {}

void FrameAnimator::add(AnimatedDisplay& display) {
    m_displays.append(&display);
    connect(&display, &AnimatedDisplay::playRequested, this, &FrameAnimator::wake);
}

void FrameAnimator::stop() {
    m_listening.cancel();
}

void FrameAnimator::wake() {
    if (!m_listening.isActive())
        m_listening = m_frames.onFrame([this](Millis frameTime) { step(frameTime); });
}

void FrameAnimator::step(Millis frameTime) {
    m_frameTime = frameTime;
    bool busy = false;
    for (const auto& display : std::as_const(m_displays)) {
        if (!display)
            continue;
        // Hidden displays get their start time too, so their animation counts on unseen.
        display->startAt(frameTime);
        busy = busy || display->wantsFrames(frameTime);
    }
    emit frame(frameTime);
    if (!busy)
        m_listening.cancel();
}

}  // namespace velmora
