/*
 * Declares a spinner centred on its own origin, with its angle as a Qt property for the animation
 * to drive.
 */
#pragma once

#include <QGraphicsObject>

class QPropertyAnimation;

namespace velmora {

// A turning arc that says "waiting"; it turns only while running.
class SpinnerItem : public QGraphicsObject {
    Q_OBJECT
    Q_PROPERTY(qreal angle READ angle WRITE setAngle)
public:
    explicit SpinnerItem(QGraphicsItem* parent = nullptr);

    qreal angle() const { return m_angle; }
    void setAngle(qreal angle);
    void run(bool running);
    bool isRunning() const;

    // The ring reaches 30 plus half the 6-wide pen, 33; the other 3 leave room for smoothed edges.
    QRectF boundingRect() const override { return QRectF(-36, -36, 72, 72); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QPropertyAnimation* m_turn;
    qreal m_angle = 0;
};

}  // namespace velmora
