#include "games/wheel/ui/WheelScreenView.h"

#include <QGraphicsRectItem>
#include <QPainter>

#include "base/GameProfile.h"
#include "engine/BettingBoard.h"
#include "engine/ClaimBox.h"
#include "engine/GameSettings.h"
#include "engine/ui/ClaimBoxItem.h"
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

constexpr qreal kTop = 96;         // below the shell's header
constexpr qreal kBoardLeft = 568;  // the middle column
constexpr qreal kBoardRight = 1216;
// Where the round's progress bar runs: its mask moves 192 units over a round.
constexpr qreal kBarLeft = 1007.95;
constexpr qreal kBarWidth = 192;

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

LabelItem* figure(QGraphicsItem* parent, const QRectF& rect, const QString& caption,
                  TextValue& value, const QString& name, int size = 34) {
    addCaption(parent, QRectF(rect.left(), rect.top(), rect.width(), 16), caption);
    auto* label = new LabelItem(
        QRectF(rect.left(), rect.top() + 16, rect.width(), rect.height() - 16),
        theme::figureFont(size), theme::textPrimary(), Qt::AlignLeft | Qt::AlignVCenter, parent);
    label->bind(&value);
    label->setObjectName(name);
    return label;
}

// The bar of the round: the part still to run in gold, what has run dimmed.
class ProgressBarItem : public QGraphicsObject {
public:
    ProgressBarItem(GameRound& round, QGraphicsItem* parent)
        : QGraphicsObject(parent), m_round(round) {
        setObjectName(QStringLiteral("progressBar"));
        connect(&round, &GameRound::clockChanged, this, [this] { update(); });
    }
    QRectF boundingRect() const override { return QRectF(kBarLeft - 2, 0, kBarWidth + 4, 16); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF track(kBarLeft, 2, kBarWidth, 12);
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme::fieldFill());
        painter->drawRoundedRect(track, 6, 6);
        const qreal mask = qBound(kBarLeft, m_round.progressX(), kBarLeft + kBarWidth);
        const QRectF left(mask, 2, kBarLeft + kBarWidth - mask, 12);
        painter->setBrush(m_round.clockColour() == GameRound::ClockColour::Red ? theme::closingRed()
                                                                               : theme::gold());
        if (left.width() > 0)
            painter->drawRoundedRect(left, 6, 6);
    }

private:
    GameRound& m_round;
};

}  // namespace

