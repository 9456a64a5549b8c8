/*
 * Drives the stage's controls with synthetic mouse and key events and checks three things: what
 * the models they are bound to receive, what the items report, and which pixels are drawn. Most
 * tests build a StageFixture, hand a new item its model (an Action, Toggle, TextValue or
 * Visibility), put it on the stage and then act from either side: input on the viewport, or a
 * change on the model. Looks that fade are polled with QTRY_COMPARE, while state that must follow
 * at once is compared directly. The artwork test needs no stage and talks to the cache alone.
 */
#include <QApplication>
#include <QGraphicsRectItem>
#include <QLineEdit>
#include <QSignalSpy>

#include "GuiTestSupport.h"
#include "base/Controls.h"
#include "ui/ArtworkCache.h"
#include "ui/ButtonItem.h"
#include "ui/IconButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/Motion.h"
#include "ui/PanelItem.h"
#include "ui/RowListItem.h"
#include "ui/Stage.h"
#include "ui/TextInputItem.h"
#include "ui/Theme.h"
#include "ui/ToggleItem.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// A stage shown at the design size, with items placed on it by the test.
struct StageFixture {
    Stage stage{Stage::Mode::Windowed};
    StageFixture() {
        stage.present();
        // A stage that is never exposed only logs a warning, because a constructor cannot fail the
        // test by itself; the checks that follow then decide.
        if (!QTest::qWaitForWindowExposed(&stage))
            qWarning("the stage was not exposed");
    }
    // Takes and returns the concrete type, so a test can create an item inside the call and still
    // use that type's own methods. The scene owns the item once it is added, so tests do not
    // delete it.
    template <typename T>
    T* place(T* item, QPointF pos) {
        item->setPos(pos);
        stage.stageScene()->addItem(item);
        return item;
    }
};

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, whose body then runs once per row with fresh locals.
class TestControls : public QObject {
    Q_OBJECT
private slots:
    void buttonPressReachesItsAction_data();
    void buttonPressReachesItsAction();
    void secondActionByRightOrLongPress_data();
    void secondActionByRightOrLongPress();
    void disarmedButtonShowsItDoesNotAnswer();
    void controlNobodySawTakesItsLookAtOnce_data();
    void controlNobodySawTakesItsLookAtOnce();
    void smallControlsStillTakeAFinger();
    void toggleFollowsItsModel();
    void textInputIsBoundBothWays();
    void passwordInputHidesWhatIsTyped();
    void labelAndPanelFollowTheirModels();
    void rowListShowsRows();
    void artworkIsRenderedOncePerSize();
};

void TestControls::buttonPressReachesItsAction_data() {
    QTest::addColumn<bool>("armed");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("releaseOutside");
    QTest::addColumn<int>("expectedRuns");
    QTest::newRow("armed, left click") << true << Qt::LeftButton << false << 1;
    QTest::newRow("disarmed, left click") << false << Qt::LeftButton << false << 0;
    QTest::newRow("armed, right click") << true << Qt::RightButton << false << 0;
    QTest::newRow("armed, dragged off before release") << true << Qt::LeftButton << true << 0;
}

void TestControls::buttonPressReachesItsAction() {
    QFETCH(bool, armed);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, releaseOutside);
    QFETCH(int, expectedRuns);

    StageFixture f;
    Action action;
    int runs = 0;
    // Armed in every row and disarmed afterwards, so zero runs in the disarmed row means that
    // disarming stopped a real handler, not that none was set.
    action.arm([&runs] { ++runs; });
    if (!armed)
        action.disarm();
    auto* item =
        f.place(new ButtonItem(&action, QStringLiteral("Bet"), QSizeF(200, 56)), QPointF(400, 300));

    // Events go to the viewport, so the item's middle is needed in viewport coordinates, not in
    // scene coordinates.
    const QPoint centre = viewPointOf(f.stage, item);
    if (releaseOutside) {
        QTest::mousePress(f.stage.viewport(), button, Qt::NoModifier, centre);
        // Proves that the press landed on the button. Without this, a press that missed would also
        // give zero runs and the row would pass for the wrong reason.
        QVERIFY(item->isPressed());
        QTest::mouseMove(f.stage.viewport(), QPoint(20, 20));
        QTest::mouseRelease(f.stage.viewport(), button, Qt::NoModifier, QPoint(20, 20));
    } else {
        QTest::mouseClick(f.stage.viewport(), button, Qt::NoModifier, centre);
    }
    QCOMPARE(runs, expectedRuns);
    QVERIFY(!item->isPressed());
}

