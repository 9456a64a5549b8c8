/*
 * Covers the rule shared by Action and Toggle: a control holds one handler and runs it on press
 * only while armed.
 */
#include <QSignalSpy>
#include <QTest>

#include "base/Controls.h"

using namespace velmora;

class TestControls : public QObject {
    Q_OBJECT
private slots:
    void armingTwiceActsOnce();
    void disarmedPressDoesNothing();
    void handlerMayDisarmItself();
};

void TestControls::armingTwiceActsOnce() {
    Action action;
    QSignalSpy armed(&action, &Action::armedChanged);
    int first = 0;
    int second = 0;
    action.arm([&first] { ++first; });
    action.arm([&second] { ++second; });
    action.press();
    QCOMPARE(first, 0);
    QCOMPARE(second, 1);
    // The second arm() replaces the handler on a control that is already armed, so the state
    // changes once and the signal fires once.
    QCOMPARE(armed.count(), 1);
}

void TestControls::disarmedPressDoesNothing() {
    Toggle toggle;
    int presses = 0;
    toggle.arm([&presses] { ++presses; });
    toggle.disarm();
    toggle.press();
    QCOMPARE(presses, 0);
    QVERIFY(!toggle.isArmed());
}

void TestControls::handlerMayDisarmItself() {
    Action action;
    int presses = 0;
    action.arm([&] {
        ++presses;
        // Disarms while this very handler is running. The call must finish normally, and the
        // second press then finds nothing to run.
        action.disarm();
    });
    action.press();
    action.press();
    QCOMPARE(presses, 1);
}

QTEST_GUILESS_MAIN(TestControls)
#include "tst_controls.moc"
