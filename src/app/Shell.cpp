/*
 * Builds the terminal's models and shared state, connects them, and moves the operator from screen
 * to screen. The constructor makes the printer and the screen models first and then joins the
 * information pages, reports, notices and ticket lookup to them. enterScreen() leaves the old
 * screen, starts a new visit, runs the target's set-up and announces the change. Callbacks that
 * carry an older visit number can tell from it that their screen has gone. Entering the login
 * screen also puts the session and the terminal-wide state back to their starting values.
 */
#include "app/Shell.h"

#include "app/GameLauncher.h"
#include "app/GameScreenModel.h"
#include "app/LobbyModel.h"
#include "app/LoginModel.h"
#include "app/TicketLookup.h"
#include "base/GameProfile.h"
#include "base/TwoDigits.h"
#include "engine/GameRound.h"
#include "engine/TicketOperations.h"
#include "pages/GameReports.h"
#include "pages/InfoPages.h"
#include "platform/KeepAwake.h"
#include "platform/SoundBoard.h"
#include "platform/WallClock.h"
#include "tickets/TicketPrinter.h"

Q_LOGGING_CATEGORY(lcApp, "velmora.app", QtInfoMsg)

namespace velmora {

namespace {
const char* screenName(Screen screen) {
    switch (screen) {
        case Screen::Login:
            return "Login";
        case Screen::Lobby:
            return "Lobby";
        case Screen::WheelGame:
            return "WheelGame";
        case Screen::HorseRaceGame:
            return "HorseRaceGame";
        case Screen::ReelGame:
            return "ReelGame";
    }
    // Reached only by a value outside the enumeration. Without a default case, compilers can warn
    // when a new screen is not named here.
    return "?";
}
}  // namespace

Shell::Shell(const Platform& platform, ClientSettings clientSettings, QObject* parent)
    : QObject(parent),
      m_platform(platform),
      m_client(platform.transport, platform.random, m_session, std::move(clientSettings)) {
    // The sound board gets a function and not a value, so it sees the current flag even after
    // setUpLogin() has replaced the settings.
    m_platform.sounds.setMuteSource([this] { return m_settings.muteSound; });
    m_printer = std::make_unique<TicketPrinter>(m_platform.printer);
    m_login = std::make_unique<LoginModel>(*this);
    m_lobby = std::make_unique<LobbyModel>(*this);
    // A game's place in these arrays is its place in GameProfile::all(). gameIndex() must give the
    // same order, or game(), infoPages() and reports() would return another game's parts.
    for (int i = 0; i < 3; ++i)
        m_games[i] = std::make_unique<GameScreenModel>(*this, *GameProfile::all().at(i));
    m_launcher = std::make_unique<GameLauncher>(*this);
    for (int i = 0; i < 3; ++i) {
        joinInfoPages(i);
        joinOutcomeNotice(i);
    }
    joinTicketLookup();
    // Every print started on a game screen also brings that game's round clock in step.
    m_printer->setJobStartedHook([this] {
        // Without this test a print started from the lobby would reach checkedGameIndex() and end
        // the program.
        if (isGameScreen(m_screen))
            game(m_screen).round().syncTime();
    });
}

// Defined here because the header only declares the classes held by unique_ptr, and destroying
// them needs their full definitions.
Shell::~Shell() = default;

// Both the round and its ticket operations feed the one notice through the same handler. The
// handler holds a reference to the profile, so the profiles must outlive these connections.
void Shell::joinOutcomeNotice(int index) {
    const GameProfile& profile = *GameProfile::all().at(index);
    auto report = [this, &profile](UncertainOperation operation) {
        m_outcomeNotice.report(
            {operation, profile.screen, profile.displayName, m_platform.wallClock.now()});
    };
    connect(&m_games[index]->round(), &GameRound::outcomeUnknown, this, report);
    connect(&m_games[index]->ticketOperations(), &TicketOperations::outcomeUnknown, this, report);
}

void Shell::start() {
    enterScreen(Screen::Login);
}

// The login and lobby screens have no game index. Asking for one is a programming error and stops
// the program at once, before a negative index could reach an array.
int Shell::checkedGameIndex(Screen game) {
    const int index = gameIndex(game);
    if (index < 0)
        qFatal("not a game screen");
    return index;
}

GameScreenModel& Shell::game(Screen game) {
    return *m_games[checkedGameIndex(game)];
}

InfoPages& Shell::infoPages(Screen game) {
    return *m_infoPages[checkedGameIndex(game)];
}

GameReports& Shell::reports(Screen game) {
    return *m_reports[checkedGameIndex(game)];
}

// The pages are made before the reports, which take a reference to them. The steps added to the
// screen hold references as well, so pages and reports must not be replaced later. Members are
// destroyed in reverse order of declaration: reports first, then pages, then the game models they
// refer to.
void Shell::joinInfoPages(int index) {
    GameScreenModel& screen = *m_games[index];
    GameRound& round = screen.round();
    m_infoPages[index] = std::make_unique<InfoPages>(
        InfoPagesContext{screen.profile(), m_client, m_session, m_paging, m_today, m_selectedTicket,
                         screen.ticketOperations(), round.settings(), round.infoControls(),
                         [this] { return m_visit; }});
    InfoPages& pages = *m_infoPages[index];
    screen.setUpSteps().push_back([&pages](VisitId visit) { pages.setUp(visit); });
    screen.closeSteps().closePages.push_back([&pages] { pages.clearInfoPages(); });
    screen.datePickers().append(pages.pickers());
    // Betting closes 10 s before the draw, and the screen is left: the pages go out of sight.
    connect(&round, &GameRound::pagesToHide, &pages, &InfoPages::hidePages);

    m_reports[index] = std::make_unique<GameReports>(
        ReportPagesContext{screen.profile(), m_client, m_session, m_today, m_salesReport,
                           round.infoControls(), [this] { return m_visit; },
                           [this, &round](const Drawing& drawing) {
                               // The notice is shown on the round's own printer line, and the
                               // outcome is also returned so that the report page can act on it.
                               const PrintOutcome outcome = m_printer->printDrawing(drawing);
                               round.printerNotice().setText(outcome.notice);
                               return outcome;
                           }},
        pages);
    GameReports& reports = *m_reports[index];
    screen.setUpSteps().push_back([&reports](VisitId visit) { reports.setUp(visit); });
    screen.datePickers().append(reports.pickers());
}

// The lookup gets functions that ask the shell at the time of use, so it follows screen changes
// without holding the shell itself.
void Shell::joinTicketLookup() {
    m_ticketLookup = std::make_unique<TicketLookup>(TicketLookup::Context{
        [this] { return m_screen; },
        [this](Screen game) -> Action& { return m_lobby->gameIcon(game); },
        [this](Screen from, Screen to) -> Action& { return game(from).switchIcon(to); },
        [this](Screen screen) -> GameRound& { return game(screen).round(); },
        [this](Screen screen) -> InfoPages& { return infoPages(screen); }});
    connect(this, &Shell::screenChanged, m_ticketLookup.get(), &TicketLookup::screenChanged);
    // The notice of a sale left without a reply leads to that game's tickets of today.
    m_outcomeNotice.setTicketFinder(
        [this](Screen game) { m_ticketLookup->findTodaysTickets(game); });
    for (auto& screen : m_games) {
        // Only the opening of betting is passed on. The lookup is the context object, so Qt drops
        // the connection when the lookup is destroyed.
        connect(&screen->round(), &GameRound::bettingChanged, m_ticketLookup.get(),
                [this](bool open) {
                    if (open)
                        m_ticketLookup->bettingOpened();
                });
    }
}

ScreenModel* Shell::modelOf(Screen screen) {
    switch (screen) {
        case Screen::Login:
            return m_login.get();
        case Screen::Lobby:
            return m_lobby.get();
        default:
            return m_games[checkedGameIndex(screen)].get();
    }
}

// The old model leaves while m_screen still names it, and the number goes up before the new set-up
// runs. For example, start() makes visit 1 and an accepted login makes the lobby visit 2, so a
// late reply for visit 1 no longer counts as current.
void Shell::enterScreen(Screen target, const QString& why) {
    if (hasStarted())
        modelOf(m_screen)->leave();
    m_screen = target;
    const VisitId visit = ++m_visit;
    qCDebug(lcApp) << "entering" << screenName(target) << "visit" << visit;
    if (target == Screen::Login)
        setUpLogin(visit);
    else
        modelOf(target)->setUp(visit);
    // A set-up may itself have moved on to another screen; that change has been announced.
    if (!isCurrent(visit))
        return;
    // The reason is written after the set-up, since LoginModel::setUp() clears the message line.
    // For a game screen it is only logged.
    if (!why.isEmpty()) {
        qCInfo(lcApp).noquote() << "left for" << screenName(target) << "because:" << why;
        if (target == Screen::Login)
            m_login->message().setText(why, MessageTone::Error);
        else if (target == Screen::Lobby)
            m_lobby->message().setText(why, MessageTone::Error);
    }
    emit screenChanged(target);
}

// The order matters: the session is reset before the login model puts the terminal identity into
// it, and the controls are armed after the fields have been filled.
void Shell::setUpLogin(VisitId visit) {
    m_platform.keepAwake.hold();
    // kVersionNo and kDeviceType are constants, so only the session goes back to its defaults.
    m_session.resetForLogin();
    m_login->hideUpdateLink();
    // The remembered login, then the terminal identity.
    m_login->setUp(visit);
    m_login->readLoginDetails();
    m_login->readLastLoginRemember();
    m_login->armControls();
    // Context menus are suppressed by the window itself.
    m_settings = SettingsFlags();
    m_salesReport = SalesReport();
    m_paging.reset();
    m_selectedTicket.reset();
    m_session.nextDrawTime.clear();
    m_today.today = m_platform.wallClock.now();
    findCurrentDate();
    for (auto& game : m_games)
        game->roundState().reset();
    // Sounds after the first paint: the login screen must show fast.
    m_soundLoad =
        m_platform.scheduler.once(Millis(0), [this] { m_platform.sounds.load(loginSoundRoles()); });
    // Full screen now and on every return to the normal window state.
    m_watchingDisplay = true;
    toggleDisplay();
}

void Shell::windowStateChangedToNormal() {
    if (m_watchingDisplay)
        toggleDisplay();
}

// Works from the stored date and not the clock, so m_today.today must be refreshed first. For 5
// March it gives month "03" and day "05".
void Shell::findCurrentDate() {
    const QDate date = m_today.today.date();
    m_today.currentMonth = twoDigits(date.month());
    m_today.currentDay = twoDigits(date.day());
}

}  // namespace velmora
