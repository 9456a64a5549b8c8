#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

#include "GuiTestSupport.h"
#include "base/Controls.h"
#include "ui/Stage.h"
#include "ui/TextInputItem.h"
#include "ui/Theme.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Records the presses that reach it, right ones included.
class PressTarget : public QGraphicsRectItem {
public:
    explicit PressTarget(const QRectF& rect) : QGraphicsRectItem(rect) {
        setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    }
    QList<Qt::MouseButton> presses;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override {
        presses.append(event->button());
        event->accept();
    }
};

// Any menu that opens is closed at once and counted, so a failing case cannot hang the run.
class MenuWatch : public QObject {
public:
    MenuWatch() {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                ++menus;
                popup->close();
            }
        });
        m_timer.start();
    }
    int menus = 0;

private:
    QTimer m_timer;
};

int visibleMenus() {
    int count = 0;
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets) {
        if (qobject_cast<QMenu*>(widget) && widget->isVisible())
            ++count;
    }
    return count;
}

}  // namespace

class TestStage : public QObject {
    Q_OBJECT
private slots:
    void canvasFillsTheViewport_data();
    void canvasFillsTheViewport();
    void kioskTakesTheWholeScreen();
    void windowedModeIsACanvasSizedWindow();
    void restoringReportsTheNormalState();
    void rightClickOpensNoMenu();
    void keyboardMenuRequestOpensNoMenu();
    void backgroundOnlyWhereNoScreenCovers();
};

void TestStage::canvasFillsTheViewport_data() {
    QTest::addColumn<QSize>("viewport");
    QTest::newRow("the design size") << QSize(1366, 768);
    QTest::newRow("wider screen, aspect not kept") << QSize(1920, 1080);
    QTest::newRow("squarer screen, aspect not kept") << QSize(1024, 768);
    QTest::newRow("smaller than the canvas") << QSize(800, 600);
}

void TestStage::canvasFillsTheViewport() {
    QFETCH(QSize, viewport);
    Stage stage(Stage::Mode::Windowed);
    stage.resize(viewport);
    stage.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stage));
    QCOMPARE(stage.viewport()->size(), viewport);

    // The canvas corners land exactly on the viewport corners: no margin, no offset.
    QCOMPARE(stage.mapFromScene(QPointF(0, 0)), QPoint(0, 0));
    const QPointF farCorner =
        stage.viewportTransform().map(QPointF(theme::kCanvasWidth, theme::kCanvasHeight));
    QCOMPARE(farCorner, QPointF(viewport.width(), viewport.height()));
    QCOMPARE(stage.transform().m11(), qreal(viewport.width()) / theme::kCanvasWidth);
    QCOMPARE(stage.transform().m22(), qreal(viewport.height()) / theme::kCanvasHeight);
    QVERIFY(!stage.horizontalScrollBar()->isVisible());
    QVERIFY(!stage.verticalScrollBar()->isVisible());
    QCOMPARE(stage.frameWidth(), 0);
}

void TestStage::kioskTakesTheWholeScreen() {
    Stage stage(Stage::Mode::Kiosk);
    stage.present();
    QVERIFY(QTest::qWaitForWindowExposed(&stage));
    const QRect screen = stage.screen()->geometry();
    QCOMPARE(screen.size(), QSize(1366, 768));
    QCOMPARE(stage.geometry(), screen);
    QVERIFY(stage.windowState() & Qt::WindowFullScreen);
    QCOMPARE(stage.mapFromScene(QPointF(theme::kCanvasWidth, theme::kCanvasHeight)),
             QPoint(1366, 768));
}

void TestStage::windowedModeIsACanvasSizedWindow() {
    Stage stage(Stage::Mode::Windowed);
    stage.present();
    QVERIFY(QTest::qWaitForWindowExposed(&stage));
    QCOMPARE(stage.size(), QSize(theme::kCanvasWidth, theme::kCanvasHeight));
    QVERIFY(!(stage.windowState() & Qt::WindowFullScreen));
}

