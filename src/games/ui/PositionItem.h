#pragma once

#include <QColor>
#include <QString>

#include "games/ui/BoardButtonItem.h"

namespace velmora {

class PositionControl;

// One bet position of the board as a tile: its number large, the stake below it on a gold pill
// while it holds one. A left press places a chip, a right or long press takes one off.
class PositionItem : public BoardButtonItem {
    Q_OBJECT
public:
    PositionItem(PositionControl* control, QString number, const QSizeF& size,
                 QGraphicsItem* parent = nullptr);

    QString number() const { return text(); }
    QString stakeText() const { return m_stake; }
    bool holdsStake() const;
    // A disc of this colour behind the number (the horse race's red and black horses).
    void setNumberDisc(const QColor& disc);

    // The has-stake glow reaches past the tile; the hit area stays the tile's.
    QRectF boundingRect() const override;
    QPainterPath shape() const override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void paintLook(QPainter* painter, bool on, bool down) const;
    QString m_stake;
    QColor m_disc;
};

}  // namespace velmora
