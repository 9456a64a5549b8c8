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
// would be rebuilt every frame; the item keeps its own copy once it paints twice at one angle.
class TurningArtworkItem : public QGraphicsObject {
    Q_OBJECT
public:
    TurningArtworkItem(QString file, QString element, qreal diameter,
                       QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    int renders() const { return m_renders; }
    // Whether the last paint was a copy of the turned drawing kept at rest.
    bool holdsRestingCopy() const { return !m_resting.isNull() && m_restingAngle == m_angle; }
    // The motion blur's share of the look, 0 to 1: a blurred drawing of the artwork (rendered once
    // per size, at half resolution: it is soft anyway) over the sharp one, which it replaces
    // wholly at 1. Between, the two are laid together unturned, and turned as one.
    qreal motionBlur() const { return m_motionBlur; }
    void setMotionBlur(qreal share);
    // The paints that drew the blurred drawing.
    int blurredPaints() const { return m_blurredPaints; }
    // Degrees, clockwise on the screen.
    qreal angle() const { return m_angle; }
    void setAngle(qreal degrees);

private:
    void paintTurned(QPainter* painter, const QPixmap& pixmap) const;
    const QPixmap& blurredDrawing();
    const QPixmap& blendedDrawing();
    void keepResting(const QTransform& deviceTransform);

    QString m_file;
    QString m_element;
    QRectF m_rect;  // centred on the item's origin, which is the turning point
    QPixmap m_pixmap;
    int m_renders = 0;
    QPixmap m_blurred;
    QPixmap m_blended;  // the sharp and the blurred drawing at the blur's share, while it spins
    qreal m_motionBlur = 0;
    int m_blurredPaints = 0;
    qreal m_angle = 0;
    // The angle and device transform of the last paint, and the turned drawing kept at rest.
    qreal m_lastAngle = -1;
    QTransform m_lastAt;
    QPixmap m_resting;
    qreal m_restingAngle = 0;
    QTransform m_restingAt;
};

}  // namespace velmora::wheel
