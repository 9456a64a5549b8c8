#pragma once

#include <atomic>
#include <string_view>

#include "options.hpp"

namespace velmora {

struct FaultDecision {
    int delayMs = 0;
    bool drop = false;       // close before the request is handled
    bool dropAfter = false;  // handle the request (and commit it), then close without a reply
    bool malformed = false;
    int status = 0;  // 0: the reply's own status
};

// Decides, request by request, which injected fault applies. Thread safe.
class FaultInjector {
public:
    explicit FaultInjector(FaultOptions options) : options_(std::move(options)) {}
    FaultDecision next(std::string_view path);
    int waitReplies() const { return options_.waitReplies; }

private:
    FaultOptions options_;
    std::atomic<long> counter_{0};
};

}  // namespace velmora
