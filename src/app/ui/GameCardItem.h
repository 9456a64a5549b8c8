#pragma once

#include <QString>

#include "ui/ControlItem.h"

namespace velmora {

// A game's icon in the lobby: a large card with the game's picture and its name.
class GameCardItem : public ControlItem {
    Q_OBJECT
public:
    GameCardItem(Action* action, QString artwork, QString name, QString subtitle,
                 const QSizeF& size, QGraphicsItem* parent = nullptr);

    QString name() const { return m_name; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The card without its artwork and texts (shadow, fill, edge, play strip) in a card's
    // rectangle, as an item's painter draws it: clipped to the item.
    static void paintBody(QPainter* painter, const QRectF& card, bool pressed, bool armed);

private:
    QString m_artwork;
    QString m_name;
    QString m_subtitle;
};

}  // namespace velmora