// The gesture text selects the branch in the test body. The two rows that drag off share the final
// else, so a new gesture name without a branch of its own would be run as a drag.
void TestControls::secondActionByRightOrLongPress_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<int>("firstRuns");
    QTest::addColumn<int>("secondRuns");
    QTest::newRow("click") << "click" << true << 1 << 0;
    QTest::newRow("right press") << "right" << true << 0 << 1;
    QTest::newRow("two quick right presses") << "right twice" << true << 0 << 2;
    QTest::newRow("long press") << "hold" << true << 0 << 1;
    QTest::newRow("long press dragged off") << "hold off" << true << 0 << 0;
    QTest::newRow("dragged off and back, let go") << "off and back" << true << 1 << 0;
    QTest::newRow("right press, disarmed") << "right" << false << 0 << 0;
    QTest::newRow("long press, disarmed") << "hold" << false << 0 << 0;
}

void TestControls::secondActionByRightOrLongPress() {
    QFETCH(QString, gesture);
    QFETCH(bool, armed);
    QFETCH(int, firstRuns);
    QFETCH(int, secondRuns);

    StageFixture f;
    Action place;
    Action remove;
    int placed = 0;
    int removed = 0;
    place.arm([&placed] { ++placed; });
    remove.arm([&removed] { ++removed; });
    if (!armed) {
        place.disarm();
        remove.disarm();
    }
    auto* item =
        f.place(new ButtonItem(&place, QStringLiteral("7"), QSizeF(96, 96)), QPointF(400, 300));
    item->setSecondAction(&remove);
    QWidget* viewport = f.stage.viewport();
    const QPoint centre = viewPointOf(f.stage, item);
    const QPoint away(20, 20);
    // QTest::mouseMove has no parameter for held buttons, so the move is built by hand with the
    // left button down, as in a real drag. sendEvent delivers it before returning, which lets the
    // caller check the item straight away.
    const auto moveTo = [viewport](QPoint to) {
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    };
    // Long enough for a long press to have run, had it not been cancelled.
    const int beyondHold = int(3 * ControlItem::longPressDuration().count());

    if (gesture == QLatin1String("click")) {
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centre);
    } else if (gesture.startsWith(QLatin1String("right"))) {
        // Both right-button gestures come through here. For "right twice" the count must read 1
        // after the first press and 2 after the second, so a quick second press may not be
        // swallowed as part of a double click.
        const int presses = gesture == QLatin1String("right twice") ? 2 : 1;
        for (int i = 0; i < presses; ++i) {
            QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, centre);
            QCOMPARE(removed, armed ? i + 1 : 0);  // on the press, not on the release
            QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, centre);
        }
    } else if (gesture == QLatin1String("hold")) {
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, centre);
        // An armed hold is polled until the second action has run. A disarmed one has no change to
        // wait for, so the test sits out the full time to show that nothing happens.
        if (secondRuns > 0) {
            QTRY_COMPARE(removed, secondRuns);
            QVERIFY(!item->isPressed());  // the held press no longer looks pressed
        } else {
            QTest::qWait(beyondHold);
        }
        // This release ends a press that has already been used up by the long press. It must not
        // run the first action as well, which the final comparison of placed with 0 checks.
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, centre);
    } else {
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, centre);
        moveTo(away);
        QVERIFY(!item->isPressed());
        // The first wait shows that leaving the item cancelled the hold. After a return, the
        // second wait shows that coming back does not start it again, yet the release over the
        // item still counts as a click: placed ends at 1 and removed at 0.
        QTest::qWait(beyondHold);
        const bool back = gesture == QLatin1String("off and back");
        if (back)
            moveTo(centre);
        QTest::qWait(beyondHold);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, back ? centre : away);
    }
    QCOMPARE(placed, firstRuns);
    QCOMPARE(removed, secondRuns);
    QVERIFY(!item->isPressed());
    QVERIFY(!item->isRightDown());
}

void TestControls::disarmedButtonShowsItDoesNotAnswer() {
    StageFixture f;
    Action action;
    // An empty handler is enough to count as armed: the look depends on being armed, not on what
    // the handler does.
    action.arm([] {});
    auto* item = f.place(new ButtonItem(&action, QStringLiteral("VIEW"), QSizeF(160, 48)),
                         QPointF(100, 100));
    QCOMPARE(item->opacity(), 1.0);
    QVERIFY(item->isLit());

    const QImage armedLook = grabStage(f.stage, QStringLiteral("button-armed"));
    action.disarm();
    QTRY_COMPARE(item->opacity(), theme::kDisabledOpacity);
    QVERIFY(!item->isLit());
    const QImage restingLook = grabStage(f.stage, QStringLiteral("button-disarmed"));
    QVERIFY(armedLook != restingLook);

    // Arming it again brings it back, and a press runs the new handler once.
    int runs = 0;
    // Armed twice in a row on purpose: the later handler must replace the earlier one. If handlers
    // were added up, the single click below would count 2.
    action.arm([&runs] { ++runs; });
    action.arm([&runs] { ++runs; });
    QTRY_COMPARE(item->opacity(), 1.0);
    clickOn(f.stage, item);
    QCOMPARE(runs, 1);
}

