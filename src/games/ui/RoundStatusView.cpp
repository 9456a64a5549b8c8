/*
 * Lays out a round's status as panels: the closing clock with its time bar, three key figures and
 * a scrollable strip of recent draws. The constructor builds the panels as children and connects
 * them to the model, so the view paints nothing itself. Bound labels follow their texts, the
 * clock's colour and bar follow signals, and the last-result chip and the strip read the model
 * again at each paint. Chip and strip hold the model and profile by reference, so both must
 * outlive them.
 */
#include "games/ui/RoundStatusView.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "base/GameProfile.h"
#include "engine/GameRoundStatusModel.h"
#include "games/ui/RoundDisplays.h"
#include "ui/LabelItem.h"
#include "ui/PanelItem.h"
#include "ui/Theme.h"
#include "ui/TimeBarItem.h"

namespace velmora {

namespace {

// Layout on the canvas, below the 96-unit header.
constexpr QRectF kClockPanel(24, 120, 648, 320);
// Starts 24 units right of the clock panel (24 + 648 + 24) and ends at 696 + 646 = 1342, the right
// edge of the history panel.
constexpr qreal kFigureX = 696;
constexpr qreal kFigureWidth = 646;
constexpr qreal kFigureHeight = 96;
constexpr QRectF kHistoryPanel(24, 464, 1318, 280);

// History chips.
constexpr qreal kChipPitch = 80;
// Eight units less than the pitch, which is the gap between neighbouring columns.
constexpr qreal kChipWidth = 72;
constexpr qreal kChipDiameter = 64;

// The face of a result: the horse race shows its red horses red and the others black, the other
// games one face for every number.
QColor chipFill(const GameProfile& profile, int position) {
    // The profile's first group is taken as the red horses. A position of -1 means the index is
    // not known and gets the plain face; the empty test must come before first(), which needs a
    // non-empty list.
    if (profile.screen == Screen::HorseRaceGame && position >= 0 && !profile.groups.isEmpty())
        return profile.groups.first().positions.contains(position) ? theme::closingRed()
                                                                   : QColor(0x11, 0x18, 0x27);
    return theme::fieldFill();
}

void paintChip(QPainter* painter, const QRectF& circle, const QString& number, const QColor& fill,
               bool highlighted) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(fill);
    painter->setPen(QPen(highlighted ? theme::gold() : theme::panelBorder(), highlighted ? 3 : 2));
    // The inset of 1.5 is half the widest pen, so even a highlighted edge stays inside the given
    // rect. LastResultChip relies on this, as its bounding rect is that rect with no margin.
    painter->drawEllipse(circle.adjusted(1.5, 1.5, -1.5, -1.5));
    painter->setPen(theme::textPrimary());
    painter->setFont(theme::figureFont(int(circle.height() * 0.62)));
    painter->drawText(circle.translated(0, 2), Qt::AlignCenter, number);
}

// Captions of the round's panels, a size above the header's.
void caption(const QRectF& rect, const QString& text, QGraphicsItem* parent,
             Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    addCaption(parent, rect, text, theme::kLabelSize, alignment);
}

// The last result as one chip.
class LastResultChip : public QGraphicsObject {
public:
    LastResultChip(GameRoundStatusModel& model, const GameProfile& profile, const QRectF& rect,
                   QGraphicsItem* parent)
        : QGraphicsObject(parent), m_model(model), m_profile(profile), m_rect(rect) {
        // The text and the history are separate signals and either can change the face, so both
        // ask for a repaint.
        connect(&model.lastResult(), &TextValue::textChanged, this, [this] { update(); });
        connect(&model, &GameRoundStatusModel::historyChanged, this, [this] { update(); });
    }
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QList<HistoryRow>& rows = m_model.history();
        // The newest draw is the last result; its row knows the board index for the face.
        int position = -1;
        // The row's index counts only if its number matches the text. Should the text already say
        // 7 while the first row is still 12, the chip gets the plain face until historyChanged
        // brings the row for 7.
        if (!rows.isEmpty() && rows.first().number == m_model.lastResult().text())
            position = rows.first().position;
        paintChip(painter, m_rect, m_model.lastResult().text(), chipFill(m_profile, position),
                  true);
    }

private:
    GameRoundStatusModel& m_model;
    const GameProfile& m_profile;
    QRectF m_rect;
};

}  // namespace

