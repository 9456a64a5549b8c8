/*
 * Keeps the state of a small form with three password fields, a message line and its buttons, all
 * exposed as controls for a view to bind to. Set-up has to run first, as it arms the buttons and
 * notes the visit that later replies are checked against.
 */
#pragma once

#include <QObject>
#include <QString>

#include "app/Shell.h"
#include "base/Controls.h"
#include "net/Reply.h"

namespace velmora {

struct RequestOutcome;

// The change-password panel over the lobby.
class ChangePasswordModel : public QObject {
    Q_OBJECT
public:
    explicit ChangePasswordModel(Shell& shell, QObject* parent = nullptr);

    Visibility& panel() { return m_panel; }
    TextValue& currentPassword() { return m_current; }
    TextValue& newPassword() { return m_new; }
    TextValue& confirmPassword() { return m_confirm; }
    TextValue& message() { return m_message; }
    Action& openButton() { return m_open; }  // the lobby's Change password button
    Action& changeButton() { return m_change; }
    Action& closeButton() { return m_close; }

    // The lobby's set-up of this panel: hidden, its controls armed.
    void setUp(VisitId visit);

    void openChangePassword();
    void changePassword();
    void cancelChangePassword();

    static inline const QString kAllRequired = QStringLiteral("All fields are required!");
    static inline const QString kNotMatching = QStringLiteral("Password Not Matching!");
    static inline const QString kChanged = QStringLiteral("PassWord Changed Successfully");
    // A reference and not a copy, so the panel shows the shared failure text.
    static inline const QString& kError = FailureText::kError;

private:
    void clearFields();
    // Takes the password that was sent, which may no longer be what the field holds.
    void handleOutcome(const QString& newPassword, const RequestOutcome& outcome);
    void replaceRememberedPassword(const QString& newPassword);

    Shell& m_shell;
    // The visit of the latest set-up; each request carries its own copy for comparison.
    VisitId m_visit = 0;
    Visibility m_panel;
    TextValue m_current;
    TextValue m_new;
    TextValue m_confirm;
    TextValue m_message;
    Action m_open;
    // Disarmed while a request is out.
    Action m_change;
    Action m_close;
};

}  // namespace velmora
