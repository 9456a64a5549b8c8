/*
 * Checks the line between the game and its server without a network: how an endpoint, a session
 * and form fields become a URL and a body, and how the one outcome of a request gets back to its
 * caller. ServerClient runs over a fake transport that records requests and answers when told to,
 * a fake random source and a Session the tests fill after construction. Most expected values are
 * encoded bytes, since a decoded comparison would hide a missing escape. A warning the client is
 * to log must be announced before the call that logs it.
 */
#include <QJsonArray>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

#include "FakePlatform.h"
#include "LogCapture.h"
#include "base/Session.h"
#include "net/ServerClient.h"

using namespace velmora;
using velmora::test::FakeRandom;
using velmora::test::FakeTransport;
using velmora::test::FakeUrlOpener;
using velmora::test::LogCapture;

Q_DECLARE_METATYPE(velmora::Endpoint)
Q_DECLARE_METATYPE(velmora::RequestOutcome::Kind)

namespace {

// Has no scheme, because the client puts http or https in front according to the call and the
// settings. The port has to survive into each address.
const QString kBase = QStringLiteral("games.example:8080");

// A client over fakes, with the deployment settings a row asks for.
struct Fixture {
    // Plain HTTP is off by default, so a test that wants it has to say so.
    explicit Fixture(bool allowPlainHttp = false, QString base = kBase)
        : client(transport, random, session, ClientSettings{std::move(base), allowPlainHttp}) {}
    // The client keeps using these three after construction: a token or fraction set later shows
    // up in the next request. They are declared before it so that they exist first and are
    // destroyed last.
    FakeTransport transport;
    FakeRandom random;
    Session session;
    ServerClient client;
};

}  // namespace

// Each function builds its own client, so recorded requests, tokens and fractions never pass from
// one test to another.
class TestServerClient : public QObject {
    Q_OBJECT

private slots:
    void catalogue();
    void secureFor_data();
    void secureFor();
    void requestUrl_data();
    void requestUrl();
    void tokenCannotAddQueryKeys();
    void baseWithTrailingSlash();
    void secondOutcomeFromABrokenTransportIsDropped();
    void loginTakesAFreshFractionEachCall();
    void body_data();
    void body();
    void postSendsOneRequest();
    void moneyTravelsOnAFreshConnection();
    void postDropsFieldsTheEndpointDoesNotTake();
    void gameFieldsFollowTheEndpoint_data();
    void gameFieldsFollowTheEndpoint();
    void outcomesReachTheirOwnHandlers_data();
    void outcomesReachTheirOwnHandlers();
    void logHoldsNoSecret();
    void updateLink_data();
    void updateLink();
    void updateLinkWithoutBuildOpensNothing();
};

void TestServerClient::catalogue() {
    const QList<EndpointInfo>& all = endpointCatalogue();
    // A new endpoint changes this number, the one in moneyTravelsOnAFreshConnection, and the
    // number of distinct paths below.
    QCOMPARE(all.size(), 16);
    QSet<QString> paths;
    for (int i = 0; i < all.size(); ++i) {
        // An entry's place in the list equals its enum value, so inserting an entry in only one of
        // the two shifts all that follow.
        QCOMPARE(int(all[i].endpoint), i);
        // Compares addresses: the lookup hands out the catalogue's own entry and not a copy.
        QCOMPARE(&endpointInfo(all[i].endpoint), &all[i]);
        QVERIFY(all[i].path.startsWith(QLatin1StringView("/game/")));
        QVERIFY(!all[i].formFields.isEmpty());
        // Gathered in a set, where a path used by two endpoints would count once and bring the
        // size below 16.
        paths.insert(all[i].path);
    }
    QCOMPARE(paths.size(), 16);

    QList<Endpoint> paged;
    for (const EndpointInfo& info : all) {
        if (info.paged)
            paged.append(info.endpoint);
    }
    // The list has the order of the catalogue, so GameSummary comes before Transaction.
    QCOMPARE(paged, QList<Endpoint>({Endpoint::GameSummary, Endpoint::Transaction}));
    QCOMPARE(endpointInfo(Endpoint::PlayBet).path, QLatin1StringView("/game/playbet"));
    // These field lists decide what post() lets through. A name missing here is dropped from the
    // request with a warning, so its spelling has to match the form field exactly.
    QVERIFY(endpointInfo(Endpoint::PlayBet).formFields.contains(QLatin1StringView("advanceVarbl")));
    QVERIFY(!endpointInfo(Endpoint::StartGame).formFields.contains(QLatin1StringView("dev")));
    QVERIFY(endpointInfo(Endpoint::GameLogin).formFields.contains(QLatin1StringView("dev")));
}

