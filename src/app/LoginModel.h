#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>

#include "app/Shell.h"
#include "base/Controls.h"
#include "net/Reply.h"

namespace velmora {

class Reply;
struct RequestOutcome;

// Names of the local records and their keys.
namespace LoginRecords {
inline const QString kLoginDatas = QStringLiteral("loginDatas");
inline const QString kStoreId = QStringLiteral("storeID");
inline const QString kUsername = QStringLiteral("username");
inline const QString kPassword = QStringLiteral("password");
inline const QString kRemember = QStringLiteral("remember");
// Whether a password may be kept in protected storage: "false" once a clear there has succeeded,
// so a login that remembers nothing leaves the keyring (and the libraries it loads) alone. An
// older record without it counts as "may be"; no record at all, as nothing kept.
inline const QString kPasswordKept = QStringLiteral("password_kept");
inline const QString kLoginStoreId = QStringLiteral("loginStoreID");
inline const QString kStoreIdValue = QStringLiteral("store_id");
// Flags are kept as the texts "true" and "false".
inline const QString kTrue = QStringLiteral("true");
inline const QString kFalse = QStringLiteral("false");
}  // namespace LoginRecords

// The login screen: fields, remember toggle, Login button, message line and update link.
class LoginModel : public QObject, public ScreenModel {
    Q_OBJECT
public:
    explicit LoginModel(Shell& shell, QObject* parent = nullptr);

    TextValue& userName() { return m_userName; }
    TextValue& password() { return m_password; }
    TextValue& message() { return m_message; }
    Toggle& remember() { return m_remember; }
    Action& loginButton() { return m_login; }
    Action& updateLink() { return m_updateLink; }
    Visibility& updateLinkShown() { return m_updateLinkShown; }
    // Shown while a login request is out (it may take up to the transport's time limit).
    Visibility& waiting() { return m_waitingShown; }
    Action& close() { return m_close; }
    Action& minimise() { return m_minimise; }

    // Start-up steps of this screen (the shell runs them in their place of the order).
    void hideUpdateLink() { m_updateLinkShown.hide(); }
    void readLoginDetails();
    void readLastLoginRemember();
    void armControls();

    void rememberPassword();
    void callLogin();
    void downloadnewversion();

    // The version named by the login reply is ours: the text "5.3" or the number 5.3, nothing else.
    static bool versionMatches(const QJsonValue& gameversion);
    // One lower-case letter, the creation time in ms since the epoch, a letter, a number 0-999.
    static QString makeStoreId(qint64 msecsSinceEpoch, int firstLetter, int secondLetter,
                               int number);

    static inline const QString kLoading = QStringLiteral("Loading ... ");
    static inline const QString& kNetworkError = FailureText::kNetworkError;
    // A reply that is not JSON (or lacks what an accepted login needs).
    static inline const QString& kReplyError = FailureText::kError;
    // No protected storage (keyring) on this machine for the remembered password.
    static inline const QString kPasswordNotRemembered =
        QStringLiteral("The password cannot be remembered on this terminal");

    void setUp(VisitId visit) override;

private:
    struct Attempt {
        VisitId visit;
        QString userName;
        QString password;
        bool remember;
    };
    // The login screen ready for another attempt, showing why the last one did not get in.
    void readyAgain(const QString& message);
    void handleLoginOutcome(const Attempt& attempt, const RequestOutcome& outcome);
    void acceptLogin(const Attempt& attempt, const Reply& reply);
    void rememberLogin(const Attempt& attempt);
    void forgetLogin();
    void useRememberedPassword(VisitId visit, const QString& password);
    void tellPasswordNotRemembered(VisitId visit);

    Shell& m_shell;
    VisitId m_visit = 0;
    bool m_waiting = false;  // a login request is out
    bool m_toldPasswordNotRemembered = false;
    TextValue m_userName;
    TextValue m_password;
    TextValue m_message;
    Toggle m_remember;
    Action m_login;
    Action m_updateLink;
    Visibility m_updateLinkShown;
    Visibility m_waitingShown;
    Action m_close;
    Action m_minimise;
};

}  // namespace velmora
