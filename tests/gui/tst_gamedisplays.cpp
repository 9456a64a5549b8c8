#include <QApplication>
#include <QPainter>

#include "GuiTestSupport.h"
#include "ShellFixture.h"
#include "app/ui/GameShellView.h"
#include "app/ui/TerminalWindow.h"
#include "base/GameProfile.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "engine/GameSettings.h"
#include "games/reel/AdvanceDrawsPage.h"
#include "games/reel/ReelGame.h"
#include "games/ui/RoundDisplays.h"
#include "games/wheel/ui/WheelBannerItem.h"
#include "games/wheel/ui/WheelHistoryStripItem.h"
#include "games/wheel/ui/WheelItem.h"
#include "games/wheel/ui/WheelScreenView.h"
#include "ui/ControlItem.h"
#include "ui/LabelItem.h"
#include "ui/PanelItem.h"
#include "ui/Theme.h"
#include "ui/TimeBarItem.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The terminal's window over a shell on fakes, on a game screen with 60 s of its round run.
struct GameFixture : ShellFixture {
    std::unique_ptr<TerminalWindow> window;
    Screen game;

    explicit GameFixture(Screen shown) : game(shown) {
        window = std::make_unique<TerminalWindow>(*shell, presentations(), Stage::Mode::Windowed);
        window->stage().show();
        toLobby();
        toGame(game, 60);
    }
    Stage& stage() { return window->stage(); }
    QGraphicsObject* gameView() {
        auto* shellView = qobject_cast<GameShellView*>(window->currentView());
        return shellView ? shellView->gameView() : nullptr;
    }
    template <typename T>
    QList<T*> all() {
        QList<T*> found;
        collect(gameView(), found);
        return found;
    }
    template <typename T>
    static void collect(QGraphicsItem* item, QList<T*>& found) {
        if (!item)
            return;
        if (auto* typed = qobject_cast<T*>(item->toGraphicsObject()))
            found.append(typed);
        const auto children = item->childItems();
        for (QGraphicsItem* child : children)
            collect(child, found);
    }
    GameRound& gameRound() { return round(game); }
};

// The item is painted where it stands: shown with every ancestor, and the topmost item at its
// middle belongs to it (nothing covers it).
bool isDrawn(Stage& stage, QGraphicsItem* item) {
    if (!item || !item->isVisible())
        return false;
    const QPointF middle = item->mapToScene(item->boundingRect().center());
    const QList<QGraphicsItem*> above = stage.scene()->items(middle);
    for (QGraphicsItem* top : above) {
        if (!top->isVisible() || top->opacity() == 0)
            continue;
        return top == item || item->isAncestorOf(top);
    }
    return false;
}

// A bar drawn alone on a transparent image, one pixel a unit.
QImage paintAlone(TimeBarItem& bar) {
    QImage image(bar.boundingRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    bar.paint(&painter, nullptr, nullptr);
    return image;
}

// The round's win shown as the game shows it: the wheel and the reel open the pop-up from the
// round's result; the horse race opens it at its result board, after a whole race.
void showWin(GameFixture& f) {
    if (f.game != Screen::HorseRaceGame) {
        f.gameRound().winPopupAmount().setText(QStringLiteral("150"));
        f.gameRound().winPopup().show();
        return;
    }
    f.runTo(f.game, 5);
    f.replyTo(QStringLiteral("/game/drawbet"), drawReply(f.game, 8, 150, 1000, 3));
    f.runTo(f.game, 1);
    f.fakes.scheduler.advance(1000);
    Millis t(50000);
    for (int step = 0; step < 4; ++step) {
        f.fakes.frames.frame(t += Millis(1000));
        f.fakes.scheduler.advance(1000);
    }
    for (int ms = 0; ms < 30000 && !f.gameRound().winPopup().isShown(); ms += 16) {
        f.fakes.frames.frame(t += Millis(16));
        f.fakes.scheduler.advance(16);
    }
}

bool onGrid(qreal v) {
    return std::abs(v / theme::kGrid - std::round(v / theme::kGrid)) < 1e-6;
}

}  // namespace

