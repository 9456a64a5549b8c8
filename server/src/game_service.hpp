#pragma once

#include <atomic>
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
#include <vector>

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
// object. Calls may come from several threads at once: requests that only read run side by side,
// each on a read connection of its own; writes take turns on the one writing connection.
class GameService {
public:
    GameService(const Options& options, GameClock clock);
    ~GameService();

    ServiceReply handle(std::string_view method, std::string_view target, std::string_view body);

    // Requests on these paths hash a password (deliberately slow): the network layer runs them
    // on threads of their own so that they hold up no other connection.
    static bool hashesPassword(std::string_view path);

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
    // Read: on a reader, in one snapshot. Write: on the writer, in turn. Staged: reads on a
    // reader, hashes holding nothing, and takes the writer's turn itself for its write.
    enum class Access { Read, Write, Staged };
    struct Route {
        Handler handler;
        Access access;
    };
    class ReaderLease;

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
    // Adds (sign 1) or takes back (sign -1) a ticket's stakes in the user's sums of the round.
    void addStakes(std::int64_t userId, const GameSpec& g, std::int64_t round,
                   const std::vector<Cents>& bets, int sign);
    // Makes the draws due at `now` unless they are made already (then it takes no lock).
    void catchUp(std::int64_t now);
    void makeDraw(const GameSpec& g, std::int64_t round);
    Cents credit(Database& db, std::int64_t userId);
    void changeCredit(std::int64_t userId, Cents delta, std::string_view source,
                      std::string_view type, std::int64_t ticketId);
    json history(Database& db, const GameSpec& g, std::int64_t upToRound, json& results,
                 json& times, json& bonuses);
    json horseBets(Database& db, std::int64_t userId, const GameSpec& g, std::int64_t round);

    struct TicketRow;
    std::unique_ptr<TicketRow> findTicket(Database& db, std::int64_t userId, const GameSpec& g,
                                          std::string_view uniqueId);

    Options options_;
    GameClock clock_;
    std::uint64_t seed_;
    FaultInjector faults_;
    std::set<std::string, std::less<>> blockedUsers_;
    std::set<std::string, std::less<>> blockedGames_;
    std::mutex mutex_;  // the writer's turn: held for every use of db_ once serving
    Database db_;
    std::map<int, std::atomic<std::int64_t>> lastDrawn_;  // keys fixed at start
    std::mutex waitsMutex_;
    std::map<std::tuple<std::int64_t, int, std::int64_t>, int> waitsGiven_;
    std::map<std::string, Route, std::less<>> handlers_;
    // Idle read connections; one is opened whenever all are in use, so there are as many as
    // threads ever served at once.
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<Database>> readers_;

    // Checkpoints move the write-ahead log into the database file and wait for the disk; they
    // run on a connection and a thread of their own so that no request waits for them.
    void checkpointLoop();
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace velmora
