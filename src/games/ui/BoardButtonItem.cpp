#include "games/ui/BoardButtonItem.h"

#include <QGraphicsSceneMouseEvent>

#include "base/Controls.h"

namespace velmora {

BoardButtonItem::BoardButtonItem(Action* action, Action* remove, QString text, const QSizeF& size,
                                 QGraphicsItem* parent)
    : ButtonItem(action, std::move(text), size, Kind::Secondary, parent), m_remove(remove) {
    if (m_remove)
        setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    connect(&m_longPress, &QTimer::timeout, this, &BoardButtonItem::longPressed);
}

void BoardButtonItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() == Qt::RightButton && m_remove) {
        event->accept();
        m_rightDown = true;
        update();
        return;
    }
    ButtonItem::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && m_remove)
        m_longPress.start();
}

void BoardButtonItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    m_longPress.stop();
    const bool rightPress = event->button() == Qt::RightButton && m_rightDown;
    m_rightDown = false;
    // The base ends the pressed look; it runs the Action for a left release only.
    ButtonItem::mouseReleaseEvent(event);
    if (rightPress && shape().contains(event->pos()))
        runRemove();
}

void BoardButtonItem::longPressed() {
    // Held in place long enough: this press removes instead of placing. Letting go of the mouse
    // grab ends the press, so its release places nothing.
    if (!isPressed())
        return;
    ungrabMouse();
    runRemove();
}

void BoardButtonItem::runRemove() {
    if (!m_remove)
        return;
    QPointer<BoardButtonItem> self(this);
    m_remove->press();
    if (self)
        emit removePressed();
}

}  // namespace velmora
