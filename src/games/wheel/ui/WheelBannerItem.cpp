/*
 * Draws the round's message banner and moves it in each time the banner is played. The played
 * signal starts the shared entrance display, and the animator's frames then carry the motion
 * through follow(), which turns progress into opacity and offset. The words and artwork are read
 * from the banner at paint time, so the item stores no copy of them. Banner, entrance and animator
 * are held by reference and must outlive the item.
 */
#include "games/wheel/ui/WheelBannerItem.h"

#include <QEasingCurve>
#include <QPainter>

#include "games/AnimatedDisplay.h"
#include "ui/ArtworkItem.h"
#include "ui/Theme.h"

namespace velmora::wheel {

WheelBannerItem::WheelBannerItem(MessageBanner& banner, AnimatedDisplay& entrance,
                                 FrameAnimator& animator, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_banner(banner), m_entrance(entrance), m_animator(animator) {
    setObjectName(QStringLiteral("banner"));
    setAcceptedMouseButtons(Qt::NoButton);
    setCacheMode(DeviceCoordinateCache);
    connect(&banner, &MessageBanner::played, this, [this] {
        m_entrance.show();
        m_entrance.play();
        follow();
    });
    // Only its entrance moves it: the frames of the spin and of others leave it alone. One more
    // frame after the entrance ends puts it at rest.
    connect(&animator, &FrameAnimator::frame, this, [this](Millis frameTime) {
        const bool running = m_entrance.wantsFrames(frameTime);
        if (running || m_entering)
            follow();
        // Stored after the test above, so the first frame that finds the entrance over still sees
        // true and calls follow() once more.
        m_entering = running;
    });
    follow();
}

// Hidden and Dynamic have no fixed words: paint() draws nothing for the first and the banner's own
// line for the second.
QString WheelBannerItem::title(BannerState state) {
    switch (state) {
        case BannerState::Hidden:
            return {};
        case BannerState::PlaceChip:
            return QStringLiteral("PLACE YOUR CHIPS");
        case BannerState::LastChance:
            return QStringLiteral("LAST CHANCE");
        case BannerState::NoMore:
            return QStringLiteral("NO MORE BETS");
        case BannerState::BetAccepted:
            return QStringLiteral("BET ACCEPTED");
        case BannerState::YouWin:
            return QStringLiteral("YOU WIN!");
        case BannerState::TopUp:
            return QStringLiteral("TOP UP YOUR BALANCE");
        case BannerState::AutoclaimOn:
            return QStringLiteral("AUTO-CLAIM ON");
        case BannerState::AutoclaimOff:
            return QStringLiteral("AUTO-CLAIM OFF");
        case BannerState::Dynamic:
            return {};
    }
    return {};
}

// The file name follows the state's name with underscores turned to hyphens: a_b gives
// banner-a-b.svg.
QString WheelBannerItem::artwork(BannerState state) {
    QString name = QString(bannerStateName(state));
    name.replace(QLatin1Char('_'), QLatin1Char('-'));
    return QStringLiteral(":/assets/wheel/banner-") + name + QStringLiteral(".svg");
}

// Progress 0 gives opacity 0.2 and 24 units below the resting place; 0.5 eases to 0.875, so
// opacity 0.9 and 3 units; 1 gives full opacity and no offset.
void WheelBannerItem::follow() {
    setVisible(m_banner.state() != BannerState::Hidden);
    const double p = m_entrance.progress(m_animator.frameTime());
    const double eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(p);
    setOpacity(0.2 + 0.8 * eased);
    setTransform(QTransform::fromTranslate(0, (1 - eased) * 24));
    // The device cache would go on showing the previous message without this.
    update();
}

void WheelBannerItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const BannerState state = m_banner.state();
    if (state == BannerState::Hidden)
        return;
    paintArtwork(painter, artwork(state), QString(), boundingRect());
    const QColor ink = state == BannerState::YouWin ? theme::onGold() : theme::textPrimary();
    painter->setPen(ink);
    const QRectF text(80, 0, kWidth - 96, kHeight);
    const QString line = m_banner.line();
    const QString head = state == BannerState::Dynamic ? line : title(state);
    if (state == BannerState::BetAccepted && !line.isEmpty()) {
        // Title and ticket line share the height of 72: the title is centred in 6 to 36, the line
        // in 32 to 66.
        painter->setFont(theme::uiFont(26, QFont::Black));
        painter->drawText(text.adjusted(0, 6, 0, -kHeight / 2), Qt::AlignLeft | Qt::AlignVCenter,
                          head);
        painter->setFont(theme::uiFont(20, QFont::Bold));
        painter->drawText(text.adjusted(0, kHeight / 2 - 4, 0, -6),
                          Qt::AlignLeft | Qt::AlignVCenter, line);
        return;
    }
    // The fixed titles have at most 19 characters and keep size 30; a longer dynamic line drops to
    // 22 and may wrap.
    painter->setFont(theme::uiFont(head.size() > 22 ? 22 : 30, QFont::Black));
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, head);
}

}  // namespace velmora::wheel
