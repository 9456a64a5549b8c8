#include <QApplication>
#include <QPainter>
#include <cmath>

#include "FakePlatform.h"
#include "GuiTestSupport.h"
#include "base/Controls.h"
#include "engine/BettingBoard.h"
#include "engine/RoundMessages.h"
#include "games/wheel/WheelSpin.h"
#include "games/wheel/WheelWinShow.h"
#include "games/wheel/ui/ChipPileItem.h"
#include "games/wheel/ui/TurningArtworkItem.h"
#include "games/wheel/ui/WheelBannerItem.h"
#include "games/wheel/ui/WheelHistoryStripItem.h"
#include "games/wheel/ui/WheelItem.h"
#include "games/wheel/ui/WheelNumberItem.h"
#include "games/wheel/ui/WheelWinPopupItem.h"
#include "ui/ArtworkCache.h"

using namespace velmora;
using namespace velmora::test;
using namespace velmora::wheel;

namespace {

// The colour of each number's wedge on the wheel artwork.
const QColor kWedge[10] = {QColor(0xEF, 0x44, 0x44), QColor(0x9A, 0x34, 0x12),
                           QColor(0xD9, 0x77, 0x06), QColor(0x16, 0x65, 0x34),
                           QColor(0x0D, 0x94, 0x88), QColor(0x1E, 0x40, 0xAF),
                           QColor(0x63, 0x66, 0xF1), QColor(0x6B, 0x21, 0xA8),
                           QColor(0xDB, 0x27, 0x77), QColor(0x33, 0x41, 0x55)};

int colourDistance(QColor a, QColor b) {
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

struct WheelStage {
    FakeScheduler scheduler;
    FakeFrameClock frames;
    FakeSoundBoard sounds;
    WheelSpin spin{scheduler, frames, sounds};
    Stage stage{Stage::Mode::Windowed};
    WheelItem* wheel = nullptr;
    Millis now{0};

    WheelStage() {
        wheel = new WheelItem(spin);
        wheel->setPos(400, 400);
        stage.stageScene()->addItem(wheel);
        stage.resize(1366, 768);
        stage.show();
    }
    void frame() {
        now += Millis(16);
        frames.frame(now);
    }
};

// The regions of the viewport's paints.
class PaintRecorder : public QObject {
public:
    QList<QRect> areas;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            areas.append(static_cast<QPaintEvent*>(event)->region().boundingRect());
        return false;
    }
};

}  // namespace

class TestWheelItems : public QObject {
    Q_OBJECT

private slots:
    void numberUnderThePointer_data();
    void numberUnderThePointer();
    void turningNeverRendersTheArtworkAgain();
    void restingWheelIsCopiedAsItWasTurned();
    void motionBlurDrawnMidSpinAndGoneAtRest();
    void halfBlurredWheelIsBetweenSharpAndBlurred();
    void spinFramesRepaintOnlyTheWheel();
    void stopDrawsOnlyArtworkRenderedDuringTheSpin();
    void bannerStatesLookApart();
    void numberStandsClearOfTheEdgeAndTheStake_data();
    void numberStandsClearOfTheEdgeAndTheStake();
    void chipPileOfAStake_data();
    void chipPileOfAStake();
    void winPopupFollowsTheRound();
    void bonusShowerFallsBehindTheCard();
    void historyStripStandsWhereTheModelSays();
};

void TestWheelItems::numberUnderThePointer_data() {
    QTest::addColumn<int>("number");
    for (int n = 0; n < 10; ++n)
        QTest::newRow(qPrintable(QString::number(n))) << n;
}

void TestWheelItems::numberUnderThePointer() {
    QFETCH(int, number);
    WheelStage s;
    s.spin.enter(number, std::nullopt);
    const QImage image = grabStage(s.stage, QStringLiteral("wheel-at-") + QString::number(number));
    // Just inside the rim, straight below the pointer's tip: the wedge of the number shown.
    const QPoint probe = s.stage.mapFromScene(QPointF(400 + 36, 400 - 146));
    const QColor seen = image.pixelColor(probe);
    int nearest = -1;
    int best = 1 << 30;
    for (int n = 0; n < 10; ++n) {
        const int d = colourDistance(seen, kWedge[n]);
        if (d < best) {
            best = d;
            nearest = n;
        }
    }
    QCOMPARE(nearest, number);
}

