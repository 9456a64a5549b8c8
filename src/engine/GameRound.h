#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "base/Controls.h"
#include "base/LeaveReason.h"
#include "base/Points.h"
#include "engine/DrawResult.h"
#include "engine/EngineLog.h"
#include "engine/MoneyLedger.h"
#include "engine/OutcomeNotice.h"
#include "engine/RoundClock.h"
#include "engine/RoundContext.h"
#include "engine/RoundMessages.h"
#include "engine/RoundTimetable.h"
#include "engine/WinPresentation.h"
#include "platform/Scheduler.h"
#include "tickets/PrinterNotice.h"

class QJsonObject;

namespace velmora {

class GameRoundState;
class BettingBoard;
class GameSettings;
class PlainPresenter;
class ResultFetch;
class TimeSync;
class Reply;
class TicketPurchase;
struct GameProfile;
struct RequestOutcome;

// A game's draw presentation: the wheel spin, the horse race or the reel spin. The game sets one on
// its round; the round calls it at these points and the presentation calls the round back.
class DrawPresenter {
public:
    virtual ~DrawPresenter() = default;
    // At the round's end (wheel and reel only with a result; the horse race always, it reads
    // hasResult() at its checkpoint), or at once when a late result comes.
    virtual void startPresentation(const DrawResult& result) = 0;
    // The close sequence: stop frame work, rewind to rest.
    virtual void leave() {}
    // Every board reset (wheel: glow hidden, highlights idle, spin speed back).
    virtual void onBoardReset() {}
    // Every disabling of betting (wheel: glow, centre result and bonus hidden).
    virtual void onBettingDisabled() {}
    // Every enabling of betting (horse race: the horses reset).
    virtual void onBettingEnabled() {}
    // A result decoded (horse race: its race data).
    virtual void onResultDecoded(const DrawResult& result) { Q_UNUSED(result); }
};

// The betting round of one game screen, configured by the game's profile: the clock's rules, the
// board, betting and the money, and the parts it coordinates (the time sync, the purchase, the
// draw result fetch, the win presentation). One per game screen for the program's life; every
// reply and timer acts only in the visit it was started in.
class GameRound : public QObject {
    Q_OBJECT
public:
    using ClockColour = velmora::ClockColour;

    GameRound(RoundContext context, const GameProfile& profile, QObject* parent = nullptr);
    ~GameRound() override;

    const GameProfile& profile() const { return m_profile; }

    // --- Flags of the round.
    bool winReceived() const { return m_winReceived; }
    bool spinPending() const { return m_spinPending; }
    int resultTriesLeft() const;
    bool buySend() const;
    // The clock as the rules read it.
    int timeRemaining() const;
    int timeLeft() const;
    int tickCount() const;
    bool isClockRunning() const;
    // Round completions since the program started; a sync request remembers the one it was sent
    // in.
    quint64 completedRounds() const { return m_completedRounds; }

    // --- Displays.
    TextValue& clockText() { return m_clockText; }
    ClockColour clockColour() const { return m_clockColour; }
    // The seconds elapsed in the round (tick count plus the round's length minus time_left),
    // and the share of the round still to run (1 at its start, 0 at its end) that the game
    // screens' bars and dial show. Both count on while the clock stands at zero for a late draw.
    int elapsedSeconds() const;
    double timeLeftShare() const;
    TextValue& nextDraw() { return m_nextDraw; }
    // The game's entry banner (the reel's rules box): its text for a moment after each entry,
    // empty otherwise and in games that have none.
    TextValue& entryBanner() { return m_entryBanner; }
    PrinterNotice& printerNotice() { return m_printerNotice; }
    Visibility& winPopup() { return m_win->popup(); }
    TextValue& winPopupAmount() { return m_win->popupAmount(); }
    RoundMessages& messages() { return m_messages; }
    BettingBoard& board() { return *m_board; }
    GameSettings& settings() { return *m_settings; }

    // --- Money. The balance is the ledger's; session.balancePoints follows it.
    MoneyLedger& money() { return m_money; }
    const MoneyLedger& money() const { return m_money; }
    Points credit() const { return m_money.credit(); }
    Points balance() const { return m_money.balance(); }
    // A reply's credit, from the request sent at `sent` (money().send()); the displays follow.
    void takeCredit(Points credit, MoneyLedger::Sequence sent);

    // --- Betting.
    void enableBetting(bool keepWin);
    void disableBetting();
    bool isBettingOpen() const { return m_bettingOpen; }
    // Follow betting: the ticket operations and the info and report controls answer only while
    // these are shown.
    Visibility& ticketOperations() { return m_ticketOperations; }
    Visibility& infoControls() { return m_infoControls; }

    // --- Holds: while one is out, the close button and the switch icons do nothing (a request
    // whose reply would otherwise find the screen gone). The round's own failures still close.
    quint64 beginHold();
    void endHold(quint64 hold);
    bool isHeld() const { return buySend() || !m_holds.isEmpty(); }

    // --- Requests and commands.
    void buyTicket();  // the Bet button
    void syncTime();   // "/game/updatetime"
    void fetchResult();

