#pragma once

#include "ui/PanelItem.h"

namespace velmora {

class ChangePasswordModel;
class ButtonItem;
class LabelItem;
class TextInputItem;

// The change-password panel over the lobby: three password fields, a message line, Change, close.
class ChangePasswordPanel : public PanelItem {
    Q_OBJECT
public:
    static constexpr qreal kWidth = 480;
    static constexpr qreal kHeight = 528;

    explicit ChangePasswordPanel(ChangePasswordModel& model, QGraphicsItem* parent = nullptr);

    TextInputItem* currentInput() const { return m_current; }
    TextInputItem* newInput() const { return m_new; }
    TextInputItem* confirmInput() const { return m_confirm; }
    ButtonItem* changeButton() const { return m_change; }

private:
    TextInputItem* m_current;
    TextInputItem* m_new;
    TextInputItem* m_confirm;
    ButtonItem* m_change;
};

}  // namespace velmora
