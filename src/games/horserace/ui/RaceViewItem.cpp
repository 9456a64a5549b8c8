/*
 * Draws the whole race as child items over a track picture and keeps them in step with the race
 * model. The constructor builds the children once and connects the model's signals. A phase change
 * then decides what is visible and ends in a frame step, in which runners, captions and standings
 * compare the model with the values they last painted and repaint only on a difference. Artwork is
 * rendered into the shared cache during the intro. A snapshot request turns the stage into the
 * photo before the white flash starts.
 */
#include "games/horserace/ui/RaceViewItem.h"

#include <QBackingStore>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPropertyAnimation>

#include "engine/GameRound.h"
#include "games/horserace/HorseRace.h"
#include "games/horserace/ui/HorseArt.h"
#include "games/ui/RoundDisplays.h"
#include "ui/ArtworkCache.h"
#include "ui/ArtworkItem.h"
#include "ui/LabelItem.h"
#include "ui/Motion.h"
#include "ui/PanelItem.h"
#include "ui/Theme.h"

namespace velmora::horserace {

namespace {

// 8 units of a figure 200 wide, so 4% of the drawn width. RunnerItem::follow subtracts it, which
// puts the nose, not the picture's left edge, at the horse's track position.
constexpr qreal kNose = 8.0 * art::kFigureWidth / 200.0;  // the nose's x in a figure's box
constexpr qreal kPointer = 26;

// Plain leaves the switch for the final return. With no default label, a compiler can warn when a
// new state is added without a colour.
QColor pointerFill(PointerState state) {
    switch (state) {
        case PointerState::Leading:
            return theme::positive();
        case PointerState::Bet:
            return theme::gold();
        case PointerState::Plain:
            break;
    }
    return theme::textPrimary();
}

// An item that only paints through a function: a flash, a frame.
class FlashItem : public QGraphicsObject {
public:
    explicit FlashItem(QGraphicsItem* parent) : QGraphicsObject(parent) {
        setAcceptedMouseButtons(Qt::NoButton);
    }
    QRectF boundingRect() const override {
        return QRectF(0, 0, theme::kCanvasWidth, art::kViewHeight);
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        // The colour itself is plain white; the fading comes from the item's opacity, which
        // takeSnapshot animates.
        fillTranslucentRect(painter, boundingRect(), Qt::white);  // drawn fading
    }
};

// An empty item that only groups children.
class GroupItem : public QGraphicsObject {
public:
    explicit GroupItem(QGraphicsItem* parent) : QGraphicsObject(parent) {
        // Tells the scene that paint draws nothing, so the empty bounding rectangle does not
        // matter. Children are still drawn, and hiding or stacking this item takes them along.
        setFlag(ItemHasNoContents);
    }
    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

}  // namespace

// One runner on the track: its coloured figure at the frame of its running cycle, and its pointer
// with its number above the head.
class RunnerItem : public QGraphicsItem {
public:
    RunnerItem(HorseRace& race, int horse, QGraphicsItem* parent)
        : QGraphicsItem(parent), m_race(race), m_horse(horse) {
        setAcceptedMouseButtons(Qt::NoButton);
        // Twelve runners take 10 to 21, so a higher index covers a lower one where they overlap.
        // The range has to stay between the finish line at 5 and the closed doors at 30.
        setZValue(10 + horse);
    }
    // The halo of a leading runner is the highest thing painted: the disc starts at -30 and the
    // halo reaches 4 further, to -34, the top edge here. Painting outside this box would leave
    // traces when the runner moves.
    QRectF boundingRect() const override {
        return QRectF(0, -kPointer - 8, art::kFigureWidth, art::kFigureHeight + kPointer + 8);
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        paintArtwork(painter, art::kRunners, art::runnerElement(m_race.colourId(m_horse), m_frame),
                     QRectF(0, 0, art::kFigureWidth, art::kFigureHeight));
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF disc(6, -kPointer - 4, kPointer, kPointer);
        // Painted before the disc, which covers its middle and leaves a translucent ring 4 units
        // wide.
        if (m_state == PointerState::Leading) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(0x22, 0xC5, 0x5E, 90));
            painter->drawEllipse(disc.adjusted(-4, -4, 4, 4));
        }
        painter->setPen(QPen(QColor(0x0B, 0x14, 0x26), 2));
        painter->setBrush(pointerFill(m_state));
        painter->drawEllipse(disc);
        // The pointer's tip towards the head.
        const QPointF tip[3] = {QPointF(disc.center().x() - 5, disc.bottom() - 1),
                                QPointF(disc.center().x() + 5, disc.bottom() - 1),
                                QPointF(disc.center().x(), disc.bottom() + 6)};
        painter->drawPolygon(tip, 3);
        painter->setPen(m_state == PointerState::Plain ? QColor(0x11, 0x11, 0x11)
                                                       : QColor(0x0B, 0x14, 0x26));
        painter->setFont(theme::uiFont(theme::kLabelSize, QFont::Black));
        painter->drawText(disc, Qt::AlignCenter, QString::number(horseNumber(m_horse)));
    }
    // Moving an item already makes the scene redraw it in its new place, so update is needed only
    // when the picture itself changes, through a new stride frame or pointer state.
    void follow() {
        const int frame = m_race.figureFrame(m_horse);
        const PointerState state = m_race.pointer(m_horse);
        // The top is the baseline less the figure's height plus 4, so the box ends 4 units below
        // the lane's baseline.
        const QPointF at(art::screenX(m_race.horseX(m_horse)) - kNose,
                         art::laneBaseline(m_horse) - art::kFigureHeight + 4);
        if (at != pos())
            setPos(at);
        if (frame != m_frame || state != m_state) {
            m_frame = frame;
            m_state = state;
            update();
        }
    }

private:
    HorseRace& m_race;
    int m_horse;
    int m_frame = 0;
    PointerState m_state = PointerState::Plain;
};

