#include "games/wheel/ui/TurningArtworkItem.h"

#include <QPainter>
#include <cmath>

#include "ui/ArtworkCache.h"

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
        ++m_renders;
    }
    if (m_pixmap.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_angle != 0)
        painter->rotate(m_angle);
    painter->drawPixmap(m_rect, m_pixmap, QRectF(m_pixmap.rect()));
}

}  // namespace velmora::wheel
