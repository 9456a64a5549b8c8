#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

#include "request.hpp"

namespace velmora {

// The rounds of the three games on the server's clock: which round is on sale and which is due,
// the draws made when they are due (with the settlement of their tickets), the histories, and
// the endpoints of a round: start, clock sync, draw, advance draws and the day's results.
class Rounds {
public:
    explicit Rounds(const ServiceContext& context);

    // Seconds a round's sales close, and its result is drawn, before the round ends.
    static constexpr int kCloseLead = 6;
    static constexpr int kHistoryLength = 30;
    static constexpr int kAdvanceDraws = 24;
    // Tickets settled in one step: a step is a transaction of its own between batches of
    // requests, so that a purchase waits for one step of a large draw, not for all of it.
    static constexpr int kSettleBatch = 1000;

    std::int64_t dueRound(const GameSpec& g, std::int64_t now) const;
    std::int64_t saleRound(const GameSpec& g, std::int64_t now) const;
    // Settles the tickets of rounds that ended while the server was down, and finishes the
    // settlement of a draw that a stopped server left half done.
    void recoverUndrawn();
    // Makes every draw due by now and settles it; takes the writer's turn.
    void settle();
    // The same, for a caller that holds the writer's turn.
    void ensureAllDrawn(std::int64_t now);
    // One bounded step of the draws due by `now`, in a transaction of its own, for a caller
    // that holds the writer's turn: a draw made, or up to kSettleBatch of its tickets settled.
    // Returns whether more remains.
    bool settleStep(std::int64_t now);
    // Whether a draw due at `now` is not made and settled yet (it takes no lock).
    bool drawDue(std::int64_t now) const;

    json startGame(Request& r);
    json updateTime(Request& r);
    json drawBet(Request& r);
    json advanceDraw(Request& r);
    json gameDraws(Request& r);

private:
    // A draw being settled: its outcome, and the last ticket settled in the order of the
    // round's index (user, ticket), from where the next step goes on.
    struct Settling {
        std::int64_t round = 0;
        int result = 0;
        int bonus = 1;
        std::int64_t user = 0;
        std::int64_t ticket = 0;
    };
    // The round's draw, made now unless it is made already; none when it is settled already.
    std::optional<Settling> openDraw(const GameSpec& g, std::int64_t round);
    // Settles up to kSettleBatch more tickets of the draw, in the caller's transaction; when
    // none are left the draw is marked settled and true returned.
    bool settleBatch(const GameSpec& g, Settling& s);
    // The whole settlement of a round, a step per transaction.
    void settleWhole(const GameSpec& g, std::int64_t round);
    bool stepGame(const GameSpec& g, std::int64_t now);
    json history(Database& db, const GameSpec& g, std::int64_t upToRound, json& results,
                 json& times, json& bonuses);

    const Options& options_;
    const GameClock& clock_;
    Store& store_;
    const Blocks& blocks_;
    Database& writer_;
    std::uint64_t seed_;
    // The newest round drawn and settled, per game; keys fixed at start.
    std::map<int, std::atomic<std::int64_t>> lastDrawn_;
    std::map<int, std::optional<Settling>> settling_;  // the writer's, keys fixed at start
    std::mutex waitsMutex_;
    std::map<std::tuple<std::int64_t, int, std::int64_t>, int> waitsGiven_;
};

}  // namespace velmora
