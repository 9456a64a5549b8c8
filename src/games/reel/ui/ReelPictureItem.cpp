/*
 * Paints one picture of the board from the state its base class reports: whether it is pressed,
 * whether it holds a stake, and the stake's text. The painting runs from the face outwards to the
 * artwork, the number and the bottom strip, and stops early with a dotted line when nothing is
 * staked. Otherwise the stake text is turned into a number, pileOf() splits that into chips, and
 * the text itself is written beside them.
 */
#include "games/reel/ui/ReelPictureItem.h"

#include <QPainter>

#include "games/reel/ui/ReelArt.h"
#include "games/ui/ChipItem.h"
#include "ui/ArtworkItem.h"
#include "ui/Theme.h"

namespace velmora::reel {

namespace {
constexpr int kPileChips = 5;
// Largest first, because pileOf() walks this list once and never goes back to a larger value.
const int kChipValues[] = {1000, 500, 100, 50, 10, 5, 2, 1};
}  // namespace

ReelPictureItem::ReelPictureItem(PositionControl* control, int pictureNumber, const QSizeF& size,
                                 QGraphicsItem* parent)
    : PositionItem(control, QString::number(pictureNumber), size, parent),
      m_picture(pictureNumber) {
    setObjectName(QStringLiteral("picture %1").arg(pictureNumber));
    // Repainted only when its stake or look changes, so a full repaint blits it.
    setCacheMode(DeviceCoordinateCache);
}

// Takes the largest chip that still fits until the stake or the five places run out. A stake of
// 1780 gives 1000, 500, 100, 100, 50 and leaves 30 undrawn, so the pile is a picture of the stake,
// not its exact sum. Zero or less gives an empty pile.
QList<int> ReelPictureItem::pileOf(int stake) {
    QList<int> chips;
    for (int value : kChipValues) {
        while (stake >= value && chips.size() < kPileChips) {
            chips.append(value);
            stake -= value;
        }
    }
    return chips;
}

void ReelPictureItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    QRectF face = visualRect();
    if (isPressed())
        face.adjust(theme::kPressInset, theme::kPressInset, -theme::kPressInset,
                    -theme::kPressInset);
    const bool staked = holdsStake();
    painter->setPen(staked ? QPen(theme::gold(), 3) : QPen(theme::panelBorder(), 2));
    painter->setBrush(theme::fieldFill());
    painter->drawRoundedRect(face, theme::kControlRadius, theme::kControlRadius);

    // The artwork is square and leaves room for the strip: on a face of 92 by 120 the side is
    // min(80, 76) = 76, ending at 82, just above the strip's top at 84.
    const qreal side = std::min(face.width() - 12, face.height() - 44);
    const QRectF art(face.center().x() - side / 2, face.top() + 6, side, side);
    paintArtwork(painter, pictureArtwork(m_picture), QString(), art);

    // The picture number in the corner, large enough to read from across the counter.
    const QRectF number(face.left() + 2, face.top() + 2, 30, 30);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0x0B, 0x14, 0x26, 220));
    painter->drawEllipse(number);
    painter->setPen(theme::textPrimary());
    painter->setFont(theme::figureFont(22));
    painter->drawText(number, Qt::AlignCenter, text());

    // The stake: a small pile of chips and its amount.
    const QRectF strip(face.left() + 6, face.bottom() - 36, face.width() - 12, 32);
    if (!staked) {
        painter->setPen(QPen(theme::panelBorder(), 2, Qt::DotLine, Qt::RoundCap));
        painter->drawLine(QPointF(strip.left() + 20, strip.center().y()),
                          QPointF(strip.right() - 20, strip.center().y()));
        return;
    }
    bool ok = false;
    // The fraction is dropped for the pile only; text that is not a number draws no chips, but the
    // amount is still written as it stands.
    const int stake = int(stakeText().toDouble(&ok));
    const QList<int> pile = ok ? pileOf(stake) : QList<int>();
    const qreal chip = 26;
    for (int i = 0; i < pile.size(); ++i) {
        const QRectF disc(strip.left(), strip.bottom() - chip - i * 4, chip, chip);
        const QString file = ChipItem::artworkFile(pile.at(i));
        if (file.isEmpty()) {
            painter->setPen(QPen(theme::gold(), 2));
            painter->setBrush(QColor(0x7C, 0x3A, 0xED));
            painter->drawEllipse(disc);
        } else {
            paintArtwork(painter, file, QString(), disc);
        }
    }
    const QRectF amount(strip.left() + chip + 4, strip.top(), strip.width() - chip - 4,
                        strip.height());
    painter->setPen(theme::gold());
    painter->setFont(theme::figureFont(28));
    painter->drawText(amount, Qt::AlignRight | Qt::AlignVCenter, stakeText());
}

}  // namespace velmora::reel
