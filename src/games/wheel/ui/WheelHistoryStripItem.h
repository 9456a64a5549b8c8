#pragma once

#include <QGraphicsObject>

namespace velmora {
class FrameAnimator;
}

namespace velmora::wheel {

class WheelHistoryStrip;

// The strip of the ten newest draws, a column of boxes at the right edge of the screen, drawing a
// WheelHistoryStrip: its position during the slide and the size of the newest box come from the
// model at each frame.
class WheelHistoryStripItem : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr qreal kBoxWidth = 110;
    static constexpr qreal kBoxHeight = 58;
    static constexpr qreal kBoxGap = 4;

    // top: the first box's top; restLeft: where the strip's rest position lies on the screen,
    // the slide moving it from there as far as the model moves it from its own rest position.
    WheelHistoryStripItem(WheelHistoryStrip& strip, FrameAnimator& animator, qreal top,
                          QGraphicsItem* parent = nullptr, qreal restLeft = -1);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void follow();

    WheelHistoryStrip& m_strip;
    FrameAnimator& m_animator;
    qreal m_top;
    qreal m_offset = 0;
    bool m_markerMoving = false;
};

}  // namespace velmora::wheel
