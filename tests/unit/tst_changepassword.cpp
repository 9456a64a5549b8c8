/*
 * Runs the lobby's change-password panel against the fakes of ShellFixture, so that every request
 * can be counted, read and answered by the test. Most tests take the same path: enter the lobby,
 * open the panel, fill the fields, press the change button, then answer the request by hand and
 * look at the message, the fields and whether the button is armed. The armed state carries the
 * main rule, since a press sends a request only while the button is armed. The last test also
 * follows a successful change into the stored secret and back out on the login screen.
 */
#include <QTest>

#include "ShellFixture.h"
#include "app/ChangePasswordModel.h"

using namespace velmora;
using namespace velmora::test;

namespace {
// Sets the three fields directly and presses nothing, so the caller decides when to open the panel
// and when to submit.
void fill(ChangePasswordModel& panel, const QString& current, const QString& fresh,
          const QString& confirm) {
    panel.currentPassword().setText(current);
    panel.newPassword().setText(fresh);
    panel.confirmPassword().setText(confirm);
}
}  // namespace

class TestChangePassword : public QObject {
    Q_OBJECT
private slots:
    void localChecks_data();
    void localChecks();
    void sendsBothPasswordsAsTyped();
    void replyCases_data();
    void replyCases();
    void pressWhileInFlightDoesNothing();
    void reopeningClearsButDoesNotRearm();
    void replyAfterLeavingTheLobbyIsDropped();
    void rememberedPasswordFollowsTheChange_data();
    void rememberedPasswordFollowsTheChange();
};

// Each row is refused before anything is sent. The fieldsKept column tells the two refusals apart:
// a missing entry leaves the typed text alone, a mismatch empties all three fields.
void TestChangePassword::localChecks_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("fieldsKept");
    const QString required = ChangePasswordModel::kAllRequired;
    QTest::newRow("current empty") << ""
                                   << "new1"
                                   << "new1" << required << true;
    QTest::newRow("new empty") << "old"
                               << ""
                               << "new1" << required << true;
    QTest::newRow("confirmation empty") << "old"
                                        << "new1"
                                        << "" << required << true;
    // Breaks both rules at once: the current password is empty and new1 differs from new2.
    // Expecting the required message with the fields kept fixes the order of the two checks.
    QTest::newRow("empty comes before mismatch") << ""
                                                 << "new1"
                                                 << "new2" << required << true;
    QTest::newRow("mismatch clears all three")
        << "old"
        << "new1"
        << "new2" << ChangePasswordModel::kNotMatching << false;
}

void TestChangePassword::localChecks() {
    QFETCH(QString, current);
    QFETCH(QString, fresh);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    QFETCH(bool, fieldsKept);
    ShellFixture f;
    f.toLobby();
    ChangePasswordModel& panel = f.lobby().changePassword();
    panel.openButton().press();
    fill(panel, current, fresh, confirm);
    // Reaching the lobby may already have sent requests, so the count is taken right before the
    // press and compared with itself afterwards.
    const int requests = f.fakes.transport.count();
    panel.changeButton().press();
    QCOMPARE(f.fakes.transport.count(), requests);
    QCOMPARE(panel.message().text(), message);
    // A default QString equals an empty one in Qt, so the same comparison serves for kept and
    // cleared fields.
    QCOMPARE(panel.currentPassword().text(), fieldsKept ? current : QString());
    QCOMPARE(panel.newPassword().text(), fieldsKept ? fresh : QString());
    QCOMPARE(panel.confirmPassword().text(), fieldsKept ? confirm : QString());
    // A local refusal leaves the button armed, so the user can correct the entry and press again.
    QVERIFY(panel.changeButton().isArmed());
}

