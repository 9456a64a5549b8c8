/*
 * Builds the sign-in screen from graphics items and ties its controls to their counterparts in
 * LoginModel. The constructor lays out the brand side and the panel and makes the connections;
 * input and presses go to the model, while the message, the waiting state and the update link come
 * back through its signals. No login logic lives here. The model is kept by reference and read
 * again in shown(), so it must outlive the view.
 */
#include "app/ui/LoginView.h"

#include "app/LoginModel.h"
#include "ui/ArtworkItem.h"
#include "ui/ButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/PanelItem.h"
#include "ui/SpinnerItem.h"
#include "ui/TextInputItem.h"
#include "ui/Theme.h"
#include "ui/ToggleItem.h"

namespace velmora {

// Items are given the view or the panel as parent, and a QGraphicsItem deletes its children, so
// nothing here is deleted by hand.
LoginView::LoginView(LoginModel& model, QGraphicsItem* parent)
    : ScreenView(parent), m_model(model) {
    // Brand side.
    new ArtworkItem(QStringLiteral(":/assets/brand/wordmark.svg"), QString(),
                    QRectF(96, 200, 576, 144), this);
    auto* tagline = new LabelItem(QRectF(104, 352, 560, 32), theme::uiFont(22, QFont::Medium),
                                  theme::textSecondary(), Qt::AlignLeft | Qt::AlignVCenter, this);
    tagline->setText(QStringLiteral("Timed draw games  ·  Retail terminal"));
    new ArtworkItem(QStringLiteral(":/assets/brand/login-games.svg"), QString(),
                    QRectF(96, 432, 480, 160), this);

    // Sign-in panel.
    auto* panel = new PanelItem(QRectF(0, 0, 488, 576), this);
    // Children of the panel are placed relative to it: the user name field at (40, 140) lies at
    // (824, 236) in the view.
    panel->setPos(784, 96);
    auto* title = new LabelItem(QRectF(40, 32, 408, 40), theme::uiFont(30, QFont::Bold),
                                theme::textPrimary(), Qt::AlignLeft | Qt::AlignVCenter, panel);
    title->setText(QStringLiteral("Sign in"));
    auto* subtitle = new LabelItem(QRectF(40, 72, 408, 24), theme::uiFont(theme::kLabelSize),
                                   theme::textSecondary(), Qt::AlignLeft | Qt::AlignVCenter, panel);
    subtitle->setText(QStringLiteral("Operator account of this shop"));

    // A label is 24 high, so one at y 112 ends at 136 and leaves 4 above its field at 140.
    auto fieldLabel = [panel](qreal y, const QString& text) {
        auto* label =
            new LabelItem(QRectF(40, y, 408, 24), theme::uiFont(theme::kLabelSize, QFont::DemiBold),
                          theme::textSecondary(), Qt::AlignLeft | Qt::AlignVCenter, panel);
        label->setText(text);
    };
    fieldLabel(112, QStringLiteral("User name"));
    m_userName =
        new TextInputItem(&model.userName(), QSizeF(408, 56), TextInputItem::Echo::Normal, panel);
    m_userName->setPos(40, 140);
    m_userName->setObjectName(QStringLiteral("userName"));
    fieldLabel(212, QStringLiteral("Password"));
    m_password =
        new TextInputItem(&model.password(), QSizeF(408, 56), TextInputItem::Echo::Password, panel);
    m_password->setPos(40, 240);
    m_password->setObjectName(QStringLiteral("password"));

    m_remember = new ToggleItem(&model.remember(), QStringLiteral("Remember me on this terminal"),
                                QSizeF(408, 48), panel);
    m_remember->setPos(40, 312);
    m_remember->setObjectName(QStringLiteral("remember"));

    m_login = new ButtonItem(&model.loginButton(), QStringLiteral("Login"), QSizeF(408, 64),
                             ButtonItem::Kind::Main, panel);
    m_login->setPos(40, 384);
    m_login->setObjectName(QStringLiteral("login"));

    // The line fills y 456 to 504, where the update button begins, so a taller message would run
    // into the button.
    m_message =
        new LabelItem(QRectF(40, 456, 408, 48), theme::uiFont(theme::kBodySize, QFont::Medium),
                      theme::textPrimary(), Qt::AlignLeft | Qt::AlignVCenter, panel);
    // Two lines: why a session ended takes a sentence.
    m_message->setWordWrap(true);
    m_message->bind(&model.message());
    m_message->setColourByMeaning(true);
    m_message->setObjectName(QStringLiteral("message"));

    // Turns beside "Loading ..." while the login request is out.
    auto* waiting = new SpinnerItem(panel);
    waiting->setScale(0.5);
    waiting->setPos(448 - 20, 476);
    waiting->setObjectName(QStringLiteral("waiting"));
    // shownChanged reports changes only, so a state set before the view existed has to be read
    // here.
    waiting->setVisible(model.waiting().isShown());
    // The spinner is the connection's context object: the connection ends when it is destroyed, so
    // the lambda can't run on a dangling pointer.
    connect(&model.waiting(), &Visibility::shownChanged, waiting, [waiting](bool shown) {
        waiting->setVisible(shown);
        waiting->run(shown);
    });
    waiting->run(model.waiting().isShown());

    m_update = new ButtonItem(&model.updateLink(), QStringLiteral("Download the new version"),
                              QSizeF(408, 48), ButtonItem::Kind::Secondary, panel);
    m_update->setPos(40, 504);
    m_update->setObjectName(QStringLiteral("updateLink"));
    // Read once at the start for the same reason as the waiting state.
    m_update->setVisible(model.updateLinkShown().isShown());
    connect(&model.updateLinkShown(), &Visibility::shownChanged, m_update,
            [item = m_update](bool shown) { item->setVisible(shown); });

    // Return in either field is the Login button.
    connect(m_userName, &TextInputItem::submitted, &model.loginButton(), &Action::press);
    // Action::press() does nothing while disarmed, so Return can't start a login that the button
    // itself would refuse.
    connect(m_password, &TextInputItem::submitted, &model.loginButton(), &Action::press);

    addWindowButtons(model.minimise(), model.close());
}

// Has to run once the view is visible, because an invisible item gains no immediate focus in Qt.
void LoginView::shown() {
    // Start typing where the operator needs to: the user name when empty, else the password.
    TextInputItem* target = m_model.userName().text().isEmpty() ? m_userName : m_password;
    target->setFocus();
    target->lineEdit()->setFocus();
}

}  // namespace velmora
