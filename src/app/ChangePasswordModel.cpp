/*
 * Sends a password change to the server and, once it is accepted, updates the password remembered
 * for the next login. A press runs from the field checks through one request to the handling of
 * its reply, with the change button disarmed in between so that a second press cannot send
 * another. Set-up arms the buttons for a visit to the lobby, and a reply is ignored once that
 * visit is over.
 */
#include "app/ChangePasswordModel.h"

#include <QJsonObject>

#include "app/LoginModel.h"
#include "net/Reply.h"
#include "platform/RecordStore.h"
#include "platform/SecretStore.h"

namespace velmora {

ChangePasswordModel::ChangePasswordModel(Shell& shell, QObject* parent)
    : QObject(parent), m_shell(shell) {}

void ChangePasswordModel::setUp(VisitId visit) {
    m_visit = visit;
    m_panel.hide();
    m_open.arm([this] { openChangePassword(); });
    m_change.arm([this] { changePassword(); });
    m_close.arm([this] { cancelChangePassword(); });
}

void ChangePasswordModel::clearFields() {
    m_current.clear();
    m_new.clear();
    m_confirm.clear();
}

void ChangePasswordModel::openChangePassword() {
    m_panel.show();
    clearFields();
    m_message.clear();
}

void ChangePasswordModel::cancelChangePassword() {
    m_panel.hide();
    clearFields();
}

void ChangePasswordModel::changePassword() {
    const QString current = m_current.text();
    const QString fresh = m_new.text();
    const QString confirm = m_confirm.text();
    // This comes before the comparison, so "abc" with an empty confirmation is reported as a
    // missing field, not as a mismatch, and what was typed stays.
    if (fresh.isEmpty() || confirm.isEmpty() || current.isEmpty()) {
        m_message.setText(kAllRequired, MessageTone::Error);
        return;
    }
    if (fresh != confirm) {
        m_message.setText(kNotMatching, MessageTone::Error);
        clearFields();
        return;
    }
    m_change.disarm();
    FormFields fields;
    fields.add(QStringLiteral("password"), fresh).add(QStringLiteral("oldpassword"), current);
    // The visit is copied because m_visit moves on with the next set-up. The new password travels
    // in the callback too, since its field may have been edited or cleared by the time the reply
    // comes.
    const VisitId visit = m_visit;
    m_shell.client().post(Endpoint::PasswordChange,
                          isSecureFor(Endpoint::PasswordChange, QStringView()), std::nullopt,
                          fields, [this, visit, fresh](const RequestOutcome& outcome) {
                              if (m_shell.isCurrent(visit))
                                  handleOutcome(fresh, outcome);
                          });
    qCDebug(lcApp) << "password change requested";
}

void ChangePasswordModel::handleOutcome(const QString& newPassword, const RequestOutcome& outcome) {
    // Without a reply the change may be tried again; a reply that is not JSON leaves the button
    // disarmed until the lobby is entered again. Either way the panel says why.
    const std::optional<Reply> reply = readReply(outcome, [this](ReplyFault fault) {
        m_message.setText(kError, MessageTone::Error);
        if (fault == ReplyFault::NoReply)
            m_change.arm([this] { changePassword(); });
    });
    if (!reply)
        return;
    // Success leaves the button disarmed until the next set-up, while the panel stays open to show
    // the message.
    if (reply->status() == Reply::Status::True) {
        m_message.setText(kChanged, MessageTone::Positive);
        clearFields();
        replaceRememberedPassword(newPassword);
        return;
    }
    // A refusal is explained in the server's own words, or by an empty line when there is no
    // "msg". The fields keep what was typed for another try.
    m_message.setText(reply->text(QStringLiteral("msg")).value_or(QString()), MessageTone::Error);
    m_change.arm([this] { changePassword(); });
}

void ChangePasswordModel::replaceRememberedPassword(const QString& newPassword) {
    // Only the login remembered for this very user follows the change.
    const std::optional<QJsonObject> record =
        m_shell.platform().records.read(LoginRecords::kLoginDatas);
    if (!record || record->value(LoginRecords::kRemember).toString() != LoginRecords::kTrue)
        return;
    if (record->value(LoginRecords::kUsername).toString() !=
        m_shell.session().userName.value_or(QString()))
        return;
    // The secret is stored under the same key as the record, which itself stays as it is. A failed
    // write is just logged, because the server has already made the change.
    m_shell.platform().secrets.write(LoginRecords::kLoginDatas, newPassword,
                                     [](SecretStore::Result result) {
                                         if (result != SecretStore::Result::Ok)
                                             qCInfo(lcApp) << "no protected storage: the new "
                                                              "password could not be remembered";
                                     });
}

}  // namespace velmora