void TestServerClient::secureFor_data() {
    QTest::addColumn<Endpoint>("endpoint");
    QTest::addColumn<bool>("wheel");
    QTest::addColumn<bool>("horseRace");
    QTest::addColumn<bool>("reel");

    // The channel each game's screen asks for; the client may still raise plain to secure.
    QTest::newRow("gamelogin") << Endpoint::GameLogin << false << false << false;
    QTest::newRow("startgame") << Endpoint::StartGame << false << false << false;
    QTest::newRow("updatetime") << Endpoint::UpdateTime << false << false << true;
    QTest::newRow("playbet") << Endpoint::PlayBet << false << false << true;
    QTest::newRow("drawbet") << Endpoint::DrawBet << false << false << true;
    QTest::newRow("printbet") << Endpoint::PrintBet << false << false << true;
    QTest::newRow("claimbet") << Endpoint::ClaimBet << false << false << true;
    QTest::newRow("claimallbet") << Endpoint::ClaimAllBet << false << false << true;
    QTest::newRow("deletebet") << Endpoint::DeleteBet << false << false << true;
    QTest::newRow("gamedraws") << Endpoint::GameDraws << false << false << true;
    QTest::newRow("gamesummary") << Endpoint::GameSummary << false << false << true;
    QTest::newRow("account") << Endpoint::Account << false << false << true;
    QTest::newRow("gamesreport") << Endpoint::GamesReport << false << false << false;
    // The only row where the wheel and the horse race ask for a secure channel as well. The other
    // rows are secure for the reel alone or for none.
    QTest::newRow("advancedraw") << Endpoint::AdvanceDraw << true << true << true;
    QTest::newRow("passwordchange") << Endpoint::PasswordChange << false << false << false;
    QTest::newRow("transaction") << Endpoint::Transaction << false << false << false;
}

void TestServerClient::secureFor() {
    QFETCH(Endpoint, endpoint);
    QFETCH(bool, wheel);
    QFETCH(bool, horseRace);
    QFETCH(bool, reel);
    // The columns stand for the game ids: 5 is the wheel, 16 the horse race and 32 the reel.
    QCOMPARE(isSecureFor(endpoint, u"5"), wheel);
    QCOMPARE(isSecureFor(endpoint, u"16"), horseRace);
    QCOMPARE(isSecureFor(endpoint, u"32"), reel);
    // "320" begins with the reel's id. For updatetime it must give false like the wheel, while
    // "32" gives true, so comparing only the beginning of the id would fail.
    QCOMPARE(isSecureFor(endpoint, u"320"), wheel);  // only the reel's id, not a look-alike
}

