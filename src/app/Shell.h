#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "base/Screen.h"
#include "base/Session.h"
#include "base/Visit.h"
#include "engine/OutcomeNotice.h"
#include "net/ServerClient.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "tickets/ReportLayout.h"

Q_DECLARE_LOGGING_CATEGORY(lcApp)

namespace velmora {

class LoginModel;
class LobbyModel;
class GameScreenModel;
class GameLauncher;
class TicketPrinter;
class InfoPages;
class TicketLookup;
class GameReports;
struct GameProfile;

// A screen's part in a screen change: set up on entry, let go on leaving.
class ScreenModel {
public:
    virtual ~ScreenModel() = default;
    virtual void setUp(VisitId visit) = 0;
    virtual void leave() {}
};

// The outer layer of the terminal: the screen shown, the session and the terminal-wide state, and
// every screen's model. All screen changes go through enterScreen().
class Shell : public QObject {
    Q_OBJECT
public:
    Shell(const Platform& platform, ClientSettings clientSettings, QObject* parent = nullptr);
    ~Shell() override;

    // Program start: the login screen's set-up.
    void start();

    Screen currentScreen() const { return m_screen; }
    bool hasStarted() const { return m_visit != 0; }
    VisitId currentVisit() const { return m_visit; }
    bool isCurrent(VisitId visit) const { return visit == m_visit; }
    // Whether a visit is still current, for the parts that must not see the whole shell.
    VisitGuard visits() const {
        return VisitGuard([this](VisitId visit) { return isCurrent(visit); });
    }
    // The handler, made to do nothing once the visit it belongs to has ended.
    template <typename... Args>
    std::function<void(Args...)> guard(VisitId visit, std::function<void(Args...)> handler) const {
        return visits().guard(visit, std::move(handler));
    }
    std::function<void()> guard(VisitId visit, std::function<void()> handler) const {
        return visits().guard(visit, std::move(handler));
    }

    // Leaves the current screen (its leave step) and runs the target's set-up in a new visit.
    // `why`: the reason of a return that the operator did not ask for, shown on the message line
    // of the lobby or the login screen.
    void enterScreen(Screen target, const QString& why = QString());

    // Window requests; the view carries them out.
    void minimizeGame() { emit minimizeRequested(); }
    void closePage() { emit quitRequested(); }
    void toggleDisplay() { emit fullScreenRequested(); }
    // The view reports every change of the window's state back to normal (e.g. restored after
    // being minimised); the terminal then goes full screen again.
    void windowStateChangedToNormal();

    // Today's two-digit day and month from `today`.
    void findCurrentDate();

    const Platform& platform() const { return m_platform; }
    ServerClient& client() { return m_client; }
    Session& session() { return m_session; }
    SettingsFlags& settings() { return m_settings; }
    PagingState& paging() { return m_paging; }
    TodayState& today() { return m_today; }
    std::optional<QString>& selectedTicket() { return m_selectedTicket; }
    SalesReport& salesReport() { return m_salesReport; }

    LoginModel& login() { return *m_login; }
    LobbyModel& lobby() { return *m_lobby; }
    GameScreenModel& game(Screen game);
    GameLauncher& launcher() { return *m_launcher; }
    TicketPrinter& printer() { return *m_printer; }
    // Sales, claims and cancels sent without a reply, told on the lobby and the game screens.
    OutcomeNotice& outcomeNotice() { return m_outcomeNotice; }
    // The information pages of each game screen: results, history, bet details, rules.
    InfoPages& infoPages(Screen game);
    // Today's tickets of a game, from wherever the operator is (a sale whose reply was lost).
    TicketLookup& ticketLookup() { return *m_ticketLookup; }
    // The sales report and the all-games report of each game screen.
    GameReports& reports(Screen game);

signals:
    void screenChanged(Screen screen);
    void minimizeRequested();
    void quitRequested();
    void fullScreenRequested();

private:
    friend class LoginModel;
    void setUpLogin(VisitId visit);
    ScreenModel* modelOf(Screen screen);
    static int checkedGameIndex(Screen game);
    void joinInfoPages(int index);
    void joinOutcomeNotice(int index);
    void joinTicketLookup();

    Platform m_platform;
    Session m_session;
    ServerClient m_client;
    SettingsFlags m_settings;
    PagingState m_paging;
    TodayState m_today;
    std::optional<QString> m_selectedTicket;
    SalesReport m_salesReport;
    OutcomeNotice m_outcomeNotice;

    Screen m_screen = Screen::Login;
    VisitId m_visit = 0;
    bool m_watchingDisplay = false;
    TimerHandle m_soundLoad;

    std::unique_ptr<TicketPrinter> m_printer;  // before the models, which may print
    std::unique_ptr<LoginModel> m_login;
    std::unique_ptr<LobbyModel> m_lobby;
    std::array<std::unique_ptr<GameScreenModel>, 3> m_games;
    std::unique_ptr<GameLauncher> m_launcher;
    std::array<std::unique_ptr<InfoPages>, 3> m_infoPages;
    std::unique_ptr<TicketLookup> m_ticketLookup;
    std::array<std::unique_ptr<GameReports>, 3> m_reports;
};

}  // namespace velmora
