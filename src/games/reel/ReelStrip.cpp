/*
 * Holds the reel's step and its slots' badges and signals only real changes; a spin is a frame
 * callback that raises the step by one until holdAt cancels it.
 */
#include "games/reel/ReelStrip.h"

namespace velmora::reel {

ReelStrip::ReelStrip(FrameClock& frames, QObject* parent) : QObject(parent), m_frames(frames) {
    for (int slot = 0; slot < kPictureCount; ++slot) {
        m_numberBadges[slot] = slot + 1;
        m_bonusBadges[slot] = 1;
    }
}

void ReelStrip::setShown(bool shown) {
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit shownChanged(shown);
}

void ReelStrip::spin() {
    setStep(0);
    // The step itself does not wrap; slotAtStep does that, so step 75 stands at slot 0.5.
    m_spinning = m_frames.onFrame([this](Millis) { setStep(m_step + 1); });
}

void ReelStrip::holdAt(int step) {
    // Without the cancel the next frame would move the reel off its stop.
    m_spinning.cancel();
    setStep(step);
}

void ReelStrip::setNumberBadge(int slot, int state) {
    if (m_numberBadges.at(slot) == state)
        return;
    m_numberBadges[slot] = state;
    emit badgesChanged();
}

void ReelStrip::setBonusBadge(int slot, int state) {
    if (m_bonusBadges.at(slot) == state)
        return;
    m_bonusBadges[slot] = state;
    emit badgesChanged();
}

void ReelStrip::setStep(int step) {
    if (m_step == step)
        return;
    m_step = step;
    emit stepChanged(step);
}

}  // namespace velmora::reel
