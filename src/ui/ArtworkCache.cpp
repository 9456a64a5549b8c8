#include "ui/ArtworkCache.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>

Q_LOGGING_CATEGORY(lcArtwork, "velmora.ui.artwork", QtWarningMsg)

namespace velmora {

namespace {

bool isOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

}  // namespace

ArtworkCache& ArtworkCache::shared() {
    static ArtworkCache cache;
    return cache;
}

ArtworkCache::ArtworkCache(int maxKilobytes) : m_pixmaps(maxKilobytes) {}

ArtworkCache::~ArtworkCache() = default;

void ArtworkCache::clear() {
    m_pixmaps.clear();
    m_renderers.clear();
}

QSvgRenderer* ArtworkCache::renderer(const QString& file) {
    auto found = m_renderers.find(file);
    if (found != m_renderers.end())
        return found->get();
    auto svg = std::make_shared<QSvgRenderer>(file);
    if (!svg->isValid())
        qCWarning(lcArtwork) << "artwork could not be read:" << file;
    return m_renderers.insert(file, std::move(svg))->get();
}

QSizeF ArtworkCache::naturalSize(const QString& file, const QString& element) {
    QSvgRenderer* svg = renderer(file);
    if (!svg->isValid())
        return {};
    if (element.isEmpty())
        return svg->viewBoxF().size();
    if (!svg->elementExists(element))
        return {};
    return svg->boundsOnElement(element).size();
}

QPixmap ArtworkCache::pixmap(const QString& file, const QString& element, QSize devicePixels) {
    if (devicePixels.isEmpty())
        return {};
    const QString key = file % QLatin1Char('#') % element % QLatin1Char('@') %
                        QString::number(devicePixels.width()) % QLatin1Char('x') %
                        QString::number(devicePixels.height());
    if (QPixmap* cached = m_pixmaps.object(key))
        return *cached;

    QSvgRenderer* svg = renderer(file);
    if (!svg->isValid() || (!element.isEmpty() && !svg->elementExists(element)))
        return {};

    QImage image(devicePixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (element.isEmpty())
            svg->render(&painter);
        else
            svg->render(&painter, element);
    }
    ++m_renders;
    // Opaque artwork (a backdrop) is kept without alpha, so drawing it is a plain copy.
    if (isOpaque(image))
        image.convertTo(QImage::Format_RGB32);  // in place: the same depth
    auto* result = new QPixmap(QPixmap::fromImage(std::move(image)));
    const int costKb = qMax(1, devicePixels.width() * devicePixels.height() * 4 / 1024);
    QPixmap copy = *result;
    m_pixmaps.insert(key, result, costKb);  // may drop it at once when larger than the cache
    return copy;
}

}  // namespace velmora
