/*
 * Runs the login screen: fills the fields from what an earlier login left, sends the login request
 * and turns the reply into a session. The shell calls setUp(), readLoginDetails(),
 * readLastLoginRemember() and armControls() in that order, as the later steps need the visit
 * number and the cleared state of the first. The user name and flags live in a plain record, while
 * the password goes to protected storage, which answers through callbacks. A reply is handled only
 * if its visit is still current; it then passes readReply(), the status check, the version check
 * and acceptLogin(), which enters the lobby.
 */
#include "app/LoginModel.h"

#include <QJsonObject>

#include "net/Reply.h"
#include "platform/Random.h"
#include "platform/RecordStore.h"
#include "platform/SecretStore.h"
#include "platform/SoundBoard.h"
#include "platform/WallClock.h"

namespace velmora {

using namespace LoginRecords;

namespace {
// Records hold this single space where a text is meant to be empty. The comparison is exact, so a
// value of two spaces would still count as a password.
const QString kBlank = QStringLiteral(" ");

// An older record kept the password itself under `password`; a blank or empty value is none.
bool holdsClearPassword(const QString& value) {
    return !value.isEmpty() && value != kBlank;
}
}  // namespace

LoginModel::LoginModel(Shell& shell, QObject* parent) : QObject(parent), m_shell(shell) {}

// The visit number is stored here because readLoginDetails() and callLogin() copy it into their
// callbacks. Login stays disarmed until armControls(), so no request can go out while the fields
// and the terminal identity are still being read. The flag m_toldPasswordNotRemembered is left as
// it is, which keeps that warning to one showing for the life of the model.
void LoginModel::setUp(VisitId visit) {
    m_visit = visit;
    m_message.clear();
    m_waiting = false;
    m_waitingShown.hide();
    m_login.disarm();
}

void LoginModel::readLoginDetails() {
    // The fields are emptied before the record is looked at, so a missing record or one that
    // remembers nothing leaves a blank form and not the values of the previous visit.
    m_userName.clear();
    m_password.clear();
    m_remember.setOn(false);

    RecordStore& records = m_shell.platform().records;
    const std::optional<QJsonObject> record = records.read(kLoginDatas);
    if (!record)
        return;
    const QString legacyPassword = record->value(kPassword).toString();
    const bool hasLegacy = holdsClearPassword(legacyPassword);

    // Flags are compared as texts. QJsonValue::toString() gives an empty string for anything that
    // is not a string, so a JSON true, as well as a missing key, counts as not remembered.
    if (record->value(kRemember).toString() != kTrue) {
        // Nothing is remembered, so a clear password left in the record has no use: blank it.
        if (hasLegacy) {
            QJsonObject blanked = *record;
            blanked.insert(kPassword, kBlank);
            records.write(kLoginDatas, blanked);
        }
        return;
    }
    m_userName.setText(record->value(kUsername).toString());
    m_remember.setOn(true);

    // The callback gets copies of the visit and the old password, because by the time storage
    // answers the operator may have typed, logged in or left this screen.
    const VisitId visit = m_visit;
    m_shell.platform().secrets.read(
        kLoginDatas, [this, visit, hasLegacy, legacyPassword](SecretStore::Result result,
                                                              const QString& secret) {
            RecordStore& records = m_shell.platform().records;
            // The record is read afresh and blanked only if it still holds the same old password.
            // A login made in the meantime may have rewritten it, and writing back the earlier
            // copy would undo that.
            auto blankLegacy = [&records, legacyPassword] {
                std::optional<QJsonObject> current = records.read(kLoginDatas);
                if (current && current->value(kPassword).toString() == legacyPassword) {
                    current->insert(kPassword, kBlank);
                    records.write(kLoginDatas, *current);
                }
            };
            // A password from protected storage wins over one left in the record, which is then
            // just blanked. An empty secret is treated like a missing one and falls through to the
            // old password.
            if (result == SecretStore::Result::Ok && !secret.isEmpty()) {
                useRememberedPassword(visit, secret);
                if (hasLegacy)
                    blankLegacy();
                return;
            }
            if (result == SecretStore::Result::Unavailable)
                tellPasswordNotRemembered(visit);
            if (!hasLegacy)
                return;
            useRememberedPassword(visit, legacyPassword);
            if (result == SecretStore::Result::Unavailable) {
                // A password never stays in a plain file: without protected storage only the user
                // name is remembered from now on (the field is filled this once).
                qCInfo(lcApp) << "no protected storage: the password could not be kept, only the "
                                 "user name is remembered";
                blankLegacy();
                return;
            }
            // This moves the old password into protected storage. The clear copy is blanked only
            // after the write reports Ok; after a failure it stays in the record, so the next
            // reading of the login details tries the move again.
            m_shell.platform().secrets.write(kLoginDatas, legacyPassword,
                                             [blankLegacy](SecretStore::Result written) {
                                                 if (written == SecretStore::Result::Ok)
                                                     blankLegacy();
                                             });
        });
}

// While a request is out the message line belongs to the login, so the warning is dropped, not
// delayed. The told flag is then still false, and a later visit can show it.
void LoginModel::tellPasswordNotRemembered(VisitId visit) {
    if (!m_shell.isCurrent(visit) || m_waiting)
        return;
    // The toggle stays on: the user name is still remembered, and switching it off would forget
    // that too at the next login. The screen says what is not kept.
    // Said on the screen once, and never over a message of its own.
    if (!m_toldPasswordNotRemembered && m_message.text().isEmpty()) {
        m_message.setText(kPasswordNotRemembered, MessageTone::Warning);
        m_toldPasswordNotRemembered = true;
    }
}

void LoginModel::useRememberedPassword(VisitId visit, const QString& password) {
    // Only into the ready screen of the same visit, and never over what the operator typed.
    if (!m_shell.isCurrent(visit) || m_waiting || !m_password.text().isEmpty())
        return;
    m_password.setText(password);
}

// Puts the terminal identity into the session, which callLogin() sends as store_id. A stored one
// is used again only if its flag is "true" and its value is not empty; otherwise a new one is
// made.
void LoginModel::readLastLoginRemember() {
    RecordStore& records = m_shell.platform().records;
    const std::optional<QJsonObject> record = records.read(kStoreId);
    if (record && record->value(kLoginStoreId).toString() == kTrue &&
        !record->value(kStoreIdValue).toString().isEmpty()) {
        m_shell.session().storeId = record->value(kStoreIdValue).toString();
        return;
    }
    Random& random = m_shell.platform().random;
    const int first = random.bounded(26);
    const int second = random.bounded(26);
    const int number = random.bounded(1000);
    const QString id =
        makeStoreId(m_shell.platform().wallClock.now().toMSecsSinceEpoch(), first, second, number);
    // The session gets the new identity before it is written, so a failed write does not stop the
    // login. The next reading would then find no usable record and make a different one.
    m_shell.session().storeId = id;
    if (!records.write(kStoreId, QJsonObject{{kLoginStoreId, kTrue}, {kStoreIdValue, id}}))
        qCWarning(lcApp) << "the terminal identity could not be stored";
}

QString LoginModel::makeStoreId(qint64 msecsSinceEpoch, int firstLetter, int secondLetter,
                                int number) {
    // The number is not padded with zeros, so the length varies. With 1700000000000 ms, letters 0
    // and 25 and the number 7, the result is "a1700000000000z7".
    return QChar(u'a' + firstLetter) + QString::number(msecsSinceEpoch) +
           QChar(u'a' + secondLetter) + QString::number(number);
}

void LoginModel::armControls() {
    m_login.arm([this] { callLogin(); });
    m_updateLink.arm([this] { downloadnewversion(); });
    m_remember.arm([this] { rememberPassword(); });
    m_close.arm([this] { m_shell.closePage(); });
    m_minimise.arm([this] { m_shell.minimizeGame(); });
}

// Flips the toggle on the screen only. The stored record changes in callLogin() when the toggle is
// off, or in acceptLogin() when it is on.
void LoginModel::rememberPassword() {
    m_remember.setOn(!m_remember.isOn());
}

void LoginModel::callLogin() {
    // The attempt is a snapshot of the form. The password field is cleared further down, so
    // rememberLogin() depends on this copy when the reply arrives, and a toggle flipped while
    // waiting does not change what this login remembers.
    const Attempt attempt{m_visit, m_userName.text(), m_password.text(), m_remember.isOn()};
    Session& session = m_shell.session();

    m_message.clear();
    FormFields fields;
    fields.add(QStringLiteral("username"), attempt.userName)
        .add(QStringLiteral("password"), attempt.password)
        .add(QStringLiteral("store_id"), session.storeId)
        .add(QStringLiteral("dev"), kDeviceType);
    m_shell.client().post(Endpoint::GameLogin, isSecureFor(Endpoint::GameLogin, QStringView()),
                          std::nullopt, fields, [this, attempt](const RequestOutcome& outcome) {
                              if (m_shell.isCurrent(attempt.visit))
                                  handleLoginOutcome(attempt, outcome);
                          });
    // A login with the toggle on is remembered once the server has accepted it, so a mistyped
    // password never replaces a good one; with the toggle off it is forgotten now.
    if (!attempt.remember)
        forgetLogin();
    m_message.setText(kLoading, MessageTone::Info);
    session.userName = attempt.userName;
    m_password.clear();
    // Disarming the button prevents a second request while this one is out. m_waiting also keeps a
    // late answer from protected storage from filling the password field that was just cleared.
    m_login.disarm();
    m_waiting = true;
    m_waitingShown.show();
    qCDebug(lcApp) << "login requested";
}

void LoginModel::readyAgain(const QString& message) {
    // Login is ready again only after a refusal or a failure.
    m_message.setText(message, MessageTone::Error);
    m_waiting = false;
    m_waitingShown.hide();
    m_login.arm([this] { callLogin(); });
}

void LoginModel::handleLoginOutcome(const Attempt& attempt, const RequestOutcome& outcome) {
    // Whatever the answer, nothing is awaited any more.
    m_waitingShown.hide();
    // On a fault the handler has already shown the error and armed Login again, so the empty
    // result below needs nothing more than a return.
    const std::optional<Reply> reply = readReply(outcome, [this](ReplyFault fault) {
        const bool noReply = fault == ReplyFault::NoReply;
        qCDebug(lcApp) << (noReply ? "login failed in transport" : "login reply is not JSON");
        readyAgain(noReply ? kNetworkError : kReplyError);
    });
    if (!reply)
        return;
    if (reply->status() != Reply::Status::True) {
        readyAgain(reply->text(QStringLiteral("message")).value_or(QString()));
        return;
    }
    // The version is checked before anything of the user is stored, so a login from an outdated
    // build never enters the lobby. readyAgain() is not called here: Login stays disarmed, and the
    // update link is what the operator can use. The build name has to be in the session first,
    // because downloadnewversion() reads it from there.
    if (!versionMatches(reply->value(QStringLiteral("gameversion")))) {
        qCInfo(lcApp) << "the server asks for a newer build";
        m_shell.session().updatedBuild =
            reply->text(QStringLiteral("updatedBuild_name")).value_or(QString());
        m_updateLinkShown.show();
        return;
    }
    acceptLogin(attempt, *reply);
}

void LoginModel::acceptLogin(const Attempt& attempt, const Reply& reply) {
    const std::optional<qint64> uid = reply.integer(QStringLiteral("userid"));
    const std::optional<Points> credit = reply.points(QStringLiteral("usercredit"));
    const std::optional<QString> token = reply.text(QStringLiteral("api_token"));
    // These three are required, and they are checked before the session is touched, so an
    // incomplete reply leaves no half-filled user behind. The remaining values fall back to an
    // empty text or list.
    if (!uid || !credit || !token) {
        qCDebug(lcApp) << "accepted login reply lacks the user, credit or token";
        readyAgain(kReplyError);
        return;
    }
    Session& session = m_shell.session();
    session.uid = *uid;
    session.balancePoints = *credit;
    session.api = *token;
    session.gameUser = reply.text(QStringLiteral("username")).value_or(QString());
    session.blockedGames = reply.textList(QStringLiteral("blockedgames")).value_or(QStringList());
    session.welcomeMessage = reply.text(QStringLiteral("welcome_message")).value_or(QString());
    session.updatedBuild = reply.text(QStringLiteral("updatedBuild_name")).value_or(QString());
    if (attempt.remember)
        rememberLogin(attempt);
    qCInfo(lcApp) << "logged in";
    m_shell.platform().sounds.play(SoundRole::LobbyMusic);
    // This comes last because it ends the login visit: the lobby's set-up must find the session
    // complete.
    m_shell.enterScreen(Screen::Lobby);
}

// The record gets a blank in place of the password, which goes to protected storage under the same
// name. The kept flag is set before the outcome of that write is known; if the write fails, the
// cost is one needless clear in forgetLogin().
void LoginModel::rememberLogin(const Attempt& attempt) {
    // Said before the password is written, so no stored password is ever without a record of it.
    m_shell.platform().records.write(kLoginDatas, QJsonObject{{kUsername, attempt.userName},
                                                              {kPassword, kBlank},
                                                              {kRemember, kTrue},
                                                              {kPasswordKept, kTrue}});
    m_shell.platform().secrets.write(kLoginDatas, attempt.password, [](SecretStore::Result result) {
        if (result != SecretStore::Result::Ok)
            qCInfo(lcApp) << "no protected storage: only the user name is remembered, the "
                             "password could not be kept";
    });
}

void LoginModel::forgetLogin() {
    RecordStore& records = m_shell.platform().records;
    const std::optional<QJsonObject> before = records.read(kLoginDatas);
    // A record without the flag yields an empty text, which differs from "false", so a clear is
    // attempted. With no record at all, mayBeKept is false and protected storage is not touched.
    const bool mayBeKept = before && before->value(kPasswordKept).toString() != kFalse;
    records.write(kLoginDatas, QJsonObject{{kUsername, kBlank},
                                           {kPassword, kBlank},
                                           {kRemember, kFalse},
                                           {kPasswordKept, mayBeKept ? kTrue : kFalse}});
    if (!mayBeKept)
        return;
    m_shell.platform().secrets.remove(kLoginDatas, [&records](SecretStore::Result result) {
        // Without protected storage now, the clear is tried again at the next such login.
        if (result == SecretStore::Result::Unavailable)
            return;
        // Unless a login has remembered a password again meanwhile.
        std::optional<QJsonObject> current = records.read(kLoginDatas);
        // Only a record that still says "false" for remember is marked as cleared. If a later
        // login had set it to "true", marking it would make the next forgetLogin() skip the
        // password that login stored.
        if (current && current->value(kRemember).toString() == kFalse) {
            current->insert(kPasswordKept, kFalse);
            records.write(kLoginDatas, *current);
        }
    });
}

void LoginModel::downloadnewversion() {
    m_shell.client().openUpdateLink(m_shell.platform().urls, m_shell.session().updatedBuild);
}

// A text must match character for character, while a number is compared by value. Against "5.3",
// the text "5.30" is refused but the number 5.30 is accepted; a missing or null value is refused
// too.
bool LoginModel::versionMatches(const QJsonValue& gameversion) {
    if (gameversion.isString())
        return gameversion.toString() == kVersionNo;
    if (gameversion.isDouble())
        return gameversion.toDouble() == kVersionNo.toDouble();
    return false;
}

}  // namespace velmora
