#include "games/ui/PlainBoardView.h"

#include <QPainter>
#include <algorithm>

#include "base/GameProfile.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "engine/GameRoundStatusModel.h"
#include "engine/GameSettings.h"
#include "engine/RoundMessages.h"
#include "engine/TicketOperations.h"
#include "engine/ui/ClaimBoxItem.h"
#include "games/ui/BoardButtonItem.h"
#include "games/ui/ChipItem.h"
#include "games/ui/ItemBindings.h"
#include "games/ui/PositionItem.h"
#include "games/ui/RoundStatusView.h"
#include "ui/ButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/Motion.h"
#include "ui/PanelItem.h"
#include "ui/Theme.h"
#include "ui/TimeBarItem.h"
#include "ui/ToggleItem.h"

namespace velmora {

namespace {

// Two columns on the 8-unit grid below the 96-unit header: the board at the left, the round and
// the money at the right.
constexpr qreal kPad = 24;
constexpr QRectF kBoardPanel(24, 112, 856, 288);
constexpr QRectF kPlayPanel(24, 416, 856, 152);
constexpr QRectF kHistoryPanel(24, 584, 856, 160);
constexpr QRectF kClockPanel(896, 112, 446, 144);
constexpr QRectF kMoneyPanel(896, 272, 446, 120);
constexpr QRectF kCommandPanel(896, 408, 446, 128);
constexpr QRectF kSettingsPanel(896, 552, 446, 192);

constexpr qreal kTileHeight = 100;
constexpr qreal kTileGap = 12;
constexpr qreal kChipDiameter = 64;
constexpr qreal kChipPitch = 76;
constexpr qreal kButtonHeight = 48;

PanelItem* makePanel(const QRectF& rect, QGraphicsItem* parent, const QString& name) {
    auto* item = new PanelItem(QRectF(QPointF(), rect.size()), parent);
    item->setPos(rect.topLeft());
    item->setObjectName(name);
    return item;
}

void captionAt(QGraphicsItem* parent, const QRectF& rect, const QString& text,
               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    addCaption(parent, rect, text, theme::kLabelSize, alignment);
}

QString bannerText(BannerState state, const QString& line) {
    switch (state) {
        case BannerState::Hidden:
            return QString();
        case BannerState::PlaceChip:
            return QStringLiteral("Place your chips");
        case BannerState::LastChance:
            return QStringLiteral("Last chance to bet");
        case BannerState::NoMore:
            return QStringLiteral("No more bets");
        case BannerState::BetAccepted:
            return line.isEmpty() ? QStringLiteral("Bet accepted")
                                  : QStringLiteral("Bet accepted ") % line;
        case BannerState::YouWin:
            return QStringLiteral("You win");
        case BannerState::TopUp:
            return QStringLiteral("Top up your balance");
        case BannerState::AutoclaimOn:
            return QStringLiteral("Auto-claim on");
        case BannerState::AutoclaimOff:
            return QStringLiteral("Auto-claim off");
        case BannerState::Dynamic:
            return line;
    }
    return line;
}

QString boardCaption(Screen game) {
    switch (game) {
        case Screen::HorseRaceGame:
            return QStringLiteral("HORSES");
        case Screen::ReelGame:
            return QStringLiteral("PICTURES");
        default:
            break;
    }
    return QStringLiteral("NUMBERS");
}

}  // namespace

PlainBoardView::PlainBoardView(const Models& models, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_round(models.round), m_models(models) {
    setFlag(ItemHasNoContents);
    setObjectName(QStringLiteral("plainBoard"));
    const GameProfile& profile = m_round.profile();
    buildBoard(profile);
    buildPlayControls(profile);
    buildHistory(profile);
    buildClock();
    buildMoney();
    buildCommands(profile);
    buildSettings(profile);
    buildOverlays();
}

QRectF PlainBoardView::boundingRect() const {
    return kBoardPanel.united(kSettingsPanel).united(kHistoryPanel);
}

void PlainBoardView::buildBoard(const GameProfile& profile) {
    BettingBoard& board = m_round.board();
    auto* area = makePanel(kBoardPanel, this, QStringLiteral("boardPanel"));
    captionAt(area, QRectF(kPad, 12, 200, 24), boardCaption(profile.screen));

    // The round's texts for the operator. The info line and the banner share this line: each new
    // text replaces the one before.
    m_messageLine = new LabelItem(QRectF(224, 8, kBoardPanel.width() - 224 - kPad, 28),
                                  theme::uiFont(theme::kBodySize, QFont::Bold),
                                  theme::information(), Qt::AlignRight | Qt::AlignVCenter, area);
    m_messageLine->setObjectName(QStringLiteral("messageLine"));
    RoundMessages& messages = m_round.messages();
    const auto showInfo = [line = m_messageLine, info = &messages.infoLine] {
        line->setText(info->text());
        line->setColor(theme::messageColour(info->tone(), theme::information()));
    };
    showInfo();
    connect(&messages.infoLine, &TextValue::textChanged, m_messageLine, showInfo);
    connect(&messages.banner, &MessageBanner::played, m_messageLine,
            [line = m_messageLine](BannerState state, const QString& text) {
                line->setText(bannerText(state, text));
                line->setColor(theme::messageColour(bannerTone(state), theme::information()));
            });

    const int count = profile.positionCount;
    const int columns = (count + 1) / 2;
    const qreal inner = kBoardPanel.width() - 2 * kPad;
    const qreal width = (inner - kTileGap * (columns - 1)) / columns;
    const QList<int> redHorses =
        profile.screen == Screen::HorseRaceGame && !profile.groups.isEmpty()
            ? profile.groups.first().positions
            : QList<int>();
    for (int i = 0; i < count; ++i) {
        auto* tile = new PositionItem(&board.position(i), QString::number(profile.displayNumber(i)),
                                      QSizeF(width, kTileHeight), area);
        tile->setPos(kPad + (i % columns) * (width + kTileGap),
                     60 + (i / columns) * (kTileHeight + kTileGap));
        tile->setObjectName(QStringLiteral("position %1").arg(profile.displayNumber(i)));
        if (profile.screen == Screen::HorseRaceGame)
            tile->setNumberDisc(redHorses.contains(i) ? theme::closingRed()
                                                      : QColor(0x11, 0x18, 0x27));
        m_positions.append(tile);
    }
}

void PlainBoardView::buildPlayControls(const GameProfile& profile) {
    BettingBoard& board = m_round.board();
    auto* area = makePanel(kPlayPanel, this, QStringLiteral("playPanel"));

    for (int i = 0; i < int(profile.chipValues.size()); ++i) {
        auto* chip = new ChipItem(&board.chip(i), profile.chipValues.at(i), kChipDiameter, area);
        chip->setPos(kPad + i * kChipPitch, 12);
        chip->setObjectName(QStringLiteral("chip %1").arg(profile.chipValues.at(i)));
        m_chips.append(chip);
    }
    if (profile.hasBrush) {
        const qreal width = 152;
        m_brush = new ButtonItem(&board.brush(), QStringLiteral("ERASER"),
                                 QSizeF(width, kButtonHeight), ButtonItem::Kind::Secondary, area);
        m_brush->setPos(kPlayPanel.width() - kPad - width, 20);
        m_brush->setObjectName(QStringLiteral("brush"));
    }

    // Groups at the left of the second row; the reel's also take chips off with a right press.
    const qreal rowY = 88;
    const qreal groupWidth = 104;
    const bool groupsRemove = profile.screen == Screen::ReelGame;
    for (int i = 0; i < int(profile.groups.size()); ++i) {
        auto* button = new BoardButtonItem(
            &board.group(i), groupsRemove ? &board.groupRemove(i) : nullptr,
            profile.groups.at(i).name.toUpper(), QSizeF(groupWidth, kButtonHeight), area);
        button->setPos(kPad + i * (groupWidth + 8), rowY);
        button->setObjectName(QStringLiteral("group ") % profile.groups.at(i).name);
        // The first two groups are shown and hidden with betting where the game says so.
        if (i == 0)
            followShown(button, board.oddCommand().shown);
        else if (i == 1)
            followShown(button, board.evenCommand().shown);
        m_groups.append(button);
    }

    // Random picks at the right of the same row.
    const int picks = int(profile.randomPicks.size());
    if (picks > 0) {
        const qreal width = 56;
        const qreal first = kPlayPanel.width() - kPad - picks * width - (picks - 1) * 8;
        captionAt(area, QRectF(first - 96, rowY, 88, kButtonHeight), QStringLiteral("RANDOM"),
                  Qt::AlignRight | Qt::AlignVCenter);
        for (int i = 0; i < picks; ++i) {
            auto* button =
                new ButtonItem(&board.random(i), QString::number(profile.randomPicks.at(i)),
                               QSizeF(width, kButtonHeight), ButtonItem::Kind::Secondary, area);
            button->setPos(first + i * (width + 8), rowY);
            button->setObjectName(QStringLiteral("random %1").arg(profile.randomPicks.at(i)));
            m_randoms.append(button);
        }
    }
}

void PlainBoardView::buildHistory(const GameProfile& profile) {
    auto* area = makePanel(kHistoryPanel, this, QStringLiteral("historyPanel"));
    auto* label = addCaption(area, QRectF(kPad, 0, 104, kHistoryPanel.height()),
                             QStringLiteral("RECENT DRAWS"), theme::kLabelSize);
    label->setWordWrap(true);
    m_history = new HistoryStripItem(m_models.status, profile,
                                     QSizeF(kHistoryPanel.width() - 144 - 16, 152), area);
    m_history->setPos(144, 4);
    m_history->setObjectName(QStringLiteral("historyStrip"));
}

void PlainBoardView::buildClock() {
    auto* area = makePanel(kClockPanel, this, QStringLiteral("clockPanel"));
    const qreal inner = kClockPanel.width() - 2 * kPad;
    captionAt(area, QRectF(kPad, 12, 232, 20), QStringLiteral("ROUND CLOSES IN"));
    m_clock = new LabelItem(QRectF(kPad, 30, 232, 84), theme::figureFont(88), theme::textPrimary(),
                            Qt::AlignLeft | Qt::AlignVCenter, area);
    m_clock->bind(&m_round.clockText());
    m_clock->setObjectName(QStringLiteral("roundClock"));
    connect(&m_round, &GameRound::clockChanged, this, &PlainBoardView::showClockColour);
    showClockColour();

    const qreal right = kPad + 240;
    captionAt(area, QRectF(right, 36, inner - 240, 20), QStringLiteral("NEXT DRAW"),
              Qt::AlignRight | Qt::AlignVCenter);
    auto* next = new LabelItem(QRectF(right, 56, inner - 240, 52), theme::figureFont(52),
                               theme::textPrimary(), Qt::AlignRight | Qt::AlignVCenter, area);
    next->bind(&m_round.nextDraw());
    next->setObjectName(QStringLiteral("nextDraw"));

    // The share of the round still to run, under the clock.
    auto* bar = new TimeBarItem(QSizeF(inner, 8), TimeBarItem::Shape::Bar, area);
    bar->setPos(kPad, 120);
    bar->setObjectName(QStringLiteral("timeBar"));
    const auto followBar = [this, bar] {
        bar->setShare(m_models.status.timeLeftShare());
        bar->setFillColour(m_round.clockColour() == GameRound::ClockColour::Red
                               ? theme::closingRed()
                               : theme::information());
    };
    connect(&m_models.status, &GameRoundStatusModel::clockUpdated, bar, followBar);
    connect(&m_round, &GameRound::clockChanged, bar, followBar);
    followBar();
}

void PlainBoardView::buildMoney() {
    BettingBoard& board = m_round.board();
    auto* area = makePanel(kMoneyPanel, this, QStringLiteral("moneyPanel"));
    struct Figure {
        QString caption;
        TextValue* value;
        QColor colour;
        QString name;
    };
    const QList<Figure> figures{
        {QStringLiteral("BALANCE"), &board.balanceText(), theme::gold(), QStringLiteral("balance")},
        {QStringLiteral("TOTAL BET"), &board.totalBetText(), theme::textPrimary(),
         QStringLiteral("totalBet")},
        {QStringLiteral("TOTAL WIN"), &board.totalWinText(), theme::positive(),
         QStringLiteral("totalWin")},
    };
    const qreal pitch = 34;
    qreal y = 10;
    for (const Figure& figure : figures) {
        captionAt(area, QRectF(kPad, y, 160, pitch), figure.caption);
        auto* value = new LabelItem(
            QRectF(kPad + 160, y, kMoneyPanel.width() - 2 * kPad - 160, pitch),
            theme::figureFont(36), figure.colour, Qt::AlignRight | Qt::AlignVCenter, area);
        value->bind(figure.value);
        value->setObjectName(figure.name);
        y += pitch;
    }
}

void PlainBoardView::buildCommands(const GameProfile& profile) {
    BettingBoard& board = m_round.board();
    auto* area = makePanel(kCommandPanel, this, QStringLiteral("commandPanel"));
    // A command is lit while it can act: the horse race's while it answers and its rule sets it
    // active (its on state), the others whenever they answer.
    const ButtonItem::LitRule lit = profile.screen == Screen::HorseRaceGame
                                        ? ButtonItem::LitRule::WhileArmedAndOn
                                        : ButtonItem::LitRule::WhileArmed;
    const qreal inner = kCommandPanel.width() - 2 * kPad;
    const qreal width = (inner - 2 * 12) / 3;
    struct Command {
        BoardCommand& command;
        QString text;
        QString name;
        ButtonItem** slot;
    };
    const QList<Command> commands{
        {board.doubleCommand(), QStringLiteral("DOUBLE"), QStringLiteral("double"), &m_double},
        {board.clearCommand(), QStringLiteral("CLEAR"), QStringLiteral("clear"), &m_clear},
        {board.repeatCommand(), QStringLiteral("REPEAT"), QStringLiteral("repeat"), &m_repeat},
    };
    for (int i = 0; i < int(commands.size()); ++i) {
        const Command& command = commands.at(i);
        auto* button = new ButtonItem(&command.command, command.text, QSizeF(width, kButtonHeight),
                                      ButtonItem::Kind::Secondary, area);
        button->setLitRule(lit);
        button->setPos(kPad + i * (width + 12), 12);
        button->setObjectName(command.name);
        followShown(button, command.command.shown);
        *command.slot = button;
    }
    m_bet = new ButtonItem(&board.betCommand(), QStringLiteral("BET"), QSizeF(inner, kButtonHeight),
                           ButtonItem::Kind::Main, area);
    m_bet->setLitRule(lit);
    m_bet->setPos(kPad, 68);
    m_bet->setObjectName(QStringLiteral("bet"));
    followShown(m_bet, board.betCommand().shown);
}

void PlainBoardView::buildSettings(const GameProfile& profile) {
    GameSettings& settings = m_round.settings();
    auto* area = makePanel(kSettingsPanel, this, QStringLiteral("settingsPanel"));
    // Two columns of toggles; the claim box takes the row below them.
    const qreal column = (kSettingsPanel.width() - 2 * kPad) / 2;
    // The wheel's and the reel's sound button is a mute button: on means muted.
    const QString soundLabel =
        profile.screen == Screen::HorseRaceGame ? QStringLiteral("Sound") : QStringLiteral("Mute");
    m_sound = new ToggleItem(&settings.soundButton(), soundLabel, QSizeF(column - 8, kButtonHeight),
                             area);
    m_sound->setPos(kPad, 12);
    m_sound->setObjectName(QStringLiteral("sound"));
    m_print = new ToggleItem(&settings.printButton(), QStringLiteral("Print"),
                             QSizeF(column - 8, kButtonHeight), area);
    m_print->setPos(kPad + column, 12);
    m_print->setObjectName(QStringLiteral("print"));
    m_autoClaim = new ToggleItem(&settings.autoClaimButton(), QStringLiteral("Auto-claim"),
                                 QSizeF(column - 8, kButtonHeight), area);
    m_autoClaim->setPos(kPad, 60);
    m_autoClaim->setObjectName(QStringLiteral("autoClaim"));

    m_claimBox = new ClaimBoxItem(m_models.claimBox, kSettingsPanel.width() - 2 * kPad, area);
    m_claimBox->setPos(kPad, 120);
    m_claimBox->setObjectName(QStringLiteral("claimBox"));
}

void PlainBoardView::buildOverlays() {
    RoundMessages& messages = m_round.messages();

    // The win pop-up over the board, with its amount.
    const QSizeF winSize(480, 232);
    m_winPopup = new PanelItem(QRectF(QPointF(), winSize), this);
    m_winPopup->setPos(kBoardPanel.center().x() - winSize.width() / 2, kBoardPanel.top() + 56);
    m_winPopup->setObjectName(QStringLiteral("winPopup"));
    m_winPopup->setZValue(20);
    m_winPopup->setAcceptedMouseButtons(Qt::NoButton);
    auto* title = new LabelItem(QRectF(kPad, 24, winSize.width() - 2 * kPad, 32),
                                theme::uiFont(theme::kTitleSize, QFont::Bold), theme::positive(),
                                Qt::AlignCenter, m_winPopup);
    title->setText(QStringLiteral("YOU WIN"));
    auto* amount =
        new LabelItem(QRectF(kPad, 64, winSize.width() - 2 * kPad, 136), theme::figureFont(128),
                      theme::gold(), Qt::AlignCenter, m_winPopup);
    amount->bind(&m_round.winPopupAmount());
    amount->setObjectName(QStringLiteral("winAmount"));
    m_winPopup->setVisible(m_round.winPopup().isShown());
    connect(&m_round.winPopup(), &Visibility::shownChanged, m_winPopup,
            [popup = m_winPopup](bool shown) { fadeItem(popup, shown, shown ? 200 : 150); });

    // The reel's claim pop-up: the points a claim paid out, for a moment after its reply.
    if (m_round.profile().screen == Screen::ReelGame) {
        TicketOperations& operations = m_models.ticketOperations;
        const QSizeF claimSize(400, 176);
        m_claimPopup = new PanelItem(QRectF(QPointF(), claimSize), this);
        m_claimPopup->setPos(kBoardPanel.center().x() - claimSize.width() / 2,
                             kBoardPanel.top() + 80);
        m_claimPopup->setObjectName(QStringLiteral("claimPopup"));
        m_claimPopup->setZValue(22);
        m_claimPopup->setAcceptedMouseButtons(Qt::NoButton);
        auto* claimTitle = new LabelItem(QRectF(kPad, 20, claimSize.width() - 2 * kPad, 28),
                                         theme::uiFont(theme::kTitleSize, QFont::Bold),
                                         theme::information(), Qt::AlignCenter, m_claimPopup);
        claimTitle->setText(QStringLiteral("CLAIMED"));
        auto* claimAmount =
            new LabelItem(QRectF(kPad, 56, claimSize.width() - 2 * kPad, 96), theme::figureFont(88),
                          theme::gold(), Qt::AlignCenter, m_claimPopup);
        claimAmount->bind(&operations.claimPopupAmount());
        claimAmount->setObjectName(QStringLiteral("claimAmount"));
        m_claimPopup->setVisible(operations.claimPopup().isShown());
        connect(&operations.claimPopup(), &Visibility::shownChanged, m_claimPopup,
                [popup = m_claimPopup](bool shown) { fadeItem(popup, shown, shown ? 200 : 150); });
    }

    // The message box: one text for a moment, then it fades.
    const QSizeF boxSize(560, 104);
    m_messageBox = new PanelItem(QRectF(QPointF(), boxSize), this);
    m_messageBox->setPos(kBoardPanel.center().x() - boxSize.width() / 2,
                         kBoardPanel.center().y() - boxSize.height() / 2 + 24);
    m_messageBox->setObjectName(QStringLiteral("messageBox"));
    m_messageBox->setZValue(30);
    m_messageBox->setAcceptedMouseButtons(Qt::NoButton);
    m_messageBox->setVisible(false);
    m_messageBoxText = new LabelItem(QRectF(kPad, 16, boxSize.width() - 2 * kPad, 72),
                                     theme::uiFont(28, QFont::Bold), theme::textPrimary(),
                                     Qt::AlignCenter, m_messageBox);
    m_messageBoxText->setWordWrap(true);
    m_messageBoxHold.setSingleShot(true);
    m_messageBoxHold.setInterval(motion::duration(kMessageBoxHoldMs));
    connect(&m_messageBoxHold, &QTimer::timeout, m_messageBox,
            [box = m_messageBox] { fadeItem(box, false); });
    connect(&messages.box, &MessageBox::shown, this, &PlainBoardView::showMessageBox);

    // The game's entry banner (the reel's rules in a line), for the moment the round shows it.
    const QSizeF bannerSize(600, 120);
    m_entryBanner = new PanelItem(QRectF(QPointF(), bannerSize), this);
    m_entryBanner->setPos(kBoardPanel.center().x() - bannerSize.width() / 2,
                          kBoardPanel.center().y() - bannerSize.height() / 2 + 24);
    m_entryBanner->setObjectName(QStringLiteral("entryBanner"));
    m_entryBanner->setZValue(28);
    m_entryBanner->setAcceptedMouseButtons(Qt::NoButton);
    auto* bannerText =
        new LabelItem(QRectF(kPad, 12, bannerSize.width() - 2 * kPad, 96), theme::figureFont(72),
                      theme::gold(), Qt::AlignCenter, m_entryBanner);
    bannerText->bind(&m_round.entryBanner());
    m_entryBanner->setVisible(!m_round.entryBanner().text().isEmpty());
    connect(&m_round.entryBanner(), &TextValue::textChanged, m_entryBanner,
            [banner = m_entryBanner](const QString& text) { fadeItem(banner, !text.isEmpty()); });

    // The wheel's insufficient-balance pop-up with its OK button.
    const QSizeF lowSize(440, 184);
    m_lowBalance = new PanelItem(QRectF(QPointF(), lowSize), this);
    m_lowBalance->setPos(kBoardPanel.center().x() - lowSize.width() / 2, kBoardPanel.top() + 64);
    m_lowBalance->setObjectName(QStringLiteral("lowBalancePopup"));
    m_lowBalance->setZValue(25);
    auto* lowText = new LabelItem(QRectF(kPad, 24, lowSize.width() - 2 * kPad, 64),
                                  theme::uiFont(theme::kTitleSize, QFont::Bold),
                                  theme::textPrimary(), Qt::AlignCenter, m_lowBalance);
    lowText->setWordWrap(true);
    lowText->setText(QStringLiteral("Your balance does not cover this chip"));
    auto* ok = new ButtonItem(&messages.lowBalanceOk, QStringLiteral("OK"), QSizeF(160, 56),
                              ButtonItem::Kind::Main, m_lowBalance);
    ok->setPos((lowSize.width() - 160) / 2, 104);
    ok->setObjectName(QStringLiteral("lowBalanceOk"));
    m_lowBalance->bind(&messages.lowBalancePopup);
}

void PlainBoardView::showMessageBox(const QString& text) {
    m_messageBoxText->setText(text);
    m_messageBoxText->setColor(
        theme::messageColour(m_round.messages().box.tone(), theme::textPrimary()));
    // Each show plays again, also with the same text.
    m_messageBox->setOpacity(1.0);
    m_messageBox->setVisible(true);
    m_messageBoxHold.start();
}

void PlainBoardView::showClockColour() {
    m_clock->setColor(m_round.clockColour() == GameRound::ClockColour::Red ? theme::closingRed()
                                                                           : theme::textPrimary());
}

}  // namespace velmora
