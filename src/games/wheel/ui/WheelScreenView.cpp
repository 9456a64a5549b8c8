#include "games/wheel/ui/WheelScreenView.h"

#include <QPainter>

#include "base/GameProfile.h"
#include "engine/BettingBoard.h"
#include "engine/ClaimBox.h"
#include "engine/GameSettings.h"
#include "engine/ui/ClaimBoxItem.h"
#include "games/ui/RoundDisplays.h"
#include "games/wheel/WheelGame.h"
#include "games/wheel/ui/ChipPileItem.h"
#include "games/wheel/ui/WheelBannerItem.h"
#include "games/wheel/ui/WheelHistoryStripItem.h"
#include "games/wheel/ui/WheelItem.h"
#include "games/wheel/ui/WheelNumberItem.h"
#include "games/wheel/ui/WheelWinPopupItem.h"
#include "ui/ArtworkItem.h"
#include "ui/ButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/PanelItem.h"
#include "ui/Theme.h"
#include "ui/ToggleItem.h"

namespace velmora::wheel {

namespace {

// The screen on the 8-unit grid, 24 units in from the canvas's edges and 8 below the header: the
// wheel's column at the left, the board's in the middle, the recent draws at the right.
constexpr qreal kTop = 96;  // the shell's header
constexpr qreal kContentTop = kTop + theme::kGrid;
constexpr qreal kContentBottom = theme::kCanvasHeight - theme::kMargin;
constexpr qreal kWheelLeft = theme::kMargin;
constexpr qreal kWheelWidth = 528;
constexpr qreal kBoardLeft = kWheelLeft + kWheelWidth + theme::kMargin;  // 576
constexpr qreal kColumn = 128;  // the board's tile columns: a tile and a gap
constexpr qreal kTileWidth = 120;
constexpr qreal kBoardRight = kBoardLeft + 4 * kColumn + kTileWidth;  // 1208
constexpr qreal kHistoryLeft = kBoardRight + theme::kMargin;          // 1232
// The wheel, scaled to leave room above it for the money and below it for the banner.
constexpr qreal kWheelScale = 0.875;
constexpr QPointF kWheelCentre(kWheelLeft + kWheelWidth / 2, 440);

// The x of the board's tile column.
constexpr qreal column(int i) {
    return kBoardLeft + i * kColumn;
}

// A chip of the chip row: the chip's artwork, lifted and ringed while it is the selected chip.
class ChipButtonItem : public ControlItem {
public:
    ChipButtonItem(Toggle* toggle, int value, qreal size, QGraphicsItem* parent)
        : ControlItem(toggle, QSizeF(size, size), parent), m_toggle(toggle), m_value(value) {
        setObjectName(QStringLiteral("chip ") + QString::number(value));
        connect(toggle, &Toggle::onChanged, this, [this] { update(); });
    }
    // The selected chip is lifted 4 units and ringed: its glow reaches above the chip's square,
    // and must lie inside the item or a repaint leaves it behind once another chip is chosen.
    QRectF boundingRect() const override {
        return ControlItem::boundingRect().united(visualRect().adjusted(-1, -5, 1, 1));
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setRenderHint(QPainter::Antialiasing);
        const bool on = m_toggle && m_toggle->isOn();
        QRectF r = visualRect().adjusted(6, 6, -6, -6);
        if (on) {
            r.translate(0, -4);
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(0xF5, 0xB7, 0x00, 70));
            painter->drawEllipse(r.adjusted(-6, -6, 6, 6));
            painter->setPen(QPen(theme::gold(), 3));
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(r.adjusted(-3, -3, 3, 3));
        }
        if (isPressed())
            r.adjust(2, 2, -2, -2);
        paintArtwork(painter, ChipPileItem::chipArtwork(m_value), QString(), r);
    }

private:
    QPointer<Toggle> m_toggle;
    int m_value;
};

// A board command shown and hidden by its rule.
ButtonItem* commandButton(BoardCommand& command, const QString& text, const QRectF& rect,
                          ButtonItem::Kind kind, QGraphicsItem* parent) {
    auto* button = new ButtonItem(&command, text, rect.size(), kind, parent);
    button->setLitRule(ButtonItem::LitRule::WhileArmed);
    button->setPos(rect.topLeft());
    button->setObjectName(text);
    button->setVisible(command.shown.isShown());
    QObject::connect(&command.shown, &Visibility::shownChanged, button,
                     [button](bool shown) { button->setVisible(shown); });
    return button;
}

}  // namespace