// A table column cannot hold "no page" as an int, so 0 stands for it and the test turns it into an
// empty optional. The fraction matters only for the login rows; other calls carry a token instead.
void TestServerClient::requestUrl_data() {
    QTest::addColumn<Endpoint>("endpoint");
    QTest::addColumn<bool>("secure");
    QTest::addColumn<int>("page");  // 0: none
    QTest::addColumn<bool>("allowPlain");
    QTest::addColumn<QString>("token");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QByteArray>("url");

    const QString tok = QStringLiteral("t0k3n");
    QTest::newRow("login over https by default")
        << Endpoint::GameLogin << false << 0 << false << QString() << 0.25
        << QByteArray("https://games.example:8080/game/gamelogin?0.25");
    QTest::newRow("login, plain allowed")
        << Endpoint::GameLogin << false << 0 << true << QString() << 0.25
        << QByteArray("http://games.example:8080/game/gamelogin?0.25");
    // The login's query is the fraction alone. A token left from an earlier session must not
    // travel with it.
    QTest::newRow("login with a leftover token carries none")
        << Endpoint::GameLogin << false << 0 << true << tok << 0.5
        << QByteArray("http://games.example:8080/game/gamelogin?0.5");
    // The usual short form of this number is 1.23e-05. The query needs plain digits, with neither
    // an exponent nor rounding to fewer places.
    QTest::newRow("login, tiny fraction in plain digits")
        << Endpoint::GameLogin << false << 0 << false << QString() << 0.0000123
        << QByteArray("https://games.example:8080/game/gamelogin?0.0000123");
    QTest::newRow("plain call goes over https by default")
        << Endpoint::StartGame << false << 0 << false << tok << 0.0
        << QByteArray("https://games.example:8080/game/startgame?api_token=t0k3n");
    QTest::newRow("plain call, plain allowed")
        << Endpoint::StartGame << false << 0 << true << tok << 0.0
        << QByteArray("http://games.example:8080/game/startgame?api_token=t0k3n");
    // The setting permits plain HTTP only for calls that did not ask for a secure channel; it
    // never lowers one that did.
    QTest::newRow("secure call stays https when plain is allowed")
        << Endpoint::DrawBet << true << 0 << true << tok << 0.0
        << QByteArray("https://games.example:8080/game/drawbet?api_token=t0k3n");
    QTest::newRow("paged: page first, token last")
        << Endpoint::GameSummary << true << 3 << false << tok << 0.0
        << QByteArray("https://games.example:8080/game/gamesummary?page=3&api_token=t0k3n");
    QTest::newRow("paged plain")
        << Endpoint::Transaction << false << 12 << true << tok << 0.0
        << QByteArray("http://games.example:8080/game/transaction?page=12&api_token=t0k3n");
    // Without a page the key is left out altogether, not sent as page=0 or with an empty value.
    QTest::newRow("paged without a page")
        << Endpoint::Transaction << false << 0 << true << tok << 0.0
        << QByteArray("http://games.example:8080/game/transaction?api_token=t0k3n");
    QTest::newRow("page ignored where the endpoint is not paged")
        << Endpoint::Account << false << 2 << true << tok << 0.0
        << QByteArray("http://games.example:8080/game/account?api_token=t0k3n");
    // The key is there even without a token, so the query has the same shape before and after
    // login.
    QTest::newRow("token before login is empty")
        << Endpoint::GamesReport << false << 0 << true << QString() << 0.0
        << QByteArray("http://games.example:8080/game/gamesreport?api_token=");
    // Left as they are, the & would end the token and x=1 would become a parameter of its own.
    QTest::newRow("token with query delimiters")
        << Endpoint::PlayBet << false << 0 << true << QStringLiteral("ab&x=1") << 0.0
        << QByteArray("http://games.example:8080/game/playbet?api_token=ab%26x%3D1");
    // The plus must be escaped because form decoding reads a bare one as a blank, and the percent
    // sign because it would start an escape.
    QTest::newRow("token with blank, plus, hash and percent")
        << Endpoint::PlayBet << false << 0 << true << QStringLiteral("a b+c#d%") << 0.0
        << QByteArray("http://games.example:8080/game/playbet?api_token=a%20b%2Bc%23d%25");
}

void TestServerClient::requestUrl() {
    QFETCH(Endpoint, endpoint);
    QFETCH(bool, secure);
    QFETCH(int, page);
    QFETCH(bool, allowPlain);
    QFETCH(QString, token);
    QFETCH(double, fraction);
    QFETCH(QByteArray, url);

    Fixture f(allowPlain);
    f.session.api = token;
    // Given before the URL is built, because a login URL takes its fraction while it is being
    // built.
    f.random.fractions = {fraction};
    const QUrl built =
        f.client.requestUrl(endpoint, secure, page > 0 ? std::optional<int>(page) : std::nullopt);
    QVERIFY(built.isValid());
    // Compares the encoded bytes. A readable form of the URL may show escapes decoded and so hide
    // the difference between %26 and &.
    QCOMPARE(built.toEncoded(), url);
}

void TestServerClient::tokenCannotAddQueryKeys() {
    Fixture f;
    // The token holds a second page and a fragment, so each delimiter that slipped through would
    // change one of the checks below.
    f.session.api = QStringLiteral("ab&x=1&page=9#frag");
    const QUrl url = f.client.requestUrl(Endpoint::GameSummary, true, 2);
    const QUrlQuery query(url);
    QCOMPARE(query.queryItems().size(), 2);
    // Page 9 from the token must neither replace the real page nor stand beside it.
    QCOMPARE(query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));
    // FullyDecoded turns every escape back, so the value can be compared with the token as it was
    // set.
    QCOMPARE(query.queryItemValue(QStringLiteral("api_token"), QUrl::FullyDecoded), f.session.api);
    // A bare # would have cut the query short and left part of the token out of the request.
    QVERIFY(!url.hasFragment());
}