void TestChangePassword::sendsBothPasswordsAsTyped() {
    ShellFixture f;
    f.toLobby();
    ChangePasswordModel& panel = f.lobby().changePassword();
    panel.openButton().press();
    QVERIFY(panel.panel().isShown());
    // The outer blanks would vanish if the model trimmed, and &, + and = have a meaning in form
    // encoding. All of them must reach the request fields unchanged.
    fill(panel, QStringLiteral(" old&pw "), QStringLiteral("n+w=1"), QStringLiteral("n+w=1"));
    panel.changeButton().press();
    const auto& request = f.fakes.transport.last();
    QCOMPARE(request.path(), QStringLiteral("/game/passwordchange"));
    QCOMPARE(request.field(QStringLiteral("password")), QStringLiteral("n+w=1"));
    QCOMPARE(request.field(QStringLiteral("oldpassword")), QStringLiteral(" old&pw "));
    // No answer has been given yet, so this is the disarmed state that blocks a second submit.
    QVERIFY(!panel.changeButton().isArmed());
}

void TestChangePassword::replyCases_data() {
    QTest::addColumn<int>("failure");  // -1: the body arrives
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<bool>("fieldsCleared");
    // Success is the only row that empties the fields, and it leaves the button disarmed.
    QTest::newRow("changed") << -1 << QStringLiteral("{\"status\":true}")
                             << ChangePasswordModel::kChanged << false << true;
    // The server's own msg is shown word for word. The fields stay filled and the button is armed
    // again for another try.
    QTest::newRow("refused") << -1 << QStringLiteral("{\"status\":false,\"msg\":\"Wrong old\"}")
                             << QStringLiteral("Wrong old") << true << false;
    QTest::newRow("network error") << int(RequestOutcome::Kind::NetworkError) << QString()
                                   << ChangePasswordModel::kError << true << false;
    QTest::newRow("security error") << int(RequestOutcome::Kind::SecurityError) << QString()
                                    << ChangePasswordModel::kError << true << false;
    // An unreadable body shows the same text as a failed request but ends differently: after a
    // network or security error the button is armed again, here it is not.
    QTest::newRow("not JSON keeps the button disarmed and says why")
        << -1 << QStringLiteral("<html>") << ChangePasswordModel::kError << false << false;
}

void TestChangePassword::replyCases() {
    QFETCH(int, failure);
    QFETCH(QString, body);
    QFETCH(QString, message);
    QFETCH(bool, armed);
    QFETCH(bool, fieldsCleared);
    ShellFixture f;
    f.toLobby();
    ChangePasswordModel& panel = f.lobby().changePassword();
    panel.openButton().press();
    fill(panel, QStringLiteral("old"), QStringLiteral("new1"), QStringLiteral("new1"));
    panel.changeButton().press();
    // A value of 0 or more is cast back to the outcome kind and fails the request; -1 delivers the
    // body instead. In both calls the index -1 addresses the request just sent.
    if (failure >= 0)
        f.fakes.transport.fail(-1, RequestOutcome::Kind(failure));
    else
        f.fakes.transport.replyText(-1, body);
    QCOMPARE(panel.message().text(), message);
    QCOMPARE(panel.changeButton().isArmed(), armed);
    QCOMPARE(panel.newPassword().text().isEmpty(), fieldsCleared);
    QCOMPARE(panel.currentPassword().text().isEmpty(), fieldsCleared);
}

void TestChangePassword::pressWhileInFlightDoesNothing() {
    ShellFixture f;
    f.toLobby();
    ChangePasswordModel& panel = f.lobby().changePassword();
    panel.openButton().press();
    fill(panel, QStringLiteral("old"), QStringLiteral("new1"), QStringLiteral("new1"));
    panel.changeButton().press();
    // The first press disarmed the button, so this one finds nothing to run and the count stays at
    // one.
    panel.changeButton().press();
    QCOMPARE(f.fakes.transport.countOf(QStringLiteral("/game/passwordchange")), 1);
}

