#include "ui/ArtworkItem.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QtMath>
#include <cmath>

#include "ui/ArtworkCache.h"

namespace velmora {

namespace {

constexpr int kStripRows = 64;

// The painter's scale along each axis, whatever it turns: a turning item keeps one pixmap size.
QSizeF axisScale(const QTransform& t) {
    return QSizeF(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
}

QSize artworkPixels(const QRectF& rect, QSizeF deviceScale) {
    return QSize(qMax(1, qRound(rect.width() * deviceScale.width())),
                 qMax(1, qRound(rect.height() * deviceScale.height())));
}

// The device scale of artwork whose size animates, without the animation's share of it.
QSizeF restingScale(QSizeF device, QSizeF animated) {
    // Tiny steps of an animation's start would divide by next to nothing.
    const QSizeF resting(device.width() / qMax(0.05, animated.width()),
                         device.height() / qMax(0.05, animated.height()));
    // Rounded, so the float noise of the division never asks for a neighbouring size.
    return QSizeF(std::round(resting.width() * 1000) / 1000,
                  std::round(resting.height() * 1000) / 1000);
}

void drawArtwork(QPainter* painter, const QString& file, const QString& element, const QRectF& rect,
                 QSizeF deviceScale) {
    const QSize pixels = artworkPixels(rect, deviceScale);
    const QPixmap pixmap = ArtworkCache::shared().pixmap(file, element, pixels);
    if (pixmap.isNull())
        return;
    painter->save();
    const QTransform t = painter->worldTransform();
    const QRectF device = t.mapRect(rect);
    if (t.type() <= QTransform::TxScale && pixmap.size() == device.size().toSize()) {
        // One pixmap pixel to one screen pixel: a plain unfiltered copy at a whole pixel. A scaled,
        // fractional or filtered draw goes through the raster engine's span path, which filters
        // every pixel and hands the rows to its worker threads.
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        copyPixmapToDevice(painter, device.topLeft().toPoint(), pixmap);
    } else {
        paintTransformedPixmap(painter, rect, pixmap);
    }
    painter->restore();
}

}  // namespace

namespace {

// The rectangles of the painter's clip, in device pixels, that meet `device`. The raster engine
// turns a draw under a clip region into spans, one for each rectangle in a row, and hands any batch
// of 96 spans or more to its pool and sleeps until the parts are done: two rectangles side by side
// (the wheel and the history strip repainted in one frame) make even a band of 64 rows such a
// batch. Under one rectangle of the region at a time, a copy at one pixel to one stays a plain
// copy, and a filtered draw is one span a row.
QList<QRect> clipRectsWithin(QPainter* painter, const QRect& device) {
    // A widget's paint event clips through the engine, to the region it repaints.
    QRegion clip(device);
    if (const QPaintEngine* engine = painter->paintEngine();
        engine && !engine->systemClip().isEmpty())
        clip &= engine->systemClip();
    if (painter->hasClipping()) {
        const QTransform t = painter->worldTransform();
        painter->setWorldTransform(QTransform());
        clip &= painter->clipRegion();
        painter->setWorldTransform(t);
    }
    return QList<QRect>(clip.begin(), clip.end());
}

// Runs draw once for each band of device rows of each rectangle of the clip, clipped to it: bands
// few enough rows that the raster engine keeps them on this thread. Each band lies inside the
// clip the painter had, so replacing the clip with it draws nothing outside that.
template <typename Draw>
void inStrips(QPainter* painter, const QRect& device, Draw draw) {
    const QTransform t = painter->worldTransform();
    for (const QRect& part : clipRectsWithin(painter, device)) {
        for (int top = part.top(); top <= part.bottom(); top += kStripRows) {
            painter->save();
            painter->setWorldTransform(QTransform());
            painter->setClipRect(
                QRect(part.left(), top, part.width(), qMin(kStripRows, part.bottom() + 1 - top)),
                Qt::ReplaceClip);
            painter->setWorldTransform(t);
            draw();
            painter->restore();
        }
    }
}

}  // namespace

void paintTransformedPixmap(QPainter* painter, const QRectF& target, const QPixmap& pixmap) {
    const QRect device = painter->worldTransform().mapRect(target).toAlignedRect();
    const QRectF source(QPointF(0, 0), QSizeF(pixmap.size()));
    // The pixmap's own transparent margin is its edge, so the outline needs no antialiasing: one
    // span a row.
    inStrips(painter, device, [&] {
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(target, pixmap, source);
    });
}

void copyPixmapToDevice(QPainter* painter, const QPoint& topLeft, const QPixmap& pixmap) {
    painter->save();
    painter->setWorldTransform(QTransform());
    const QRect device(topLeft, pixmap.size());
    for (const QRect& part : clipRectsWithin(painter, device)) {
        painter->setClipRect(part, Qt::ReplaceClip);
        painter->drawPixmap(part.topLeft(), pixmap, part.translated(-topLeft));
    }
    painter->restore();
}

void fillTranslucentRect(QPainter* painter, const QRectF& rect, const QColor& colour) {
    const QRect device = painter->worldTransform().mapRect(rect).toAlignedRect();
    inStrips(painter, device, [&] { painter->fillRect(rect, colour); });
}

void paintArtwork(QPainter* painter, const QString& file, const QString& element,
                  const QRectF& rect, qreal resolutionScale) {
    const qreal scale = qBound(0.1, resolutionScale, 1.0);
    drawArtwork(painter, file, element, rect, axisScale(painter->worldTransform()) * scale);
}

void paintAnimatedArtwork(QPainter* painter, const QString& file, const QString& element,
                          const QRectF& rect, QSizeF animated) {
    drawArtwork(painter, file, element, rect,
                restingScale(axisScale(painter->worldTransform()), animated));
}

void prepareArtwork(const QGraphicsItem& item, const QString& file, const QString& element,
                    const QRectF& rect, QSizeF animated, qreal resolutionScale) {
    const QGraphicsScene* scene = item.scene();
    if (!scene || scene->views().isEmpty())
        return;
    const QGraphicsView* view = scene->views().first();
    const QSizeF device = axisScale(item.deviceTransform(view->viewportTransform()));
    // As paintArtwork and paintAnimatedArtwork will ask for it.
    const QSizeF scale = animated == QSizeF(1, 1) ? device * qBound(0.1, resolutionScale, 1.0)
                                                  : restingScale(device, animated);
    ArtworkCache::shared().prepare(file, element, artworkPixels(rect, scale));
}

ArtworkItem::ArtworkItem(QString file, QString element, const QRectF& rect, QGraphicsItem* parent)
    : QGraphicsItem(parent), m_file(std::move(file)), m_element(std::move(element)), m_rect(rect) {}

void ArtworkItem::setRect(const QRectF& rect) {
    if (rect == m_rect)
        return;
    prepareGeometryChange();
    m_rect = rect;
}

void ArtworkItem::prepare() const {
    prepareArtwork(*this, m_file, m_element, m_rect, QSizeF(1, 1), m_resolutionScale);
}

void ArtworkItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    paintArtwork(painter, m_file, m_element, m_rect, m_resolutionScale);
}

bool paintFromEnds(QPainter* painter, const QRectF& rect, qreal endWidth, const QString& key,
                   const std::function<void(QPainter*)>& drawWhole) {
    const QTransform t = painter->worldTransform();
    if (t.type() > QTransform::TxScale)
        return false;
    const QRect inner(t.map(rect.topLeft()).toPoint(), t.mapRect(rect).size().toSize());
    const qreal scaleX = inner.width() / rect.width();
    const qreal scaleY = inner.height() / rect.height();
    // One device pixel more on every side for the antialiased edge, as an item's cache keeps it.
    const QRect device = inner.adjusted(-1, -1, 1, 1);
    const int end = qCeil(endWidth * scaleX) + 1;
    if (device.width() < 2 * end + 1 || device.height() < 1)
        return false;
    const QString sizedKey = key % QLatin1Char('#') % QString::number(device.width()) %
                             QLatin1Char('x') % QString::number(device.height());
    const QPixmap ends = ArtworkCache::shared().made(sizedKey, [&] {
        QImage whole(device.size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        {
            QPainter look(&whole);
            look.translate(1, 1);
            look.scale(scaleX, scaleY);
            look.translate(-rect.topLeft());
            drawWhole(&look);
        }
        // Left end with the middle column, then the right end.
        QImage kept(2 * end + 1, device.height(), QImage::Format_ARGB32_Premultiplied);
        QPainter copy(&kept);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(0, 0, whole, 0, 0, end + 1, device.height());
        copy.drawImage(end + 1, 0, whole, device.width() - end, 0, end, device.height());
        return kept;
    });
    if (ends.isNull())
        return false;
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    const int height = device.height();
    painter->drawPixmap(device.topLeft(), ends, QRect(0, 0, end, height));
    painter->drawPixmap(QRect(device.left() + end, device.top(), device.width() - 2 * end, height),
                        ends, QRect(end, 0, 1, height));
    painter->drawPixmap(QPoint(device.left() + device.width() - end, device.top()), ends,
                        QRect(end + 1, 0, end, height));
    painter->restore();
    return true;
}

}  // namespace velmora