void TestServerClient::baseWithTrailingSlash() {
    // The blanks and the closing slash are both removed. Kept, the slash would give
    // games.example//game/account.
    Fixture f(false, QStringLiteral(" games.example/ "));
    QCOMPARE(f.client.requestUrl(Endpoint::Account, true, std::nullopt).toEncoded(),
             QByteArray("https://games.example/game/account?api_token="));
    // The update link is built from the same base, so it needs the same clean-up.
    QCOMPARE(f.client.updateLink(QStringLiteral("b1")).toEncoded(),
             QByteArray("https://games.example/games/b1.apk"));
}

void TestServerClient::secondOutcomeFromABrokenTransportIsDropped() {
    // Delivers every outcome twice, as a faulty transport might.
    struct TwiceTransport : Transport {
        void post(const QUrl&, const QByteArray&, Connection,
                  std::function<void(RequestOutcome)> onOutcome) override {
            // Keeps the callback instead of calling it, which lets the test deliver two outcomes
            // for one request.
            handler = std::move(onOutcome);
        }
        std::function<void(RequestOutcome)> handler;
    } transport;
    // Built by hand because Fixture brings its own FakeTransport and this test needs another one.
    FakeRandom random;
    Session session;
    ServerClient client(transport, random, session, ClientSettings{kBase, false});
    int calls = 0;
    client.post(Endpoint::Account, true, std::nullopt, FormFields(),
                [&](const RequestOutcome&) { ++calls; });
    transport.handler(RequestOutcome::completedWith(QStringLiteral("{}")));
    // Stands before the second delivery, since Qt Test has to know the message in advance. The
    // test also fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("second outcome dropped")));
    transport.handler(RequestOutcome::networkError());
    // The first outcome wins: a network error that comes late cannot overturn an answer already
    // handled.
    QCOMPARE(calls, 1);
}

void TestServerClient::loginTakesAFreshFractionEachCall() {
    Fixture f;
    f.random.fractions = {0.125, 0.75};
    // An empty handler is allowed here, for a caller that does not care about the outcome.
    f.client.post(Endpoint::GameLogin, false, std::nullopt, FormFields(), {});
    f.client.post(Endpoint::GameLogin, false, std::nullopt, FormFields(), {});
    QCOMPARE(f.transport.count(), 2);
    // Both values have a short exact decimal form, so the text does not depend on rounding.
    QCOMPARE(f.transport.request(0).url.query(), QStringLiteral("0.125"));
    QCOMPARE(f.transport.request(1).url.query(), QStringLiteral("0.75"));
    QVERIFY(f.random.fractions.empty());  // one fraction per request, none kept back
}

