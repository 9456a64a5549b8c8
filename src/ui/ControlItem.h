#pragma once

#include <QGraphicsObject>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>

#include <chrono>

#include "base/Controls.h"

namespace velmora {

// The common behaviour of every pressable control on the stage: it is bound to one Action of a
// model, answers only while that Action is armed (shown at 40 % opacity otherwise), shows a pressed
// look while held, and forwards a completed left press to the Action. The hit area is never
// smaller than a finger.
//
// A control may have a second Action (a board position's "take a chip off"): a right press runs it
// at once, and so does a left press held for longPressDuration(), since touch screens have no
// right button. A long press never also runs the first Action, and dragging off the control
// before the hold ends cancels it. Without a second Action, right presses are left to the scene.
class ControlItem : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLongPress{600};

    ControlItem(Action* action, const QSizeF& size, QGraphicsItem* parent = nullptr);

    void setSecondAction(Action* action);
    Action* secondAction() const { return m_second; }
    // The opacity while the Action is disarmed.
    void setDisarmedOpacity(qreal opacity);

    // How long a left press is held to be a long press: kLongPress, unless a test shortens it.
    static std::chrono::milliseconds longPressDuration();
    static void setLongPressDuration(std::chrono::milliseconds duration);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;

    QSizeF size() const { return m_size; }
    void setSize(const QSizeF& size);
    // The visible part, in item coordinates; the hit area may extend beyond it.
    QRectF visualRect() const { return QRectF(QPointF(0, 0), m_size); }
    // Where a press counts: the visible part, grown to a finger's size. A look that paints beyond
    // it (a glow) widens boundingRect() only, never the hit area.
    QRectF hitRect() const;

    Action* action() const { return m_action; }
    bool isArmed() const;
    bool isPressed() const { return m_pressed; }
    bool isRightDown() const { return m_rightDown; }

signals:
    void pressed();        // after the Action ran
    void secondPressed();  // after the second Action ran

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    bool sceneEvent(QEvent* event) override;

private:
    void showArmed(bool armed);
    bool isOnScreen() const;
    void setPressed(bool pressed);
    void setRightDown(bool down);
    void longPressed();
    void runSecond();

    QPointer<Action> m_action;
    QPointer<Action> m_second;
    QSizeF m_size;
    qreal m_disarmedOpacity;
    bool m_pressed = false;
    bool m_rightDown = false;
    bool m_heldLong = false;  // this left press became a long press: its release runs nothing
    QTimer m_hold;
    QPointer<QPropertyAnimation> m_fade;
};

}  // namespace velmora
