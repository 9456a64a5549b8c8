/*
 * Builds the betting screen of the horse race from scene items and swaps it for the race view
 * while a race is shown. The constructor runs its build steps in a fixed order, and the overlays
 * come last because they take a list of the children that exist by then as the items to hide
 * during a race. Buttons and tiles are tied to the actions and controls of the round's board, so a
 * press goes there and not through this screen. Tiles, history and last winner hold no results of
 * their own: they read the race or the status model when painting and repaint on its signals.
 */
#include "games/horserace/ui/HorseRaceScreenView.h"

#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <QPropertyAnimation>

#include "base/GameProfile.h"
#include "engine/BettingBoard.h"
#include "engine/ClaimBox.h"
#include "engine/GameRound.h"
#include "engine/GameRoundState.h"
#include "engine/GameRoundStatusModel.h"
#include "engine/GameSettings.h"
#include "engine/RoundMessages.h"
#include "engine/ui/ClaimBoxItem.h"
#include "games/horserace/HorseHistory.h"
#include "games/horserace/HorseRace.h"
#include "games/horserace/StakeChips.h"
#include "games/horserace/ui/HorseArt.h"
#include "games/horserace/ui/RaceViewItem.h"
#include "games/ui/BoardButtonItem.h"
#include "games/ui/ChipItem.h"
#include "games/ui/ItemBindings.h"
#include "games/ui/RoundDisplays.h"
#include "games/ui/SettingsPageItem.h"
#include "ui/ArtworkItem.h"
#include "ui/ButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/Motion.h"
#include "ui/PanelItem.h"
#include "ui/Theme.h"
#include "ui/ToggleItem.h"

namespace velmora::horserace {

namespace {

// The upper edge of this screen's area, the same value as art::kViewTop. Keep the two equal if the
// header's height changes.
constexpr qreal kTop = 96;
constexpr QRectF kBoardPanel(24, 104, 856, 328);
// The right column is stacked by hand with 8 units between panels: the clock ends at 104 + 152 =
// 256 and the money starts at 264, and so on down to the history's end at 744. A new height for
// one panel means moving those below it.
constexpr QRectF kClockPanel(896, 104, 446, 152);
constexpr QRectF kMoneyPanel(896, 264, 446, 88);
constexpr QRectF kWinnerPanel(896, 360, 446, 104);
constexpr QRectF kHistoryPanel(896, 472, 446, 272);
// Tile sizes feed both the tile's own size and the grid step in buildBoard, where 8 units are
// added as the gap. Six tiles of 132 with five gaps take 832 units of the 856 in the panel.
constexpr qreal kTileWidth = 132;
constexpr qreal kTileHeight = 148;
// One row's height in the history. Painting, the scroll limit and the wheel step all use it, so a
// changed pitch stays consistent among them.
constexpr qreal kHistoryPitch = 42;

// The panel's own rectangle starts at 0,0 and its place is set with setPos, so children are laid
// out from the panel's corner. It takes no mouse buttons, so a press on its bare surface goes on
// to what lies behind.
PanelItem* makePanel(QGraphicsItem* parent, const QRectF& rect, const QString& name) {
    auto* item = new PanelItem(QRectF(QPointF(), rect.size()), parent);
    item->setPos(rect.topLeft());
    item->setObjectName(name);
    item->setAcceptedMouseButtons(Qt::NoButton);
    return item;
}

// Takes the horse's index from 0, not its printed number. It leaves its white pen, brush and font
// set on the painter, so callers must choose their own before drawing anything else.
void paintNumberDisc(QPainter* painter, const QRectF& disc, int horse, int pixelSize) {
    painter->setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 200), 1.5));
    painter->setBrush(art::groupColour(horse));
    painter->drawEllipse(disc);
    painter->setPen(Qt::white);
    painter->setFont(theme::uiFont(pixelSize, QFont::Black));
    painter->drawText(disc, Qt::AlignCenter, QString::number(horseNumber(horse)));
}

// A button that lights its edge while the pointer is over it (the random picks).
class HoverButtonItem : public ButtonItem {
public:
    using ButtonItem::ButtonItem;
    // Graphics items get no hover events until they ask for them. The constructors are inherited
    // and have no body here, so whoever creates the button has to call this once.
    void enableHover() { setAcceptHoverEvents(true); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override {
        ButtonItem::paint(painter, option, widget);
        // The hover flag is kept while the button is not armed and only the edge is withheld. A
        // button that becomes armed under a resting pointer therefore shows the edge at its next
        // repaint.
        if (!m_hover || !isArmed())
            return;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(theme::gold(), 3));
        painter->setBrush(Qt::NoBrush);
        // The inset of 1.5 is half the pen's width of 3, so the whole stroke stays inside the
        // button's visual rectangle.
        painter->drawRoundedRect(visualRect().adjusted(1.5, 1.5, -1.5, -1.5), theme::kControlRadius,
                                 theme::kControlRadius);
    }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent*) override {
        m_hover = true;
        update();
    }
    void hoverLeaveEvent(QGraphicsSceneHoverEvent*) override {
        m_hover = false;
        update();
    }