class TestGameDisplays : public QObject {
    Q_OBJECT

private slots:
    void everyScreenDrawsTheSharedDisplays_data();
    void everyScreenDrawsTheSharedDisplays();
    void everyScreenDrawsItsRoundsClockColour_data();
    void everyScreenDrawsItsRoundsClockColour();
    void barTrackStaysWholeAtTheRoundsEnd_data();
    void barTrackStaysWholeAtTheRoundsEnd();
    void timeBarDrawsItsWholeTrackAtEveryShare_data();
    void timeBarDrawsItsWholeTrackAtEveryShare();
    void screensKeepTheirMargins_data();
    void screensKeepTheirMargins();
    void everyTextAtSixteenAtLeast_data();
    void everyTextAtSixteenAtLeast();
};

void TestGameDisplays::everyScreenDrawsTheSharedDisplays_data() {
    QTest::addColumn<Screen>("game");
    QTest::newRow("wheel") << Screen::WheelGame;
    QTest::newRow("horse race") << Screen::HorseRaceGame;
    QTest::newRow("reel") << Screen::ReelGame;
}

// Each game screen draws its round's money, clock and win through the one shared component, from
// the round's own values, and the win pop-up over a dim of the game's scene.
void TestGameDisplays::everyScreenDrawsTheSharedDisplays() {
    QFETCH(Screen, game);
    GameFixture f(game);
    const QList<MoneyDisplayItem*> money = f.all<MoneyDisplayItem>();
    const QList<RoundClockItem*> clocks = f.all<RoundClockItem>();
    const QList<WinPopupItem*> popups = f.all<WinPopupItem>();
    QCOMPARE(money.size(), 1);
    QCOMPARE(clocks.size(), 1);
    QCOMPARE(popups.size(), 1);
    QApplication::processEvents();
    QVERIFY(isDrawn(f.stage(), money.first()));
    QVERIFY(isDrawn(f.stage(), clocks.first()));

    // The money follows the board: a chip placed moves the balance and the total bet.
    BettingBoard& board = f.board(game);
    f.place(game, 1, 2);
    QCOMPARE(money.first()->balance()->text(), board.balanceText().text());
    QCOMPARE(money.first()->totalBet()->text(), board.totalBetText().text());
    QCOMPARE(money.first()->totalWin()->text(), board.totalWinText().text());
    QVERIFY(money.first()->totalBet()->text().startsWith(QStringLiteral("20")));
    QVERIFY(money.first()->balance()->text().startsWith(QStringLiteral("880")));  // 900 less 20

    // The clock and the bar follow the round's ticks.
    RoundClockItem* clock = clocks.first();
    const double before = clock->bar()->share();
    f.fakes.scheduler.advance(5000);
    QCOMPARE(clock->clock()->text(), f.gameRound().clockText().text());
    QCOMPARE(clock->nextDraw()->text(), f.gameRound().nextDraw().text());
    QVERIFY2(clock->bar()->share() < before, qPrintable(QString::number(clock->bar()->share())));
    QVERIFY(clock->bar()->share() > 0);

    // Every figure and caption of the two panels reads whole, none cut short.
    QList<LabelItem*> labels;
    GameFixture::collect(money.first(), labels);
    GameFixture::collect(clock, labels);
    QVERIFY(labels.size() >= 9);
    for (LabelItem* label : std::as_const(labels)) {
        const qreal width = QFontMetricsF(label->font()).horizontalAdvance(label->text());
        QVERIFY2(width <= label->rect().width(), qPrintable(QStringLiteral("%1 is %2 wide in %3")
                                                                .arg(label->text())
                                                                .arg(width)
                                                                .arg(label->rect().width())));
    }

    // The win: over the game's scene, which is dimmed, under nothing.
    WinPopupItem* popup = popups.first();
    QVERIFY(!popup->isVisible());
    showWin(f);
    QVERIFY(f.gameRound().winPopup().isShown());
    QTRY_COMPARE(popup->opacity(), 1.0);
    QTRY_VERIFY(isDrawn(f.stage(), popup));  // the horse race's camera flash fades first
    QCOMPARE(popup->amountText(), f.gameRound().winPopupAmount().text());
    QVERIFY(popup->amountText().startsWith(QStringLiteral("150")));
    const QRectF dim = popup->mapRectToScene(popup->dimRect());
    const QRectF scene = f.gameView()->mapRectToScene(f.gameView()->boundingRect());
    QVERIFY2(dim.contains(scene), qPrintable(QStringLiteral("dim %1,%2 %3x%4")
                                                 .arg(dim.x())
                                                 .arg(dim.y())
                                                 .arg(dim.width())
                                                 .arg(dim.height())));
    // The card is painted: gold edge and title over the dimmed scene.
    const QImage image = grabStage(f.stage(), QStringLiteral("win-%1").arg(int(game)));
    const QRect card = popup->mapRectToScene(WinPopupItem::cardRect()).toRect();
    QVERIFY(pixelsNear(image, card, theme::gold(), 40) > 1500);
    // Outside the card the scene is darker than it was: the dim is drawn.
    f.gameRound().winPopup().hide();
    QTRY_VERIFY(!popup->isVisible());
    const QImage undimmed = grabStage(f.stage(), QStringLiteral("nowin-%1").arg(int(game)));
    // Probed beside the card, inside the dim.
    const QRect probe = dim.adjusted(8, 8, 0, 0)
                            .toRect()
                            .intersected(QRect(0, 0, card.left() - 8, theme::kCanvasHeight));
    qint64 dimmedLight = 0, plainLight = 0;
    for (int y = probe.top(); y < probe.bottom(); y += 2) {
        for (int x = probe.left(); x < probe.right(); x += 2) {
            dimmedLight += qGray(image.pixel(x, y));
            plainLight += qGray(undimmed.pixel(x, y));
        }
    }
    QVERIFY2(dimmedLight * 10 < plainLight * 7,
             qPrintable(QStringLiteral("%1 against %2").arg(dimmedLight).arg(plainLight)));
}