void TestWheelItems::turningNeverRendersTheArtworkAgain() {
    WheelStage s;
    grabStage(s.stage, QStringLiteral("wheel-before-spin"));
    const int renders = s.wheel->face()->renders();
    QCOMPARE(renders, 1);
    QCOMPARE(s.wheel->face()->cacheMode(), QGraphicsItem::NoCache);

    WheelDrawResult result;
    result.winNumber = 9;
    s.spin.startSpin(result);
    for (int i = 0; i < 60; ++i) {
        s.frame();
        QCOMPARE(s.wheel->faceRotation(), s.spin.angle());
        if (i % 10 == 0)
            s.stage.viewport()->repaint();
    }
    QCOMPARE(s.wheel->face()->renders(), renders);
    while (s.spin.isSpinning())
        s.frame();
    QCOMPARE(s.wheel->faceRotation(), 180.0);
    grabStage(s.stage, QStringLiteral("wheel-at-rest-9"));
}

// At rest the face is copied from the turned drawing it kept: the copy must look as the turn did,
// and a wheel that moved on must never show the old copy.
void TestWheelItems::restingWheelIsCopiedAsItWasTurned() {
    WheelStage s;
    s.spin.enter(3, std::nullopt);
    grabStage(s.stage, QStringLiteral("wheel-resting-3"));
    QVERIFY(s.wheel->face()->holdsRestingCopy());
    // The same look at another angle: its first paint turns the drawing, the next one copies.
    TurningArtworkItem* face = s.wheel->face();
    face->setAngle(face->angle() + 360);
    const QImage turned = s.stage.grab().toImage();
    QVERIFY(!face->holdsRestingCopy());
    const QImage copied = s.stage.grab().toImage();
    QVERIFY(face->holdsRestingCopy());
    // Filtering from another origin rounds a few pixels differently, by a few steps; a misplaced
    // or stale copy differs in whole areas.
    int apart = 0;
    int worst = 0;
    for (int y = 0; y < turned.height(); ++y) {
        for (int x = 0; x < turned.width(); ++x) {
            const QRgb a = turned.pixel(x, y), b = copied.pixel(x, y);
            const int d = std::max(
                {qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
            worst = std::max(worst, d);
            apart += d > 2;
        }
    }
    QVERIFY2(apart < 500 * 500 / 500 && worst <= 48,
             qPrintable(QStringLiteral("%1 pixels apart, by up to %2").arg(apart).arg(worst)));

    s.spin.enter(7, std::nullopt);
    for (int paint = 0; paint < 3; ++paint) {
        const QImage image = grabStage(s.stage, QStringLiteral("wheel-moved-on-7"));
        const QColor seen = image.pixelColor(s.stage.mapFromScene(QPointF(400 + 36, 400 - 146)));
        QVERIFY2(colourDistance(seen, kWedge[7]) < colourDistance(seen, kWedge[3]),
                 qPrintable(seen.name()));
    }
}

void TestWheelItems::motionBlurDrawnMidSpinAndGoneAtRest() {
    WheelStage s;
    s.spin.enter(0, std::nullopt);
    TurningArtworkItem* face = s.wheel->face();
    grabStage(s.stage, QStringLiteral("wheel-sharp"));
    QCOMPARE(face->blurredPaints(), 0);

    WheelDrawResult result;
    result.winNumber = 5;
    s.spin.startSpin(result);
    for (int i = 0; i < 30; ++i) {
        s.frame();
        const int before = face->blurredPaints();
        grabStage(s.stage, QStringLiteral("wheel-mid-spin"));
        QVERIFY2(face->blurredPaints() > before, qPrintable(QString::number(i)));
        QCOMPARE(face->motionBlur(), s.spin.motionBlur());
    }
    // The blurred layer shows: at one angle, the wheel with its whole blur and without it differ
    // over much of its face.
    const QImage blurred = grabStage(s.stage, QStringLiteral("wheel-blurred"));
    face->setMotionBlur(0);
    const QImage sharp = grabStage(s.stage, QStringLiteral("wheel-unblurred"));
    const QRect square = s.stage.mapFromScene(s.wheel->mapRectToScene(QRectF(-250, -250, 500, 500)))
                             .boundingRect()
                             .intersected(sharp.rect());
    int changed = 0;
    for (int y = square.top(); y <= square.bottom(); ++y) {
        for (int x = square.left(); x <= square.right(); ++x) {
            const QRgb a = blurred.pixel(x, y), b = sharp.pixel(x, y);
            changed +=
                qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) >
                48;
        }
    }
    QVERIFY2(changed > square.width() * square.height() / 20, qPrintable(QString::number(changed)));

    while (s.spin.isSpinning())
        s.frame();
    const int atRest = face->blurredPaints();
    grabStage(s.stage, QStringLiteral("wheel-at-rest"));
    grabStage(s.stage, QStringLiteral("wheel-at-rest-again"));
    QCOMPARE(face->blurredPaints(), atRest);
    QCOMPARE(face->motionBlur(), 0.0);
}

// Between sharp and fully blurred, the face lays the two drawings together before turning them:
// on the opaque face the look is the mix of the two at the blur's share, and outside it the
// background stays as it was (a mix without alpha would blacken the square's corners).
void TestWheelItems::halfBlurredWheelIsBetweenSharpAndBlurred() {
    TurningArtworkItem face(QStringLiteral(":/assets/wheel/wheel.svg"), QString(), 500);
    face.setAngle(37);
    const QColor background(0x0B, 0x14, 0x26);
    const auto paintAt = [&](qreal blur) {
        face.setMotionBlur(blur);
        QImage image(460, 460, QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        QPainter painter(&image);
        painter.translate(230, 230);
        painter.scale(0.875, 0.875);
        face.paint(&painter, nullptr, nullptr);
        return image;
    };
    const QImage sharp = paintAt(0);
    const QImage blurred = paintAt(1);
    const QImage half = paintAt(0.5);
    int worst = 0;  // twice the distance from the mix, in steps of a channel
    int over = 0;
    int inside = 0;
    for (int y = 0; y < 460; ++y) {
        for (int x = 0; x < 460; ++x) {
            const qreal r = std::hypot(x - 230.0, y - 230.0);
            const QRgb h = half.pixel(x, y);
            if (r > 225) {
                QCOMPARE(QColor(h), background);
            } else if (r < 200) {
                const QRgb a = sharp.pixel(x, y), b = blurred.pixel(x, y);
                const int d = std::max({qAbs(2 * qRed(h) - qRed(a) - qRed(b)),
                                        qAbs(2 * qGreen(h) - qGreen(a) - qGreen(b)),
                                        qAbs(2 * qBlue(h) - qBlue(a) - qBlue(b))});
                worst = std::max(worst, d);
                over += d > 8;
                ++inside;
            }
        }
    }
    // The blurred drawing is filtered twice in the mix (scaled up, then turned), so its sharpest
    // edges land a few steps off; a wrong share or a missing layer is off all over the face.
    QVERIFY2(worst <= 32 && over < inside / 33,
             qPrintable(QStringLiteral("%1 of %2 pixels off the mix, by up to %3")
                            .arg(over)
                            .arg(inside)
                            .arg(worst / 2)));
}

// A frame of the spin repaints the wheel's square and nothing else: not the larger box around the
// turned face, not the strip or the banner that follow the same frames.
void TestWheelItems::spinFramesRepaintOnlyTheWheel() {
    WheelStage s;
    WheelHistoryLists lists{{QStringLiteral("3"), QStringLiteral("7")},
                            {QStringLiteral("10:18"), QStringLiteral("10:16")},
                            {QStringLiteral("1"), QStringLiteral("2")}};
    s.spin.enter(3, lists);
    s.stage.stageScene()->addItem(
        new WheelHistoryStripItem(s.spin.history(), s.spin.animator(), 122));
    MessageBanner banner;
    AnimatedDisplay entrance(Millis(250), AnimatedDisplay::Kind::Once);
    s.spin.animator().add(entrance);
    auto* bannerItem = new WheelBannerItem(banner, entrance, s.spin.animator());
    bannerItem->setPos(48, 688);
    s.stage.stageScene()->addItem(bannerItem);
    banner.play(BannerState::NoMore);
    for (int i = 0; i < 90; ++i) {  // the strip's marker and the banner's entrance run out
        s.frame();
        QApplication::processEvents();
    }

    PaintRecorder recorder;
    s.stage.viewport()->installEventFilter(&recorder);
    WheelDrawResult result;
    result.winNumber = 6;
    s.spin.startSpin(result);
    // The wheel's square on the viewport, with the view's margin of two pixels.
    const QRect square = s.stage.mapFromScene(s.wheel->mapRectToScene(QRectF(-250, -250, 500, 500)))
                             .boundingRect()
                             .adjusted(-3, -3, 3, 3);
    for (int i = 0; i < 40; ++i) {
        s.frame();
        QApplication::processEvents();
    }
    QVERIFY(recorder.areas.size() >= 30);
    for (const QRect& area : std::as_const(recorder.areas))
        QVERIFY2(square.contains(area), qPrintable(QStringLiteral("repainted %1,%2 %3x%4")
                                                       .arg(area.x())
                                                       .arg(area.y())
                                                       .arg(area.width())
                                                       .arg(area.height())));
}

// The glow, the highlight, the centre result and the bonus are rendered off the painting thread
// while the wheel turns, at the sizes the stop paints them: the frame the wheel rests in and those
// after it render no artwork.
void TestWheelItems::stopDrawsOnlyArtworkRenderedDuringTheSpin() {
    WheelStage s;
    s.wheel->setScale(0.875);  // as the wheel screen shows it
    s.spin.enter(1, std::nullopt);
    grabStage(s.stage, QStringLiteral("wheel-before-the-stop"));
    WheelDrawResult result;
    result.winNumber = 4;
    result.bonus = 3;
    s.spin.startSpin(result);
    s.frame();  // the centre spin turns from the spin's first frame
    s.stage.viewport()->repaint();
    ArtworkCache::shared().finishPreparing();
    const int renders = ArtworkCache::shared().renderCount();
    while (s.spin.isSpinning()) {
        s.frame();
        s.stage.viewport()->repaint();
    }
    for (int i = 0; i < 45; ++i) {
        s.frame();
        grabStage(s.stage, QStringLiteral("wheel-stop"));
    }
    QVERIFY(s.spin.glow().isShown() && s.spin.centreBonus().isShown());
    QCOMPARE(ArtworkCache::shared().renderCount(), renders);
}

void TestWheelItems::bannerStatesLookApart() {
    FakeFrameClock frames;
    FrameAnimator animator(frames);
    AnimatedDisplay entrance(Millis(250), AnimatedDisplay::Kind::Once);
    animator.add(entrance);
    MessageBanner banner;
    WheelBannerItem item(banner, entrance, animator);

    const QList<BannerState> states{
        BannerState::PlaceChip,   BannerState::LastChance,   BannerState::NoMore,
        BannerState::BetAccepted, BannerState::YouWin,       BannerState::TopUp,
        BannerState::AutoclaimOn, BannerState::AutoclaimOff, BannerState::Dynamic};
    QList<QColor> fills;
    for (BannerState state : states) {
        banner.play(state, state == BannerState::BetAccepted ? QStringLiteral("WITH ID: 123")
                                                             : QStringLiteral("Any text"));
        frames.frame(Millis(1000));
        frames.frame(Millis(2000));
        QVERIFY(item.isVisible());
        QImage image(int(WheelBannerItem::kWidth), int(WheelBannerItem::kHeight),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        item.paint(&painter, nullptr, nullptr);
        painter.end();
        const QString dir = qEnvironmentVariable("VELMORA_GRAB_DIR");
        if (!dir.isEmpty())
            image.save(dir + QStringLiteral("/banner-") + QString(bannerStateName(state)) +
                       QStringLiteral(".png"));
        fills.append(image.pixelColor(int(WheelBannerItem::kWidth) - 12, 50));
    }
    for (int i = 0; i < fills.size(); ++i) {
        for (int j = i + 1; j < fills.size(); ++j) {
            QVERIFY2(colourDistance(fills[i], fills[j]) > 40,
                     qPrintable(QString(bannerStateName(states[i])) + QStringLiteral(" vs ") +
                                QString(bannerStateName(states[j]))));
        }
    }
    banner.hide();
    QVERIFY(!item.isVisible());
}

void TestWheelItems::numberStandsClearOfTheEdgeAndTheStake_data() {
    QTest::addColumn<int>("number");
    for (int number : {0, 1, 4, 7, 9})
        QTest::addRow("%d", number) << number;
}

void TestWheelItems::numberStandsClearOfTheEdgeAndTheStake() {
    QFETCH(int, number);
    // The rows that the number's white reaches, and the first row of the stake's dark tag.
    struct Face {
        int top = -1;
        int bottom = -1;
        int tagTop = -1;
    };
    const auto paintFace = [number](const QString& stake) {
        PositionControl control;
        control.stake.setText(stake);
        WheelNumberItem item(control, number, QSizeF(120, 80));
        QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        item.paint(&painter, nullptr, nullptr);
        painter.end();
        Face face;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 12; x < 108; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 235 && c.green() > 235 && c.blue() > 235) {
                    if (face.top < 0)
                        face.top = y;
                    face.bottom = y;
                }
            }
            const QColor tag = image.pixelColor(20, y);
            if (face.tagTop < 0 && y > 30 && tag.red() < 70 && tag.green() < 70 && tag.blue() < 70)
                face.tagTop = y;
        }
        return face;
    };
    const Face bare = paintFace(QString());
    const Face staked = paintFace(QStringLiteral("660"));
    QVERIFY(bare.top >= 0 && staked.tagTop > 0);
    // Clear of the face's 3-unit top edge, clear of the tag, and still where it was without it.
    QVERIFY2(staked.top >= 6, qPrintable(QString::number(staked.top)));
    QVERIFY2(staked.bottom + 4 <= staked.tagTop,
             qPrintable(QStringLiteral("%1 / %2").arg(staked.bottom).arg(staked.tagTop)));
    QCOMPARE(bare.top, staked.top);
    QCOMPARE(bare.bottom, staked.bottom);
    // Large enough to read from two metres.
    QVERIFY(bare.bottom - bare.top >= 32);
}

