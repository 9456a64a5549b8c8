/*
 * Runs the turning coin and bonus shower of a win and computes where each falling coin stands. The
 * displays share one frame animator, while showerCoin() keeps no state and works from index and
 * progress alone.
 */
#include "games/wheel/WheelWinShow.h"

#include <QEasingCurve>
#include <algorithm>
#include <cmath>

namespace velmora::wheel {

WheelWinShow::WheelWinShow(FrameClock& frames, QObject* parent)
    : QObject(parent),
      m_bannerIn(Millis(250), AnimatedDisplay::Kind::Once),
      m_coin(Millis(1400), AnimatedDisplay::Kind::Looping),
      m_shower(Millis(2600), AnimatedDisplay::Kind::Once),
      m_animator(frames) {
    m_animator.add(m_bannerIn);
    m_animator.add(m_coin);
    m_animator.add(m_shower);
}

void WheelWinShow::winShown(bool bonus) {
    m_coin.show();
    m_coin.play();
    if (bonus) {
        m_shower.show();
        m_shower.play();
    }
}

// Resets the shower even after a win without a bonus, so the caller need not know which kind was
// shown.
void WheelWinShow::winHidden() {
    m_coin.hide();
    m_coin.rewind();
    m_shower.hide();
    m_shower.rewind();
}

void WheelWinShow::stop() {
    winHidden();
    m_animator.stop();
}

WheelWinShow::FallingCoin WheelWinShow::showerCoin(int index, double progress) {
    // Each coin starts a little later than the one before and falls with gravity's ease-in.
    const double delay = 0.04 * (index % 9) + 0.02 * (index / 9);
    // Coin 17 has the longest delay, 0.34, and lands at progress 0.94, before the shower ends.
    const double local = std::clamp((progress - delay) / (1.0 - 0.4), 0.0, 1.0);
    const double fall = QEasingCurve(QEasingCurve::InQuad).valueForProgress(local);
    // As 7 and 18 share no factor, the 18 indices get 18 different columns: coin 0 at -0.5, coin 1
    // at about -0.09.
    const double spread = ((index * 7) % kShowerCoins) / double(kShowerCoins - 1) - 0.5;
    FallingCoin coin;
    coin.position = QPointF(spread * 560 + 18 * std::sin(local * 6.0 + index), -40 + fall * 620);
    coin.turn = (index % 2 == 0 ? 1 : -1) * local * 540;
    coin.opacity = local <= 0 ? 0.0 : (local > 0.85 ? (1.0 - local) / 0.15 : 1.0);
    return coin;
}

}  // namespace velmora::wheel
