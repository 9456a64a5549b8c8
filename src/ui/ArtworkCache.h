#pragma once

#include <QCache>
#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <memory>

class QSvgRenderer;

namespace velmora {

// Renders an SVG file, or one element of it, once per size in device pixels and keeps the result,
// so items paint pixmaps instead of parsing and rasterising vector art on every repaint.
class ArtworkCache {
public:
    // The program-wide cache; artwork is shared by every screen.
    static ArtworkCache& shared();

    // Every screen's artwork at its sizes fits (the full-screen backdrop alone is 4 MB); past the
    // cap the least recently drawn pixmap goes first. Items that animate their size render once
    // at their resting size (paintAnimatedArtwork), so the set of sizes does not grow.
    explicit ArtworkCache(int maxKilobytes = 16 * 1024);
    ~ArtworkCache();
    ArtworkCache(const ArtworkCache&) = delete;
    ArtworkCache& operator=(const ArtworkCache&) = delete;

    // The artwork at this size; an empty element means the whole document. A null pixmap when the
    // file or element does not exist, so a missing drawing shows as nothing instead of failing.
    QPixmap pixmap(const QString& file, const QString& element, QSize devicePixels);

    // The element's size in the document's own units, for laying out at the drawn aspect.
    QSizeF naturalSize(const QString& file, const QString& element = QString());

    int renderCount() const { return m_renders; }
    int kilobytes() const { return int(m_pixmaps.totalCost()); }
    void clear();

private:
    QSvgRenderer* renderer(const QString& file);

    QHash<QString, std::shared_ptr<QSvgRenderer>> m_renderers;
    QCache<QString, QPixmap> m_pixmaps;
    int m_renders = 0;
};

}  // namespace velmora