RoundStatusView::RoundStatusView(GameRoundStatusModel& model, const GameProfile& profile,
                                 QGraphicsItem* parent)
    : QGraphicsObject(parent) {
    // Tells Qt to skip this item's paint(); the child panels are still drawn.
    setFlag(ItemHasNoContents);

    // Round clock.
    auto* clockPanel = new PanelItem(QRectF(QPointF(), kClockPanel.size()), this);
    clockPanel->setPos(kClockPanel.topLeft());
    clockPanel->setObjectName(QStringLiteral("clockPanel"));
    caption(QRectF(24, 24, 300, 24), QStringLiteral("ROUND CLOSES IN"), clockPanel);
    caption(QRectF(324, 24, 300, 24), QStringLiteral("ROUND OF %1 S").arg(profile.roundSeconds),
            clockPanel, Qt::AlignRight | Qt::AlignVCenter);
    // The colour is passed in here because clockColourChanged reports later changes only.
    m_clock = new LabelItem(QRectF(24, 56, 600, 192), theme::figureFont(176),
                            RoundClockItem::figureColour(model.clockColour()), Qt::AlignCenter,
                            clockPanel);
    m_clock->bind(&model.clock());
    m_clock->setObjectName(QStringLiteral("roundClock"));
    // The label is the connection's context object, so the connection ends when the label is
    // destroyed and the captured pointer is not used after that.
    connect(&model, &GameRoundStatusModel::clockColourChanged, m_clock,
            [label = m_clock](ClockColour colour) {
                label->setColor(RoundClockItem::figureColour(colour));
            });
    // The share of the round still to run.
    auto* bar = new TimeBarItem(QSizeF(600, 16), TimeBarItem::Shape::Bar, clockPanel);
    bar->setPos(24, 264);
    bar->setObjectName(QStringLiteral("timeBar"));
    // Reads share and colour together, so the bar does not depend on clockColourChanged. It is
    // called once below to fill the bar before the first update.
    const auto followBar = [bar, &model] {
        bar->setShare(model.timeLeftShare());
        bar->setFillColour(RoundClockItem::barColour(model.clockColour()));
    };
    connect(&model, &GameRoundStatusModel::clockUpdated, bar, followBar);
    followBar();

    // Key figures.
    struct Figure {
        QString caption;
        TextValue* value;
        QColor colour;
        QString name;
    };
    // Each entry points at the model's own value; the address serves for binding and to tell the
    // last result apart.
    const QList<Figure> figures{
        {QStringLiteral("BALANCE"), &model.balance(), theme::gold(), QStringLiteral("balance")},
        {QStringLiteral("NEXT DRAW"), &model.nextDraw(), theme::textPrimary(),
         QStringLiteral("nextDraw")},
        {QStringLiteral("LAST RESULT"), &model.lastResult(), theme::textPrimary(),
         QStringLiteral("lastResult")},
    };
    qreal y = kClockPanel.top();
    for (const Figure& figure : figures) {
        auto* panel = new PanelItem(QRectF(0, 0, kFigureWidth, kFigureHeight), this);
        panel->setPos(kFigureX, y);
        caption(QRectF(24, 0, 240, kFigureHeight), figure.caption, panel);
        // Recognised by address, not by caption, so the wording can change without turning the
        // chip back into a label.
        if (figure.value == &model.lastResult()) {
            auto* chip = new LastResultChip(
                model, profile, QRectF(kFigureWidth - 24 - 72, (kFigureHeight - 72) / 2, 72, 72),
                panel);
            chip->setObjectName(figure.name);
        } else {
            // Ends 24 units before the panel's edge (264 + 358 = 622), level with the right side
            // of the chip.
            auto* value =
                new LabelItem(QRectF(264, 8, kFigureWidth - 264 - 24, 80), theme::figureFont(64),
                              figure.colour, Qt::AlignRight | Qt::AlignVCenter, panel);
            value->bind(figure.value);
            value->setObjectName(figure.name);
        }
        // A step of 112 puts the panels at 120, 232 and 344; the third ends at 440, level with the
        // bottom of the clock panel. A fourth figure would run into the history panel at 464.
        y += kFigureHeight + 16;
    }

    // Recent draws.
    auto* history = new PanelItem(QRectF(QPointF(), kHistoryPanel.size()), this);
    history->setPos(kHistoryPanel.topLeft());
    caption(QRectF(24, 24, 400, 24), QStringLiteral("RECENT DRAWS"), history);
    caption(QRectF(kHistoryPanel.width() - 24 - 400, 24, 400, 24), QStringLiteral("NEWEST FIRST"),
            history, Qt::AlignRight | Qt::AlignVCenter);
    // The strip is 1318 - 48 = 1270 wide. Fifteen chips need 1192 and fit; sixteen need 1272, so
    // scrolling starts there.
    m_strip =
        new HistoryStripItem(model, profile, QSizeF(kHistoryPanel.width() - 48, 184), history);
    m_strip->setPos(24, 64);
    m_strip->setObjectName(QStringLiteral("historyStrip"));
}

QRectF RoundStatusView::boundingRect() const {
    // The union also spans the key figures, since the history panel reaches as far right as they
    // do.
    return kClockPanel.united(kHistoryPanel);
}