WheelScreenView::WheelScreenView(WheelGame& game, ClaimBox& claimBox, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_game(game) {
    setFlag(ItemHasNoContents);
    setObjectName(QStringLiteral("wheelScreen"));
    GameRound& round = game.round();
    BettingBoard& board = round.board();
    const GameProfile& profile = round.profile();
    RoundMessages& messages = round.messages();

    // The money above the wheel, the wheel and the banner under it.
    new MoneyDisplayItem({board.balanceText(), board.totalBetText(), board.totalWinText()},
                         {QRectF(kWheelLeft, kContentTop, kWheelWidth, 88)}, this);
    m_wheel = new WheelItem(game.spin(), this);
    m_wheel->setScale(kWheelScale);
    m_wheel->setPos(kWheelCentre);
    m_wheel->setObjectName(QStringLiteral("wheel"));
    auto* banner = new WheelBannerItem(messages.banner, game.winShow().bannerIn(),
                                       game.winShow().animator(), this);
    banner->setPos(kWheelLeft + (kWheelWidth - WheelBannerItem::kWidth) / 2,
                   kContentBottom - WheelBannerItem::kHeight);

    // The round clock with the next draw and the bar.
    m_clockPanel =
        new RoundClockItem({round.clockText(), round.nextDraw()},
                           {QRectF(kBoardLeft, kContentTop, kBoardRight - kBoardLeft, 112),
                            QStringLiteral("NEXT ROUND IN"), RoundClockItem::Arrangement::Row},
                           this);
    m_clock = m_clockPanel->clock();
    m_clockPanel->follow(round);

    // The ten numbers in two rows on the tile columns.
    const QSizeF cell(kTileWidth, 80);
    for (int n = 0; n < profile.positionCount; ++n) {
        auto* number = new WheelNumberItem(board.position(n), n, cell, this);
        number->setPos(column(n % 5), kContentTop + 120 + (n / 5) * 88);
        m_numbers.append(number);
    }

    // Groups and random picks: Odd and Even on the first two columns, the picks over the last two.
    qreal y = kContentTop + 304;
    // Odd and Even press the profile's groups; their show and hide state is the board's.
    BoardCommand* groupShown[] = {&board.oddCommand(), &board.evenCommand()};
    for (int i = 0; i < 2 && i < profile.groups.size(); ++i) {
        auto* group = new ButtonItem(&board.group(i), profile.groups[i].name.toUpper(),
                                     QSizeF(kTileWidth, 48), ButtonItem::Kind::Secondary, this);
        group->setPos(column(i), y);
        group->setObjectName(profile.groups[i].name.toUpper());
        group->setVisible(groupShown[i]->shown.isShown());
        connect(&groupShown[i]->shown, &Visibility::shownChanged, group,
                [group](bool shown) { group->setVisible(shown); });
    }
    addCaption(this, QRectF(column(2), y, kTileWidth - 8, 48), QStringLiteral("RANDOM"),
               theme::kLabelSize, Qt::AlignRight | Qt::AlignVCenter);
    const qreal pickWidth = (kBoardRight - column(3) - 3 * 8) / 4;
    for (int i = 0; i < profile.randomPicks.size(); ++i) {
        auto* pick = new ButtonItem(&board.random(i), QString::number(profile.randomPicks[i]),
                                    QSizeF(pickWidth, 48), ButtonItem::Kind::Secondary, this);
        pick->setPos(column(3) + i * (pickWidth + 8), y);
        pick->setObjectName(QStringLiteral("random ") + QString::number(profile.randomPicks[i]));
    }

    // The chips, a row centred on the board.
    y = kContentTop + 360;
    constexpr qreal kChip = 72;
    constexpr qreal kChipPitch = 88;
    const qreal chipsLeft =
        kBoardLeft +
        (kBoardRight - kBoardLeft - (profile.chipValues.size() - 1) * kChipPitch - kChip) / 2;
    for (int i = 0; i < profile.chipValues.size(); ++i) {
        auto* chip = new ChipButtonItem(&board.chip(i), profile.chipValues[i], kChip, this);
        chip->setPos(chipsLeft + i * kChipPitch, y);
    }

    // Commands on the tile columns, Bet over the last two.
    y = kContentTop + 440;
    commandButton(board.doubleCommand(), QStringLiteral("DOUBLE"),
                  QRectF(column(0), y, kTileWidth, 48), ButtonItem::Kind::Secondary, this);
    commandButton(board.clearCommand(), QStringLiteral("CLEAR"),
                  QRectF(column(1), y, kTileWidth, 48), ButtonItem::Kind::Secondary, this);
    commandButton(board.repeatCommand(), QStringLiteral("REPEAT"),
                  QRectF(column(2), y, kTileWidth, 48), ButtonItem::Kind::Secondary, this);
    commandButton(board.betCommand(), QStringLiteral("BET"),
                  QRectF(column(3), y, kBoardRight - column(3), 48), ButtonItem::Kind::Main, this);

    // The info line, the claim box and the toggles.
    auto* info = new LabelItem(QRectF(kBoardLeft, kContentTop + 496, kBoardRight - kBoardLeft, 24),
                               theme::uiFont(theme::kBodySize, QFont::DemiBold),
                               theme::information(), Qt::AlignLeft | Qt::AlignVCenter, this);
    info->bind(&messages.infoLine);
    info->setColourByMeaning(true);
    info->setObjectName(QStringLiteral("infoLine"));
    // The claim box: a scanned or typed ticket id, claimed with Enter or the button.
    auto* claim = new ClaimBoxItem(claimBox, kBoardRight - kBoardLeft, this);
    claim->setPos(kBoardLeft, kContentTop + 528);
    claim->setObjectName(QStringLiteral("claimBox"));
    GameSettings& settings = round.settings();
    struct ToggleEntry {
        Toggle& toggle;
        QString label;
    };
    const ToggleEntry toggles[] = {{settings.printButton(), QStringLiteral("Print")},
                                   {settings.autoClaimButton(), QStringLiteral("Auto-claim")},
                                   {settings.soundButton(), QStringLiteral("Mute")}};
    constexpr qreal kToggleWidth = 200;
    const qreal toggleGap = (kBoardRight - kBoardLeft - 3 * kToggleWidth) / 2;
    for (int i = 0; i < 3; ++i) {
        auto* toggle =
            new ToggleItem(&toggles[i].toggle, toggles[i].label, QSizeF(kToggleWidth, 48), this);
        toggle->setPos(kBoardLeft + i * (kToggleWidth + toggleGap), kContentBottom - 48);
        toggle->setObjectName(toggles[i].label);
    }

    // The strip of recent draws at the right edge.
    addCaption(
        this,
        QRectF(kHistoryLeft, kContentTop, theme::kCanvasWidth - theme::kMargin - kHistoryLeft, 16),
        QStringLiteral("LAST 10"));
    new WheelHistoryStripItem(game.spin().history(), game.spin().animator(), kContentTop + 24, this,
                              kHistoryLeft);

    // Pop-ups over everything.
    auto* low = new PanelItem(QRectF(0, 0, 440, 220), this);
    low->setPos((theme::kCanvasWidth - 440) / 2.0, (theme::kCanvasHeight - 220) / 2.0);
    low->setModal(true);
    low->setZValue(500);
    low->setObjectName(QStringLiteral("lowBalancePopup"));
    auto* lowTitle = new LabelItem(QRectF(24, 24, 392, 40), theme::uiFont(28, QFont::Black),
                                   theme::warning(), Qt::AlignCenter, low);
    lowTitle->setText(QStringLiteral("Insufficient balance"));
    auto* lowText = new LabelItem(QRectF(24, 68, 392, 56), theme::uiFont(theme::kBodySize),
                                  theme::textSecondary(), Qt::AlignCenter, low);
    lowText->setWordWrap(true);
    lowText->setText(QStringLiteral("Top up the balance or choose a smaller chip."));
    auto* ok = new ButtonItem(&messages.lowBalanceOk, QStringLiteral("OK"), QSizeF(160, 56),
                              ButtonItem::Kind::Main, low);
    ok->setPos(140, 140);
    ok->setObjectName(QStringLiteral("lowBalanceOk"));
    low->bind(&messages.lowBalancePopup);

    // The win over the wheel it came from, the rest of the screen dimmed behind it.
    auto* win = new WheelWinPopupItem(
        round.winPopup(), round.winPopupAmount(), game.winShow(),
        {kWheelCentre, QRectF(0, kTop, theme::kCanvasWidth, theme::kCanvasHeight - kTop)}, this);
    win->setZValue(400);
}

QRectF WheelScreenView::boundingRect() const {
    return QRectF(0, kTop, theme::kCanvasWidth, theme::kCanvasHeight - kTop);
}

void WheelScreenView::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

}  // namespace velmora::wheel
