#include "games/wheel/ui/WheelWinPopupItem.h"

#include <QPainter>
#include <cmath>

#include "base/Controls.h"
#include "games/wheel/WheelWinShow.h"
#include "ui/ArtworkItem.h"
#include "ui/Theme.h"

namespace velmora::wheel {

namespace {
const QRectF kCard(-220, -140, 440, 280);
const QString kCoin = QStringLiteral(":/assets/wheel/coin.svg");
}  // namespace

WheelWinPopupItem::WheelWinPopupItem(Visibility& shown, TextValue& amount, WheelWinShow& show,
                                     QGraphicsItem* parent)
    : QGraphicsObject(parent), m_shown(shown), m_amount(amount), m_show(show) {
    setObjectName(QStringLiteral("winPopup"));
    setAcceptedMouseButtons(Qt::NoButton);
    connect(&shown, &Visibility::shownChanged, this, &WheelWinPopupItem::follow);
    connect(&amount, &TextValue::textChanged, this, &WheelWinPopupItem::follow);
    connect(&show.animator(), &FrameAnimator::frame, this, [this] { update(); });
    follow();
}

void WheelWinPopupItem::follow() {
    setVisible(m_shown.isShown());
    update();
}

QRectF WheelWinPopupItem::boundingRect() const {
    // The shower falls over the screen below the card's top.
    return QRectF(-330, -200, 660, 720);
}

void WheelWinPopupItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    const Millis now = m_show.animator().frameTime();

    // The card in the one panel style, with a gold edge for the win.
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 90));
    painter->drawRoundedRect(kCard.translated(0, 6), theme::kPanelRadius, theme::kPanelRadius);
    painter->setBrush(theme::panelFill());
    painter->setPen(QPen(theme::gold(), 3));
    painter->drawRoundedRect(kCard, theme::kPanelRadius, theme::kPanelRadius);

    // The coin turns about its upright axis.
    const double turn = m_show.coin().progress(now);
    const double squeeze = std::abs(std::cos(turn * 2 * M_PI));
    painter->save();
    painter->translate(0, -62);
    const QSizeF squeezed(qMax(0.08, squeeze), 1.0);
    painter->scale(squeezed.width(), squeezed.height());
    paintAnimatedArtwork(painter, kCoin, QString(), QRectF(-48, -48, 96, 96), squeezed);
    painter->restore();

    painter->setPen(theme::gold());
    painter->setFont(theme::uiFont(44, QFont::Black));
    painter->drawText(QRectF(kCard.left(), 0, kCard.width(), 56), Qt::AlignCenter,
                      QStringLiteral("YOU WIN"));
    painter->setPen(theme::textPrimary());
    painter->setFont(theme::uiFont(56, QFont::Black));
    painter->drawText(QRectF(kCard.left(), 56, kCard.width(), 72), Qt::AlignCenter,
                      m_amount.text());

    if (m_show.shower().isShown() && m_show.shower().isRunning()) {
        const double p = m_show.shower().progress(now);
        for (int i = 0; i < WheelWinShow::kShowerCoins; ++i) {
            const WheelWinShow::FallingCoin coin = WheelWinShow::showerCoin(i, p);
            if (coin.opacity <= 0)
                continue;
            painter->save();
            painter->setOpacity(coin.opacity);
            painter->translate(coin.position + QPointF(0, -140));
            painter->rotate(coin.turn);
            paintArtwork(painter, kCoin, QString(), QRectF(-22, -22, 44, 44));
            painter->restore();
        }
    }
}

}  // namespace velmora::wheel
