#pragma once

#include <QGraphicsObject>
#include <QPixmap>
#include <QString>

namespace velmora::wheel {

// A drawing that turns: rendered once into a pixmap at the size it covers on the screen without
// its rotation, then turned by the item's transform with smooth pixmap transform. Its size in
// pixels never depends on the angle, so turning never renders the SVG again. No item cache mode:
// a device-coordinate cache of a rotating item would be rebuilt every frame.
class TurningArtworkItem : public QGraphicsObject {
    Q_OBJECT
public:
    TurningArtworkItem(QString file, QString element, qreal diameter,
                       QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    int renders() const { return m_renders; }

private:
    QString m_file;
    QString m_element;
    QRectF m_rect;  // centred on the item's origin, which is the turning point
    QPixmap m_pixmap;
    int m_renders = 0;
};

}  // namespace velmora::wheel
