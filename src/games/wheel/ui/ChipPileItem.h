#pragma once

#include <QGraphicsItem>

#include "base/Points.h"

namespace velmora::wheel {

// A position's stake drawn as its pile of chips, rebuilt on every change of the stake. The item's
// origin is the pile's foot; chips rise from it.
class ChipPileItem : public QGraphicsItem {
public:
    explicit ChipPileItem(QGraphicsItem* parent = nullptr);

    void setStake(Points stake);
    int chipCount() const { return int(m_values.size()); }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    static QString chipArtwork(int value);

private:
    QList<int> m_values;
    QList<double> m_raises;
};

}  // namespace velmora::wheel
