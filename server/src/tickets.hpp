#pragma once

#include <cstdint>
#include <vector>

#include "request.hpp"

namespace velmora {

class Rounds;

// Tickets and their money: purchase (with the reel's advance draws), reprint, claim, claim all
// and cancel, each check and its credit change in one transaction on the writer.
class Tickets {
public:
    Tickets(const ServiceContext& context, const Rounds& rounds);

    json playBet(Request& r);
    json printBet(Request& r);
    json claimBet(Request& r);
    json claimAllBet(Request& r);
    json deleteBet(Request& r);

private:
    // Adds (sign 1) or takes back (sign -1) a ticket's stakes in the user's sums of the round.
    void addStakes(std::int64_t userId, const GameSpec& g, std::int64_t round,
                   const std::vector<Cents>& bets, int sign);

    const GameClock& clock_;
    Store& store_;
    const Blocks& blocks_;
    const Rounds& rounds_;
    Database& writer_;
};

// The user's stakes on each position of a round, summed over its live tickets.
json horseBets(Database& db, std::int64_t userId, const GameSpec& g, std::int64_t round);

}  // namespace velmora