void TestServerClient::body_data() {
    QTest::addColumn<FormFields>("fields");
    QTest::addColumn<QByteArray>("body");

    // One short name for most rows, so that they differ only in how the value is written.
    const QString n = QStringLiteral("x");
    QTest::newRow("text") << FormFields().add(n, QStringLiteral("operator"))
                          << QByteArray("x=operator");
    QTest::newRow("empty text") << FormFields().add(n, QString()) << QByteArray("x=");
    QTest::newRow("whole number") << FormFields().add(n, 17) << QByteArray("x=17");
    QTest::newRow("negative number") << FormFields().add(n, -4) << QByteArray("x=-4");
    // This is 2^53 + 1, the first whole number a double cannot hold. A detour through double would
    // send ...992.
    QTest::newRow("large whole number")
        << FormFields().add(n, qint64(9007199254740993)) << QByteArray("x=9007199254740993");
    QTest::newRow("decimal, shortest") << FormFields().add(n, 12.5) << QByteArray("x=12.5");
    QTest::newRow("whole double, no decimals") << FormFields().add(n, 12.0) << QByteArray("x=12");
    // The sign of a negative zero is dropped, since "-0" would be an odd thing to read for a
    // server.
    QTest::newRow("negative zero") << FormFields().add(n, -0.0) << QByteArray("x=0");
    // General number formatting would give 5e-05 here and 2.5e+07 in the next row. Both must go
    // out in plain digits.
    QTest::newRow("small double, no exponent")
        << FormFields().add(n, 0.00005) << QByteArray("x=0.00005");
    QTest::newRow("large double, no exponent")
        << FormFields().add(n, 25000000.0) << QByteArray("x=25000000");
    // Points are built from hundredths, so 1250 is 12.50, and the closing zero is dropped as it is
    // for a double.
    QTest::newRow("points with decimals")
        << FormFields().add(n, Points::fromHundredths(1250)) << QByteArray("x=12.5");
    QTest::newRow("points whole") << FormFields().add(n, Points::whole(150)) << QByteArray("x=150");
    // The whole part is zero here, so the minus sign has to come from the full amount: -5
    // hundredths is -0.05.
    QTest::newRow("points negative cents")
        << FormFields().add(n, Points::fromHundredths(-5)) << QByteArray("x=-0.05");
    // A bool must reach its own overload of add(). Taken as a number it would be sent as 1 or 0.
    QTest::newRow("true") << FormFields().add(n, true) << QByteArray("x=true");
    QTest::newRow("false") << FormFields().add(n, false) << QByteArray("x=false");
    // The array goes out as JSON text without blanks, and then its brackets and commas are
    // escaped: %5B, %2C and %5D.
    QTest::newRow("json array, compact")
        << FormFields().add(n, QJsonArray{0, 10, 0, 2.5}) << QByteArray("x=%5B0%2C10%2C0%2C2.5%5D");
    QTest::newRow("empty json array")
        << FormFields().add(n, QJsonArray()) << QByteArray("x=%5B%5D");
    // A blank becomes %20 and not a plus, while a real plus becomes %2B, so the two cannot be
    // confused.
    QTest::newRow("delimiters in text") << FormFields().add(n, QStringLiteral("a&b=c+d e%f"))
                                        << QByteArray("x=a%26b%3Dc%2Bd%20e%25f");
    QTest::newRow("line break and hash")
        << FormFields().add(n, QStringLiteral("a\r\nb#c")) << QByteArray("x=a%0D%0Ab%23c");
    // The escapes are those of the UTF-8 bytes: ü is C3 BC, ß is C3 9F and € takes three bytes, E2
    // 82 AC.
    QTest::newRow("non-ASCII") << FormFields().add(n, QStringLiteral("Grüße €"))
                               << QByteArray("x=Gr%C3%BC%C3%9Fe%20%E2%82%AC");
    // Letters, digits and the four signs - . _ ~ need no escape and must not get one.
    QTest::newRow("unreserved kept")
        << FormFields().add(n, QStringLiteral("A-z_0.9~")) << QByteArray("x=A-z_0.9~");
    // Names go through the same encoding as values, so a name cannot split the pair either.
    QTest::newRow("name encoded too")
        << FormFields().add(QStringLiteral("a&b"), 1) << QByteArray("a%26b=1");
    // Fields keep the order in which they were added and are not sorted by name.
    QTest::newRow("order kept")
        << FormFields().add(QStringLiteral("b"), 2).add(QStringLiteral("a"), 1).add(n, true)
        << QByteArray("b=2&a=1&x=true");
    QTest::newRow("no fields") << FormFields() << QByteArray();
}

void TestServerClient::body() {
    QFETCH(FormFields, fields);
    QFETCH(QByteArray, body);
    QCOMPARE(fields.encoded(), body);
}

