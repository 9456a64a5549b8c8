/*
 * Declares the view that ties the sign-in items to LoginModel; the constructor builds them, and
 * shown() picks the field to type in.
 */
#pragma once

#include "ui/ScreenView.h"

namespace velmora {

class LoginModel;
class ButtonItem;
class LabelItem;
class TextInputItem;
class ToggleItem;

// The login screen: the wordmark at the left, the sign-in panel at the right.
class LoginView : public ScreenView {
    Q_OBJECT
public:
    explicit LoginView(LoginModel& model, QGraphicsItem* parent = nullptr);

    // The accessors lend out items that stay owned by the item tree, so callers must not delete
    // them.
    TextInputItem* userNameInput() const { return m_userName; }
    TextInputItem* passwordInput() const { return m_password; }
    ToggleItem* rememberToggle() const { return m_remember; }
    ButtonItem* loginButton() const { return m_login; }
    ButtonItem* updateLink() const { return m_update; }
    LabelItem* messageLine() const { return m_message; }

    void shown() override;

private:
    // Needed after construction, because shown() reads the user name.
    LoginModel& m_model;
    TextInputItem* m_userName;
    TextInputItem* m_password;
    ToggleItem* m_remember;
    ButtonItem* m_login;
    ButtonItem* m_update;
    LabelItem* m_message;
};

}  // namespace velmora
