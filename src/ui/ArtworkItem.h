#pragma once

#include <QGraphicsItem>
#include <QString>

namespace velmora {

// A drawing from the artwork at a fixed rectangle of the canvas. It paints a pixmap rendered once
// for the size it covers in device pixels, so a repaint never rasterises SVG.
class ArtworkItem : public QGraphicsItem {
public:
    ArtworkItem(QString file, QString element, const QRectF& rect, QGraphicsItem* parent = nullptr);

    void setRect(const QRectF& rect);
    QRectF rect() const { return m_rect; }
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QString m_file;
    QString m_element;
    QRectF m_rect;
};

// Paints a drawing from the artwork into a rectangle of whatever painter it is given, at the
// painter's device resolution. Used by items that draw artwork as part of their own look.
void paintArtwork(QPainter* painter, const QString& file, const QString& element,
                  const QRectF& rect);

}  // namespace velmora
