/*
 * Builds the reel game's screen once, in the constructor, as a tree of child items bound to the
 * models of the game and of the caller. After that the models drive it: bound labels and buttons
 * take their state from them, and signals repaint the win details and history, move the highlight
 * and fade the pop-ups. The view paints nothing itself. The positions are fixed canvas units, and
 * items are found later by object name, so those names act as keys for button() and label().
 */
#include "games/reel/ui/ReelScreenView.h"

#include <QPainter>
#include <cmath>

#include "base/GameProfile.h"
#include "engine/BettingBoard.h"
#include "engine/ClaimBox.h"
#include "engine/GameSettings.h"
#include "engine/TicketOperations.h"
#include "engine/ui/ClaimBoxItem.h"
#include "games/reel/ReelGame.h"
#include "games/reel/ui/AdvanceDrawsPageItem.h"
#include "games/reel/ui/ReelArt.h"
#include "games/reel/ui/ReelPictureItem.h"
#include "games/reel/ui/ReelWindowItem.h"
#include "games/ui/BoardButtonItem.h"
#include "games/ui/ChipItem.h"
#include "games/ui/ItemBindings.h"
#include "games/ui/RoundDisplays.h"
#include "games/ui/SettingsPageItem.h"
#include "ui/ArtworkItem.h"
#include "ui/ButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/PanelItem.h"
#include "ui/Theme.h"
#include "ui/ToggleItem.h"