void TestServerClient::postSendsOneRequest() {
    Fixture f(true);
    f.session.api = QStringLiteral("tok");
    // Mixes both delimiters, a plus, a blank and a non-ASCII letter, so a fault in the escaping
    // would split or change the password.
    const QString hostile = QStringLiteral("p&ss=word+1 ü");
    FormFields fields;
    // The empty field is added on purpose: it has to be sent as a name without a value and not
    // left out.
    fields.add(QStringLiteral("password"), hostile).add(QStringLiteral("oldpassword"), QString());

    int calls = 0;
    f.client.post(Endpoint::PasswordChange, false, std::nullopt, fields,
                  [&](const RequestOutcome&) { ++calls; });

    QCOMPARE(f.transport.count(), 1);
    const FakeTransport::Request& sent = f.transport.last();
    // Building the URL a second time gives the same result only because this endpoint uses no
    // random fraction. For a login the two would differ.
    QCOMPARE(sent.url, f.client.requestUrl(Endpoint::PasswordChange, false, std::nullopt));
    QCOMPARE(sent.body, fields.encoded());
    // field() gives the value as a receiver would read it, so this checks the way there and back,
    // while the line above checks the bytes.
    QCOMPARE(sent.field(QStringLiteral("password")), hostile);  // survives the trip whole
    QVERIFY(sent.hasField(QStringLiteral("oldpassword")));
    QCOMPARE(calls, 0);  // nothing until the transport answers

    // The outcome reaches the handler during this call, so the count can be checked on the next
    // line.
    f.transport.replyText(0, QStringLiteral(R"({"status":true})"));
    QCOMPARE(calls, 1);
    QCOMPARE(f.transport.count(), 1);  // nothing retried or sent again
}

void TestServerClient::moneyTravelsOnAFreshConnection() {
    Fixture f;
    QList<Endpoint> fresh;
    for (const EndpointInfo& info : endpointCatalogue()) {
        // Posts each endpoint in turn without a secure channel. The request just sent is the last
        // one recorded, so its connection belongs to this entry.
        f.client.post(info.endpoint, false, std::nullopt, FormFields(), {});
        if (f.transport.last().connection == Connection::Fresh)
            fresh.append(info.endpoint);
    }
    QCOMPARE(f.transport.count(), 16);
    // The bet, the two claims and the cancellation are the calls that move money. The list is in
    // catalogue order, and an endpoint added to or missing from it fails the test.
    QCOMPARE(fresh, QList<Endpoint>({Endpoint::PlayBet, Endpoint::ClaimBet, Endpoint::ClaimAllBet,
                                     Endpoint::DeleteBet}));
}

void TestServerClient::postDropsFieldsTheEndpointDoesNotTake() {
    Fixture f;
    FormFields fields;
    // updatetime takes game_id but not dev, so one field passes and the other does not.
    fields.add(QStringLiteral("game_id"), QStringLiteral("5"))
        .add(QStringLiteral("dev"), QStringLiteral("2"));
    // The pattern asks for the path and the field name in this order, so a warning that leaves
    // either out does not count.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("field not sent.*/game/updatetime.*dev")));
    f.client.post(Endpoint::UpdateTime, false, std::nullopt, fields, {});
    // The dropped field leaves nothing behind, no empty pair and no stray &, and the request is
    // still sent.
    QCOMPARE(f.transport.last().body, QByteArray("game_id=5"));
}

void TestServerClient::gameFieldsFollowTheEndpoint_data() {
    QTest::addColumn<Endpoint>("endpoint");
    QTest::addColumn<QString>("fields");  // what the builder gives, in order
    // There are three shapes: all three fields, user and game for the start, and the game alone
    // for clock, results, history and sales report. The order matters because the encoded text is
    // compared.
    const QString all = QStringLiteral("uid=42&game_id=16&dev=2");
    const QString gameOnly = QStringLiteral("game_id=16");
    QTest::newRow("start") << Endpoint::StartGame << QStringLiteral("uid=42&game_id=16");
    QTest::newRow("clock") << Endpoint::UpdateTime << gameOnly;
    QTest::newRow("purchase") << Endpoint::PlayBet << all;
    QTest::newRow("draw") << Endpoint::DrawBet << all;
    QTest::newRow("reprint and bet details") << Endpoint::PrintBet << all;
    QTest::newRow("claim") << Endpoint::ClaimBet << all;
    QTest::newRow("claim all") << Endpoint::ClaimAllBet << all;
    QTest::newRow("cancel") << Endpoint::DeleteBet << all;
    QTest::newRow("advance draw list") << Endpoint::AdvanceDraw << all;
    QTest::newRow("results") << Endpoint::GameDraws << gameOnly;
    QTest::newRow("history") << Endpoint::GameSummary << gameOnly;
    QTest::newRow("sales report") << Endpoint::Account << gameOnly;
}

