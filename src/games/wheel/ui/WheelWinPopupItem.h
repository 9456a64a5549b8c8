#pragma once

#include "games/ui/RoundDisplays.h"

namespace velmora::wheel {

class WheelWinShow;

// The wheel's win pop-up: the games' pop-up over the wheel, with the wheel's turning coin and, for
// a bonus, a shower of coins over the screen round the card.
class WheelWinPopupItem : public WinPopupItem {
    Q_OBJECT
public:
    WheelWinPopupItem(Visibility& shown, TextValue& amount, WheelWinShow& show, const Look& look,
                      QGraphicsItem* parent = nullptr);

protected:
    double coinTurn() const override;
    void paintCelebration(QPainter* painter) override;
    QRectF celebrationArea() const override;

private:
    WheelWinShow& m_show;
};

}  // namespace velmora::wheel