// The live standings along the top of the race view: twelve places, each with the horse's
// number on its group's colour, its picture and its name.
class StandingsItem : public QGraphicsObject {
public:
    static constexpr qreal kCell = 106;
    static constexpr qreal kGap = 4;
    static constexpr qreal kHeight = 76;

    StandingsItem(HorseRace& race, QGraphicsItem* parent) : QGraphicsObject(parent), m_race(race) {
        setAcceptedMouseButtons(Qt::NoButton);
        // A copy of the order last drawn. follow compares it with the model to see whether a
        // repaint is due, and paint reads the order from here.
        m_rows = race.scoreboard().rows();
    }
    QRectF boundingRect() const override {
        // Twelve cells of 106 and eleven gaps of 4 make 1316 units, the width by which the race
        // view centres the strip.
        return QRectF(0, 0, kHorseCount * kCell + (kHorseCount - 1) * kGap, kHeight);
    }
    void follow() {
        if (m_rows != m_race.scoreboard().rows()) {
            m_rows = m_race.scoreboard().rows();
            update();
        }
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);
        for (int row = 0; row < kHorseCount; ++row) {
            const int horse = m_rows[std::size_t(row)];
            const QRectF cell(row * (kCell + kGap), 0, kCell, kHeight);
            painter->setPen(
                QPen(row == 0 ? theme::gold() : QColor(0xFF, 0xFF, 0xFF, 60), row == 0 ? 3 : 1));
            painter->setBrush(isRedHorse(horse) ? QColor(0xB3, 0x1E, 0x04)
                                                : QColor(0x14, 0x14, 0x18));
            painter->drawRoundedRect(cell.adjusted(1, 1, -1, -1), 8, 8);
            // Place at the top left, number disc at the top right.
            painter->setPen(theme::textSecondary());
            painter->setFont(theme::uiFont(theme::kLabelSize, QFont::Bold));
            painter->drawText(QRectF(cell.left() + 8, cell.top() + 4, 30, 20),
                              Qt::AlignLeft | Qt::AlignVCenter, QString::number(row + 1));
            const QRectF disc(cell.right() - 32, cell.top() + 5, 26, 26);
            painter->setPen(QPen(Qt::white, 1.5));
            painter->setBrush(art::groupColour(horse));
            painter->drawEllipse(disc);
            painter->setPen(Qt::white);
            painter->setFont(theme::uiFont(theme::kLabelSize, QFont::Black));
            painter->drawText(disc, Qt::AlignCenter, QString::number(horseNumber(horse)));
            // The figure ends at 52 (14 + 38), where the name's band begins (76 - 24). The 54 by
            // 38 box is also a size that warmArtwork prepares, so the two have to change together.
            paintArtwork(painter, art::kRunners, art::runnerElement(horse, 0),
                         QRectF(cell.left() + 6, cell.top() + 14, 54, 38));
            painter->setPen(theme::textPrimary());
            // The names in the condensed figure face: the longest fits a cell at 20 units.
            painter->setFont(theme::figureFont(20));
            painter->drawText(QRectF(cell.left() + 4, cell.bottom() - 24, cell.width() - 8, 22),
                              Qt::AlignCenter, horseName(horse));
        }
    }

