#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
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

    std::int64_t dueRound(const GameSpec& g, std::int64_t now) const;
    std::int64_t saleRound(const GameSpec& g, std::int64_t now) const;
    // Settles the tickets of rounds that ended while the server was down.
    void recoverUndrawn();
    // Makes every draw due by now; takes the writer's turn.
    void settle();
    // The same, for a caller that holds the writer's turn.
    void ensureAllDrawn(std::int64_t now);
    // Whether a draw due at `now` is not made yet (it takes no lock).
    bool drawDue(std::int64_t now) const;

    json startGame(Request& r);
    json updateTime(Request& r);
    json drawBet(Request& r);
    json advanceDraw(Request& r);
    json gameDraws(Request& r);

private:
    void ensureDrawn(const GameSpec& g, std::int64_t now);
    void makeDraw(const GameSpec& g, std::int64_t round);
    json history(Database& db, const GameSpec& g, std::int64_t upToRound, json& results,
                 json& times, json& bonuses);

    const Options& options_;
    const GameClock& clock_;
    Store& store_;
    const Blocks& blocks_;
    Database& writer_;
    std::uint64_t seed_;
    std::map<int, std::atomic<std::int64_t>> lastDrawn_;  // keys fixed at start
    std::mutex waitsMutex_;
    std::map<std::tuple<std::int64_t, int, std::int64_t>, int> waitsGiven_;
};

}  // namespace velmora
