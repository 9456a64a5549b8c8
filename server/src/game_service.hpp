#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "checkpointer.hpp"
#include "database.hpp"
#include "faults.hpp"
#include "form.hpp"
#include "game_clock.hpp"
#include "games.hpp"
#include "hash_queue.hpp"
#include "options.hpp"

namespace velmora {

struct ServiceReply {
    int status = 200;
    std::string body;
    // The reply is sent this long after it was made: an unknown user's login is answered in
    // about the time a known user's takes.
    std::chrono::milliseconds holdFor{0};
};

// The game server's rules: users and sessions, rounds and draws, tickets and credit, reports.
// Every endpoint takes the request target (path and query) and the form body and answers a JSON
// object. Calls may come from several threads at once: requests that only read run side by side,
// each on a read connection of its own; writes take turns on the one writing connection.
class GameService {
public:
    GameService(const Options& options, GameClock clock);
    ~GameService();

    using Done = std::function<void(ServiceReply)>;
    // Answers through `done`, at once on the calling thread or, for the requests that hash a
    // password (login, password change), later from a hashing thread. The strings need to live
    // only until this returns.
    void handle(std::string_view method, std::string_view target, std::string_view body, Done done);
    // The same, waiting for the reply.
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
    // Password hashes waiting at once, in all and per user; beyond them a login is refused as
    // busy at once rather than answered seconds later.
    static constexpr std::size_t kHashQueueLimit = 64;
    static constexpr std::size_t kHashQueuePerUser = 16;
    static constexpr int kHashThreads = 2;

    struct Request;
    struct User;

private:
    using json = nlohmann::json;
    using Handler = json (GameService::*)(Request&);
    // The slow part of a request, run on a hashing thread: it holds no reader and takes the
    // writer's turn itself for its write. `key` is the user whose share of the queue it uses.
    struct HashJob {
        std::int64_t key = 0;
        std::function<json()> work;
    };
    using StagedHandler = HashJob (GameService::*)(Request&);
    // Read: on a reader, in one snapshot. Write: on the writer, in turn. Staged: its checks on
    // a reader without a snapshot, then a HashJob.
    enum class Access { Read, Write, Staged };
    struct Route {
        Handler handler = nullptr;
        Access access = Access::Read;
        StagedHandler staged = nullptr;
        bool messageKey = false;  // refusals say "message" (login, game start), not "msg"
    };
    class ReaderLease;

    void migrate();
    void seedUsers(const Options& options);
    void recoverUndrawn();

    HashJob login(Request& r);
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
    HashJob passwordChange(Request& r);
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
    // Recent known users' login times (arrival to reply), which an unknown user's refusal takes.
    class LoginTimes;
    std::unique_ptr<LoginTimes> loginTimes_;
    // Idle read connections; one is opened whenever all are in use, so there are as many as
    // threads ever served at once.
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<Database>> readers_;

    std::unique_ptr<Checkpointer> checkpointer_;
    // Last, so that it stops (and its jobs end) before anything they use goes.
    HashQueue hashQueue_{kHashThreads, kHashQueueLimit, kHashQueuePerUser};
};

}  // namespace velmora
