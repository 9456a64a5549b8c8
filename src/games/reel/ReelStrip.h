#pragma once

#include <QObject>
#include <array>

#include "games/reel/ReelStops.h"
#include "platform/FrameClock.h"

namespace velmora::reel {

// The reel in its window: the step of its spin animation, the spin itself (one step each display
// frame) and the badges of its twelve slots. Slot i shows picture i + 1.
class ReelStrip : public QObject {
    Q_OBJECT
public:
    explicit ReelStrip(FrameClock& frames, QObject* parent = nullptr);

    int step() const { return m_step; }
    // Where the window stands on the strip, in slots (see slotAtStep).
    double slot() const { return slotAtStep(m_step); }
    bool isSpinning() const { return m_spinning.isActive(); }
    bool isShown() const { return m_shown; }
    void setShown(bool shown);

    // The spin animation from its first step, one step each display frame.
    void spin();
    // Stops any spin and holds the reel at the step.
    void holdAt(int step);
    // Rests the reel on the picture's stop.
    void restOn(int pictureIndex) { holdAt(reelStops.at(pictureIndex)); }

    // A slot's badges: the number badge's state is a picture number, the bonus badge's a
    // multiplier (1: none).
    int numberBadge(int slot) const { return m_numberBadges.at(slot); }
    int bonusBadge(int slot) const { return m_bonusBadges.at(slot); }
    void setNumberBadge(int slot, int state);
    void setBonusBadge(int slot, int state);

signals:
    void stepChanged(int step);
    void badgesChanged();
    void shownChanged(bool shown);

private:
    void setStep(int step);

    FrameClock& m_frames;
    TimerHandle m_spinning;
    int m_step = reelStops.front();
    bool m_shown = true;
    std::array<int, kPictureCount> m_numberBadges{};
    std::array<int, kPictureCount> m_bonusBadges{};
};

}  // namespace velmora::reel
