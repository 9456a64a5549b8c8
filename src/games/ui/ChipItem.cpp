#include "games/ui/ChipItem.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>

#include "base/Controls.h"
#include "ui/ArtworkItem.h"
#include "ui/Theme.h"

namespace velmora {

namespace {

constexpr qreal kGlowReach = 6;

struct ChipColours {
    QColor rim;
    QColor face;
    QColor ink;
};

// The same value has the same colours in every game; these follow the chip artwork, and cover the
// values it has no drawing for. The chips of one game differ in lightness as well as in hue.
ChipColours coloursOf(int value) {
    switch (value) {
        case 1:
            return {QColor(0x94, 0xA3, 0xB8), QColor(0xFF, 0xFF, 0xFF), theme::backgroundDeep()};
        case 2:
            return {QColor(0xA1, 0x62, 0x07), QColor(0xFA, 0xCC, 0x15), theme::onGold()};
        case 5:
            return {QColor(0x7F, 0x1D, 0x1D), QColor(0xC6, 0x20, 0x20), theme::textPrimary()};
        case 10:
            return {QColor(0x17, 0x25, 0x54), QColor(0x1A, 0x31, 0x75), theme::textPrimary()};
        case 20:
            return {QColor(0x0F, 0x76, 0x6E), QColor(0x5E, 0xEA, 0xD4), theme::backgroundDeep()};
        case 50:
            return {QColor(0x15, 0x80, 0x3D), QColor(0x22, 0xC5, 0x5E), theme::backgroundDeep()};
        case 100:
            return {theme::gold(), QColor(0x0B, 0x0F, 0x19), theme::gold()};
        case 500:
            return {QColor(0x9D, 0x17, 0x4D), QColor(0xE9, 0x2F, 0x8B), theme::onGold()};
        case 1000:
            return {QColor(0x3B, 0x07, 0x64), QColor(0x5F, 0x22, 0xBF), theme::textPrimary()};
        default:
            break;
    }
    return {theme::panelBorder(), theme::panelFill(), theme::textPrimary()};
}

}  // namespace

QString ChipItem::artworkFile(int value) {
    const QString file = QStringLiteral(":/assets/chips/chip-%1.svg").arg(value);
    return QFile::exists(file) ? file : QString();
}

ChipItem::ChipItem(Toggle* chip, int value, qreal diameter, QGraphicsItem* parent)
    : ControlItem(chip, QSizeF(diameter, diameter), parent),
      m_value(value),
      m_artwork(artworkFile(value)) {
    if (chip)
        connect(chip, &Toggle::onChanged, this, [this] { update(); });
}

QRectF ChipItem::boundingRect() const {
    return hitRect().adjusted(-kGlowReach, -kGlowReach, kGlowReach, kGlowReach);
}

QPainterPath ChipItem::shape() const {
    QPainterPath path;
    path.addRect(hitRect());
    return path;
}

bool ChipItem::isSelected() const {
    auto* toggle = qobject_cast<Toggle*>(action());
    return toggle && toggle->isOn();
}

void ChipItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    const bool selected = isSelected();
    const QRectF full = visualRect();
    // A chip not selected sits a size smaller, so the selection reads without its colour.
    const qreal inset =
        (selected ? 2 : full.width() * 0.1) + (isPressed() ? theme::kPressInset : 0);
    const QRectF chip = full.adjusted(inset, inset, -inset, -inset);
    if (selected) {
        for (int i = 3; i >= 1; --i) {
            QColor glow = theme::gold();
            glow.setAlphaF(0.16 * (4 - i));
            painter->setPen(QPen(glow, 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(chip.adjusted(-i * 1.5, -i * 1.5, i * 1.5, i * 1.5));
        }
    }
    if (m_artwork.isEmpty())
        paintDrawnChip(painter, m_value, chip);
    else
        paintArtwork(painter, m_artwork, QString(), chip);
    if (selected) {
        painter->setPen(QPen(theme::gold(), 3));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(chip.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void ChipItem::paintChip(QPainter* painter, int value, const QRectF& rect) {
    const QString artwork = artworkFile(value);
    if (artwork.isEmpty())
        paintDrawnChip(painter, value, rect);
    else
        paintArtwork(painter, artwork, QString(), rect);
}

void ChipItem::paintDrawnChip(QPainter* painter, int value, const QRectF& rect) {
    // Drawn like the artwork: rim, face with eight edge marks, inner ring, value.
    const ChipColours colours = coloursOf(value);
    const qreal unit = rect.width() / 100.0;
    const QPointF centre = rect.center();
    painter->setPen(Qt::NoPen);
    painter->setBrush(colours.rim);
    painter->drawEllipse(centre, 49 * unit, 49 * unit);
    painter->setBrush(colours.face);
    painter->drawEllipse(centre, 46 * unit, 46 * unit);
    painter->setBrush(QColor(255, 255, 255, 230));
    for (int i = 0; i < 8; ++i) {
        painter->save();
        painter->translate(centre);
        painter->rotate(45.0 * i);
        painter->drawRoundedRect(QRectF(-7 * unit, -47 * unit, 14 * unit, 13 * unit), 2 * unit,
                                 2 * unit);
        painter->restore();
    }
    painter->setBrush(colours.face);
    painter->setPen(QPen(colours.rim, 3 * unit));
    painter->drawEllipse(centre, 31 * unit, 31 * unit);
    // The value, never below the stage's smallest text; a chip too small to carry it legibly (a
    // pile's disc beside its stake) goes without.
    const QString text = QString::number(value);
    const qreal size = text.size() <= 1 ? 40 : text.size() == 2 ? 34 : text.size() == 3 ? 26 : 20;
    const int pixels = std::max(theme::kLabelSize, int(size * unit));
    if (pixels * text.size() * 0.6 > rect.width() * 0.9)
        return;
    painter->setPen(colours.ink);
    painter->setFont(theme::uiFont(pixels, QFont::Bold));
    painter->drawText(rect, Qt::AlignCenter, text);
}

}  // namespace velmora
