/*
 * Builds the money panel, the round clock panel and the win pop-up from the values and the Look a
 * game passes in. Both panels lay out their labels once, in the constructor, and bind them to live
 * texts; the clock's colour and time share come separately, through follow() or show(). The pop-up
 * paints its own card and keeps a copy of the amount, because the round may clear its text while
 * the card is still fading.
 */
#include "games/ui/RoundDisplays.h"

#include <QGraphicsRectItem>
#include <QPainter>
#include <cmath>

#include "base/Controls.h"
#include "engine/GameRound.h"
#include "games/ui/ItemBindings.h"
#include "ui/ArtworkItem.h"
#include "ui/LabelItem.h"
#include "ui/Theme.h"

namespace velmora {

namespace {

// The money panel uses the clock's padding as well, so both inset their contents equally.
constexpr qreal kPad = RoundClockItem::kPadding;
constexpr qreal kCaptionHeight = 16;
const QString kCoin = QStringLiteral(":/assets/wheel/coin.svg");

// A caption over a key figure bound to its value.
LabelItem* captionedFigure(QGraphicsItem* parent, const QRectF& rect, const QString& caption,
                           TextValue& value, int size, const QColor& colour, const QString& name,
                           Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    addCaption(parent, QRectF(rect.left(), rect.top(), rect.width(), kCaptionHeight), caption,
               theme::kLabelSize, alignment);
    // The figure gets what the caption leaves: 64 units in a rect 80 high.
    auto* figure = new LabelItem(QRectF(rect.left(), rect.top() + kCaptionHeight, rect.width(),
                                        rect.height() - kCaptionHeight),
                                 theme::figureFont(size), colour, alignment, parent);
    figure->bind(&value);
    figure->setObjectName(name);
    return figure;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

MoneyDisplayItem::MoneyDisplayItem(const Values& values, const Look& look, QGraphicsItem* parent)
    : PanelItem(QRectF(QPointF(), look.rect.size()), parent) {
    setPos(look.rect.topLeft());
    setObjectName(QStringLiteral("moneyPanel"));
    setAcceptedMouseButtons(Qt::NoButton);
    constexpr qreal kGap = 16;
    // Three equal columns between the paddings with two gaps. A panel 688 wide gives 624 / 3 =
    // 208, so the columns start at 16, 240 and 464 and the last ends at 672, one padding short of
    // the edge.
    const qreal column = (look.rect.width() - 2 * kPad - 2 * kGap) / 3;
    const qreal height = look.rect.height() - 2 * kPad;
    const auto at = [&](int i) { return QRectF(kPad + i * (column + kGap), kPad, column, height); };
    m_balance = captionedFigure(this, at(0), QStringLiteral("BALANCE"), values.balance,
                                look.figureSize, theme::gold(), QStringLiteral("balance"));
    m_totalBet = captionedFigure(this, at(1), QStringLiteral("TOTAL BET"), values.totalBet,
                                 look.figureSize, theme::textPrimary(), QStringLiteral("totalBet"));
    m_totalWin = captionedFigure(this, at(2), look.winCaption, values.totalWin, look.figureSize,
                                 theme::positive(), QStringLiteral("totalWin"));
}

// ---------------------------------------------------------------------------------------------

RoundClockItem::RoundClockItem(const Values& values, const Look& look, QGraphicsItem* parent)
    : PanelItem(QRectF(QPointF(), look.rect.size()), parent) {
    setPos(look.rect.topLeft());
    setObjectName(QStringLiteral("clockPanel"));
    setAcceptedMouseButtons(Qt::NoButton);
    const QSizeF size = look.rect.size();
    // Reserved units come off the height of the contents, as the bottom stays put: a panel 160
    // high with 24 reserved runs from 40 to 144, which leaves a dial of 104.
    const qreal top = look.reservedTop + kPad;
    const qreal bottom = size.height() - kPad;
    const qreal right = size.width() - kPad;
    const auto nextDraw = [&](const QRectF& rect) {
        m_nextDraw =
            captionedFigure(this, rect, QStringLiteral("NEXT DRAW"), values.nextDraw,
                            look.nextDrawSize, theme::textPrimary(), QStringLiteral("nextDraw"));
    };
    const auto clock = [&](const QRectF& rect, Qt::Alignment alignment) {
        m_clock = new LabelItem(rect, theme::figureFont(look.clockSize), theme::textPrimary(),
                                alignment, this);
    };
    // Each arrangement has to create both the clock label and the bar, since both are dereferenced
    // after the switch without a test. A new arrangement must do the same.
    switch (look.arrangement) {
        case Arrangement::Dial: {
            const qreal diameter = bottom - top;
            m_bar = new TimeBarItem(QSizeF(diameter, diameter), TimeBarItem::Shape::Ring, this);
            m_bar->setPos(kPad, top);
            // The label gets the same square as the ring, so centring the text puts it in the
            // dial's middle.
            clock(QRectF(kPad, top, diameter, diameter), Qt::AlignCenter);
            const qreal x = kPad + diameter + kPad;
            addCaption(this, QRectF(x, top, right - x, kCaptionHeight), look.caption);
            // Starts two caption heights down: one for the clock's caption, one as a gap before
            // the next draw's own caption.
            nextDraw(
                QRectF(x, top + 2 * kCaptionHeight, right - x, bottom - top - 2 * kCaptionHeight));
            break;
        }
        case Arrangement::Stacked: {
            // Height left for the figures above the bar and an 8-unit gap.
            const qreal figures = bottom - top - kBarHeight - 8;
            // About 48% of the inner width, rounded to a multiple of 8. In a panel 600 wide that
            // is 568 * 0.48 = 272.64, so 272, and the next draw gets the 280 units from 304 to
            // 584.
            const qreal clockWidth = std::round((right - kPad) * 0.48 / 8) * 8;
            addCaption(this, QRectF(kPad, top, clockWidth, kCaptionHeight), look.caption);
            clock(QRectF(kPad, top + kCaptionHeight, clockWidth, figures - kCaptionHeight),
                  Qt::AlignLeft | Qt::AlignVCenter);
            const qreal x = kPad + clockWidth + kPad;
            nextDraw(QRectF(x, top, right - x, figures));
            m_bar =
                new TimeBarItem(QSizeF(right - kPad, kBarHeight), TimeBarItem::Shape::Bar, this);
            m_bar->setPos(kPad, bottom - kBarHeight);
            break;
        }
        case Arrangement::Row: {
            // Clock, next draw and bar in three columns of 5 : 3 : 4.
            const qreal unit = (right - kPad - 2 * kPad) / 12;
            // Clock and next draw are rounded to multiples of 8 and the bar takes the remainder,
            // so the row still ends at the right padding. For a panel 800 wide a unit is 61.33:
            // the clock gets 304, the next draw 184 and the bar 248.
            const qreal clockWidth = std::round(unit * 5 / 8) * 8;
            const qreal nextWidth = std::round(unit * 3 / 8) * 8;
            addCaption(this, QRectF(kPad, top, clockWidth, kCaptionHeight), look.caption);
            clock(QRectF(kPad, top + kCaptionHeight, clockWidth, bottom - top - kCaptionHeight),
                  Qt::AlignLeft | Qt::AlignVCenter);
            qreal x = kPad + clockWidth + kPad;
            nextDraw(QRectF(x, top, nextWidth, bottom - top));
            x += nextWidth + kPad;
            addCaption(this, QRectF(x, top, right - x, kCaptionHeight), QStringLiteral("ROUND"));
            m_bar = new TimeBarItem(QSizeF(right - x, kBarHeight), TimeBarItem::Shape::Bar, this);
            // Level with the figures' middle.
            m_bar->setPos(x, std::round((top + kCaptionHeight + bottom - kBarHeight) / 2));
            break;
        }
    }
    m_clock->bind(&values.clock);
    m_clock->setObjectName(QStringLiteral("clock"));
    m_bar->setObjectName(QStringLiteral("timeBar"));
}

void RoundClockItem::follow(const GameRound& round) {
    const auto draw = [this, &round] { show(round.timeLeftShare(), round.clockColour()); };
    connect(&round, &GameRound::clockChanged, this, draw);
    // Draws the present state at once; otherwise the bar and colours would wait for the next
    // clockChanged.
    draw();
}

void RoundClockItem::show(double timeLeftShare, ClockColour colour) {
    m_clock->setColor(figureColour(colour));
    m_bar->setShare(timeLeftShare);
    m_bar->setFillColour(barColour(colour));
}

QColor RoundClockItem::figureColour(ClockColour colour) {
    // Red alone changes the look; any other clock colour keeps the normal one. barColour() makes
    // the same test, so figures and bar turn red together.
    return colour == ClockColour::Red ? theme::closingRed() : theme::textPrimary();
}

QColor RoundClockItem::barColour(ClockColour colour) {
    return colour == ClockColour::Red ? theme::closingRed() : theme::gold();
}

// ---------------------------------------------------------------------------------------------

namespace {
// Centred on the origin, so placing the item at the Look's centre puts the middle of the card
// there.
constexpr QRectF kCard(-220, -140, 440, 280);
}  // namespace

WinPopupItem::WinPopupItem(Visibility& shown, TextValue& amount, const Look& look,
                           QGraphicsItem* parent)
    : QGraphicsObject(parent), m_shown(shown), m_amount(amount), m_look(look) {
    setObjectName(QStringLiteral("winPopup"));
    setAcceptedMouseButtons(Qt::NoButton);
    setPos(look.centre);
    // The game's scene dimmed behind the card, and only behind it: the header stays as it is.
    m_dim = new QGraphicsRectItem(dimRect(), this);
    // A child is normally painted over its parent; this flag puts the dim under the card, while it
    // still moves and hides with the pop-up.
    m_dim->setFlag(ItemStacksBehindParent);
    m_dim->setPen(Qt::NoPen);
    m_dim->setBrush(QColor(4, 8, 18, 160));
    m_dim->setAcceptedMouseButtons(Qt::NoButton);
    connect(&shown, &Visibility::shownChanged, this, &WinPopupItem::follow);
    connect(&amount, &TextValue::textChanged, this, [this](const QString& text) {
        // The round empties the amount as it hides the pop-up: the card keeps it while it fades.
        if (!text.isEmpty() || m_shown.isShown()) {
            m_amountText = text;
            update();
        }
    });
    m_amountText = amount.text();
    // Sets the first state directly, without a fade.
    setVisible(shown.isShown());
}

QRectF WinPopupItem::cardRect() {
    return kCard;
}

QRectF WinPopupItem::dimRect() const {
    // Turns parent coordinates into the item's own: with the centre at (960, 540), an area
    // starting at (0, 0) starts at (-960, -540) here.
    return m_look.dimArea.translated(-m_look.centre);
}

bool WinPopupItem::isShowing() const {
    // Both are needed: while the card fades out the item may still be visible, but the round has
    // already withdrawn it.
    return m_shown.isShown() && isVisible();
}

void WinPopupItem::follow() {
    // Taken afresh on showing, because an amount emptied while hidden was ignored and the previous
    // win would still be held. On hiding it is left alone for the fade.
    if (m_shown.isShown())
        m_amountText = m_amount.text();
    fadeItem(this, m_shown.isShown(), m_shown.isShown() ? kFadeInMs : kFadeOutMs);
    update();
}

QRectF WinPopupItem::boundingRect() const {
    // Two units cover the outer half of the 3-unit edge, and 8 below cover the shadow, which sits
    // 6 lower. If an override of celebrationArea() changes its result, Qt needs
    // prepareGeometryChange() called first.
    return kCard.adjusted(-2, -2, 2, 8).united(celebrationArea());
}

void WinPopupItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    paintCelebration(painter);

    // The card in the one panel style, with a gold edge for the win.
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 90));
    painter->drawRoundedRect(kCard.translated(0, 6), theme::kPanelRadius, theme::kPanelRadius);
    painter->setBrush(theme::panelFill());
    painter->setPen(QPen(theme::gold(), 3));
    painter->drawRoundedRect(kCard, theme::kPanelRadius, theme::kPanelRadius);

