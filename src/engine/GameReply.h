#pragma once

#include <functional>
#include <optional>

#include "base/LeaveReason.h"
#include "net/Reply.h"

namespace velmora {

struct RequestOutcome;

// How a game request without a reply is taken: it closes the screen (a sale, a claim: the money
// is unknown), or the handler takes it its own way (a sync is ignored, a draw is asked again).
enum class NoReply { Closes, Handled };

// The reply preamble of a game screen's round and ticket handlers. A request that did not complete
// closes the game screen, told as unanswered, when `noReply` says so; a reply that is not JSON
// closes it, told as unreadable. The reply otherwise.
std::optional<Reply> readGameReply(const RequestOutcome& outcome, NoReply noReply,
                                   const std::function<void(LeaveReason)>& close);

}  // namespace velmora
