/*
 * Builds the change-password panel and wires it to ChangePasswordModel. The three inputs write to
 * the model's text values, the button presses the model's action and the message line shows the
 * model's answer, so the panel itself neither compares nor checks passwords. After construction it
 * has no work of its own.
 */
#include "app/ui/ChangePasswordPanel.h"

#include "app/ChangePasswordModel.h"
#include "ui/ButtonItem.h"
#include "ui/IconButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/TextInputItem.h"
#include "ui/Theme.h"

namespace velmora {

ChangePasswordPanel::ChangePasswordPanel(ChangePasswordModel& model, QGraphicsItem* parent)
    : PanelItem(QRectF(0, 0, kWidth, kHeight), parent) {
    setModal(true);
    setZValue(100);
    bind(&model.panel());

    addHeading(QStringLiteral("Change password"), 360, model.closeButton(),
               QStringLiteral("closePanel"));

    // Builds one caption with its password input below. The input starts 28 under the caption's
    // top and is 56 high, so a field takes 84 units; at a step of 100 that leaves 16 between
    // fields. The last one ends at 288 + 84 = 372, just above the message at 384.
    auto field = [this](qreal y, const QString& caption, TextValue& value, const QString& name) {
        auto* label =
            new LabelItem(QRectF(32, y, 416, 24), theme::uiFont(theme::kLabelSize, QFont::DemiBold),
                          theme::textSecondary(), Qt::AlignLeft | Qt::AlignVCenter, this);
        label->setText(caption);
        auto* input =
            new TextInputItem(&value, QSizeF(416, 56), TextInputItem::Echo::Password, this);
        input->setPos(32, y + 28);
        input->setObjectName(name);
        return input;
    };
    m_current = field(88, QStringLiteral("Current password"), model.currentPassword(),
                      QStringLiteral("currentPassword"));
    m_new = field(188, QStringLiteral("New password"), model.newPassword(),
                  QStringLiteral("newPassword"));
    m_confirm = field(288, QStringLiteral("Confirm new password"), model.confirmPassword(),
                      QStringLiteral("confirmPassword"));

    auto* message =
        new LabelItem(QRectF(32, 384, 416, 40), theme::uiFont(theme::kBodySize, QFont::Medium),
                      theme::textPrimary(), Qt::AlignLeft | Qt::AlignVCenter, this);
    message->bind(&model.message());
    message->setColourByMeaning(true);
    message->setObjectName(QStringLiteral("panelMessage"));

    m_change = new ButtonItem(&model.changeButton(), QStringLiteral("Change"), QSizeF(416, 56),
                              ButtonItem::Kind::Main, this);
    m_change->setPos(32, 440);
    m_change->setObjectName(QStringLiteral("change"));
    // Submitting the last field presses the same action as the button, so both take one path
    // through the model. The first two fields are not connected here.
    connect(m_confirm, &TextInputItem::submitted, &model.changeButton(), &Action::press);
}

}  // namespace velmora
