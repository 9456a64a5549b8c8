#pragma once

#include <QGraphicsItem>
#include <QString>
#include <functional>

namespace velmora {

// A drawing from the artwork at a fixed rectangle of the canvas. It paints a pixmap rendered once
// for the size it covers in device pixels, so a repaint never rasterises SVG.
class ArtworkItem : public QGraphicsItem {
public:
    ArtworkItem(QString file, QString element, const QRectF& rect, QGraphicsItem* parent = nullptr);

    void setRect(const QRectF& rect);
    // Renders at this fraction of the device resolution and stretches the result. Soft artwork
    // that covers the whole stage looks the same at half resolution and holds a quarter of the
    // memory (a full-screen pixmap is 4 MB).
    void setResolutionScale(qreal scale) { m_resolutionScale = scale; }
    QRectF rect() const { return m_rect; }
    // Renders its artwork ahead, off this thread (prepareArtwork).
    void prepare() const;
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QString m_file;
    QString m_element;
    QRectF m_rect;
    qreal m_resolutionScale = 1.0;
};

// Paints a drawing from the artwork into a rectangle of whatever painter it is given, at the
// painter's device resolution (a turned painter gets the same pixmap as an upright one). Used by
// items that draw artwork as part of their own look.
void paintArtwork(QPainter* painter, const QString& file, const QString& element,
                  const QRectF& rect, qreal resolutionScale = 1.0);

// For artwork whose size animates (a pop, a squeeze): the painter holds `animated` on top of the
// resting scale in this frame. The artwork is rendered once, at its resting size, and the painter
// scales that pixmap to every frame's size, so an animation adds no renders and no cache entries.
void paintAnimatedArtwork(QPainter* painter, const QString& file, const QString& element,
                          const QRectF& rect, QSizeF animated);

// Renders ahead, off this thread, the artwork that `item` will draw in `rect`, at the size it asks
// for in the item's view: through paintArtwork, or through paintAnimatedArtwork when `animated` is
// the share of the item's transform that animates.
void prepareArtwork(const QGraphicsItem& item, const QString& file, const QString& element,
                    const QRectF& rect, QSizeF animated = QSizeF(1, 1),
                    qreal resolutionScale = 1.0);

// Draws a pixmap into a rectangle under a painter that turns or scales it, filtered, without the
// raster engine's thread hand-offs. The pixmap's edge is drawn without antialiasing: artwork that
// turns keeps a transparent margin.
void paintTransformedPixmap(QPainter* painter, const QRectF& target, const QPixmap& pixmap);

// Copies a pixmap one pixel to one device pixel, its top left at a whole device pixel, without the
// raster engine's thread hand-offs.
void copyPixmapToDevice(QPainter* painter, const QPoint& topLeft, const QPixmap& pixmap);
// Paints a look whose every row is one colour across its middle (edges there level, a gradient
// that runs down) from its two ends, `endWidth` canvas units each, and the one-pixel column
// between them, stretched across: kept at device pixels in the artwork cache under `key` and the
// size, so items of one key share it, at a fraction of a whole look's memory. `drawWhole` draws
// the look in `rect` for the keeping; like an item cache, what it draws up to one device pixel
// beyond `rect` is kept. False, drawing nothing, under a painter that turns it.
bool paintFromEnds(QPainter* painter, const QRectF& rect, qreal endWidth, const QString& key,
                   const std::function<void(QPainter*)>& drawWhole);

// Fills a large rectangle that blends (a translucent colour, or under the painter's opacity)
// without the raster engine's thread hand-offs.
void fillTranslucentRect(QPainter* painter, const QRectF& rect, const QColor& colour);

}  // namespace velmora
