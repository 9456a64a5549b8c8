#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "FakePlatform.h"
#include "StandInServer.h"
#include "base/Session.h"
#include "net/Reply.h"
#include "net/ServerClient.h"
#include "platform/qt/NetworkTransport.h"

using namespace velmora;

namespace {

const QString kUser = QStringLiteral("trainee");
const QString kPassword = QStringLiteral("s3cret&pass=word+1");  // delimiters must survive

// A client over a real transport, and a blocking wait for one outcome.
struct Client {
    Client(const QString& base, bool allowPlainHttp, const QStringList& trusted)
        : transport(trusted, 10000),
          client(transport, random, session, ClientSettings{base, allowPlainHttp}) {}

    std::optional<RequestOutcome> send(Endpoint endpoint, bool secure, const FormFields& fields,
                                       std::optional<int> page = std::nullopt) {
        std::optional<RequestOutcome> outcome;
        int outcomes = 0;
        client.post(endpoint, secure, page, fields, [&](const RequestOutcome& o) {
            outcome = o;
            ++outcomes;
        });
        if (!QTest::qWaitFor([&] { return outcomes > 0; }, 20000))
            return std::nullopt;
        QTest::qWait(20);
        if (outcomes != 1)
            return std::nullopt;
        return outcome;
    }

    std::optional<Reply> login(bool secure, const QString& password = kPassword) {
        FormFields fields;
        fields.add(QStringLiteral("username"), kUser)
            .add(QStringLiteral("password"), password)
            .add(QStringLiteral("store_id"), QStringLiteral("k1712345678901q42"))
            .add(QStringLiteral("dev"), kDeviceType);
        const auto outcome = send(Endpoint::GameLogin, secure, fields);
        if (!outcome || !outcome->completed())
            return std::nullopt;
        return Reply::decode(outcome->body);
    }

    test::FakeRandom random;
    Session session;
    NetworkTransport transport;
    ServerClient client;
};

}  // namespace

class TestServerClientStandIn : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void plainLoginAndStart();
    void tlsWithTheServersCertificateTrusted();
    void refusedLoginShowsTheMessage();
    void tokenThatTriesToAddKeysIsRefused();
    void untrustedCertificateIsSecurityError();
    void refusedPortIsNetworkError();

private:
    test::StandInServer m_server;
};

void TestServerClientStandIn::initTestCase() {
#ifndef VELMORA_SERVER_BIN
    QSKIP("built without the stand-in server");
#endif
    QString error;
    QVERIFY2(m_server.start(error, {QStringLiteral("--user"),
                                    kUser + u':' + kPassword + QStringLiteral(":1000")}),
             qPrintable(error));
}

void TestServerClientStandIn::cleanupTestCase() {
    m_server.stop();
}

void TestServerClientStandIn::plainLoginAndStart() {
    Client c(m_server.base(), true, {});
    const auto reply = c.login(false);
    QVERIFY(reply);
    QCOMPARE(reply->status(), Reply::Status::True);
    QCOMPARE(reply->text(QStringLiteral("username")), kUser);
    QVERIFY(reply->integer(QStringLiteral("userid")));
    QCOMPARE(reply->points(QStringLiteral("usercredit")), Points::whole(1000));
    const auto token = reply->text(QStringLiteral("api_token"));
    QVERIFY(token && !token->isEmpty());

    c.session.api = *token;
    FormFields start;
    start.add(QStringLiteral("uid"), *reply->integer(QStringLiteral("userid")))
        .add(QStringLiteral("game_id"), QStringLiteral("5"));
    const auto outcome = c.send(Endpoint::StartGame, isSecureFor(Endpoint::StartGame, u"5"), start);
    QVERIFY(outcome && outcome->completed());
    const auto started = Reply::decode(outcome->body);
    QVERIFY2(started, qPrintable(outcome->body));
    QCOMPARE(started->status(), Reply::Status::True);
    QVERIFY(started->integer(QStringLiteral("gametime")));
}

