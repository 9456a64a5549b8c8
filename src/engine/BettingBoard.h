#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/Controls.h"
#include "base/Points.h"

namespace velmora {

struct GameProfile;
struct RoundMessages;
class SoundBoard;
class Random;
enum class SoundRole;

// One bet position of the board.
struct BetPosition {
    Points value;            // the stake, 0 when empty
    QList<Points> betArray;  // amounts in the order added; a removal takes the last
    Points rebet;            // remembered for Repeat
    Points maxvalue;         // the profile's position limit
};

// A command button of the board (Double, Clear, Repeat, Bet, Odd, Even). Armed while it answers;
// its on look is the horse race's active state; shown says whether it is on the screen at all.
class BoardCommand : public Toggle {
    Q_OBJECT
public:
    explicit BoardCommand(QObject* parent = nullptr) : Toggle(parent) {}
    Visibility shown;
};

// What a board position offers a view: a left press places a chip (or removes one in brush mode),
// a right press removes one; the stake as text (empty when 0); the on look while it holds a stake.
class PositionControl : public Toggle {
    Q_OBJECT
public:
    explicit PositionControl(QObject* parent = nullptr) : Toggle(parent) {}
    Action remove;
    TextValue stake;
};

// The board of one game screen: its positions, the selected chip, the totals and every board
// command with its checks, texts and sounds, configured by the game's profile.
//
// The board keeps no balance of its own: the round's money ledger derives it, from the server's
// credit and the board's unbought stakes (the sum of the stakes, times the draws still to buy while
// advance pricing is on, less the draws a purchase request is carrying). So it never drifts, a
// reply's credit is never counted twice, and a chip that the balance covers is never refused.
class BettingBoard : public QObject {
    Q_OBJECT
public:
    struct Context {
        const GameProfile& profile;
        SoundBoard& sounds;
        Random& random;
        RoundMessages& messages;
        std::function<Points()> balance;        // the money ledger's balance
        std::function<int()> secondsRemaining;  // of the running round
    };

    explicit BettingBoard(Context context, QObject* parent = nullptr);
    ~BettingBoard() override;

    // State.
    const GameProfile& profile() const { return m_context.profile; }
    const QList<BetPosition>& positions() const { return m_positions; }
    Points coinValue() const { return m_coinValue; }
    Points stakes() const;    // sum of the positions' values: one draw's worth
    Points totalBet() const;  // what the board holds: stakes x draws still to buy
    // What the board holds that no purchase request carries: totalBet less the draws sent.
    Points unbought() const;
    Points balance() const;  // the money ledger's
    // The one-draw total Repeat puts back: the sum of the remembered stakes.
    Points previousTotal() const { return m_previousTotal; }
    Points winAmount() const { return m_winAmount; }
    bool brushMode() const { return m_brushMode; }
    // Normal: each stake buys the next draw. Advance (the reel's advance draws): each stake is
    // priced for every draw selected. The server's `advanceVarbl` is 1 and 2.
    enum class AdvanceMode { Normal = 1, Advance = 2 };
    Q_ENUM(AdvanceMode)
    AdvanceMode advanceMode() const {
        return m_advance ? AdvanceMode::Advance : AdvanceMode::Normal;
    }
    // The draws still to buy at advance pricing, in the order they were ticked; empty in normal
    // pricing.
    const QStringList& advanceDraws() const { return m_advanceDraws; }
    bool fullHouse() const;  // every position holds a stake
    // The stakes in index order, for the purchase request and the ticket.
    QList<Points> betList() const;

    // The operator's commands.
    void selectChip(Points chip);
    void placeChip(int position);
    void removeChip(int position);
    void pressGroup(int group);   // left press on a group button
    void removeGroup(int group);  // right press on a group button (reel)
    void doubleBoard();
    void clearBoard();  // the Clear control: checks, sound, then clearStakes()
    void repeatBoard();
    void randomPick(int count);
    void toggleBrush();

