#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringView>

#include "base/Points.h"
#include "base/Screen.h"

namespace velmora {

// A named set of board positions that one group button covers (indexes from 0).
struct PositionGroup {
    QString name;
    QList<int> positions;
};

// The constants of one game. Exactly three exist, built into the program; read access only.
struct GameProfile {
    enum class AutoBuyCondition { PrintOff, AutoBetOn };
    enum class ClockDisplay {
        MinutesSecondsSpaced,  // "01 : 59", with a progress bar
        PlainSeconds,          // "179", with a dial of one step per second
        MinutesSeconds,        // "04:59", beside the time of day
    };
    // How the round clock's colour follows the seconds left; its bar or dial goes with it.
    enum class ClockColouring {
        Steady,           // one colour the whole round
        RedWhileClosing,  // red under 10 s, white again once the seconds part is 10 or more
    };
    enum class NextDrawDisplay {
        HoursMinutes,
        HoursMinutesSecondsOnEntry,  // "hh:mm:ss" after entering, "hh:mm" after each draw
    };
    enum class MessageSurface { InfoLineAndBanner, MessageBox, InfoLine };
    // How a refused purchase is taken.
    enum class PurchaseRefusal {
        // "balance error": the server's balance, the board remembered, reset and reopened; any
        // other refusal closes the screen.
        ResetOnBalanceError,
        // "win_exists" closes the screen; any other: the server's credit, the stakes stay on the
        // board and betting stays closed until the draw resets it.
        StakesStay,
    };
    enum class DrawPresentation { WheelSpin, HorseRace, ReelSpin };
    enum class DrawStart {
        WithResult,  // at the round's end with the result, or as soon as a late one comes; the
                     // clock stands at zero meanwhile
        AtRoundEnd,  // at the round's end, result or not: the presentation reads it at its
                     // checkpoint
    };
    // What plays as the win pop-up opens.
    enum class WinCue {
        YouWinBanner,     // the message banner's "you_win"
        ResultSound,      // the result sound
        OwnPresentation,  // the game's presentation shows its win and plays its own sound
    };
    enum class HistoryBonus {
        BadgeAboveOne,   // a badge "3X" only when the multiplier is above 1
        LowerXAboveOne,  // "3x" only when above 1
        UpperXAlways,    // "3X", and "1X" for no bonus
    };

    // Keys of the game's own fields in the start reply.
    struct StartReplyKeys {
        QLatin1StringView winPosition;
        QLatin1StringView history;
        QLatin1StringView bonusHistory;
        QLatin1StringView timeHistory;
        QLatin1StringView nextDraw;
        QLatin1StringView horseBets;  // empty where the game has none
    };

    // Keys of the game's own fields in a draw result reply.
    struct DrawReplyKeys {
        QLatin1StringView nextDraw;
        QLatin1StringView bonus;
        QLatin1StringView winAmount;
        QLatin1StringView history;
        QLatin1StringView historyTimes;
        QLatin1StringView historyBonuses;
        QLatin1StringView racePositions;  // empty where the game has none
    };

    // Keys of the game's own fields in a purchase reply.
    struct TicketReplyKeys {
        QLatin1StringView refusalCredit;  // the server's credit with a refusal
        QLatin1StringView horseBets;      // the stakes per horse; empty where the game has none
    };

    // What the round says on the game's message surface, in the game's own words; an empty text
    // says nothing there (the wheel's banner states speak for it).
    struct RoundTexts {
        QString placeBetsOnEntry;
        QString placeBetsAfterNoWin;
        QString placeBetsAfterWin;
        QString lastChance;
        QString noMoreBets;
        QString minimumStake;
        QString balanceLow;
        QString acceptedWithId;  // the ticket id follows
        QString refusedForBalance;
    };

