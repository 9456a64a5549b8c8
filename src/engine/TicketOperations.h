#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "base/Controls.h"
#include "engine/MoneyLedger.h"
#include "engine/OutcomeNotice.h"
#include "engine/RoundContext.h"
#include "platform/Scheduler.h"

namespace velmora {

class GameRound;
class Reply;
struct GameProfile;
struct PrintOutcome;
struct RequestOutcome;

// The operations on tickets already sold, for one game screen: reprint, claim, claim all and
// cancel. Each sends one request; its reply acts only in the visit it was sent in.
//
// One operation at a time: while any of the four is out, the others do nothing, so a cancel
// pressed twice cannot report "failed" over a ticket that was cancelled and two overlapping
// replies cannot leave the older credit shown. A claim, claim all or cancel also holds the
// screen's close and switch icons until its reply is handled.
class TicketOperations : public QObject {
    Q_OBJECT
public:
    enum class Kind { None, Reprint, Claim, ClaimAll, Cancel };
    Q_ENUM(Kind)

    TicketOperations(RoundContext context, std::optional<QString>& selectedTicket, GameRound& round,
                     QObject* parent = nullptr);
    ~TicketOperations() override;

    // Each returns whether its request was sent: not while another operation is out, nor when
    // the game's screen is not the one shown.
    bool reprintTicket(const QString& ticketId);
    bool claimTicket(const QString& ticketId);
    bool claimAllTickets();
    bool cancelTicket(const QString& ticketId);

    Kind pending() const { return m_pending; }
    bool isBusy() const { return m_pending != Kind::None; }

    // The screen's set-up and the close sequence's timer step.
    void setUp(VisitId visit);
    void leave();

    // The ticket history page's message line.
    TextValue& historyMessage() { return m_historyMessage; }
    // The history page sets this: its list is fetched again for its current page and view after
    // a claim, a claim all or a cancel went through.
    void setHistoryRefetch(std::function<void()> refetch) { m_refetch = std::move(refetch); }

    // The history page's buttons, acting on the shell's selected ticket. Reprint answers except
    // while an operation is out; claim, cancel and claim all also only while betting is open.
    Action& historyReprint() { return m_historyReprint; }
    Action& historyClaim() { return m_historyClaim; }
    Action& historyCancel() { return m_historyCancel; }
    Action& historyClaimAll() { return m_historyClaimAll; }

    // Reel: the claim pop-up with the reply's won points, shown for two seconds after a claim.
    Visibility& claimPopup() { return m_claimPopup; }
    TextValue& claimPopupAmount() { return m_claimPopupAmount; }

    static inline const QString kReprinted = QStringLiteral("Ticket Reprinted Successfully");
    static inline const QString kReprintFailed = QStringLiteral(" Ticket Reprint failed !");
    static inline const QString kWinAdded = QStringLiteral("Win Added Successfully");
    static inline const QString kCancelled = QStringLiteral("Ticket Cancelled Successfully");
    static inline const QString kCancelFailed = QStringLiteral("Ticket Cancel failed.");
    static constexpr Millis kClaimPopupTime{2000};

signals:
    void busyChanged(bool busy);
    // A claim, claim all or cancel was sent and no reply came: it may have been carried out.
    void outcomeUnknown(UncertainOperation operation);

private:
    bool send(Kind kind, const QString& ticketId);
    void handle(Kind kind, quint64 hold, MoneyLedger::Sequence sent, const RequestOutcome& outcome);
    void finish(quint64 hold);
    void reportUnknown(Kind kind);
    void rearm();
    void runOnSelected(bool (TicketOperations::*operation)(const QString&));

    void reprinted(const Reply& reply);
    void claimed(const Reply& reply, MoneyLedger::Sequence sent);
    void claimRefused(const Reply& reply);
    void showClaimPopup(const Reply& reply);
    void claimedAll(const Reply& reply, MoneyLedger::Sequence sent);
    void claimAllRefused(const Reply& reply);
    void cancelled(const Reply& reply, MoneyLedger::Sequence sent);
    void cancelRefused();

    // The balance follows the server's credit in key, when the reply carries one; sent: when its
    // request was sent.
    void takeCredit(const Reply& reply, const QString& key, MoneyLedger::Sequence sent);
    void refetchHistory();
    // The printer's notice beside the operation's own message, which stays as it is.
    void showPrintOutcome(const QString& what, const PrintOutcome& outcome);
    // The game's own message place for a claim's text.
    void showOnGame(const QString& text, bool banner, MessageTone tone);

    RoundContext m_context;
    std::optional<QString>& m_selectedTicket;
    GameRound& m_round;
    const GameProfile& m_profile;
    VisitId m_visit = 0;
    Kind m_pending = Kind::None;
    std::function<void()> m_refetch;

    TextValue m_historyMessage;
    Action m_historyReprint;
    Action m_historyClaim;
    Action m_historyCancel;
    Action m_historyClaimAll;
    Visibility m_claimPopup;
    TextValue m_claimPopupAmount;
    TimerHandle m_claimPopupTimer;
};

}  // namespace velmora
