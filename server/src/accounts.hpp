#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "hash_queue.hpp"
#include "request.hpp"

namespace velmora {

// Users and sessions: the demo users of the command line, the session behind a token, login
// and password change. The password hashes run in a bounded queue on threads of their own.
class Accounts {
public:
    explicit Accounts(const ServiceContext& context);
    ~Accounts();

    // Password hashes waiting at once, in all and per user; beyond them a login is refused as
    // busy at once rather than answered seconds later.
    static constexpr std::size_t kHashQueueLimit = 64;
    static constexpr std::size_t kHashQueuePerUser = 16;
    static constexpr int kHashThreads = 2;

    // Sets the users of the command line; their passwords hold at every start.
    void seedUsers();
    // The session's user, or a refusal "Expired".
    void authenticate(Request& r);

    // The checks of a login or password change; the hash and the write come as the job.
    HashJob login(Request& r);
    HashJob passwordChange(Request& r);
    // Runs `job` on a hashing thread in `key`'s share of the queue; false when there is no room.
    bool submit(std::int64_t key, std::function<void()> job);
    // A login took this long from arrival to reply: what an unknown user's refusal waits.
    void loginTook(std::chrono::steady_clock::duration d);

private:
    class LoginTimes;

    const Options& options_;
    const GameClock& clock_;
    Store& store_;
    const Blocks& blocks_;
    Database& writer_;
    std::unique_ptr<LoginTimes> loginTimes_;
    // Last, so that it stops (and its jobs end) before anything they use goes.
    HashQueue hashQueue_{kHashThreads, kHashQueueLimit, kHashQueuePerUser};
};

}  // namespace velmora
