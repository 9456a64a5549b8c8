/*
 * Drives NetworkTransport over real loopback sockets against a small in-process HTTP server, plain
 * or TLS, with certificates made on the spot by openssl. A case sets up the server's behaviour,
 * sends through post(), and lets settle() run the event loop until an outcome is collected in a
 * Posted. It then compares that outcome with the server's own counts of requests and connections,
 * which reveal resends, reused connections and forms that were never sent. Server and transport
 * share one thread, so neither makes progress unless the event loop runs. The certificates are
 * created once and shared by the cases.
 */
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>

#include "platform/qt/NetworkTransport.h"

using velmora::Connection;
using velmora::NetworkTransport;
using velmora::RequestOutcome;

// QtTest keeps table values in QVariant, so enum types used as data columns must be known to the
// meta-type system.
Q_DECLARE_METATYPE(velmora::RequestOutcome::Kind)
Q_DECLARE_METATYPE(velmora::Connection)

namespace {

// A throwaway CA and a certificate for 127.0.0.1 that it signed, made by the openssl tool.
struct TestCertificates {
    // The folder is deleted together with this struct, so the struct has to outlive any server or
    // transport that still reads the files. The paths stay empty until make() has run.
    QTemporaryDir dir;
    QString caPath, certPath, keyPath, otherCaPath;
    QString error;

    // Runs one openssl command in the temporary folder, so the relative file names in its
    // arguments land there. A start failure, a crash, a run of over 30 seconds or a non-zero exit
    // code all count as failure, and the command with its stderr is kept in error.
    bool run(const QStringList& arguments) {
        QProcess openssl;
        openssl.setWorkingDirectory(dir.path());
        openssl.start(QStringLiteral("openssl"), arguments);
        if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
            openssl.exitCode() != 0) {
            error = QStringLiteral("openssl ") + arguments.join(u' ') + QStringLiteral(": ") +
                    QString::fromLocal8Bit(openssl.readAllStandardError());
            return false;
        }
        return true;
    }