void TestWheelItems::chipPileOfAStake_data() {
    QTest::addColumn<int>("stake");
    QTest::addColumn<int>("chips");
    QTest::newRow("7 shows no chip") << 7 << 0;
    QTest::newRow("10") << 10 << 1;
    QTest::newRow("660") << 660 << 4;
}

void TestWheelItems::chipPileOfAStake() {
    QFETCH(int, stake);
    QFETCH(int, chips);
    ChipPileItem pile;
    pile.setStake(Points::whole(stake));
    QCOMPARE(pile.chipCount(), chips);
    pile.setStake(Points());
    QCOMPARE(pile.chipCount(), 0);
}

void TestWheelItems::winPopupFollowsTheRound() {
    FakeFrameClock frames;
    WheelWinShow show(frames);
    Visibility shown;
    TextValue amount;
    WheelWinPopupItem popup(shown, amount, show, {QPointF(288, 440), QRectF(0, 96, 1366, 672)});
    QVERIFY(!popup.isVisible());
    amount.setText(QStringLiteral("150"));
    shown.show();
    show.winShown(true);
    QVERIFY(popup.isVisible());
    QCOMPARE(popup.amountText(), QStringLiteral("150"));
    QVERIFY(show.animator().isListening());
    // The round empties the amount as it hides the pop-up; the card keeps it while it fades out.
    shown.hide();
    amount.clear();
    show.winHidden();
    QCOMPARE(popup.amountText(), QStringLiteral("150"));
    QTRY_VERIFY(!popup.isVisible());
}

