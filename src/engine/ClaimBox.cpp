/*
 * Passes a typed or scanned ticket id to the ticket operations, and keeps Claim armed only while
 * the round shows its ticket controls and no operation is busy. A change of either condition runs
 * the same full check in rearm(), so the order of the two signals does not matter.
 */
#include "engine/ClaimBox.h"

#include "base/GameProfile.h"
#include "engine/GameRound.h"
#include "engine/TicketOperations.h"

namespace velmora {

ClaimBox::ClaimBox(GameRound& round, TicketOperations& operations, QObject* parent)
    : QObject(parent), m_round(round), m_profile(round.profile()), m_operations(operations) {
    connect(&m_round.ticketOperations(), &Visibility::shownChanged, this, &ClaimBox::rearm);
    connect(&operations, &TicketOperations::busyChanged, this, &ClaimBox::rearm);
    // Typed or scanned text never sits under the hint.
    connect(&m_ticketId, &TextValue::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            m_hint.hide();
    });
    rearm();
}

ClaimBox::~ClaimBox() = default;

bool ClaimBox::hasHint() const {
    return m_profile.screen == Screen::ReelGame;
}

void ClaimBox::setUp(VisitId) {
    m_ticketId.clear();
    m_hint.set(hasHint());
    rearm();
}

void ClaimBox::rearm() {
    if (m_round.ticketOperations().isShown() && !m_operations.isBusy())
        m_claim.arm([this] { claimPressed(); });
    else
        m_claim.disarm();
}

void ClaimBox::inputPressed() {
    m_hint.hide();
}

void ClaimBox::claimPressed() {
    // Spaces around the id are cut, so an input of spaces alone counts as empty and asks for an
    // id.
    const QString id = m_ticketId.text().trimmed();
    if (id.isEmpty()) {
        if (m_profile.screen == Screen::HorseRaceGame) {
            m_round.messages().box.show(kSpecifyTicket, MessageTone::Warning);
        } else {
            m_round.messages().infoLine.setText(kSpecifyTicket, MessageTone::Warning);
            if (m_profile.screen == Screen::ReelGame)
                m_hint.show();
        }
        return;
    }
    // The input is emptied only when claimTicket() gives true; otherwise the id stays for another
    // press.
    if (m_operations.claimTicket(id))
        m_ticketId.clear();
}

}  // namespace velmora
