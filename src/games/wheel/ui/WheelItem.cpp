/*
 * Draws a WheelSpin as a stack of child items and keeps them in step with it. The constructor
 * builds the children and connects the model's angle, frame and display signals to refresh, which
 * reads the model again and sets angles, visibility, scale and opacity from it. When a spin
 * starts, prepareStop readies the artwork that the stop will need, using the same drawings and
 * rectangles the centre items later paint with. The two centre items look up their number or
 * multiplier only while painting, so refresh has to ask for their repaint.
 */
#include "games/wheel/ui/WheelItem.h"

#include <QEasingCurve>
#include <QPainter>
#include <cmath>

#include "games/wheel/WheelSpin.h"
#include "games/wheel/ui/TurningArtworkItem.h"
#include "ui/ArtworkCache.h"
#include "ui/ArtworkItem.h"
#include "ui/LabelItem.h"
#include "ui/Theme.h"

namespace velmora::wheel {

namespace {

const QString kWheelArt = QStringLiteral(":/assets/wheel/wheel.svg");

// How far the pop of an appearing display has come: overshoots a little, then settles.
qreal popScale(double progress) {
    // Runs from 0.6 at progress 0 to 1.0 at progress 1. With Qt's default overshoot the curve
    // peaks near 1.1, so the scale briefly reaches about 0.6 + 0.4 * 1.1 = 1.04 before it settles.
    return 0.6 + 0.4 * QEasingCurve(QEasingCurve::OutBack).valueForProgress(progress);
}

}  // namespace

// The centre result: a disc with the drawn number.
class CentreResultItem : public QGraphicsObject {
public:
    CentreResultItem(WheelSpin& spin, QGraphicsItem* parent)
        : QGraphicsObject(parent), m_spin(spin) {
        setObjectName(QStringLiteral("centreResult"));
    }
    // Six units wider than the disc on each side, in the item's own coordinates. The pop scales
    // the bounds together with the disc, so they still enclose it at the overshoot.
    QRectF boundingRect() const override { return QRectF(-90, -90, 180, 180); }
    void prepare() const {
        prepareArtwork(*this, kArt, QString(), kDisc, QSizeF(scale(), scale()));
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        // The disc pops in: its pixmap is the resting size's, scaled by the painter.
        paintAnimatedArtwork(painter, kArt, QString(), kDisc, QSizeF(scale(), scale()));
        painter->setFont(theme::uiFont(104, QFont::Black));
        painter->setPen(theme::backgroundDeep());
        painter->drawText(QRectF(-84, -84, 168, 168), Qt::AlignCenter,
                          m_spin.centreResultText().text());
    }

private:
    static inline const QString kArt = QStringLiteral(":/assets/wheel/centre-result.svg");
    static constexpr QRectF kDisc{-84, -84, 168, 168};
    WheelSpin& m_spin;
};

// The centre bonus: the multiplier's look ("2X", "5X"); nothing for no bonus.
class CentreBonusItem : public QGraphicsObject {
public:
    CentreBonusItem(WheelSpin& spin, QGraphicsItem* parent)
        : QGraphicsObject(parent), m_spin(spin) {
        setObjectName(QStringLiteral("centreBonus"));
    }
    QRectF boundingRect() const override { return QRectF(-62, -62, 124, 124); }
    // The multiplier comes from the caller, not from the display's state, because prepareStop runs
    // at the start of the spin with the bonus of the coming result. Values of 1 or less need no
    // artwork, the same limit as in paint.
    void prepare(int multiplier) const {
        if (multiplier > 1) {
            const auto [art, element] = artworkOf(multiplier);
            prepareArtwork(*this, art, element, boundingRect(), QSizeF(scale(), scale()));
        }
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        const int multiplier = m_spin.centreBonus().state();
        if (multiplier <= 1)
            return;
        const auto [art, element] = artworkOf(multiplier);
        paintAnimatedArtwork(painter, art, element, boundingRect(), QSizeF(scale(), scale()));
        if (!element.isEmpty())
            return;
        // A multiplier without its own look: the general badge with its number.
        painter->setFont(theme::uiFont(40, QFont::Black));
        painter->setPen(theme::backgroundDeep());
        painter->drawText(boundingRect(), Qt::AlignCenter,
                          QString::number(multiplier) + QLatin1Char('X'));
    }

private:
    // The multiplier's own look, or the general badge (no element) when it has none.
    static std::pair<QString, QString> artworkOf(int multiplier) {
        const QString art = QStringLiteral(":/assets/wheel/bonus.svg");
        const QString element = QStringLiteral("bonus_") + QString::number(multiplier);
        // An empty natural size means the drawing has no such element. A multiplier of 2 looks for
        // bonus_2; if that is absent, the empty element name returned below also tells paint to
        // write "2X" on the badge itself.
        if (!ArtworkCache::shared().naturalSize(art, element).isEmpty())
            return {art, element};
        return {QStringLiteral(":/assets/wheel/badge.svg"), QString()};
    }