    // The coin, turned about its upright axis by the game that animates it.
    const double squeeze = std::abs(std::cos(coinTurn() * 2 * M_PI));
    painter->save();
    // Moving before scaling makes the coin narrow about its own centre, 72 units above the card's.
    painter->translate(0, -72);
    // The floor of 0.08 leaves a thin sliver at edge on and keeps the scale from reaching zero.
    const QSizeF squeezed(qMax(0.08, squeeze), 1.0);
    painter->scale(squeezed.width(), squeezed.height());
    paintAnimatedArtwork(painter, kCoin, QString(), QRectF(-40, -40, 80, 80), squeezed);
    painter->restore();

    painter->setPen(theme::gold());
    painter->setFont(theme::uiFont(40, QFont::Black));
    // The rows stack without overlap: coin from -112 to -32, title from -24 to 32, amount from 32
    // to 128, inside a card that ends at 140.
    painter->drawText(QRectF(kCard.left(), -24, kCard.width(), 56), Qt::AlignCenter, m_look.title);
    painter->setPen(theme::textPrimary());
    painter->setFont(theme::figureFont(m_look.amountSize));
    painter->drawText(QRectF(kCard.left(), 32, kCard.width(), 96), Qt::AlignCenter, m_amountText);
}

}  // namespace velmora