void TestServerClientStandIn::tlsWithTheServersCertificateTrusted() {
    // Plain HTTP not allowed: the login and every other request go over TLS.
    Client c(m_server.base(), false, {m_server.certificate()});
    QCOMPARE(c.transport.extraCertificateCount(), 1);
    const auto reply = c.login(false);
    QVERIFY(reply);
    QCOMPARE(reply->status(), Reply::Status::True);
    c.session.api = *reply->text(QStringLiteral("api_token"));

    FormFields clock;
    clock.add(QStringLiteral("game_id"), QStringLiteral("32"));
    const auto outcome = c.send(Endpoint::UpdateTime, true, clock);
    QVERIFY(outcome && outcome->completed());
    const auto seconds = Reply::decode(outcome->body);
    QVERIFY2(seconds, qPrintable(outcome->body));
    const auto elapsed = seconds->integer(QStringLiteral("seconds"));
    QVERIFY2(elapsed && *elapsed >= 0 && *elapsed < 300, qPrintable(outcome->body));

    FormFields range;
    range.add(QStringLiteral("dt1"), QStringLiteral("2026-01-01"))
        .add(QStringLiteral("dt2"), QStringLiteral("2026-12-31"));
    const auto ledger = c.send(Endpoint::Transaction, false, range, 1);
    QVERIFY(ledger && ledger->completed());
    const auto page = Reply::decode(ledger->body);
    QVERIFY2(page && page->status() == Reply::Status::True, qPrintable(ledger->body));
    QCOMPARE(page->integer(QStringLiteral("current_page")), 1);
}

void TestServerClientStandIn::refusedLoginShowsTheMessage() {
    Client c(m_server.base(), false, {m_server.certificate()});
    const auto reply = c.login(false, QStringLiteral("wrong"));
    QVERIFY(reply);
    QCOMPARE(reply->status(), Reply::Status::False);
    QVERIFY(!reply->text(QStringLiteral("message")).value_or(QString()).isEmpty());
    QVERIFY(!reply->has(QStringLiteral("api_token")));
}

void TestServerClientStandIn::tokenThatTriesToAddKeysIsRefused() {
    Client c(m_server.base(), false, {m_server.certificate()});
    const auto reply = c.login(false);
    QVERIFY(reply);
    // A real token with a key glued on: encoded, it is one wrong token, not a token and a page.
    c.session.api = *reply->text(QStringLiteral("api_token")) + QStringLiteral("&page=2");
    FormFields clock;
    clock.add(QStringLiteral("game_id"), QStringLiteral("5"));
    const auto outcome = c.send(Endpoint::UpdateTime, false, clock);
    QVERIFY(outcome && outcome->completed());
    const auto refused = Reply::decode(outcome->body);
    QVERIFY(refused);
    QCOMPARE(refused->status(), Reply::Status::False);
}

void TestServerClientStandIn::untrustedCertificateIsSecurityError() {
    Client c(m_server.base(), false, {});
    FormFields fields;
    fields.add(QStringLiteral("username"), kUser).add(QStringLiteral("password"), kPassword);
    const auto outcome = c.send(Endpoint::GameLogin, true, fields);
    QVERIFY(outcome);
    QCOMPARE(outcome->kind, RequestOutcome::Kind::SecurityError);
}

void TestServerClientStandIn::refusedPortIsNetworkError() {
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    for (const bool allowPlain : {true, false}) {
        Client c(QStringLiteral("127.0.0.1:") + QString::number(port), allowPlain,
                 {m_server.certificate()});
        const auto outcome = c.send(Endpoint::GamesReport, false, FormFields());
        QVERIFY(outcome);
        QCOMPARE(outcome->kind, RequestOutcome::Kind::NetworkError);
    }
}

QTEST_GUILESS_MAIN(TestServerClientStandIn)
#include "tst_serverclient_standin.moc"