namespace velmora::reel {

namespace {

constexpr qreal kTop = 96;  // below the shell's header
// The columns stand 16 apart: the left one is 536 wide and ends at 560, the middle one runs from
// 576 to 1176, and the history starts at 1192. Changing one width means moving its neighbours.
constexpr qreal kLeft = 24;
constexpr qreal kMiddle = 576;
constexpr qreal kMiddleWidth = 600;
constexpr qreal kHistoryLeft = 1192;
constexpr qreal kHistoryWidth = 150;
constexpr QSizeF kPictureSize(92, 120);

// The rectangle is split into a position and a size, so children are placed from the panel's own
// top left corner. Accepting no mouse buttons lets presses through to what lies beneath; Qt does
// not pass this setting on to children, so buttons inside a panel still work.
PanelItem* panelAt(QGraphicsItem* parent, const QRectF& rect, const QString& name) {
    auto* panel = new PanelItem(QRectF(QPointF(), rect.size()), parent);
    panel->setPos(rect.topLeft());
    panel->setObjectName(name);
    panel->setAcceptedMouseButtons(Qt::NoButton);
    return panel;
}

// The caption takes the top 18 units and the figure the rest, so a rectangle 56 high leaves 38 for
// the figure. The name goes on the figure's label, which is the item label() finds.
LabelItem* figureAt(QGraphicsItem* parent, const QRectF& rect, const QString& caption,
                    TextValue& value, const QString& name, int size, const QColor& colour) {
    addCaption(parent, QRectF(rect.left(), rect.top(), rect.width(), 18), caption);
    auto* label =
        new LabelItem(QRectF(rect.left(), rect.top() + 18, rect.width(), rect.height() - 18),
                      theme::figureFont(size), colour, Qt::AlignLeft | Qt::AlignVCenter, parent);
    label->bind(&value);
    label->setObjectName(name);
    return label;
}

// The win details panel's contents: the drawn picture, its number and the bonus.
class WinDetailsItem : public QGraphicsObject {
public:
    WinDetailsItem(ReelWinDetails& details, QGraphicsItem* parent)
        : QGraphicsObject(parent), m_details(details) {
        setObjectName(QStringLiteral("winDetails"));
        setAcceptedMouseButtons(Qt::NoButton);
        // Changes once a draw: painted from a pixmap in between.
        setCacheMode(DeviceCoordinateCache);
        // With a cached item, update() is what discards the old pixmap; without this connection
        // the previous draw would stay on screen.
        connect(&details, &ReelWinDetails::changed, this, [this] { update(); });
    }
    // Fits the win panel of 280 by 180 with the item at (16, 36), leaving 16 at the right and
    // bottom. The height of 128 is also where the bonus badge ends, 76 + 52, so moving the badge
    // down means enlarging this.
    QRectF boundingRect() const override { return QRectF(0, 0, 248, 128); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setRenderHint(QPainter::Antialiasing);
        if (m_details.isWinPictureShown())
            paintArtwork(painter, pictureArtwork(m_details.winPictureState()), QString(),
                         QRectF(0, 8, 112, 112));
        if (m_details.isWinNumberShown()) {
            painter->setPen(theme::textPrimary());
            painter->setFont(theme::figureFont(84));
            painter->drawText(QRectF(120, 0, 128, 84), Qt::AlignCenter, m_details.winNumberText());
        }
        // The badge needs a bonus above one, while the text below has a flag of its own, so either
        // can be drawn without the other. Both use the same rectangle and must be moved together.
        if (m_details.isWinBonusShown() && m_details.winBonusState() > 1) {
            const QRectF badge(150, 76, 52, 52);
            paintArtwork(painter, bonusBadgeArtwork(), QString(), badge);
        }
        if (m_details.isBonusTextShown()) {
            painter->setPen(QColor(0x43, 0x14, 0x07));
            painter->setFont(theme::figureFont(24));
            painter->drawText(QRectF(150, 76, 52, 52), Qt::AlignCenter, m_details.bonusText());
        }
    }

private:
    ReelWinDetails& m_details;
};

// The fifteen rows of recent draws: a small picture, its number, the bonus and the draw time.
class HistoryRowsItem : public QGraphicsObject {
public:
    static constexpr qreal kPitch = 40;
    HistoryRowsItem(ReelHistoryPanel& history, QGraphicsItem* parent)
        : QGraphicsObject(parent), m_history(history) {
        setObjectName(QStringLiteral("historyRows"));
        setAcceptedMouseButtons(Qt::NoButton);
        setCacheMode(DeviceCoordinateCache);
        connect(&history, &ReelHistoryPanel::changed, this, [this] { update(); });
    }
    // The width of 134 is the sum of the columns painted below: the time starts at 86 and is 48
    // wide. The height follows the row count.
    QRectF boundingRect() const override {
        return QRectF(0, 0, kHistoryWidth - 16, kPitch * ReelHistoryPanel::kRowCount);
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < ReelHistoryPanel::kRowCount; ++i) {
            const ReelHistoryRow& row = m_history.row(i);
            const qreal top = i * kPitch;
            // Drawn before the empty check, so the first row keeps its gold band even when it
            // holds no draw.
            if (i == 0) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(QColor(0xF5, 0xB7, 0x00, 40));
                painter->drawRoundedRect(QRectF(-4, top, kHistoryWidth - 8, kPitch - 2), 6, 6);
            }
            if (row.isEmpty())
                continue;
            bool ok = false;
            // A result that is not a number from 1 to kPictureCount gets no artwork, so no missing
            // file is asked for, but its text is still written in the number column.
            const int picture = row.result.toInt(&ok);
            if (ok && picture >= 1 && picture <= kPictureCount)
                paintArtwork(painter, pictureArtwork(picture), QString(),
                             QRectF(0, top + 4, 32, 32));
            painter->setPen(theme::textPrimary());
            painter->setFont(theme::figureFont(28));
            painter->drawText(QRectF(34, top, 26, kPitch), Qt::AlignCenter, row.result);
            // A plain 1X is greyed so that only other bonus texts stand out in gold.
            painter->setPen(row.bonus == QLatin1String("1X") ? theme::textSecondary()
                                                             : theme::gold());
            painter->setFont(theme::figureFont(22));
            painter->drawText(QRectF(60, top, 26, kPitch), Qt::AlignCenter, row.bonus);
            painter->setPen(theme::textSecondary());
            painter->setFont(theme::uiFont(theme::kLabelSize));
            painter->drawText(QRectF(86, top, 48, kPitch), Qt::AlignRight | Qt::AlignVCenter,
                              row.drawTime);
        }
    }

private:
    ReelHistoryPanel& m_history;
};

}  // namespace