void TestControls::controlNobodySawTakesItsLookAtOnce_data() {
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<bool>("screenShown");
    QTest::addColumn<bool>("fades");
    QTest::newRow("window not shown yet") << false << true << false;
    QTest::newRow("screen hidden") << true << false << false;
    QTest::newRow("on screen") << true << true << true;
}

// Builds its own Stage because StageFixture presents the window in its constructor, and here the
// control must exist before the window is shown.
void TestControls::controlNobodySawTakesItsLookAtOnce() {
    QFETCH(bool, windowShown);
    QFETCH(bool, screenShown);
    QFETCH(bool, fades);
    const motion::ScopedScale realMotion(1);  // the fade at its own length, to be seen running
    Stage stage(Stage::Mode::Windowed);
    auto* screen = new QGraphicsRectItem(QRectF(0, 0, 400, 300));
    screen->setVisible(screenShown);
    stage.stageScene()->addItem(screen);
    Action action;
    // The button is a child of the screen rectangle, so hiding that rectangle hides the button
    // too, even with the window open.
    auto* item = new ButtonItem(&action, QStringLiteral("LOGIN"), QSizeF(160, 48),
                                ButtonItem::Kind::Main, screen);
    QCOMPARE(item->opacity(), theme::kDisabledOpacity);
    if (windowShown) {
        stage.present();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
    }
    action.arm([] {});
    if (fades) {
        // Read straight after arming, with no event loop in between: a control that jumped to its
        // new look would already be at 1.0 here.
        QVERIFY(item->opacity() < 1.0);  // seen at rest: it fades up
        QTRY_COMPARE(item->opacity(), 1.0);
    } else {
        // Compared without a retry, since a fade that ended at 1.0 a little later would be wrong
        // here.
        QCOMPARE(item->opacity(), 1.0);  // operable from the first frame that shows it
    }
}

void TestControls::smallControlsStillTakeAFinger() {
    StageFixture f;
    Action action;
    int runs = 0;
    action.arm([&runs] { ++runs; });
    auto* icon =
        f.place(new IconButtonItem(&action, IconButtonItem::icon(QStringLiteral("close")), 32),
                QPointF(600, 400));
    QVERIFY(icon->boundingRect().width() >= theme::kMinHit);
    QVERIFY(icon->boundingRect().height() >= theme::kMinHit);

    // A press 7 units outside the drawn 32-unit ring still lands on it.
    const QPointF nearEdge = icon->mapToScene(QPointF(-7, 16));
    QTest::mouseClick(f.stage.viewport(), Qt::LeftButton, Qt::NoModifier,
                      f.stage.mapFromScene(nearEdge));
    QCOMPARE(runs, 1);
}

void TestControls::toggleFollowsItsModel() {
    StageFixture f;
    Toggle toggle;
    // The handler flips the model, not the item, so the item's state after the click shows that it
    // follows the Toggle.
    toggle.arm([&toggle] { toggle.setOn(!toggle.isOn()); });
    auto* item = f.place(new ToggleItem(&toggle, QStringLiteral("Remember me"), QSizeF(320, 48)),
                         QPointF(100, 100));
    const QImage offLook = grabStage(f.stage, QStringLiteral("toggle-off"));
    clickOn(f.stage, item);
    QVERIFY(toggle.isOn());
    QVERIFY(item->isOn());
    const QImage onLook = grabStage(f.stage, QStringLiteral("toggle-on"));
    QVERIFY(offLook != onLook);

    toggle.setOn(false);  // the model decides; the item shows
    QVERIFY(!item->isOn());
}

void TestControls::textInputIsBoundBothWays() {
    StageFixture f;
    TextValue value;
    value.setText(QStringLiteral("shop"));
    auto* input = f.place(new TextInputItem(&value, QSizeF(400, 56)), QPointF(100, 100));
    QCOMPARE(input->lineEdit()->text(), QStringLiteral("shop"));
    // The field is kept as a pixmap between changes: what is drawn must follow every change.
    const auto textPixels = [&](const QString& shot) {
        const QImage look = grabStage(f.stage, shot);
        const QRect field = f.stage.mapFromScene(input->sceneBoundingRect()).boundingRect();
        return pixelsNear(look, field.intersected(look.rect()), theme::textPrimary());
    };
    const int shopDrawn = textPixels(QStringLiteral("input-shop"));
    // Guards the later comparisons, which are relative to this count. If "shop" drew 200 pixels,
    // the typed text would need more than 220 and the cleared field fewer than 100.
    QVERIFY(shopDrawn > 40);

    clickOn(f.stage, input);
    // The click gives the field focus but may leave the caret inside the word, so it is moved to
    // the end; otherwise the result need not be "shop7b".
    input->lineEdit()->end(false);
    QTest::keyClicks(f.stage.viewport(), QStringLiteral("7b"));
    QCOMPARE(value.text(), QStringLiteral("shop7b"));
    QVERIFY(textPixels(QStringLiteral("input-typed")) > shopDrawn + 20);

    value.clear();  // e.g. the model empties the field after Login
    QCOMPARE(input->lineEdit()->text(), QString());
    QVERIFY(textPixels(QStringLiteral("input-cleared")) < shopDrawn / 2);  // the caret at most

    // Created only now, so that it counts nothing sent before the Return key. The key reaches the
    // field through the focus left by the click above.
    QSignalSpy submitted(input, &TextInputItem::submitted);
    QTest::keyClick(f.stage.viewport(), Qt::Key_Return);
    QCOMPARE(submitted.count(), 1);
}

