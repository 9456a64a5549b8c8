#pragma once

#include <QObject>
#include <memory>

#include "app/Shell.h"
#include "base/Controls.h"

namespace velmora {

class ChangePasswordModel;
class BalanceReportModel;

// The lobby: the welcome box, user and balance, one icon per game, the change-password panel and
// the balance report page.
class OutcomeNotice;

class LobbyModel : public QObject, public ScreenModel {
    Q_OBJECT
public:
    explicit LobbyModel(Shell& shell, QObject* parent = nullptr);
    ~LobbyModel() override;

    TextValue& welcome() { return m_welcome; }
    TextValue& userName() { return m_userName; }
    TextValue& balance() { return m_balance; }
    TextValue& message() { return m_message; }
    // The icon of WheelGame, HorseRaceGame or ReelGame.
    Action& gameIcon(Screen game);
    Action& close() { return m_close; }
    Action& minimise() { return m_minimise; }
    ChangePasswordModel& changePassword() { return *m_changePassword; }
    BalanceReportModel& balanceReport() { return *m_balanceReport; }
    // Sales, claims and cancels left without a reply, the program's one notice of them.
    OutcomeNotice& outcomeNotice();

    // A game icon's press: asks the server to start the game, on every press.
    void startGame(Screen game);
    // Shows the session's balance as a plain number ("150", "12.5").
    void showBalance();

    void setUp(VisitId visit) override;

signals:
    // The view plays the welcome box's animation.
    void welcomeAnimationRequested();

private:
    Shell& m_shell;
    TextValue m_welcome;
    TextValue m_userName;
    TextValue m_balance;
    TextValue m_message;
    Action m_icons[3];
    Action m_close;
    Action m_minimise;
    std::unique_ptr<ChangePasswordModel> m_changePassword;
    std::unique_ptr<BalanceReportModel> m_balanceReport;
};

}  // namespace velmora
