/*
 * Checks setCoreDumpsAllowed() by asking the kernel for the results: the RLIMIT_CORE limits
 * through getrlimit() and the dumpable flag through prctl(). The first case records both and
 * expects them unchanged, and the second expects all of them at zero.
 */
#include <sys/prctl.h>
#include <sys/resource.h>
#include <QTest>

#include "platform/qt/CoreDumps.h"

using namespace velmora;

// Switching core dumps off cannot be undone in a process, so the cases run in this order.
class TestCoreDumps : public QObject {
    Q_OBJECT
private slots:
    void allowedKeepsTheSystemsLimits() {
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_CORE, &before), 0);
        const int dumpableBefore = prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
        QVERIFY(setCoreDumpsAllowed(true));
        rlimit after{};
        QCOMPARE(getrlimit(RLIMIT_CORE, &after), 0);
        QCOMPARE(after.rlim_cur, before.rlim_cur);
        QCOMPARE(after.rlim_max, before.rlim_max);
        QCOMPARE(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), dumpableBefore);
    }

    // Stays last: an unprivileged process cannot raise a hard limit again once it is lowered to 0.
    void offLeavesNoDumpAndNoReadableMemory() {
        QVERIFY(setCoreDumpsAllowed(false));
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_CORE, &limit), 0);
        QCOMPARE(limit.rlim_cur, rlim_t(0));
        QCOMPARE(limit.rlim_max, rlim_t(0));
        QCOMPARE(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    }
};

QTEST_GUILESS_MAIN(TestCoreDumps)
#include "tst_coredumps.moc"