void TestGameDisplays::everyScreenDrawsItsRoundsClockColour_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<int>("secondsLeft");
    QTest::addColumn<ClockColour>("colour");
    QTest::newRow("wheel, 15 s") << Screen::WheelGame << 15 << ClockColour::White;
    QTest::newRow("wheel, 9 s: red") << Screen::WheelGame << 9 << ClockColour::Red;
    QTest::newRow("horse race, 15 s") << Screen::HorseRaceGame << 15 << ClockColour::White;
    QTest::newRow("horse race, 9 s: steady") << Screen::HorseRaceGame << 9 << ClockColour::White;
    QTest::newRow("reel, 15 s") << Screen::ReelGame << 15 << ClockColour::White;
    QTest::newRow("reel, 9 s: steady") << Screen::ReelGame << 9 << ClockColour::White;
}

// Each game screen draws its clock's figures and its bar or dial in the colour and at the share
// its round gives them, and in no colour of its own.
void TestGameDisplays::everyScreenDrawsItsRoundsClockColour() {
    QFETCH(Screen, game);
    QFETCH(int, secondsLeft);
    QFETCH(ClockColour, colour);
    GameFixture f(game);
    RoundClockItem* clock = f.all<RoundClockItem>().value(0);
    QVERIFY(clock);
    f.runTo(game, secondsLeft);
    QCOMPARE(f.gameRound().timeRemaining(), secondsLeft);
    QCOMPARE(f.gameRound().clockColour(), colour);
    QCOMPARE(clock->clock()->color(), RoundClockItem::figureColour(colour));
    QCOMPARE(clock->bar()->fillColour(), RoundClockItem::barColour(colour));
    QCOMPARE(clock->bar()->share(), f.gameRound().timeLeftShare());

    const QImage image =
        grabStage(f.stage(), QStringLiteral("clock-%1-%2").arg(int(game)).arg(secondsLeft));
    const auto onScene = [](QGraphicsItem* item) {
        return item->mapRectToScene(item->boundingRect()).toRect();
    };
    QVERIFY(pixelsNear(image, onScene(clock->clock()), RoundClockItem::figureColour(colour)) > 200);
    QVERIFY(pixelsNear(image, onScene(clock->bar()), RoundClockItem::barColour(colour)) > 20);
    const QRect panel = onScene(clock);
    if (colour != ClockColour::Red)
        QCOMPARE(pixelsNear(image, panel, theme::closingRed()), 0);
    // The last seconds bring no warning colour: the round's rule knows none.
    QCOMPARE(pixelsNear(image, panel, theme::warning(), 20), 0);
}

