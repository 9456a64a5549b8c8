#pragma once

#include <QCache>
#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class QSvgRenderer;
class QThreadPool;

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

    // Renders the artwork at this size on a worker thread and keeps it when done: for what a
    // coming moment shows (the stop of a spin), so that the frame it comes in waits on no SVG. A
    // draw that asks for it first renders it itself.
    void prepare(const QString& file, const QString& element, QSize devicePixels);
    // Whether the artwork at this size is kept (rendered or prepared).
    bool holds(const QString& file, const QString& element, QSize devicePixels) const;
    // Waits until every prepared artwork is rendered and kept.
    void finishPreparing();
    // A look that is not artwork (a control's body, say) made once by `make` and kept under `key`
    // beside the artwork, with the same cap and periods of use. A null image is not kept.
    QPixmap made(const QString& key, const std::function<QImage()>& make);

    // The element's size in the document's own units, for laying out at the drawn aspect.
    QSizeF naturalSize(const QString& file, const QString& element = QString());

    int renderCount() const { return m_renders; }
    int kilobytes() const { return int(m_pixmaps.totalCost()); }
    // The files of which a pixmap is kept (for a made look, its key up to a '#').
    QSet<QString> filesHeld() const;
    void clear();

    // Starts a period of use and returns it: what is looked up from now on is used in it.
    quint64 startUsePeriod() { return ++m_period; }
    // Drops the pixmaps and parsed files not looked up since the period began: the artwork of
    // screens left, once the shown screen has drawn what it needs.
    void dropUnusedSince(quint64 period);

private:
    QSvgRenderer* renderer(const QString& file);
    QPixmap keep(const QString& key, QImage image);

    QHash<QString, std::shared_ptr<QSvgRenderer>> m_renderers;
    QCache<QString, QPixmap> m_pixmaps;
    // The period each pixmap (by key) and each file was last looked up in.
    QHash<QString, quint64> m_pixmapUse;
    QHash<QString, quint64> m_fileUse;
    quint64 m_period = 0;
    int m_renders = 0;
    // The worker that renders prepared artwork (one, so preparing never competes with itself for
    // the cores the painting thread needs), and the object its results come back to.
    std::unique_ptr<QThreadPool> m_workers;
    std::unique_ptr<QObject> m_context;
    QSet<QString> m_preparing;
};

}  // namespace velmora
