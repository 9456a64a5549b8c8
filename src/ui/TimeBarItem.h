#pragma once

#include <QColor>
#include <QGraphicsObject>

namespace velmora {

// The share of a round still to run, drawn as a bar or a ring. The track always covers the whole
// bar (or the whole ring), so the operator sees how long a round is even when little of it is
// left; the part still to run is drawn inside the track and clipped to its shape, so a small share
// is a thin sliver at the start of the track, never a dot. It draws what it is given and holds no
// rule: the screen sets the share and the colour from its round.
class TimeBarItem : public QGraphicsObject {
    Q_OBJECT
public:
    enum class Shape { Bar, Ring };

    TimeBarItem(const QSizeF& size, Shape shape = Shape::Bar, QGraphicsItem* parent = nullptr);

    Shape form() const { return m_shape; }
    // 1 at the round's start, 0 at its end; clamped into that range.
    void setShare(double share);
    double share() const { return m_share; }
    void setFillColour(const QColor& colour);
    QColor fillColour() const { return m_fill; }

    // The track: the whole item, whatever the share.
    QRectF trackRect() const { return QRectF(QPointF(), m_size); }
    // Bar: the part of the track filled, from its left end. Ring: the ring's square.
    QRectF fillRect() const;
    // Ring: the arc filled, in degrees clockwise from the top.
    double fillDegrees() const { return 360.0 * m_share; }

    QRectF boundingRect() const override { return trackRect(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    static constexpr qreal kRingWidth = 10;

private:
    QSizeF m_size;
    Shape m_shape;
    double m_share = 0;
    QColor m_fill;
};

}  // namespace velmora
