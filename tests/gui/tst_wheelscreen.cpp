/*
 * Drives the wheel game's screen through simulated mouse and key input and checks the results in
 * the betting board, the round, the captured requests and the painted pixels. Each test builds its
 * own fixture, so no stakes, round state or requests carry over between them. Most enter the game
 * with a view already on the stage; one lets the terminal window build the view after entry
 * instead. Time moves only when a test feeds frames or advances the fake scheduler. The last two
 * tests render items into images and compare pixels to find painting that escapes an item's
 * bounds.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <typeinfo>

#include "GuiTestSupport.h"
#include "ShellFixture.h"
#include "app/GameScreenModel.h"
#include "app/ui/GameShellView.h"
#include "app/ui/TerminalWindow.h"
#include "engine/BettingBoard.h"
#include "engine/ClaimBox.h"
#include "engine/GameRound.h"
#include "engine/ui/ClaimBoxItem.h"
#include "games/wheel/WheelAngles.h"
#include "games/wheel/WheelGame.h"
#include "games/wheel/ui/ChipPileItem.h"
#include "games/wheel/ui/WheelItem.h"
#include "games/wheel/ui/WheelNumberItem.h"
#include "games/wheel/ui/WheelScreenView.h"
#include "ui/ButtonItem.h"
#include "ui/ControlItem.h"
#include "ui/TextInputItem.h"

using namespace velmora;
using namespace velmora::test;
using namespace velmora::wheel;

namespace {

// The wheel screen on a stage, entered from the lobby with 100 seconds of the round left.
struct WheelScreenFixture : ShellFixture {
    WheelGame& game = presentations().wheel();
    Stage stage{Stage::Mode::Windowed};
    WheelScreenView* view = nullptr;

    WheelScreenFixture() {
        // The view gets the shell's own claim box for the wheel, so text typed on screen can be
        // read back through the shell. addItem hands ownership of the view to the scene, so the
        // raw pointer must not be deleted here.
        view = new WheelScreenView(game, shell->game(Screen::WheelGame).claimBox());
        stage.stageScene()->addItem(view);
        stage.resize(1366, 768);
        stage.show();
        toLobby();
        // The second argument is time already elapsed: 20 here leaves 100 s, and 100 in the
        // terminal test leaves 20 s, both out of a 120 s round. The view exists before this entry,
        // so it sees the round being set up.
        toGame(Screen::WheelGame, 20);
    }
    BettingBoard& wheelBoard() { return board(Screen::WheelGame); }
    template <typename T = QGraphicsObject>
    T* item(const QString& name) {
        T* found = findItem<T>(view, name);
        if (!found)
            qWarning() << "no item" << name;
        return found;
    }
    Points stakeOn(int n) { return wheelBoard().positions().at(n).value; }
};

}  // namespace

// Qt Test runs the private slots below as test cases, so a helper declared among them would be run
// as a test too.
class TestWheelScreen : public QObject {
    Q_OBJECT

private slots:
    void chipThenNumberLeftAndRight();
    void longPressRemovesAChip();
    void oddThenBetSendsTheBoard();
    void commandsShowByTheirRules();
    void screenRenders();
    void entryBannerComesIn();
    void claimBoxClaimsTheTypedTicket();
    void terminalShowsTheWheelOnTheShellsRound();
    void selectionChangeLeavesNoStalePixels();
    void everyItemPaintsInsideItsBounds();
};

void TestWheelScreen::chipThenNumberLeftAndRight() {
    WheelScreenFixture f;
    QVERIFY(f.wheelBoard().areControlsArmed());
    clickOn(f.stage, f.item(QStringLiteral("chip 50")));
    QCOMPARE(f.wheelBoard().coinValue(), Points::whole(50));

    WheelNumberItem* three = f.item<WheelNumberItem>(QStringLiteral("number 3"));
    // Two clicks with the 50 chip make 100, which the pile redraws as a single larger chip rather
    // than two 50s.
    clickOn(f.stage, three);
    clickOn(f.stage, three);
    QCOMPARE(f.stakeOn(3), Points::whole(100));
    QCOMPARE(three->pile()->chipCount(), 1);  // one 100-chip image

    // A right click takes off one chip of the selected value: 100 becomes 50, then 0, where the
    // pile must be empty.
    clickOn(f.stage, three, Qt::RightButton);
    QCOMPARE(f.stakeOn(3), Points::whole(50));
    QCOMPARE(three->pile()->chipCount(), 1);
    clickOn(f.stage, three, Qt::RightButton);
    QCOMPARE(f.stakeOn(3), Points());
    QCOMPARE(three->pile()->chipCount(), 0);
}

void TestWheelScreen::longPressRemovesAChip() {
    WheelScreenFixture f;
    WheelNumberItem* seven = f.item<WheelNumberItem>(QStringLiteral("number 7"));
    // No chip is picked first, so the clicks use the one selected on entry, worth 10: two of them
    // make 20.
    clickOn(f.stage, seven);
    clickOn(f.stage, seven);
    QCOMPARE(f.stakeOn(7), Points::whole(20));

    // Were the release also taken as a click, the 10 removed would be placed again and the stake
    // would read 20.
    longPressOn(f.stage, seven);
    QCOMPARE(f.stakeOn(7), Points::whole(10));  // one removed, none placed on release

    // A short press still places.
    clickOn(f.stage, seven);
    QCOMPARE(f.stakeOn(7), Points::whole(20));
}

void TestWheelScreen::oddThenBetSendsTheBoard() {
    WheelScreenFixture f;
    auto* odd = f.item<ButtonItem>(QStringLiteral("ODD"));
    QVERIFY(odd && odd->isVisible());
    clickOn(f.stage, odd);
    // With the entry chip of 10, numbers 1, 3, 5, 7 and 9 hold 10 each and the even ones, 0
    // included, stay empty.
    for (int n = 0; n < 10; ++n)
        QCOMPARE(f.stakeOn(n), n % 2 == 1 ? Points::whole(10) : Points());

    auto* bet = f.item<ButtonItem>(QStringLiteral("BET"));
    QVERIFY(bet && bet->isVisible());
    // Counted relative to the state before the click, so the check asks for exactly one new
    // request.
    const int before = f.countOf(QStringLiteral("/game/playbet"));
    clickOn(f.stage, bet);
    QCOMPARE(f.countOf(QStringLiteral("/game/playbet")), before + 1);
    QVERIFY(f.round(Screen::WheelGame).buySend());
    // Once the bet is sent the board no longer accepts changes, the reverse of the armed state
    // checked on entry in the first test.
    QVERIFY(!f.wheelBoard().areControlsArmed());
}

void TestWheelScreen::commandsShowByTheirRules() {
    WheelScreenFixture f;
    auto* bet = f.item<ButtonItem>(QStringLiteral("BET"));
    auto* clear = f.item<ButtonItem>(QStringLiteral("CLEAR"));
    QVERIFY(bet && clear);
    // Both commands are hidden while the board is empty; a single stake brings them out, and
    // clearing it hides BET again.
    QVERIFY(!bet->isVisible());
    QVERIFY(!clear->isVisible());
    clickOn(f.stage, f.item(QStringLiteral("number 0")));
    QVERIFY(bet->isVisible());
    QVERIFY(clear->isVisible());
    clickOn(f.stage, clear);
    QCOMPARE(f.stakeOn(0), Points());
    QVERIFY(!bet->isVisible());
}

void TestWheelScreen::screenRenders() {
    WheelScreenFixture f;
    // Number 4 is staked before the chip changes, so the picture holds a pile of 10 and one of
    // 500.
    clickOn(f.stage, f.item(QStringLiteral("number 4")));
    clickOn(f.stage, f.item(QStringLiteral("chip 500")));
    clickOn(f.stage, f.item(QStringLiteral("number 8")));
    const QImage image = grabStage(f.stage, QStringLiteral("wheel-screen"));
    QVERIFY(!isBlank(image));
}

// The round's set-up plays the entry banner before the wheel's own set-up runs; the banner must
// still come in on the frames that follow, not stay faded at its first state.
void TestWheelScreen::entryBannerComesIn() {
    WheelScreenFixture f;
    QCOMPARE(f.round(Screen::WheelGame).messages().banner.state(), BannerState::PlaceChip);
    auto* banner = f.item(QStringLiteral("banner"));
    QVERIFY(banner && banner->isVisible());
    // Thirty frames 16 ms apart, up to 480 ms, must be enough for the banner to reach full opacity
    // and an untouched transform.
    for (int i = 1; i <= 30; ++i)
        f.fakes.frames.frame(Millis(16 * i));
    QCOMPARE(banner->opacity(), 1.0);
    QCOMPARE(banner->transform(), QTransform());
}

void TestWheelScreen::claimBoxClaimsTheTypedTicket() {
    WheelScreenFixture f;
    auto* box = f.item<ClaimBoxItem>(QStringLiteral("claimBox"));
    QVERIFY(box && box->isVisible());
    // A scanner types into the input; the shell's claim box of the wheel holds the text.
    QTest::keyClicks(box->input()->lineEdit(), QStringLiteral("558120"));
    QCOMPARE(f.shell->game(Screen::WheelGame).claimBox().ticketId().text(),
             QStringLiteral("558120"));
    clickOn(f.stage, box->claimButton());
    // An absolute count: entering the game must not have sent a claim of its own.
    QCOMPARE(f.countOf(QStringLiteral("/game/claimbet")), 1);
    QCOMPARE(f.fakes.transport.last().field(QStringLiteral("unique_id")), QStringLiteral("558120"));
}

// The terminal's window builds the wheel's view on the first entry, after that entry's set-up: the
// presentation it asks the shell for still stands at the last result, and the round's draw turns
// this wheel rather than the plain presentation.
void TestWheelScreen::terminalShowsTheWheelOnTheShellsRound() {
    // The plain shell fixture is used so that no wheel view exists until the window builds one.
    ShellFixture f;
    TerminalWindow window(*f.shell, f.presentations(), Stage::Mode::Windowed);
    f.toLobby();
    f.toGame(Screen::WheelGame, 100);  // 20 s left
    auto* shellView = qobject_cast<GameShellView*>(window.currentView());
    QVERIFY(shellView);
    auto* view = qobject_cast<WheelScreenView*>(shellView->gameView());
    QVERIFY(view);
    WheelGame& game = f.presentations().wheel();
    // Compares addresses: the wheel must work on the shell's own round, not on an equal copy.
    QCOMPARE(&game.round(), &f.round(Screen::WheelGame));
    QCOMPARE(game.spin().angle(), double(wheelAngles.at(3)));  // the start reply's last result
    QCOMPARE(view->wheel()->faceRotation(), double(wheelAngles.at(3)));

    f.runTo(Screen::WheelGame, 5);
    // The draw's result, 8, has to arrive before the round ends, since the end starts the spin
    // that must stop on it.
    f.replyTo(QStringLiteral("/game/drawbet"), drawReply(Screen::WheelGame, 8, 0));
    f.runTo(Screen::WheelGame, 0);
    f.fakes.scheduler.advance(1000);  // the round's end
    QVERIFY(game.spin().isSpinning());
    // Stops as soon as the spin does; the limit of 400 keeps a spin that never finishes from
    // hanging the test, and the checks below then fail.
    for (int i = 1; game.spin().isSpinning() && i < 400; ++i)
        f.fakes.frames.frame(Millis(16 * i));
    QCOMPARE(game.spin().framesTurned(), 181);
    QCOMPARE(view->wheel()->faceRotation(), double(wheelAngles.at(8)));
}

// The screen kept up to date by repainting only the areas the scene reports changed, as the view
// does, against a full fresh render: any difference is a look painted outside its item's bounds
// and never wiped (the gold arc that stayed above a chip no longer selected).
void TestWheelScreen::selectionChangeLeavesNoStalePixels() {
    WheelScreenFixture f;
    QGraphicsScene& scene = *f.stage.stageScene();
    const QRectF canvas(0, 0, 1366, 768);
    // Source and target are the same rectangle, so scene units map one to one to pixels, and the
    // clip leaves everything outside the area as it was.
    const auto render = [&](QImage& into, const QRectF& area) {
        QPainter painter(&into);
        painter.setClipRect(area);
        scene.render(&painter, canvas, canvas);
    };
    settle();
    QImage shown(canvas.size().toSize(), QImage::Format_RGB32);
    render(shown, canvas);
    QList<QRectF> changed;
    // Connected only after the first full render, so the list holds just the areas changed from
    // that picture on.
    connect(&scene, &QGraphicsScene::changed, this,
            [&changed](const QList<QRectF>& areas) { changed.append(areas); });

    // The first pick, 50, deselects the entry chip 10, and each later pick deselects the one
    // before. QGraphicsScene emits its changes from the event loop, hence the settling after each
    // click.
    for (const int value : {50, 500, 1, 10, 100}) {
        clickOn(f.stage, f.item(QStringLiteral("chip ") + QString::number(value)));
        settle();
    }
    clickOn(f.stage, f.item<WheelNumberItem>(QStringLiteral("number 2")));
    settle();
    QVERIFY(!changed.isEmpty());
    // The areas are repainted with the final state of the scene, so a pixel stays old only if no
    // reported area covers it. toAlignedRect rounds outwards, so partly covered edge pixels are
    // included.
    for (const QRectF& area : std::as_const(changed))
        render(shown, area.toAlignedRect());
    QImage fresh(canvas.size().toSize(), QImage::Format_RGB32);
    render(fresh, canvas);

    int stale = 0;
    QRect where;
    for (int y = 0; y < fresh.height(); ++y) {
        for (int x = 0; x < fresh.width(); ++x) {
            if (shown.pixel(x, y) != fresh.pixel(x, y)) {
                ++stale;
                where = where.united(QRect(x, y, 1, 1));
            }
        }
    }
    QVERIFY2(stale == 0, qPrintable(QStringLiteral("%1 stale pixels in %2,%3 %4x%5")
                                        .arg(stale)
                                        .arg(where.x())
                                        .arg(where.y())
                                        .arg(where.width())
                                        .arg(where.height())));
}

// Every item of the wheel screen, in its lit and selected looks, paints inside its bounding
// rectangle: what lies outside is never repainted and stays behind as stale pixels.
void TestWheelScreen::everyItemPaintsInsideItsBounds() {
    WheelScreenFixture f;
    f.place(Screen::WheelGame, 3, 2);  // Bet, Double and Clear shown and lit; chip 10 selected
    settle();
    QStringList outside;
    const QList<QGraphicsItem*> items = f.view->childItems();
    QList<QGraphicsItem*> all = items;
    // Appending children while walking by index visits the whole tree level by level. The size is
    // read anew on each pass, and an iterator would not survive the list growing.
    for (int i = 0; i < all.size(); ++i)
        all.append(all.at(i)->childItems());
    for (QGraphicsItem* item : std::as_const(all)) {
        if (!item->isVisible() || item->flags().testFlag(QGraphicsItem::ItemHasNoContents))
            continue;
        const QRectF bounds = item->boundingRect();
        if (bounds.isEmpty() || bounds.width() > 2000 || bounds.height() > 2000)
            continue;
        // Spare pixels around the item, to catch paint that would otherwise fall off the image.
        // Bounds of 40 by 20 starting at (-10, -5) give an 88 by 68 image, with the painter moved
        // by (34, 29) so that the item's corner lands on (24, 24).
        constexpr int kMargin = 24;
        QImage image(bounds.toAlignedRect().size() + QSize(2 * kMargin, 2 * kMargin),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(kMargin - bounds.left(), kMargin - bounds.top());
        QStyleOptionGraphicsItem option;
        // The whole item is declared exposed, so one that paints only its exposed part still draws
        // in full. paint is called directly, with no clip set, so stray drawing reaches the
        // margin.
        option.exposedRect = bounds;
        item->paint(&painter, &option, nullptr);
        painter.end();
        // The allowed area is one pixel wider on each side, and alpha up to 8 is ignored below, so
        // soft antialiased edges do not count as stray.
        const QRect inside = bounds.translated(kMargin - bounds.left(), kMargin - bounds.top())
                                 .toAlignedRect()
                                 .adjusted(-1, -1, 1, 1);
        int stray = 0;
        QRect strayArea;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!inside.contains(x, y) && qAlpha(image.pixel(x, y)) > 8) {
                    ++stray;
                    // Moves the pixel back from image to item coordinates, so the message points
                    // at the place in the item's own drawing.
                    strayArea |= QRect(x - kMargin + int(bounds.left()),
                                       y - kMargin + int(bounds.top()), 1, 1);
                }
            }
        }
        if (stray > 0) {
            const QGraphicsObject* object = item->toGraphicsObject();
            // Plain graphics items have no object name, so the runtime type name identifies them.
            // Failures are collected rather than stopping at the first, so one run lists all
            // offending items.
            outside.append((object ? object->objectName() : QString()) + u'(' +
                           QString::fromLatin1(typeid(*item).name()) + u") " +
                           QString::number(stray) +
                           QStringLiteral(" pixels at %1,%2 %3x%4")
                               .arg(strayArea.x())
                               .arg(strayArea.y())
                               .arg(strayArea.width())
                               .arg(strayArea.height()));
        }
    }
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
}

// The test class is declared in this source file rather than a header, so its moc output has to be
// included here.
VELMORA_GUI_TEST_MAIN(TestWheelScreen)
#include "tst_wheelscreen.moc"
