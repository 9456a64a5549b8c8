/*
 * Sends real requests through ServerClient and NetworkTransport to a local test server and checks
 * the outcomes and decoded replies. Each test builds its own Client, whose login() goes through
 * send(), a blocking wrapper around the asynchronous post(). The login reply only returns a token:
 * a test that goes on to other requests must copy it into the session itself. One server started
 * in initTestCase serves the class, except that the fault test starts its own, because faults are
 * given as start arguments.
 */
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

// The servers are started with this pair as user:password:1000, and login() sends the same pair.
// In a URL-encoded form & and = separate fields and values and + stands for a space, so a password
// sent without encoding would arrive as something else.
const QString kUser = QStringLiteral("trainee");
const QString kPassword = QStringLiteral("s3cret&pass=word+1");  // delimiters must survive

// A client over a real transport, and a blocking wait for one outcome.
struct Client {
    Client(const QString& base, bool allowPlainHttp, const QStringList& trusted)
        : transport(trusted, 10000),
          client(transport, random, session, ClientSettings{base, allowPlainHttp}) {}

    // Posts one request and waits up to 20 seconds for its handler. The result is nullopt both
    // when no outcome came and when more than one came, so a caller's QVERIFY(outcome) covers both
    // cases.
    std::optional<RequestOutcome> send(Endpoint endpoint, bool secure, const FormFields& fields,
                                       std::optional<int> page = std::nullopt) {
        std::optional<RequestOutcome> outcome;
        int outcomes = 0;
        client.post(endpoint, secure, page, fields, [&](const RequestOutcome& o) {
            outcome = o;
            ++outcomes;
        });
        // qWaitFor() keeps processing events while it waits; the reply could not be delivered if
        // the thread simply slept.
        if (!QTest::qWaitFor([&] { return outcomes > 0; }, 20000))
            return std::nullopt;
        // Keeps the event loop running a little longer, so that a second call of the handler is
        // counted. Without this wait the check below would see just the first one.
        QTest::qWait(20);
        if (outcomes != 1)
            return std::nullopt;
        return outcome;
    }

    // A refused login still returns a Reply, with status False; a request that did not complete
    // gives nullopt. The token is not stored here, which lets a test alter it or leave it out.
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

    // The order of these members matters. They are built from top to bottom, whatever the
    // initializer list says, and client is given the three above it. They are destroyed from the
    // bottom up, so client goes while those three still exist.
    test::FakeRandom random;
    Session session;
    NetworkTransport transport;
    ServerClient client;
};

}  // namespace

// Qt Test calls initTestCase first and cleanupTestCase last, and runs the other slots in the order
// declared here. A slot ending in _data fills the table for its namesake, which then runs once per
// row.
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
    void gameRequestsAsTheServerTakesThem_data();
    void gameRequestsAsTheServerTakesThem();
    void pageRequestFaultsAreTold();

private:
    test::StandInServer m_server;
};

void TestServerClientStandIn::initTestCase() {
#ifndef VELMORA_SERVER_BIN
    // A skip in initTestCase skips every test of the class, so none of them runs against a server
    // that was not started.
    QSKIP("built without the stand-in server");
#endif
    QString error;
    // The 1000 after the password is the account's credit, which plainLoginAndStart expects back
    // as usercredit.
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
    // The token and the user id are both checked before they are dereferenced below, since either
    // optional may be empty.
    const auto token = reply->text(QStringLiteral("api_token"));
    QVERIFY(token && !token->isEmpty());

    // Later requests take their token from the session. The row "results without a session" shows
    // what happens if this step is left out: the server answers "Expired".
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
    // Checked before any request, so that a certificate that failed to load shows up here and not
    // as a puzzling TLS error later.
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
    // The page number travels as an argument of its own, not as one of the form fields, and the
    // reply repeats it as current_page.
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
    // value_or() turns a missing message into an empty string, so one check fails for both an
    // absent and an empty message.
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
    // The refusal has to come from the server: the request completes and its body decodes to
    // status False. An error raised on the client's side would not pass here.
    QVERIFY(outcome && outcome->completed());
    const auto refused = Reply::decode(outcome->body);
    QVERIFY(refused);
    QCOMPARE(refused->status(), Reply::Status::False);
}

