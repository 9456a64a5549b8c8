/*
 * Adds the screen-closing rules to readReply(): a NotJson fault closes whatever noReply says, any
 * other fault only with NoReply::Closes.
 */
#include "engine/GameReply.h"

namespace velmora {

std::optional<Reply> readGameReply(const RequestOutcome& outcome, NoReply noReply,
                                   const std::function<void(LeaveReason)>& close) {
    return readReply(outcome, [noReply, &close](ReplyFault fault) {
        if (fault == ReplyFault::NotJson)
            close(LeaveReason::UnreadableReply);
        else if (noReply == NoReply::Closes)
            close(LeaveReason::NoReply);
    });
}

}  // namespace velmora