    const Screen screen;
    const QString gameId;
    const QString displayName;
    const int roundSeconds;
    const int positionCount;
    const bool showsIndexPlusOne;  // the screen numbers positions from 1
    const QList<int> chipValues;
    const int defaultChip;
    const Points positionLimit;
    const Points doubleLimit;
    const QList<PositionGroup> groups;
    const QList<int> randomPicks;
    const bool hasBrush;
    const int moneyDecimals;
    const int autoBuySecond;
    const AutoBuyCondition autoBuyCondition;
    const bool betNeedsActiveState;  // Bet buys only while its button shows its active state
    const bool minimumStakeSound;    // the place-bets sound goes with the minimum-stake text
    // Tickets name their draw and pricing (`advance_draw`, `advanceVarbl`), and Bet with advance
    // draws chosen buys one ticket for each.
    const bool advanceDraws;
    const PurchaseRefusal purchaseRefusal;
    // An ordinary ticket answered with 5 s or fewer left asks for the draw result at once.
    const bool lateTicketFetchesResult;
    // When the draw result is first asked for, the stakes not yet bought go back to the balance.
    const bool unboughtBackAtFirstResult;
    const int resultTries;
    const int waitRetrySeconds;
    const int historyLength;  // 0: every entry of the server's list
    const ClockDisplay clockDisplay;
    const ClockColouring clockColouring;
    const bool tickSound;
    const NextDrawDisplay nextDrawDisplay;
    const MessageSurface messageSurface;
    const bool settingsPage;  // besides the on-screen Print, Auto-claim and Sound toggles
    const QString entryBanner;
    const int entryBannerMs;
    const DrawPresentation drawPresentation;
    const DrawStart drawStart;
    const int winPopupSeconds;  // 0: the game shows its win in its own presentation
    const WinCue winCue;
    // The board resets as betting opens, and a draw's end leaves the reset to that.
    const bool boardResetsAsBettingOpens;
    const StartReplyKeys startKeys;
    const HistoryBonus historyBonus;
    const DrawReplyKeys drawKeys;
    const TicketReplyKeys ticketKeys;
    const RoundTexts texts;

    // Characters of a reply's next-draw date and time taken from position 11: "hh:mm" or
    // "hh:mm:ss" from the start reply, "hh:mm" from every draw.
    int nextDrawLengthOnEntry() const {
        return nextDrawDisplay == NextDrawDisplay::HoursMinutesSecondsOnEntry ? 8 : 5;
    }
    static constexpr int kNextDrawLengthAfterDraw = 5;

    // Balance, total-bet and win displays: "0.00" or "0" when empty.
    QString formatMoney(Points amount) const { return amount.toFixed(moneyDecimals); }
    // The position as the screen shows it.
    int displayNumber(int index) const { return showsIndexPlusOne ? index + 1 : index; }
    // A position index from the server as the screen shows it; a text that is no index of this
    // board is shown as it came, rather than as a wrong number.
    QString positionText(const QString& index) const;
    // The board index a server text names, or -1.
    int positionIndex(const QString& index) const;

    // The round clock's text for the seconds left: "01 : 59", "179" or "04:59". Below zero reads
    // as zero.
    QString formatClock(int secondsLeft) const;
    // Whether the round's texts go to an info line (else to the message box).
    bool hasInfoLine() const { return messageSurface != MessageSurface::MessageBox; }
    // A history entry's bonus multiplier as its text; empty where the game shows none.
    QString formatBonus(const QString& multiplier) const;

    static const GameProfile& wheel();
    static const GameProfile& horseRace();
    static const GameProfile& reel();
    // The three in lobby order: wheel, horse race, reel.
    static const QList<const GameProfile*>& all();
    // Only game screens have a profile; any other screen gives nullptr.
    static const GameProfile* forScreen(Screen screen);
    static const GameProfile* forGameId(QStringView gameId);
};

// Constants of the round that all three games share.
namespace RoundTimes {
inline constexpr int kTimeSyncSecond = 25;
inline constexpr int kLastChanceSecond = 20;
inline constexpr int kBettingClosesSecond = 10;
inline constexpr int kFirstResultSecond = 5;
inline constexpr int kReopenMinimumSeconds = 11;
}  // namespace RoundTimes
inline constexpr Points kMinimumTicketTotal = Points::whole(1);

}  // namespace velmora
