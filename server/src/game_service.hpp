#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "accounts.hpp"
#include "game_clock.hpp"
#include "options.hpp"
#include "reports.hpp"
#include "request.hpp"
#include "rounds.hpp"
#include "service_reply.hpp"
#include "store.hpp"
#include "tickets.hpp"
#include "write_queue.hpp"

namespace velmora {

// The game server: one route per endpoint, each naming how it reaches the database and what
// its request must carry, over the parts that hold the rules (accounts, rounds, tickets,
// reports) and the store beneath them. Calls may come from several threads at once: requests
// that only read run side by side, each on a read connection of its own; writes take turns on
// the one writing connection.
class GameService {
public:
    GameService(const Options& options, GameClock clock);
    ~GameService();

    using Done = std::function<void(ServiceReply)>;
    // Answers through `done`: at once on the calling thread for the requests that only read or
    // are refused before their work; later from the writer's thread for the requests that write,
    // and from a hashing thread for those that hash a password (login, password change). The
    // strings need to live only until this returns.
    void handle(std::string_view method, std::string_view target, std::string_view body, Done done);
    // The same, waiting for the reply.
    ServiceReply handle(std::string_view method, std::string_view target, std::string_view body);

    // Makes the draws that are due and settles their tickets, soon, on the writer's thread; run
    // about once a second so that auto-claimed wins are credited at the draw even when no
    // terminal asks.
    void settle();

    const GameClock& clock() const { return clock_; }
    // The writer's longest turn so far and how many it took, for the figures at the end.
    std::chrono::microseconds longestWriterTurn() const { return writes_.longestTurn(); }
    std::int64_t writerTurns() const { return writes_.turns(); }

private:
    // Read: on a reader, in one snapshot, on the calling thread. Write: on the writer's thread,
    // in a batch of the writes that came meanwhile (WriteQueue). Staged: its checks on a reader
    // without a snapshot, then a HashJob on a hashing thread.
    enum class Access { Read, Write, Staged };
    // What a request must carry, checked once before its endpoint runs, in this order: `uid`
    // the session's user, `game_id` a known game (then in Request::game), `dev` a short
    // printable device name.
    struct Needs {
        bool uid = false;
        bool game = false;
        bool dev = false;
    };
    struct Route {
        Access access = Access::Read;
        Needs needs;
        std::function<json(Request&)> endpoint;    // Read and Write
        std::function<HashJob(Request&)> hashing;  // Staged
        bool messageKey = false;  // refusals say "message" (login, game start), not "msg"
        bool login = false;       // no token; the query is not a form

        static Route read(Needs needs, std::function<json(Request&)> endpoint) {
            return {Access::Read, needs, std::move(endpoint), nullptr, false, false};
        }
        static Route write(Needs needs, std::function<json(Request&)> endpoint) {
            return {Access::Write, needs, std::move(endpoint), nullptr, false, false};
        }
        static Route staged(Needs needs, std::function<HashJob(Request&)> hashing) {
            return {Access::Staged, needs, nullptr, std::move(hashing), false, false};
        }
        Route sayingMessage() && {
            messageKey = true;
            return std::move(*this);
        }
        Route withoutToken() && {
            login = true;
            return std::move(*this);
        }
    };

    void checkNeeds(const Needs& needs, Request& r) const;

    Options options_;
    GameClock clock_;
    Blocks blocks_;
    Store store_;
    ServiceContext context_{options_, clock_, store_, blocks_};
    Rounds rounds_{context_};
    Tickets tickets_{context_, rounds_};
    Reports reports_{context_};
    Accounts accounts_{context_};
    std::map<std::string, Route, std::less<>> routes_;
    // Last: it stops, and its requests end, before anything they use goes.
    WriteQueue writes_{store_.writer(), store_.writerTurn(),
                       [this] { return rounds_.settleStep(clock_.now()); }};
};

}  // namespace velmora
