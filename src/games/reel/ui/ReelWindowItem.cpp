/*
 * Paints the reel as a window onto an endless strip of pictures, with blinking lights round its
 * edge. The strip supplies a fractional position and the badges, the blink says whether the lights
 * run, and the animator supplies the frame time. Their signals only ask for a repaint or change
 * visibility. Each repaint then reads the current values and draws background, clipped pictures,
 * window artwork and lights, in that order.
 */
#include "games/reel/ui/ReelWindowItem.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "games/AnimatedDisplay.h"
#include "games/reel/ReelStrip.h"
#include "games/reel/ui/ReelArt.h"
#include "ui/ArtworkItem.h"
#include "ui/Theme.h"

namespace velmora::reel {

namespace {
constexpr qreal kPicture = 96;
// Must stay even: lights alternate by index, so an odd count would put two alike side by side
// where the ring closes.
constexpr int kLights = 14;
}  // namespace

ReelWindowItem::ReelWindowItem(ReelStrip& strip, AnimatedDisplay& blink, FrameAnimator& animator,
                               QGraphicsItem* parent)
    : QGraphicsObject(parent), m_strip(strip), m_blink(blink), m_animator(animator) {
    setObjectName(QStringLiteral("reelWindow"));
    // Redrawn at each step of the reel and each light of its blink; between them, and on every full
    // repaint, a copy (the clipped pictures and the window's artwork cost far more).
    setCacheMode(DeviceCoordinateCache);
    setVisible(strip.isShown());
    connect(&strip, &ReelStrip::stepChanged, this, [this] { update(); });
    connect(&strip, &ReelStrip::badgesChanged, this, [this] { update(); });
    connect(&strip, &ReelStrip::shownChanged, this, [this](bool shown) { setVisible(shown); });
    connect(&blink, &AnimatedDisplay::changed, this, [this] { update(); });
    // Frames keep coming while nothing blinks, so the check keeps the cached copy from being
    // redrawn each time.
    connect(&animator, &FrameAnimator::frame, this, [this] {
        if (m_blink.isRunning())
            update();
    });
}

// The margin of 8 is what the lights need: their ring lies 2 outside the window and each has a
// radius of 6.
QRectF ReelWindowItem::boundingRect() const {
    return QRectF(-8, -8, kWidth + 16, kHeight + 16);
}

// The artwork is fixed by the slot, but the number and the bonus come from the strip, so badges
// can change while the picture stays. A bonus of one or less draws no badge.
void ReelWindowItem::paintSlot(QPainter* painter, int slot, qreal centreY) {
    const int picture = slot + 1;
    const QRectF art(kWidth / 2 - kPicture / 2, centreY - kPicture / 2, kPicture, kPicture);
    paintArtwork(painter, pictureArtwork(picture), QString(), art);
    // The number badge at the picture's lower left.
    const QRectF number(art.left() - 34, art.bottom() - 36, 40, 40);
    painter->setPen(QPen(theme::gold(), 2));
    painter->setBrush(theme::backgroundDeep());
    painter->drawEllipse(number);
    painter->setPen(theme::textPrimary());
    painter->setFont(theme::figureFont(26));
    painter->drawText(number, Qt::AlignCenter, QString::number(m_strip.numberBadge(slot)));
    const int bonus = m_strip.bonusBadge(slot);
    if (bonus > 1) {
        const QRectF badge(art.right() - 10, art.top() - 6, 52, 52);
        paintArtwork(painter, bonusBadgeArtwork(), QString(), badge);
        painter->setPen(QColor(0x43, 0x14, 0x07));
        painter->setFont(theme::figureFont(24));
        painter->drawText(badge, Qt::AlignCenter, QString::number(bonus) + QLatin1Char('X'));
    }
}

void ReelWindowItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF inner(8, 8, kWidth - 16, kHeight - 16);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0x0E, 0x18, 0x30));
    painter->drawRoundedRect(inner, 18, 18);

    // The clip must end before the artwork and lights, which reach beyond the inner rectangle.
    painter->save();
    QPainterPath clip;
    clip.addRoundedRect(inner, 18, 18);
    painter->setClipPath(clip);
    const double position = m_strip.slot();
    const int first = int(std::floor(position)) - 2;
    const qreal centre = kHeight / 2;
    // Five pictures, from two before the current slot to two after. At position 0.25 these are -2
    // to 2, and slot 0 sits a quarter of a slot above the centre.
    for (int k = first; k <= first + 4; ++k) {
        // C++ keeps the sign in a remainder, so the count is added and the remainder taken again:
        // with twelve pictures, -2 becomes 10.
        const int slot = ((k % kPictureCount) + kPictureCount) % kPictureCount;
        paintSlot(painter, slot, centre + (k - position) * kSlotHeight);
    }
    painter->restore();

    paintArtwork(painter, reelWindowArtwork(), QString(), QRectF(0, 0, kWidth, kHeight));

    if (!m_blink.isRunning())
        return;
    // Lights round the window, alternating twice a second.
    const double progress = m_blink.progress(m_animator.frameTime());
    // Flips at every 250 of elapsed time: with a duration of 2000, progress 0.3 gives 2.4 and
    // phase 0, while 0.4 gives 3.2 and phase 1.
    const int phase = int(progress * m_blink.duration().count() / 250.0) % 2;
    const QRectF ring = QRectF(0, 0, kWidth, kHeight).adjusted(-2, -2, 2, 2);
    for (int i = 0; i < kLights; ++i) {
        const bool lit = (i % 2) == phase;
        const qreal t = double(i) / kLights;
        const qreal perimeter = 2 * (ring.width() + ring.height());
        // Walks clockwise from the top left corner, and each failed test takes the side just
        // passed off d. On a ring 100 by 200, light 7 starts with d = 300, drops to 200 and then
        // 0, and lands on the bottom right corner. The order of the tests therefore matters.
        qreal d = t * perimeter;
        QPointF p;
        if (d < ring.width())
            p = QPointF(ring.left() + d, ring.top());
        else if ((d -= ring.width()) < ring.height())
            p = QPointF(ring.right(), ring.top() + d);
        else if ((d -= ring.height()) < ring.width())
            p = QPointF(ring.right() - d, ring.bottom());
        else
            p = QPointF(ring.left(), ring.bottom() - (d - ring.width()));
        painter->setPen(Qt::NoPen);
        painter->setBrush(lit ? theme::gold() : QColor(0x5B, 0x45, 0x00));
        painter->drawEllipse(p, 6, 6);
    }
}

}  // namespace velmora::reel
