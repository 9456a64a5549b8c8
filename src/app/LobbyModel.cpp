/*
 * Fills the lobby from the session on each visit and arms its icons and window buttons. An icon
 * press goes to the launcher, which later enters the game or puts a refusal on this message line.
 * The password and balance report pages are owned here and set up for the same visit as the lobby.
 */
#include "app/LobbyModel.h"

#include "app/BalanceReportModel.h"
#include "app/ChangePasswordModel.h"
#include "app/GameLauncher.h"
#include "app/Shell.h"
#include "base/GameProfile.h"

namespace velmora {

LobbyModel::LobbyModel(Shell& shell, QObject* parent)
    : QObject(parent),
      m_shell(shell),
      m_changePassword(std::make_unique<ChangePasswordModel>(shell)),
      m_balanceReport(std::make_unique<BalanceReportModel>(shell)) {}

LobbyModel::~LobbyModel() = default;

Action& LobbyModel::gameIcon(Screen game) {
    Q_ASSERT(isGameScreen(game));
    return m_icons[gameIndex(game)];
}

void LobbyModel::setUp(VisitId visit) {
    const Session& session = m_shell.session();
    m_message.clear();
    // The text is in place before the signal, so an animation started by it finds the new welcome.
    m_welcome.setText(session.welcomeMessage);
    emit welcomeAnimationRequested();
    m_userName.setText(session.userName.value_or(QString()));
    showBalance();
    for (const GameProfile* profile : GameProfile::all()) {
        const Screen game = profile->screen;
        gameIcon(game).arm([this, game] { startGame(game); });
    }
    m_changePassword->setUp(visit);
    m_balanceReport->setUp(visit);
    m_shell.paging().reset();
    m_close.arm([this] { m_shell.closePage(); });
    m_minimise.arm([this] { m_shell.minimizeGame(); });
}

OutcomeNotice& LobbyModel::outcomeNotice() {
    return m_shell.outcomeNotice();
}

void LobbyModel::showBalance() {
    m_balance.setText(m_shell.session().balancePoints.toShortest());
}

void LobbyModel::startGame(Screen game) {
    m_shell.launcher().startGame(game, GameLauncher::Origin::Lobby);
}

}  // namespace velmora
