/*
 * Adds the wheel's coins to the shared win pop-up. WheelWinShow holds the timing, each animator
 * frame asks for a repaint, and the overrides work out the coins from the frame time alone, with
 * no state kept between frames.
 */
#include "games/wheel/ui/WheelWinPopupItem.h"

#include <QPainter>

#include "games/wheel/WheelWinShow.h"
#include "ui/ArtworkItem.h"

namespace velmora::wheel {

namespace {
const QString kCoin = QStringLiteral(":/assets/wheel/coin.svg");
}  // namespace

WheelWinPopupItem::WheelWinPopupItem(Visibility& shown, TextValue& amount, WheelWinShow& show,
                                     const Look& look, QGraphicsItem* parent)
    : WinPopupItem(shown, amount, look, parent), m_show(show) {
    connect(&show.animator(), &FrameAnimator::frame, this, [this] { update(); });
}

double WheelWinPopupItem::coinTurn() const {
    return m_show.coin().progress(m_show.animator().frameTime());
}

QRectF WheelWinPopupItem::celebrationArea() const {
    // The shower falls over the screen below the card's top.
    return QRectF(-330, -200, 660, 720);
}

void WheelWinPopupItem::paintCelebration(QPainter* painter) {
    // A shower that is shown but no longer running is skipped too, so its coins do not hang in
    // their last places.
    if (!m_show.shower().isShown() || !m_show.shower().isRunning())
        return;
    const double p = m_show.shower().progress(m_show.animator().frameTime());
    for (int i = 0; i < WheelWinShow::kShowerCoins; ++i) {
        const WheelWinShow::FallingCoin coin = WheelWinShow::showerCoin(i, p);
        if (coin.opacity <= 0)
            continue;
        painter->save();
        painter->setOpacity(coin.opacity);
        // Moving before turning spins each coin about its own centre, as its rectangle is centred
        // on the origin.
        painter->translate(coin.position + QPointF(0, -140));
        painter->rotate(coin.turn);
        paintArtwork(painter, kCoin, QString(), QRectF(-22, -22, 44, 44));
        painter->restore();
    }
}

}  // namespace velmora::wheel