private:
    bool m_hover = false;
};

// A group button: its name, its members' line and the group's colour.
class GroupButtonItem : public ButtonItem {
public:
    // The title goes to the base class and is read back through text() when painting; the members'
    // line and the colour are kept here. An empty members' line is allowed and gives a single
    // centred row.
    GroupButtonItem(Action* action, QString title, QString members, QColor colour,
                    const QSizeF& size, QGraphicsItem* parent)
        : ButtonItem(action, title, size, Kind::Secondary, parent),
          m_members(std::move(members)),
          m_colour(colour) {}
    // Draws the complete face without calling the base class, so nothing that ButtonItem paints
    // for its kind or state appears here. The pressed state is shown by shrinking the face by 2
    // units on each side.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setRenderHint(QPainter::Antialiasing);
        QRectF face = visualRect().adjusted(1, 1, -1, -1);
        if (isPressed())
            face.adjust(2, 2, -2, -2);
        painter->setPen(QPen(theme::panelBorder(), 2));
        painter->setBrush(theme::fieldFill());
        painter->drawRoundedRect(face, theme::kControlRadius, theme::kControlRadius);
        const QRectF swatch(face.left() + 8, face.center().y() - 10, 20, 20);
        painter->setPen(QPen(Qt::white, 1.5));
        painter->setBrush(m_colour);
        painter->drawEllipse(swatch);
        // The text starts 8 units right of the swatch, and the 12 taken off the width leave 4
        // units free at the face's right edge.
        const QRectF text(swatch.right() + 8, face.top(), face.right() - swatch.right() - 12,
                          face.height());
        painter->setPen(theme::textPrimary());
        painter->setFont(theme::uiFont(theme::kBodySize, QFont::Black));
        if (m_members.isEmpty()) {
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, this->text());
            return;
        }
        // Two rows share the face: the name from 3 to 25 units below its top and the members from
        // 25 to 45, which suits the height of 52 given in buildControls.
        painter->drawText(QRectF(text.left(), text.top() + 3, text.width(), 22),
                          Qt::AlignLeft | Qt::AlignVCenter, this->text());
        painter->setPen(theme::textSecondary());
        painter->setFont(theme::uiFont(theme::kLabelSize, QFont::DemiBold));
        painter->drawText(QRectF(text.left(), text.top() + 25, text.width(), 20),
                          Qt::AlignLeft | Qt::AlignVCenter, m_members);
    }

private:
    QString m_members;
    QColor m_colour;
};

}  // namespace

// A horse of the board: its figure, its number on its group's colour, its name, the stake on it
// and a ticket mark when a bought bet rides on it in the coming race. A left press places a chip
// (or, with the eraser on, takes one off); a right or long press takes one off.
class HorseTileItem : public BoardButtonItem {
public:
    // The position control is the button's main action and its remove action is passed as the
    // second one, for taking chips off. The race and the control are held by reference and must
    // outlive the tile.
    HorseTileItem(HorseRace& race, PositionControl& control, int horse, QGraphicsItem* parent)
        : BoardButtonItem(&control, &control.remove, QString::number(horseNumber(horse)),
                          QSizeF(kTileWidth, kTileHeight), parent),
          m_race(race),
          m_control(control),
          m_horse(horse) {
        setObjectName(QStringLiteral("horse %1").arg(horseNumber(horse)));
        // Three sources can change the tile's look: the stake text, the on state, and the bets
        // behind the ticket mark. Each needs its own connection, or that part would stay stale
        // until some other repaint.
        connect(&control.stake, &TextValue::textChanged, this, [this] { update(); });
        connect(&control, &Toggle::onChanged, this, [this] { update(); });
        connect(&race, &HorseRace::betsChanged, this, [this] { update(); });
    }
    // Asked anew at each paint and not stored, so the mark cannot drift from the race's own record
    // of bets.
    bool carriesTicketMark() const { return m_race.carriesBet(m_horse); }
    // Paints from back to front: face, turf, border, group strip, figure, number disc, ticket,
    // name, and last the chips and stake. Moving a step changes what covers what, as the disc and
    // the ticket lie over the artwork.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);
        const bool on = m_control.isOn();
        // Both the left and the right press sink the face, so placing and taking off a chip give
        // the same feedback. All parts below are placed from the face and move with it.
        const bool down = isPressed() || isRightDown();
        QRectF face = visualRect().adjusted(1, 1, -1, -1);
        if (down)
            face.adjust(theme::kPressInset, theme::kPressInset, -theme::kPressInset,
                        -theme::kPressInset);
        // The horse on its own patch of turf, the name and the stake on the panel below it.
        painter->setPen(Qt::NoPen);
        painter->setBrush(on ? QColor(0x24, 0x3A, 0x6A) : QColor(0x12, 0x1E, 0x3A));
        painter->drawRoundedRect(face, theme::kControlRadius, theme::kControlRadius);
        const QRectF turf(face.left() + 3, face.top() + 10, face.width() - 6, 76);
        QLinearGradient grass(turf.topLeft(), turf.bottomLeft());
        grass.setColorAt(0, on ? QColor(0x4C, 0xA8, 0x50) : QColor(0x3A, 0x8E, 0x3E));
        grass.setColorAt(1, on ? QColor(0x2E, 0x7D, 0x32) : QColor(0x1F, 0x62, 0x24));
        painter->setBrush(grass);
        painter->drawRoundedRect(turf, 6, 6);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(on ? QPen(theme::gold(), 3) : QPen(theme::panelBorder(), 2));
        painter->drawRoundedRect(face, theme::kControlRadius, theme::kControlRadius);
        // The group's colour along the top edge.
        painter->setPen(Qt::NoPen);
        painter->setBrush(art::groupColour(m_horse));
        painter->drawRoundedRect(QRectF(face.left() + 8, face.top() + 4, face.width() - 16, 4), 2,
                                 2);

