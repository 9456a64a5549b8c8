#include "games/wheel/ui/ChipPileItem.h"

#include <QPainter>

#include "games/wheel/ChipPile.h"
#include "ui/ArtworkItem.h"

namespace velmora::wheel {

namespace {
// The chip artwork is 100 units across; a pile chip is drawn at 0.28 of it.
constexpr qreal kChipArtSize = 100;
constexpr qreal kPileChip = kChipArtSize * ChipPile::kChipScale;
// Chips seen from the side: each drawn as a flattened disc.
constexpr qreal kChipHeight = kPileChip * 0.62;
}  // namespace

ChipPileItem::ChipPileItem(QGraphicsItem* parent) : QGraphicsItem(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
}

QString ChipPileItem::chipArtwork(int value) {
    return QStringLiteral(":/assets/chips/chip-") + QString::number(value) + QStringLiteral(".svg");
}

void ChipPileItem::setStake(Points stake) {
    prepareGeometryChange();
    m_values.clear();
    m_raises.clear();
    for (const PiledChip& chip : ChipPile::forStake(stake)) {
        m_values.append(chip.value);
        m_raises.append(chip.raise);
    }
    update();
}

QRectF ChipPileItem::boundingRect() const {
    const qreal top = m_raises.isEmpty() ? 0 : m_raises.last();
    return QRectF(-kPileChip / 2, -top - kChipHeight, kPileChip, top + kChipHeight + 2);
}

void ChipPileItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // Each chip rises n + 0.01 units above the one below: the rims show as a stack.
    for (int i = 0; i < m_values.size(); ++i) {
        const qreal y = -m_raises[i] - kChipHeight;
        paintArtwork(painter, chipArtwork(m_values[i]), QString(),
                     QRectF(-kPileChip / 2, y, kPileChip, kChipHeight));
    }
}

}  // namespace velmora::wheel
