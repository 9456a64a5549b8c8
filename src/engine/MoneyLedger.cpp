/*
 * Keeps a server credit and the tickets it may not include yet, and works out the balance from
 * both. Sequence numbers from send() decide which credit is newer and which tickets it covers. A
 * ticket leaves the list when it is not bought, when it is both bought and counted, or on reset().
 */
#include "engine/MoneyLedger.h"

#include <algorithm>

namespace velmora {

MoneyLedger::MoneyLedger(std::function<Points()> unbought) : m_unbought(std::move(unbought)) {}

void MoneyLedger::reset(Points credit) {
    m_tickets.clear();
    m_credit = credit;
    // A reply to anything sent before the entry is older than this credit.
    m_creditSent = send();
}

bool MoneyLedger::takeCredit(Points credit, Sequence sent) {
    // An equal sequence passes, so only a credit from an earlier request is dropped.
    if (sent < m_creditSent)
        return false;
    m_credit = credit;
    m_creditSent = sent;
    forgetPaid();
    return true;
}

MoneyLedger::Sequence MoneyLedger::ticketSent(Points stake) {
    const Sequence sent = send();
    m_tickets.append(Ticket{sent, stake, false});
    return sent;
}

void MoneyLedger::ticketBought(Sequence ticket) {
    for (Ticket& entry : m_tickets) {
        if (entry.sent == ticket)
            entry.bought = true;
    }
    // The credit may have arrived before this confirmation, so paid tickets are looked for here as
    // well as in takeCredit().
    forgetPaid();
}

void MoneyLedger::ticketNotBought(Sequence ticket) {
    m_tickets.removeIf([ticket](const Ticket& entry) { return entry.sent == ticket; });
}

Points MoneyLedger::outstanding() const {
    Points sum;
    for (const Ticket& ticket : m_tickets) {
        if (!counted(ticket))
            sum += ticket.stake;
    }
    return sum;
}

Points MoneyLedger::balance() const {
    // With credit 100, a 10 ticket not yet counted and 5 unbought, this gives 85.
    return serverBalance() - (m_unbought ? m_unbought() : Points());
}

void MoneyLedger::forgetPaid() {
    m_tickets.removeIf([this](const Ticket& ticket) { return ticket.bought && counted(ticket); });
}

}  // namespace velmora
