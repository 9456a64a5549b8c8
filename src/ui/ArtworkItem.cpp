#include "ui/ArtworkItem.h"

#include <QPainter>

#include "ui/ArtworkCache.h"

namespace velmora {

void paintArtwork(QPainter* painter, const QString& file, const QString& element,
                  const QRectF& rect, qreal resolutionScale) {
    // Size in device pixels of the target under the current transform (no rotation expected
    // here; a rotating item keeps its own pixmap and turns it).
    const QRectF device = painter->worldTransform().mapRect(rect);
    const qreal scale = qBound(0.1, resolutionScale, 1.0);
    const QSize pixels(qMax(1, qRound(device.width() * scale)),
                       qMax(1, qRound(device.height() * scale)));
    const QPixmap pixmap = ArtworkCache::shared().pixmap(file, element, pixels);
    if (pixmap.isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(rect, pixmap, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
    painter->restore();
}

ArtworkItem::ArtworkItem(QString file, QString element, const QRectF& rect, QGraphicsItem* parent)
    : QGraphicsItem(parent), m_file(std::move(file)), m_element(std::move(element)), m_rect(rect) {}

void ArtworkItem::setRect(const QRectF& rect) {
    if (rect == m_rect)
        return;
    prepareGeometryChange();
    m_rect = rect;
}

void ArtworkItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    paintArtwork(painter, m_file, m_element, m_rect, m_resolutionScale);
}

}  // namespace velmora
