#include "ui/TimeBarItem.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/Theme.h"

namespace velmora {

namespace {

// The track sits darker than the panels it is drawn on and carries the panels' border, so the
// whole length of the round reads on any panel.
QColor trackFill() {
    return theme::backgroundDeep();
}

}  // namespace

TimeBarItem::TimeBarItem(const QSizeF& size, Shape shape, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_size(size), m_shape(shape), m_fill(theme::gold()) {
    setAcceptedMouseButtons(Qt::NoButton);
    // Its share moves once a second at most: a full repaint between blits the bar.
    setCacheMode(DeviceCoordinateCache);
}

void TimeBarItem::setShare(double share) {
    share = std::clamp(share, 0.0, 1.0);
    if (share != m_share) {
        m_share = share;
        update();
    }
}

void TimeBarItem::setFillColour(const QColor& colour) {
    if (colour != m_fill) {
        m_fill = colour;
        update();
    }
}

QRectF TimeBarItem::fillRect() const {
    if (m_shape == Shape::Ring)
        return trackRect();
    QRectF filled = trackRect();
    filled.setWidth(m_size.width() * m_share);
    return filled;
}

void TimeBarItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_shape == Shape::Ring) {
        const qreal inset = kRingWidth / 2 + 1;
        const QRectF ring = trackRect().adjusted(inset, inset, -inset, -inset);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(theme::panelBorder(), kRingWidth + 2));
        painter->drawEllipse(ring);
        painter->setPen(QPen(trackFill(), kRingWidth - 2));
        painter->drawEllipse(ring);
        if (m_share <= 0)
            return;
        painter->setPen(QPen(m_fill, kRingWidth - 2, Qt::SolidLine, Qt::FlatCap));
        // From the top, clockwise: the part of the round still to run.
        painter->drawArc(ring, 90 * 16, -qRound(fillDegrees() * 16));
        return;
    }
    const qreal radius = m_size.height() / 2;
    const QRectF track = trackRect().adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(theme::panelBorder(), 1));
    painter->setBrush(trackFill());
    painter->drawRoundedRect(track, radius, radius);
    if (m_share <= 0)
        return;
    // The filled part is the track's own shape cut at the share, inset by the border.
    QPainterPath shape;
    const QRectF inner = track.adjusted(1.5, 1.5, -1.5, -1.5);
    shape.addRoundedRect(inner, inner.height() / 2, inner.height() / 2);
    QPainterPath cut;
    cut.addRect(QRectF(inner.left(), inner.top(), inner.width() * m_share, inner.height()));
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_fill);
    painter->drawPath(shape.intersected(cut));
}

}  // namespace velmora