void TestGameDisplays::barTrackStaysWholeAtTheRoundsEnd_data() {
    QTest::addColumn<Screen>("game");
    QTest::newRow("wheel") << Screen::WheelGame;
    QTest::newRow("reel") << Screen::ReelGame;
}

// In the round's last second the bar shows next to nothing left to run, and its track still spans
// its whole width.
void TestGameDisplays::barTrackStaysWholeAtTheRoundsEnd() {
    QFETCH(Screen, game);
    GameFixture f(game);
    RoundClockItem* clock = f.all<RoundClockItem>().value(0);
    QVERIFY(clock);
    TimeBarItem* bar = clock->bar();
    const qreal width = bar->trackRect().width();
    f.runTo(game, 1);
    QCOMPARE(f.gameRound().timeRemaining(), 1);
    QVERIFY2(bar->share() > 0 && bar->share() <= 1.0 / 60,
             qPrintable(QString::number(bar->share())));
    QCOMPARE(bar->trackRect().width(), width);
    QVERIFY(bar->fillRect().width() <= width / 60);
    const QImage image = grabStage(f.stage(), QStringLiteral("bar-at-0-%1").arg(int(game)));
    const QRect track = bar->mapRectToScene(bar->trackRect()).toRect();
    // Across the whole width of the middle row past the sliver: the track.
    const QRect row(track.left() + 8, track.center().y(), track.width() - 11, 1);
    QCOMPARE(pixelsNear(image, row, theme::backgroundDeep(), 24), row.width());
    QVERIFY(pixelsNear(image, track, bar->fillColour(), 40) < track.height() * 8);
}

void TestGameDisplays::timeBarDrawsItsWholeTrackAtEveryShare_data() {
    QTest::addColumn<TimeBarItem::Shape>("shape");
    QTest::addColumn<double>("share");
    QTest::newRow("bar, none left") << TimeBarItem::Shape::Bar << 0.0;
    QTest::newRow("bar, a sliver") << TimeBarItem::Shape::Bar << 0.01;
    QTest::newRow("bar, half") << TimeBarItem::Shape::Bar << 0.5;
    QTest::newRow("bar, whole") << TimeBarItem::Shape::Bar << 1.0;
    QTest::newRow("ring, none left") << TimeBarItem::Shape::Ring << 0.0;
    QTest::newRow("ring, a sliver") << TimeBarItem::Shape::Ring << 0.01;
    QTest::newRow("ring, half") << TimeBarItem::Shape::Ring << 0.5;
}

// The track is painted whole at every share, and the fill never reaches past its share: a small
// share is a sliver at the track's start, not a round dot.
void TestGameDisplays::timeBarDrawsItsWholeTrackAtEveryShare() {
    QFETCH(TimeBarItem::Shape, shape);
    QFETCH(double, share);
    const QSizeF size = shape == TimeBarItem::Shape::Bar ? QSizeF(400, 16) : QSizeF(120, 120);
    TimeBarItem bar(size, shape);
    bar.setFillColour(theme::gold());
    bar.setShare(share);
    const QImage image = paintAlone(bar);
    const auto painted = [&](int x, int y) { return qAlpha(image.pixel(x, y)) > 0; };
    const int w = image.width(), h = image.height();
    if (shape == TimeBarItem::Shape::Bar) {
        // Both ends and the middle of the track, whatever the share.
        QVERIFY(painted(2, h / 2) && painted(w / 2, h / 2) && painted(w - 3, h / 2));
        int goldRight = -1, goldTop = h, goldBottom = -1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (pixelsNear(image, QRect(x, y, 1, 1), theme::gold(), 60) &&
                    qAlpha(image.pixel(x, y)) > 200) {
                    goldRight = std::max(goldRight, x);
                    goldTop = std::min(goldTop, y);
                    goldBottom = std::max(goldBottom, y);
                }
            }
        }
        QVERIFY2(goldRight <= std::ceil(w * share) + 1, qPrintable(QString::number(goldRight)));
        if (share >= 0.5) {
            // Filled the track's height inside its border.
            QVERIFY(goldTop <= 3 && goldBottom >= h - 4);
            QVERIFY(goldRight >= w * share - 4);
        }
    } else {
        // The ring's top, right, bottom and left.
        const int m = int(TimeBarItem::kRingWidth / 2) + 1;
        QVERIFY(painted(w / 2, m) && painted(w - m - 1, h / 2) && painted(w / 2, h - m - 1) &&
                painted(m, h / 2));
        // Clockwise from the top: at half, the right side is gold and the left is not.
        const bool rightGold =
            pixelsNear(image, QRect(w - m - 1, h / 2 - 2, 1, 4), theme::gold(), 60) > 0;
        const bool leftGold = pixelsNear(image, QRect(m, h / 2 - 2, 1, 4), theme::gold(), 60) > 0;
        QCOMPARE(rightGold, share >= 0.5);
        QVERIFY(!leftGold);
    }
}

