#pragma once

// A cups-pdf queue of the test's own, for tests that need a faulty printer: it is made with a
// unique name and removed again, so the shared "PDF" queue that other test runs print on at the
// same time is never stopped or set to refuse jobs.

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace velmora::test {

class CupsTestQueue {
public:
    // Empty reason: the queue is ready. Otherwise why it is not; `skip` tells whether that is
    // because CUPS cannot run on this machine (the fixture's exit 77) rather than a fault.
    CupsTestQueue() {
        const QString fixture = qEnvironmentVariable("VELMORA_SOURCE_DIR") +
                                QStringLiteral("/tests/support/cups-pdf-fixture.sh");
        QProcess ready;
        ready.start(QStringLiteral("bash"), {fixture});
        ready.waitForFinished(60000);
        if (ready.exitStatus() != QProcess::NormalExit || ready.exitCode() != 0) {
            m_skip = ready.exitCode() == 77;
            m_reason = QString::fromUtf8(ready.readAllStandardError()).trimmed();
            if (m_reason.isEmpty())
                m_reason = QStringLiteral("the CUPS fixture failed");
            return;
        }
        static int serial = 0;
        m_name = QStringLiteral("velmora-test-%1-%2-%3")
                     .arg(QCoreApplication::applicationPid())
                     .arg(QDateTime::currentMSecsSinceEpoch())
                     .arg(++serial);
        if (run(QStringLiteral("lpadmin"),
                {QStringLiteral("-p"), m_name, QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                 QStringLiteral("-E"), QStringLiteral("-m"),
                 QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd")}) != 0) {
            m_reason = QStringLiteral("lpadmin could not add ") + m_name;
            m_name.clear();
        }
    }
    ~CupsTestQueue() {
        if (!m_name.isEmpty()) {
            run(QStringLiteral("cancel"), {QStringLiteral("-a"), m_name});
            run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), m_name});
        }
    }
    CupsTestQueue(const CupsTestQueue&) = delete;
    CupsTestQueue& operator=(const CupsTestQueue&) = delete;

    bool isReady() const { return !m_name.isEmpty(); }
    bool cannotRunHere() const { return m_skip; }
    const QString& reason() const { return m_reason; }
    const QString& name() const { return m_name; }

    bool reject() { return run(QStringLiteral("cupsreject"), {m_name}) == 0; }
    bool accept() { return run(QStringLiteral("cupsaccept"), {m_name}) == 0; }
    bool stop() { return run(QStringLiteral("cupsdisable"), {m_name}) == 0; }
    bool resume() { return run(QStringLiteral("cupsenable"), {m_name}) == 0; }
    // The jobs of this queue that have not finished, as lpstat lists them.
    QString pendingJobs() {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), m_name});
        lpstat.waitForFinished(30000);
        return QString::fromUtf8(lpstat.readAllStandardOutput()).trimmed();
    }

private:
    static int run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(30000))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QString m_name;
    QString m_reason;
    bool m_skip = false;
};

// QTest's skip or failure for a queue that is not ready; true when the test may go on.
#define VELMORA_REQUIRE_CUPS_QUEUE(queue)                                                   \
    do {                                                                                    \
        if ((queue).cannotRunHere())                                                        \
            QSKIP(qPrintable(QStringLiteral("CUPS cannot run here: ") + (queue).reason())); \
        QVERIFY2((queue).isReady(), qPrintable((queue).reason()));                          \
    } while (false)

}  // namespace velmora::test