// The models struct is copied, but its members are references, so the copy still points at the
// caller's objects and they must outlive this view. The overlays are built last, and their Z
// values lift them over the rest.
ReelScreenView::ReelScreenView(ReelGame& game, const Models& models, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_game(game), m_models(models) {
    // Tells Qt to skip this item's paint(), which is empty; the children are still painted.
    setFlag(ItemHasNoContents);
    setObjectName(QStringLiteral("reelScreen"));
    buildLeft();
    buildBoard();
    buildHistory();
    buildOverlays();
}

QRectF ReelScreenView::boundingRect() const {
    return QRectF(0, kTop, theme::kCanvasWidth, theme::kCanvasHeight - kTop);
}

namespace {
// Depth-first search below the root, which is not tested itself. Each child is checked before its
// own children and the first match wins, so a name used twice for one type hides the later item.
// Items that are not graphics objects cannot match, since qobject_cast of null is null, but their
// children are still searched. Returns null when nothing matches.
template <typename T>
T* descendant(const QGraphicsItem* root, const QString& name) {
    const QList<QGraphicsItem*> children = root->childItems();
    for (QGraphicsItem* child : children) {
        if (auto* typed = qobject_cast<T*>(child->toGraphicsObject());
            typed && typed->objectName() == name)
            return typed;
        if (T* found = descendant<T>(child, name))
            return found;
    }
    return nullptr;
}
}  // namespace

// The name is matched exactly, case included: "BET" finds the button and "Bet" returns null.
ButtonItem* ReelScreenView::button(const QString& name) const {
    return descendant<ButtonItem>(this, name);
}

LabelItem* ReelScreenView::label(const QString& name) const {
    return descendant<LabelItem>(this, name);
}

void ReelScreenView::buildLeft() {
    GameRound& round = m_game.round();

    // Kept in a member for reelWindow(); this view only places it, since the window listens to the
    // strip, the blink and the animator by itself.
    m_window = new ReelWindowItem(m_game.strip(), m_game.reelBlink(), m_game.animator(), this);
    m_window->setPos(kLeft + 8, kTop + 16);

    // The last draw beside the reel.
    auto* details = panelAt(this, QRectF(280, kTop + 8, 280, 180), QStringLiteral("winPanel"));
    addCaption(details, QRectF(16, 8, 200, 18), QStringLiteral("LAST DRAW"));
    auto* detailItem = new WinDetailsItem(m_game.winDetails(), details);
    detailItem->setPos(16, 36);

    // The time of day above the round's clock, the next draw and the bar.
    auto* clock =
        new RoundClockItem({round.clockText(), round.nextDraw()},
                           {QRectF(280, kTop + 200, 280, 192), QStringLiteral("CLOSES IN"),
                            RoundClockItem::Arrangement::Stacked, 64, 30, 64},
                           this);
    clock->clock()->setObjectName(QStringLiteral("roundClock"));
    // A child of the clock item, so the rectangle is measured from the clock's corner and moves
    // with it.
    figureAt(clock, QRectF(16, 16, 248, 56), QStringLiteral("TIME"), m_game.liveClock().text(),
             QStringLiteral("liveClock"), 40, theme::textPrimary());
    clock->follow(round);

    // The page buttons and the settings button, armed with betting.
    GameSettings& settings = round.settings();
    struct PageButton {
        Action& action;
        QString text;
    };
    // Each entry holds a reference, so taking the address of its action below gives the model
    // object itself and not a field of this local array. The buttons therefore stay valid after
    // the array is gone.
    const PageButton buttons[] = {
        {m_models.infoButton, QStringLiteral("INFO")},
        {m_models.cancelButton, QStringLiteral("CANCEL")},
        {m_models.reprintButton, QStringLiteral("REPRINT")},
        {m_models.reportButton, QStringLiteral("REPORT")},
        {m_models.resultButton, QStringLiteral("RESULTS")},
        {m_models.resultButton, QStringLiteral("DRAWS")},
        {settings.settingsButton(), QStringLiteral("SETTINGS")},
        // The reel's second close button beside the header's: both leave for the lobby.
        {m_models.closeButton, QStringLiteral("EXIT")},
    };
    auto* pagePanel =
        panelAt(this, QRectF(kLeft, kTop + 400, 536, 128), QStringLiteral("pagePanel"));
    // Undoes panelAt()'s setting for the left button, so a press in the gaps between the page
    // buttons is offered to this panel before anything beneath it.
    pagePanel->setAcceptedMouseButtons(Qt::LeftButton);
    // The panel less two margins of 16 and three gaps of 8, shared by four columns: 480 / 4 = 120.
    const qreal width = (536 - 32 - 3 * 8) / 4.0;
    for (int i = 0; i < int(std::size(buttons)); ++i) {
        auto* button = new ButtonItem(&buttons[i].action, buttons[i].text, QSizeF(width, 48),
                                      ButtonItem::Kind::Secondary, pagePanel);
        // Fills rows of four. Entry 5 goes to column 1, row 1, at x = 16 + 128 = 144 and y = 12 +
        // 56 = 68. The second row ends at 116, 12 above the panel's bottom; a ninth entry would
        // need a taller panel.
        button->setPos(16 + (i % 4) * (width + 8), 12 + (i / 4) * 56);
        // The caption doubles as the lookup name, so changing a caption changes what button() must
        // be asked for.
        button->setObjectName(buttons[i].text);
    }

    // The info line and the claim box; the printer's notice is in the header.
    auto* info = new LabelItem(QRectF(kLeft, kTop + 536, 536, 32),
                               theme::uiFont(theme::kBodySize, QFont::DemiBold),
                               theme::information(), Qt::AlignLeft | Qt::AlignVCenter, this);
    info->bind(&round.messages().infoLine);
    info->setColourByMeaning(true);
    info->setObjectName(QStringLiteral("infoLine"));
    auto* claim = new ClaimBoxItem(m_models.claimBox, 536, this);
    claim->setPos(kLeft, kTop + 584);
    claim->setObjectName(QStringLiteral("claimBox"));
}

void ReelScreenView::buildBoard() {
    GameRound& round = m_game.round();
    BettingBoard& board = round.board();
    const GameProfile& profile = round.profile();

    // The money and the game number.
    const qreal moneyWidth = kMiddleWidth - 152;
    // The 152 taken off the column's width is the game number panel of 144 and a gap of 8, so the
    // two panels together fill the 600 units.
    new MoneyDisplayItem({board.balanceText(), board.totalBetText(), board.totalWinText()},
                         {QRectF(kMiddle, kTop + 8, moneyWidth, 88)}, this);
    auto* number = panelAt(this, QRectF(kMiddle + moneyWidth + 8, kTop + 8, 144, 88),
                           QStringLiteral("gameNumberPanel"));
    figureAt(number, QRectF(16, 16, 112, 56), QStringLiteral("GAME No."), m_models.gameNumber,
             QStringLiteral("gameNumber"), 32, theme::textPrimary());

    // The twelve pictures in two rows.
    const qreal gap = (kMiddleWidth - 6 * kPictureSize.width()) / 5;
    // The gap spreads what six pictures leave over: (600 - 552) / 5 = 9.6. Index 7 is column 1,
    // row 1, at x = 576 + 101.6 and y = 200 + 128. The list keeps board order, so its index is the
    // board position, one less than the number shown.
    for (int i = 0; i < profile.positionCount; ++i) {
        auto* picture = new ReelPictureItem(&board.position(i), i + 1, kPictureSize, this);
        picture->setPos(kMiddle + (i % 6) * (kPictureSize.width() + gap),
                        kTop + 104 + (i / 6) * (kPictureSize.height() + 8));
        m_pictures.append(picture);
    }
    // The artwork starts 6 units above and left of its own origin and is 12 larger than a picture,
    // so giving it a picture's position frames that picture evenly.
    m_highlight = new ArtworkItem(winHighlightArtwork(), QString(),
                                  QRectF(QPointF(-6, -6), kPictureSize + QSizeF(12, 12)), this);
    m_highlight->setZValue(5);
    // It lies over a picture, so it must let presses through or the highlighted picture could not
    // be staked.
    m_highlight->setAcceptedMouseButtons(Qt::NoButton);
    AnimatedDisplay& highlight = m_game.winHighlight();
    connect(&highlight, &AnimatedDisplay::changed, this, &ReelScreenView::placeHighlight);
    connect(&m_game, &ReelGame::highlightMoved, this, &ReelScreenView::placeHighlight);
    // Each frame changes only the opacity; position and visibility are left to placeHighlight().
    // The cosine gives 1.0 at progress 0, 0.2 at a half and 1.0 again at 1, so a repeated pulse
    // joins without a jump.
    connect(&m_game.animator(), &FrameAnimator::frame, this, [this](Millis frameTime) {
        AnimatedDisplay& pulse = m_game.winHighlight();
        if (pulse.isShown() && pulse.isRunning())
            m_highlight->setOpacity(0.6 + 0.4 * std::cos(2 * M_PI * pulse.progress(frameTime)));
    });
    // Sets the starting state, since the signals above report only later changes. It needs the
    // pictures and the highlight item, so it comes after both.
    placeHighlight();

    // Groups and the brush.
    qreal y = kTop + 364;
    // Paired with the profile's groups by index: group 0 follows the odd command's visibility and
    // group 1 the even command's. Reordering the profile's first two groups would hide the wrong
    // button.
    BoardCommand* groupShown[] = {&board.oddCommand(), &board.evenCommand()};
    for (int i = 0; i < int(profile.groups.size()); ++i) {
        auto* group =
            new BoardButtonItem(&board.group(i), &board.groupRemove(i),
                                profile.groups.at(i).name.toUpper(), QSizeF(108, 48), this);
        // Buttons of 108 with gaps of 8. Four end at 456, clear of the brush at 480; a fifth would
        // run under it.
        group->setPos(kMiddle + i * 116, y);
        group->setObjectName(profile.groups.at(i).name.toUpper());
        // Guards the two-entry array above; further groups have no visibility to follow.
        if (i < 2)
            followShown(group, groupShown[i]->shown);
    }
    auto* brush = new ButtonItem(&board.brush(), QStringLiteral("BRUSH"), QSizeF(120, 48),
                                 ButtonItem::Kind::Secondary, this);
    brush->setPos(kMiddle + kMiddleWidth - 120, y);
    brush->setObjectName(QStringLiteral("BRUSH"));

    // The eight chips.
    y = kTop + 424;
    // Divides the column evenly whatever the number of chips: eight give a pitch of 75, with 5.5
    // free on either side of a 64-wide chip. Ten would give 60 and make them overlap.
    const qreal chipPitch = kMiddleWidth / profile.chipValues.size();
    for (int i = 0; i < int(profile.chipValues.size()); ++i) {
        auto* chip = new ChipItem(&board.chip(i), profile.chipValues.at(i), 64, this);
        chip->setPos(kMiddle + i * chipPitch + (chipPitch - 64) / 2, y);
        chip->setObjectName(QStringLiteral("chip %1").arg(profile.chipValues.at(i)));
    }

    // The commands, Advance and Bet.
    y = kTop + 504;
    struct Command {
        BoardCommand& command;
        QString text;
    };
    // References again, so the buttons and their visibility are tied to the board's own commands
    // and not to this array.
    const Command commands[] = {{board.doubleCommand(), QStringLiteral("DOUBLE")},
                                {board.clearCommand(), QStringLiteral("CLEAR")},
                                {board.repeatCommand(), QStringLiteral("REPEAT")}};
    for (int i = 0; i < 3; ++i) {
        // The reel's commands act whenever they are armed, and are lit while they do.
        auto* button = new ButtonItem(&commands[i].command, commands[i].text, QSizeF(108, 56),
                                      ButtonItem::Kind::Secondary, this);
        button->setLitRule(ButtonItem::LitRule::WhileArmed);
        button->setPos(kMiddle + i * 116, y);
        button->setObjectName(commands[i].text);
        followShown(button, commands[i].command.shown);
    }
    auto* advance =
        new ButtonItem(&m_game.advanceDraws().advanceButton(), QStringLiteral("ADVANCE"),
                       QSizeF(124, 56), ButtonItem::Kind::Secondary, this);
    // Follows the three commands, which end at 340. Advance covers 348 to 472 and Bet 480 to 600,
    // so the row fills the column and a wider caption must take room from a neighbour.
    advance->setPos(kMiddle + 348, y);
    advance->setObjectName(QStringLiteral("ADVANCE"));
    auto* bet = new ButtonItem(&board.betCommand(), QStringLiteral("BET"),
                               QSizeF(kMiddleWidth - 480, 56), ButtonItem::Kind::Main, this);
    bet->setLitRule(ButtonItem::LitRule::WhileArmed);
    bet->setPos(kMiddle + 480, y);
    bet->setObjectName(QStringLiteral("BET"));
    followShown(bet, board.betCommand().shown);

    // The on-screen toggles.
    GameSettings& settings = round.settings();
    struct ToggleEntry {
        Toggle& toggle;
        QString label;
    };
    const ToggleEntry toggles[] = {{settings.printButton(), QStringLiteral("Print")},
                                   {settings.autoClaimButton(), QStringLiteral("Auto-claim")},
                                   {settings.soundButton(), QStringLiteral("Mute")}};
    for (int i = 0; i < 3; ++i) {
        auto* toggle = new ToggleItem(&toggles[i].toggle, toggles[i].label, QSizeF(188, 48), this);
        // Three toggles of 188 at a pitch of 206 end exactly at 600, level with the top of the
        // claim box in the left column.
        toggle->setPos(kMiddle + i * 206, kTop + 584);
        toggle->setObjectName(toggles[i].label);
    }
}

// Brings position, visibility and resting opacity in line with the model. It runs once while
// building, then whenever the display changes or the highlight moves, and repeating it does no
// harm.
void ReelScreenView::placeHighlight() {
    AnimatedDisplay& highlight = m_game.winHighlight();
    const int position = m_game.winHighlightPosition();
    // QList::value() gives null for a position outside the list, such as -1, and the highlight
    // then keeps its last place.
    if (ReelPictureItem* picture = m_pictures.value(position))
        m_highlight->setPos(picture->pos());
    m_highlight->setVisible(highlight.isShown());
    // A pulse may stop at any opacity, down to 0.2; without this reset a steady highlight would
    // stay that faint.
    if (!highlight.isRunning())
        m_highlight->setOpacity(1.0);
}

void ReelScreenView::buildHistory() {
    auto* panel = panelAt(this, QRectF(kHistoryLeft, kTop + 8, kHistoryWidth, 640),
                          QStringLiteral("historyPanel"));
    addCaption(panel, QRectF(12, 8, kHistoryWidth - 24, 20), QStringLiteral("LAST 15"));
    // The rows start at 36, below the caption, and at 40 each fifteen of them end at 636, just
    // inside the panel's 640. More rows or a larger pitch need a taller panel.
    auto* rows = new HistoryRowsItem(m_game.history(), panel);
    rows->setPos(10, 36);
}

// All the overlays are direct children of this view, so their Z values compare with one another:
// rules 300, claim 350, win 400, the two pages 450, low balance 500. A new overlay has to be
// fitted into that order.
void ReelScreenView::buildOverlays() {
    GameRound& round = m_game.round();
    RoundMessages& messages = round.messages();

    // The rules box of the entry.
    auto* rules =
        panelAt(this, QRectF(kMiddle + 100, kTop + 180, 400, 120), QStringLiteral("rulesBox"));
    rules->setFill(QColor(0x1A, 0x13, 0x00));
    rules->setZValue(300);
    auto* rulesText = new LabelItem(QRectF(16, 16, 368, 88), theme::figureFont(56), theme::gold(),
                                    Qt::AlignCenter, rules);
    rulesText->bind(&round.entryBanner());
    rulesText->setObjectName(QStringLiteral("rulesText"));
    // The first state is set directly, because textChanged reports only later changes. From then
    // on an empty banner fades the box out and any other text fades it in.
    rules->setVisible(!round.entryBanner().text().isEmpty());
    connect(&round.entryBanner(), &TextValue::textChanged, rules,
            [rules](const QString& text) { fadeItem(rules, !text.isEmpty(), 200); });

    // The win over the board, the game dimmed behind it.
    m_winPopup =
        new WinPopupItem(round.winPopup(), round.winPopupAmount(),
                         {QPointF(kMiddle + kMiddleWidth / 2, kTop + 264),
                          QRectF(0, kTop, theme::kCanvasWidth, theme::kCanvasHeight - kTop)},
                         this);
    // The popup is centred on the middle column, and the area passed with it equals
    // boundingRect(), so the top 96 units with the shell's header are left out of it.
    m_winPopup->setZValue(400);

    // The claim pop-up: the points a claim paid out, for a moment after its reply.
    TicketOperations& operations = m_models.ticketOperations;
    auto* claimPopup =
        panelAt(this, QRectF(kMiddle + 100, kTop + 160, 400, 176), QStringLiteral("claimPopup"));
    claimPopup->setZValue(350);
    auto* claimTitle =
        new LabelItem(QRectF(16, 20, 368, 28), theme::uiFont(theme::kTitleSize, QFont::Bold),
                      theme::information(), Qt::AlignCenter, claimPopup);
    claimTitle->setText(QStringLiteral("CLAIMED"));
    auto* claimAmount = new LabelItem(QRectF(16, 56, 368, 96), theme::figureFont(88), theme::gold(),
                                      Qt::AlignCenter, claimPopup);
    claimAmount->bind(&operations.claimPopupAmount());
    claimAmount->setObjectName(QStringLiteral("claimAmount"));
    claimPopup->setVisible(operations.claimPopup().isShown());
    // The panel is the connection's context object, so Qt drops the connection when the panel is
    // destroyed and the captured pointer is never used after that.
    connect(&operations.claimPopup(), &Visibility::shownChanged, claimPopup,
            [claimPopup](bool shown) { fadeItem(claimPopup, shown, shown ? 200 : 150); });

    // The low-balance pop-up.
    auto* low = new PanelItem(QRectF(0, 0, 440, 220), this);
    // Centred on the whole canvas, unlike the other pop-ups, which are centred on the middle
    // column.
    low->setPos((theme::kCanvasWidth - 440) / 2.0, (theme::kCanvasHeight - 220) / 2.0);
    low->setModal(true);
    low->setZValue(500);
    low->setObjectName(QStringLiteral("lowBalancePopup"));
    auto* lowTitle = new LabelItem(QRectF(24, 24, 392, 40), theme::uiFont(28, QFont::Black),
                                   theme::warning(), Qt::AlignCenter, low);
    lowTitle->setText(QStringLiteral("Insufficient balance"));
    auto* ok = new ButtonItem(&messages.lowBalanceOk, QStringLiteral("OK"), QSizeF(160, 56),
                              ButtonItem::Kind::Main, low);
    // Centres the button: 140 + 160 + 140 makes the 440 of the pop-up.
    ok->setPos(140, 140);
    low->bind(&messages.lowBalancePopup);

    // The advance draws page and the settings page.
    m_advancePage = new AdvanceDrawsPageItem(m_game.advanceDraws(), this);
    // Centred in the middle column: a page 560 wide leaves 20 on either side.
    m_advancePage->setPos(kMiddle + (kMiddleWidth - AdvanceDrawsPageItem::kWidth) / 2, kTop + 40);
    m_advancePage->setZValue(450);
    m_settingsPage = new SettingsPageItem(round.settings(), this);
    m_settingsPage->setPos(kMiddle + (kMiddleWidth - SettingsPageItem::kWidth) / 2, kTop + 64);
    m_settingsPage->setZValue(450);
}

}  // namespace velmora::reel
