#pragma once

#include <QGraphicsObject>

namespace velmora {
class TextValue;
class Visibility;
}  // namespace velmora

namespace velmora::wheel {

class WheelWinShow;

// The win pop-up: "YOU WIN" with the amount and the turning coin, and for a bonus a shower of
// coins over the screen. It follows the round's pop-up visibility and amount.
class WheelWinPopupItem : public QGraphicsObject {
    Q_OBJECT
public:
    WheelWinPopupItem(Visibility& shown, TextValue& amount, WheelWinShow& show,
                      QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void follow();

    Visibility& m_shown;
    TextValue& m_amount;
    WheelWinShow& m_show;
};

}  // namespace velmora::wheel
