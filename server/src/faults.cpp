/*
 * Numbers each request whose path matches and tests that number against every configured period,
 * so faults can coincide.
 */
#include "faults.hpp"

#include <algorithm>

namespace velmora {

FaultDecision FaultInjector::next(std::string_view path) {
    FaultDecision d;
    if (!options_.paths.empty() &&
        std::find(options_.paths.begin(), options_.paths.end(), path) == options_.paths.end()) {
        return d;
    }
    // Requests on other paths take no number: with dropEvery 3, matching requests 3, 6 and 9 drop.
    const long n = ++counter_;
    d.delayMs = options_.delayMs;
    d.drop = options_.dropEvery > 0 && n % options_.dropEvery == 0;
    d.dropAfter = options_.dropAfterEvery > 0 && n % options_.dropAfterEvery == 0;
    d.malformed = options_.malformedEvery > 0 && n % options_.malformedEvery == 0;
    if (options_.errorStatus != 0 && n % options_.errorEvery == 0)
        d.status = options_.errorStatus;
    return d;
}

}  // namespace velmora