private:
    HorseRace& m_race;
    std::array<int, kHorseCount> m_rows{};
};

// The race view's captions: the draw announced in the intro, the wait at the gates, the winner
// home at the finish.
class RaceCaptionItem : public QGraphicsObject {
public:
    RaceCaptionItem(HorseRace& race, QGraphicsItem* parent)
        : QGraphicsObject(parent), m_race(race) {
        setAcceptedMouseButtons(Qt::NoButton);
    }
    // Centred on the origin, so setPos places the middle of the caption and the band widens to
    // both sides.
    QRectF boundingRect() const override { return QRectF(-360, -44, 720, 88); }
    void follow() {
        const double progress = m_race.phaseProgress();
        if (progress != m_progress || m_race.phase() != m_phase) {
            m_progress = progress;
            m_phase = m_race.phase();
            update();
        }
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        QString title;
        QString line;
        QColor accent = theme::gold();
        qreal shown = 1;
        switch (m_phase) {
            case RacePhase::Intro:
                title = QStringLiteral("RACE ") + m_race.drawTimeCaption();
                line = m_progress < 0.6 ? QStringLiteral("The runners are going in")
                                        : QStringLiteral("They're under starter's orders");
                // Fades in over the first quarter of the phase: progress 0.1 gives 0.4, and from
                // 0.25 on the value stays at 1.
                shown = std::min(1.0, m_progress * 4);
                break;
            case RacePhase::AtTheGates:
                title = QStringLiteral("AT THE GATES");
                line = QStringLiteral("Waiting for the result of the draw");
                accent = theme::information();
                break;
            case RacePhase::Finishing: {
                const int winner = m_race.course().winner();
                title = QStringLiteral("WINNER No. %1").arg(horseNumber(winner));
                line = horseName(winner);
                shown = std::min(1.0, m_progress * 5);
                break;
            }
            // The other phases have no caption, so nothing is painted although the item itself is
            // not hidden.
            default:
                return;
        }
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setOpacity(shown);
        // The band widens as it fades in: 468 units at 0.4, 720 at 1.
        const qreal width = 300 + 420 * shown;
        const QRectF band(-width / 2, -40, width, 80);
        painter->setPen(QPen(accent, 3));
        painter->setBrush(QColor(0x0B, 0x14, 0x26, 235));
        painter->drawRoundedRect(band, 14, 14);
        painter->setPen(accent);
        painter->setFont(theme::figureFont(40));
        painter->drawText(QRectF(band.left(), band.top() + 2, band.width(), 44), Qt::AlignCenter,
                          title);
        painter->setPen(theme::textPrimary());
        painter->setFont(theme::uiFont(theme::kBodySize, QFont::DemiBold));
        painter->drawText(QRectF(band.left(), band.top() + 46, band.width(), 28), Qt::AlignCenter,
                          line);
    }

private:
    HorseRace& m_race;
    RacePhase m_phase = RacePhase::Hidden;
    // Differs from any progress of 0 or more, so the first follow stores the model's values and
    // repaints.
    double m_progress = -1;
};

// The photo area: the print frame with the snapshot of the finish inside.
class PhotoItem : public QGraphicsObject {
public:
    static constexpr qreal kWidth = 444;
    static constexpr qreal kHeight = 294;

    explicit PhotoItem(QGraphicsItem* parent) : QGraphicsObject(parent) {
        setAcceptedMouseButtons(Qt::NoButton);
    }
    // The 6 extra units each way give 450 by 300, the size at which the frame is painted.
    QRectF boundingRect() const override { return QRectF(0, 0, kWidth + 6, kHeight + 6); }
    void setPhoto(const QImage& image) {
        m_photo = image;
        update();
    }
    const QImage& photo() const { return m_photo; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        paintArtwork(painter, art::kPhoto, QStringLiteral("photo_frame"), QRectF(0, 0, 450, 300));
        const QRectF window(16, 16, 412, 232);
        // Null before the first photo and after a removal; then the frame and its caption stand
        // alone. An image is stretched to the window whatever its own proportions.
        if (!m_photo.isNull()) {
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(window, m_photo);
        }
        painter->setPen(theme::textPrimary());
        painter->setFont(theme::uiFont(theme::kLabelSize, QFont::Bold));
        painter->drawText(QRectF(64, 256, 360, 28), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("PHOTO FINISH"));
    }

private:
    QImage m_photo;
};