void TestServerClient::gameFieldsFollowTheEndpoint() {
    QFETCH(Endpoint, endpoint);
    QFETCH(QString, fields);
    Session session;
    // Only the user id is set here. The value 2 for dev is not given by the test, so it comes with
    // the builder.
    session.uid = 42;
    QCOMPARE(
        QString::fromLatin1(FormFields::forGame(endpoint, session, QStringLiteral("16")).encoded()),
        fields);
    // Before login the user field is there, empty.
    if (fields.startsWith(QLatin1StringView("uid=")))
        QVERIFY(FormFields::forGame(endpoint, Session(), QStringLiteral("16"))
                    .encoded()
                    .startsWith("uid=&"));
}

void TestServerClient::outcomesReachTheirOwnHandlers_data() {
    QTest::addColumn<RequestOutcome::Kind>("firstKind");
    QTest::newRow("completed") << RequestOutcome::Kind::Completed;
    QTest::newRow("network error") << RequestOutcome::Kind::NetworkError;
    QTest::newRow("security error") << RequestOutcome::Kind::SecurityError;
}

void TestServerClient::outcomesReachTheirOwnHandlers() {
    QFETCH(RequestOutcome::Kind, firstKind);
    Fixture f;
    QList<RequestOutcome> first, second;
    FormFields start;
    // Both requests are equal down to the last field, so only the handler given with each can tell
    // their outcomes apart.
    start.add(QStringLiteral("uid"), 7).add(QStringLiteral("game_id"), QStringLiteral("5"));
    // The operator presses the same game icon twice: two requests, two outcomes.
    f.client.post(Endpoint::StartGame, false, std::nullopt, start,
                  [&](const RequestOutcome& o) { first.append(o); });
    f.client.post(Endpoint::StartGame, false, std::nullopt, start,
                  [&](const RequestOutcome& o) { second.append(o); });
    QCOMPARE(f.transport.count(), 2);

    // The later request is answered first. Handlers served in the order of sending would hand this
    // text to the first one.
    f.transport.replyText(1, QStringLiteral("second"));  // answered out of order
    QCOMPARE(first.size(), 0);
    QCOMPARE(second.size(), 1);
    // Only a completed request has a body; the two error kinds come with an empty text.
    f.transport.answer(0, RequestOutcome{firstKind, firstKind == RequestOutcome::Kind::Completed
                                                        ? QStringLiteral("first")
                                                        : QString()});
    QCOMPARE(first.size(), 1);
    // The first request's outcome, even a failure, must not reach the second handler again.
    QCOMPARE(second.size(), 1);
    QCOMPARE(first[0].kind, firstKind);
    QCOMPARE(second[0].kind, RequestOutcome::Kind::Completed);
    QCOMPARE(second[0].body, QStringLiteral("second"));
    if (firstKind == RequestOutcome::Kind::Completed)
        QCOMPARE(first[0].body, QStringLiteral("first"));
}

void TestServerClient::logHoldsNoSecret() {
    Fixture f;
    const QString token = QStringLiteral("SECRETTOKEN42");
    const QString password = QStringLiteral("hunter2pw");
    {
        // Opened before the first request so that each line is caught. The block ends the capture
        // before the test does.
        LogCapture log;
        // Set before the posts, so the transaction's URL carries the token. The login is posted
        // with the password in its body.
        f.session.api = token;
        FormFields login;
        login.add(QStringLiteral("username"), QStringLiteral("op"))
            .add(QStringLiteral("password"), password);
        f.client.post(Endpoint::GameLogin, false, std::nullopt, login, {});
        f.client.post(Endpoint::Transaction, false, 1, FormFields(), {});
        // The reply to the login holds the token as well, so logging a response body would be
        // noticed just like logging a URL.
        f.transport.replyText(0, QLatin1StringView(R"({"status":true,"api_token":"")") + token +
                                     QLatin1StringView("\"}"));
        // A failed request takes another path to the log, and this one had the token in its
        // address.
        f.transport.fail(1, RequestOutcome::Kind::SecurityError);

        const QString lines = log.all();
        // Comes first to show that something was logged at all. With an empty log the three checks
        // for absence would pass without proving anything.
        QVERIFY2(lines.contains(QLatin1StringView("/game/gamelogin")), qPrintable(lines));
        QVERIFY(lines.contains(QLatin1StringView("SecurityError")));
        QVERIFY2(!lines.contains(token), qPrintable(lines));
        QVERIFY2(!lines.contains(password), qPrintable(lines));
        // Not even the name of the key may appear, which rules out whole URLs and whole bodies
        // with the value blanked.
        QVERIFY2(!lines.contains(QLatin1StringView("api_token")), qPrintable(lines));
    }
}