void TestStage::restoringReportsTheNormalState() {
    Stage stage(Stage::Mode::Kiosk);
    stage.present();
    QVERIFY(QTest::qWaitForWindowExposed(&stage));
    QSignalSpy restored(&stage, &Stage::restoredToNormal);

    stage.minimise();
    QTRY_VERIFY(stage.windowState() & Qt::WindowMinimized);
    QTest::qWait(100);              // every state event of the minimise delivered
    QCOMPARE(restored.count(), 0);  // minimising is not a return to normal

    stage.setWindowState(Qt::WindowNoState);
    QTRY_COMPARE(restored.count(), 1);
    QTest::qWait(50);
    QCOMPARE(restored.count(), 1);  // one report for one return
}

void TestStage::rightClickOpensNoMenu() {
    Stage stage(Stage::Mode::Windowed);
    auto* target = new PressTarget(QRectF(0, 0, 400, 200));
    stage.stageScene()->addItem(target);
    TextValue value;
    auto* input = new TextInputItem(&value, QSizeF(400, 56));
    input->setPos(0, 400);
    stage.stageScene()->addItem(input);
    stage.present();
    QVERIFY(QTest::qWaitForWindowExposed(&stage));
    MenuWatch watch;

    // Right presses reach the scene as presses (boards take chips off with them).
    clickOn(stage, target, Qt::RightButton);
    QCOMPARE(target->presses, QList<Qt::MouseButton>{Qt::RightButton});

    // A right click on a text field, focused or not, brings up no edit menu.
    clickOn(stage, input, Qt::RightButton);
    clickOn(stage, input, Qt::LeftButton);
    clickOn(stage, input, Qt::RightButton);
    QTest::qWait(50);
    QCOMPARE(watch.menus, 0);
    QCOMPARE(visibleMenus(), 0);
}

void TestStage::keyboardMenuRequestOpensNoMenu() {
    Stage stage(Stage::Mode::Windowed);
    TextValue value;
    auto* input = new TextInputItem(&value, QSizeF(400, 56));
    stage.stageScene()->addItem(input);
    stage.present();
    QVERIFY(QTest::qWaitForWindowExposed(&stage));
    input->setFocus();
    MenuWatch watch;

    // The menu key, and a menu request sent straight to the field's widget.
    QContextMenuEvent toStage(QContextMenuEvent::Keyboard, QPoint(10, 10),
                              stage.viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(stage.viewport(), &toStage);
    QContextMenuEvent toField(QContextMenuEvent::Mouse, QPoint(5, 5),
                              input->lineEdit()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(input->lineEdit(), &toField);
    QTest::qWait(50);
    QCOMPARE(watch.menus, 0);
    QCOMPARE(visibleMenus(), 0);
}

namespace {
// A screen's stand-in: covers the canvas with one colour.
class Cover : public QGraphicsObject {
public:
    QRectF boundingRect() const override {
        return QRectF(0, 0, theme::kCanvasWidth, theme::kCanvasHeight);
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->fillRect(boundingRect(), QColor(0x20, 0x80, 0x40));
    }
};
}  // namespace

// The stage skips its own background under a shown screen, and fills it again once none is
// shown, so an uncovered stage never shows what was painted last.
void TestStage::backgroundOnlyWhereNoScreenCovers() {
    Stage stage(Stage::Mode::Windowed);
    auto* cover = new Cover;
    stage.stageScene()->addItem(cover);
    stage.addOpaqueCover(cover);
    stage.resize(1366, 768);
    stage.show();
    QCOMPARE(grabStage(stage, QStringLiteral("stage-covered")).pixelColor(600, 400),
             QColor(0x20, 0x80, 0x40));
    cover->setVisible(false);
    QCOMPARE(grabStage(stage, QStringLiteral("stage-uncovered")).pixelColor(600, 400),
             theme::backgroundDeep());
    delete cover;
    QCOMPARE(grabStage(stage, QStringLiteral("stage-cover-gone")).pixelColor(600, 400),
             theme::backgroundDeep());
}

VELMORA_GUI_TEST_MAIN(TestStage)
#include "tst_stage.moc"
