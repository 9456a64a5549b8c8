#pragma once

#include <chrono>
#include <string>

namespace velmora {

// An answer of the game service as the network layer sends it.
struct ServiceReply {
    int status = 200;
    std::string body;
    // The reply is sent this long after it was made: an unknown user's login is answered in
    // about the time a known user's takes.
    std::chrono::milliseconds holdFor{0};
};

}  // namespace velmora
