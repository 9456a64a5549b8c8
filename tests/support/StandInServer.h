#pragma once

// The stand-in game server as a child process of a test: a free loopback port, its own data folder
// and database, stopped with the test. Needs VELMORA_SERVER_BIN, the path of the server binary.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace velmora::test {

// The stand-in server on a free loopback port with its own data folder and database.
class StandInServer {
public:
    // Starts the server with extra command-line arguments (users, blocks, clock offsets).
    bool start(QString& error, const QStringList& extraArguments = {}) {
#ifdef VELMORA_SERVER_BIN
        if (!m_dir.isValid()) {
            error = QStringLiteral("no temporary folder");
            return false;
        }
        m_process.setProgram(QStringLiteral(VELMORA_SERVER_BIN));
        const QStringList arguments{
            QStringLiteral("--listen"),   QStringLiteral("127.0.0.1:0"),
            QStringLiteral("--data-dir"), m_dir.path(),
            QStringLiteral("--db"),       m_dir.filePath(QStringLiteral("server.db")),
            QStringLiteral("--seed"),     QStringLiteral("7")};
        m_process.setArguments(arguments + extraArguments);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(10000)) {
            error = QStringLiteral("cannot start ") + m_process.program();
            return false;
        }
        static const QRegularExpression listening(QStringLiteral("listening on [^\\s]*:(\\d+)"));
        static const QRegularExpression certificate(QStringLiteral("certificate: ([^\\n]+)\\n"));
        QString out;
        const bool ready = QTest::qWaitFor(
            [&] {
                out += QString::fromLocal8Bit(m_process.readAllStandardOutput());
                return (listening.match(out).hasMatch() && certificate.match(out).hasMatch()) ||
                       m_process.state() == QProcess::NotRunning;
            },
            20000);
        const auto port = listening.match(out);
        const auto cert = certificate.match(out);
        if (!ready || !port.hasMatch() || !cert.hasMatch()) {
            error = QStringLiteral("the server did not come up: ") + out +
                    QString::fromLocal8Bit(m_process.readAllStandardError());
            return false;
        }
        m_port = port.captured(1).toUShort();
        m_certificate = cert.captured(1).trimmed();
        return true;
#else
        Q_UNUSED(extraArguments);
        error = QStringLiteral("built without the stand-in server");
        return false;
#endif
    }

    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    ~StandInServer() {
        stop();
    }

    QString base() const {
        return QStringLiteral("127.0.0.1:") + QString::number(m_port);
    }
    QString certificate() const {
        return m_certificate;
    }
    // The server's database, for a test that checks the server's own books.
    QString databasePath() const {
        return m_dir.filePath(QStringLiteral("server.db"));
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_certificate;
};

}  // namespace velmora::test