// Children come first, then connections, then the model's present state, because the follow
// functions use the children without null checks. Stacking runs from the finish line (5) through
// runners, doors (30), standings (40), captions (45), result board (60), photo (61) and win (80)
// to the flash (100). This item is the parent of them all, so the raw pointers need no deletion of
// their own.
RaceViewItem::RaceViewItem(HorseRace& race, GameRound& round, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_race(race), m_round(round) {
    setObjectName(QStringLiteral("raceView"));
    setPos(0, art::kViewTop);
    setZValue(200);
    // The race covers the board: presses under it go nowhere.
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);

    auto* track = new ArtworkItem(art::kTrack, QString(),
                                  QRectF(0, 0, theme::kCanvasWidth, art::kViewHeight), this);
    Q_UNUSED(track);
    // Placed through the same screenX mapping as the runners, so stalls and horses share one
    // horizontal scale.
    const QRectF gate(art::screenX(1000) - 14, art::kLaneTop - 12, 150, 448);
    m_gateOpen = new ArtworkItem(art::kGates, QStringLiteral("gate_open"), gate, this);
    m_gateClosed = new ArtworkItem(art::kGates, QStringLiteral("gate_closed"), gate, this);
    m_gateClosed->setZValue(30);  // the doors stand in front of the runners until they open
    m_finish = new ArtworkItem(art::kFinish, QStringLiteral("finish_line"),
                               QRectF(0, art::kLaneTop - 56, 60, 460), this);
    m_finish->setZValue(5);

    for (int horse = 0; horse < kHorseCount; ++horse) {
        auto* runner = new RunnerItem(race, horse, this);
        // Appended in index order, so the position in the list is the horse index that runner()
        // takes.
        m_runners.append(runner);
    }

    m_standings = new StandingsItem(race, this);
    m_standings->setPos((theme::kCanvasWidth - m_standings->boundingRect().width()) / 2, 10);
    m_standings->setZValue(40);
    m_standings->setObjectName(QStringLiteral("standings"));

    m_caption = new RaceCaptionItem(race, this);
    m_caption->setPos(760, 330);
    m_caption->setZValue(45);

    // After the race: the result board and the photo beside it, the win over both.
    m_board = new GroupItem(this);
    m_board->setObjectName(QStringLiteral("resultBoard"));
    m_board->setZValue(60);
    new ArtworkItem(art::kBoard, QStringLiteral("result_board"), QRectF(110, 130, 560, 360),
                    m_board);
    auto* heading = new LabelItem(QRectF(250, 136, 280, 34), theme::figureFont(30),
                                  theme::textPrimary(), Qt::AlignCenter, m_board);
    heading->setText(QStringLiteral("WINNER"));
    // Figure 0 only fills the place until fillResultBoard puts the winner's picture here.
    m_winnerPicture = new ArtworkItem(art::kRunners, art::runnerElement(0, 0),
                                      QRectF(150, 206, 228, 160), m_board);
    m_winnerNumber = new LabelItem(QRectF(396, 206, 240, 96), theme::figureFont(104), theme::gold(),
                                   Qt::AlignCenter, m_board);
    m_winnerNumber->setObjectName(QStringLiteral("winnerNumber"));
    m_winnerName = new LabelItem(QRectF(140, 380, 500, 44), theme::figureFont(40),
                                 theme::textPrimary(), Qt::AlignCenter, m_board);
    m_winnerName->setObjectName(QStringLiteral("winnerName"));
    m_winnerTime = new LabelItem(QRectF(140, 424, 500, 28), theme::uiFont(theme::kBodySize),
                                 theme::textSecondary(), Qt::AlignCenter, m_board);
    m_photo = new PhotoItem(this);
    m_photo->setPos(720, 160);
    m_photo->setZValue(61);
    m_photo->setObjectName(QStringLiteral("photoArea"));

    // The win over the result board and the photo, the race dimmed behind it.
    m_winPopup = new WinPopupItem(round.winPopup(), round.winPopupAmount(),
                                  {QPointF(theme::kCanvasWidth / 2.0, 330),
                                   QRectF(0, 0, theme::kCanvasWidth, art::kViewHeight)},
                                  this);
    m_winPopup->setZValue(80);

    m_flash = new FlashItem(this);
    m_flash->setZValue(100);
    m_flash->setVisible(false);

    connect(&race, &HorseRace::phaseChanged, this, &RaceViewItem::followPhase);
    connect(&race, &HorseRace::frameAdvanced, this, &RaceViewItem::followFrame);
    // The runners follow too, since their pointers are read from the model and can change with the
    // order.
    connect(&race, &HorseRace::scoreboardUpdated, this, [this] {
        m_standings->follow();
        for (RunnerItem* runner : std::as_const(m_runners))
            runner->follow();
    });
    connect(&race, &HorseRace::snapshotWanted, this, &RaceViewItem::takeSnapshot);
    connect(&race, &HorseRace::photoRemoved, this, [this] { m_photo->setPhoto(QImage()); });
    connect(&race.photoArea(), &Visibility::shownChanged, m_photo,
            [this](bool shown) { m_photo->setVisible(shown); });
    // The board is filled before it becomes visible, so the winner's details are in place when it
    // appears.
    connect(&race.resultBoard(), &Visibility::shownChanged, this, [this](bool shown) {
        if (shown)
            fillResultBoard();
        m_board->setVisible(shown);
    });
    // A change signal says nothing about the state at construction, so it is read once here;
    // followPhase does the same for the rest.
    m_photo->setVisible(race.photoArea().isShown());
    m_board->setVisible(race.resultBoard().isShown());
    followPhase();
}

