/*
 * Turns an arc over a fixed ring: an endlessly looping animation writes the angle property by
 * name, and each write asks for a repaint at the new angle.
 */
#include "ui/SpinnerItem.h"

#include <QPainter>
#include <QPropertyAnimation>

#include "ui/Theme.h"

namespace velmora {

SpinnerItem::SpinnerItem(QGraphicsItem* parent) : QGraphicsObject(parent) {
    m_turn = new QPropertyAnimation(this, "angle", this);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(1200);
    m_turn->setLoopCount(-1);
}

void SpinnerItem::setAngle(qreal angle) {
    m_angle = angle;
    update();
}

void SpinnerItem::run(bool running) {
    if (running)
        m_turn->start();
    else
        m_turn->stop();
}

bool SpinnerItem::isRunning() const {
    return m_turn->state() == QAbstractAnimation::Running;
}

void SpinnerItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(theme::panelBorder(), 6, Qt::SolidLine, Qt::RoundCap));
    painter->drawEllipse(QRectF(-30, -30, 60, 60));
    painter->setPen(QPen(theme::gold(), 6, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts sixteenths of a degree anticlockwise from three o'clock, so the minus sign
    // turns the arc clockwise: at 90 it starts at -1440, six o'clock.
    painter->drawArc(QRectF(-30, -30, 60, 60), int(-m_angle * 16), 100 * 16);
}

}  // namespace velmora
