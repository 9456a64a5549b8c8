#pragma once

#include <QString>

namespace velmora {

// Why the terminal left a game screen or the session without the operator asking. The screen it
// lands on (the lobby or the login screen) shows the reason, so that no game closes in silence.
enum class LeaveReason {
    OperatorClosed,      // the close button: nothing to tell
    DrawNotReceived,     // the draw result's tries were used up, or the race had no result
    DrawRefused,         // the draw request was answered "fail"
    DrawUnreadable,      // a draw result whose values cannot be used
    UnreadableReply,     // a reply that is not JSON, or whose status is neither true nor false
    NoReply,             // a sale or claim whose outcome is unknown (the line broke, or no reply)
    TicketRefused,       // a purchase refused with a text of the server's, shown with it
    AdvanceChainBroken,  // a link of an advance draw chain refused
    DrawAlreadyMade,     // a reel purchase for a draw that is already made ("win_exists")
    SessionExpired,      // a purchase answered "Expired": back to the login screen
    UserBlocked,         // a start reply "User blocked": back to the login screen
    StartUnreadable,     // a start reply that cannot be handled: back to the login screen
    StartUnanswered,     // a start reply whose status is neither true nor false: nothing opens
};

// The line shown on the screen the terminal lands on; empty for the operator's own close.
// `game` is the game's name, `serverText` the server's own refusal text where there is one.
inline QString leaveReasonText(LeaveReason reason, const QString& game,
                               const QString& serverText = QString()) {
    const QString closed = game + QStringLiteral(" was closed: ");
    switch (reason) {
        case LeaveReason::OperatorClosed:
            return QString();
        case LeaveReason::DrawNotReceived:
            return closed + QStringLiteral("the draw result did not arrive. Tickets sold stand.");
        case LeaveReason::DrawRefused:
            return closed + QStringLiteral("the server could not give the draw result.");
        case LeaveReason::DrawUnreadable:
            return closed + QStringLiteral("the draw result could not be read.");
        case LeaveReason::UnreadableReply:
            return closed + QStringLiteral("the server's reply could not be read.");
        case LeaveReason::NoReply:
            return closed + QStringLiteral("the server did not answer.");
        case LeaveReason::TicketRefused:
            return closed + (serverText.trimmed().isEmpty()
                                 ? QStringLiteral("the server refused the ticket.")
                                 : serverText.trimmed());
        case LeaveReason::AdvanceChainBroken:
            return closed + QStringLiteral(
                                "an advance draw was refused; the tickets bought "
                                "before it stand.");
        case LeaveReason::DrawAlreadyMade:
            return closed + QStringLiteral("that draw has already been made.");
        case LeaveReason::SessionExpired:
            return QStringLiteral("Your session has expired. Please log in again.");
        case LeaveReason::UserBlocked:
            // The server's own word for it.
            return QStringLiteral("User blocked");
        case LeaveReason::StartUnreadable:
            return QStringLiteral("The server's reply could not be read. Please log in again.");
        case LeaveReason::StartUnanswered:
            return game + QStringLiteral(
                              " could not be started: the server's reply could not be "
                              "read.");
    }
    return QString();
}

}  // namespace velmora