    // Called by the round.
    void clearStakes();  // every stake back (5 s in the horse race, leaving)
    void rememberForRepeat();
    void resetBoard(bool keepWin);
    // Entering the screen: an empty board in normal pricing, the default chip, brush off, nothing
    // to repeat and no win shown. What a visit left behind never carries into the next.
    void resetForEntry();
    void setWinAmount(Points amount);  // the total-win display shows it
    // Advance pricing for the draws (in order). Refused (false, nothing changes, the short-balance
    // refusal shown) when the credit does not cover the stakes times the draws. An empty list
    // changes nothing and gives false: there is nothing to price.
    bool setAdvancePricing(const QStringList& draws);
    void setNormalPricing();
    // The first draw of advance pricing has been bought: one draw fewer left to pay for. Advance
    // pricing stays on (with nothing left to pay) until the round resets the board.
    void dropFirstAdvanceDraw();
    // A purchase request carries the board's stakes for one draw (the first not yet sent); a
    // refusal gives them back. Emptying the board forgets both.
    void markSent();
    void markReturned();
    // The credit changed: the balance and the command states are written again.
    void refreshDisplays();

    // Enabling and disabling betting: connect or disconnect every board control, with each game's
    // show and hide rules. The Bet command is armed by the round (it runs the purchase) after
    // armControls(); disarmControls() disarms it with the rest.
    void armControls();
    void disarmControls();
    bool areControlsArmed() const { return m_armed; }

    // Controls for the views, in board and profile order.
    PositionControl& position(int index);
    Toggle& chip(int index);         // on look: the selected chip
    Action& group(int index);        // the profile's groups
    Action& groupRemove(int index);  // reel: right press on a group
    Action& random(int index);       // the profile's random picks
    BoardCommand& doubleCommand() { return m_double; }
    BoardCommand& clearCommand() { return m_clear; }
    BoardCommand& repeatCommand() { return m_repeat; }
    BoardCommand& betCommand() { return m_bet; }
    BoardCommand& oddCommand() { return m_odd; }  // the first two groups' show/hide state
    BoardCommand& evenCommand() { return m_even; }
    Toggle& brush() { return m_brushToggle; }
    TextValue& balanceText() { return m_balanceText; }
    TextValue& totalBetText() { return m_totalBetText; }
    TextValue& totalWinText() { return m_totalWinText; }

signals:
    // After any change of stakes, totals, chip or pricing.
    void changed();
    void positionChanged(int index);
    // Reel: the Clear control was pressed; the advance-draw page closes, whatever the total.
    void advancePageCloseRequested();
    // Reel: advance pricing ended (Clear, a reset, Current); the page's selection empties.
    void advancePricingEnded();

private:
    struct Rules;
    enum class Refusal { ShortBalance, PositionLimit };

    bool addChip(int position);  // the add-chip rule, in either pricing; true when placed
    void takeOffLast(int position);
    void emptyPositions();
    void endAdvancePricing();
    void refuse(Refusal refusal);
    void play(std::optional<SoundRole> role);
    int drawsPriced() const;
    bool repeatAvailable() const;
    void afterChange();
    // The wheel's "top up" banner gives way to the betting banner: the low-balance pop-up was
    // dismissed, or the board changed.
    void topUpGivesWay();  // displays, show rules, command states, changed()
    void writeTotals();
    void writePosition(int position);
    void applyShowRules();
    void refreshCommandStates();
    void showChipSelection();

    Context m_context;
    std::unique_ptr<const Rules> m_rules;
    QList<BetPosition> m_positions;
    Points m_coinValue;
    Points m_previousTotal;
    Points m_winAmount;
    Points m_stakesAtTopUp;  // the board's stakes when the top-up banner went up
    bool m_brushMode = false;
    bool m_armed = false;
    bool m_advance = false;
    int m_sentDraws = 0;  // priced draws a purchase request carries
    QStringList m_advanceDraws;
    std::vector<std::unique_ptr<PositionControl>> m_positionControls;
    std::vector<std::unique_ptr<Toggle>> m_chipControls;
    std::vector<std::unique_ptr<Action>> m_groupControls;
    std::vector<std::unique_ptr<Action>> m_groupRemoveControls;
    std::vector<std::unique_ptr<Action>> m_randomControls;
    BoardCommand m_double;
    BoardCommand m_clear;
    BoardCommand m_repeat;
    BoardCommand m_bet;
    BoardCommand m_odd;
    BoardCommand m_even;
    Toggle m_brushToggle;
    TextValue m_balanceText;
    TextValue m_totalBetText;
    TextValue m_totalWinText;
};

}  // namespace velmora