    // Writes a self-signed P-256 certificate to name.pem and its key to name.key. The key is left
    // unencrypted (-nodes), so signing with it later asks for no passphrase, and keyCertSign is
    // what lets a verifier accept it as an issuer.
    bool makeCa(const QString& name, const QString& subject) {
        return run({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                    QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                    QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                    QStringLiteral("-keyout"), name + QStringLiteral(".key"),
                    QStringLiteral("-out"), name + QStringLiteral(".pem"), QStringLiteral("-days"),
                    QStringLiteral("2"), QStringLiteral("-subj"), subject,
                    QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                    QStringLiteral("-addext"),
                    QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
    }

    // Makes everything in order of need: the extension file, the two CAs, the server's key and
    // signing request, then the signed certificate. The && chain stops at the first failing
    // command, so error describes that command.
    bool make() {
        if (!dir.isValid()) {
            error = QStringLiteral("no temporary folder");
            return false;
        }
        QFile ext(dir.filePath(QStringLiteral("server.ext")));
        if (!ext.open(QIODevice::WriteOnly))
            return false;
        // Clients connect to an IP address, so the certificate needs it as an IP entry in
        // subjectAltName; a DNS entry would not match it.
        ext.write(
            "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
            "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n");
        ext.close();
        const bool made =
            makeCa(QStringLiteral("ca"), QStringLiteral("/CN=Velmora Test CA")) &&
            makeCa(QStringLiteral("other"), QStringLiteral("/CN=Unrelated CA")) &&
            run({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                 QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                 QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("server.key"),
                 QStringLiteral("-out"), QStringLiteral("server.csr"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=127.0.0.1")}) &&
            run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                 QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                 QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                 QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                 QStringLiteral("server.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                 QStringLiteral("-extfile"), QStringLiteral("server.ext")});
        caPath = dir.filePath(QStringLiteral("ca.pem"));
        otherCaPath = dir.filePath(QStringLiteral("other.pem"));
        certPath = dir.filePath(QStringLiteral("server.pem"));
        keyPath = dir.filePath(QStringLiteral("server.key"));
        return made;
    }
};

// A file that cannot be opened gives empty bytes, from which Qt makes a null certificate or key.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small HTTP/1.1 server on a loopback port, plain or TLS, that answers every request with
// one canned reply, or accepts and stays silent.
class LocalHttpServer : public QTcpServer {
public:
    // Without a certificate path the server speaks plain HTTP. It listens from construction on, so
    // url() can be used at once.
    LocalHttpServer(const QString& certPath = {}, const QString& keyPath = {}) {
        if (!certPath.isEmpty()) {
            m_tls = true;
            m_ssl = QSslConfiguration::defaultConfiguration();
            m_ssl.setLocalCertificate(QSslCertificate(readFile(certPath), QSsl::Pem));
            // QSslKey must be told the algorithm, and Ec matches the curve key that the openssl
            // request creates.
            m_ssl.setPrivateKey(QSslKey(readFile(keyPath), QSsl::Ec, QSsl::Pem));
            m_ssl.setPeerVerifyMode(QSslSocket::VerifyNone);  // the client shows no certificate
        }
        // No port is given, so the system picks a free one and parallel runs do not collide.
        listen(QHostAddress::LocalHost);
    }

    QString url(const QString& pathAndQuery) const {
        return (m_tls ? QStringLiteral("https") : QStringLiteral("http")) +
               QStringLiteral("://127.0.0.1:") + QString::number(serverPort()) + pathAndQuery;
    }

    // The settings from here on are read when a request arrives, so a case can change them after
    // construction as long as it does so before posting.
    int status = 200;
    QByteArray reason = "OK";
    QByteArray replyBody = R"({"status":true})";
    // Inserted right before the Connection header, so each header in it must end in \r\n, as in
    // "Location: /elsewhere\r\n".
    QByteArray extraHeaders;
    // The request is still read whole and counted, and the connection stays open; only the reply
    // is withheld.
    bool silent = false;
    // Replies leave the connection open for the next request instead of closing it.
    bool keepAlive = false;
    // From this request on (counted from 1 over the server's life), the request is read whole and
    // the connection closed without a reply byte: a line that broke once the server had it. 0:
    // never.
    int closeWithoutReplyFrom = 0;
    // After a kept-alive reply, the server closes the idle connection this many ms later. -1:
    // never.
    int closeIdleAfterMs = -1;
    QByteArray requestHead;  // request line and headers of the last complete request
    QByteArray requestBody;
    // A request counts once its body is complete, a connection as soon as its socket is accepted
    // and before any TLS handshake. A refused handshake therefore leaves connections at 1 and
    // requests at 0.
    int requests = 0;
    int connections = 0;

protected:
    // Overridden because the server must create the socket itself to get a QSslSocket for TLS; the
    // default makes a plain one. The readyRead handler serves both kinds, since a QSslSocket hands
    // over decrypted bytes.
    void incomingConnection(qintptr descriptor) override {
        QTcpSocket* socket = nullptr;
        if (m_tls) {
            auto* ssl = new QSslSocket(this);
            ssl->setSslConfiguration(m_ssl);
            socket = ssl;
        } else {
            socket = new QTcpSocket(this);
        }
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        ++connections;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        // Deletion is deferred because disconnected is emitted from inside the socket's own code.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (m_tls)
            static_cast<QSslSocket*>(socket)->startServerEncryption();
    }

private:
    // Collects bytes until one whole request is there, then records it and answers as configured.
    // TCP may deliver head and body in pieces, so this runs once per piece and returns early while
    // anything is missing.
    void read(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QByteArray head = buffer.left(headEnd);
        // The leading \r\n ties the match to the start of a header line, and (?i) accepts any
        // spelling of upper and lower case. Without the header the body counts as empty.
        static const QRegularExpression lengthHeader(
            QStringLiteral("(?i)\r\ncontent-length: *(\\d+)"));
        const auto match = lengthHeader.match(QString::fromLatin1(head));
        const qsizetype length = match.hasMatch() ? match.captured(1).toLongLong() : 0;
        // The 4 is the blank line's \r\n\r\n. With a head of 100 bytes and a body of 24, nothing
        // happens until 128 bytes have arrived.
        if (buffer.size() < headEnd + 4 + length)
            return;
        requestHead = head;
        requestBody = buffer.mid(headEnd + 4, length);
        ++requests;
        // The reference buffer points into this hash and is dead after the removal, so head and
        // body are copied out above. The next request on a kept-alive connection starts with a
        // new, empty buffer.
        m_buffers.remove(socket);
        if (silent)
            return;
        // Compared after counting, so with a value of 2 the first request is answered and the
        // second is cut off. A resend would be counted and cut off as well, not answered.
        if (closeWithoutReplyFrom > 0 && requests >= closeWithoutReplyFrom) {
            // abort() closes at once without waiting, so the client sees the line end with no
            // reply byte.
            socket->abort();
            return;
        }
        socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                      "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                      QByteArray::number(replyBody.size()) + "\r\n" + extraHeaders +
                      (keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n") +
                      replyBody);
        if (!keepAlive) {
            // Closes only after the pending reply has been written, so the client still gets all
            // of it.
            socket->disconnectFromHost();
        } else if (closeIdleAfterMs >= 0) {
            // Using the socket as context drops the timer if the client closes first and the
            // socket is deleted. With 0 ms the close comes on a later pass of the event loop.
            QTimer::singleShot(closeIdleAfterMs, socket,
                               [socket] { socket->disconnectFromHost(); });
        }
    }

    bool m_tls = false;
    QSslConfiguration m_ssl;
    // Keyed by socket, so pieces of requests arriving on two connections at once do not mix.
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// One post, and what came back of it.
struct Posted {
    // A list and not a single value, so a handler that is called twice shows up as a size of 2.
    QList<RequestOutcome> outcomes;
    bool answeredInsidePost = false;
    bool offThread = false;
};

// Sends one request and records what comes back, along with how it came: during the call itself,
// or on another thread. The handler keeps a reference to posted, which must therefore stay alive
// until the outcome has arrived.
void post(NetworkTransport& transport, const QString& url, const QByteArray& body, Posted& posted,
          Connection connection = Connection::Pooled) {
    // Shared with the handler, which runs after this function has returned.
    auto inside = std::make_shared<bool>(true);
    // inside is true until transport.post() returns, so a handler called directly from within it
    // finds true and marks the breach. A handler called later from the event loop finds false.
    transport.post(QUrl(url), body, connection, [&posted, inside](RequestOutcome outcome) {
        // Both flags stay set once they are set, so a correct second call cannot hide a wrong
        // first one.
        posted.answeredInsidePost = posted.answeredInsidePost || *inside;
        posted.offThread =
            posted.offThread || QThread::currentThread() != QCoreApplication::instance()->thread();
        posted.outcomes.append(std::move(outcome));
    });
    *inside = false;
}

// Waits for the outcome, then a little longer to see that no second one follows.
bool settle(Posted& posted, int timeoutMs = 10000) {
    // The default of 10 seconds is longer than the limits the cases give their transports, so a
    // request that times out still arrives here as an outcome instead of failing the wait.
    if (!QTest::qWaitFor([&] { return !posted.outcomes.isEmpty(); }, timeoutMs))
        return false;
    QTest::qWait(50);
    return true;
}

}  // namespace

class TestNetworkTransport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void trustedWithConfiguredCa();
    void untrustedCertificateIsRefused_data();
    void untrustedCertificateIsRefused();
    void refusedPortIsNetworkError();
    void silentServerEndsAtTheTimeLimit();
    void statusMapping_data();
    void statusMapping();
    void plainHttpCompletes();
    void twoInFlightEachGetTheirOwn();
    void unreadableCaFileIsReported();
    void lostReplyIsOneRequest_data();
    void lostReplyIsOneRequest();
    void freshRequestTakesANewConnection();
    void idleConnectionClosedByServerIsNotUsed();

private:
    TestCertificates m_certs;
};

// A skip or a failure here keeps QtTest from running any of the cases, since nearly all of them
// need these certificates.
void TestNetworkTransport::initTestCase() {
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    QVERIFY2(m_certs.make(), qPrintable(m_certs.error));
}

void TestNetworkTransport::trustedWithConfiguredCa() {
    LocalHttpServer server(m_certs.certPath, m_certs.keyPath);
    QVERIFY(server.isListening());
    server.replyBody = QByteArrayLiteral(R"({"status":true,"msg":"Grüße"})");
    // The unrelated CA comes first, so success needs both files loaded and not just the first one.
    NetworkTransport transport({m_certs.otherCaPath, m_certs.caPath}, 5000);
    QCOMPARE(transport.extraCertificateCount(), 2);
    // Besides the system's, not instead of them, and without listing the system's: the
    // configuration holds just the two, and it is not the one that trusts only them (listing CAs
    // ends the on-demand lookup of the system's; that flag is all the two can differ in).
    const QSslConfiguration& trusting = transport.sslConfiguration();
    // Built in the order of the constructor's list, because comparing the two lists also compares
    // their order.
    QList<QSslCertificate> extra = QSslCertificate::fromPath(m_certs.otherCaPath);
    extra += QSslCertificate::fromPath(m_certs.caPath);
    QCOMPARE(trusting.caCertificates(), extra);
    QSslConfiguration onlyTheExtraOnes = QSslConfiguration::defaultConfiguration();
    onlyTheExtraOnes.setCaCertificates(extra);
    QCOMPARE(onlyTheExtraOnes.caCertificates(), trusting.caCertificates());
    QVERIFY(trusting != onlyTheExtraOnes);

    Posted posted;
    post(transport, server.url(QStringLiteral("/game/account?api_token=a%26b")),
         "game_id=5&dt1=2026-03-01", posted);
    // No event loop has run since the post, so an outcome here could only have been delivered
    // inside the call.
    QVERIFY(posted.outcomes.isEmpty());
    QVERIFY(settle(posted));
    QCOMPARE(posted.outcomes.size(), 1);
    QCOMPARE(posted.outcomes[0].kind, RequestOutcome::Kind::Completed);
    // The server sends these letters as UTF-8, two bytes each. Decoding the reply as Latin-1 would
    // turn each into two characters and fail here.
    QCOMPARE(posted.outcomes[0].body, QStringLiteral(R"({"status":true,"msg":"Grüße"})"));
    QVERIFY(!posted.answeredInsidePost);
    QVERIFY(!posted.offThread);

    // The token contains an encoded ampersand. It must arrive as %26, since a decoded one would
    // end the parameter and start another.
    QVERIFY2(server.requestHead.startsWith("POST /game/account?api_token=a%26b HTTP/1.1\r\n"),
             server.requestHead.constData());
    QVERIFY2(server.requestHead.contains("\r\nContent-Type: application/x-www-form-urlencoded"),
             server.requestHead.constData());
    QCOMPARE(server.requestBody, QByteArray("game_id=5&dt1=2026-03-01"));
}

void TestNetworkTransport::untrustedCertificateIsRefused_data() {
    QTest::addColumn<bool>("unrelatedCa");
    QTest::newRow("system CAs only") << false;
    QTest::newRow("another CA configured") << true;
}

void TestNetworkTransport::untrustedCertificateIsRefused() {
    QFETCH(bool, unrelatedCa);
    LocalHttpServer server(m_certs.certPath, m_certs.keyPath);
    NetworkTransport transport(unrelatedCa ? QStringList{m_certs.otherCaPath} : QStringList{},
                               5000);
    Posted posted;
    post(transport, server.url(QStringLiteral("/game/gamelogin?0.5")), "password=secret", posted);
    QVERIFY(settle(posted));
    QCOMPARE(posted.outcomes.size(), 1);
    // A failed certificate check has its own kind, so a caller can tell it apart from a server
    // that is simply down.
    QCOMPARE(posted.outcomes[0].kind, RequestOutcome::Kind::SecurityError);
    QVERIFY(posted.outcomes[0].body.isEmpty());
    QCOMPARE(server.requests, 0);  // the form never left the terminal
    QVERIFY(!posted.answeredInsidePost);
}

void TestNetworkTransport::refusedPortIsNetworkError() {
    // Lets the system choose a free port, then releases it, which gives a port where a connection
    // is refused.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }  // closed again: nothing listens there now
    NetworkTransport transport({}, 5000);
    // The refusal comes from TCP before any TLS starts, so https must give the same NetworkError
    // as http and not a SecurityError.
    for (const char* scheme : {"http", "https"}) {
        Posted posted;
        post(transport,
             QString::fromLatin1(scheme) + QStringLiteral("://127.0.0.1:") + QString::number(port) +
                 QStringLiteral("/game/startgame?api_token="),
             "uid=1", posted);
        QVERIFY(settle(posted));
        QCOMPARE(posted.outcomes.size(), 1);
        QCOMPARE(posted.outcomes[0].kind, RequestOutcome::Kind::NetworkError);
        QVERIFY(!posted.answeredInsidePost);
    }
}

void TestNetworkTransport::silentServerEndsAtTheTimeLimit() {
    for (const bool tls : {false, true}) {
        LocalHttpServer server(tls ? m_certs.certPath : QString(),
                               tls ? m_certs.keyPath : QString());
        server.silent = true;
        // The 300 ms limit keeps the case quick and lies far below the 10 seconds settle() waits,
        // so the outcome must come from the transport's own limit.
        NetworkTransport transport({m_certs.caPath}, 300);
        Posted posted;
        post(transport, server.url(QStringLiteral("/game/drawbet?api_token=t")), "uid=1", posted);
        QVERIFY2(settle(posted), tls ? "tls" : "plain");
        // The count shows that the limit ran out while waiting for the reply, not while connecting
        // or in the TLS handshake.
        QCOMPARE(server.requests, 1);  // it arrived; no answer came
        QCOMPARE(posted.outcomes.size(), 1);
        QCOMPARE(posted.outcomes[0].kind, RequestOutcome::Kind::NetworkError);
    }
}

// Each row pairs a status with the expected kind: 200 completes, and the error codes and the
// redirect all become NetworkError.
void TestNetworkTransport::statusMapping_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("extraHeaders");
    QTest::addColumn<RequestOutcome::Kind>("kind");

    QTest::newRow("200") << 200 << QByteArray() << RequestOutcome::Kind::Completed;
    QTest::newRow("500") << 500 << QByteArray() << RequestOutcome::Kind::NetworkError;
    QTest::newRow("503") << 503 << QByteArray() << RequestOutcome::Kind::NetworkError;
    QTest::newRow("404") << 404 << QByteArray() << RequestOutcome::Kind::NetworkError;
    QTest::newRow("413") << 413 << QByteArray() << RequestOutcome::Kind::NetworkError;
    // Not followed: the form and its token go to the address that was built, nowhere else.
    QTest::newRow("redirect") << 302 << QByteArray("Location: /elsewhere\r\n")
                              << RequestOutcome::Kind::NetworkError;
}

void TestNetworkTransport::statusMapping() {
    QFETCH(int, status);
    QFETCH(QByteArray, extraHeaders);
    QFETCH(RequestOutcome::Kind, kind);

    LocalHttpServer server(m_certs.certPath, m_certs.keyPath);
    server.status = status;
    server.extraHeaders = extraHeaders;
    NetworkTransport transport({m_certs.caPath}, 5000);
    Posted posted;
    post(transport, server.url(QStringLiteral("/game/playbet?api_token=t")), "uid=1", posted);
    QVERIFY(settle(posted));
    QCOMPARE(posted.outcomes.size(), 1);
    QCOMPARE(posted.outcomes[0].kind, kind);
    // The redirect target is relative and so lies on this same server. Following it would raise
    // the count to 2.
    QCOMPARE(server.requests, 1);
    // The server sends its JSON body with every status, so an empty body here shows that the
    // transport drops it when a request fails.
    if (kind != RequestOutcome::Kind::Completed)
        QVERIFY(posted.outcomes[0].body.isEmpty());
}

void TestNetworkTransport::plainHttpCompletes() {
    LocalHttpServer server;
    server.replyBody = "not json, but the transport does not judge";
    // Default construction, with no extra CA files and no explicit time limit, has to be enough
    // for plain HTTP.
    NetworkTransport transport;
    Posted posted;
    post(transport, server.url(QStringLiteral("/game/gamesreport?api_token=t")), "report_type=0",
         posted);
    QVERIFY(settle(posted));
    QCOMPARE(posted.outcomes.size(), 1);
    QCOMPARE(posted.outcomes[0].kind, RequestOutcome::Kind::Completed);
    QCOMPARE(posted.outcomes[0].body, QStringLiteral("not json, but the transport does not judge"));
    QCOMPARE(server.requestBody, QByteArray("report_type=0"));
    QVERIFY(!posted.answeredInsidePost);
}

void TestNetworkTransport::twoInFlightEachGetTheirOwn() {
    LocalHttpServer answering(m_certs.certPath, m_certs.keyPath);
    LocalHttpServer silent;
    silent.silent = true;
    NetworkTransport transport({m_certs.caPath}, 400);
    Posted slow, fast;
    // The request that gets no answer goes first, so a transport that handled requests one after
    // another would hold the second one up.
    post(transport, silent.url(QStringLiteral("/game/startgame?api_token=t")), "uid=1", slow);
    post(transport, answering.url(QStringLiteral("/game/startgame?api_token=t")), "uid=1", fast);
    QVERIFY(settle(fast));
    QCOMPARE(fast.outcomes.size(), 1);
    QCOMPARE(fast.outcomes[0].kind, RequestOutcome::Kind::Completed);
    // settle(fast) ends well before the 400 ms limit, so the slow request must still be open. An
    // outcome here would mean that one request's end had leaked into the other.
    QVERIFY(slow.outcomes.isEmpty());
    QVERIFY(settle(slow));
    QCOMPARE(slow.outcomes.size(), 1);
    QCOMPARE(slow.outcomes[0].kind, RequestOutcome::Kind::NetworkError);
    // Checked again because the slow request has timed out in the meantime, and that must not
    // reach the handler of the finished one.
    QCOMPARE(fast.outcomes.size(), 1);
}

void TestNetworkTransport::unreadableCaFileIsReported() {
    QTemporaryDir dir;
    const QString notPem = dir.filePath(QStringLiteral("garbage.pem"));
    QFile file(notPem);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is no certificate\n");
    file.close();
    const QString missing = dir.filePath(QStringLiteral("missing.pem"));

    // Both warnings are announced before the transport is built, since its constructor reads the
    // files and complains there.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("garbage\\.pem")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("missing\\.pem")));
    // The good file stands between the two bad ones, so a failure must neither stop the loading
    // nor discard what was loaded already.
    NetworkTransport transport({notPem, m_certs.caPath, missing}, 1000);
    // A file without a certificate and a file that does not exist are reported alike, in the order
    // they were passed.
    QCOMPARE(transport.unreadableCertificateFiles(), QStringList({notPem, missing}));
    QCOMPARE(transport.extraCertificateCount(), 1);

    // The readable one still counts.
    LocalHttpServer server(m_certs.certPath, m_certs.keyPath);
    Posted posted;
    post(transport, server.url(QStringLiteral("/game/account?api_token=t")), "game_id=5", posted);
    QVERIFY(settle(posted));
    QCOMPARE(posted.outcomes[0].kind, RequestOutcome::Kind::Completed);
}

// Makes six rows, three for each of plain and TLS. Fresh appears only together with a kept-alive
// connection, because what matters is that it leaves the idle one alone.
void TestNetworkTransport::lostReplyIsOneRequest_data() {
    QTest::addColumn<bool>("tls");
    QTest::addColumn<bool>("keptAlive");
    QTest::addColumn<Connection>("connection");
    for (const bool tls : {false, true}) {
        const QByteArray scheme = tls ? "TLS, " : "plain, ";
        QTest::newRow(QByteArray(scheme + "new connection").constData())
            << tls << false << Connection::Pooled;
        QTest::newRow(QByteArray(scheme + "kept-alive connection").constData())
            << tls << true << Connection::Pooled;
        QTest::newRow(QByteArray(scheme + "fresh beside a kept-alive one").constData())
            << tls << true << Connection::Fresh;
    }
}

// The server has the request (and may have booked it) when the line breaks: sending it again
// would book it twice, so the call ends in a network error after exactly one request.
void TestNetworkTransport::lostReplyIsOneRequest() {
    QFETCH(bool, tls);
    QFETCH(bool, keptAlive);
    QFETCH(Connection, connection);
    LocalHttpServer server(tls ? m_certs.certPath : QString(), tls ? m_certs.keyPath : QString());
    server.keepAlive = true;
    // With a kept-alive connection the first request must be answered, as that is what puts the
    // connection into the pool, so the break begins with the second.
    server.closeWithoutReplyFrom = keptAlive ? 2 : 1;
    NetworkTransport transport({m_certs.caPath}, 5000);
    const QString url = server.url(QStringLiteral("/game/playbet?api_token=t"));
    if (keptAlive) {
        Posted first;
        post(transport, url, "uid=1&total_bet=10", first);
        QVERIFY(settle(first));
        QCOMPARE(first.outcomes.size(), 1);
        QCOMPARE(first.outcomes[0].kind, RequestOutcome::Kind::Completed);
    }

    Posted posted;
    // Sends the same form again, now on the connection kind under test; this is the request whose
    // reply is lost.
    post(transport, url, "uid=1&total_bet=10", posted, connection);
    QVERIFY(settle(posted));
    QTest::qWait(200);  // room for a resend to show up
    QCOMPARE(posted.outcomes.size(), 1);
    QCOMPARE(posted.outcomes[0].kind, RequestOutcome::Kind::NetworkError);
    // Expected requests and connections are 1 and 1 for a new connection, 2 and 1 for a reused
    // one, and 2 and 2 for a fresh one beside it. A resend would push the request count above
    // these numbers.
    QCOMPARE(server.requests, keptAlive ? 2 : 1);
    QCOMPARE(server.connections, connection == Connection::Fresh ? 2 : 1);
    QCOMPARE(server.requestBody, QByteArray("uid=1&total_bet=10"));
}

// A fresh request opens its own connection even while a kept-alive one stands idle, and the
// kept-alive one still serves the pooled requests after it.
void TestNetworkTransport::freshRequestTakesANewConnection() {
    for (const bool tls : {false, true}) {
        LocalHttpServer server(tls ? m_certs.certPath : QString(),
                               tls ? m_certs.keyPath : QString());
        server.keepAlive = true;
        NetworkTransport transport({m_certs.caPath}, 5000);
        const QString url = server.url(QStringLiteral("/game/claimbet?api_token=t"));
        const QList<Connection> sequence = {Connection::Pooled, Connection::Fresh,
                                            Connection::Fresh, Connection::Pooled};
        // Each request is settled before the next is posted, so the pooled connection is idle each
        // time. That makes a new connection a choice and not a need.
        for (const Connection connection : sequence) {
            Posted posted;
            post(transport, url, "unique_id=77", posted, connection);
            QVERIFY2(settle(posted), tls ? "tls" : "plain");
            QCOMPARE(posted.outcomes.size(), 1);
            QCOMPARE(posted.outcomes[0].kind, RequestOutcome::Kind::Completed);
            QVERIFY(!posted.answeredInsidePost);
        }
        // The first request opens a pooled connection, the two fresh ones open one each, and the
        // last reuses the first: four requests on three connections.
        QCOMPARE(server.requests, 4);
        QCOMPARE(server.connections, 3);  // one pooled, kept between the first and the last
        // The body "unique_id=77" is 12 bytes long. The head checked here belongs to the last
        // request, the pooled one.
        QVERIFY2(server.requestHead.contains("\r\nContent-Length: 12"),
                 server.requestHead.constData());
    }
}

// The case a resend exists for: the server closed a kept-alive connection while it stood idle.
// The next pooled request must not fail for it: it goes on a new connection, once.
void TestNetworkTransport::idleConnectionClosedByServerIsNotUsed() {
    for (const bool tls : {false, true}) {
        LocalHttpServer server(tls ? m_certs.certPath : QString(),
                               tls ? m_certs.keyPath : QString());
        server.keepAlive = true;
        // Closes each connection right after its reply, while the transport may still hold it as
        // reusable.
        server.closeIdleAfterMs = 0;
        NetworkTransport transport({m_certs.caPath}, 5000);
        const QString url = server.url(QStringLiteral("/game/updatetime?api_token=t"));
        // The first round leaves a connection that the server then closes; the second round is the
        // one that must not fail because of it.
        for (int i = 0; i < 2; ++i) {
            Posted posted;
            post(transport, url, "game_id=5", posted);
            QVERIFY2(settle(posted), tls ? "tls" : "plain");
            QCOMPARE(posted.outcomes.size(), 1);
            QCOMPARE(posted.outcomes[0].kind, RequestOutcome::Kind::Completed);
            QTest::qWait(100);  // the server's close arrives while the connection is idle
        }
        // Exactly two requests on two connections: the second post opened its own connection, and
        // neither form reached the server twice.
        QCOMPARE(server.requests, 2);
        QCOMPARE(server.connections, 2);
    }
}

// Runs with a QCoreApplication, which supplies the event loop the sockets and timers need without
// requiring a display.
QTEST_GUILESS_MAIN(TestNetworkTransport)
#include "tst_networktransport.moc"