HistoryStripItem::HistoryStripItem(GameRoundStatusModel& model, const GameProfile& profile,
                                   const QSizeF& size, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_model(model), m_profile(profile), m_size(size) {
    // Cuts off columns that are scrolled partly out, which paint() still draws in full.
    setFlag(ItemClipsToShape);
    setAcceptedMouseButtons(Qt::LeftButton);
    // A new draw brings the strip back to its newest end. The separate update() is needed because
    // scrollTo() does nothing when the offset is already 0, though the rows have changed.
    connect(&model, &GameRoundStatusModel::historyChanged, this, [this] {
        scrollTo(0);
        update();
    });
}

int HistoryStripItem::chipCount() const {
    return int(m_model.history().size());
}

qreal HistoryStripItem::contentWidth() const {
    // The last chip has no gap after it: three chips take 3 * 80 - 8 = 232. Without the test an
    // empty history would give -8.
    return chipCount() > 0 ? chipCount() * kChipPitch - (kChipPitch - kChipWidth) : 0;
}

void HistoryStripItem::scrollTo(qreal offset) {
    // The floor of 0 keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow. Twenty chips are 1592 wide, so a 1270 strip scrolls to 322 at most and a request
    // for 400 ends there.
    const qreal most = std::max<qreal>(0, contentWidth() - m_size.width());
    const qreal clamped = std::clamp<qreal>(offset, 0, most);
    // Pulling further at either end leaves the offset as it is and costs no repaint.
    if (clamped != m_offset) {
        m_offset = clamped;
        update();
    }
}

void HistoryStripItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QList<HistoryRow>& rows = m_model.history();
    if (rows.isEmpty()) {
        painter->setPen(theme::textSecondary());
        painter->setFont(theme::uiFont(theme::kBodySize));
        painter->drawText(boundingRect(), Qt::AlignCenter, QStringLiteral("No draws yet"));
        return;
    }
    const QFont bonusFont = theme::uiFont(theme::kLabelSize, QFont::Bold);
    const QFont timeFont = theme::uiFont(theme::kLabelSize, QFont::Medium);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const qreal x = i * kChipPitch - m_offset;
        // Skips columns wholly outside the strip. At offset 160, chip 1 spans -80 to -8 and is
        // skipped, while chip 2 starts at 0 and is drawn.
        if (x + kChipWidth < 0 || x > m_size.width())
            continue;
        const HistoryRow& row = rows.at(i);
        const QRectF column(x, 0, kChipWidth, m_size.height());
        // Painted first so that the tint lies under the chip and texts of its column.
        if (row.isNewest) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(0xF5, 0xB7, 0x00, 28));
            painter->drawRoundedRect(column, theme::kControlRadius, theme::kControlRadius);
        }
        // The column is stacked by fixed heights: chip 16 to 80, bonus 96 to 120, time 128 to 152,
        // and the newest mark 152 to 176. A strip lower than 176 would cut the last row.
        const QRectF circle(x + (kChipWidth - kChipDiameter) / 2, 16, kChipDiameter, kChipDiameter);
        paintChip(painter, circle, row.number, chipFill(m_profile, row.position), row.isNewest);
        if (!row.bonus.isEmpty()) {
            // A real bonus is a gold pill; a game that also writes "1X" gets an outline there.
            const QRectF pill(x + 8, 96, kChipWidth - 16, 24);
            if (row.isBonus) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(theme::gold());
            } else {
                painter->setPen(QPen(theme::panelBorder(), 2));
                painter->setBrush(Qt::NoBrush);
            }
            painter->drawRoundedRect(pill.adjusted(1, 1, -1, -1), 11, 11);
            painter->setPen(row.isBonus ? theme::onGold() : theme::textSecondary());
            painter->setFont(bonusFont);
            painter->drawText(pill, Qt::AlignCenter, row.bonus);
        }
        painter->setPen(row.isNewest ? theme::textPrimary() : theme::textSecondary());
        painter->setFont(timeFont);
        painter->drawText(QRectF(x, 128, kChipWidth, 24), Qt::AlignCenter, row.time);
        if (row.isNewest) {
            painter->setPen(theme::gold());
            painter->setFont(theme::uiFont(theme::kLabelSize, QFont::Bold));
            painter->drawText(QRectF(x, 152, kChipWidth, 24), Qt::AlignCenter,
                              QStringLiteral("LATEST"));
        }
    }
}

void HistoryStripItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // The press point and the offset at that moment are the fixed base for the whole drag.
    // Accepting the press makes the strip the mouse grabber, so the moves that follow arrive here.
    m_pressX = event->pos().x();
    m_pressOffset = m_offset;
    event->accept();
}

void HistoryStripItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    // Measured from the press, not from the previous move, so no error adds up and the content
    // follows the pointer. Pressed at 300 with offset 80 and moved to 250, the offset becomes 80 +
    // 50 = 130.
    scrollTo(m_pressOffset - (event->pos().x() - m_pressX));
}

void HistoryStripItem::wheelEvent(QGraphicsSceneWheelEvent* event) {
    // A usual wheel notch reports 120, which scrolls 60 units; turning the wheel up lowers the
    // offset, towards the newest draw.
    scrollTo(m_offset - event->delta() / 2.0);
    event->accept();
}

}  // namespace velmora
