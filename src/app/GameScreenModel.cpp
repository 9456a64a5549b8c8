/*
 * Runs one game screen from entry to exit. Construction builds the round engine, ticket operations
 * and claim box, and routes the round's signals to the displays, the lobby or the login screen.
 * Each entry resets the ticket selection and paging shared through the shell, sets up the round
 * and then runs the registered steps. Closing, switching and being taken elsewhere share one
 * shutdown sequence, and a closed flag keeps the screen change that follows from running it again.
 */
#include "app/GameScreenModel.h"

#include "app/GameLauncher.h"
#include "app/Shell.h"
#include "base/GameProfile.h"
#include "engine/ClaimBox.h"
#include "engine/GameRound.h"
#include "engine/TicketOperations.h"
#include "pages/DatePickerModel.h"
#include "platform/SoundBoard.h"

namespace velmora {

namespace {

// Empty entries are skipped, since calling an empty std::function throws.
void runAll(const std::vector<GameScreenModel::Step>& steps) {
    for (const auto& step : steps) {
        if (step)
            step();
    }
}
}  // namespace

GameScreenModel::GameScreenModel(Shell& shell, const GameProfile& profile, QObject* parent)
    : QObject(parent),
      m_shell(shell),
      m_profile(profile),
      m_roundStatus(shell.session(), m_roundState, profile) {
    const Screen game = profile.screen;
    // Asks the shell at the time of the call, so the answer follows screen changes.
    m_roundState.isShown = [&shell, game] { return shell.currentScreen() == game; };
    const Platform& platform = shell.platform();
    const RoundContext context{
        shell.session(),    shell.settings(), shell.client(),  shell.printer(), platform.printer,
        platform.scheduler, platform.sounds,  platform.random, m_roundState,    shell.visits()};
    m_round = std::make_unique<GameRound>(context, profile);
    connect(m_round.get(), &GameRound::bettingSet, this, &GameScreenModel::setBettingOpen);
    connect(m_round.get(), &GameRound::closeRequested, this, &GameScreenModel::closeGame);
    connect(m_round.get(), &GameRound::loginRequired, this,
            [&shell](const QString& why) { shell.enterScreen(Screen::Login, why); });
    connect(m_round.get(), &GameRound::clockShown, &m_roundStatus,
            &GameRoundStatusModel::showClock);
    connect(m_round.get(), &GameRound::balanceChanged, &m_roundStatus,
            &GameRoundStatusModel::refreshBalance);
    connect(m_round.get(), &GameRound::resultDisplaysChanged, &m_roundStatus,
            &GameRoundStatusModel::refresh);
    connect(m_round.get(), &GameRound::gameNumberShown, this,
            [this](qint64 gameNumber) { m_gameNumber.setText(QString::number(gameNumber)); });

    m_ticketOperations =
        std::make_unique<TicketOperations>(context, shell.selectedTicket(), *m_round);
    m_claimBox = std::make_unique<ClaimBox>(*m_round, *m_ticketOperations);
    // Registered first, so ticket operations are set up before the claim box that uses them, and
    // both before the steps a game's presentation adds later.
    m_setUpSteps.push_back([this](VisitId visit) { m_ticketOperations->setUp(visit); });
    m_closeSteps.stopTimers.push_back([this] { m_ticketOperations->leave(); });
    m_setUpSteps.push_back([this](VisitId visit) { m_claimBox->setUp(visit); });
}

// Members are destroyed in reverse order of declaration: the claim box goes before the ticket
// operations and the round it was built on, and the round before its state.
GameScreenModel::~GameScreenModel() = default;

OutcomeNotice& GameScreenModel::outcomeNotice() {
    return m_shell.outcomeNotice();
}

Screen GameScreenModel::screen() const {
    return m_profile.screen;
}

Action& GameScreenModel::switchIcon(Screen other) {
    Q_ASSERT(isGameScreen(other) && other != screen());
    // The array has a slot for each game, so the screen's own slot exists but is not armed.
    return m_switchIcons[gameIndex(other)];
}

QList<Screen> GameScreenModel::switchTargets() const {
    QList<Screen> targets;
    for (const GameProfile* profile : GameProfile::all()) {
        if (profile->screen != screen())
            targets.append(profile->screen);
    }
    return targets;
}

void GameScreenModel::setUp(VisitId visit) {
    m_visit = visit;
    // From here on leave() has a game to stop; once the close sequence has run it does nothing
    // until the next entry.
    m_closed = false;
    const Session& session = m_shell.session();
    m_playerName.setText(session.userName.value_or(QString()));
    m_gameNumber.setText(QString::number(session.gameCount));
    m_shell.selectedTicket().reset();
    m_shell.paging().reset();
    m_roundStatus.refresh();
    m_loadingPage.hide();
    m_minimise.arm([this] { m_shell.minimizeGame(); });
    // Not while a request is out whose reply the screen must still be there for (a ticket the
    // server has sold would otherwise be refunded here and never shown or printed).
    m_close.arm([this] {
        if (!m_round->isHeld())
            closeGame(QString());
    });
    if (screen() == Screen::HorseRaceGame)
        m_shell.platform().sounds.load(horseRaceSoundRoles());
    // The round decides on its clock whether betting opens.
    m_round->setUp(visit);
    for (const auto& step : m_setUpSteps) {
        // The round's set-up or an earlier step may lead to another screen. The remaining steps
        // would then act for a visit that is over, so the check is repeated before each one.
        if (step && m_shell.isCurrent(visit))
            step(visit);
    }
}

void GameScreenModel::leave() {
    // Whatever takes the operator away from the game stops it first.
    if (!m_closed)
        runCloseSequence();
}

void GameScreenModel::setBettingOpen(bool open) {
    m_bettingOpen = open;
    for (const Screen other : switchTargets()) {
        if (open)
            switchIcon(other).arm([this, other] { switchGame(other); });
        else
            switchIcon(other).disarm();
    }
}

void GameScreenModel::runCloseSequence() {
    // Set before the steps, so that a leave() reached during them does not start the sequence a
    // second time.
    m_closed = true;
    runAll(m_closeSteps.stopFrameWork);
    // Frame work has stopped by now, so a running animation cannot move what the rewind steps put
    // back.
    m_round->leaveFrames();
    runAll(m_closeSteps.rewind);
    // Date pickers, information pages, betting, unbought bets.
    closeDatePickers(m_datePickers);
    m_round->leavePages();
    setBettingOpen(false);
    runAll(m_closeSteps.closePages);
    runAll(m_closeSteps.horseRaceCleanup);
    // Timers: the round clock first, then those of the engine and the game.
    m_roundState.stopClock();
    m_round->stopTimers();
    runAll(m_closeSteps.stopTimers);
    m_shell.platform().sounds.stopAll();
}

void GameScreenModel::closeGame(const QString& why) {
    // A close request can come from the round as well as from the button; if another screen is
    // already up, it must not pull the operator to the lobby.
    if (m_shell.currentScreen() != screen())
        return;
    runCloseSequence();
    m_shell.enterScreen(Screen::Lobby, why);
}

void GameScreenModel::switchGame(Screen other) {
    if (!m_bettingOpen || m_round->isHeld() || m_shell.currentScreen() != screen() ||
        other == screen() || !isGameScreen(other))
        return;
    // The old game stops before the request goes out, so a refused switch ends in the lobby and
    // not back in play. The loading page must be up while waiting, because the launcher drops a
    // switch reply without it.
    runCloseSequence();
    m_loadingPage.show();
    m_shell.launcher().startGame(other, GameLauncher::Origin::Switch);
}

}  // namespace velmora
