#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "base/LeaveReason.h"
#include "engine/MoneyLedger.h"
#include "engine/RoundContext.h"
#include "engine/RoundMessages.h"

namespace velmora {

class BettingBoard;
class PrinterNotice;
class Reply;
class TextValue;
struct GameProfile;
struct RequestOutcome;

// The ticket purchase of one game screen: the Bet button and the automatic purchase, the request
// "/game/playbet" with the advance chain (one ticket per advance draw, each sent when the one
// before is accepted), the reply with its texts, its money and its refusals, and the print of an
// accepted ticket. At most one purchase is in flight; a reply acts only in the visit it was sent
// in, while the game's screen is shown.
class TicketPurchase {
public:
    // What it uses of the round it buys for.
    struct Round {
        MoneyLedger& money;
        BettingBoard& board;
        RoundMessages& messages;
        PrinterNotice& printerNotice;
        const TextValue& nextDraw;  // the next-draw time as the screen shows it
    };
    // What it asks of the round.
    struct Hooks {
        std::function<bool()> shown;           // the game's screen, in its current visit
        std::function<quint64()> round;        // completed rounds: a draw since tells apart
        std::function<bool()> drawInProgress;  // the draw's presentation will reopen the board
        std::function<void(RoundMessage, const QString&)> say;  // the ticket id goes with some
        std::function<void()> disableBetting;
        std::function<void(bool)> resetBoard;  // keep-win; the presentation's share with it
        std::function<void()> reopen;          // betting again when the round has time left
        std::function<void()> fetchResult;     // a fresh budget of tries, and a request now
        std::function<void()> balanceChanged;  // the ledger's balance moved
        std::function<void(LeaveReason, const QString&)> close;  // the server's text, if any
        std::function<void(const QString&)> loginRequired;       // the session is over
        std::function<void()> saleUncertain;  // no reply: the ticket may have been sold
    };

    TicketPurchase(RoundContext& context, const GameProfile& profile, Round round, Hooks hooks);
    ~TicketPurchase();

    // From sending a purchase until its reply or its failure.
    bool inFlight() const { return m_inFlight; }
    // The Bet button.
    void buy();
    // The round clock's purchase at the game's second, under the game's condition.
    void autoBuy();
    // The screen's set-up: nothing in flight; a reply of an earlier visit is dropped.
    void setUp(VisitId visit);

private:
    struct Purchase;
    void start();
    void startOrdinary();
    void startAdvance();
    void send(std::shared_ptr<Purchase> purchase);
    void handle(VisitId visit, std::shared_ptr<Purchase> purchase, const RequestOutcome& outcome);
    void accept(const Reply& reply, std::shared_ptr<Purchase> purchase);
    void refuse(const Reply& reply, std::shared_ptr<Purchase> purchase);
    bool rememberBought(const Purchase& purchase);
    void takeBoughtOffTheBoard(bool boardHoldsIt, bool drawMeanwhile);
    void reopenAfterPurchase(const Purchase& purchase, bool drawMeanwhile);
    void showMoney();
    void print(const Reply& reply);
    void expired();
    int secondsRemaining() const;

    RoundContext& m_context;
    const GameProfile& m_profile;
    Round m_round;
    Hooks m_hooks;
    VisitId m_visit = 0;
    bool m_inFlight = false;
};

}  // namespace velmora
