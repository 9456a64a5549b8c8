#pragma once

#include <QGraphicsObject>

namespace velmora {
class AnimatedDisplay;
class FrameAnimator;
}  // namespace velmora

namespace velmora::reel {

class ReelStrip;

// The reel in its window: the strip of pictures where the model says it stands, each slot with
// its number badge and, above 1, its bonus badge; the window's frame over it, and the blink of
// lights round it while the blink plays. A frame of the spin repaints this item only.
class ReelWindowItem : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr qreal kWidth = 240;
    static constexpr qreal kHeight = 340;
    static constexpr qreal kSlotHeight = 116;

    ReelWindowItem(ReelStrip& strip, AnimatedDisplay& blink, FrameAnimator& animator,
                   QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void paintSlot(QPainter* painter, int slot, qreal centreY);

    ReelStrip& m_strip;
    AnimatedDisplay& m_blink;
    FrameAnimator& m_animator;
};

}  // namespace velmora::reel