    // --- What presentations call back.
    void setPresenter(DrawPresenter* presenter) { m_presenter = presenter; }
    bool hasResult() const { return m_winReceived; }
    const DrawResult& result() const { return m_result; }
    void clearWinReceived();
    void clearSpinPending();
    // Total win, next draw and game number of the result written to their displays.
    void showResultDisplays();
    // The history rows from the result's lists.
    void refillHistory();
    // The win pop-up, or at once the board reset and reopening (wheel and reel).
    void showWin();
    // showWin after delay, dropped once the visit changed.
    void showWinAfter(Millis delay);
    // Horse race: the win on the race's result board, and the restart after the race.
    void showRaceWin();
    void finishRace();
    // The win pop-up closes without ending the draw (the horse race's next start).
    void closeWinPopup();
    // Closes the game screen; the lobby tells why (the server's text goes with a refusal).
    void closeGame(LeaveReason reason, const QString& serverText = QString());
    VisitId visit() const { return m_visit; }
    // A one-shot step of the presentation in the round's visit, dropped once the visit changed.
    TimerHandle later(Millis delay, std::function<void()> step);
    // The round's game state: its last start reply's seed and its clock.
    GameRoundState& state() { return m_state; }
    // Whether this game's screen is shown in the visit the round was set up in.
    bool shown() const;

    // --- Screen glue, called by GameScreenModel: the set-up, and the close sequence's parts.
    void setUp(VisitId visit);
    void leaveFrames();
    void leavePages();
    void stopTimers();

signals:
    void bettingChanged(bool open);
    // After each tick's display and progress update.
    void clockChanged();
    // The win pop-up opened; bonus: the coin shower plays too (wheel).
    void winShown(Points amount, bool bonus);
    // Betting closed at 10 s or the screen is left: the info, settings and report pages close.
    void pagesToHide();
    // A purchase was sent and no reply came: the ticket may have been sold.
    void outcomeUnknown(UncertainOperation operation);
    // Each tick the screen's clock shows, with the seconds left.
    void clockShown(int secondsLeft, ClockColour colour);
    // The balance shown changed; the session's balance follows it.
    void balanceChanged();
    // A draw's game number was written to the session and the displays.
    void gameNumberShown(qint64 gameNumber);
    // The draw's history and last result were written to the round state.
    void resultDisplaysChanged();
    // Every opening and closing of betting, also when it was already so (bettingChanged says a
    // change only): the screen arms or disarms its switch icons with it.
    void bettingSet(bool open);
    // The screen's close sequence and the return to the lobby, which shows `why`.
    void closeRequested(const QString& why);
    // A reply says the session is over: back to the login screen, which shows `why`.
    void loginRequired(const QString& why);

private:
    enum class Prompt { None, Entry, AfterNoWin, AfterWin };
    using Say = RoundMessage;
    void say(Say message, const QString& ticketId = QString());
    bool hasInfoLine() const;

    DrawPresenter& presenter();
    void onTick(int remaining);
    void onComplete();
    void showClock();
    void runPhaseEvent(int second);
    void runPhase(RoundPhase phase);
    void lastChance();
    void noMoreBets();
    void startPresentation();

    void startResultFetch();
    void resultArrived(DrawResult result, MoneyLedger::Sequence sent);
    void showNextDraw();
    // The presentation is over: the board resets (unless it resets as betting opens) and betting
    // reopens in time.
    void drawEnded(DrawEnding ending);

    void resetBoard(bool keepWin);
    bool drawInProgress() const;
    void reopenIfTime(bool keepWin, Prompt prompt);
    void placeBetsPrompt(Prompt prompt);
    void creditChanged();
    void showMoney();

    RoundContext m_context;
    const GameProfile& m_profile;
    GameRoundState& m_state;
    VisitId m_visit = 0;
    DrawPresenter* m_presenter = nullptr;
    std::unique_ptr<PlainPresenter> m_plainPresenter;
    std::unique_ptr<ResultFetch> m_fetch;
    std::unique_ptr<TimeSync> m_sync;
    std::unique_ptr<TicketPurchase> m_purchase;
    std::unique_ptr<WinPresentation> m_win;

    RoundTimetable m_timetable;
    MoneyLedger m_money;
    RoundMessages m_messages;
    std::unique_ptr<BettingBoard> m_board;
    std::unique_ptr<GameSettings> m_settings;

    bool m_winReceived = false;
    bool m_spinPending = false;
    bool m_presenting = false;  // from the presentation's start to the board's reopening
    bool m_bettingOpen = false;
    quint64 m_completedRounds = 0;
    quint64 m_presentedRounds = 0;  // rounds whose draw has been presented (or given up)
    quint64 m_nextHold = 0;
    QSet<quint64> m_holds;
    DrawResult m_result;

    TimerHandle m_entryBannerTimer;

    TextValue m_clockText;
    ClockColour m_clockColour = ClockColour::White;
    TextValue m_nextDraw;
    TextValue m_entryBanner;
    PrinterNotice m_printerNotice;
    Visibility m_ticketOperations;
    Visibility m_infoControls;
};

}  // namespace velmora