void TestServerClient::updateLink_data() {
    QTest::addColumn<QString>("buildName");
    QTest::addColumn<bool>("allowPlain");
    QTest::addColumn<QByteArray>("link");

    // The same prefix for each secure row: whatever the name holds, it must stay within one file
    // name below /games/.
    const QByteArray https = "https://games.example:8080/games/";
    QTest::newRow("plain name") << QStringLiteral("velmora-5.4") << false
                                << https + "velmora-5.4.apk";
    QTest::newRow("plain http allowed")
        << QStringLiteral("velmora-5.4") << true
        << QByteArray("http://games.example:8080/games/velmora-5.4.apk");
    // The slash, question mark and hash are escaped, so the name can neither leave the folder nor
    // start a query or fragment. The dots may stay because no segment consists of them alone.
    QTest::newRow("climbs, queries and fragments")
        << QStringLiteral("../x?y=1#z") << false << https + "..%2Fx%3Fy%3D1%23z.apk";
    // With .apk added this is a file name that begins with three dots, no longer the step up to
    // the parent folder.
    QTest::newRow("only dot dot") << QStringLiteral("..") << false << https + "...apk";
    // The percent sign is escaped itself, giving %252F. Passed on as it is, %2F would be decoded
    // to a slash by the receiver.
    QTest::newRow("percent") << QStringLiteral("50%2Foff") << false << https + "50%252Foff.apk";
    // A full address in the name is treated as text as well, so the host stays that of the base.
    QTest::newRow("another address") << QStringLiteral("http://evil.example/a") << false
                                     << https + "http%3A%2F%2Fevil.example%2Fa.apk";
    QTest::newRow("blank and non-ASCII")
        << QStringLiteral("new build ü") << false << https + "new%20build%20%C3%BC.apk";
    // Browsers read a backslash in such an address as a slash, so it has to be escaped too.
    QTest::newRow("backslash") << QStringLiteral("..\\..\\x") << false << https + "..%5C..%5Cx.apk";
}

void TestServerClient::updateLink() {
    QFETCH(QString, buildName);
    QFETCH(bool, allowPlain);
    QFETCH(QByteArray, link);

    Fixture f(allowPlain);
    const QUrl url = f.client.updateLink(buildName);
    QVERIFY(url.isValid());
    QCOMPARE(url.toEncoded(), link);
    QCOMPARE(url.host(), QStringLiteral("games.example"));
    QVERIFY(!url.hasQuery());
    QVERIFY(!url.hasFragment());
    // A path such as /games/b1.apk splits into an empty part, "games" and the file name, hence
    // three. It has to be split in its encoded form, because a decoded %2F would add a segment.
    const QStringList segments = url.path(QUrl::FullyEncoded).split(u'/');
    QCOMPARE(segments.size(), 3);
    QCOMPARE(segments[1], QStringLiteral("games"));
    QCOMPARE(url.adjusted(QUrl::NormalizePathSegments), url);  // no segment a browser would fold
    // Decoding gives back exactly the name asked for, so the escapes change the spelling and not
    // the file.
    QCOMPARE(QUrl::fromPercentEncoding(segments[2].toLatin1()), buildName + QStringLiteral(".apk"));

    FakeUrlOpener opener;
    f.client.openUpdateLink(opener, buildName);
    // Opened once, with the same address that updateLink() gives for the name.
    QCOMPARE(opener.opened, QList<QUrl>({url}));
}

void TestServerClient::updateLinkWithoutBuildOpensNothing() {
    Fixture f;
    FakeUrlOpener opener;
    // Without a build name the result is an empty URL, not a link to a file called ".apk".
    QVERIFY(f.client.updateLink(QString()).isEmpty());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no update link")));
    // A name of blanks counts as no name. Nothing is opened, and the warning announced above is
    // the only sign of it.
    f.client.openUpdateLink(opener, QStringLiteral("  "));
    QVERIFY(opener.opened.isEmpty());
}

// Needs neither a display nor a network, since a QCoreApplication runs the tests and the transport
// is a fake.
QTEST_GUILESS_MAIN(TestServerClient)
#include "tst_serverclient.moc"
