#pragma once

#include <QPointer>

#include "ui/ControlItem.h"

namespace velmora {
class PositionControl;
}

namespace velmora::wheel {

class ChipPileItem;

// One number of the board: a left press places a chip, a right press or a long press (touch
// screens have no right button) removes one; the gesture is the control base's.
class WheelNumberItem : public ControlItem {
    Q_OBJECT
public:
    WheelNumberItem(PositionControl& control, int number, const QSizeF& size,
                    QGraphicsItem* parent = nullptr);

    ChipPileItem* pile() const { return m_pile; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void follow();

    QPointer<PositionControl> m_control;
    int m_number;
    ChipPileItem* m_pile;
};

}  // namespace velmora::wheel
