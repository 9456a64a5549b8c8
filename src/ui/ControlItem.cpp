#include "ui/ControlItem.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPropertyAnimation>
#include <QWindow>

#include "base/Controls.h"
#include "ui/Motion.h"
#include "ui/Theme.h"

namespace velmora {
namespace {

std::chrono::milliseconds s_longPress = ControlItem::kLongPress;

}  // namespace

ControlItem::ControlItem(Action* action, const QSizeF& size, QGraphicsItem* parent)
    : QGraphicsObject(parent),
      m_action(action),
      m_size(size),
      m_disarmedOpacity(theme::kDisabledOpacity) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(false);  // touches arrive as synthesised left presses
    // A control's look changes with its state, never between two frames: a full repaint blits it.
    setCacheMode(DeviceCoordinateCache);
    if (m_action) {
        connect(m_action, &Action::armedChanged, this, &ControlItem::showArmed);
        setOpacity(m_action->isArmed() ? 1.0 : m_disarmedOpacity);
    } else {
        setOpacity(m_disarmedOpacity);
    }
    m_hold.setSingleShot(true);
    connect(&m_hold, &QTimer::timeout, this, &ControlItem::longPressed);
}

std::chrono::milliseconds ControlItem::longPressDuration() {
    return s_longPress;
}

void ControlItem::setLongPressDuration(std::chrono::milliseconds duration) {
    s_longPress = duration;
}

void ControlItem::setSecondAction(Action* action) {
    m_second = action;
    setAcceptedMouseButtons(action ? Qt::LeftButton | Qt::RightButton : Qt::LeftButton);
}

void ControlItem::setDisarmedOpacity(qreal opacity) {
    m_disarmedOpacity = opacity;
    if (!isArmed())
        setOpacity(opacity);
}

bool ControlItem::isArmed() const {
    return m_action && m_action->isArmed();
}

void ControlItem::setSize(const QSizeF& size) {
    if (size == m_size)
        return;
    prepareGeometryChange();
    m_size = size;
}

QRectF ControlItem::boundingRect() const {
    return hitRect();
}

QRectF ControlItem::hitRect() const {
    // Grow a small control's hit area around its centre to at least 48 x 48 units.
    QRectF rect = visualRect();
    const qreal growX = qMax<qreal>(0, (theme::kMinHit - rect.width()) / 2);
    const qreal growY = qMax<qreal>(0, (theme::kMinHit - rect.height()) / 2);
    return rect.adjusted(-growX, -growY, growX, growY);
}

QPainterPath ControlItem::shape() const {
    QPainterPath path;
    path.addRect(hitRect());
    return path;
}

bool ControlItem::isOnScreen() const {
    if (!isVisible() || !scene())
        return false;
    const QList<QGraphicsView*> views = scene()->views();
    for (const QGraphicsView* view : views) {
        const QWindow* window = view->window()->windowHandle();
        if (view->isVisible() && window && window->isExposed())
            return true;
    }
    return false;
}

void ControlItem::showArmed(bool armed) {
    if (!armed)
        setPressed(false);
    const qreal target = armed ? 1.0 : m_disarmedOpacity;
    if (m_fade)
        m_fade->stop();  // deletes itself
    if (!isOnScreen()) {
        // Nobody has seen the old look (a screen being set up, a window not shown yet): the new
        // one at once, so a screen is operable from its first frame.
        setOpacity(target);
        return;
    }
    m_fade = new QPropertyAnimation(this, "opacity", this);
    m_fade->setDuration(motion::duration(150));
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    m_fade->setEndValue(target);
    m_fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void ControlItem::setPressed(bool pressed) {
    if (!pressed)
        m_hold.stop();  // a press that ends or leaves the control is no long press
    if (pressed != m_pressed) {
        m_pressed = pressed;
        update();
    }
}

void ControlItem::setRightDown(bool down) {
    if (down != m_rightDown) {
        m_rightDown = down;
        update();
    }
}

void ControlItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() == Qt::RightButton && m_second) {
        event->accept();
        setRightDown(m_second->isArmed());
        runSecond();  // on the press itself, as a right press means
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Accept even while disarmed, so a press on a resting control does not fall through to
    // whatever lies beneath it.
    event->accept();
    m_heldLong = false;
    setPressed(isArmed());
    if (m_pressed && m_second)
        m_hold.start(s_longPress);
}

void ControlItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (m_heldLong || m_rightDown)
        return;  // this press is spent
    const bool inside = hitRect().contains(event->pos());
    if (!inside)
        m_hold.stop();  // dragging off cancels the long press for good
    setPressed(isArmed() && inside);
}

void ControlItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        setRightDown(false);
        return;
    }
    const bool inside = hitRect().contains(event->pos());
    const bool wasPressed = m_pressed;
    const bool heldLong = m_heldLong;
    m_heldLong = false;
    setPressed(false);
    if (event->button() == Qt::LeftButton && inside && wasPressed && !heldLong && m_action) {
        QPointer<ControlItem> self(this);
        m_action->press();  // may replace the whole screen, this item included
        if (self)
            emit pressed();
    }
}

void ControlItem::longPressed() {
    if (!m_pressed)
        return;
    m_heldLong = true;
    setPressed(false);
    runSecond();
}

void ControlItem::runSecond() {
    if (!m_second || !m_second->isArmed())
        return;
    QPointer<ControlItem> self(this);
    m_second->press();  // may replace the whole screen, this item included
    if (self)
        emit secondPressed();
}

void ControlItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    // A quick second tap is a second press, not a gesture of its own.
    mousePressEvent(event);
}

void ControlItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) {
    event->accept();  // no menus on the stage
}

bool ControlItem::sceneEvent(QEvent* event) {
    if (event->type() == QEvent::UngrabMouse) {
        // e.g. a popup took the mouse while this control was held
        setPressed(false);
        setRightDown(false);
    }
    return QGraphicsObject::sceneEvent(event);
}

}  // namespace velmora
