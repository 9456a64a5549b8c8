#include "engine/GameReply.h"

#include "platform/Transport.h"

namespace velmora {

std::optional<Reply> readGameReply(const RequestOutcome& outcome, NoReply noReply,
                                   const std::function<void(LeaveReason)>& close) {
    if (!outcome.completed()) {
        if (noReply == NoReply::Closes)
            close(LeaveReason::NoReply);
        return std::nullopt;
    }
    std::optional<Reply> reply = Reply::decode(outcome.body);
    if (!reply)
        close(LeaveReason::UnreadableReply);
    return reply;
}

}  // namespace velmora
