/*
 * Carries a ticket operation from a button or call to its result. The public methods go through
 * send(), which marks the operation pending, posts the request and ties the reply to the visit
 * given by setUp(); handle() then frees the operation and passes the reply to the routine for its
 * kind and status. Accepted claims and cancels hand the reply's credit to the round and refetch
 * the history. m_pending is the lock the four operations share, and rearm() derives the buttons
 * from it, so a change of m_pending needs a rearm() after it.
 */
#include "engine/TicketOperations.h"

#include "base/GameProfile.h"
#include "base/Session.h"
#include "engine/GameReply.h"
#include "engine/GameRound.h"
#include "engine/GameRoundState.h"
#include "net/Reply.h"
#include "net/ServerClient.h"
#include "platform/PrintService.h"
#include "tickets/TicketPrinter.h"

namespace velmora {

namespace {

Endpoint endpointOf(TicketOperations::Kind kind) {
    switch (kind) {
        case TicketOperations::Kind::Reprint:
            return Endpoint::PrintBet;
        case TicketOperations::Kind::Claim:
            return Endpoint::ClaimBet;
        case TicketOperations::Kind::ClaimAll:
            return Endpoint::ClaimAllBet;
        case TicketOperations::Kind::Cancel:
        case TicketOperations::Kind::None:
            break;
    }
    return Endpoint::DeleteBet;
}

QLatin1StringView nameOf(TicketOperations::Kind kind) {
    switch (kind) {
        case TicketOperations::Kind::Reprint:
            return QLatin1StringView("reprint");
        case TicketOperations::Kind::Claim:
            return QLatin1StringView("claim");
        case TicketOperations::Kind::ClaimAll:
            return QLatin1StringView("claim all");
        case TicketOperations::Kind::Cancel:
            return QLatin1StringView("cancel");
        case TicketOperations::Kind::None:
            break;
    }
    return QLatin1StringView("none");
}

// Only these keep the screen from closing: their replies move the balance.
bool holdsScreen(TicketOperations::Kind kind) {
    return kind != TicketOperations::Kind::Reprint;
}

}  // namespace

TicketOperations::TicketOperations(RoundContext context, std::optional<QString>& selectedTicket,
                                   GameRound& round, QObject* parent)
    : QObject(parent),
      m_context(std::move(context)),
      m_selectedTicket(selectedTicket),
      m_round(round),
      m_profile(round.profile()) {
    connect(&m_round.ticketOperations(), &Visibility::shownChanged, this, &TicketOperations::rearm);
    // The connection reports later changes only; this call sets the buttons for the visibility the
    // round has now. The round, its profile and the selected ticket are kept by reference and must
    // outlive this object.
    rearm();
}

TicketOperations::~TicketOperations() = default;

void TicketOperations::setUp(VisitId visit) {
    m_visit = visit;
    // A request of an earlier visit is dropped when it comes back; it holds nothing here.
    const bool wasBusy = isBusy();
    // The guard in send() keeps the old visit's reply from reaching finish(), so the pending mark
    // has to be cleared here; otherwise isBusy() would stay true and block the new visit's
    // operations.
    m_pending = Kind::None;
    m_historyMessage.clear();
    m_claimPopupTimer.cancel();
    m_claimPopup.hide();
    m_claimPopupAmount.clear();
    rearm();
    if (wasBusy)
        emit busyChanged(false);
}

// A request still out stays pending: only the pop-up and its timer end here, and a reply that
// comes while the visit is still current is handled as usual.
void TicketOperations::leave() {
    m_claimPopupTimer.cancel();
    m_claimPopup.hide();
}

// Sets the four buttons from two inputs, the pending operation and whether the round's
// ticketOperations() is shown. While an operation is out, none answers; when idle, reprint answers
// in both cases and the other three follow the visibility.
void TicketOperations::rearm() {
    if (isBusy()) {
        m_historyReprint.disarm();
        m_historyClaim.disarm();
        m_historyCancel.disarm();
        m_historyClaimAll.disarm();
        return;
    }
    m_historyReprint.arm([this] { runOnSelected(&TicketOperations::reprintTicket); });
    if (m_round.ticketOperations().isShown()) {
        m_historyClaim.arm([this] { runOnSelected(&TicketOperations::claimTicket); });
        m_historyCancel.arm([this] { runOnSelected(&TicketOperations::cancelTicket); });
        m_historyClaimAll.arm([this] {
            m_historyMessage.clear();
            claimAllTickets();
        });
    } else {
        m_historyClaim.disarm();
        m_historyCancel.disarm();
        m_historyClaimAll.disarm();
    }
}

void TicketOperations::runOnSelected(bool (TicketOperations::*operation)(const QString&)) {
    // The ticket is read when the button is pressed, not when it was armed, so a later selection
    // counts. With none selected the old message stays; otherwise it is cleared before the
    // request, even if send() then refuses it.
    const std::optional<QString>& selected = m_selectedTicket;
    if (!selected)
        return;
    m_historyMessage.clear();
    (this->*operation)(*selected);
}

bool TicketOperations::reprintTicket(const QString& ticketId) {
    return send(Kind::Reprint, ticketId);
}

bool TicketOperations::claimTicket(const QString& ticketId) {
    return send(Kind::Claim, ticketId);
}

bool TicketOperations::claimAllTickets() {
    return send(Kind::ClaimAll, QString());
}

bool TicketOperations::cancelTicket(const QString& ticketId) {
    return send(Kind::Cancel, ticketId);
}

bool TicketOperations::send(Kind kind, const QString& ticketId) {
    if (isBusy() || !m_round.shown() || !m_context.visits.isCurrent(m_visit))
        return false;
    const Session& session = m_context.session;
    const Endpoint endpoint = endpointOf(kind);
    FormFields fields = FormFields::forGame(endpoint, session, m_profile.gameId);
    if (kind != Kind::ClaimAll)
        fields.add(QStringLiteral("unique_id"), ticketId);

    // The mark comes before rearm(), which reads it, and before busyChanged(), so a listener that
    // starts another operation at once is turned down. Hold 0 stands for no hold: a reprint takes
    // none, and finish() then skips endHold().
    m_pending = kind;
    const quint64 hold = holdsScreen(kind) ? m_round.beginHold() : 0;
    rearm();
    emit busyChanged(true);
    // Its credit, if it brings one, counts what the server had been sent up to now.
    const MoneyLedger::Sequence sent = m_round.money().send();
    // Two layers: the inner handler is bound to the visit, while the outer callback passed to
    // post() is not, so an unknown outcome is reported even when the guard then drops the reply.
    auto handler = m_context.visits.guard(
        m_visit,
        std::function<void(const RequestOutcome&)>(
            [this, kind, hold, sent](const RequestOutcome& o) { handle(kind, hold, sent, o); }));
    m_context.client.post(endpoint, isSecureFor(endpoint, m_profile.gameId), std::nullopt, fields,
                          [this, kind, handler](const RequestOutcome& outcome) {
                              // Told even after the screen was left: it is as uncertain then.
                              if (outcome.kind == RequestOutcome::Kind::NetworkError)
                                  reportUnknown(kind);
                              handler(outcome);
                          });
    return true;
}

// The kind comes from the request's own capture rather than m_pending, which by now may describe
// an operation of a later visit.
void TicketOperations::reportUnknown(Kind kind) {
    switch (kind) {
        case Kind::Claim:
            emit outcomeUnknown(UncertainOperation::Claim);
            return;
        case Kind::ClaimAll:
            emit outcomeUnknown(UncertainOperation::ClaimAll);
            return;
        case Kind::Cancel:
            emit outcomeUnknown(UncertainOperation::Cancel);
            return;
        case Kind::Reprint:
        case Kind::None:
            return;  // a reprint moves no money
    }
}

// m_pending is cleared before rearm(), which would otherwise disarm the buttons again, and
// busyChanged() follows once they answer.
void TicketOperations::finish(quint64 hold) {
    if (hold != 0)
        m_round.endHold(hold);
    m_pending = Kind::None;
    rearm();
    emit busyChanged(false);
}

void TicketOperations::handle(Kind kind, quint64 hold, MoneyLedger::Sequence sent,
                              const RequestOutcome& outcome) {
    // Freeing comes first because several paths below return early, such as a reply that cannot be
    // read; the buttons and the hold are then already released.
    finish(hold);
    // The credit after a claim without a reply is unknown: the game closes rather than show a
    // balance that may be wrong. A reprint or a cancel may simply be tried again.
    const NoReply noReply =
        kind == Kind::Claim || kind == Kind::ClaimAll ? NoReply::Closes : NoReply::Handled;
    const std::optional<Reply> reply =
        readGameReply(outcome, noReply, [this, kind](LeaveReason reason) {
            qCInfo(lcEngine).noquote() << nameOf(kind) << "reply of game" << m_profile.gameId
                                       << "missing or not JSON; the game closes";
            m_round.closeGame(reason);
        });
    if (!reply)
        return;
    const bool accepted = reply->status() == Reply::Status::True;
    switch (kind) {
        case Kind::Reprint:
            if (accepted)
                reprinted(*reply);
            else
                m_historyMessage.setText(kReprintFailed, MessageTone::Error);
            return;
        case Kind::Claim:
            if (accepted)
                claimed(*reply, sent);
            else
                claimRefused(*reply);
            // A refused claim brings up the pop-up as well. The screen is checked again here
            // because send() looked at it only before the request.
            if (m_profile.screen == Screen::ReelGame && m_round.shown())
                showClaimPopup(*reply);
            return;
        case Kind::ClaimAll:
            if (accepted)
                claimedAll(*reply, sent);
            else
                claimAllRefused(*reply);
            return;
        case Kind::Cancel:
            if (accepted)
                cancelled(*reply, sent);
            else
                cancelRefused();
            return;
        case Kind::None:
            return;
    }
}

// ---------------------------------------------------------------------------------------------
// Reprint

void TicketOperations::reprinted(const Reply& reply) {
    const bool wheel = m_profile.screen == Screen::WheelGame;
    // The horse race reprints whatever the Print toggle says and reports it at once.
    const bool always = m_profile.screen == Screen::HorseRaceGame;
    if (always)
        m_historyMessage.setText(kReprinted, MessageTone::Positive);
    // With printing off the other games end here without paper or message, so a reprint started
    // from the history page leaves the line empty. With it on, the success text waits for
    // outcome.printed.
    if (!always && !m_context.settings.printEnabled)
        return;
    const Session& session = m_context.session;
    // The wheel's replies spell these keys with an underscore, the others without: the draw time
    // is draw_time on the wheel and drawtime on the reel.
    const auto field = [&reply](const char* wheelKey, const char* otherKey, bool isWheel) {
        return reply.value(QString::fromLatin1(isWheel ? wheelKey : otherKey));
    };
    const PrintOutcome outcome = m_context.printer.printPurchasedTicket(
        m_profile, session.gameUser.value_or(QString()), session.gameCount,
        reply.value(QStringLiteral("unique_id")), reply.value(QStringLiteral("playdetails")),
        field("draw_time", "drawtime", wheel), field("bet_time", "bettime", wheel),
        field("total_bet", "totalbet", wheel));
    showPrintOutcome(QStringLiteral("reprinted ticket"), outcome);
    // Success is only claimed over paper.
    if (!always && outcome.printed)
        m_historyMessage.setText(kReprinted, MessageTone::Positive);
}

// ---------------------------------------------------------------------------------------------
// Claim

void TicketOperations::showOnGame(const QString& text, bool banner, MessageTone tone) {
    RoundMessages& messages = m_round.messages();
    // A wheel text lands on the info line and, when banner is set, also plays as the dynamic
    // state; a refused claim passes false and stays off the banner. The banner takes no tone.
    switch (m_profile.screen) {
        case Screen::WheelGame:
            messages.infoLine.setText(text, tone);
            if (banner)
                messages.banner.play(BannerState::Dynamic, text);
            break;
        case Screen::HorseRaceGame:
            messages.box.show(text, tone);
            break;
        default:
            messages.infoLine.setText(text, tone);
            break;
    }
}

void TicketOperations::claimed(const Reply& reply, MoneyLedger::Sequence sent) {
    const bool wheel = m_profile.screen == Screen::WheelGame;
    m_historyMessage.setText(kWinAdded, MessageTone::Positive);
    showOnGame(kWinAdded, true, MessageTone::Positive);
    // Balance and history come before the printing check, so switching claim tickets off skips
    // just the paper. The reel's reply carries the new credit as usercredit, the others' as
    // credit.
    takeCredit(reply,
               m_profile.screen == Screen::ReelGame ? QStringLiteral("usercredit")
                                                    : QStringLiteral("credit"),
               sent);
    refetchHistory();
    if (!m_context.settings.printClaimed)
        return;
    // Only the won total and the two times change key with the game; the stake is read as
    // total_bet for all games here.
    const auto field = [&reply, wheel](const char* wheelKey, const char* otherKey) {
        return reply.value(QString::fromLatin1(wheel ? wheelKey : otherKey));
    };
    // The claim ticket's claim time is the reply's ticket time field.
    const PrintOutcome outcome = m_context.printer.printClaimTicket(
        m_profile, m_context.session.gameUser.value_or(QString()),
        reply.value(QStringLiteral("unique_id")), field("total_won", "totalwon"),
        field("draw_time", "drawtime"), field("bet_time", "bettime"),
        reply.value(QStringLiteral("bet_gameplay")), reply.value(QStringLiteral("total_bet")));
    showPrintOutcome(QStringLiteral("claim ticket"), outcome);
}

void TicketOperations::claimRefused(const Reply& reply) {
    // The refusal text is the server's msg; a reply without one empties the line instead of
    // keeping an older message.
    const QString msg = reply.text(QStringLiteral("msg")).value_or(QString());
    m_historyMessage.setText(msg, MessageTone::Error);
    showOnGame(msg, false, MessageTone::Error);
}

void TicketOperations::showClaimPopup(const Reply& reply) {
    // A refused claim carries no won points: the pop-up then shows none won rather than a blank.
    const Points won = reply.points(QStringLiteral("totalwon")).value_or(Points());
    m_claimPopupAmount.setText(m_profile.formatMoney(won));
    m_claimPopup.show();
    // The hiding is bound to the visit, and setUp() and leave() also cancel the timer and hide the
    // pop-up, so an old timer cannot cut short a pop-up of a later visit.
    m_claimPopupTimer = m_context.scheduler.once(
        kClaimPopupTime, m_context.visits.guard(m_visit, [this] { m_claimPopup.hide(); }));
}

// ---------------------------------------------------------------------------------------------
// Claim all

void TicketOperations::claimedAll(const Reply& reply, MoneyLedger::Sequence sent) {
    m_historyMessage.setText(kWinAdded, MessageTone::Positive);
    // Outside the horse race, the success text shows on the history page alone. A refusal goes the
    // other way round: claimAllRefused() writes the info line of the other games and leaves the
    // horse race's box alone.
    if (m_profile.screen == Screen::HorseRaceGame)
        m_round.messages().box.show(kWinAdded, MessageTone::Positive);
    takeCredit(reply, QStringLiteral("credit"), sent);
    refetchHistory();
}

void TicketOperations::claimAllRefused(const Reply& reply) {
    const QString msg = reply.text(QStringLiteral("msg")).value_or(QString());
    m_historyMessage.setText(msg, MessageTone::Error);
    if (m_profile.screen != Screen::HorseRaceGame)
        m_round.messages().infoLine.setText(msg, MessageTone::Error);
}

// ---------------------------------------------------------------------------------------------
// Cancel

void TicketOperations::cancelled(const Reply& reply, MoneyLedger::Sequence sent) {
    const bool horse = m_profile.screen == Screen::HorseRaceGame;
    m_historyMessage.setText(kCancelled, MessageTone::Positive);
    takeCredit(reply, horse ? QStringLiteral("usercredit") : QStringLiteral("newcredit"), sent);
    refetchHistory();
    if (horse) {
        // The horse race's bets are replaced by the list in the reply; when the reply has none,
        // this step leaves the state as it is.
        if (const std::optional<QStringList> bets =
                reply.textList(QStringLiteral("horserace_bets")))
            m_context.state.setHorseBets(*bets);
    }
    if (!m_context.settings.printCanceled)
        return;
    const PrintOutcome outcome = m_context.printer.printCancelTicket(
        m_profile, m_context.session.gameUser.value_or(QString()),
        reply.value(QStringLiteral("unique_id")), reply.value(QStringLiteral("drawtime")),
        reply.value(QStringLiteral("canceltime")), reply.value(QStringLiteral("totalbet")),
        reply.value(QStringLiteral("cancel_gamepaly")));
    showPrintOutcome(QStringLiteral("cancel ticket"), outcome);
}

void TicketOperations::cancelRefused() {
    // The text is fixed here, unlike a refused claim, which shows the server's msg.
    m_historyMessage.setText(kCancelFailed, MessageTone::Error);
    if (m_profile.screen != Screen::HorseRaceGame)
        m_round.messages().infoLine.setText(kCancelFailed, MessageTone::Error);
}

// ---------------------------------------------------------------------------------------------
// Shared

void TicketOperations::takeCredit(const Reply& reply, const QString& key,
                                  MoneyLedger::Sequence sent) {
    // Without a credit the balance shown stays the last one the server gave.
    if (const std::optional<Points> credit = reply.points(key))
        m_round.takeCredit(*credit, sent);
    else
        qCWarning(lcEngine).noquote() << "ticket reply without" << key << "; balance kept";
}

void TicketOperations::refetchHistory() {
    // The callback is empty until the history page sets it, and an operation can finish without
    // one.
    if (m_refetch)
        m_refetch();
}

void TicketOperations::showPrintOutcome(const QString& what, const PrintOutcome& outcome) {
    m_round.printerNotice().show(outcome);
    if (!outcome.notice.isEmpty())
        qCWarning(lcPrint).noquote() << "printer notice for the" << what << "of game"
                                     << m_profile.gameId << "-" << outcome.notice;
}

}  // namespace velmora
