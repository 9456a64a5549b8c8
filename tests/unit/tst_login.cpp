/*
 * Tests signing in, from start-up to the lobby, and what is remembered between visits. The name
 * and the toggle live in a plain record and the password in a separate secret store; a login
 * changes them only once it has been accepted. Tests of that memory fill both stores before
 * start(), because starting enters the login screen and reads them at once. They then press login,
 * answer the request and compare record, secret and screen. Entering the login screen again plays
 * the part of the next start, and deferred secrets wait for flush() so that a test can act in
 * between.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "ShellFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The same name is used for the record and as the key in the secret store, so one constant
// prepares and checks both.
const QString kRecord = QStringLiteral("loginDatas");

// Without password_kept, the model takes it that a password may still be in the secret store. The
// flags are the texts "true" and "false", not JSON booleans, and a single blank stands for no
// password. Records are compared exactly, so either difference would fail a test.
QJsonObject rememberedRecord(const QString& user, const QString& password = QStringLiteral(" ")) {
    return QJsonObject{{QStringLiteral("username"), user},
                       {QStringLiteral("password"), password},
                       {QStringLiteral("remember"), QStringLiteral("true")}};
}

// What a login writes: remembered (a password may be kept in protected storage), or forgotten
// with the keyring cleared ("false") or still to be cleared ("true").
QJsonObject keptRecord(const QString& user) {
    QJsonObject record = rememberedRecord(user);
    record.insert(QStringLiteral("password_kept"), QStringLiteral("true"));
    return record;
}
// Forgetting overwrites the record instead of deleting it, with blanks for the name and password.
// A kept value of "true" is the reminder that makes the next login without the toggle ask the
// keyring again.
QJsonObject forgottenRecord(const QString& kept) {
    return QJsonObject{{QStringLiteral("username"), QStringLiteral(" ")},
                       {QStringLiteral("password"), QStringLiteral(" ")},
                       {QStringLiteral("remember"), QStringLiteral("false")},
                       {QStringLiteral("password_kept"), kept}};
}

// Seams that write what happens to them into one log, so the order of start-up is visible.
struct RecordingPlatform {
    // These two have to be declared before the wrappers: members are initialised in order of
    // declaration, and the wrappers bind references to them while being built.
    TestPlatform fakes;
    QStringList log;

    struct Awake : KeepAwake {
        QStringList& log;
        explicit Awake(QStringList& l) : log(l) {}
        void hold() override { log << QStringLiteral("keep awake"); }
    } awake{log};
    struct Records : RecordStore {
        QStringList& log;
        MemoryRecordStore& inner;
        Records(QStringList& l, MemoryRecordStore& i) : log(l), inner(i) {}
        // A const method can still append to the log, because constness doesn't reach through a
        // reference member. The entry is made before the call is passed on, so the log shows when
        // something was asked for, not when it was answered.
        std::optional<QJsonObject> read(const QString& name) const override {
            log << QStringLiteral("read ") + name;
            return inner.read(name);
        }
        bool write(const QString& name, const QJsonObject& record) override {
            log << QStringLiteral("write ") + name;
            return inner.write(name, record);
        }
    } records{log, fakes.records};
    struct Secrets : SecretStore {
        QStringList& log;
        MemorySecretStore& inner;
        Secrets(QStringList& l, MemorySecretStore& i) : log(l), inner(i) {}
        void read(const QString& key, std::function<void(Result, const QString&)> done) override {
            log << QStringLiteral("read secret");
            inner.read(key, std::move(done));
        }
        void write(const QString& key, const QString& secret,
                   std::function<void(Result)> done) override {
            log << QStringLiteral("write secret");
            inner.write(key, secret, std::move(done));
        }
        void remove(const QString& key, std::function<void(Result)> done) override {
            log << QStringLiteral("remove secret");
            inner.remove(key, std::move(done));
        }
    } secrets{log, fakes.secrets};
    struct Clock : WallClock {
        QStringList& log;
        FakeWallClock& inner;
        Clock(QStringList& l, FakeWallClock& i) : log(l), inner(i) {}
        QDateTime now() const override {
            log << QStringLiteral("wall clock");
            return inner.now();
        }
    } clock{log, fakes.wallClock};
    struct Sounds : SoundBoard {
        QStringList& log;
        explicit Sounds(QStringList& l) : log(l) {}
        void load(const QList<SoundRole>&) override { log << QStringLiteral("load sounds"); }
        void stopAll() override {}
        void playSound(SoundRole, int) override {}
    } sounds{log};

    // Uses the wrappers for the clock, records, secrets, sounds and keep-awake and passes the
    // other fakes directly, so calls to the scheduler or the transport leave no trace in the log.
    Platform platform() {
        return Platform{fakes.scheduler, fakes.frames, clock,        fakes.transport,
                        records,         secrets,      sounds,       fakes.urls,
                        awake,           fakes.random, fakes.printer};
    }
};

}  // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void versionGate_data();
    void versionGate();
    void pressSendsOneRequestAndWaits();
    void replyCases_data();
    void replyCases();
    void acceptedLoginFillsSession();
    void recordsAfterLogin_data();
    void recordsAfterLogin();
    void keyringClearedOnlyWhenAPasswordMayBeKept_data();
    void keyringClearedOnlyWhenAPasswordMayBeKept();
    void failedLoginKeepsRememberedPassword_data();
    void failedLoginKeepsRememberedPassword();
    void rememberedLoginFillsTheScreen();
    void lateSecretNeverOverwritesTyping();
    void identityCreatedOnceAndReused();
    void identityForm_data();
    void identityForm();
    void legacyClearPasswordMovedAndBlanked();
    void legacyClearPasswordBlankedWithoutSecretStore();
    void unavailableSecretStoreRemembersUserOnly();
    void noProtectedStorageSaidOnStart_data();
    void noProtectedStorageSaidOnStart();
    void updateLinkOpensNamedBuild();
    void startUpOrder();
    void loginScreenEntryResetsTerminalState();
    void oldLoginReplyIgnoredAfterReentry();
    void logsNeverHoldPasswordOrToken();
};

void TestLogin::versionGate_data() {
    QTest::addColumn<QJsonValue>("version");
    QTest::addColumn<bool>("accepted");
    // Acceptance goes by exact text: 5.3 passes as text or as a number, but "5.30" and a trailing
    // blank fail, although a numeric or trimmed comparison would let them through.
    QTest::newRow("text 5.3") << QJsonValue(QStringLiteral("5.3")) << true;
    QTest::newRow("number 5.3") << QJsonValue(5.3) << true;
    QTest::newRow("text with trailing zero") << QJsonValue(QStringLiteral("5.30")) << false;
    QTest::newRow("text with trailing blank") << QJsonValue(QStringLiteral("5.3 ")) << false;
    QTest::newRow("newer text") << QJsonValue(QStringLiteral("5.4")) << false;
    QTest::newRow("newer number") << QJsonValue(5.31) << false;
    QTest::newRow("boolean") << QJsonValue(true) << false;
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
}

void TestLogin::versionGate() {
    QFETCH(QJsonValue, version);
    QFETCH(bool, accepted);
    QCOMPARE(LoginModel::versionMatches(version), accepted);

    ShellFixture f;
    f.start();
    f.pressLogin();
    QJsonObject reply = acceptedLogin(version);
    if (version.isUndefined())
        reply.remove(QStringLiteral("gameversion"));
    f.fakes.transport.reply(-1, reply);
    // The rule is tested alone above and through the shell here, so the test also fails if the
    // login stops consulting versionMatches.
    QCOMPARE(f.shell->currentScreen(), accepted ? Screen::Lobby : Screen::Login);
    QCOMPARE(f.login().updateLinkShown().isShown(), !accepted);
}

void TestLogin::pressSendsOneRequestAndWaits() {
    ShellFixture f;
    f.start();
    f.login().message().setText(QStringLiteral("old text"));
    // The blank, the ampersand and the equals sign have a meaning in form data. Finding the
    // password unchanged in its field shows that they didn't split or shorten the value.
    f.pressLogin(QStringLiteral("shop7"), QStringLiteral("p w&="));
    f.login().loginButton().press();  // a second quick press

    QCOMPARE(f.fakes.transport.countOf(QStringLiteral("/game/gamelogin")), 1);
    const auto& request = f.fakes.transport.last();
    QCOMPARE(request.field(QStringLiteral("username")), QStringLiteral("shop7"));
    QCOMPARE(request.field(QStringLiteral("password")), QStringLiteral("p w&="));
    QCOMPARE(request.field(QStringLiteral("store_id")), f.shell->session().storeId);
    QCOMPARE(request.field(QStringLiteral("dev")), QStringLiteral("2"));
    QVERIFY(!f.shell->session().storeId.isEmpty());
    QCOMPARE(f.login().message().text(), LoginModel::kLoading);
    // The typed password leaves the screen as soon as the request is made, while the name stays
    // for another try and is put into the session before an answer comes. Disarming the button is
    // what keeps the second press from sending.
    QVERIFY(f.login().password().text().isEmpty());
    QCOMPARE(f.login().userName().text(), QStringLiteral("shop7"));
    QCOMPARE(f.shell->session().userName, std::optional<QString>(QStringLiteral("shop7")));
    QVERIFY(!f.login().loginButton().isArmed());
    QVERIFY(f.login().waiting().isShown());  // the activity indicator turns while it waits
}

void TestLogin::replyCases_data() {
    QTest::addColumn<int>("failure");  // -1: the body below arrives
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<bool>("updateLink");

    const auto json = [](const QJsonObject& o) {
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    };
    const int login = int(Screen::Login);
    QTest::newRow("accepted") << -1 << json(acceptedLogin()) << int(Screen::Lobby) << QString()
                              << false << false;
    // The server accepts but the version doesn't match: the loading text remains, the button stays
    // disarmed and the update link appears, so there is no second attempt until the login screen
    // is entered again.
    QTest::newRow("version mismatch") << -1 << json(acceptedLogin(QStringLiteral("5.4"))) << login
                                      << LoginModel::kLoading << false << true;
    QTest::newRow("refused") << -1
                             << json(refusal(QStringLiteral("message"),
                                             QStringLiteral("Invalid username or password")))
                             << login << QStringLiteral("Invalid username or password") << true
                             << false;
    // Only the JSON boolean true accepts a login. The text "true" counts as a refusal and the
    // reply's message is shown, whereas a start reply with such a status is reported as
    // unreadable.
    QTest::newRow("status as text is a refusal")
        << -1
        << json(QJsonObject{{QStringLiteral("status"), QStringLiteral("true")},
                            {QStringLiteral("message"), QStringLiteral("odd")}})
        << login << QStringLiteral("odd") << true << false;
    QTest::newRow("network error") << int(RequestOutcome::Kind::NetworkError) << QString() << login
                                   << LoginModel::kNetworkError << true << false;
    QTest::newRow("security error") << int(RequestOutcome::Kind::SecurityError) << QString()
                                    << login << LoginModel::kNetworkError << true << false;
    QTest::newRow("not JSON") << -1 << QStringLiteral("<html>502</html>") << login
                              << LoginModel::kReplyError << true << false;
    QJsonObject noToken = acceptedLogin();
    noToken.remove(QStringLiteral("api_token"));
    QTest::newRow("accepted without token")
        << -1 << json(noToken) << login << LoginModel::kReplyError << true << false;
}

void TestLogin::replyCases() {
    QFETCH(int, failure);
    QFETCH(QString, body);
    QFETCH(int, screen);
    QFETCH(QString, message);
    QFETCH(bool, armed);
    QFETCH(bool, updateLink);

    ShellFixture f;
    f.start();
    f.pressLogin();
    if (failure >= 0)
        f.fakes.transport.fail(-1, RequestOutcome::Kind(failure));
    else
        f.fakes.transport.replyText(-1, body);

    QCOMPARE(int(f.shell->currentScreen()), screen);
    QCOMPARE(f.login().updateLinkShown().isShown(), updateLink);
    QVERIFY(!f.login().waiting().isShown());  // every answer ends the wait
    if (screen == int(Screen::Login)) {
        QCOMPARE(f.login().message().text(), message);
        QCOMPARE(f.login().loginButton().isArmed(), armed);
        QCOMPARE(f.login().userName().text(), QStringLiteral("shop7"));
        QVERIFY(f.login().password().text().isEmpty());
        // Armed again means usable again: one press, one request.
        const int before = f.fakes.transport.count();
        // The password field has just been found empty, so this press also shows that an armed
        // button sends its request without looking at that field first.
        f.login().loginButton().press();
        QCOMPARE(f.fakes.transport.count(), before + (armed ? 1 : 0));
    }
}

void TestLogin::acceptedLoginFillsSession() {
    ShellFixture f;
    f.toLobby();
    const Session& s = f.shell->session();
    QCOMPARE(s.uid, std::optional<qint64>(42));
    QCOMPARE(s.balancePoints, Points::fromHundredths(150050));
    QCOMPARE(s.api, kToken);
    QCOMPARE(s.gameUser, std::optional<QString>(QStringLiteral("Shop 7")));
    QCOMPARE(s.blockedGames, std::optional<QStringList>(QStringList{QStringLiteral("16")}));
    QCOMPARE(s.welcomeMessage, QStringLiteral("Welcome back"));
    QCOMPARE(s.updatedBuild, QStringLiteral("velmora-5.4"));
    QCOMPARE(f.fakes.sounds.playsOf(SoundRole::LobbyMusic), 1);
    QCOMPARE(f.lobby().balance().text(), QStringLiteral("1500.5"));

    // A credit sent as a JSON number reads the same.
    ShellFixture g;
    g.start();
    g.pressLogin();
    QJsonObject reply = acceptedLogin();
    reply.insert(QStringLiteral("usercredit"), 250);
    g.fakes.transport.reply(-1, reply);
    QCOMPARE(g.shell->session().balancePoints, Points::whole(250));
    QCOMPARE(g.lobby().balance().text(), QStringLiteral("250"));
}

void TestLogin::recordsAfterLogin_data() {
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("secret");  // empty: none kept
    QTest::newRow("toggle on") << true << keptRecord(QStringLiteral("shop7")) << kPassword;
    QTest::newRow("toggle off") << false << forgottenRecord(QStringLiteral("false")) << QString();
}

void TestLogin::recordsAfterLogin() {
    QFETCH(bool, remember);
    QFETCH(QJsonObject, record);
    QFETCH(QString, secret);

    ShellFixture f;
    // Both stores begin with an earlier login, so the toggle has to replace the secret when on and
    // remove it when off. From empty stores the second row would pass even if nothing were
    // removed.
    f.fakes.records.write(kRecord, rememberedRecord(QStringLiteral("shop7")));
    f.fakes.secrets.put(kRecord, QStringLiteral("earlier"));
    f.toLobby(remember);
    QCOMPARE(f.fakes.records.read(kRecord), std::optional<QJsonObject>(record));
    QCOMPARE(f.fakes.secrets.stored(kRecord),
             secret.isEmpty() ? std::nullopt : std::optional<QString>(secret));

    // The next start shows what was kept.
    f.shell->enterScreen(Screen::Login);
    QCOMPARE(f.login().remember().isOn(), remember);
    QCOMPARE(f.login().userName().text(), remember ? QStringLiteral("shop7") : QString());
    QCOMPARE(f.login().password().text(), remember ? kPassword : QString());
}

void TestLogin::keyringClearedOnlyWhenAPasswordMayBeKept_data() {
    QTest::addColumn<QJsonObject>("before");  // empty: no record yet
    QTest::addColumn<bool>("available");
    QTest::addColumn<int>("requests");  // asked of the keyring by the login without the toggle
    QTest::addColumn<QString>("kept");  // the record's password_kept afterwards
    // The record decides whether the keyring is asked. A remembered record without password_kept
    // counts as one whose password may be kept, just like "true", and costs one request; "false"
    // or no record at all costs none. After the clear the flag becomes "false". If the keyring
    // can't be reached it stays "true", so that the outstanding clear isn't lost.
    QTest::newRow("remembered by an older build")
        << rememberedRecord(QStringLiteral("shop7")) << true << 1 << QStringLiteral("false");
    QTest::newRow("remembered") << keptRecord(QStringLiteral("shop7")) << true << 1
                                << QStringLiteral("false");
    QTest::newRow("forgotten, the clear not yet done")
        << forgottenRecord(QStringLiteral("true")) << true << 1 << QStringLiteral("false");
    QTest::newRow("keyring unavailable: tried again next time")
        << keptRecord(QStringLiteral("shop7")) << false << 1 << QStringLiteral("true");
    QTest::newRow("forgotten and cleared")
        << forgottenRecord(QStringLiteral("false")) << true << 0 << QStringLiteral("false");
    QTest::newRow("first login on this terminal")
        << QJsonObject() << true << 0 << QStringLiteral("false");
}

void TestLogin::keyringClearedOnlyWhenAPasswordMayBeKept() {
    // The keyring (and the libraries it loads) is asked only when a password may sit in it.
    QFETCH(QJsonObject, before);
    QFETCH(bool, available);
    QFETCH(int, requests);
    QFETCH(QString, kept);

    ShellFixture f;
    if (!before.isEmpty())
        f.fakes.records.write(kRecord, before);
    f.fakes.secrets.put(kRecord, QStringLiteral("earlier"));
    f.fakes.secrets.setAvailable(available);
    f.start();
    // Starting with a remembered record already reads the secret, so the count is taken here and
    // the difference holds only what the login itself asked for.
    const int atStart = f.fakes.secrets.requests();
    f.pressLogin(QStringLiteral("shop7"), kPassword, false);
    f.fakes.transport.reply(-1, acceptedLogin());
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    QCOMPARE(f.fakes.secrets.requests() - atStart, requests);
    QCOMPARE(f.fakes.records.read(kRecord), std::optional<QJsonObject>(forgottenRecord(kept)));
    if (requests > 0 && available)
        QCOMPARE(f.fakes.secrets.stored(kRecord), std::nullopt);

    // A clear that found no keyring is done at the next login without the toggle.
    if (kept == QStringLiteral("true")) {
        // The record now says "true", so with the keyring back, a second login without the toggle
        // repeats the removal and turns the flag to "false".
        f.fakes.secrets.setAvailable(true);
        f.shell->enterScreen(Screen::Login);
        f.pressLogin(QStringLiteral("shop7"), kPassword, false);
        f.fakes.transport.reply(-1, acceptedLogin());
        QCOMPARE(f.fakes.secrets.stored(kRecord), std::nullopt);
        QCOMPARE(f.fakes.records.read(kRecord),
                 std::optional<QJsonObject>(forgottenRecord(QStringLiteral("false"))));
    }
}

void TestLogin::failedLoginKeepsRememberedPassword_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("transportFails");
    const auto json = [](const QJsonObject& o) {
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    };
    QTest::newRow("refused") << json(refusal(QStringLiteral("message"),
                                             QStringLiteral("Invalid password")))
                             << false;
    // This row belongs here although the server accepts the password: the login as a whole did not
    // succeed, so nothing may be kept from it.
    QTest::newRow("version mismatch") << json(acceptedLogin(QStringLiteral("5.4"))) << false;
    QTest::newRow("network error") << QString() << true;
    QTest::newRow("not JSON") << QStringLiteral("oops") << false;
}

void TestLogin::failedLoginKeepsRememberedPassword() {
    QFETCH(QString, body);
    QFETCH(bool, transportFails);

    ShellFixture f;
    f.fakes.records.write(kRecord, rememberedRecord(QStringLiteral("shop7")));
    f.fakes.secrets.put(kRecord, QStringLiteral("good-pw"));
    f.start();
    QCOMPARE(f.login().password().text(), QStringLiteral("good-pw"));

    // Another name and password are sent with the toggle on, so a write made before the answer
    // would show in either store. The record must still lack password_kept too, which the write of
    // a remembered login would have added.
    f.pressLogin(QStringLiteral("shop8"), QStringLiteral("mistyped"), true);
    if (transportFails)
        f.fakes.transport.fail(-1);
    else
        f.fakes.transport.replyText(-1, body);

    QCOMPARE(f.fakes.secrets.stored(kRecord), std::optional<QString>(QStringLiteral("good-pw")));
    QCOMPARE(f.fakes.records.read(kRecord),
             std::optional<QJsonObject>(rememberedRecord(QStringLiteral("shop7"))));
}

void TestLogin::rememberedLoginFillsTheScreen() {
    ShellFixture f;
    f.fakes.records.write(kRecord, rememberedRecord(QStringLiteral("shop7")));
    f.fakes.secrets.put(kRecord, kPassword);
    // The record fills the name and the toggle at once, whereas the secret store answers through a
    // callback. Until then the screen has to be usable with an empty password field.
    f.fakes.secrets.setDeferred(true);  // a keyring answers later
    f.start();
    QCOMPARE(f.login().userName().text(), QStringLiteral("shop7"));
    QVERIFY(f.login().remember().isOn());
    QVERIFY(f.login().password().text().isEmpty());
    f.fakes.secrets.flush();
    QCOMPARE(f.login().password().text(), kPassword);
}

void TestLogin::lateSecretNeverOverwritesTyping() {
    ShellFixture f;
    f.fakes.records.write(kRecord, rememberedRecord(QStringLiteral("shop7")));
    f.fakes.secrets.put(kRecord, kPassword);
    f.fakes.secrets.setDeferred(true);
    f.start();
    // The stored password may fill the field only while the user hasn't typed in it; here the
    // answer comes after typing and is dropped.
    f.login().password().setText(QStringLiteral("typed"));
    f.fakes.secrets.flush();
    QCOMPARE(f.login().password().text(), QStringLiteral("typed"));

    // Nor into the emptied field while the login is out.
    ShellFixture g;
    g.fakes.records.write(kRecord, rememberedRecord(QStringLiteral("shop7")));
    g.fakes.secrets.put(kRecord, kPassword);
    g.fakes.secrets.setDeferred(true);
    g.start();
    // Pressing login empties the field again, so finding it empty doesn't prove that it is
    // untouched. A late answer that relied on this would put a password back on the screen during
    // the request.
    g.pressLogin(QStringLiteral("shop7"), QStringLiteral("typed"), true);
    g.fakes.secrets.flush();
    QVERIFY(g.login().password().text().isEmpty());
}

void TestLogin::identityCreatedOnceAndReused() {
    ShellFixture f;
    // The first two numbers pick letters counted from a = 0, so 2 gives c and 25 gives z, while 7
    // is appended as it is. The expected value reads the fake clock again and relies on its giving
    // the same milliseconds as it gave the model.
    f.fakes.random.numbers = {2, 25, 7};
    f.start();
    const QString expected =
        u'c' + QString::number(f.fakes.wallClock.now().toMSecsSinceEpoch()) + u'z' + u'7';
    QCOMPARE(f.shell->session().storeId, expected);
    QCOMPARE(f.fakes.records.read(QStringLiteral("storeID")),
             std::optional<QJsonObject>(
                 QJsonObject{{QStringLiteral("loginStoreID"), QStringLiteral("true")},
                             {QStringLiteral("store_id"), expected}}));
    QCOMPARE(f.fakes.records.writes(QStringLiteral("storeID")), 1);

    // A "User blocked" return to the login screen reads the same identity back.
    f.fakes.random.numbers = {1, 1, 1};
    // If a new identity were made on the way back, the numbers just set would give it b in both
    // letter places and 1 at the end, so it could not equal the first.
    f.pressLogin();
    f.fakes.transport.reply(-1, acceptedLogin());
    f.lobby().gameIcon(Screen::WheelGame).press();
    f.fakes.transport.reply(-1, refusal(QStringLiteral("message"), QStringLiteral("User blocked")));
    QCOMPARE(f.shell->currentScreen(), Screen::Login);
    QCOMPARE(f.shell->session().storeId, expected);
    f.pressLogin();
    QCOMPARE(f.fakes.transport.last().field(QStringLiteral("store_id")), expected);
    QCOMPARE(f.fakes.records.writes(QStringLiteral("storeID")), 1);
}

void TestLogin::identityForm_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    // The rows pin both ends of the letter range, 0 and 25, and show that the last number is
    // written without padding: 5 gives "5", not "005", so identities differ in length.
    QTest::newRow("first letters, zero") << 0 << 0 << 0 << QStringLiteral("a1700000000123a0");
    QTest::newRow("last letters, largest")
        << 25 << 25 << 999 << QStringLiteral("z1700000000123z999");
    QTest::newRow("no leading zeros") << 3 << 4 << 5 << QStringLiteral("d1700000000123e5");
}

void TestLogin::identityForm() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, number);
    QFETCH(QString, expected);
    // The time is beyond the 32-bit range, so it has to be passed as a 64-bit integer or its
    // digits would change.
    QCOMPARE(LoginModel::makeStoreId(1700000000123, first, second, number), expected);
}

void TestLogin::legacyClearPasswordMovedAndBlanked() {
    ShellFixture f;
    f.fakes.records.write(kRecord,
                          rememberedRecord(QStringLiteral("shop7"), QStringLiteral("old")));
    // The record holds the password in clear. Starting shows it, moves it to the secret store and
    // leaves a blank in its place, but adds no password_kept. A missing flag is enough to make a
    // later login without the toggle ask the keyring.
    f.start();
    QCOMPARE(f.login().password().text(), QStringLiteral("old"));
    QCOMPARE(f.fakes.secrets.stored(kRecord), std::optional<QString>(QStringLiteral("old")));
    QCOMPARE(f.fakes.records.read(kRecord),
             std::optional<QJsonObject>(rememberedRecord(QStringLiteral("shop7"))));
}

void TestLogin::legacyClearPasswordBlankedWithoutSecretStore() {
    // Without protected storage the old clear password fills the field this once, and then no
    // longer sits in a plain file: only the user name stays remembered.
    ShellFixture f;
    // The store is switched off before the start because that is when the move is tried. The blank
    // is written even though the move failed, so another start would find no password to show.
    f.fakes.secrets.setAvailable(false);
    f.fakes.records.write(kRecord,
                          rememberedRecord(QStringLiteral("shop7"), QStringLiteral("old")));
    f.start();
    QCOMPARE(f.login().password().text(), QStringLiteral("old"));
    QCOMPARE(f.login().userName().text(), QStringLiteral("shop7"));
    QCOMPARE(f.fakes.records.read(kRecord),
             std::optional<QJsonObject>(rememberedRecord(QStringLiteral("shop7"))));
}

void TestLogin::unavailableSecretStoreRemembersUserOnly() {
    ShellFixture f;
    f.fakes.secrets.setAvailable(false);
    // Capture begins before the login, since the failure is logged when the accepted login tries
    // to keep the password.
    LogCapture log;
    f.toLobby(true);
    // The record says "true" although the password was not stored, because the flag only means
    // that one may be there. Overstating it costs one request later; understating it could leave a
    // secret behind.
    QCOMPARE(f.fakes.records.read(kRecord),
             std::optional<QJsonObject>(keptRecord(QStringLiteral("shop7"))));
    QVERIFY(log.contains(QStringLiteral("velmora.app: ")));
    QVERIFY2(log.contains(QStringLiteral("password could not be kept")),
             qPrintable(log.lines().join(u'\n')));
    QVERIFY(!log.contains(kPassword));

    // Back at Login: the name is there and the toggle on (the name is still remembered), the
    // password field empty, and the screen says why, once in the run.
    f.shell->enterScreen(Screen::Login);
    QCOMPARE(f.login().userName().text(), QStringLiteral("shop7"));
    QVERIFY(f.login().remember().isOn());
    QVERIFY(f.login().password().text().isEmpty());
    QCOMPARE(f.login().message().text(), LoginModel::kPasswordNotRemembered);
    QCOMPARE(f.login().message().tone(), MessageTone::Warning);

    f.pressLogin(QStringLiteral("shop7"), kPassword, true);
    f.fakes.transport.reply(-1, acceptedLogin());
    // Logging in again as it came keeps the name remembered, start after start.
    f.shell->enterScreen(Screen::Login);
    QCOMPARE(f.login().userName().text(), QStringLiteral("shop7"));
    QVERIFY(f.login().remember().isOn());
    // The second failed attempt shows nothing, because the warning was already given in this run
    // and would otherwise return after each login.
    QVERIFY(f.login().message().text().isEmpty());
}

void TestLogin::noProtectedStorageSaidOnStart_data() {
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("legacyPassword");
    QTest::addColumn<QString>("typedFirst");  // typed before the store answers
    QTest::addColumn<bool>("rememberOn");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("told");
    // The warning depends on the store alone: it appears in all three rows without one, even where
    // an old password or typed text fills the field, and leaves that text as it is. With a store,
    // the password appears and there is no message.
    QTest::newRow("no store") << false << QString() << QString() << true << QString() << true;
    QTest::newRow("no store, an old clear password")
        << false << QStringLiteral("old") << QString() << true << QStringLiteral("old") << true;
    QTest::newRow("no store, typed while asking")
        << false << QString() << QStringLiteral("typed") << true << QStringLiteral("typed") << true;
    QTest::newRow("store holds it") << true << QString() << QString() << true << kPassword << false;
}

void TestLogin::noProtectedStorageSaidOnStart() {
    QFETCH(bool, available);
    QFETCH(QString, legacyPassword);
    QFETCH(QString, typedFirst);
    QFETCH(bool, rememberOn);
    QFETCH(QString, password);
    QFETCH(bool, told);
    ShellFixture f;
    f.fakes.secrets.setAvailable(available);
    f.fakes.secrets.setDeferred(true);
    if (available)
        f.fakes.secrets.put(kRecord, kPassword);
    f.fakes.records.write(kRecord, legacyPassword.isEmpty()
                                       ? rememberedRecord(QStringLiteral("shop7"))
                                       : rememberedRecord(QStringLiteral("shop7"), legacyPassword));
    f.start();
    if (!typedFirst.isEmpty())
        f.login().password().setText(typedFirst);
    f.fakes.secrets.flush();
    QCOMPARE(f.login().userName().text(), QStringLiteral("shop7"));
    QCOMPARE(f.login().remember().isOn(), rememberOn);
    QCOMPARE(f.login().password().text(), password);
    QCOMPARE(f.login().message().text(), told ? LoginModel::kPasswordNotRemembered : QString());
}

void TestLogin::updateLinkOpensNamedBuild() {
    ShellFixture f;
    f.start();
    QVERIFY(!f.login().updateLinkShown().isShown());
    f.pressLogin();
    QJsonObject reply = acceptedLogin(QStringLiteral("5.4"));
    // The name differs from the velmora-5.4 that the default reply carries, so the link can be
    // right only if it is built from this reply.
    reply.insert(QStringLiteral("updatedBuild_name"), QStringLiteral("velmora-6.0"));
    f.fakes.transport.reply(-1, reply);
    QVERIFY(f.login().updateLinkShown().isShown());
    f.login().updateLink().press();
    QCOMPARE(f.fakes.urls.opened.size(), 1);
    QCOMPARE(f.fakes.urls.opened.first(),
             f.shell->client().updateLink(QStringLiteral("velmora-6.0")));
    QVERIFY(f.fakes.urls.opened.first().toString().contains(QStringLiteral("velmora-6.0")));
    QCOMPARE(f.fakes.sounds.playsOf(SoundRole::LobbyMusic), 0);
}

void TestLogin::startUpOrder() {
    RecordingPlatform p;
    // Written straight to the inner fake, so this preparation doesn't appear in the log.
    p.fakes.records.write(kRecord, rememberedRecord(QStringLiteral("shop7")));
    Shell shell(p.platform(), ClientSettings{QStringLiteral("games.test"), false});
    QObject::connect(&shell.login().loginButton(), &Action::armedChanged, &shell, [&p](bool armed) {
        p.log << (armed ? QStringLiteral("arm login") : QStringLiteral("disarm login"));
    });
    QObject::connect(&shell, &Shell::fullScreenRequested, &shell,
                     [&p] { p.log << QStringLiteral("full screen"); });
    shell.start();
    // The comparison is exact, so an extra call fails just as a misplaced one does. The secret is
    // read because the record remembers a login. No storeID record exists, so the clock is read to
    // make an identity, and that is written before the button is armed; a press any earlier could
    // send a request without its store_id.
    const QStringList beforePaint{QStringLiteral("keep awake"),  QStringLiteral("read loginDatas"),
                                  QStringLiteral("read secret"), QStringLiteral("read storeID"),
                                  QStringLiteral("wall clock"),  QStringLiteral("write storeID"),
                                  QStringLiteral("arm login"),   QStringLiteral("wall clock"),
                                  QStringLiteral("full screen")};
    QCOMPARE(p.log, beforePaint);
    // Sounds are loaded by a task left with the scheduler and not inside start(), so loading can't
    // hold up the steps above.
    p.fakes.scheduler.runDue();
    QCOMPARE(p.log, beforePaint + QStringList{QStringLiteral("load sounds")});

    // Restoring the window goes full screen again.
    shell.windowStateChangedToNormal();
    QCOMPARE(p.log.last(), QStringLiteral("full screen"));
}

void TestLogin::loginScreenEntryResetsTerminalState() {
    ShellFixture f;
    f.fakes.wallClock.set(QDateTime(QDate(2026, 1, 9), QTime(23, 59)));
    f.toLobby();
    f.toGame(Screen::WheelGame);
    f.shell->settings().muteSound = true;
    f.shell->settings().printEnabled = false;
    f.shell->paging().currentPage = 4;
    f.shell->selectedTicket() = QStringLiteral("T-1");
    f.shell->salesReport().fromDate = QStringLiteral("x");
    QVERIFY(f.shell->game(Screen::WheelGame).roundState().isClockRunning());
    QCOMPARE(f.shell->today().currentDay, QStringLiteral("09"));

    // Day and month both differ from the first date, so a date left over from the earlier entry
    // can't match. The expected "03" also shows that the day is text with a leading zero.
    f.fakes.wallClock.set(QDateTime(QDate(2026, 11, 3), QTime(0, 1)));
    f.shell->enterScreen(Screen::Login);
    const SettingsFlags defaults;
    QCOMPARE(f.shell->settings().muteSound, defaults.muteSound);
    QCOMPARE(f.shell->settings().printEnabled, defaults.printEnabled);
    QCOMPARE(f.shell->paging().currentPage, 1);
    QVERIFY(!f.shell->selectedTicket());
    QVERIFY(f.shell->salesReport().isEmpty());
    const Session& s = f.shell->session();
    QCOMPARE(s.api, QString());
    QCOMPARE(s.balancePoints, Points());
    QCOMPARE(s.gameCount, 0);
    QVERIFY(s.nextDrawTime.isEmpty());
    QCOMPARE(s.gameUser,
             std::optional<QString>(QStringLiteral("Shop 7")));  // kept until next login
    QCOMPARE(f.shell->today().currentDay, QStringLiteral("03"));
    QCOMPARE(f.shell->today().currentMonth, QStringLiteral("11"));
    // The round was running when the screen changed. Its clock has to stop and its history has to
    // go, or the old round would keep counting behind the login screen.
    GameRoundState& round = f.shell->game(Screen::WheelGame).roundState();
    QVERIFY(!round.isClockRunning());
    QVERIFY(round.historyResults.isEmpty());
    QVERIFY(!f.login().updateLinkShown().isShown());
    QVERIFY(f.login().loginButton().isArmed());
}

void TestLogin::oldLoginReplyIgnoredAfterReentry() {
    ShellFixture f;
    f.start();
    f.pressLogin();
    // The same screen shows before and after, so the reply can be recognised as old only by its
    // visit. Entering again has also cleared the loading text, which is why the message must be
    // empty at the end.
    f.shell->enterScreen(Screen::Login);  // a new visit of the same screen
    f.fakes.transport.reply(0, acceptedLogin());
    QCOMPARE(f.shell->currentScreen(), Screen::Login);
    QCOMPARE(f.shell->session().api, QString());
    QVERIFY(f.login().message().text().isEmpty());
}

void TestLogin::logsNeverHoldPasswordOrToken() {
    LogCapture log;
    ShellFixture f;
    // This path covers the moments when the password and the token are handled: keeping the
    // password, sending the token with a game start and reading the secret back at the login
    // screen.
    f.toLobby(true);
    f.toGame(Screen::ReelGame);
    f.game(Screen::ReelGame).close().press();
    f.shell->enterScreen(Screen::Login);
    // Without this check an empty log would pass, as the loop would have nothing to look at.
    QVERIFY(!log.lines().isEmpty());
    for (const QString& line : log.lines()) {
        QVERIFY2(!line.contains(kPassword), qPrintable(line));
        QVERIFY2(!line.contains(kToken), qPrintable(line));
    }
}

// The moc include after this line supplies the meta-object through which the slots are found;
// without it the program would not link.
QTEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"
