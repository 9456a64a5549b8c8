#include <QElapsedTimer>
#include <QTest>
#include <memory>
#include <optional>

#include "platform/qt/QtScheduler.h"
#include "platform/qt/WindowFrameClock.h"

using namespace velmora;
using namespace std::chrono_literals;

namespace {

// Keeps the thread busy without yielding to the event loop, as a slow handler would.
void busy(std::chrono::milliseconds span) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < span.count()) {
    }
}

}  // namespace

class TestQtScheduler : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void repeatTicksInOrderThenFinishesOnce() {
        QtScheduler scheduler;
        QList<int> ticks;
        int finished = 0;
        TimerHandle handle = scheduler.repeat(
            10ms, 5, [&](int tick) { ticks.append(tick); }, [&] { ++finished; });
        QVERIFY(handle.isActive());
        QTRY_COMPARE_WITH_TIMEOUT(finished, 1, 2000);
        QCOMPARE(ticks, (QList<int>{1, 2, 3, 4, 5}));
        QVERIFY(!handle.isActive());
        QTest::qWait(40);
        QCOMPARE(finished, 1);
        QCOMPARE(scheduler.activeTimers(), 0);
    }

    void onceFiresOnceAndIsInactiveWhileRunning() {
        QtScheduler scheduler;
        int fired = 0;
        std::optional<bool> activeInside;
        TimerHandle handle;
        handle = scheduler.once(5ms, [&] {
            ++fired;
            activeInside = handle.isActive();
        });
        QTRY_COMPARE_WITH_TIMEOUT(fired, 1, 2000);
        QCOMPARE(activeInside, std::optional<bool>(false));
        QTest::qWait(30);
        QCOMPARE(fired, 1);
    }

    void zeroCountFinishesAfterTheHandleIsStored() {
        QtScheduler scheduler;
        bool handleStoredFirst = false;
        TimerHandle handle;
        bool stored = false;
        handle = scheduler.repeat(
            10ms, 0, [](int) { QFAIL("a zero-count timer must not tick"); },
            [&] { handleStoredFirst = stored; });
        stored = true;
        QTRY_VERIFY_WITH_TIMEOUT(handleStoredFirst, 1000);
        QVERIFY(!handle.isActive());
    }

    void destroyingOrReplacingTheHandleCancels_data() {
        QTest::addColumn<bool>("replace");
        QTest::newRow("handle destroyed") << false;
        QTest::newRow("handle reassigned") << true;
    }
    void destroyingOrReplacingTheHandleCancels() {
        QFETCH(bool, replace);
        QtScheduler scheduler;
        int oldTicks = 0;
        int oldFinished = 0;
        int newFired = 0;
        TimerHandle keeper;
        {
            TimerHandle handle = scheduler.repeat(
                5ms, 3, [&](int) { ++oldTicks; }, [&] { ++oldFinished; });
            if (replace) {
                keeper = std::move(handle);
                keeper = scheduler.once(5ms, [&] { ++newFired; });
            }
        }
        QTest::qWait(60);
        QCOMPARE(oldTicks, 0);
        QCOMPARE(oldFinished, 0);
        QCOMPARE(newFired, replace ? 1 : 0);
        QCOMPARE(scheduler.activeTimers(), 0);
    }

    // A late tick must not push the later ones back: 50 ticks of 20 ms end at 1000 ms even when
    // every handler eats 8 ms and one of them stalls for 35 ms.
    void ticksDoNotDrift() {
        QtScheduler scheduler;
        QElapsedTimer clock;
        QList<qint64> tickAt;
        qint64 finishedAt = -1;
        clock.start();
        TimerHandle handle = scheduler.repeat(
            20ms, 50,
            [&](int tick) {
                tickAt.append(clock.elapsed());
                busy(tick == 10 ? 35ms : 8ms);
            },
            [&] { finishedAt = clock.elapsed(); });
        QTRY_VERIFY_WITH_TIMEOUT(finishedAt >= 0, 3000);
        QCOMPARE(tickAt.size(), 50);
        for (int n = 1; n <= 50; ++n)
            QVERIFY2(tickAt[n - 1] >= 20 * n,
                     qPrintable(
                         QStringLiteral("tick %1 came early, at %2 ms").arg(n).arg(tickAt[n - 1])));
        // The last handler takes its 8 ms before onFinished runs. Allow generous scheduling noise
        // for a loaded two-core CI machine: a drifting timer would end some 400 ms late.
        QString lateness;
        for (int n = 1; n <= 50; ++n)
            lateness += QString::number(tickAt[n - 1] - 20 * n) + u' ';
        QVERIFY2(finishedAt - 8 <= 1000 + 100,
                 qPrintable(QStringLiteral("finished at %1 ms; ticks late by %2")
                                .arg(finishedAt)
                                .arg(lateness)));
        // The stall was absorbed: the tick after it was caught up on, not shifted.
        QVERIFY2(tickAt[20] <= 420 + 8 + 100, qPrintable(QString::number(tickAt[20])));
    }

    // A handler may cancel, clear or replace the handle that owns its own timer.
    void handlerChangesItsOwnHandle_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("cancel()") << 0;
        QTest::newRow("assigned an empty handle") << 1;
        QTest::newRow("replaced by a new timer") << 2;
    }
    void handlerChangesItsOwnHandle() {
        QFETCH(int, how);
        QtScheduler scheduler;
        auto handle = std::make_unique<TimerHandle>();
        QList<int> ticks;
        int finished = 0;
        int replacementFired = 0;
        *handle = scheduler.repeat(
            5ms, 10,
            [&](int tick) {
                ticks.append(tick);
                if (tick != 3)
                    return;
                if (how == 0)
                    handle->cancel();
                else if (how == 1)
                    *handle = TimerHandle();
                else
                    *handle = scheduler.once(5ms, [&] { ++replacementFired; });
                // The closure may still touch its captures after its timer died.
                ticks.append(-tick);
            },
            [&] { ++finished; });
        QTest::qWait(100);
        QCOMPARE(ticks, (QList<int>{1, 2, 3, -3}));
        QCOMPARE(finished, 0);
        QCOMPARE(replacementFired, how == 2 ? 1 : 0);
    }

    void finishHandlerMayDropTheHandle() {
        QtScheduler scheduler;
        auto handle = std::make_unique<TimerHandle>();
        bool done = false;
        *handle = scheduler.repeat(
            2ms, 2, [](int) {},
            [&] {
                handle.reset();
                done = true;
            });
        QTRY_VERIFY_WITH_TIMEOUT(done, 1000);
        QVERIFY(!handle);
    }

    void handleMayOutliveTheScheduler() {
        TimerHandle handle;
        int fired = 0;
        {
            QtScheduler scheduler;
            handle = scheduler.repeat(5ms, 10, [&](int) { ++fired; });
        }
        QVERIFY(!handle.isActive());
        QTest::qWait(30);
        QCOMPARE(fired, 0);
        handle.cancel();
    }

    void nowIsMonotonicMilliseconds() {
        QtScheduler scheduler;
        const Millis before = scheduler.now();
        QTest::qWait(30);
        const Millis after = scheduler.now();
        QVERIFY(after - before >= 29ms);
        QVERIFY(after - before < 500ms);
    }

    // The frame clock shares the scheduler's clock and paces 60 frames a second.
    void framesRunAtSixtyHertzOnTheSchedulersClock() {
        QtScheduler scheduler;
        WindowFrameClock frames;
        QVERIFY(!frames.isRunning());
        QList<Millis> times;
        const Millis start = scheduler.now();
        TimerHandle handle = frames.onFrame([&](Millis t) { times.append(t); });
        QVERIFY(frames.isRunning());
        QTest::qWait(500);
        handle.cancel();
        // Frames are paced against n x 16.667 ms of the time that really passed (the wait itself
        // may run long on a loaded machine): never more than that allows, and not starved.
        const double due = double((scheduler.now() - start).count()) / (1000.0 / 60.0);
        QVERIFY2(times.size() <= due + 1 && times.size() >= due * 0.6,
                 qPrintable(QStringLiteral("%1 frames, %2 due").arg(times.size()).arg(due)));
        QVERIFY(times.first() >= start);
        QVERIFY(times.last() <= scheduler.now());
        for (qsizetype i = 1; i < times.size(); ++i)
            QVERIFY(times[i] >= times[i - 1]);
        QVERIFY(!frames.isRunning());
    }

    void frameStepMayDropItselfAndOthers() {
        WindowFrameClock frames;
        int first = 0;
        int second = 0;
        TimerHandle a;
        TimerHandle b;
        a = frames.onFrame([&](Millis) {
            ++first;
            a = TimerHandle();
            b = TimerHandle();
        });
        b = frames.onFrame([&](Millis) { ++second; });
        QTRY_COMPARE_WITH_TIMEOUT(first, 1, 1000);
        QTest::qWait(50);
        QCOMPARE(first, 1);
        QCOMPARE(second, 0);
        QVERIFY(!frames.isRunning());
        QCOMPARE(frames.listeners(), 0);
    }
};

QTEST_GUILESS_MAIN(TestQtScheduler)
#include "tst_qtscheduler.moc"