void TestGameDisplays::screensKeepTheirMargins_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<bool>("grid");
    QTest::newRow("wheel, on the grid") << Screen::WheelGame << true;
    QTest::newRow("horse race") << Screen::HorseRaceGame << false;
    QTest::newRow("reel") << Screen::ReelGame << false;
}

// Every part of a game screen lies inside the 24-unit margins below the header, and the layout
// reaches them at the right and the bottom. The wheel screen's parts sit on the 8-unit grid too:
// each starts on the grid and ends on it or on the margin.
void TestGameDisplays::screensKeepTheirMargins() {
    QFETCH(Screen, game);
    QFETCH(bool, grid);
    GameFixture f(game);
    QGraphicsObject* view = f.gameView();
    QVERIFY(view);
    const QRectF area(theme::kMargin, 96 + theme::kGrid, theme::kCanvasWidth - 2 * theme::kMargin,
                      theme::kCanvasHeight - 96 - theme::kGrid - theme::kMargin);
    qreal right = 0, bottom = 0;
    int checked = 0;
    const auto children = view->childItems();
    for (QGraphicsItem* child : children) {
        if (child->zValue() >= 150)
            continue;  // the race, the message box and pop-ups, over the canvas
        QGraphicsObject* object = child->toGraphicsObject();
        QRectF rect;
        QString name = object ? object->objectName() : QString();
        if (auto* control = qobject_cast<ControlItem*>(object))
            rect = control->mapRectToScene(control->visualRect());
        else if (auto* label = qobject_cast<LabelItem*>(object))
            rect = label->mapRectToScene(label->rect());
        else if (auto* panel = qobject_cast<PanelItem*>(object))
            rect = panel->mapRectToScene(panel->rect());
        else if (auto* strip = qobject_cast<wheel::WheelHistoryStripItem*>(object))
            rect = QRectF(strip->pos(), QSizeF(wheel::WheelHistoryStripItem::kBoxWidth,
                                               10 * wheel::WheelHistoryStripItem::kBoxHeight +
                                                   9 * wheel::WheelHistoryStripItem::kBoxGap));
        else if (auto* wheelItem = qobject_cast<wheel::WheelItem*>(object)) {
            // The disc with its pointer: placed by its centre, inside the margins.
            const QRectF disc = wheelItem->mapRectToScene(
                QRectF(-wheel::WheelItem::kDiameter / 2, -wheel::WheelItem::kDiameter / 2 - 22,
                       wheel::WheelItem::kDiameter, wheel::WheelItem::kDiameter + 22));
            QVERIFY2(area.contains(disc), "wheel outside the margins");
            continue;
        } else if (object)
            // Where it rests: an entrance may move it for a moment by its transform.
            rect = object->boundingRect().translated(view->mapToScene(object->pos()));
        else
            continue;
        if (!child->isVisible() && rect.isEmpty())
            continue;
        const QString where =
            QStringLiteral("%1 at %2,%3 %4x%5")
                .arg(name.isEmpty() ? QString::fromLatin1(object->metaObject()->className()) : name)
                .arg(rect.x())
                .arg(rect.y())
                .arg(rect.width())
                .arg(rect.height());
        if (grid) {
            QVERIFY2(onGrid(rect.left()) && onGrid(rect.top()), qPrintable(where));
            QVERIFY2(onGrid(rect.right()) || rect.right() == area.right(), qPrintable(where));
            QVERIFY2(onGrid(rect.bottom()), qPrintable(where));
        }
        QVERIFY2(area.contains(rect), qPrintable(where));
        right = std::max(right, rect.right());
        bottom = std::max(bottom, rect.bottom());
        ++checked;
    }
    QVERIFY(checked > 15);
    // The layout reaches the margins at the right and at the bottom.
    QCOMPARE(right, area.right());
    QCOMPARE(bottom, area.bottom());
}

