#pragma once

#include <QMap>

#include "base/Screen.h"
#include "ui/ScreenView.h"

class QParallelAnimationGroup;

namespace velmora {

class LobbyModel;
class BalanceReportPage;
class ChangePasswordPanel;
class GameCardItem;
class LabelItem;
class NoticeItem;
class PanelItem;

// The lobby: operator and balance at the top, the welcome box, one card per game, and the change
// password and balance report buttons with their panel and page.
class LobbyView : public ScreenView {
    Q_OBJECT
public:
    explicit LobbyView(LobbyModel& model, QGraphicsItem* parent = nullptr);

    GameCardItem* gameCard(Screen game) const { return m_cards.value(game); }
    ChangePasswordPanel* changePasswordPanel() const { return m_changePassword; }
    BalanceReportPage* balanceReportPage() const { return m_balanceReport; }
    PanelItem* welcomeBox() const { return m_welcome; }
    NoticeItem* outcomeNotice() const { return m_outcomeNotice; }
    bool isWelcomePlaying() const;

    void shown() override;

private:
    void playWelcome();

    PanelItem* m_welcome;
    QMap<Screen, GameCardItem*> m_cards;
    ChangePasswordPanel* m_changePassword;
    BalanceReportPage* m_balanceReport;
    QParallelAnimationGroup* m_welcomeAnimation;
    NoticeItem* m_outcomeNotice;
};

}  // namespace velmora
