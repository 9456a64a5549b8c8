#pragma once

#include "games/ui/PositionItem.h"

namespace velmora::reel {

// A picture of the reel's board: the picture itself with its number, and the stake as a pile of
// chips with the amount beside it. A left press places a chip, a right or long press takes one
// off (brush mode: the board decides).
class ReelPictureItem : public PositionItem {
    Q_OBJECT
public:
    ReelPictureItem(PositionControl* control, int pictureNumber, const QSizeF& size,
                    QGraphicsItem* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The chips a stake is drawn with, largest first, at most a handful.
    static QList<int> pileOf(int stake);

private:
    int m_picture;
};

}  // namespace velmora::reel