void TestChangePassword::reopeningClearsButDoesNotRearm() {
    ShellFixture f;
    f.toLobby();
    ChangePasswordModel& panel = f.lobby().changePassword();
    panel.openButton().press();
    fill(panel, QStringLiteral("old"), QStringLiteral("new1"), QStringLiteral("new1"));
    panel.changeButton().press();
    f.fakes.transport.replyText(-1, QStringLiteral("{\"status\":true}"));

    // The successful change emptied the fields. They are filled again so that finding them empty
    // after closing proves that closing clears them.
    fill(panel, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b"));
    panel.closeButton().press();
    QVERIFY(!panel.panel().isShown());
    QVERIFY(panel.currentPassword().text().isEmpty());
    QCOMPARE(panel.message().text(), ChangePasswordModel::kChanged);  // kept until reopened
    panel.openButton().press();
    // Closing kept the message and opening removes it. Opening does not arm the button, though, so
    // one successful change lasts for the whole lobby visit.
    QVERIFY(panel.message().text().isEmpty());
    QVERIFY(!panel.changeButton().isArmed());

    // A new visit of the lobby arms it again.
    f.toGame(Screen::WheelGame);
    // Closing the game leads back to the lobby. The panel reference taken earlier is still used
    // afterwards, so the model has to outlive the screen change.
    f.game(Screen::WheelGame).close().press();
    QVERIFY(panel.changeButton().isArmed());
    QVERIFY(!panel.panel().isShown());
}

void TestChangePassword::replyAfterLeavingTheLobbyIsDropped() {
    ShellFixture f;
    f.toLobby();
    ChangePasswordModel& panel = f.lobby().changePassword();
    panel.openButton().press();
    fill(panel, QStringLiteral("old"), QStringLiteral("new1"), QStringLiteral("new1"));
    panel.changeButton().press();
    // The index is saved before leaving, because entering the game may send requests of its own
    // and -1 would then mean one of those.
    const int request = f.fakes.transport.count() - 1;
    f.toGame(Screen::ReelGame);
    // In the lobby this reply would put its msg on the panel, as the refused case in replyCases
    // shows. An empty message therefore means that the reply was ignored.
    f.fakes.transport.replyText(request, QStringLiteral("{\"status\":false,\"msg\":\"late\"}"));
    QVERIFY(panel.message().text().isEmpty());
}

void TestChangePassword::rememberedPasswordFollowsTheChange_data() {
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("replyBody");
    QTest::addColumn<QString>("remembered");  // empty: nothing kept
    QTest::newRow("remembered and changed")
        << true << QStringLiteral("{\"status\":true}") << QStringLiteral("new1");
    // The old password is still the valid one after a refusal, so the stored value must stay at
    // kPassword.
    QTest::newRow("remembered, change refused")
        << true << QStringLiteral("{\"status\":false,\"msg\":\"no\"}") << kPassword;
    // A successful change must not start remembering a password when the user had not asked for
    // it.
    QTest::newRow("not remembered") << false << QStringLiteral("{\"status\":true}") << QString();
}

void TestChangePassword::rememberedPasswordFollowsTheChange() {
    QFETCH(bool, remember);
    QFETCH(QString, replyBody);
    QFETCH(QString, remembered);
    ShellFixture f;
    f.toLobby(remember);
    ChangePasswordModel& panel = f.lobby().changePassword();
    panel.openButton().press();
    fill(panel, kPassword, QStringLiteral("new1"), QStringLiteral("new1"));
    panel.changeButton().press();
    f.fakes.transport.replyText(-1, replyBody);
    const QString key = QStringLiteral("loginDatas");
    // The expected value is nullopt rather than an empty string, so the entry has to be absent and
    // not merely blank.
    QCOMPARE(f.fakes.secrets.stored(key),
             remembered.isEmpty() ? std::nullopt : std::optional<QString>(remembered));

    // The next start fills in the password that now works.
    f.shell->enterScreen(Screen::Login);
    // Covers the reading side too: the login field shows new1 after a change, kPassword after a
    // refusal and nothing when no password was kept.
    QCOMPARE(f.login().password().text(), remembered);
}

QTEST_GUILESS_MAIN(TestChangePassword)
#include "tst_changepassword.moc"