    WheelSpin& m_spin;
};

// Children with equal z values paint in the order they are added, so the order here is the
// stacking: glow, face, highlights, centre items, then the pointer on top. This item is their
// parent and deletes them.
WheelItem::WheelItem(WheelSpin& spin, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_spin(spin) {
    setFlag(ItemHasNoContents);
    m_glow = new ArtworkItem(QStringLiteral(":/assets/wheel/glow.svg"), QString(),
                             QRectF(-275, -275, 550, 550), this);
    m_face = new TurningArtworkItem(kWheelArt, QString(), kDiameter, this);
    m_face->setObjectName(QStringLiteral("wheelFace"));
    // The highlights are stored in an array of ten, so kNumberCount must not exceed 10.
    for (int n = 0; n < kNumberCount; ++n) {
        // Each highlight sits on its number's wedge and turns with the face (refresh).
        auto* highlight = new ArtworkItem(QStringLiteral(":/assets/wheel/highlight.svg"), QString(),
                                          QRectF(-250, -250, 500, 500), this);
        highlight->setVisible(false);
        m_highlights[n] = highlight;
    }
    m_centreSpin = new TurningArtworkItem(QStringLiteral(":/assets/wheel/centre-spin.svg"),
                                          QString(), 150, this);
    m_centreSpin->setObjectName(QStringLiteral("centreSpin"));
    m_centreResult = new CentreResultItem(spin, this);
    m_centreBonus = new CentreBonusItem(spin, this);
    m_centreBonus->setPos(118, 118);
    // The pointer spans y = -272 to -205.3: it starts 22 units outside the face's edge at -250 and
    // reaches about 45 units over it. It needs no member, as refresh never touches it.
    new ArtworkItem(QStringLiteral(":/assets/wheel/pointer.svg"), QString(),
                    QRectF(-30, -kDiameter / 2 - 22, 60, 66.7), this);

    connect(&spin, &WheelSpin::angleChanged, this, &WheelItem::refresh);
    connect(&spin, &WheelSpin::spinStarted, this, &WheelItem::prepareStop);
    connect(&spin.animator(), &FrameAnimator::frame, this, &WheelItem::refresh);
    const auto displays = {&spin.glow(), &spin.centreSpin(), &spin.centreResult(),
                           &spin.centreBonus()};
    for (AnimatedDisplay* display : displays)
        connect(display, &AnimatedDisplay::changed, this, &WheelItem::refresh);
    for (int n = 0; n < kNumberCount; ++n)
        connect(&spin.highlight(n), &AnimatedDisplay::changed, this, &WheelItem::refresh);
    // The signals report only later changes, so the model's present state is applied once here,
    // after every child exists.
    refresh();
}

QRectF WheelItem::boundingRect() const {
    // The glow's square, which also takes in the pointer's top at y = -272.
    return QRectF(-275, -275, 550, 550);
}

void WheelItem::prepareStop() {
    // What the stop shows, rendered off this thread while the wheel turns, so that the frame the
    // wheel comes to rest in waits on no SVG. The highlights share one drawing at one size.
    m_glow->prepare();
    m_highlights[0]->prepare();
    m_centreResult->prepare();
    // The result must already be set when spinStarted is emitted, since its bonus picks the
    // artwork.
    m_centreBonus->prepare(WheelSpin::bonusState(m_spin.result().bonus));
}

qreal WheelItem::faceRotation() const {
    return m_face->angle();
}

void WheelItem::refresh() {
    // One time for all displays, so that everything in a refresh shows the same moment.
    const Millis now = m_spin.animator().frameTime();
    m_face->setAngle(m_spin.angle());
    m_face->setMotionBlur(m_spin.motionBlur());

    AnimatedDisplay& glow = m_spin.glow();
    m_glow->setVisible(glow.isShown());
    // The opacity swings between 0.6 and 1.0. At progress 0.25 the sine is 1 and gives 0.6 + 0.2 *
    // 2 = 1.0; at 0.75 it is -1 and gives 0.6. Progress 0 and 1 both give 0.8, so a cycle that
    // starts over does not jump.
    if (glow.isShown())
        m_glow->setOpacity(0.6 + 0.2 * (1 + std::sin(glow.progress(now) * 2 * M_PI)));

    AnimatedDisplay& turning = m_spin.centreSpin();
    m_centreSpin->setVisible(turning.isShown());
    m_centreSpin->setAngle(turning.progress(now) * 360.0);

    AnimatedDisplay& result = m_spin.centreResult();
    m_centreResult->setVisible(result.isShown());
    m_centreResult->setScale(popScale(result.progress(now)));
    // Setting an unchanged scale repaints nothing, so without this call a new number at the same
    // scale could stay undrawn.
    m_centreResult->update();

    AnimatedDisplay& bonus = m_spin.centreBonus();
    // The display can be shown with a state of 1 or less, which means no bonus, and the item stays
    // hidden then.
    m_centreBonus->setVisible(bonus.isShown() && bonus.state() > 1);
    m_centreBonus->setScale(popScale(bonus.progress(now)));
    m_centreBonus->update();

    for (int n = 0; n < kNumberCount; ++n) {
        AnimatedDisplay& highlight = m_spin.highlight(n);
        // Three flashes, then back to the idle state.
        const double p = highlight.progress(now);
        // Both tests count: a display that is not running is dark whatever its progress, and one
        // that has reached 1 goes dark even if it still reports running.
        const bool lit = highlight.isRunning() && p < 1;
        m_highlights[n]->setVisible(lit);
        if (lit) {
            // Ten wedges of 36 degrees. The drawing fits number 4's wedge unturned, as 36 * 4 -
            // 144 = 0; number 0 is turned by -144 degrees from there, and the wheel's angle is
            // added to each.
            m_highlights[n]->setRotation(m_spin.angle() + 36.0 * n - 144.0);
            // The absolute cosine is 1 at p = 0, 1/3, 2/3 and 1, and 0 at 1/6, 1/2 and 5/6, so the
            // opacity dips three times from 1.0 to 0.35.
            m_highlights[n]->setOpacity(0.35 + 0.65 * std::abs(std::cos(p * 3 * M_PI)));
        }
    }
}

}  // namespace velmora::wheel
