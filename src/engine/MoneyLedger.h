#pragma once

#include <QList>
#include <QtGlobal>
#include <functional>

#include "base/Points.h"

namespace velmora {

// The money of one game screen, the one place its balance comes from.
//
// It keeps the server's last credit, tagged with the place in the order of sending of the request
// that brought it, and every ticket the server may not count yet: sent (no reply yet) or bought
// (accepted, but no credit asked for after it has come back). The stakes still on the board, which
// no request has carried, come from the board. So:
//
//   balance = credit - tickets the credit does not count - unbought stakes
//
// The server handles a terminal's requests in the order they are sent, so a credit counts every
// ticket sent before or with its request and none sent after it. A reply to an older request never
// overwrites the credit of a newer one, and a ticket is neither paid twice nor left unpaid,
// whatever order the replies come back in.
class MoneyLedger {
public:
    // A request's place in the order of sending: later requests have larger ones.
    using Sequence = quint64;

    // unbought: the stakes on the board that no request has carried yet.
    explicit MoneyLedger(std::function<Points()> unbought);

    // A request that may bring a credit back is being sent now: its place in the order.
    Sequence send() { return ++m_lastSent; }

    // Entering the screen: the start reply's credit; everything of an earlier visit forgotten.
    void reset(Points credit);
    // A reply's credit, from the request sent at `sent`. Dropped (false) when the credit in hand
    // came from a request sent later.
    bool takeCredit(Points credit, Sequence sent);

    // A ticket of `stake` goes out now (its stakes left the board's unbought share): its place.
    Sequence ticketSent(Points stake);
    void ticketBought(Sequence ticket);
    // Refused, or lost without a reply: the server took nothing (a lost one is told apart).
    void ticketNotBought(Sequence ticket);

    Points credit() const { return m_credit; }
    Sequence creditSent() const { return m_creditSent; }
    // The tickets' stakes the credit does not count yet.
    Points outstanding() const;
    // What the server holds once every ticket out or bought is paid: the credit less them.
    Points serverBalance() const { return m_credit - outstanding(); }
    // The balance shown on the game: the server's less the board's unbought stakes.
    Points balance() const;

private:
    struct Ticket {
        Sequence sent = 0;
        Points stake;
        bool bought = false;
    };
    bool counted(const Ticket& ticket) const { return ticket.sent <= m_creditSent; }
    // Bought tickets that the credit counts are paid: nothing more to remember of them.
    void forgetPaid();

    std::function<Points()> m_unbought;
    Points m_credit;
    Sequence m_creditSent = 0;
    Sequence m_lastSent = 0;
    QList<Ticket> m_tickets;
};

}  // namespace velmora
