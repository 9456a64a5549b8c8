#pragma once

#include <QGraphicsObject>
#include <QPointer>
#include <QTimer>

namespace velmora {
class PositionControl;
}

namespace velmora::wheel {

class ChipPileItem;

// One number of the board: a left press places a chip, a right press removes one. Touch screens
// have no right button, so a press held for kLongPressMs removes a chip instead of placing one.
class WheelNumberItem : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 600;

    WheelNumberItem(PositionControl& control, int number, const QSizeF& size,
                    QGraphicsItem* parent = nullptr);

    ChipPileItem* pile() const { return m_pile; }
    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    void follow();

    QPointer<PositionControl> m_control;
    int m_number;
    QSizeF m_size;
    ChipPileItem* m_pile;
    QTimer m_longPress;
    bool m_pressed = false;
    bool m_removedByHold = false;
};

}  // namespace velmora::wheel
