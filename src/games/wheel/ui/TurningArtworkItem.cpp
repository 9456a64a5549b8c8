#include "games/wheel/ui/TurningArtworkItem.h"

#include <QPainter>
#include <cmath>

#include "ui/ArtworkCache.h"
#include "ui/ArtworkItem.h"

namespace velmora::wheel {

TurningArtworkItem::TurningArtworkItem(QString file, QString element, qreal diameter,
                                       QGraphicsItem* parent)
    : QGraphicsObject(parent),
      m_file(std::move(file)),
      m_element(std::move(element)),
      m_rect(-diameter / 2, -diameter / 2, diameter, diameter) {
    setCacheMode(NoCache);
}

void TurningArtworkItem::setAngle(qreal degrees) {
    if (degrees == m_angle)
        return;
    m_angle = degrees;
    update();
}

void TurningArtworkItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // The scale of the painter without any rotation: the root of the determinant stays the same
    // at every angle.
    const QTransform t = painter->worldTransform();
    const qreal scale = std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
    const int pixels = qMax(1, int(std::lround(m_rect.width() * scale)));
    if (m_pixmap.isNull() || m_pixmap.width() != pixels) {
        m_pixmap = ArtworkCache::shared().pixmap(m_file, m_element, QSize(pixels, pixels));
        m_resting = QPixmap();
        ++m_renders;
    }
    if (m_pixmap.isNull())
        return;
    if (t.type() <= QTransform::TxScale) {
        // At rest (the same angle as the last paint), the turned drawing is kept as it lies on
        // the screen: a repaint of the standing wheel is one copy, not a filtered turn.
        const bool kept = !m_resting.isNull() && m_restingAngle == m_angle && m_restingAt == t;
        if (!kept && m_lastAngle == m_angle && m_lastAt == t)
            keepResting(t);
        if (!m_resting.isNull() && m_restingAngle == m_angle && m_restingAt == t) {
            painter->save();
            painter->setWorldTransform(QTransform());
            painter->drawPixmap(t.mapRect(m_rect).toAlignedRect().topLeft(), m_resting);
            painter->restore();
            return;
        }
    }
    m_lastAngle = m_angle;
    m_lastAt = t;
    paintTurned(painter);
}

void TurningArtworkItem::paintTurned(QPainter* painter) const {
    painter->save();
    if (m_angle != 0)
        painter->rotate(m_angle);
    paintTransformedPixmap(painter, m_rect, m_pixmap);
    painter->restore();
}

void TurningArtworkItem::keepResting(const QTransform& t) {
    const QRect device = t.mapRect(m_rect).toAlignedRect();
    QImage image(device.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter offscreen(&image);
        offscreen.setWorldTransform(t * QTransform::fromTranslate(-device.left(), -device.top()));
        paintTurned(&offscreen);
    }
    m_resting = QPixmap::fromImage(std::move(image));
    m_restingAngle = m_angle;
    m_restingAt = t;
}

}  // namespace velmora::wheel
