#pragma once

#include <QGraphicsObject>
#include <QPointer>
#include <QPropertyAnimation>

#include "base/Controls.h"

namespace velmora {

// The common behaviour of every pressable control on the stage: it is bound to one Action of a
// model, answers only while that Action is armed (shown at 40 % opacity otherwise), shows a pressed
// look while held, and forwards a completed left press to the Action. Right presses are left to
// the scene. The hit area is never smaller than a finger.
class ControlItem : public QGraphicsObject {
    Q_OBJECT
public:
    ControlItem(Action* action, const QSizeF& size, QGraphicsItem* parent = nullptr);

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

signals:
    void pressed();  // after the Action ran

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

    QPointer<Action> m_action;
    QSizeF m_size;
    bool m_pressed = false;
    QPointer<QPropertyAnimation> m_fade;
};

}  // namespace velmora