        // The picture is chosen by the race's colour id for this horse, while the disc and the
        // strip go by the horse's index. The frame is fixed at 0, so the figure on a tile does not
        // run.
        paintArtwork(painter, art::kRunners, art::runnerElement(m_race.colourId(m_horse), 0),
                     QRectF(face.left() + 4, face.top() + 12, 104, 73));
        paintNumberDisc(painter, QRectF(face.right() - 38, face.top() + 14, 32, 32), m_horse, 18);
        if (carriesTicketMark()) {
            // A ticket: a bought bet rides on this horse.
            const QRectF ticket(face.right() - 34, face.top() + 52, 26, 18);
            painter->setPen(Qt::NoPen);
            painter->setBrush(theme::positive());
            painter->drawRoundedRect(ticket, 3, 3);
            painter->setPen(QPen(QColor(0x0B, 0x14, 0x26), 2));
            // The tick is two strokes that meet at the bottom middle of the ticket, a short one
            // down from the left and a longer one up to the right.
            painter->drawLine(QPointF(ticket.left() + 7, ticket.center().y()),
                              QPointF(ticket.center().x(), ticket.bottom() - 4));
            painter->drawLine(QPointF(ticket.center().x(), ticket.bottom() - 4),
                              QPointF(ticket.right() - 6, ticket.top() + 4));
        }
        painter->setPen(isRedHorse(m_horse) ? QColor(0xFF, 0x6A, 0x4D) : theme::textPrimary());
        // The names in the condensed figure face: the longest fits a tile at 22 units.
        painter->setFont(theme::figureFont(22));
        painter->drawText(QRectF(face.left() + 4, face.top() + 85, face.width() - 8, 22),
                          Qt::AlignCenter, horseName(m_horse));
        // The pill starts at the full width under the name and is narrowed from the left below
        // when there is a pile to make room for.
        QRectF pill(face.left() + 12, face.bottom() - 36, face.width() - 24, 28);
        const QString stake = m_control.stake.text();
        // The pile is worked out from the stake's value and not from its text. With chips of 10, 5
        // and 1, a stake of 27 gives 10, 10, 5, 1, 1. A stake smaller than the smallest chip gives
        // an empty pile, and the pill then keeps its full width.
        const QList<int> chips = stakeChips(m_race.round().board().positions().at(m_horse).value,
                                            m_race.round().profile().chipValues);
        if (!chips.isEmpty()) {
            // The pile of chips at the left, the stake beside it.
            for (int i = 0; i < chips.size(); ++i)
                ChipItem::paintChip(painter, chips.at(i),
                                    QRectF(face.left() + 8, face.bottom() - 34 - i * 4, 28, 28));
            // The chips cover 8 to 36 units from the face's left edge, so the pill starts at 42.
            // In the loop above each chip is drawn 4 units higher than the one before, which puts
            // the largest at the bottom; six chips rise by 20 units.
            pill.setLeft(face.left() + 42);
        }
        // The text alone decides between the pill and the dotted line that marks an empty place,
        // independently of whether any chip was drawn.
        if (!stake.isEmpty()) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(theme::gold());
            painter->drawRoundedRect(pill, 14, 14);
            painter->setPen(theme::onGold());
            painter->setFont(theme::uiFont(theme::kBodySize, QFont::Black));
            painter->drawText(pill, Qt::AlignCenter, stake);
        } else {
            painter->setPen(QPen(theme::panelBorder(), 2, Qt::DotLine, Qt::RoundCap));
            painter->drawLine(QPointF(pill.left() + 20, pill.center().y()),
                              QPointF(pill.right() - 20, pill.center().y()));
        }
    }

private:
    HorseRace& m_race;
    PositionControl& m_control;
    int m_horse;
};

