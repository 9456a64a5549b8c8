#include "engine/TicketPurchase.h"

#include <QJsonArray>
#include <QStringList>
#include <optional>

#include "base/GameProfile.h"
#include "base/Session.h"
#include "engine/BettingBoard.h"
#include "engine/GameReply.h"
#include "engine/GameRoundState.h"
#include "net/Reply.h"
#include "net/ServerClient.h"
#include "platform/SoundBoard.h"
#include "tickets/PrinterNotice.h"
#include "tickets/TicketPrinter.h"

namespace velmora {

// The purchase a Bet press or the automatic purchase started. An advance chain keeps its own copy
// of the stakes and the draws still to buy, so nothing done to the board meanwhile changes what
// the chain sends.
struct TicketPurchase::Purchase {
    QList<Points> stakes;
    Points total;
    QStringList draws;  // advance: still to buy, first is in flight
    bool advance = false;
    quint64 round = 0;                 // completed rounds when sent
    MoneyLedger::Sequence ticket = 0;  // the ticket in flight, in the money ledger
    bool onBoard = false;              // the board held what the request carries when sent
};

TicketPurchase::TicketPurchase(RoundContext& context, const GameProfile& profile, Round round,
                               Hooks hooks)
    : m_context(context), m_profile(profile), m_round(round), m_hooks(std::move(hooks)) {}

TicketPurchase::~TicketPurchase() = default;

void TicketPurchase::setUp(VisitId visit) {
    m_visit = visit;
    m_inFlight = false;
}

int TicketPurchase::secondsRemaining() const {
    return m_context.state.secondsLeft;
}

void TicketPurchase::buy() {
    if (m_profile.betNeedsActiveState && !m_round.board.betCommand().isOn())
        return;
    start();
}

void TicketPurchase::autoBuy() {
    if (m_inFlight || m_round.board.stakes() < kMinimumTicketTotal)
        return;
    const SettingsFlags& flags = m_context.settings;
    const bool wanted = m_profile.autoBuyCondition == GameProfile::AutoBuyCondition::PrintOff
                            ? !flags.printEnabled
                            : flags.autoBetEnabled;
    if (wanted)
        start();
}

void TicketPurchase::start() {
    const BettingBoard& board = m_round.board;
    // With advance draws chosen, one ticket for each in turn.
    if (m_profile.advanceDraws && board.advanceMode() == BettingBoard::AdvanceMode::Advance &&
        !board.advanceDraws().isEmpty())
        startAdvance();
    else
        startOrdinary();
}

void TicketPurchase::startOrdinary() {
    const Points total = m_round.board.totalBet();
    if (total < kMinimumTicketTotal) {
        m_hooks.say(RoundMessage::MinimumStake, QString());
        if (m_profile.minimumStakeSound)
            m_context.sounds.play(SoundRole::PlaceYourBets);
        return;
    }
    // The game that has words for a balance below 0 refuses to buy on it.
    if (!m_profile.texts.balanceLow.isEmpty() && m_round.money.balance() < Points()) {
        m_hooks.say(RoundMessage::BalanceLow, QString());
        return;
    }
    if (m_inFlight)
        return;
    auto purchase = std::make_shared<Purchase>();
    purchase->stakes = m_round.board.betList();
    purchase->total = total;
    send(purchase);
}

void TicketPurchase::startAdvance() {
    auto chain = std::make_shared<Purchase>();
    chain->advance = true;
    chain->stakes = m_round.board.betList();
    chain->total = m_round.board.stakes();
    chain->draws = m_round.board.advanceDraws();
    send(chain);
}

void TicketPurchase::send(std::shared_ptr<Purchase> purchase) {
    if (m_inFlight)
        return;
    if (purchase->total < kMinimumTicketTotal) {
        m_hooks.say(RoundMessage::MinimumStake, QString());
        return;
    }
    BettingBoard& board = m_round.board;
    MoneyLedger& money = m_round.money;
    if (m_profile.hasInfoLine())
        m_round.messages.infoLine.clear();
    m_inFlight = true;
    m_hooks.disableBetting();
    purchase->round = m_hooks.round();
    // The stakes leave the board's unbought share as the ledger takes the ticket, so no balance
    // is written with them counted twice or not at all.
    purchase->onBoard =
        board.betList() == purchase->stakes &&
        (!purchase->advance || (board.advanceMode() == BettingBoard::AdvanceMode::Advance &&
                                !board.advanceDraws().isEmpty() &&
                                board.advanceDraws().first() == purchase->draws.first()));
    purchase->ticket = money.ticketSent(purchase->total);
    if (purchase->onBoard)
        board.markSent();
    m_hooks.balanceChanged();

    QJsonArray bets;
    bool house = !purchase->stakes.isEmpty();
    for (const Points stake : purchase->stakes) {
        bets.append(stake.toDouble());
        house = house && stake > Points();
    }
    // The balance the server should hold once this ticket's stake is paid: later links of a
    // chain are not bought yet.
    const Points balanceAfter = money.serverBalance();
    FormFields fields = FormFields::forGame(Endpoint::PlayBet, m_context.session, m_profile.gameId);
    fields.add(QStringLiteral("print_stat"), m_context.settings.autoClaimEnabled ? 2 : 1)
        .add(QStringLiteral("bet_values"), bets)
        .add(QStringLiteral("current_balance"), balanceAfter)
        .add(QStringLiteral("total_bet"), purchase->total)
        .add(QStringLiteral("house"), house);
    if (m_profile.advanceDraws) {
        const auto mode = purchase->advance ? BettingBoard::AdvanceMode::Advance
                                            : BettingBoard::AdvanceMode::Normal;
        fields.add(QStringLiteral("advance_draw"),
                   purchase->advance ? purchase->draws.first() : m_round.nextDraw.text());
        fields.add(QStringLiteral("advanceVarbl"), int(mode));
    }
    const VisitId visit = m_visit;
    m_context.client.post(Endpoint::PlayBet, isSecureFor(Endpoint::PlayBet, m_profile.gameId),
                          std::nullopt, fields,
                          [this, visit, purchase](const RequestOutcome& outcome) {
                              handle(visit, purchase, outcome);
                          });
}

void TicketPurchase::handle(VisitId visit, std::shared_ptr<Purchase> purchase,
                            const RequestOutcome& outcome) {
    // Told even after the screen was left: the sale is as uncertain then.
    if (outcome.kind == RequestOutcome::Kind::NetworkError)
        m_hooks.saleUncertain();
    if (visit != m_visit)
        return;
    m_inFlight = false;
    if (!m_hooks.shown())
        return;
    // Not bought as far as this screen knows (a lost one is told), and the screen closes.
    const auto notBoughtCloses = [this, purchase](LeaveReason reason) {
        m_round.money.ticketNotBought(purchase->ticket);
        m_hooks.close(reason, QString());
    };
    const std::optional<Reply> reply = readGameReply(outcome, NoReply::Closes, notBoughtCloses);
    if (!reply)
        return;
    switch (reply->status()) {
        case Reply::Status::True:
            accept(*reply, purchase);
            return;
        case Reply::Status::False:
            refuse(*reply, purchase);
            return;
        default:
            notBoughtCloses(LeaveReason::UnreadableReply);
            return;
    }
}

void TicketPurchase::accept(const Reply& reply, std::shared_ptr<Purchase> purchase) {
    BettingBoard& board = m_round.board;
    MoneyLedger& money = m_round.money;
    m_context.sounds.play(SoundRole::TicketAccepted);
    const QString id = Reply::displayText(reply.value(QStringLiteral("unique_id")));
    m_hooks.say(RoundMessage::Accepted, id);
    // The horse race marks the horses bet on.
    if (!m_profile.ticketKeys.horseBets.isEmpty()) {
        if (const std::optional<QStringList> bets =
                reply.textList(QString(m_profile.ticketKeys.horseBets)))
            m_context.state.setHorseBets(*bets);
    }

    const bool drawMeanwhile = purchase->round != m_hooks.round();
    if (purchase->advance) {
        // Each ticket of the chain may come with the server's credit after it; the draw it paid
        // for leaves the pricing in the same step, so the balance is written once, right.
        if (const std::optional<Points> credit = reply.points(QStringLiteral("credit")))
            money.takeCredit(*credit, purchase->ticket);
        money.ticketBought(purchase->ticket);
        if (purchase->onBoard && board.advanceMode() == BettingBoard::AdvanceMode::Advance &&
            !board.advanceDraws().isEmpty() &&
            board.advanceDraws().first() == purchase->draws.first())
            board.dropFirstAdvanceDraw();
        showMoney();
        print(reply);
        purchase->draws.removeFirst();
        if (!purchase->draws.isEmpty() && m_hooks.shown()) {
            send(purchase);
            return;
        }
        takeBoughtOffTheBoard(rememberBought(*purchase), drawMeanwhile);
    } else {
        const bool boardHoldsIt = rememberBought(*purchase);
        // Paid: the ledger keeps it until a credit asked for after it comes back.
        money.ticketBought(purchase->ticket);
        takeBoughtOffTheBoard(boardHoldsIt, drawMeanwhile);
    }
    reopenAfterPurchase(*purchase, drawMeanwhile);
    if (!purchase->advance)
        print(reply);
}

bool TicketPurchase::rememberBought(const Purchase& purchase) {
    // The board still holds what was sent unless the draw has reset it meanwhile.
    const bool boardHoldsIt = m_round.board.betList() == purchase.stakes;
    if (boardHoldsIt)
        m_round.board.rememberForRepeat();
    return boardHoldsIt;
}

void TicketPurchase::takeBoughtOffTheBoard(bool boardHoldsIt, bool drawMeanwhile) {
    // Called once the credit has taken the reply in: the stakes leave the board in the same step,
    // so the balance is never written with them counted twice.
    if (m_hooks.drawInProgress() || drawMeanwhile) {
        // Bought for a round whose draw has come: the stakes leave the board as a reset takes
        // them, which keeps the win shown and the chip selected (Clear's extras are Clear's);
        // the presentation resets and reopens the board.
        if (boardHoldsIt)
            m_round.board.resetBoard(true);
    } else {
        m_hooks.resetBoard(false);
    }
    showMoney();
}

void TicketPurchase::reopenAfterPurchase(const Purchase& purchase, bool drawMeanwhile) {
    if (m_hooks.drawInProgress())
        return;  // the presentation reopens the board
    if (secondsRemaining() >= RoundTimes::kReopenMinimumSeconds)
        m_hooks.reopen();
    else if (!drawMeanwhile && m_profile.lateTicketFetchesResult && !purchase.advance &&
             secondsRemaining() <= RoundTimes::kFirstResultSecond)
        m_hooks.fetchResult();
}

void TicketPurchase::refuse(const Reply& reply, std::shared_ptr<Purchase> purchase) {
    BettingBoard& board = m_round.board;
    MoneyLedger& money = m_round.money;
    const QString msg = reply.text(QStringLiteral("msg")).value_or(QString());
    // The refusal's credit comes first: it is the server's after the refused ticket, so the
    // ticket leaves the ledger without the balance moving meanwhile.
    const auto notBought = [&](bool withCredit) {
        if (withCredit) {
            if (const std::optional<Points> credit =
                    reply.points(QString(m_profile.ticketKeys.refusalCredit)))
                money.takeCredit(*credit, purchase->ticket);
        }
        money.ticketNotBought(purchase->ticket);
    };
    if (msg == QLatin1StringView("Expired")) {
        notBought(false);
        expired();
        return;
    }
    if (purchase->advance) {
        // A chain broken midway: the tickets bought stand, the rest is not bought.
        notBought(false);
        m_hooks.close(LeaveReason::AdvanceChainBroken, QString());
        return;
    }
    const bool drawMeanwhile = purchase->round != m_hooks.round();
    switch (m_profile.purchaseRefusal) {
        case GameProfile::PurchaseRefusal::StakesStay:
            if (msg == QLatin1StringView("win_exists")) {
                notBought(false);
                m_hooks.close(LeaveReason::DrawAlreadyMade, QString());
                return;
            }
            // The stakes stay on the board, unbought again; betting stays closed until the draw
            // resets it.
            notBought(true);
            if (purchase->onBoard && board.betList() == purchase->stakes)
                board.markReturned();
            showMoney();
            m_hooks.disableBetting();
            // The draw presented while this purchase was out could not reopen the board: it
            // opens now, time permitting, or stays closed for the whole next round.
            if (drawMeanwhile && !m_hooks.drawInProgress())
                m_hooks.reopen();
            else if (secondsRemaining() <= RoundTimes::kFirstResultSecond)
                m_hooks.fetchResult();
            return;
        case GameProfile::PurchaseRefusal::ResetOnBalanceError:
            if (msg != QLatin1StringView("balance error")) {
                notBought(false);
                m_hooks.close(LeaveReason::TicketRefused, msg);
                return;
            }
            notBought(true);
            m_hooks.say(RoundMessage::RefusedForBalance, QString());
            takeBoughtOffTheBoard(rememberBought(*purchase), drawMeanwhile);
            m_hooks.reopen();
            return;
    }
}

void TicketPurchase::showMoney() {
    m_round.board.refreshDisplays();
    m_hooks.balanceChanged();
}

void TicketPurchase::print(const Reply& reply) {
    if (!m_context.settings.printEnabled)
        return;
    const Session& session = m_context.session;
    const PrintOutcome outcome = m_context.printer.printPurchasedTicket(
        m_profile, session.gameUser.value_or(QString()), session.gameCount,
        reply.value(QStringLiteral("unique_id")), reply.value(QStringLiteral("playdetails")),
        reply.value(QStringLiteral("drawtime")), reply.value(QStringLiteral("bettime")),
        reply.value(QStringLiteral("totalbet")));
    // The operation's own text stays; the printer's notice has its own line.
    m_round.printerNotice.show(outcome);
}

void TicketPurchase::expired() {
    m_context.state.stopClock();
    m_hooks.disableBetting();
    // Leaving runs the close sequence; the login screen ends the session.
    m_hooks.loginRequired(leaveReasonText(LeaveReason::SessionExpired, m_profile.displayName));
}

}  // namespace velmora
