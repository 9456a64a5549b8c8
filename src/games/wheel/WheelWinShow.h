#pragma once

#include <QObject>
#include <QPointF>

#include "games/AnimatedDisplay.h"

namespace velmora::wheel {

// The wheel screen's animations around the round's messages: the banner's entrance, the turning
// coin of the win pop-up and the shower of coins for a bonus win. Timed on the frame clock.
class WheelWinShow : public QObject {
    Q_OBJECT
public:
    static constexpr int kShowerCoins = 18;

    explicit WheelWinShow(FrameClock& frames, QObject* parent = nullptr);

    AnimatedDisplay& bannerIn() { return m_bannerIn; }
    AnimatedDisplay& coin() { return m_coin; }
    AnimatedDisplay& shower() { return m_shower; }
    FrameAnimator& animator() { return m_animator; }

    // The win pop-up opens: the coin turns, and with a bonus the shower falls.
    void winShown(bool bonus);
    void winHidden();
    void stop();

    // Where coin i of the shower stands at a progress of the shower (0 to 1), relative to the
    // shower's top centre in canvas units, and its turn in degrees. Fixed paths, no randomness, so
    // every shower looks the same and a frame costs no more than the one before.
    struct FallingCoin {
        QPointF position;
        double turn = 0;
        double opacity = 1;
    };
    static FallingCoin showerCoin(int index, double progress);

private:
    AnimatedDisplay m_bannerIn;
    AnimatedDisplay m_coin;
    AnimatedDisplay m_shower;
    FrameAnimator m_animator;
};

}  // namespace velmora::wheel