WheelScreenView::WheelScreenView(WheelGame& game, ClaimBox& claimBox, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_game(game) {
    setFlag(ItemHasNoContents);
    setObjectName(QStringLiteral("wheelScreen"));
    GameRound& round = game.round();
    BettingBoard& board = round.board();
    const GameProfile& profile = round.profile();
    RoundMessages& messages = round.messages();

    // Money figures above the wheel.
    figure(this, QRectF(32, kTop + 8, 160, 56), QStringLiteral("BALANCE"), board.balanceText(),
           QStringLiteral("balance"));
    figure(this, QRectF(200, kTop + 8, 160, 56), QStringLiteral("TOTAL BET"), board.totalBetText(),
           QStringLiteral("totalBet"));
    figure(this, QRectF(368, kTop + 8, 170, 56), QStringLiteral("TOTAL WIN"), board.totalWinText(),
           QStringLiteral("totalWin"));

    // The wheel and the banner under it.
    m_wheel = new WheelItem(game.spin(), this);
    m_wheel->setPos(288, 424);
    m_wheel->setObjectName(QStringLiteral("wheel"));
    auto* banner = new WheelBannerItem(messages.banner, game.winShow().bannerIn(),
                                       game.winShow().animator(), this);
    banner->setPos(48, 688);

    // The round clock, the next draw and the bar.
    addCaption(this, QRectF(kBoardLeft, kTop + 8, 240, 16), QStringLiteral("NEXT ROUND IN"));
    m_clock = new LabelItem(QRectF(kBoardLeft, kTop + 26, 260, 60), theme::figureFont(64),
                            theme::textPrimary(), Qt::AlignLeft | Qt::AlignVCenter, this);
    m_clock->bind(&round.clockText());
    m_clock->setObjectName(QStringLiteral("clock"));
    figure(this, QRectF(840, kTop + 8, 150, 72), QStringLiteral("NEXT DRAW"), round.nextDraw(),
           QStringLiteral("nextDraw"), 40);
    addCaption(this, QRectF(kBarLeft, kTop + 20, kBarWidth, 16), QStringLiteral("ROUND"));
    auto* bar = new ProgressBarItem(round, this);
    bar->setPos(0, kTop + 44);
    connect(&round, &GameRound::clockChanged, this, &WheelScreenView::followClock);
    followClock();

    // The ten numbers in two rows.
    const QSizeF cell(120, 96);
    for (int n = 0; n < profile.positionCount; ++n) {
        auto* number = new WheelNumberItem(board.position(n), n, cell, this);
        number->setPos(kBoardLeft + (n % 5) * 132, kTop + 92 + (n / 5) * 106);
        m_numbers.append(number);
    }

    // Groups and random picks.
    qreal y = kTop + 316;
    // Odd and Even press the profile's groups; their show and hide state is the board's.
    BoardCommand* groupShown[] = {&board.oddCommand(), &board.evenCommand()};
    for (int i = 0; i < 2 && i < profile.groups.size(); ++i) {
        auto* group = new ButtonItem(&board.group(i), profile.groups[i].name.toUpper(),
                                     QSizeF(112, 48), ButtonItem::Kind::Secondary, this);
        group->setPos(kBoardLeft + i * 124, y);
        group->setObjectName(profile.groups[i].name.toUpper());
        group->setVisible(groupShown[i]->shown.isShown());
        connect(&groupShown[i]->shown, &Visibility::shownChanged, group,
                [group](bool shown) { group->setVisible(shown); });
    }
    addCaption(this, QRectF(kBoardLeft + 264, y - 18, 200, 16), QStringLiteral("RANDOM"));
    for (int i = 0; i < profile.randomPicks.size(); ++i) {
        auto* pick = new ButtonItem(&board.random(i), QString::number(profile.randomPicks[i]),
                                    QSizeF(84, 48), ButtonItem::Kind::Secondary, this);
        pick->setPos(kBoardLeft + 264 + i * 96, y);
        pick->setObjectName(QStringLiteral("random ") + QString::number(profile.randomPicks[i]));
    }

    // The chips.
    y = kTop + 370;
    for (int i = 0; i < profile.chipValues.size(); ++i) {
        auto* chip = new ChipButtonItem(&board.chip(i), profile.chipValues[i], 80, this);
        chip->setPos(kBoardLeft + i * 94, y);
    }

    // Commands.
    y = kTop + 452;
    commandButton(board.doubleCommand(), QStringLiteral("DOUBLE"), QRectF(kBoardLeft, y, 140, 48),
                  ButtonItem::Kind::Secondary, this);
    commandButton(board.clearCommand(), QStringLiteral("CLEAR"),
                  QRectF(kBoardLeft + 152, y, 140, 48), ButtonItem::Kind::Secondary, this);
    commandButton(board.repeatCommand(), QStringLiteral("REPEAT"),
                  QRectF(kBoardLeft + 304, y, 140, 48), ButtonItem::Kind::Secondary, this);
    commandButton(board.betCommand(), QStringLiteral("BET"),
                  QRectF(kBoardLeft + 456, y, kBoardRight - kBoardLeft - 456, 48),
                  ButtonItem::Kind::Main, this);

    // The info line and the toggles.
    auto* info = new LabelItem(QRectF(kBoardLeft, kTop + 504, kBoardRight - kBoardLeft, 32),
                               theme::uiFont(theme::kBodySize, QFont::DemiBold),
                               theme::information(), Qt::AlignLeft | Qt::AlignVCenter, this);
    info->bind(&messages.infoLine);
    info->setColourByMeaning(true);
    info->setObjectName(QStringLiteral("infoLine"));
    GameSettings& settings = round.settings();
    struct ToggleEntry {
        Toggle& toggle;
        QString label;
    };
    const ToggleEntry toggles[] = {{settings.printButton(), QStringLiteral("Print")},
                                   {settings.autoClaimButton(), QStringLiteral("Auto-claim")},
                                   {settings.soundButton(), QStringLiteral("Mute")}};
    qreal x = kBoardLeft;
    for (const ToggleEntry& entry : toggles) {
        auto* toggle = new ToggleItem(&entry.toggle, entry.label, QSizeF(176, 48), this);
        toggle->setPos(x, kTop + 604);
        toggle->setObjectName(entry.label);
        x += 200;
    }

    // The claim box: a scanned or typed ticket id, claimed with Enter or the button.
    auto* claim = new ClaimBoxItem(claimBox, kBoardRight - kBoardLeft, this);
    claim->setPos(kBoardLeft, kTop + 540);
    claim->setObjectName(QStringLiteral("claimBox"));

    // The strip of recent draws at the right edge.
    addCaption(this, QRectF(1240, kTop + 4, 110, 16), QStringLiteral("LAST 10"));
    new WheelHistoryStripItem(game.spin().history(), game.spin().animator(), kTop + 26, this);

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
    auto* dim = new QGraphicsRectItem(
        QRectF(0, kTop, theme::kCanvasWidth, theme::kCanvasHeight - kTop), this);
    dim->setPen(Qt::NoPen);
    dim->setBrush(QColor(0, 0, 0, 150));
    dim->setZValue(399);
    dim->setAcceptedMouseButtons(Qt::NoButton);
    dim->setVisible(round.winPopup().isShown());
    connect(&round.winPopup(), &Visibility::shownChanged, this,
            [dim](bool shown) { dim->setVisible(shown); });
    auto* win =
        new WheelWinPopupItem(round.winPopup(), round.winPopupAmount(), game.winShow(), this);
    win->setPos(m_wheel->pos());
    win->setZValue(400);
}

QRectF WheelScreenView::boundingRect() const {
    return QRectF(0, kTop, theme::kCanvasWidth, theme::kCanvasHeight - kTop);
}

void WheelScreenView::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

void WheelScreenView::followClock() {
    m_clock->setColor(m_game.round().clockColour() == GameRound::ClockColour::Red
                          ? theme::closingRed()
                          : theme::textPrimary());
}

}  // namespace velmora::wheel
