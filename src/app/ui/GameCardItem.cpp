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
      m_subtitle(std::move(subtitle)) {
    // Drawn each time from a body kept as its ends (see paint()), rather than kept whole.
    setCacheMode(NoCache);
}

namespace {

// Each end of the kept body, in canvas units: past the corners of the shadow (12 + 12), of the
// card (12) and of the play strip (24 + 8), where every row is one colour across.
constexpr qreal kBodyEnd = 40;

}  // namespace

void GameCardItem::paintBody(QPainter* painter, const QRectF& card, bool pressed, bool armed) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Shadow, then the card in the panel style with a gold edge: it is the lobby's main action.
    painter->setPen(Qt::NoPen);
    for (int i = 6; i >= 1; --i) {
        painter->setBrush(QColor(0, 0, 0, 12 + (6 - i) * 4));
        painter->drawRoundedRect(card.translated(0, 6).adjusted(-i * 2, -i * 2, i * 2, i * 2),
                                 theme::kPanelRadius + i * 2, theme::kPanelRadius + i * 2);
    }
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0, theme::panelFill().lighter(pressed ? 105 : 125));
    fill.setColorAt(1, theme::panelFill().darker(pressed ? 130 : 100));
    painter->setBrush(fill);
    painter->setPen(QPen(armed ? theme::gold() : theme::panelBorder(), 2));
    painter->drawRoundedRect(card.adjusted(1, 1, -1, -1), theme::kPanelRadius, theme::kPanelRadius);

    // "Play" strip along the bottom edge.
    const QRectF play(card.left() + 24, card.bottom() - 24 - 48, card.width() - 48, 48);
    painter->setPen(Qt::NoPen);
    painter->setBrush(pressed ? theme::gold().darker(125) : theme::gold());
    painter->drawRoundedRect(play, theme::kControlRadius, theme::kControlRadius);
    painter->restore();
}

void GameCardItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    QRectF card = visualRect();
    if (isPressed())
        card.adjust(theme::kPressInset, theme::kPressInset, -theme::kPressInset,
                    -theme::kPressInset);
    // Three cards' whole looks took 2 MB of the lobby's memory as item caches. Every row of the
    // body is one colour across its middle (its edges there are level, the fill's gradient runs
    // down), so its ends and one column hold it, shared by the cards.
    const bool pressed = isPressed();
    const bool armed = isArmed();
    const QString body = QLatin1String("game-card-body") %
                         QLatin1String(pressed ? "-pressed" : "") %
                         QLatin1String(armed ? "-armed" : "");
    if (!paintFromEnds(painter, visualRect(), kBodyEnd, body,
                       [&](QPainter* whole) { paintBody(whole, card, pressed, armed); })) {
        painter->save();
        painter->setClipRect(visualRect(), Qt::IntersectClip);
        paintBody(painter, card, isPressed(), isArmed());
        painter->restore();
    }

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

    const QRectF play(card.left() + 24, card.bottom() - 24 - 48, card.width() - 48, 48);
    painter->setPen(theme::onGold());
    painter->setFont(theme::uiFont(theme::kBodySize, QFont::Bold));
    painter->drawText(play, Qt::AlignCenter, QStringLiteral("PLAY"));
}

}  // namespace velmora
