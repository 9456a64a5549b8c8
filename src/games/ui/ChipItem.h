#pragma once

#include <QString>

#include "ui/ControlItem.h"

namespace velmora {

class Toggle;

// A chip button of the board: the chip's artwork (or a chip drawn in its value's colours where no
// artwork exists), full size and ringed in gold while selected, a size smaller while not.
class ChipItem : public ControlItem {
    Q_OBJECT
public:
    ChipItem(Toggle* chip, int value, qreal diameter, QGraphicsItem* parent = nullptr);

    int value() const { return m_value; }
    bool isSelected() const;
    // The artwork file of a chip value, or empty when none is drawn for it.
    static QString artworkFile(int value);
    // A chip of this value into a rectangle: its artwork, or drawn in its value's colours.
    static void paintChip(QPainter* painter, int value, const QRectF& rect);

    // The selection glow reaches past the chip; the hit area stays the chip's.
    QRectF boundingRect() const override;
    QPainterPath shape() const override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    static void paintDrawnChip(QPainter* painter, int value, const QRectF& rect);

    int m_value;
    QString m_artwork;
};

}  // namespace velmora
