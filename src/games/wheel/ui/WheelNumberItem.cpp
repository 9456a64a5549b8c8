/*
 * Shows one number of the board as a pressable face with its stake. A change of the stake's text
 * runs follow, which hands the amount to the chip pile and asks for a repaint; paint then reads
 * the text again for the frame and the tag. The control is held by a guarded pointer, so once it
 * is destroyed the stake reads as empty.
 */
#include "games/wheel/ui/WheelNumberItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include "engine/BettingBoard.h"
#include "games/wheel/ui/ChipPileItem.h"
#include "ui/ArtworkItem.h"
#include "ui/Theme.h"

namespace velmora::wheel {

WheelNumberItem::WheelNumberItem(PositionControl& control, int number, const QSizeF& size,
                                 QGraphicsItem* parent)
    : ControlItem(&control, size, parent), m_control(&control), m_number(number) {
    setObjectName(QStringLiteral("number ") + QString::number(number));
    setSecondAction(&control.remove);
    // The faces stay readable while betting is closed.
    setDisarmedOpacity(theme::kDisabledOpacity + 0.2);
    m_pile = new ChipPileItem(this);
    m_pile->setPos(size.width() - 24, size.height() - 8);
    connect(&control.stake, &TextValue::textChanged, this, &WheelNumberItem::follow);
    // Shows a stake that was placed before this item connected.
    follow();
}

void WheelNumberItem::follow() {
    const QString stake = m_control ? m_control->stake.text() : QString();
    // Text that yields no amount sets the pile to Points(), so it does not keep the previous
    // stake.
    m_pile->setStake(Points::fromText(stake).value_or(Points()));
    update();
}

void WheelNumberItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    // Everything below is laid out from the inset rectangle, so frame, number and tag move
    // together on a press.
    const qreal inset = isPressed() || isRightDown() ? 2 : 0;
    const QRectF r = visualRect().adjusted(inset, inset, -inset, -inset);
    paintArtwork(
        painter,
        QStringLiteral(":/assets/wheel/face-") + QString::number(m_number) + QStringLiteral(".svg"),
        QString(), r);
    const QString stake = m_control ? m_control->stake.text() : QString();
    if (!stake.isEmpty()) {
        painter->setPen(QPen(theme::gold(), 3));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 14, 14);
    }
    // The stake's tag keeps the bottom of the face; the number stands centred in the room above
    // it, whether a stake shows or not, so it neither jumps nor runs into the face's top edge.
    const QRectF tag(r.left() + 8, r.bottom() - 28, r.width() - 52, 22);
    painter->setPen(theme::textPrimary());
    painter->setFont(theme::uiFont(52, QFont::Black));
    painter->drawText(QRectF(r.left(), r.top() + 4, r.width(), tag.top() - 2 - (r.top() + 4)),
                      Qt::AlignCenter, QString::number(m_number));
    if (!stake.isEmpty()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0x0B, 0x14, 0x26, 200));
        painter->drawRoundedRect(tag, 8, 8);
        painter->setPen(theme::gold());
        painter->setFont(theme::uiFont(theme::kLabelSize, QFont::Bold));
        painter->drawText(tag, Qt::AlignCenter, stake);
    }
}

}  // namespace velmora::wheel