void TestGameDisplays::everyTextAtSixteenAtLeast_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<QString>("state");
    for (const Screen game : {Screen::WheelGame, Screen::HorseRaceGame, Screen::ReelGame}) {
        for (const char* state : {"betting", "bought", "draw", "win", "low balance", "settings"})
            QTest::addRow("%s, %s", qPrintable(GameProfile::forScreen(game)->displayName), state)
                << game << QString::fromLatin1(state);
    }
}

// Nothing a game screen writes is smaller than 16 units: its board with stakes, its messages,
// its draw (the race and its standings) and its win, header included.
void TestGameDisplays::everyTextAtSixteenAtLeast() {
    QFETCH(Screen, game);
    QFETCH(QString, state);
    GameFixture f(game);
    f.place(game, 1, 3);
    f.place(game, 6);
    if (state == QStringLiteral("low balance")) {
        f.gameRound().messages().lowBalancePopup.show();
    } else if (state == QStringLiteral("settings")) {
        Action& settings = f.gameRound().settings().settingsButton();
        if (!settings.isArmed())
            QSKIP("this game has no settings page");
        settings.press();
        if (game == Screen::ReelGame)
            f.presentations().reel().advanceDraws().advanceButton().press();
    } else if (state == QStringLiteral("bought")) {
        f.board(game).betCommand().press();
        f.replyTo(QStringLiteral("/game/playbet"), ticketReply(QStringLiteral("T-1001"), 850));
    } else if (state == QStringLiteral("draw")) {
        f.runTo(game, 5);
        f.replyTo(QStringLiteral("/game/drawbet"), drawReply(game, 6, 0, 880, 3));
        f.runTo(game, 1);
        f.fakes.scheduler.advance(1000);
        // Well into the draw: the wheel slowing, the horses running, the reel turning.
        Millis t(50000);
        for (int ms = 0; ms < 9000; ms += 16) {
            f.fakes.frames.frame(t += Millis(16));
            if (ms % 1000 == 0 && game == Screen::HorseRaceGame)
                f.fakes.scheduler.advance(1000);
        }
    } else if (state == QStringLiteral("win")) {
        showWin(f);
        QVERIFY(f.gameRound().winPopup().isShown());
    }
    QTest::qWait(300);  // fades end
    QVERIFY(
        !isBlank(grabStage(f.stage(), QStringLiteral("texts %1 %2").arg(int(game)).arg(state))));
    QGraphicsScene& scene = *f.stage().stageScene();
    // Items that paint from a cached pixmap paint their texts for the probe.
    const QList<QGraphicsItem*> items = scene.items();
    for (QGraphicsItem* item : items)
        item->setCacheMode(QGraphicsItem::NoCache);
    const QRectF canvas(0, 0, theme::kCanvasWidth, theme::kCanvasHeight);
    QVERIFY(textsDrawn(scene, canvas).size() >= 10);
    const QStringList small = textsBelow(scene, canvas, theme::kLabelSize);
    QVERIFY2(small.isEmpty(), qPrintable(small.join(QStringLiteral(" | "))));
}

VELMORA_GUI_TEST_MAIN(TestGameDisplays)
#include "tst_gamedisplays.moc"