void TestServerClientStandIn::untrustedCertificateIsSecurityError() {
    Client c(m_server.base(), false, {});
    FormFields fields;
    fields.add(QStringLiteral("username"), kUser).add(QStringLiteral("password"), kPassword);
    // Uses send() and not login(), because login() turns every uncompleted outcome into nullopt
    // and the kind of error would be lost.
    const auto outcome = c.send(Endpoint::GameLogin, true, fields);
    QVERIFY(outcome);
    QCOMPARE(outcome->kind, RequestOutcome::Kind::SecurityError);
}

void TestServerClientStandIn::refusedPortIsNetworkError() {
    quint16 port = 0;
    {
        // Listening without a port number lets the system choose a free one. The probe must be
        // closed before the requests start, hence the inner scope: while it listened, a connection
        // to that port would be accepted.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    // Both rounds must give NetworkError. The one without plain HTTP shows that a refused
    // connection is not mistaken for a certificate problem.
    for (const bool allowPlain : {true, false}) {
        Client c(QStringLiteral("127.0.0.1:") + QString::number(port), allowPlain,
                 {m_server.certificate()});
        const auto outcome = c.send(Endpoint::GamesReport, false, FormFields());
        QVERIFY(outcome);
        QCOMPARE(outcome->kind, RequestOutcome::Kind::NetworkError);
    }
}

// Lets an Endpoint travel through a test table. The macro has to stand outside any namespace and
// ahead of the first addColumn<Endpoint>().
Q_DECLARE_METATYPE(velmora::Endpoint)

// Each game request with the fields its builder gives, against the real server: the server takes
// them (it refuses a request short of its user, game or device), and what a page would say of the
// reply is the reply's own.
void TestServerClientStandIn::gameRequestsAsTheServerTakesThem_data() {
    QTest::addColumn<Endpoint>("endpoint");
    QTest::addColumn<QString>("game");
    QTest::addColumn<QStringList>("extra");  // name, value, name, value ...
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("why");  // what the page says; empty: the reply is accepted
    // The range covers a single day, with the same date at both ends. Ranges are written with
    // dashes, while the dt field of the results request uses slashes.
    const QString day = QStringLiteral("2026-03-05");
    const QStringList range{QStringLiteral("dt1"), day, QStringLiteral("dt2"), day};
    QTest::newRow("start") << Endpoint::StartGame << "16" << QStringList() << true << QString();
    QTest::newRow("results") << Endpoint::GameDraws << "5"
                             << QStringList{QStringLiteral("dt"), QStringLiteral("2026/03/05")}
                             << true << QString();
    QTest::newRow("history") << Endpoint::GameSummary << "16"
                             << range + QStringList{QStringLiteral("all"), QStringLiteral("1"),
                                                    QStringLiteral("unclaimed"),
                                                    QStringLiteral("1")}
                             << true << QString();
    QTest::newRow("sales report") << Endpoint::Account << "32" << range << true << QString();
    QTest::newRow("advance draw list")
        << Endpoint::AdvanceDraw << "32" << QStringList() << true << QString();
    QTest::newRow("bet details of an unknown ticket")
        << Endpoint::PrintBet << "5"
        << QStringList{QStringLiteral("unique_id"), QStringLiteral("x")} << true
        << QStringLiteral("Invalid ticket id");
    // The request is the same as in the "results" row except for the empty session, so the
    // different answer comes from that alone.
    QTest::newRow("results without a session")
        << Endpoint::GameDraws << "5"
        << QStringList{QStringLiteral("dt"), QStringLiteral("2026/03/05")} << false
        << QStringLiteral("Expired");
}

void TestServerClientStandIn::gameRequestsAsTheServerTakesThem() {
    QFETCH(Endpoint, endpoint);
    QFETCH(QString, game);
    QFETCH(QStringList, extra);
    QFETCH(bool, loggedIn);
    QFETCH(QString, why);
    // isSecureFor() decides for each endpoint and game, so a row may go either way: plain HTTP is
    // allowed and the certificate is trusted as well.
    Client c(m_server.base(), true, {m_server.certificate()});
    const auto login = c.login(false);
    QVERIFY(login);
    // Every row logs in, but a row with loggedIn false leaves the session empty. The session must
    // be filled before forGame() below, which is handed it to build the fields.
    if (loggedIn) {
        c.session.api = *login->text(QStringLiteral("api_token"));
        c.session.uid = *login->integer(QStringLiteral("userid"));
    }
    FormFields fields = FormFields::forGame(endpoint, c.session, game);
    // Takes the strings two at a time as name and value; the history row's eight strings become
    // four fields. With an odd count the last name would be left out, not read past the end.
    for (qsizetype i = 0; i + 1 < extra.size(); i += 2)
        fields.add(extra.at(i), extra.at(i + 1));
    const std::optional<int> page =
        endpointInfo(endpoint).paged ? std::optional<int>(1) : std::nullopt;
    const auto outcome = c.send(endpoint, isSecureFor(endpoint, game), fields, page);
    QVERIFY(outcome);
    QStringList told;
    const std::optional<Reply> reply =
        readAcceptedReply(*outcome, [&told](const QString& text) { told.append(text); });
    // Acceptance and an expected message exclude each other: an empty why demands a reply, any
    // other why demands none. On failure the output shows what was told and the raw body.
    QVERIFY2(reply.has_value() == why.isEmpty(), qPrintable(told.join(u'|') + outcome->body));
    // Comparing the whole list also catches a message told twice, or one told although the reply
    // was accepted.
    QCOMPARE(told, why.isEmpty() ? QStringList() : QStringList{why});
}

// A page's request that the line breaks or that comes back unreadable is told as such.
void TestServerClientStandIn::pageRequestFaultsAreTold() {
    // The fault is tied to the path of the results request, so the login before it still succeeds.
    const QStringList broken{QStringLiteral("--fault-status"), QStringLiteral("502"),
                             QStringLiteral("--fault-path"), QStringLiteral("/game/gamedraws")};
    const QStringList garbled{QStringLiteral("--fault-malformed"), QStringLiteral("1"),
                              QStringLiteral("--fault-path"), QStringLiteral("/game/gamedraws")};
    // The two faults must be told apart: a 502 status counts as a network error, while an
    // unreadable body gives the general error text.
    for (const auto& [faults, why] :
         {std::pair{broken, FailureText::kNetworkError}, std::pair{garbled, FailureText::kError}}) {
        test::StandInServer server;
        QString error;
        QVERIFY2(
            server.start(error, QStringList{QStringLiteral("--user"),
                                            kUser + u':' + kPassword + QStringLiteral(":1000")} +
                                    faults),
            qPrintable(error));
        Client c(server.base(), true, {});
        const auto login = c.login(false);
        QVERIFY(login);
        c.session.api = *login->text(QStringLiteral("api_token"));
        FormFields fields =
            FormFields::forGame(Endpoint::GameDraws, c.session, QStringLiteral("5"));
        fields.add(QStringLiteral("dt"), QStringLiteral("2026/03/05"));
        const auto outcome = c.send(Endpoint::GameDraws, false, fields);
        // Even a faulty exchange must produce exactly one outcome; the fault shows only when
        // readAcceptedReply() refuses it.
        QVERIFY(outcome);
        QStringList told;
        QVERIFY(!readAcceptedReply(*outcome, [&told](const QString& text) { told.append(text); }));
        QCOMPARE(told, QStringList{why});
    }
}

// The tests need an event loop but no window, so a QCoreApplication is enough. The include below
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestServerClientStandIn)
#include "tst_serverclient_standin.moc"