QRectF RaceViewItem::boundingRect() const {
    return QRectF(0, 0, theme::kCanvasWidth, art::kViewHeight);
}

void RaceViewItem::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

QGraphicsObject* RaceViewItem::photoArea() const {
    return m_photo;
}

const QImage& RaceViewItem::photo() const {
    return m_photo->photo();
}

// Applies what depends on the phase, then runs one frame step, so positions and captions are right
// at once and not just at the next frame.
void RaceViewItem::followPhase() {
    const RacePhase phase = m_race.phase();
    setVisible(phase != RacePhase::Hidden);
    // Names the two phases before the start, so every other phase shows the open gate. Hidden is
    // among them, but then the whole view is invisible.
    const bool running = phase != RacePhase::Intro && phase != RacePhase::AtTheGates;
    m_gateClosed->setVisible(!running);
    m_gateOpen->setVisible(running);
    m_standings->setVisible(m_race.isScoreboardShown() || phase == RacePhase::Intro ||
                            phase == RacePhase::AtTheGates);
    // In the intro and at the gates the strip can be visible while the scoreboard is not shown;
    // opacity 0 then keeps it out of sight.
    m_standings->setOpacity(m_race.isScoreboardShown() ? 1.0 : 0.0);
    for (RunnerItem* runner : std::as_const(m_runners))
        runner->setVisible(m_race.areHorsesShown());
    // The artwork is 60 units wide, so 30 less centres it on the finish. The course is asked at
    // each phase change, not at each frame.
    m_finish->setX(art::screenX(m_race.course().finishX()) - 30);
    if (phase == RacePhase::Intro)
        warmArtwork();
    followFrame();
}

void RaceViewItem::followFrame() {
    for (RunnerItem* runner : std::as_const(m_runners))
        runner->follow();
    m_caption->follow();
    m_standings->follow();
}

// A pixmap helps only if its size equals the size painted later, so design sizes are multiplied by
// the first view's horizontal scale, or by 1 without a view. At 0.75 the 450 by 300 frame is
// requested as 338 by 225.
void RaceViewItem::warmArtwork() {
    // Every figure and frame the run will paint, rendered now at the size the screen shows them,
    // so no frame of the run waits on SVG.
    qreal scale = 1;
    if (scene() && !scene()->views().isEmpty())
        scale = scene()->views().first()->transform().m11();
    const QSize size(qRound(art::kFigureWidth * scale), qRound(art::kFigureHeight * scale));
    // Runners choose their element by colourId and not by index, so this loop goes through the
    // colours, each with every stride frame.
    for (int colour = 0; colour < kHorseCount; ++colour) {
        for (int frame = 0; frame < HorseRace::kStrideFrames; ++frame)
            ArtworkCache::shared().pixmap(art::kRunners, art::runnerElement(colour, frame), size);
    }
    // And what the finish shows: the photo's frame, and the result board's small figures.
    ArtworkCache::shared().pixmap(art::kPhoto, QStringLiteral("photo_frame"),
                                  QSize(qRound(450 * scale), qRound(300 * scale)));
    const QSize boardFigure(qRound(54 * scale), qRound(38 * scale));
    for (int horse = 0; horse < kHorseCount; ++horse)
        ArtworkCache::shared().pixmap(art::kRunners, art::runnerElement(horse, 0), boardFigure);
}

