/*
 * Rasterises SVG artwork into pixmaps and keeps them under a key of file, element and device size.
 * A draw that misses renders at once with a parsed renderer that is kept per file; prepare renders
 * an image on a worker and posts it back to the thread the cache was created on, where it is
 * stored the same way. The maps have no lock, so the public methods belong on that thread and the
 * worker leaves the maps alone. Lookups are stamped with the current period, by which
 * dropUnusedSince later decides what goes.
 */
#include "ui/ArtworkCache.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>
#include <QThreadPool>

Q_LOGGING_CATEGORY(lcArtwork, "velmora.ui.artwork", QtWarningMsg)

namespace velmora {

namespace {

// Reads each pixel as a 32-bit QRgb, so the image must have a 32-bit format, as render gives it.
// The first pixel that is not fully opaque ends the scan.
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

// Gives, for example, "a.svg#wheel@200x100", or "a.svg#@200x100" for the whole document. filesHeld
// cuts at the first '#', so the file must stay in front of it.
QString keyOf(const QString& file, const QString& element, QSize devicePixels) {
    return file % QLatin1Char('#') % element % QLatin1Char('@') %
           QString::number(devicePixels.width()) % QLatin1Char('x') %
           QString::number(devicePixels.height());
}

QImage render(QSvgRenderer& svg, const QString& element, QSize devicePixels) {
    QImage image(devicePixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so anything the artwork leaves uncovered would show
    // garbage without this.
    image.fill(Qt::transparent);
    {
        // The painter's own scope ends it before the image is scanned and converted below.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (element.isEmpty())
            svg.render(&painter);
        else
            svg.render(&painter, element);
    }
    // Opaque artwork (a backdrop) is kept without alpha, so drawing it is a plain copy.
    if (isOpaque(image))
        image.convertTo(QImage::Format_RGB32);  // in place: the same depth
    return image;
}

bool hasArtwork(QSvgRenderer& svg, const QString& element) {
    return svg.isValid() && (element.isEmpty() || svg.elementExists(element));
}

}  // namespace

ArtworkCache& ArtworkCache::shared() {
    // Built on the first call, and the thread making that call is the one prepared results are
    // delivered to.
    static ArtworkCache cache;
    return cache;
}

ArtworkCache::ArtworkCache(int maxKilobytes)
    : m_pixmaps(maxKilobytes),
      m_workers(std::make_unique<QThreadPool>()),
      m_context(std::make_unique<QObject>()) {
    m_workers->setMaxThreadCount(1);
}

ArtworkCache::~ArtworkCache() {
    // A result still on its way back is dropped with the object it was sent to.
    m_workers->waitForDone();
    // Only after the wait: a running worker still posts to this object. Deleting it also discards
    // posted results, which would otherwise call into a destroyed cache.
    m_context.reset();
}

// Leaves m_preparing alone, so a render under way is not queued twice and is still kept when it
// arrives.
void ArtworkCache::clear() {
    m_pixmaps.clear();
    m_renderers.clear();
    m_pixmapUse.clear();
    m_fileUse.clear();
}

QSet<QString> ArtworkCache::filesHeld() const {
    QSet<QString> files;
    const QList<QString> keys = m_pixmaps.keys();
    // Several sizes of one file collapse into one entry. For a key without '#', indexOf gives -1
    // and left(-1) returns the whole key.
    for (const QString& key : keys)
        files.insert(key.left(key.indexOf(QLatin1Char('#'))));
    return files;
}

void ArtworkCache::dropUnusedSince(quint64 period) {
    // Forgets every key last used before the period, and drops what it named.
    const auto forget = [period](QHash<QString, quint64>& uses, const auto& drop) {
        for (auto use = uses.begin(); use != uses.end();) {
            // With period 5, entries stamped 5 or later stay and those stamped 4 or earlier go.
            if (*use >= period) {
                ++use;
                continue;
            }
            // Before the erase, because the key lives in the entry being erased. The pixmap may
            // already have been evicted by the cap; removing it again does nothing.
            drop(use.key());
            use = uses.erase(use);
        }
    };
    forget(m_pixmapUse, [this](const QString& key) { m_pixmaps.remove(key); });
    forget(m_fileUse, [this](const QString& file) { m_renderers.remove(file); });
}

// The pointer stays owned by m_renderers and is good only until clear or dropUnusedSince removes
// the file. An unreadable file is kept as well, so it is neither parsed nor warned about again
// while held.
QSvgRenderer* ArtworkCache::renderer(const QString& file) {
    m_fileUse.insert(file, m_period);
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

// Calls make only on a miss. After a null image nothing is stored, so the next call tries again.
QPixmap ArtworkCache::made(const QString& key, const std::function<QImage()>& make) {
    m_pixmapUse.insert(key, m_period);
    if (QPixmap* cached = m_pixmaps.object(key))
        return *cached;
    QImage image = make();
    if (image.isNull())
        return {};
    return keep(key, std::move(image));
}

QPixmap ArtworkCache::pixmap(const QString& file, const QString& element, QSize devicePixels) {
    if (devicePixels.isEmpty())
        return {};
    const QString key = keyOf(file, element, devicePixels);
    m_pixmapUse.insert(key, m_period);
    if (QPixmap* cached = m_pixmaps.object(key)) {
        // A hit bypasses renderer(), which normally stamps the file; without this the parsed file
        // could be dropped while its pixmaps are in use.
        m_fileUse.insert(file, m_period);
        return *cached;
    }
    QSvgRenderer* svg = renderer(file);
    if (!hasArtwork(*svg, element))
        return {};
    return keep(key, render(*svg, element, devicePixels));
}

QPixmap ArtworkCache::keep(const QString& key, QImage image) {
    // Prepared artwork counts as used when it arrives, so it lasts at least the period.
    m_pixmapUse.insert(key, m_period);
    ++m_renders;
    const QSize size = image.size();
    auto* result = new QPixmap(QPixmap::fromImage(std::move(image)));
    // Cost in kilobytes at 4 bytes a pixel: 200 x 100 costs 78. A 10 x 10 pixmap would round down
    // to 0, so it is counted as 1.
    const int costKb = qMax(1, size.width() * size.height() * 4 / 1024);
    // Taken before the insert, which hands the pointer to the cache and may delete it; the copy
    // shares the pixel data.
    QPixmap copy = *result;
    m_pixmaps.insert(key, result, costKb);  // may drop it at once when larger than the cache
    return copy;
}

bool ArtworkCache::holds(const QString& file, const QString& element, QSize devicePixels) const {
    return m_pixmaps.contains(keyOf(file, element, devicePixels));
}

void ArtworkCache::prepare(const QString& file, const QString& element, QSize devicePixels) {
    if (devicePixels.isEmpty())
        return;
    const QString key = keyOf(file, element, devicePixels);
    if (m_pixmaps.contains(key) || m_preparing.contains(key))
        return;
    m_preparing.insert(key);
    // The raw pointer stays valid for the worker because the destructor waits for it before
    // deleting the object.
    QObject* context = m_context.get();
    // A renderer of its own: one is not to be shared between threads.
    m_workers->start([this, context, file, element, devicePixels, key] {
        QSvgRenderer svg(file);
        // A null image is posted too, so that the key leaves m_preparing and can be asked for
        // again.
        QImage image = hasArtwork(svg, element) ? render(svg, element, devicePixels) : QImage();
        // The worker stops at a QImage, since pixmaps belong to the GUI thread; keep makes the
        // pixmap on the receiving side.
        QMetaObject::invokeMethod(
            context,
            [this, key, image = std::move(image)]() mutable {
                m_preparing.remove(key);
                // A draw may have rendered the same key in the meantime; its pixmap then stays and
                // this image is discarded.
                if (!image.isNull() && !m_pixmaps.contains(key))
                    keep(key, std::move(image));
            },
            Qt::QueuedConnection);
    });
}

void ArtworkCache::finishPreparing() {
    m_workers->waitForDone();
    // The finished images are still queued as events; this delivers them now instead of at the
    // next event loop pass. It must run on the thread the cache was created on.
    QCoreApplication::sendPostedEvents(m_context.get());
}

}  // namespace velmora
