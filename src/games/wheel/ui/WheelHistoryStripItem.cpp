/*
 * Draws the column of recent draws and the marker beside the newest one, keeping the item in step
 * with the strip model. Two signals drive it: changed() moves and repaints the whole strip through
 * follow(), while an animator frame repaints just the marker's area, and only while the marker
 * moves. Box contents, the newest box's scale and the marker's progress are read from the model
 * during painting.
 */
#include "games/wheel/ui/WheelHistoryStripItem.h"

#include <QPainter>

#include "games/AnimatedDisplay.h"
#include "games/wheel/WheelHistoryStrip.h"
#include "ui/ArtworkItem.h"
#include "ui/Theme.h"

namespace velmora::wheel {

namespace {
// Where the marker can be: at the first box's left edge, nudged up to 6 units further left.
constexpr QRectF kMarkerArea(-20, WheelHistoryStripItem::kBoxHeight / 2 - 11, 20, 22);
}  // namespace

// A negative restLeft, the default, leaves the model's x as it is. Otherwise the offset shifts it:
// with restLeft 50 beyond kRestX, a model 30 units off its rest puts the item 30 units off
// restLeft.
WheelHistoryStripItem::WheelHistoryStripItem(WheelHistoryStrip& strip, FrameAnimator& animator,
                                             qreal top, QGraphicsItem* parent, qreal restLeft)
    : QGraphicsObject(parent),
      m_strip(strip),
      m_animator(animator),
      m_top(top),
      m_offset(restLeft < 0 ? 0 : restLeft - WheelHistoryStrip::kRestX) {
    setAcceptedMouseButtons(Qt::NoButton);
    connect(&strip, &WheelHistoryStrip::changed, this, &WheelHistoryStripItem::follow);
    // Of the strip only the marker moves on the frames of others (the spin's, say): the slide and
    // the refill come through changed(). One more frame after the marker ends draws it at rest.
    connect(&animator, &FrameAnimator::frame, this, [this](Millis frameTime) {
        const bool running = m_strip.marker().wantsFrames(frameTime);
        // This area ends at x 0, where the boxes begin, so a marker frame does not call for
        // repainting them.
        if (running || m_markerMoving)
            update(kMarkerArea);
        m_markerMoving = running;
    });
    follow();
}

// The update is needed besides the move: a refill can change the boxes while the position stays
// the same, and setPos() then does nothing.
void WheelHistoryStripItem::follow() {
    setPos(m_strip.x() + m_offset, m_top);
    update();
}

QRectF WheelHistoryStripItem::boundingRect() const {
    // From the marker's farthest nudge on the left to the boxes' right edge.
    return QRectF(kMarkerArea.left(), -2, kBoxWidth + 4 - kMarkerArea.left(),
                  WheelHistoryStrip::kBoxCount * (kBoxHeight + kBoxGap) + 4);
}

void WheelHistoryStripItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    const auto& boxes = m_strip.boxes();
    for (int i = 0; i < WheelHistoryStrip::kBoxCount; ++i) {
        const WheelHistoryBox& box = boxes[i];
        QRectF rect(0, i * (kBoxHeight + kBoxGap), kBoxWidth, kBoxHeight);
        if (i == 0 && m_strip.newestScale() < 1.0) {
            // Shrinks the rectangle about its own centre, so the box grows in place: at 0.5 it is
            // 55 by 29, with its corner at (27.5, 14.5).
            const qreal s = m_strip.newestScale();
            rect = QRectF(rect.center().x() - rect.width() * s / 2,
                          rect.center().y() - rect.height() * s / 2, rect.width() * s,
                          rect.height() * s);
        }
        painter->save();
        painter->translate(rect.topLeft());
        // The newest box grows in: its artwork is rendered at the resting size and scaled.
        const QSizeF grown(rect.width() / kBoxWidth, rect.height() / kBoxHeight);
        // From here to restore() the coordinates are those of a full-size box, whatever its scale,
        // so text and badge grow along with it.
        painter->scale(grown.width(), grown.height());
        paintAnimatedArtwork(painter, QStringLiteral(":/assets/wheel/history-box.svg"), QString(),
                             QRectF(0, 0, kBoxWidth, kBoxHeight), grown);
        // A box without a face or a number shows its empty frame, with no draw time either.
        if (box.face >= 0 || !box.numberText.isEmpty() || !box.bonusNumberText.isEmpty()) {
            const QRectF face(6, 6, 46, 46);
            if (box.face >= 0) {
                paintAnimatedArtwork(painter,
                                     QStringLiteral(":/assets/wheel/face-") +
                                         QString::number(box.face) + QStringLiteral(".svg"),
                                     QString(), face, grown);
            }
            painter->setPen(theme::textPrimary());
            painter->setFont(theme::uiFont(30, QFont::Black));
            const QString number = box.numberText.isEmpty() ? box.bonusNumberText : box.numberText;
            painter->drawText(face, Qt::AlignCenter, number);
            // A badge state of 1 or less means no bonus, so no badge is drawn; 5 would read 5X.
            // The text area is wider than the artwork, but both are centred on x 82.
            if (box.badgeState > 1) {
                const QRectF badge(kBoxWidth - 48, 2, 40, 30);
                paintAnimatedArtwork(painter, QStringLiteral(":/assets/wheel/badge.svg"), QString(),
                                     QRectF(kBoxWidth - 43, 2, 30, 30), grown);
                painter->setPen(theme::onGold());
                painter->setFont(theme::uiFont(theme::kLabelSize, QFont::Black));
                painter->drawText(badge, Qt::AlignCenter,
                                  QString::number(box.badgeState) + QLatin1Char('X'));
            }
            painter->setPen(theme::textSecondary());
            painter->setFont(theme::uiFont(theme::kLabelSize, QFont::DemiBold));
            // Under a badge the time is squeezed into y 32 to 54; without one it is centred beside
            // the face, in y 6 to 52.
            painter->drawText(QRectF(54, box.badgeState > 1 ? 32 : 6, kBoxWidth - 56,
                                     box.badgeState > 1 ? 22 : 46),
                              Qt::AlignCenter, box.drawTime);
        }
        painter->restore();
    }
    // The newest-box marker at the first box's left edge.
    AnimatedDisplay& marker = m_strip.marker();
    if (marker.isShown()) {
        const double p = marker.progress(m_animator.frameTime());
        // The marker starts 6 units to the left at opacity 0.4; at progress 0.5 it is 3 units out
        // at 0.7. Its farthest left edge, -19, stays inside kMarkerArea; a larger nudge needs a
        // larger area, or traces would be left behind.
        const qreal nudge = marker.isRunning() && p < 1 ? 6 * (1 - p) : 0;
        painter->setOpacity(marker.isRunning() && p < 1 ? 0.4 + 0.6 * p : 1.0);
        paintArtwork(painter, QStringLiteral(":/assets/wheel/marker.svg"), QString(),
                     QRectF(-13 - nudge, kBoxHeight / 2 - 10, 12, 20));
    }
}

}  // namespace velmora::wheel
