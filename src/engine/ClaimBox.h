#pragma once

#include <QObject>
#include <QString>

#include "base/Controls.h"
#include "base/Visit.h"

namespace velmora {

class GameRound;
class TicketOperations;
struct GameProfile;

// The claim box of a game screen: a ticket id input and its Claim button. Claim answers while
// betting is open and no ticket operation is out. A barcode scanner types the id and then Enter,
// so Enter in the input claims exactly as the button does.
class ClaimBox : public QObject {
    Q_OBJECT
public:
    ClaimBox(GameRound& round, TicketOperations& operations, QObject* parent = nullptr);
    ~ClaimBox() override;

    TextValue& ticketId() { return m_ticketId; }
    Action& claim() { return m_claim; }
    // Reel: the hint over the input; hidden while the operator types, shown after an empty
    // Claim. Never shown in the other games.
    Visibility& hint() { return m_hint; }
    bool hasHint() const;

    // The view reports a press into the input.
    void inputPressed();
    // Enter in the input.
    void submit() { m_claim.press(); }

    static inline const QString kSpecifyTicket = QStringLiteral("Specify your ticket id");

    // The screen's set-up.
    void setUp(VisitId visit);

private:
    void rearm();
    void claimPressed();

    GameRound& m_round;
    const GameProfile& m_profile;
    TicketOperations& m_operations;
    TextValue m_ticketId;
    Action m_claim;
    Visibility m_hint;
};

}  // namespace velmora
