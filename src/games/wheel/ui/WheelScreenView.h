#pragma once

#include <QGraphicsObject>
#include <QList>

namespace velmora {
class ButtonItem;
class ClaimBox;
class LabelItem;
class RoundClockItem;
}  // namespace velmora

namespace velmora::wheel {

class WheelGame;
class WheelItem;
class WheelNumberItem;
class WheelBannerItem;

// The centre of the wheel game's screen, below the shell's header: the wheel, the board with its
// numbers, chips and commands, the round clock and its bar, the money figures, the banner, the info
// line, the toggles, the strip of recent draws and the pop-ups. It draws the round's state and
// forwards presses; every rule is in the round and the wheel models.
class WheelScreenView : public QGraphicsObject {
    Q_OBJECT
public:
    // The wheel game and the claim box of its screen.
    WheelScreenView(WheelGame& game, ClaimBox& claimBox, QGraphicsItem* parent = nullptr);

    WheelItem* wheel() const { return m_wheel; }
    WheelNumberItem* number(int n) const { return m_numbers.value(n); }
    LabelItem* clock() const { return m_clock; }
    RoundClockItem* clockPanel() const { return m_clockPanel; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    WheelGame& m_game;
    WheelItem* m_wheel = nullptr;
    QList<WheelNumberItem*> m_numbers;
    LabelItem* m_clock = nullptr;
    RoundClockItem* m_clockPanel = nullptr;
};

}  // namespace velmora::wheel