// Gets the stage as an image, shrinks it, hands it to the photo and only then starts the flash.
// Without a scene it returns early and the previous photo stays.
void RaceViewItem::takeSnapshot() {
    if (!scene())
        return;
    // The whole stage at the size it is painted on the screen, so every drawing comes from the
    // artwork already rendered for it, then made small. Through the view, so each item's cached
    // look is copied: a render of the bare scene would draw every item again, into caches of its
    // own that would outlive the photo.
    QGraphicsView* view = scene()->views().isEmpty() ? nullptr : scene()->views().first();
    // Pixel for pixel as on the screen: any other scale would draw every cached look anew.
    const QRect onScreen =
        view ? view->viewport()->rect() : QRect(0, 0, theme::kCanvasWidth, theme::kCanvasHeight);
    // The frame on the screen is the stage as it stands: copied from the window's backing store
    // where it is an image in memory, rendered again only where it is not.
    QImage stage;
    if (view && view->isVisible() && view->window()->backingStore()) {
        // Null when the window is not painted into a QImage; stage then stays null and is rendered
        // below.
        auto* shown = dynamic_cast<QImage*>(view->window()->backingStore()->paintDevice());
        // The viewport's place in its window: at (0, 30) with 1280 by 720 it covers rows 30 to
        // 749. The containment test is needed because QImage::copy does not fail outside the image
        // but fills the missing part.
        const QRect area(view->viewport()->mapTo(view->window(), QPoint(0, 0)), onScreen.size());
        if (shown && QRect(QPoint(0, 0), shown->size()).contains(area))
            stage = shown->copy(area);
    }
    if (stage.isNull()) {
        stage = QImage(onScreen.size(), QImage::Format_RGB32);
        // A new QImage holds uninitialised memory; whatever no item covers keeps this colour.
        stage.fill(theme::backgroundDeep());
        // Confined to this block so that painting has ended before the image is scaled.
        QPainter painter(&stage);
        if (view)
            view->render(&painter, QRectF(onScreen), onScreen);
        else
            scene()->render(&painter, QRectF(onScreen),
                            QRectF(0, 0, theme::kCanvasWidth, theme::kCanvasHeight));
    }
    const QSize size(qRound(theme::kCanvasWidth * HorseRace::kPhotoScale),
                     qRound(theme::kCanvasHeight * HorseRace::kPhotoScale));
    const QImage image = stage.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_photo->setPhoto(image);
    // The camera's flash, after the picture.
    m_flash->setOpacity(0.85);
    m_flash->setVisible(true);
    // No start value is set, so the fade begins at the current opacity; that is why 0.85 is set
    // first. The animation deletes itself when it stops.
    auto* fade = new QPropertyAnimation(m_flash, "opacity", m_flash);
    fade->setDuration(motion::duration(400));
    fade->setEasingCurve(QEasingCurve::OutCubic);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, m_flash, [this] { m_flash->setVisible(false); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// An index that is no horse leaves the board's contents as they were.
void RaceViewItem::fillResultBoard() {
    const int winner = m_race.resultWinner();
    if (!isHorse(winner))
        return;
    // Deleting a graphics item also removes it from its parent and scene. The new picture is the
    // board's last child, so among equal z values it is drawn above the board's artwork.
    delete m_winnerPicture;
    m_winnerPicture = new ArtworkItem(art::kRunners, art::runnerElement(winner, 0),
                                      QRectF(150, 206, 228, 160), m_board);
    m_winnerNumber->setText(QString::number(horseNumber(winner)));
    m_winnerNumber->setColor(isRedHorse(winner) ? art::groupColour(winner) : theme::textPrimary());
    m_winnerName->setText(horseName(winner));
    // Without a draw time the line stays blank, so the prefix never stands alone.
    m_winnerTime->setText(m_race.drawTimeCaption().isEmpty()
                              ? QString()
                              : QStringLiteral("Race of ") + m_race.drawTimeCaption());
}

}  // namespace velmora::horserace
