#include "app/ui/GameCardItem.h"

#include <QPainter>

#include "ui/ArtworkItem.h"
#include "ui/Theme.h"

namespace velmora {

GameCardItem::GameCardItem(Action* action, QString artwork, QString name, QString subtitle,
                           const QSizeF& size, QGraphicsItem* parent)
    : ControlItem(action, size, parent),
      m_artwork(std::move(artwork)),
      m_name(std::move(name)),
      m_subtitle(std::move(subtitle)) {}

void GameCardItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    QRectF card = visualRect();
    if (isPressed())
        card.adjust(theme::kPressInset, theme::kPressInset, -theme::kPressInset,
                    -theme::kPressInset);

    // Shadow, then the card in the panel style with a gold edge: it is the lobby's main action.
    painter->setPen(Qt::NoPen);
    for (int i = 6; i >= 1; --i) {
        painter->setBrush(QColor(0, 0, 0, 12 + (6 - i) * 4));
        painter->drawRoundedRect(card.translated(0, 6).adjusted(-i * 2, -i * 2, i * 2, i * 2),
                                 theme::kPanelRadius + i * 2, theme::kPanelRadius + i * 2);
    }
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0, theme::panelFill().lighter(isPressed() ? 105 : 125));
    fill.setColorAt(1, theme::panelFill().darker(isPressed() ? 130 : 100));
    painter->setBrush(fill);
    painter->setPen(QPen(isArmed() ? theme::gold() : theme::panelBorder(), 2));
    painter->drawRoundedRect(card.adjusted(1, 1, -1, -1), theme::kPanelRadius, theme::kPanelRadius);

    const qreal art = card.width() - 128;
    const QRectF artRect(card.center().x() - art / 2, card.top() + 24, art, art * 0.75);
    paintArtwork(painter, m_artwork, QString(), artRect);

    const QRectF nameRect(card.left() + 16, artRect.bottom() + 16, card.width() - 32, 48);
    painter->setFont(theme::figureFont(44));
    painter->setPen(theme::textPrimary());
    painter->drawText(nameRect, Qt::AlignCenter, m_name);
    const QRectF subRect(card.left() + 16, nameRect.bottom(), card.width() - 32, 28);
    painter->setFont(theme::uiFont(theme::kLabelSize, QFont::Medium));
    painter->setPen(theme::textSecondary());
    painter->drawText(subRect, Qt::AlignCenter, m_subtitle);

    // "Play" strip along the bottom edge.
    const QRectF play(card.left() + 24, card.bottom() - 24 - 48, card.width() - 48, 48);
    painter->setPen(Qt::NoPen);
    painter->setBrush(isPressed() ? theme::gold().darker(125) : theme::gold());
    painter->drawRoundedRect(play, theme::kControlRadius, theme::kControlRadius);
    painter->setPen(theme::onGold());
    painter->setFont(theme::uiFont(theme::kBodySize, QFont::Bold));
    painter->drawText(play, Qt::AlignCenter, QStringLiteral("PLAY"));
}

}  // namespace velmora
