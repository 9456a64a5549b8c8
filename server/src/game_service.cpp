/*
 * Routes each request to an endpoint and turns its result, refusal or exception into a JSON reply.
 * A write is queued and authenticated on the writer's thread, a read runs at once on a leased
 * reader inside one snapshot, and hashing work is prepared on a reader, then submitted to run
 * without it. The done callback is therefore called either before handle returns or later by the
 * queued work, and the deferred flag tells which. The constructor sets the clock offsets and the
 * route table before it touches users and rounds.
 */
#include "game_service.hpp"

#include <future>
#include <iostream>

#include "database.hpp"

namespace velmora {

namespace {

// An endpoint of one of the service's parts, as a route calls it.
template <typename Part, typename Result>
std::function<Result(Request&)> on(Part& part, Result (Part::*endpoint)(Request&)) {
    // The part is captured by reference, so it must outlive the route.
    return [&part, endpoint](Request& r) { return (part.*endpoint)(r); };
}

}  // namespace

GameService::GameService(const Options& options, GameClock clock)
    : options_(options),
      clock_(std::move(clock)),
      blocks_{{options.blockedUsers.begin(), options.blockedUsers.end()},
              {options.blockedGames.begin(), options.blockedGames.end()}},
      store_(options.dbPath, clock_) {
    // Offsets go in before start positions: for a game named in both, setElapsedNow replaces the
    // offset, so startElapsed wins.
    for (const auto& [code, seconds] : options_.clockOffsets) {
        clock_.setOffset(findGame(code)->id, seconds);
    }
    for (const auto& [code, elapsed] : options_.startElapsed) {
        clock_.setElapsedNow(*findGame(code), elapsed);
    }
    // uid, game, dev
    const Needs none{false, false, false}, game{false, true, false}, uidGame{true, true, false},
        all{true, true, true}, dev{false, false, true};
    // The kind of route decides where handle runs it. Its Needs are checked before the endpoint is
    // called, so an endpoint that asks for a game finds r.game set.
    routes_ = {
        {"/game/gamelogin",
         Route::staged(dev, on(accounts_, &Accounts::login)).sayingMessage().withoutToken()},
        {"/game/passwordchange", Route::staged(none, on(accounts_, &Accounts::passwordChange))},
        {"/game/startgame", Route::read(uidGame, on(rounds_, &Rounds::startGame)).sayingMessage()},
        {"/game/updatetime", Route::read(game, on(rounds_, &Rounds::updateTime))},
        {"/game/drawbet", Route::read(all, on(rounds_, &Rounds::drawBet))},
        {"/game/advancedraw", Route::read(all, on(rounds_, &Rounds::advanceDraw))},
        {"/game/gamedraws", Route::read(game, on(rounds_, &Rounds::gameDraws))},
        {"/game/playbet", Route::write(all, on(tickets_, &Tickets::playBet))},
        {"/game/printbet", Route::read(all, on(tickets_, &Tickets::printBet))},
        {"/game/claimbet", Route::write(all, on(tickets_, &Tickets::claimBet))},
        {"/game/claimallbet", Route::write(all, on(tickets_, &Tickets::claimAllBet))},
        {"/game/deletebet", Route::write(all, on(tickets_, &Tickets::deleteBet))},
        {"/game/gamesummary", Route::read(game, on(reports_, &Reports::gameSummary))},
        {"/game/account", Route::read(game, on(reports_, &Reports::account))},
        {"/game/gamesreport", Route::read(none, on(reports_, &Reports::gamesReport))},
        {"/game/transaction", Route::read(none, on(reports_, &Reports::transactions))},
    };
    accounts_.seedUsers();
    rounds_.recoverUndrawn();
    rounds_.settle();
    store_.startCheckpoints();
}

GameService::~GameService() = default;

// Wakes the writer's thread to make the due draws rather than making them here.
void GameService::settle() {
    writes_.wake();
}

namespace {

// Runs one request's work and turns its refusals and faults into replies.
template <typename Work>
ServiceReply answer(std::string_view path, bool messageKey, Work&& work) {
    try {
        return {200, work().dump()};
    } catch (const Refusal& refusal) {
        // The extra fields come first, so status and the text overwrite any of the same name. A
        // refusal goes out as HTTP 200, and the client tells it by the false status.
        json reply = refusal.extra;
        reply["status"] = false;
        reply[messageKey ? "message" : "msg"] = refusal.text;
        return {200, reply.dump(), refusal.holdFor};
    } catch (const BadRequest& bad) {
        return {400, json{{"status", false}, {"msg", bad.text}}.dump()};
    } catch (const std::exception& e) {
        // The details go to the log; the client gets a fixed text.
        std::cerr << "velmora-server: " << path << ": " << e.what() << '\n';
        return {500, json{{"status", false}, {"msg", "Server error"}}.dump()};
    }
}

}  // namespace

ServiceReply GameService::handle(std::string_view method, std::string_view target,
                                 std::string_view body) {
    std::promise<ServiceReply> promise;
    auto reply = promise.get_future();
    // The promise can be captured by reference because get() below waits for the reply. On the
    // writer's thread a write would wait here for work that the same thread has yet to run.
    handle(method, target, body, [&promise](ServiceReply r) { promise.set_value(std::move(r)); });
    return reply.get();
}

void GameService::handle(std::string_view method, std::string_view target, std::string_view body,
                         Done done) {
    const auto q = target.find('?');
    Request r;
    // Without a '?', q is npos and substr takes the whole target. The path points into target, so
    // work that outlives this call needs a copy.
    r.path = target.substr(0, q);
    const auto it = routes_.find(r.path);
    if (it == routes_.end())
        return done({404, json{{"status", false}, {"msg", "Unknown endpoint"}}.dump()});
    if (method != "POST")
        return done({405, json{{"status", false}, {"msg", "Use POST"}}.dump()});
    const Route& route = it->second;
    const bool isLogin = route.login;
    // Set once queued work has taken over calling done; the empty value returned with it is
    // discarded.
    bool deferred = false;
    ServiceReply reply = answer(r.path, route.messageKey, [&]() -> json {
        auto form = parseForm(body);
        if (!form)
            throw BadRequest{"Malformed form body"};
        r.form = std::move(*form);
        // The login query is only a random fraction against caches; every other query is a
        // form of its own (page, api_token).
        if (!isLogin && q != std::string_view::npos) {
            auto query = parseForm(target.substr(q + 1));
            if (!query)
                throw BadRequest{"Malformed query"};
            r.query = std::move(*query);
        }
        if (route.access == Access::Write) {
            // The request outlives this call: it keeps its own path. The writer's thread makes
            // the draws due before each batch.
            struct Pending {
                std::string path;
                Request request;
            };
            // Braces initialise in order, so the path is copied before r is moved from.
            auto pending = std::make_shared<Pending>(Pending{std::string(r.path), std::move(r)});
            pending->request.path = pending->path;
            // The queued work holds a pointer into routes_, so the table must not change while
            // requests wait.
            writes_.submit(
                [this, pending, route = &route] {
                    return answer(pending->path, route->messageKey, [&]() -> json {
                        Request& w = pending->request;
                        // Taken when the write runs, not when it arrived: a bet that queued past
                        // the end of a round is judged by the later time.
                        w.now = clock_.now();
                        w.db = &store_.writer();
                        accounts_.authenticate(w);
                        checkNeeds(route->needs, w);
                        return route->endpoint(w);
                    });
                },
                done);
            deferred = true;
            return {};
        }
        r.now = clock_.now();
        // A read does not wait for a draw: the writer's thread makes it at once, in steps
        // between the batches of writes, and meanwhile the draw reply says "wait".
        if (rounds_.drawDue(r.now))
            writes_.wake();
        if (route.access == Access::Read) {
            // Declared before the snapshot, so that it is destroyed after it: the transaction ends
            // before the lease does.
            Store::ReaderLease reader(store_);
            r.db = &reader.db();
            Database::ReadTransaction snapshot(*r.db);
            // Must come before checkNeeds, which compares the uid field with r.user.
            accounts_.authenticate(r);
            checkNeeds(route.needs, r);
            return route.endpoint(r);
        }
        // Outlives the block below, so that the reader's lease has ended before the job is
        // submitted.
        HashJob job;
        {
            // No snapshot: the job runs later, on its own, and reads nothing more from here.
            Store::ReaderLease reader(store_);
            r.db = &reader.db();
            // A login carries no token, so r.user is not filled in here and its route must not
            // need a uid.
            if (!isLogin)
                accounts_.authenticate(r);
            checkNeeds(route.needs, r);
            job = route.hashing(r);
        }
        const auto arrived = std::chrono::steady_clock::now();
        // Captures copies, since handle may have returned by the time this runs. For a login the
        // time measured includes the wait in the queue but not the sending of the reply.
        auto run = [this, work = std::move(job.work), done, path = std::string(r.path),
                    messageKey = route.messageKey, isLogin, arrived] {
            ServiceReply reply = answer(path, messageKey, work);
            if (isLogin)
                accounts_.loginTook(std::chrono::steady_clock::now() - arrived);
            done(std::move(reply));
        };
        // When the job is not accepted, deferred is still false, so the refusal goes out through
        // the done call at the end.
        if (!accounts_.submit(job.key, std::move(run)))
            throw Refusal{"Server busy: try again in a moment"};
        deferred = true;
        return {};
    });
    if (!deferred)
        done(std::move(reply));
}

void GameService::checkNeeds(const Needs& needs, Request& r) const {
    // Compared as text: "07" does not match user 7.
    if (needs.uid && r.need("uid") != std::to_string(r.user.id))
        throw Refusal{"Invalid user"};
    if (needs.game) {
        r.game = findGame(r.need("game_id"));
        if (!r.game)
            throw Refusal{"Invalid game"};
    }
    if (needs.dev) {
        const std::string& dev = r.need("dev");
        // The length is in bytes: 16 pass, 17 are refused.
        if (dev.empty() || dev.size() > 16 || !printable(dev))
            throw Refusal{"Invalid dev"};
    }
}

}  // namespace velmora
