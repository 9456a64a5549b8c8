#include "games/wheel/ui/WheelNumberItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include "engine/BettingBoard.h"
#include "games/wheel/ui/ChipPileItem.h"
#include "ui/ArtworkItem.h"
#include "ui/Theme.h"

namespace velmora::wheel {

WheelNumberItem::WheelNumberItem(PositionControl& control, int number, const QSizeF& size,
                                 QGraphicsItem* parent)
    : QGraphicsObject(parent), m_control(&control), m_number(number), m_size(size) {
    setObjectName(QStringLiteral("number ") + QString::number(number));
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    m_pile = new ChipPileItem(this);
    m_pile->setPos(size.width() - 24, size.height() - 8);
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        if (m_pressed && m_control) {
            m_removedByHold = true;
            m_control->remove.press();
        }
    });
    connect(&control, &Action::armedChanged, this, &WheelNumberItem::follow);
    connect(&control.stake, &TextValue::textChanged, this, &WheelNumberItem::follow);
    follow();
}

void WheelNumberItem::follow() {
    const bool armed = m_control && m_control->isArmed();
    setOpacity(armed ? 1.0 : theme::kDisabledOpacity + 0.2);
    const QString stake = m_control ? m_control->stake.text() : QString();
    m_pile->setStake(Points::fromText(stake).value_or(Points()));
    update();
}

void WheelNumberItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r = boundingRect().adjusted(m_pressed ? 2 : 0, m_pressed ? 2 : 0,
                                             m_pressed ? -2 : 0, m_pressed ? -2 : 0);
    paintArtwork(
        painter,
        QStringLiteral(":/assets/wheel/face-") + QString::number(m_number) + QStringLiteral(".svg"),
        QString(), r);
    const QString stake = m_control ? m_control->stake.text() : QString();
    if (!stake.isEmpty()) {
        painter->setPen(QPen(theme::gold(), 3));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 14, 14);
    }
    painter->setPen(theme::textPrimary());
    painter->setFont(theme::uiFont(64, QFont::Black));
    painter->drawText(r.adjusted(0, -14, 0, -14), Qt::AlignCenter, QString::number(m_number));
    if (!stake.isEmpty()) {
        const QRectF tag(r.left() + 8, r.bottom() - 30, r.width() - 52, 24);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0x0B, 0x14, 0x26, 200));
        painter->drawRoundedRect(tag, 8, 8);
        painter->setPen(theme::gold());
        painter->setFont(theme::uiFont(18, QFont::Bold));
        painter->drawText(tag, Qt::AlignCenter, stake);
    }
}

void WheelNumberItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    event->accept();
    if (!m_control)
        return;
    if (event->button() == Qt::RightButton) {
        m_control->remove.press();
        return;
    }
    m_pressed = true;
    m_removedByHold = false;
    m_longPress.start();
    update();
}

void WheelNumberItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    event->accept();
    if (!m_pressed)
        return;
    m_pressed = false;
    m_longPress.stop();
    update();
    if (!m_removedByHold && m_control && boundingRect().contains(event->pos()))
        m_control->press();
}

void WheelNumberItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    // A quick second press places a second chip.
    mousePressEvent(event);
}

void WheelNumberItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) {
    event->accept();
}

}  // namespace velmora::wheel
