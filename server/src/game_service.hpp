#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>

#include <nlohmann/json.hpp>

#include "database.hpp"
#include "faults.hpp"
#include "form.hpp"
#include "game_clock.hpp"
#include "games.hpp"
#include "options.hpp"

namespace velmora {

struct ServiceReply {
    int status = 200;
    std::string body;
};

// The game server's rules: users and sessions, rounds and draws, tickets and credit, reports.
// Every endpoint takes the request target (path and query) and the form body and answers a JSON
// object. Calls may come from several network threads; the service serialises them.
class GameService {
public:
    GameService(const Options& options, GameClock clock);
    ~GameService();

    ServiceReply handle(std::string_view method, std::string_view target, std::string_view body);

    // Makes the draws that are due and settles their tickets; run about once a second so that
    // auto-claimed wins are credited at the draw even when no terminal asks.
    void settle();

    const GameClock& clock() const { return clock_; }

    // Seconds a round's sales close, and its result is drawn, before the round ends.
    static constexpr int kCloseLead = 6;
    static constexpr int kHistoryLength = 30;
    static constexpr int kPageRows = 50;
    static constexpr int kAdvanceDraws = 24;

    struct Request;
    struct User;

private:
    using json = nlohmann::json;
    using Handler = json (GameService::*)(Request&);

    void migrate();
    void seedUsers(const Options& options);
    void recoverUndrawn();

    json login(Request& r);
    json startGame(Request& r);
    json updateTime(Request& r);
    json playBet(Request& r);
    json drawBet(Request& r);
    json printBet(Request& r);
    json claimBet(Request& r);
    json claimAllBet(Request& r);
    json deleteBet(Request& r);
    json gameDraws(Request& r);
    json gameSummary(Request& r);
    json account(Request& r);
    json gamesReport(Request& r);
    json advanceDraw(Request& r);
    json passwordChange(Request& r);
    json transactions(Request& r);

    void authenticate(Request& r);
    const GameSpec& requireGame(Request& r);
    void requireUid(Request& r);
    void requireDev(Request& r);

    std::int64_t dueRound(const GameSpec& g, std::int64_t now) const;
    std::int64_t saleRound(const GameSpec& g, std::int64_t now) const;
    void ensureDrawn(const GameSpec& g, std::int64_t now);
    void makeDraw(const GameSpec& g, std::int64_t round);
    Cents credit(std::int64_t userId);
    void changeCredit(std::int64_t userId, Cents delta, std::string_view source,
                      std::string_view type, std::int64_t ticketId);
    json history(const GameSpec& g, std::int64_t upToRound, json& results, json& times,
                 json& bonuses);
    json horseBets(std::int64_t userId, const GameSpec& g, std::int64_t round);

    struct TicketRow;
    std::unique_ptr<TicketRow> findTicket(std::int64_t userId, const GameSpec& g,
                                          std::string_view uniqueId);

    Options options_;
    GameClock clock_;
    std::uint64_t seed_;
    FaultInjector faults_;
    std::set<std::string, std::less<>> blockedUsers_;
    std::set<std::string, std::less<>> blockedGames_;
    std::mutex mutex_;
    Database db_;
    std::map<int, std::int64_t> lastDrawn_;
    std::map<std::tuple<std::int64_t, int, std::int64_t>, int> waitsGiven_;
    std::map<std::string, Handler, std::less<>> handlers_;

    // Checkpoints move the write-ahead log into the database file and wait for the disk; they
    // run on a connection and a thread of their own so that no request waits for them.
    void checkpointLoop();
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace velmora