// The recent races in a scrolling list, newest first, one row every 42 units: the draw time, the
// place in the list, the horse's number and name in its group's colour, and the bonus.
class HistoryListItem : public QGraphicsObject {
public:
    // Keeps a reference to the status model, which must outlive the list, and copies no rows. The
    // size is fixed at creation and serves as the pane through which the rows scroll.
    HistoryListItem(GameRoundStatusModel& status, const QSizeF& size, QGraphicsItem* parent)
        : QGraphicsObject(parent), m_status(status), m_size(size) {
        // Clips painting to shape(), so a row that is scrolled halfway out does not spill over the
        // caption or the panel's edge.
        setFlag(ItemClipsToShape);
        setCacheMode(DeviceCoordinateCache);  // redrawn when the history or its scroll changes
        setObjectName(QStringLiteral("historyList"));
        // A new history returns the list to the top. That brings the newest race into view and
        // also drops an offset that could be too large if the list has become shorter.
        connect(&status, &GameRoundStatusModel::historyChanged, this, [this] {
            m_scroll = 0;
            update();
        });
    }
    int rowCount() const { return int(m_status.history().size()); }
    qreal scroll() const { return m_scroll; }
    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    // The scene uses this both for the clip set in the constructor and for finding the item under
    // the pointer, so the whole pane reacts to wheel and drag, gaps between rows included.
    QPainterPath shape() const override {
        QPainterPath path;
        path.addRect(boundingRect());
        return path;
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setClipRect(boundingRect());
        const QList<HistoryRow>& rows = m_status.history();
        for (int i = 0; i < rows.size(); ++i) {
            // The row's top within the pane, negative once it has moved above the upper edge. With
            // a scroll of 100, row 0 is at -100 and row 1 at -58, so both are skipped, while row 2
            // at -16 is still partly seen and drawn.
            const qreal y = i * kHistoryPitch - m_scroll;
            if (y + kHistoryPitch < 0 || y > m_size.height())
                continue;
            const HistoryRow& row = rows.at(i);
            // The band stops 10 units short of the pane's width, which keeps it clear of the
            // scroll bar in the last 6 units. Taking 4 off the height leaves a gap of 4 between
            // neighbouring bands.
            const QRectF band(0, y + 2, m_size.width() - 10, kHistoryPitch - 4);
            painter->setPen(Qt::NoPen);
            painter->setBrush(i == 0 ? QColor(0x2A, 0x3F, 0x6E) : QColor(0x11, 0x1B, 0x35));
            painter->drawRoundedRect(band, 8, 8);
            // The place in the list, 1 for the newest.
            painter->setPen(theme::textSecondary());
            painter->setFont(theme::uiFont(theme::kLabelSize, QFont::Bold));
            painter->drawText(QRectF(8, y, 24, kHistoryPitch), Qt::AlignCenter,
                              QString::number(i + 1));
            painter->setPen(theme::textPrimary());
            painter->setFont(theme::uiFont(theme::kLabelSize, QFont::DemiBold));
            painter->drawText(QRectF(36, y, 56, kHistoryPitch), Qt::AlignLeft | Qt::AlignVCenter,
                              row.time);
            // A row whose position is not a horse keeps its place and time but shows neither disc
            // nor name, so the helpers below are not asked about an index outside the field.
            if (isHorse(row.position)) {
                paintNumberDisc(painter, QRectF(96, y + 7, 28, 28), row.position,
                                theme::kLabelSize);
                painter->setPen(isRedHorse(row.position) ? QColor(0xFF, 0x6A, 0x4D)
                                                         : theme::textPrimary());
                painter->setFont(theme::uiFont(16, QFont::Bold));
                painter->drawText(QRectF(132, y, 200, kHistoryPitch),
                                  Qt::AlignLeft | Qt::AlignVCenter, horseName(row.position));
            }
            if (!row.bonus.isEmpty()) {
                const QRectF badge(band.right() - 56, y + 9, 48, 24);
                painter->setPen(Qt::NoPen);
                painter->setBrush(theme::gold());
                painter->drawRoundedRect(badge, 12, 12);
                painter->setPen(theme::onGold());
                painter->setFont(theme::uiFont(theme::kLabelSize, QFont::Black));
                painter->drawText(badge, Qt::AlignCenter, row.bonus);
            }
        }
        // The scroll bar, when the list is longer than the pane.
        const qreal content = rows.size() * kHistoryPitch;
        // The test also keeps the division below sound, since content minus height is above zero
        // here.
        if (content > m_size.height()) {
            // The bar takes the share of the pane that the pane takes of the content. Ten rows
            // make 420 units; in a pane of 232 the bar is about 128 long and has 104 left to
            // travel, so at half of the largest scroll, 94 of 188, it sits near 52.
            const qreal share = m_size.height() / content;
            const qreal bar = m_size.height() * share;
            const qreal at = (m_size.height() - bar) * (m_scroll / (content - m_size.height()));
            painter->setPen(Qt::NoPen);
            painter->setBrush(theme::panelBorder());
            painter->drawRoundedRect(QRectF(m_size.width() - 6, at, 5, bar), 2.5, 2.5);
        }
    }
    // Moves the list by a distance in scene units, where a positive one brings older rows into
    // view. Wheel and drag both come through here, so the limits hold for either.
    void scrollBy(qreal delta) {
        // The largest scroll puts the last row's end at the pane's bottom. A list shorter than the
        // pane would give a negative limit; raising it to 0 keeps the list still and keeps the
        // bounds in the order std::clamp requires.
        const qreal most =
            std::max<qreal>(0, m_status.history().size() * kHistoryPitch - m_size.height());
        m_scroll = std::clamp<qreal>(m_scroll + delta, 0, most);
        update();
    }

protected:
    void wheelEvent(QGraphicsSceneWheelEvent* event) override {
        // A wheel notch reports 120, so one notch moves the list by exactly one row. The sign is
        // turned because rolling away from the user gives a positive delta and should lead back
        // towards the newest race.
        scrollBy(-event->delta() / 120.0 * kHistoryPitch);
        event->accept();
    }
    // Accepting the press makes this item the mouse grabber, without which the scene would not
    // send it the moves that follow.
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override {
        m_dragFrom = event->pos().y();
        event->accept();
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override {
        // The rows follow the pointer: dragging up from 100 to 80 scrolls by 20 towards older
        // races.
        scrollBy(m_dragFrom - event->pos().y());
        // The start is renewed at each move, so each step counts once. Past either end of the list
        // the surplus is dropped, and turning back moves the rows at once.
        m_dragFrom = event->pos().y();
    }

private:
    GameRoundStatusModel& m_status;
    QSizeF m_size;
    // Distance from the top of the content to the top of the pane, kept between 0 and the limit
    // worked out in scrollBy.
    qreal m_scroll = 0;
    // The pointer's height in item coordinates at the last press or move; it has meaning only
    // during a drag.
    qreal m_dragFrom = 0;
};

namespace {

// The last winner: its picture, its number in its group's colour, its name, the draw time and the
// bonus ("3x", or "N" without one).
class LastWinnerItem : public QGraphicsObject {
public:
    // The status and the profile are kept by reference and must outlive the item. The picture is
    // cached and renewed when the history changes, so anything else that should alter it needs its
    // own update.
    LastWinnerItem(GameRoundStatusModel& status, const GameProfile& profile, const QSizeF& size,
                   QGraphicsItem* parent)
        : QGraphicsObject(parent), m_status(status), m_profile(profile), m_size(size) {
        setAcceptedMouseButtons(Qt::NoButton);
        setCacheMode(DeviceCoordinateCache);
        setObjectName(QStringLiteral("lastWinner"));
        connect(&status, &GameRoundStatusModel::historyChanged, this, [this] { update(); });
    }
    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setRenderHint(QPainter::Antialiasing);
        const QList<HistoryRow>& rows = m_status.history();
        // The empty list has to be tested first, because first() needs at least one row. A newest
        // entry that is not a horse is treated like no race at all.
        if (rows.isEmpty() || !isHorse(rows.first().position)) {
            painter->setPen(theme::textSecondary());
            painter->setFont(theme::uiFont(theme::kBodySize));
            painter->drawText(boundingRect(), Qt::AlignCenter, QStringLiteral("No race yet"));
            return;
        }
        const HistoryRow& row = rows.first();
        paintArtwork(painter, art::kRunners, art::runnerElement(row.position, 0),
                     QRectF(0, 4, 110, 77));
        paintNumberDisc(painter, QRectF(118, 10, 44, 44), row.position, 24);
        painter->setPen(isRedHorse(row.position) ? QColor(0xFF, 0x6A, 0x4D) : theme::textPrimary());
        painter->setFont(theme::figureFont(30));
        // The name starts at 172 and its width leaves room for the badge: at a pane width of 414
        // it ends at 336, and the badge begins at 350.
        painter->drawText(QRectF(172, 4, m_size.width() - 250, 36),
                          Qt::AlignLeft | Qt::AlignVCenter, horseName(row.position));
        painter->setPen(theme::textSecondary());
        painter->setFont(theme::uiFont(theme::kLabelSize, QFont::DemiBold));
        painter->drawText(QRectF(172, 40, 160, 24), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("Race of ") + row.time);
        // The wording comes from a helper that gets the profile and the bare multiplier, while the
        // colours below follow the row's own bonus flag.
        const QString bonus = lastWinnerBonusText(m_profile, bonusOfNewest());
        const QRectF badge(m_size.width() - 64, 14, 56, 36);
        painter->setPen(Qt::NoPen);
        painter->setBrush(row.isBonus ? theme::gold() : theme::fieldFill());
        painter->drawRoundedRect(badge, 10, 10);
        painter->setPen(row.isBonus ? theme::onGold() : theme::textSecondary());
        painter->setFont(theme::figureFont(28));
        painter->drawText(badge, Qt::AlignCenter, bonus);
    }

private:
    // Gives the newest race's multiplier without its last character, so "3x" becomes "3", and an
    // empty text when there is no race or no bonus. The text is copied first, so the row in the
    // history stays whole.
    QString bonusOfNewest() const {
        const QList<HistoryRow>& rows = m_status.history();
        if (rows.isEmpty() || !rows.first().isBonus)
            return QString();
        // The row's text is the multiplier and its x.
        QString text = rows.first().bonus;
        text.chop(1);
        return text;
    }

