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
    static constexpr qreal kBoxWidth = 104;
    static constexpr qreal kBoxHeight = 58;
    static constexpr qreal kBoxGap = 6;

    WheelHistoryStripItem(WheelHistoryStrip& strip, FrameAnimator& animator, qreal top,
                          QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void follow();

    WheelHistoryStrip& m_strip;
    FrameAnimator& m_animator;
    qreal m_top;
    bool m_markerMoving = false;
};

}  // namespace velmora::wheel
