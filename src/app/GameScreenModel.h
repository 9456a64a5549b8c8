#pragma once

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "app/Shell.h"
#include "base/Controls.h"
#include "engine/GameRoundState.h"
#include "engine/GameRoundStatusModel.h"

namespace velmora {

struct GameProfile;
class DatePickerModel;
class GameRound;
class OutcomeNotice;
class TicketOperations;
class ClaimBox;

// One game screen: player name, game number, close and minimise, the loading page of a switch, the
// switch icons, and the close sequence whose pieces the round engine and the games hook into. It
// owns the game's round state, its round, its ticket operations and its claim box, and wires them
// to the shell.
class GameScreenModel : public QObject, public ScreenModel {
    Q_OBJECT
public:
    using Step = std::function<void()>;

    // The pieces of the close sequence, run in this order. The shell adds its own parts: the date
    // pickers and betting (closePages), the round clock (stopTimers), all sounds, and the lobby or
    // the loading page at the end.
    struct CloseSteps {
        std::vector<Step> stopFrameWork;     // wheel rotation, clock displays
        std::vector<Step> rewind;            // wheel bonus animation, reel resting position
        std::vector<Step> closePages;        // clear info pages, clear unbought bets
        std::vector<Step> horseRaceCleanup;  // horses, winner photo, track, score board
        std::vector<Step> stopTimers;        // retry and pop-up timers
    };

    GameScreenModel(Shell& shell, const GameProfile& profile, QObject* parent = nullptr);
    ~GameScreenModel() override;

    const GameProfile& profile() const { return m_profile; }
    Screen screen() const;

    TextValue& playerName() { return m_playerName; }
    TextValue& gameNumber() { return m_gameNumber; }
    // The round clock, next draw, balance, last result and recent draws.
    GameRoundStatusModel& roundStatus() { return m_roundStatus; }
    // The round engine of this screen: clock rules, board, purchase, draw.
    GameRound& round() { return *m_round; }
    // Sales, claims and cancels left without a reply, the program's one notice of them.
    OutcomeNotice& outcomeNotice();
    // What the game keeps between visits: its last start reply's seed and its round clock.
    GameRoundState& roundState() { return m_roundState; }
    // The operations on sold tickets and the claim box.
    TicketOperations& ticketOperations() { return *m_ticketOperations; }
    ClaimBox& claimBox() { return *m_claimBox; }
    Visibility& loadingPage() { return m_loadingPage; }
    Action& close() { return m_close; }
    Action& minimise() { return m_minimise; }
    // The icon that switches to another game (one of the two others).
    Action& switchIcon(Screen other);
    QList<Screen> switchTargets() const;

    // The switch icons are armed with betting and disarmed with it; the round engine opens and
    // closes betting.
    void setBettingOpen(bool open);
    bool isBettingOpen() const { return m_bettingOpen; }

    void switchGame(Screen other);
    // The close sequence and the lobby, whose message line shows `why` (empty: the operator's own
    // close).
    void closeGame(const QString& why);

    CloseSteps& closeSteps() { return m_closeSteps; }
    // Further set-up of the screen by the engine and the game, run after the shell's part.
    std::vector<std::function<void(VisitId)>>& setUpSteps() { return m_setUpSteps; }
    // Pickers closed by the close sequence: each page registers its own.
    QList<DatePickerModel*>& datePickers() { return m_datePickers; }

    void setUp(VisitId visit) override;
    void leave() override;

private:
    // The close sequence up to the screen change, once per visit.
    void runCloseSequence();

    Shell& m_shell;
    const GameProfile& m_profile;
    VisitId m_visit = 0;
    bool m_closed = true;
    bool m_bettingOpen = false;
    GameRoundState m_roundState;
    TextValue m_playerName;
    TextValue m_gameNumber;
    GameRoundStatusModel m_roundStatus;
    Visibility m_loadingPage;
    Action m_close;
    Action m_minimise;
    Action m_switchIcons[3];
    CloseSteps m_closeSteps;
    std::vector<std::function<void(VisitId)>> m_setUpSteps;
    QList<DatePickerModel*> m_datePickers;
    std::unique_ptr<GameRound> m_round;
    std::unique_ptr<TicketOperations> m_ticketOperations;
    std::unique_ptr<ClaimBox> m_claimBox;
};

}  // namespace velmora