    GameRoundStatusModel& m_status;
    const GameProfile& m_profile;
    QSizeF m_size;
};

}  // namespace

HorseRaceScreenView::HorseRaceScreenView(HorseRace& race, GameRoundStatusModel& status,
                                         ClaimBox& claimBox, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_race(race), m_status(status), m_claimBox(claimBox) {
    setFlag(ItemHasNoContents);
    setObjectName(QStringLiteral("horseRaceScreen"));
    buildBoard();
    buildControls();
    buildRound();
    buildHistory();
    buildOverlays();
}

// Covers the canvas from below the header to its bottom. Children are placed in the same
// coordinates, as this item does not move itself.
QRectF HorseRaceScreenView::boundingRect() const {
    return QRectF(0, kTop, theme::kCanvasWidth, theme::kCanvasHeight - kTop);
}

// Every QGraphicsItem subclass that is created must define paint. This one stays empty, as the
// constructor marks the item as having no contents and the children do the drawing.
void HorseRaceScreenView::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

// Lays out the field panel with its caption, the printer notice at the right of the same line, and
// the tiles. Places here count from the panel's corner, not from the screen's.
void HorseRaceScreenView::buildBoard() {
    GameRound& round = m_race.round();
    auto* area = makePanel(this, kBoardPanel, QStringLiteral("horsesPanel"));
    addCaption(area, QRectF(16, 8, 200, 20), QStringLiteral("THE FIELD"), theme::kLabelSize);
    auto* notice = new LabelItem(QRectF(240, 6, kBoardPanel.width() - 256, 24),
                                 theme::uiFont(theme::kLabelSize, QFont::DemiBold),
                                 theme::warning(), Qt::AlignRight | Qt::AlignVCenter, area);
    notice->bind(&round.printerNotice());
    notice->setObjectName(QStringLiteral("printerNotice"));
    for (int horse = 0; horse < kHorseCount; ++horse) {
        auto* tile = new HorseTileItem(m_race, round.board().position(horse), horse, area);
        // Fills rows of six from the index. Index 7 gives column 1 and row 1, so x = 16 + 140 =
        // 156 and y = 32 + 156 = 188.
        tile->setPos(16 + (horse % 6) * (kTileWidth + 8), 32 + (horse / 6) * (kTileHeight + 8));
        m_tiles.append(tile);
    }
}

// Places four rows of controls from top to bottom, starting at 440, 504, 584 and 656. In each row
// that is laid out piece by piece, x is the running left edge and grows by the item's width and a
// gap of 8.
void HorseRaceScreenView::buildControls() {
    GameRound& round = m_race.round();
    BettingBoard& board = round.board();
    const GameProfile& profile = round.profile();

    // Groups and random picks.
    qreal y = 440;
    // These lines and the colours below are matched to the profile's groups by position alone. The
    // profile must list odd, even, low and high in that order, or the buttons would describe the
    // wrong horses.
    const QString members[] = {QStringLiteral("1,3,5,7,9,11"), QStringLiteral("2,4,6,8,10,12"),
                               QStringLiteral("1 to 6"), QStringLiteral("7 to 12")};
    const QColor colours[] = {art::groupColour(0), art::groupColour(1), theme::information(),
                              theme::information()};
    qreal x = 24;
    // Stops after four groups, since the two arrays above hold four entries; a shorter list in the
    // profile just gives fewer buttons.
    for (int i = 0; i < profile.groups.size() && i < 4; ++i) {
        const qreal width = i < 2 ? 160 : 112;
        auto* button = new GroupButtonItem(&board.group(i), profile.groups[i].name.toUpper(),
                                           members[i], colours[i], QSizeF(width, 52), this);
        button->setPos(x, y);
        button->setObjectName(QStringLiteral("group ") + profile.groups[i].name);
        m_groups.append(button);
        x += width + 8;
    }
    // The picks end flush with the field's panel; the caption takes the room up to the groups.
    const qreal picksLeft = kBoardPanel.right() - profile.randomPicks.size() * 48 + 4;
    addCaption(this, QRectF(x, y, picksLeft - 8 - x, 52), QStringLiteral("RANDOM"),
               theme::kLabelSize, Qt::AlignRight | Qt::AlignVCenter);
    // The index ties the printed number to board.random(i), so the label and the action come from
    // the same entry of the profile. Picks are 44 wide and 48 apart, and the 4 added to picksLeft
    // takes back the gap after the last. Four picks start at 692 and end at 880.
    for (int i = 0; i < profile.randomPicks.size(); ++i) {
        auto* pick = new HoverButtonItem(&board.random(i), QString::number(profile.randomPicks[i]),
                                         QSizeF(44, 52), ButtonItem::Kind::Secondary, this);
        pick->enableHover();
        pick->setPos(picksLeft + i * 48, y);
        pick->setObjectName(QStringLiteral("random ") + QString::number(profile.randomPicks[i]));
        m_randoms.append(pick);
    }

    // Chips and the eraser.
    y = 504;
    // Chips are 64 wide at a step of 76. Six of them end at 468, before the eraser at 496; a
    // seventh would run into it.
    for (int i = 0; i < profile.chipValues.size(); ++i) {
        auto* chip = new ChipItem(&board.chip(i), profile.chipValues[i], 64, this);
        chip->setPos(24 + i * 76, y);
        chip->setObjectName(QStringLiteral("chip ") + QString::number(profile.chipValues[i]));
    }
    m_brush = new ButtonItem(&board.brush(), QStringLiteral("ERASER"), QSizeF(144, 56),
                             ButtonItem::Kind::Secondary, this);
    // The eraser is 56 high and the chips are 64, so 4 units down centres it on their row.
    m_brush->setPos(496, y + 4);
    m_brush->setObjectName(QStringLiteral("brush"));

    // The commands: each has an active look of its own while it can act.
    y = 584;
    // One entry per button, so the loop below can create, place and store them all alike. The slot
    // says where the finished button's pointer goes, and boardCommand picks those that get the lit
    // rule.
    struct Command {
        Action* action;
        QString text;
        qreal width;
        ButtonItem::Kind kind;
        ButtonItem** slot;
        bool boardCommand = true;
    };
    // A shared slot for buttons that nobody needs again; each one overwrites the last. Nothing is
    // lost by that, as the buttons belong to this screen as their parent.
    ButtonItem* unused = nullptr;
    ButtonItem* bet = nullptr;
    const Command commands[] = {
        {&board.doubleCommand(), QStringLiteral("DOUBLE"), 112, ButtonItem::Kind::Secondary,
         &unused},
        {&board.clearCommand(), QStringLiteral("CLEAR"), 104, ButtonItem::Kind::Secondary, &unused},
        {&board.repeatCommand(), QStringLiteral("REPEAT"), 112, ButtonItem::Kind::Secondary,
         &unused},
        {&board.betCommand(), QStringLiteral("BET"), 168, ButtonItem::Kind::Main, &bet},
        {&m_race.infoButton(), QStringLiteral("INFO"), 104, ButtonItem::Kind::Secondary, &m_info,
         false},
        {&round.settings().settingsButton(), QStringLiteral("SETTINGS"), 128,
         ButtonItem::Kind::Secondary, &m_settings, false},
    };
    x = 24;
    for (const Command& command : commands) {
        auto* button = new ButtonItem(command.action, command.text, QSizeF(command.width, 52),
                                      command.kind, this);
        // A board command is lit while it answers and the race's rule makes it active.
        if (command.boardCommand)
            button->setLitRule(ButtonItem::LitRule::WhileArmedAndOn);
        button->setPos(x, y);
        button->setObjectName(command.text);
        *command.slot = button;
        x += command.width + 8;
    }
    // Auto-bet hides Bet.
    followShown(bet, board.betCommand().shown);

    // The toggles and the claim box.
    y = 656;
    GameSettings& settings = round.settings();
    struct ToggleEntry {
        Toggle& toggle;
        QString label;
        qreal width;
    };
    const ToggleEntry toggles[] = {{settings.soundButton(), QStringLiteral("Sound"), 136},
                                   {settings.printButton(), QStringLiteral("Print"), 136},
                                   {settings.autoClaimButton(), QStringLiteral("Auto-claim"), 184}};
    x = 24;
    for (const ToggleEntry& entry : toggles) {
        auto* toggle = new ToggleItem(&entry.toggle, entry.label, QSizeF(entry.width, 56), this);
        toggle->setPos(x, y);
        toggle->setObjectName(entry.label);
        x += entry.width + 8;
    }
    // The claim box takes what the toggles leave. They end with x at 504, so it is 376 wide and
    // closes at 880, flush with the field panel. Wider toggles make it narrower.
    auto* claim = new ClaimBoxItem(m_claimBox, 880 - x, this);
    claim->setPos(x, y);
    claim->setObjectName(QStringLiteral("claimBox"));
}

void HorseRaceScreenView::buildRound() {
    GameRound& round = m_race.round();
    BettingBoard& board = round.board();
    // The clock inside its dial of 180 steps.
    auto* clock = new RoundClockItem(
        {round.clockText(), round.nextDraw()},
        {kClockPanel, QStringLiteral("TO THE RACE"), RoundClockItem::Arrangement::Dial, 64, 56},
        this);
    m_clock = clock->clock();
    clock->follow(round);

    // No pointer is kept, as the screen owns the item as its parent and the board's texts are
    // handed over here.
    new MoneyDisplayItem({board.balanceText(), board.totalBetText(), board.totalWinText()},
                         {kMoneyPanel, QStringLiteral("TOTAL WON"), 36}, this);
}

void HorseRaceScreenView::buildHistory() {
    auto* winner = makePanel(this, kWinnerPanel, QStringLiteral("winnerPanel"));
    addCaption(winner, QRectF(16, 6, 200, 16), QStringLiteral("LAST WINNER"));
    new LastWinnerItem(m_status, m_race.round().profile(), QSizeF(414, 80), winner);
    // Takes the item just created through the panel's child list, where the newest child of equal
    // height in the stack is last. Adding another child between these two lines would move that
    // one instead.
    winner->childItems().last()->setPos(16, 22);

    auto* history = makePanel(this, kHistoryPanel, QStringLiteral("historyPanel"));
    // Turns the left button back on for this panel, after makePanel turned all of them off. The
    // list inside accepts its own presses in either case.
    history->setAcceptedMouseButtons(Qt::LeftButton);
    addCaption(history, QRectF(16, 6, 200, 16), QStringLiteral("RECENT RACES"));
    // The 40 units are 30 above the list for the caption and 10 below it. The pane is thus 232
    // high and shows about five and a half rows, with the cut row hinting that more follow.
    m_history = new HistoryListItem(m_status, QSizeF(414, kHistoryPanel.height() - 40), history);
    m_history->setPos(16, 30);
}

void HorseRaceScreenView::buildOverlays() {
    GameRound& round = m_race.round();
    // The message box: one text for a moment, over the field.
    m_messageBox = new PanelItem(QRectF(0, 0, 560, 76), this);
    // Half the box's width of 560 is taken from the panel's middle at 452, which centres the box
    // over the field and not over the whole canvas.
    m_messageBox->setPos(kBoardPanel.center().x() - 280, 426);
    // Under the race: its own captions speak while it runs.
    m_messageBox->setZValue(150);
    m_messageBox->setObjectName(QStringLiteral("messageBox"));
    // The box lies partly over the tiles and the row of groups, so it takes no presses itself and
    // leaves them to the controls beneath.
    m_messageBox->setAcceptedMouseButtons(Qt::NoButton);
    m_messageBox->setVisible(false);
    m_messageText = new LabelItem(QRectF(16, 8, 528, 60), theme::uiFont(24, QFont::Bold),
                                  theme::textPrimary(), Qt::AlignCenter, m_messageBox);
    m_messageText->setObjectName(QStringLiteral("messageBoxText"));
    // Fires once for each start. Starting it again while it runs begins the full hold anew, which
    // showMessage relies on.
    m_messageHold.setSingleShot(true);
    m_messageHold.setInterval(motion::duration(kMessageBoxHoldMs));
    connect(&m_messageHold, &QTimer::timeout, this, [this] { fadeItem(m_messageBox, false); });
    // The tone is read from the box when its signal arrives, so the tone must already be set when
    // the text is announced. The colour is applied before the message becomes visible.
    connect(&round.messages().box, &MessageBox::shown, this,
            [this, box = &round.messages().box](const QString& text) {
                m_messageText->setColor(theme::messageColour(box->tone(), theme::textPrimary()));
                showMessage(text);
            });

    m_raceView = new RaceViewItem(m_race, round, this);
    // While the race covers the board, the board is not painted under it.
    QList<QGraphicsItem*> covered = childItems();
    // The race view must not be hidden along with the board, and the message box is shown and
    // hidden by its own timing, so both leave the list.
    covered.removeAll(m_raceView);
    covered.removeAll(m_messageBox);
    // Holds its own copy of the list with plain pointers. The listed children therefore have to
    // live as long as the screen, and an item added to the screen later is not hidden by a race.
    const auto followRace = [this, covered] {
        const bool racing = m_race.isRaceViewShown();
        for (QGraphicsItem* item : covered)
            item->setVisible(!racing);
    };
    connect(&m_race, &HorseRace::phaseChanged, this, followRace);
    // Run once by hand, since the signal reports later changes only and a race may already be
    // showing when the screen is built.
    followRace();

    // Created after the list of covered items was taken, so a race does not change its visibility.
    // It is centred on the whole canvas, header included.
    m_settingsPage = new SettingsPageItem(round.settings(), this);
    m_settingsPage->setPos((theme::kCanvasWidth - SettingsPageItem::kWidth) / 2,
                           (theme::kCanvasHeight - SettingsPageItem::kHeight) / 2);
}

// Shows a text at once, whatever state the box was left in by the message before it.
void HorseRaceScreenView::showMessage(const QString& text) {
    m_messageText->setText(text);
    // A fade may have left the box transparent, and making it visible alone would not bring it
    // back.
    m_messageBox->setOpacity(1.0);
    m_messageBox->setVisible(true);
    // Each show plays the appear animation again, also with the same text.
    auto* appear = new QPropertyAnimation(m_messageBox, "scale", m_messageBox);
    appear->setDuration(motion::duration(200));
    // OutBack runs a little past the end value and then settles, so the box briefly grows beyond
    // its full size.
    appear->setEasingCurve(QEasingCurve::OutBack);
    appear->setStartValue(0.85);
    appear->setEndValue(1.0);
    // Scaling works around the item's origin, which is its top left corner by default. With the
    // centre set, the box grows evenly to all sides.
    m_messageBox->setTransformOriginPoint(m_messageBox->rect().center());
    // The animation deletes itself when it ends, so repeated messages do not pile up finished ones
    // under the box, which is their parent.
    appear->start(QAbstractAnimation::DeleteWhenStopped);
    // A message that arrives during another's hold restarts the timer and so gets its full time on
    // screen.
    m_messageHold.start();
}

}  // namespace velmora::horserace
