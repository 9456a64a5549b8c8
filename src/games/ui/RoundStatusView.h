#pragma once

#include <QGraphicsObject>

namespace velmora {

class GameRoundStatusModel;
class HistoryStripItem;
class LabelItem;
struct GameProfile;

// The centre of a game screen until the board and the draw take it over: the round clock with its
// bar, the balance, the next draw and the last result as key figures, and the recent draws as a
// strip of numbered chips.
class RoundStatusView : public QGraphicsObject {
    Q_OBJECT
public:
    RoundStatusView(GameRoundStatusModel& model, const GameProfile& profile,
                    QGraphicsItem* parent = nullptr);

    LabelItem* clock() const { return m_clock; }
    HistoryStripItem* historyStrip() const { return m_strip; }

    QRectF boundingRect() const override;
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    LabelItem* m_clock;
    HistoryStripItem* m_strip;
};

// The recent draws, newest first, one chip each; drag or wheel to see the ones past the edge.
class HistoryStripItem : public QGraphicsObject {
    Q_OBJECT
public:
    HistoryStripItem(GameRoundStatusModel& model, const GameProfile& profile, const QSizeF& size,
                     QGraphicsItem* parent = nullptr);

    int chipCount() const;
    qreal scrollOffset() const { return m_offset; }

    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    void scrollTo(qreal offset);
    qreal contentWidth() const;

    GameRoundStatusModel& m_model;
    const GameProfile& m_profile;
    QSizeF m_size;
    qreal m_offset = 0;
    qreal m_pressX = 0;
    qreal m_pressOffset = 0;
};

}  // namespace velmora