void TestControls::passwordInputHidesWhatIsTyped() {
    StageFixture f;
    TextValue value;
    auto* input = f.place(new TextInputItem(&value, QSizeF(400, 56), TextInputItem::Echo::Password),
                          QPointF(100, 100));
    QCOMPARE(input->lineEdit()->echoMode(), QLineEdit::Password);
    clickOn(f.stage, input);
    QTest::keyClicks(f.stage.viewport(), QStringLiteral("pw1"));
    // The model gets the plain text; only what is displayed is masked.
    QCOMPARE(value.text(), QStringLiteral("pw1"));
    QVERIFY(!input->lineEdit()->displayText().contains(QStringLiteral("pw1")));
}

void TestControls::labelAndPanelFollowTheirModels() {
    StageFixture f;
    TextValue message;
    Visibility shown;
    auto* panel = f.place(new PanelItem(QRectF(0, 0, 400, 200)), QPointF(200, 200));
    panel->bind(&shown);
    // Made as the panel's child, so its rectangle is in panel coordinates and it goes onto the
    // stage with the panel, without a call to place.
    auto* label = new LabelItem(QRectF(16, 16, 368, 40), theme::uiFont(18), theme::textPrimary(),
                                Qt::AlignLeft | Qt::AlignVCenter, panel);
    // Set before binding, so the label must pick up the current value when bound. The later
    // message is set after binding and checks that changes follow too.
    message.setText(QStringLiteral("Loading ... "));
    label->bind(&message);
    QCOMPARE(label->text(), QStringLiteral("Loading ... "));
    // The Visibility has not been shown yet, so binding alone must hide the panel.
    QVERIFY(!panel->isVisible());

    shown.show();
    QVERIFY(panel->isVisible());
    message.setText(QStringLiteral("Network Error!!!"));
    QCOMPARE(label->text(), QStringLiteral("Network Error!!!"));
    shown.hide();
    QVERIFY(!panel->isVisible());
}

void TestControls::rowListShowsRows() {
    StageFixture f;
    auto* list = f.place(
        new RowListItem({QStringLiteral("A"), QStringLiteral("B")}, {100, 100}, QSizeF(400, 300)),
        QPointF(0, 0));
    // The second row has one cell for two columns, which sets up the short-row check below.
    list->setRows({{QStringLiteral("1"), QStringLiteral("2")}, {QStringLiteral("3")}});
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->cell(0, 1), QStringLiteral("2"));
    QCOMPARE(list->cell(1, 1), QString());  // a short row leaves its last cells empty
    list->setRows({});
    QCOMPARE(list->rowCount(), 0);
}

void TestControls::artworkIsRenderedOncePerSize() {
    ArtworkCache cache;
    const QString file = QStringLiteral(":/assets/games/wheel.svg");
    const QPixmap first = cache.pixmap(file, QString(), QSize(320, 240));
    QVERIFY(!first.isNull());
    QCOMPARE(first.size(), QSize(320, 240));
    QVERIFY(!isBlank(first.toImage()));
    // The result is dropped: only the count matters, and it must stay at 1 because file, element
    // and size all match the first request.
    cache.pixmap(file, QString(), QSize(320, 240));
    QCOMPARE(cache.renderCount(), 1);
    cache.pixmap(file, QString(), QSize(640, 480));  // a new device size is a new rendering
    QCOMPARE(cache.renderCount(), 2);

    // A missing file, an unknown element and a size with zero width each have to give a null
    // pixmap, which callers can test for.
    QVERIFY(cache.pixmap(QStringLiteral(":/assets/no-such.svg"), QString(), QSize(8, 8)).isNull());
    QVERIFY(cache.pixmap(file, QStringLiteral("no-such-element"), QSize(8, 8)).isNull());
    QVERIFY(cache.pixmap(file, QString(), QSize(0, 10)).isNull());
}

// The test class is declared in a source file, so the moc output is included after it; without
// that the class's meta-object code would be missing at link time.
VELMORA_GUI_TEST_MAIN(TestControls)
#include "tst_controls.moc"
