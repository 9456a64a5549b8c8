#pragma once

#include <QGraphicsObject>
#include <QPixmap>
#include <QString>

namespace velmora::wheel {

// A drawing that turns: rendered once into a pixmap at the size it covers on the screen, then
// turned by its angle with smooth pixmap transform. Its size in pixels never depends on the angle,
// so turning never renders the SVG again. The angle turns the painting, not the item: a round
// drawing stays inside its unturned square, so a frame repaints that square and not the larger
// box around a turned one. No item cache mode: a device-coordinate cache of a turning drawing
// would be rebuilt every frame.
class TurningArtworkItem : public QGraphicsObject {
    Q_OBJECT
public:
    TurningArtworkItem(QString file, QString element, qreal diameter,
                       QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    int renders() const { return m_renders; }
    // Degrees, clockwise on the screen.
    qreal angle() const { return m_angle; }
    void setAngle(qreal degrees);

private:
    QString m_file;
    QString m_element;
    QRectF m_rect;  // centred on the item's origin, which is the turning point
    QPixmap m_pixmap;
    int m_renders = 0;
    qreal m_angle = 0;
};

}  // namespace velmora::wheel