// The coins of a bonus fall round the card and behind it: the card, its amount above all, is
// painted the same with and without the shower.
void TestWheelItems::bonusShowerFallsBehindTheCard() {
    const auto paintAt = [](bool bonus) {
        FakeFrameClock frames;
        WheelWinShow show(frames);
        Visibility shown;
        TextValue amount;
        WheelWinPopupItem popup(shown, amount, show, {QPointF(288, 440), QRectF(0, 96, 1366, 672)});
        amount.setText(QStringLiteral("180"));
        shown.show();
        show.winShown(bonus);
        frames.frame(Millis(0));
        frames.frame(Millis(1300));  // the shower mid-fall
        const QRectF area = popup.boundingRect();
        QImage image(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(-area.topLeft());
        popup.paint(&painter, nullptr, nullptr);
        painter.end();
        return std::make_pair(image, WinPopupItem::cardRect().translated(-area.topLeft()).toRect());
    };
    const auto [withShower, card] = paintAt(true);
    const auto [plain, sameCard] = paintAt(false);
    QCOMPARE(card, sameCard);
    QVERIFY(withShower != plain);  // the shower is drawn
    // Inside the card's border, whose smoothed edge lets what lies behind it show through.
    QCOMPARE(withShower.copy(card.adjusted(3, 3, -3, -3)), plain.copy(card.adjusted(3, 3, -3, -3)));
}

void TestWheelItems::historyStripStandsWhereTheModelSays() {
    FakeFrameClock frames;
    WheelHistoryStrip strip(frames);
    FrameAnimator animator(frames);
    WheelHistoryStripItem item(strip, animator, 120);
    QCOMPARE(item.pos(), QPointF(WheelHistoryStrip::kRestX, 120));
    strip.startSlide(Millis(0), std::nullopt);
    frames.frame(Millis(200));
    QCOMPARE(item.pos().x(), strip.x());
    QVERIFY(item.pos().x() > WheelHistoryStrip::kRestX);
    frames.frame(Millis(1000));
    QCOMPARE(item.pos().x(), WheelHistoryStrip::kRestX);
}

VELMORA_GUI_TEST_MAIN(TestWheelItems)
#include "tst_wheelitems.moc"
