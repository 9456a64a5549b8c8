#include "ui/LookCache.h"

#include <QCache>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace velmora {

namespace {

// The panels, buttons and positions of the screen shown, in the states it shows, fit (about 3 MB
// on the busiest screen); a screen left gives its room up to the next one.
constexpr int kCapKb = 6 * 1024;

QCache<QString, QPixmap>& looks() {
    static QCache<QString, QPixmap> cache(kCapKb);
    return cache;
}

}  // namespace

int cachedLookKilobytes() {
    return int(looks().totalCost());
}

void paintCachedLook(QPainter* painter, const QRectF& rect, const QString& key,
                     const std::function<void(QPainter*)>& paintLook) {
    const QTransform t = painter->worldTransform();
    // Only a raster target gains from a copy; a vector one (a PDF, a recording) keeps the shapes.
    const QPaintEngine* engine = painter->paintEngine();
    if (t.type() > QTransform::TxScale || !engine || engine->type() != QPaintEngine::Raster) {
        paintLook(painter);
        return;
    }
    const QRectF device = t.mapRect(rect);
    const QPoint origin(int(std::floor(device.left())), int(std::floor(device.top())));
    const QSize pixels(int(std::ceil(device.right())) - origin.x(),
                       int(std::ceil(device.bottom())) - origin.y());
    if (pixels.isEmpty())
        return;
    // The look's place within its first pixel changes its antialiasing: part of the key, to a
    // quarter pixel.
    const QPointF within = device.topLeft() - QPointF(origin);
    const QString fullKey = key % QLatin1Char('@') % QString::number(t.m11(), 'f', 4) %
                            QLatin1Char('x') % QString::number(t.m22(), 'f', 4) % QLatin1Char('+') %
                            QString::number(qRound(within.x() * 4)) % QLatin1Char(',') %
                            QString::number(qRound(within.y() * 4)) % QLatin1Char('/') %
                            QString::number(rect.width()) % QLatin1Char('x') %
                            QString::number(rect.height());
    QPixmap* pixmap = looks().object(fullKey);
    if (!pixmap) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter offscreen(&image);
            offscreen.setRenderHints(painter->renderHints());
            offscreen.setWorldTransform(t * QTransform::fromTranslate(-origin.x(), -origin.y()));
            paintLook(&offscreen);
        }
        pixmap = new QPixmap(QPixmap::fromImage(std::move(image)));
        const int costKb = qMax(1, pixels.width() * pixels.height() * 4 / 1024);
        if (!looks().insert(fullKey, pixmap, costKb)) {
            // Larger than the whole cache: drawn directly, as before.
            paintLook(painter);
            return;
        }
    }
    const QPixmap copy = *pixmap;
    painter->save();
    painter->setWorldTransform(QTransform());
    // Unfiltered: the raster engine copies rows itself instead of handing them to its threads.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawPixmap(origin, copy);
    painter->restore();
}

}  // namespace velmora
