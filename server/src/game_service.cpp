#include "game_service.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <future>
#include <iostream>
#include <random>

#include "draws.hpp"
#include "password.hpp"

namespace velmora {

using json = nlohmann::json;

namespace {

// A refusal: the request is answered with status false and changes nothing.
struct Refusal {
    std::string text;
    json extra = json::object();
    std::chrono::milliseconds holdFor{0};
};

// A request that is not well formed at the protocol level (HTTP 400).
struct BadRequest {
    std::string text;
};

constexpr std::int64_t kSessionSeconds = 24 * 3600;
constexpr std::size_t kMaxFieldBytes = 256;

std::string nowText(std::int64_t at) {
    return dateTimeText(at);
}

json moneyList(const std::vector<Cents>& values) {
    json out = json::array();
    for (Cents v : values)
        out.push_back(moneyJson(v));
    return out;
}

std::vector<Cents> betsFromText(const std::string& text) {
    std::vector<Cents> out;
    for (const auto& v : json::parse(text))
        out.push_back(v.get<Cents>());
    return out;
}

std::string betsToText(const std::vector<Cents>& bets) {
    return json(bets).dump();
}

std::int64_t pageCount(std::int64_t rows) {
    return std::max<std::int64_t>(1, (rows + GameService::kPageRows - 1) / GameService::kPageRows);
}

// "YYYY-MM-DD hh:mm:ss" in local time to Unix seconds.
std::optional<std::int64_t> parseDateTime(std::string_view text) {
    if (text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto date = parseDate(text.substr(0, 10));
    if (!date)
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 2; ++k) {
            const char c = text[11 + i * 3 + k];
            if (c < '0' || c > '9')
                return std::nullopt;
            parts[i] = parts[i] * 10 + (c - '0');
        }
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = date->year - 1900;
    tm.tm_mon = date->month - 1;
    tm.tm_mday = date->day;
    tm.tm_hour = parts[0];
    tm.tm_min = parts[1];
    tm.tm_sec = parts[2];
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

bool printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f; });
}

}  // namespace

struct GameService::User {
    std::int64_t id = 0;
    std::string name;
};

struct GameService::Request {
    std::string_view path;
    FormFields query;
    FormFields form;
    User user;
    std::int64_t now = 0;
    Database* db = nullptr;  // the reader or, for writes, the writer

    const std::string* find(std::string_view name) const {
        const auto it = form.find(name);
        return it == form.end() ? nullptr : &it->second;
    }
    // A present field of bounded size; refusals name the field so a developer sees the fault.
    const std::string& need(std::string_view name) const {
        const std::string* v = find(name);
        if (!v)
            throw Refusal{"Missing field " + std::string(name)};
        if (v->size() > kMaxFieldBytes && name != "bet_values") {
            throw Refusal{"Field too long: " + std::string(name)};
        }
        return *v;
    }
    int choice(std::string_view name, int low, int high) const {
        const std::string& v = need(name);
        if (v.size() != 1 || v[0] < '0' + low || v[0] > '0' + high) {
            throw Refusal{"Invalid " + std::string(name)};
        }
        return v[0] - '0';
    }
};

struct GameService::TicketRow {
    std::int64_t id = 0;
    std::string uniqueId;
    std::int64_t round = 0;
    std::vector<Cents> bets;
    Cents total = 0;
    Cents startCredit = 0;
    std::string status;
    Cents win = 0;
    Cents claimed = 0;
    bool drawn = false;
    std::string betTime;
    std::string drawTime;
    std::string settleTime;
};

class GameService::LoginTimes {
public:
    // Seeded with one hash's time, so that the first unknown user waits about as long too.
    explicit LoginTimes(std::chrono::steady_clock::duration first) { times_.fill(first); }
    void add(std::chrono::steady_clock::duration d) {
        std::lock_guard lock(mutex_);
        times_[next_++ % times_.size()] = d;
    }
    // One of the recent times picked at random: the holds spread as the real times do.
    std::chrono::milliseconds sample() {
        std::lock_guard lock(mutex_);
        const auto d = times_[random_() % times_.size()];
        return std::chrono::duration_cast<std::chrono::milliseconds>(d);
    }

private:
    std::mutex mutex_;
    std::array<std::chrono::steady_clock::duration, 32> times_{};
    std::size_t next_ = 0;
    std::minstd_rand random_{std::random_device{}()};
};

GameService::GameService(const Options& options, GameClock clock)
    : options_(options),
      clock_(std::move(clock)),
      seed_(options.seed ? *options.seed : std::random_device{}() * 0x100000001ull),
      faults_(options.faults),
      blockedUsers_(options.blockedUsers.begin(), options.blockedUsers.end()),
      blockedGames_(options.blockedGames.begin(), options.blockedGames.end()),
      db_(options.dbPath) {
    for (const auto& [code, seconds] : options_.clockOffsets) {
        clock_.setOffset(findGame(code)->id, seconds);
    }
    for (const auto& [code, elapsed] : options_.startElapsed) {
        clock_.setElapsedNow(*findGame(code), elapsed);
    }
    using A = Access;
    handlers_ = {
        {"/game/gamelogin", {nullptr, A::Staged, &GameService::login, true}},
        {"/game/startgame", {&GameService::startGame, A::Read, nullptr, true}},
        {"/game/updatetime", {&GameService::updateTime, A::Read}},
        {"/game/playbet", {&GameService::playBet, A::Write}},
        {"/game/drawbet", {&GameService::drawBet, A::Read}},
        {"/game/printbet", {&GameService::printBet, A::Read}},
        {"/game/claimbet", {&GameService::claimBet, A::Write}},
        {"/game/claimallbet", {&GameService::claimAllBet, A::Write}},
        {"/game/deletebet", {&GameService::deleteBet, A::Write}},
        {"/game/gamedraws", {&GameService::gameDraws, A::Read}},
        {"/game/gamesummary", {&GameService::gameSummary, A::Read}},
        {"/game/account", {&GameService::account, A::Read}},
        {"/game/gamesreport", {&GameService::gamesReport, A::Read}},
        {"/game/advancedraw", {&GameService::advanceDraw, A::Read}},
        {"/game/passwordchange", {nullptr, A::Staged, &GameService::passwordChange}},
        {"/game/transaction", {&GameService::transactions, A::Read}},
    };
    for (const auto& g : allGames())
        lastDrawn_[g.id] = 0;
    migrate();
    seedUsers(options_);
    recoverUndrawn();
    const auto hashStart = std::chrono::steady_clock::now();
    hashPassword("velmora-no-such-user");
    loginTimes_ = std::make_unique<LoginTimes>(std::chrono::steady_clock::now() - hashStart);
    settle();
    db_.exec("PRAGMA wal_autocheckpoint=0");
    checkpointer_ = std::make_unique<Checkpointer>(options_.dbPath, Checkpointer::Settings{});
}

GameService::~GameService() = default;

void GameService::migrate() {
    const auto version = db_.scalar("PRAGMA user_version").value_or(0);
    if (version < 1) {
        Database::Transaction t(db_);
        db_.exec(R"SQL(
            CREATE TABLE users(
                id INTEGER PRIMARY KEY,
                name TEXT NOT NULL UNIQUE,
                salt TEXT NOT NULL,
                hash TEXT NOT NULL,
                iterations INTEGER NOT NULL,
                credit INTEGER NOT NULL CHECK (credit >= 0),
                created_at TEXT NOT NULL);
            CREATE TABLE sessions(
                token_digest TEXT PRIMARY KEY,
                user_id INTEGER NOT NULL REFERENCES users(id),
                store_id TEXT NOT NULL,
                expires_at INTEGER NOT NULL);
            CREATE TABLE draws(
                game_id INTEGER NOT NULL,
                round INTEGER NOT NULL,
                result INTEGER NOT NULL,
                bonus INTEGER NOT NULL,
                draw_time TEXT NOT NULL,
                race TEXT,
                PRIMARY KEY (game_id, round));
            CREATE INDEX draws_time ON draws(game_id, draw_time);
            CREATE TABLE tickets(
                id INTEGER PRIMARY KEY,
                unique_id TEXT NOT NULL UNIQUE,
                user_id INTEGER NOT NULL REFERENCES users(id),
                game_id INTEGER NOT NULL,
                round INTEGER NOT NULL,
                bets TEXT NOT NULL,
                total INTEGER NOT NULL CHECK (total > 0),
                start_credit INTEGER NOT NULL,
                status TEXT NOT NULL,
                win INTEGER NOT NULL DEFAULT 0,
                claimed INTEGER NOT NULL DEFAULT 0,
                auto_claim INTEGER NOT NULL,
                drawn INTEGER NOT NULL DEFAULT 0,
                bet_time TEXT NOT NULL,
                draw_time TEXT NOT NULL,
                settle_time TEXT NOT NULL DEFAULT '',
                dev TEXT NOT NULL);
            CREATE INDEX tickets_user ON tickets(user_id, game_id, bet_time);
            CREATE INDEX tickets_round ON tickets(game_id, round, user_id);
            CREATE TABLE ledger(
                id INTEGER PRIMARY KEY,
                user_id INTEGER NOT NULL REFERENCES users(id),
                at TEXT NOT NULL,
                source TEXT NOT NULL,
                type TEXT NOT NULL,
                amount INTEGER NOT NULL,
                balance INTEGER NOT NULL,
                ticket_id INTEGER);
            CREATE INDEX ledger_user ON ledger(user_id, at);
            PRAGMA user_version = 1;
        )SQL");
        t.commit();
    }
    if (version < 2) {
        Database::Transaction t(db_);
        // The stakes of a user's live tickets per round, kept at every purchase and cancel, so
        // that a reply does not add up every ticket of the round again. The history pages list
        // a user's tickets newest first from their own index.
        db_.exec(R"SQL(
            CREATE TABLE round_stakes(
                user_id INTEGER NOT NULL REFERENCES users(id),
                game_id INTEGER NOT NULL,
                round INTEGER NOT NULL,
                bets TEXT NOT NULL,
                PRIMARY KEY (user_id, game_id, round)) WITHOUT ROWID;
            CREATE INDEX tickets_user_newest ON tickets(user_id, game_id);
        )SQL");
        std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, std::vector<Cents>> sums;
        db_.query("SELECT user_id, game_id, round, bets FROM tickets WHERE status != 'CANCELLED'",
                  [&](const Row& row) {
                      auto& sum = sums[{row.integer(0), row.integer(1), row.integer(2)}];
                      const auto bets = betsFromText(row.text(3));
                      sum.resize(std::max(sum.size(), bets.size()), 0);
                      for (std::size_t i = 0; i < bets.size(); ++i)
                          sum[i] += bets[i];
                  });
        for (const auto& [key, sum] : sums) {
            const auto& [user, game, round] = key;
            db_.run("INSERT INTO round_stakes(user_id, game_id, round, bets) VALUES (?, ?, ?, ?)",
                    user, game, round, betsToText(sum));
        }
        db_.exec("PRAGMA user_version = 2");
        t.commit();
    }
}

void GameService::addStakes(std::int64_t userId, const GameSpec& g, std::int64_t round,
                            const std::vector<Cents>& bets, int sign) {
    std::vector<Cents> sum(static_cast<std::size_t>(g.positions), 0);
    db_.query(
        "SELECT bets FROM round_stakes WHERE user_id = ? AND game_id = ? AND round = ?",
        [&](const Row& row) { sum = betsFromText(row.text(0)); }, userId, g.id, round);
    sum.resize(std::max(sum.size(), bets.size()), 0);
    for (std::size_t i = 0; i < bets.size(); ++i)
        sum[i] += sign * bets[i];
    db_.run(
        "INSERT OR REPLACE INTO round_stakes(user_id, game_id, round, bets) VALUES (?, ?, ?, ?)",
        userId, g.id, round, betsToText(sum));
}

void GameService::seedUsers(const Options& options) {
    const auto now = clock_.now();
    for (const auto& u : options.users) {
        const PasswordHash h = hashPassword(u.password);
        Database::Transaction t(db_);
        const auto existing = db_.scalar("SELECT id FROM users WHERE name = ?", u.name);
        if (existing) {
            // The command line names the demo login, so its password holds at every start.
            db_.run("UPDATE users SET salt = ?, hash = ?, iterations = ? WHERE id = ?", h.salt,
                    h.hash, h.iterations, *existing);
        } else {
            db_.run(
                "INSERT INTO users(name, salt, hash, iterations, credit, created_at) "
                "VALUES (?, ?, ?, ?, 0, ?)",
                u.name, h.salt, h.hash, h.iterations, nowText(now));
            changeCredit(db_.lastInsertId(), u.credit, "System", "Opening credit", 0);
        }
        t.commit();
    }
}

void GameService::recoverUndrawn() {
    // Tickets of rounds that ended while the server was down are settled at start.
    for (const auto& g : allGames()) {
        const std::int64_t due = dueRound(g, clock_.now());
        std::vector<std::int64_t> rounds;
        db_.query(
            "SELECT DISTINCT t.round FROM tickets t WHERE t.game_id = ? AND t.drawn = 0 "
            "AND t.status = 'PENDING' AND t.round <= ? AND NOT EXISTS "
            "(SELECT 1 FROM draws d WHERE d.game_id = t.game_id AND d.round = t.round)",
            [&](const Row& row) { rounds.push_back(row.integer(0)); }, g.id, due);
        for (auto round : rounds) {
            Database::Transaction t(db_);
            makeDraw(g, round);
            t.commit();
        }
        lastDrawn_[g.id] =
            db_.scalar("SELECT MAX(round) FROM draws WHERE game_id = ? AND round <= ?", g.id, due)
                .value_or(due - kHistoryLength);
    }
}

std::int64_t GameService::dueRound(const GameSpec& g, std::int64_t now) const {
    const auto round = clock_.roundAt(g, now);
    return clock_.elapsedAt(g, now) >= g.roundSeconds - kCloseLead ? round : round - 1;
}

std::int64_t GameService::saleRound(const GameSpec& g, std::int64_t now) const {
    return dueRound(g, now) + 1;
}

void GameService::settle() {
    std::lock_guard lock(mutex_);
    const auto now = clock_.now();
    for (const auto& g : allGames())
        ensureDrawn(g, now);
}

void GameService::ensureDrawn(const GameSpec& g, std::int64_t now) {
    const std::int64_t due = dueRound(g, now);
    std::atomic<std::int64_t>& last = lastDrawn_.at(g.id);
    const std::int64_t drawn = last.load();
    if (drawn >= due)
        return;
    Database::Transaction t(db_);
    // Rounds long past without any ticket only feed the history: keep the newest of them.
    for (std::int64_t round = std::max(drawn + 1, due - kHistoryLength + 1); round <= due;
         ++round) {
        makeDraw(g, round);
    }
    t.commit();
    last.store(due);  // after the commit: a reader that sees it finds the draws in its snapshot
}

void GameService::catchUp(std::int64_t now) {
    for (const auto& g : allGames()) {
        if (lastDrawn_.at(g.id).load() < dueRound(g, now)) {
            std::lock_guard lock(mutex_);
            for (const auto& game : allGames())
                ensureDrawn(game, now);
            return;
        }
    }
}

class GameService::ReaderLease {
public:
    explicit ReaderLease(GameService& service) : service_(service) {
        {
            std::lock_guard lock(service_.readersMutex_);
            if (!service_.readers_.empty()) {
                db_ = std::move(service_.readers_.back());
                service_.readers_.pop_back();
            }
        }
        if (!db_)
            db_ = std::make_unique<Database>(service_.options_.dbPath, Database::Mode::ReadOnly);
    }
    ~ReaderLease() {
        std::lock_guard lock(service_.readersMutex_);
        service_.readers_.push_back(std::move(db_));
    }
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;
    Database& db() { return *db_; }

private:
    GameService& service_;
    std::unique_ptr<Database> db_;
};

void GameService::makeDraw(const GameSpec& g, std::int64_t round) {
    if (db_.scalar("SELECT 1 FROM draws WHERE game_id = ? AND round = ?", g.id, round))
        return;
    const DrawOutcome outcome = drawRound(seed_, g, round);
    const std::string drawTime = nowText(clock_.roundEnd(g, round));
    json race = nullptr;
    if (!outcome.horseTargets.empty())
        race = outcome.horseTargets;
    db_.run(
        "INSERT INTO draws(game_id, round, result, bonus, draw_time, race) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        g.id, round, outcome.winner, outcome.bonus, drawTime,
        race.is_null() ? std::string() : race.dump());

    struct Pending {
        std::int64_t id, user;
        std::vector<Cents> bets;
        bool autoClaim;
        std::string uniqueId;
    };
    std::vector<Pending> pending;
    db_.query(
        "SELECT id, user_id, bets, auto_claim, unique_id FROM tickets WHERE game_id = ? AND "
        "round = ? AND drawn = 0 AND status = 'PENDING'",
        [&](const Row& row) {
            pending.push_back({row.integer(0), row.integer(1), betsFromText(row.text(2)),
                               row.integer(3) != 0, row.text(4)});
        },
        g.id, round);
    const std::string at = nowText(clock_.now());
    for (const auto& p : pending) {
        const Cents win =
            p.bets[static_cast<std::size_t>(outcome.winner)] * g.payout * outcome.bonus;
        const bool paid = win > 0 && p.autoClaim;
        const char* status = win == 0 ? "NO WIN" : paid ? "DONE" : "PENDING";
        db_.run(
            "UPDATE tickets SET drawn = 1, win = ?, claimed = ?, status = ?, "
            "settle_time = ? WHERE id = ?",
            win, paid ? win : 0, status, paid ? at : std::string(), p.id);
        if (paid)
            changeCredit(p.user, win, "Ticket " + p.uniqueId, "Auto claim", p.id);
    }
}

Cents GameService::credit(Database& db, std::int64_t userId) {
    return db.scalar("SELECT credit FROM users WHERE id = ?", userId).value_or(0);
}

void GameService::changeCredit(std::int64_t userId, Cents delta, std::string_view source,
                               std::string_view type, std::int64_t ticketId) {
    db_.run("UPDATE users SET credit = credit + ? WHERE id = ?", delta, userId);
    db_.run(
        "INSERT INTO ledger(user_id, at, source, type, amount, balance, ticket_id) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        userId, nowText(clock_.now()), source, type, delta, credit(db_, userId),
        ticketId == 0 ? SqlValue(nullptr) : SqlValue(ticketId));
}

namespace {

// Runs one request's work and turns its refusals and faults into replies.
template <typename Work>
ServiceReply answer(std::string_view path, bool messageKey, Work&& work) {
    try {
        return {200, work().dump()};
    } catch (const Refusal& refusal) {
        json reply = refusal.extra;
        reply["status"] = false;
        reply[messageKey ? "message" : "msg"] = refusal.text;
        return {200, reply.dump(), refusal.holdFor};
    } catch (const BadRequest& bad) {
        return {400, json{{"status", false}, {"msg", bad.text}}.dump()};
    } catch (const std::exception& e) {
        std::cerr << "velmora-server: " << path << ": " << e.what() << '\n';
        return {500, json{{"status", false}, {"msg", "Server error"}}.dump()};
    }
}

}  // namespace

ServiceReply GameService::handle(std::string_view method, std::string_view target,
                                 std::string_view body) {
    std::promise<ServiceReply> promise;
    auto reply = promise.get_future();
    handle(method, target, body, [&promise](ServiceReply r) { promise.set_value(std::move(r)); });
    return reply.get();
}

void GameService::handle(std::string_view method, std::string_view target, std::string_view body,
                         Done done) {
    const auto q = target.find('?');
    Request r;
    r.path = target.substr(0, q);
    const auto it = handlers_.find(r.path);
    if (it == handlers_.end())
        return done({404, json{{"status", false}, {"msg", "Unknown endpoint"}}.dump()});
    if (method != "POST")
        return done({405, json{{"status", false}, {"msg", "Use POST"}}.dump()});
    const Route& route = it->second;
    const bool isLogin = route.staged == &GameService::login;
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
            std::lock_guard lock(mutex_);
            r.now = clock_.now();
            for (const auto& g : allGames())
                ensureDrawn(g, r.now);
            r.db = &db_;
            authenticate(r);
            return (this->*route.handler)(r);
        }
        r.now = clock_.now();
        catchUp(r.now);  // before the snapshot, so that it holds the draws due by now
        if (route.access == Access::Read) {
            ReaderLease reader(*this);
            r.db = &reader.db();
            Database::ReadTransaction snapshot(*r.db);
            authenticate(r);
            return (this->*route.handler)(r);
        }
        HashJob job;
        {
            // No snapshot: the job runs later, on its own, and reads nothing more from here.
            ReaderLease reader(*this);
            r.db = &reader.db();
            if (!isLogin)
                authenticate(r);
            job = (this->*route.staged)(r);
        }
        const auto arrived = std::chrono::steady_clock::now();
        auto run = [this, work = std::move(job.work), done, path = std::string(r.path),
                    messageKey = route.messageKey, isLogin, arrived] {
            ServiceReply reply = answer(path, messageKey, work);
            if (isLogin)
                loginTimes_->add(std::chrono::steady_clock::now() - arrived);
            done(std::move(reply));
        };
        if (!hashQueue_.submit(job.key, std::move(run)))
            throw Refusal{"Server busy: try again in a moment"};
        deferred = true;
        return {};
    });
    if (!deferred)
        done(std::move(reply));
}

void GameService::authenticate(Request& r) {
    Database& db = *r.db;
    const auto it = r.query.find("api_token");
    // An unknown or stale token reads as an ended session, which sends the terminal back to
    // its login screen.
    if (it == r.query.end() || it->second.empty() || it->second.size() > 128) {
        throw Refusal{"Expired"};
    }
    const std::string digest = tokenDigest(it->second);
    bool found = false;
    db.query(
        "SELECT u.id, u.name FROM sessions s JOIN users u ON u.id = s.user_id "
        "WHERE s.token_digest = ? AND s.expires_at > ?",
        [&](const Row& row) {
            r.user = {row.integer(0), row.text(1)};
            found = true;
        },
        digest, r.now);
    if (!found)
        throw Refusal{"Expired"};
}

const GameSpec& GameService::requireGame(Request& r) {
    const GameSpec* g = findGame(r.need("game_id"));
    if (!g)
        throw Refusal{"Invalid game"};
    return *g;
}

void GameService::requireUid(Request& r) {
    if (r.need("uid") != std::to_string(r.user.id))
        throw Refusal{"Invalid user"};
}

void GameService::requireDev(Request& r) {
    const std::string& dev = r.need("dev");
    if (dev.empty() || dev.size() > 16 || !printable(dev))
        throw Refusal{"Invalid dev"};
}

json GameService::history(Database& db, const GameSpec& g, std::int64_t upToRound, json& results,
                          json& times, json& bonuses) {
    results = json::array();
    times = json::array();
    bonuses = json::array();
    db.query(
        "SELECT result, draw_time, bonus FROM draws WHERE game_id = ? AND round <= ? "
        "ORDER BY round DESC LIMIT ?",
        [&](const Row& row) {
            results.push_back(row.integer(0));
            times.push_back(row.text(1));
            bonuses.push_back(row.integer(2));
        },
        g.id, upToRound, kHistoryLength);
    return results.empty() ? json(0) : results.front();
}

json GameService::horseBets(Database& db, std::int64_t userId, const GameSpec& g,
                            std::int64_t round) {
    std::vector<Cents> sums(static_cast<std::size_t>(g.positions), 0);
    db.query(
        "SELECT bets FROM round_stakes WHERE user_id = ? AND game_id = ? AND round = ?",
        [&](const Row& row) {
            const auto bets = betsFromText(row.text(0));
            for (std::size_t i = 0; i < sums.size() && i < bets.size(); ++i)
                sums[i] = bets[i];
        },
        userId, g.id, round);
    return moneyList(sums);
}

std::unique_ptr<GameService::TicketRow> GameService::findTicket(Database& db, std::int64_t userId,
                                                                const GameSpec& g,
                                                                std::string_view uniqueId) {
    std::unique_ptr<TicketRow> t;
    db.query(
        "SELECT id, unique_id, round, bets, total, start_credit, status, win, claimed, drawn, "
        "bet_time, draw_time, settle_time FROM tickets WHERE unique_id = ? AND user_id = ? AND "
        "game_id = ?",
        [&](const Row& row) {
            t = std::make_unique<TicketRow>();
            t->id = row.integer(0);
            t->uniqueId = row.text(1);
            t->round = row.integer(2);
            t->bets = betsFromText(row.text(3));
            t->total = row.integer(4);
            t->startCredit = row.integer(5);
            t->status = row.text(6);
            t->win = row.integer(7);
            t->claimed = row.integer(8);
            t->drawn = row.integer(9) != 0;
            t->betTime = row.text(10);
            t->drawTime = row.text(11);
            t->settleTime = row.text(12);
        },
        uniqueId, userId, g.id);
    return t;
}

// ---- login and session ------------------------------------------------------------------------

GameService::HashJob GameService::login(Request& r) {
    Database& db = *r.db;
    const std::string& name = r.need("username");
    const std::string& storeId = r.need("store_id");
    r.need("password");
    requireDev(r);
    if (storeId.size() > 64 || !printable(storeId))
        throw Refusal{"Invalid store_id"};

    User user;
    PasswordHash stored;
    db.query(
        "SELECT id, name, salt, hash, iterations FROM users WHERE name = ?",
        [&](const Row& row) {
            user = {row.integer(0), row.text(1)};
            stored = {row.text(2), row.text(3), static_cast<int>(row.integer(4))};
        },
        name);
    // An unknown name costs no hash, so a storm of them holds up no real login; its refusal
    // waits as long as a recent known user's login took, so that timing does not tell them
    // apart, and the wait holds no thread.
    if (user.id == 0)
        throw Refusal{"Invalid username or password", json::object(), loginTimes_->sample()};

    return {user.id, [this, user, stored, password = r.need("password"), storeId] {
                if (!verifyPassword(password, stored))
                    throw Refusal{"Invalid username or password"};
                const std::string token = randomToken();
                std::lock_guard lock(mutex_);
                const auto now = clock_.now();
                Database::Transaction t(db_);
                db_.run("DELETE FROM sessions WHERE expires_at <= ?", now);
                db_.run(
                    "INSERT INTO sessions(token_digest, user_id, store_id, expires_at) "
                    "VALUES (?, ?, ?, ?)",
                    tokenDigest(token), user.id, storeId, now + kSessionSeconds);
                const Cents balance = credit(db_, user.id);
                t.commit();
                return json{{"status", true},
                            {"message", "Login successful"},
                            {"gameversion", options_.versionReply},
                            {"userid", user.id},
                            {"usercredit", moneyJson(balance)},
                            {"api_token", token},
                            {"username", user.name},
                            {"blockedgames", json(std::vector<std::string>(blockedGames_.begin(),
                                                                           blockedGames_.end()))},
                            {"welcome_message", "Welcome " + user.name + ", good luck!"},
                            {"updatedBuild_name", options_.updateBuild}};
            }};
}

GameService::HashJob GameService::passwordChange(Request& r) {
    Database& db = *r.db;
    const std::string& next = r.need("password");
    const std::string& old = r.need("oldpassword");
    if (next.size() < 4)
        throw Refusal{"The new password needs at least 4 characters"};
    PasswordHash stored;
    db.query(
        "SELECT salt, hash, iterations FROM users WHERE id = ?",
        [&](const Row& row) {
            stored = {row.text(0), row.text(1), static_cast<int>(row.integer(2))};
        },
        r.user.id);
    const std::string session = tokenDigest(r.query.at("api_token"));
    return {r.user.id, [this, userId = r.user.id, stored, old, next, session] {
                if (!verifyPassword(old, stored))
                    throw Refusal{"Old password is wrong"};
                const PasswordHash h = hashPassword(next);
                std::lock_guard lock(mutex_);
                Database::Transaction t(db_);
                // Only over the password just checked: a change made meanwhile means `old`
                // is stale.
                db_.run(
                    "UPDATE users SET salt = ?, hash = ?, iterations = ? WHERE id = ? AND "
                    "salt = ? AND hash = ?",
                    h.salt, h.hash, h.iterations, userId, stored.salt, stored.hash);
                if (db_.changes() == 0)
                    throw Refusal{"Old password is wrong"};
                // Whoever knew the old password is logged out everywhere but here.
                db_.run("DELETE FROM sessions WHERE user_id = ? AND token_digest != ?", userId,
                        session);
                t.commit();
                return json{{"status", true}, {"msg", "Password changed"}};
            }};
}

// ---- rounds ----------------------------------------------------------------------------------

json GameService::startGame(Request& r) {
    Database& db = *r.db;
    requireUid(r);
    const GameSpec& g = requireGame(r);
    if (blockedUsers_.count(r.user.name))
        throw Refusal{"User blocked"};
    if (blockedGames_.count(g.code))
        throw Refusal{"Game blocked"};
    const std::int64_t round = clock_.roundAt(g, r.now);
    json reply{{"status", true},
               {"message", ""},
               {"usercredit", moneyJson(credit(db, r.user.id))},
               {"gametime", clock_.elapsedAt(g, r.now)},
               {"gameplay", round}};
    // The history stops before the current round, whose draw the terminal presents itself.
    json results, times, bonuses;
    const json last = history(db, g, round - 1, results, times, bonuses);
    const std::string next = nowText(clock_.roundEnd(g, round));
    switch (g.kind) {
        case GameKind::Wheel:
            reply["singleprowinposition"] = last;
            reply["singleprohistory"] = results;
            reply["singleprobonus_history"] = bonuses;
            reply["singlepro_history_time"] = times;
            reply["singlepronextdraw"] = next;
            break;
        case GameKind::HorseRace:
            reply["horserace_win_position"] = last;
            reply["horserace_history"] = results;
            reply["horserace_history_bonus"] = bonuses;
            reply["horserace_history_time"] = times;
            reply["horserace_bets"] = horseBets(db, r.user.id, g, round);
            reply["horserace_next_draw"] = next;
            break;
        case GameKind::Reel:
            reply["vantoliwinposition"] = last;
            reply["vantolihistory"] = results;
            reply["vantolibonus_history"] = bonuses;
            reply["vantolitime_history"] = times;
            reply["vantolinextdraw"] = next;
            break;
    }
    return reply;
}

json GameService::updateTime(Request& r) {
    const GameSpec& g = requireGame(r);
    return {{"status", true}, {"seconds", clock_.elapsedAt(g, r.now)}};
}

json GameService::drawBet(Request& r) {
    Database& db = *r.db;
    requireUid(r);
    const GameSpec& g = requireGame(r);
    requireDev(r);
    const std::int64_t round = dueRound(g, r.now);
    if (faults_.waitReplies() > 0) {
        std::lock_guard lock(waitsMutex_);
        if (waitsGiven_.size() > 100000)
            waitsGiven_.clear();  // old draws only
        int& given = waitsGiven_[{r.user.id, g.id, round}];
        if (given < faults_.waitReplies()) {
            ++given;
            return {{"status", "wait"}, {"msg", "wait"}};
        }
    }
    int result = -1, bonus = 1;
    std::string race;
    db.query(
        "SELECT result, bonus, race FROM draws WHERE game_id = ? AND round = ?",
        [&](const Row& row) {
            result = static_cast<int>(row.integer(0));
            bonus = static_cast<int>(row.integer(1));
            race = row.text(2);
        },
        g.id, round);
    if (result < 0)
        return {{"status", "wait"}, {"msg", "wait"}};
    const Cents won =
        db.scalar(
              "SELECT COALESCE(SUM(win), 0) FROM tickets WHERE game_id = ? AND round = ? "
              "AND user_id = ? AND status != 'CANCELLED'",
              g.id, round, r.user.id)
            .value_or(0);
    json reply{{"status", true},
               {"msg", ""},
               {"usercredit", moneyJson(credit(db, r.user.id))},
               {"win_number", result},
               {"gameplay", round + 1}};
    json results, times, bonuses;
    history(db, g, round, results, times, bonuses);
    const std::string next = nowText(clock_.roundEnd(g, round + 1));
    switch (g.kind) {
        case GameKind::Wheel:
        case GameKind::Reel: {
            const bool wheel = g.kind == GameKind::Wheel;
            reply["next_draw"] = next;
            reply["gamebonus"] = bonus;
            reply["win_amount"] = moneyJson(won);
            reply[wheel ? "singleprohistory" : "vantolihistory"] = results;
            reply[wheel ? "singleprohistory_time" : "vantolihistory_time"] = times;
            reply[wheel ? "singleprohistory_bonus" : "vantolihistory_bonus"] = bonuses;
            break;
        }
        case GameKind::HorseRace:
            reply["horserace_next_draw"] = next;
            reply["horserace_bonus"] = bonus;
            reply["horserace_winAmount"] = moneyJson(won);
            reply["horserace_history"] = results;
            reply["horserace_history_time"] = times;
            reply["horserace_history_bonus"] = bonuses;
            reply["horserace_position"] = json::parse(race);
            break;
    }
    return reply;
}

json GameService::advanceDraw(Request& r) {
    Database& db = *r.db;
    requireUid(r);
    const GameSpec& g = requireGame(r);
    requireDev(r);
    if (g.kind != GameKind::Reel)
        throw Refusal{"Advance draws are sold for Vantoli only"};
    json draws = json::array();
    const std::int64_t first = saleRound(g, r.now);
    for (int k = 0; k < kAdvanceDraws; ++k)
        draws.push_back(nowText(clock_.roundEnd(g, first + k)));
    return {{"status", true},
            {"pellorin_advance_draw", draws},
            {"usercredit", moneyJson(credit(db, r.user.id))}};
}

// ---- tickets ---------------------------------------------------------------------------------

json GameService::playBet(Request& r) {
    Database& db = *r.db;
    requireUid(r);
    const GameSpec& g = requireGame(r);
    requireDev(r);
    const bool reel = g.kind == GameKind::Reel;
    const int printStat = r.choice("print_stat", 1, 2);
    const std::string& house = r.need("house");
    if (house != "true" && house != "false")
        throw Refusal{"Invalid house"};
    if (!parseLooseCents(r.need("current_balance")))
        throw Refusal{"Invalid current_balance"};
    const auto total = parseCents(r.need("total_bet"));
    if (!total)
        throw Refusal{"Invalid total_bet"};

    const std::string& betText = r.need("bet_values");
    if (betText.size() > 1024)
        throw Refusal{"Invalid bet_values"};
    const json betJson = json::parse(betText, nullptr, false);
    if (!betJson.is_array() || betJson.size() != static_cast<std::size_t>(g.positions)) {
        throw Refusal{"Invalid bet_values"};
    }
    std::vector<Cents> bets;
    Cents sum = 0;
    for (const auto& v : betJson) {
        const auto cents = centsFromJson(v);
        if (!cents || *cents < 0 || *cents > g.positionLimit)
            throw Refusal{"Invalid bet_values"};
        bets.push_back(*cents);
        sum += *cents;
    }
    if (sum < 100)
        throw Refusal{"Bet must be 1 or more"};
    if (sum != *total)
        throw Refusal{"total_bet does not match bet_values"};

    std::int64_t round = saleRound(g, r.now);
    if (reel) {
        const int mode = r.choice("advanceVarbl", 1, 2);
        const std::string& drawText = r.need("advance_draw");
        if (mode == 2) {
            const auto at = parseDateTime(drawText);
            if (!at)
                throw Refusal{"Invalid advance_draw"};
            const std::int64_t wanted = clock_.roundAt(g, *at - 1);
            if (clock_.roundEnd(g, wanted) != *at)
                throw Refusal{"No draw at advance_draw"};
            // The draw named is already made: its winner exists, so it is not for sale.
            if (wanted < round)
                throw Refusal{"win_exists", {{"credit", moneyJson(credit(db, r.user.id))}}};
            if (wanted >= round + kAdvanceDraws)
                throw Refusal{"Draw not on sale yet"};
            round = wanted;
        }
    }
    const char* balanceKey = reel ? "credit" : "balance";
    if (blockedUsers_.count(r.user.name)) {
        throw Refusal{"User blocked", {{balanceKey, moneyJson(credit(db, r.user.id))}}};
    }
    if (blockedGames_.count(g.code)) {
        throw Refusal{"Game blocked", {{balanceKey, moneyJson(credit(db, r.user.id))}}};
    }
    const std::string betTime = nowText(r.now);
    const std::string drawTime = nowText(clock_.roundEnd(g, round));
    // The check and the debit in one transaction: no other purchase can spend the credit seen.
    Database::Transaction t(db_);
    const Cents before = credit(db, r.user.id);
    if (sum > before)
        throw Refusal{"balance error", {{balanceKey, moneyJson(before)}}};
    std::string uniqueId;
    do {
        uniqueId = randomDigits(12);
    } while (db.scalar("SELECT 1 FROM tickets WHERE unique_id = ?", uniqueId));
    db.run(
        "INSERT INTO tickets(unique_id, user_id, game_id, round, bets, total, start_credit, "
        "status, auto_claim, bet_time, draw_time, dev) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, 'PENDING', ?, ?, ?, ?)",
        uniqueId, r.user.id, g.id, round, betsToText(bets), sum, before, printStat == 2 ? 1 : 0,
        betTime, drawTime, r.need("dev"));
    const std::int64_t ticketId = db.lastInsertId();
    changeCredit(r.user.id, -sum, std::string(g.name) + " ticket " + uniqueId, "Bet", ticketId);
    addStakes(r.user.id, g, round, bets, 1);
    t.commit();

    json reply{{"status", true},
               {"msg", "Bet accepted"},
               {"unique_id", uniqueId},
               {"playdetails", moneyList(bets)},
               {"drawtime", drawTime},
               {"bettime", betTime},
               {"totalbet", moneyJson(sum)}};
    reply[balanceKey] = moneyJson(before - sum);
    if (g.kind == GameKind::HorseRace)
        reply["horse_bets"] = horseBets(db, r.user.id, g, round);
    return reply;
}

json GameService::printBet(Request& r) {
    Database& db = *r.db;
    requireUid(r);
    const GameSpec& g = requireGame(r);
    requireDev(r);
    const auto t = findTicket(db, r.user.id, g, r.need("unique_id"));
    if (!t)
        throw Refusal{"Invalid ticket id"};
    int winPosition = -1;
    if (t->drawn) {
        winPosition = static_cast<int>(
            db.scalar("SELECT result FROM draws WHERE game_id = ? AND round = ?", g.id, t->round)
                .value_or(-1));
    }
    const json details = moneyList(t->bets);
    json reply{{"status", true}, {"unique_id", t->uniqueId}, {"playdetails", details}};
    switch (g.kind) {
        case GameKind::Wheel:
            reply["draw_time"] = t->drawTime;
            reply["bet_time"] = t->betTime;
            reply["total_bet"] = moneyJson(t->total);
            reply["play_details"] = details;
            reply["win_position"] = winPosition;
            reply["win_amount"] = moneyJson(t->win);
            break;
        case GameKind::HorseRace:
            reply["drawtime"] = t->drawTime;
            reply["bettime"] = t->betTime;
            reply["totalbet"] = moneyJson(t->total);
            reply["winposition"] = winPosition;
            reply["winamount"] = moneyJson(t->win);
            break;
        case GameKind::Reel:
            reply["drawtime"] = t->drawTime;
            reply["bettime"] = t->betTime;
            reply["totalbet"] = moneyJson(t->total);
            break;
    }
    return reply;
}

json GameService::claimBet(Request& r) {
    Database& db = *r.db;
    requireUid(r);
    const GameSpec& g = requireGame(r);
    const std::string& uniqueId = r.need("unique_id");
    requireDev(r);
    const bool reel = g.kind == GameKind::Reel;
    const json refusalExtra = reel ? json{{"totalwon", 0}} : json::object();
    Database::Transaction tx(db_);  // the checks and the payment see the same ticket
    const auto t = findTicket(db, r.user.id, g, uniqueId);
    if (!t)
        throw Refusal{"Invalid ticket id", refusalExtra};
    if (t->status == "CANCELLED")
        throw Refusal{"Ticket is cancelled", refusalExtra};
    if (!t->drawn)
        throw Refusal{"Result not declared yet", refusalExtra};
    if (t->win == 0)
        throw Refusal{"No win on this ticket", refusalExtra};
    if (t->claimed > 0)
        throw Refusal{"Ticket already claimed", refusalExtra};

    const std::string claimTime = nowText(r.now);
    db.run("UPDATE tickets SET status = 'DONE', claimed = win, settle_time = ? WHERE id = ?",
           claimTime, t->id);
    changeCredit(r.user.id, t->win, "Ticket " + t->uniqueId, "Claim", t->id);
    const Cents balance = credit(db, r.user.id);
    tx.commit();

    json reply{{"status", true},
               {"msg", "Win Added Successfully"},
               {"unique_id", t->uniqueId},
               {"bet_gameplay", t->round},
               {"total_bet", moneyJson(t->total)}};
    // The claim ticket prints its bet-time field as the time of the claim.
    if (g.kind == GameKind::Wheel) {
        reply["credit"] = moneyJson(balance);
        reply["total_won"] = moneyJson(t->win);
        reply["draw_time"] = t->drawTime;
        reply["bet_time"] = claimTime;
    } else {
        reply[reel ? "usercredit" : "credit"] = moneyJson(balance);
        reply["totalwon"] = moneyJson(t->win);
        reply["drawtime"] = t->drawTime;
        reply["bettime"] = claimTime;
    }
    return reply;
}

json GameService::claimAllBet(Request& r) {
    Database& db = *r.db;
    requireUid(r);
    const GameSpec& g = requireGame(r);
    requireDev(r);
    struct Win {
        std::int64_t id;
        Cents win;
        std::string uniqueId;
    };
    std::vector<Win> wins;
    Database::Transaction tx(db_);
    db.query(
        "SELECT id, win, unique_id FROM tickets WHERE user_id = ? AND game_id = ? AND drawn = 1 "
        "AND status = 'PENDING' AND win > 0 ORDER BY id",
        [&](const Row& row) {
            wins.push_back({row.integer(0), row.integer(1), row.text(2)});
        },
        r.user.id, g.id);
    if (wins.empty())
        throw Refusal{"No winning tickets to claim"};
    const std::string at = nowText(r.now);
    for (const auto& w : wins) {
        db.run("UPDATE tickets SET status = 'DONE', claimed = win, settle_time = ? WHERE id = ?",
               at, w.id);
        changeCredit(r.user.id, w.win, "Ticket " + w.uniqueId, "Claim", w.id);
    }
    const Cents balance = credit(db, r.user.id);
    tx.commit();
    return {{"status", true}, {"msg", "Win Added Successfully"}, {"credit", moneyJson(balance)}};
}

json GameService::deleteBet(Request& r) {
    Database& db = *r.db;
    requireUid(r);
    const GameSpec& g = requireGame(r);
    requireDev(r);
    Database::Transaction tx(db_);
    const auto t = findTicket(db, r.user.id, g, r.need("unique_id"));
    if (!t)
        throw Refusal{"Invalid ticket id"};
    if (t->status == "CANCELLED")
        throw Refusal{"Ticket already cancelled"};
    // A ticket can be taken back only while its draw is still on sale.
    if (t->drawn || t->round < saleRound(g, r.now))
        throw Refusal{"Too late to cancel"};

    const std::string at = nowText(r.now);
    db.run("UPDATE tickets SET status = 'CANCELLED', settle_time = ? WHERE id = ?", at, t->id);
    addStakes(r.user.id, g, t->round, t->bets, -1);
    changeCredit(r.user.id, t->total, "Ticket " + t->uniqueId, "Cancel", t->id);
    const Cents balance = credit(db, r.user.id);
    tx.commit();

    json reply{{"status", true},
               {"msg", "Ticket cancelled"},
               {"unique_id", t->uniqueId},
               {"drawtime", t->drawTime},
               {"canceltime", at},
               {"tickettime", t->betTime},
               {"totalbet", moneyJson(t->total)},
               {"cancel_gamepaly", t->round}};
    if (g.kind == GameKind::HorseRace) {
        reply["usercredit"] = moneyJson(balance);
        reply["horserace_bets"] = horseBets(db, r.user.id, g, t->round);
    } else {
        reply["newcredit"] = moneyJson(balance);
    }
    return reply;
}

// ---- pages and reports -----------------------------------------------------------------------

json GameService::gameDraws(Request& r) {
    Database& db = *r.db;
    const GameSpec& g = requireGame(r);
    const auto day = parseDate(r.need("dt"));
    if (!day)
        throw Refusal{"Invalid date"};
    const std::string from = dateText(*day);
    const std::string to = dateText(addDays(*day, 1));
    json data = json::array();
    db.query(
        "SELECT draw_time, result, bonus FROM draws WHERE game_id = ? AND round <= ? AND "
        "draw_time >= ? AND draw_time < ? ORDER BY round DESC",
        [&](const Row& row) {
            data.push_back({{"drawtime", row.text(0)},
                            {"result", row.integer(1)},
                            {"double_bonus", row.integer(2)}});
        },
        g.id, dueRound(g, r.now), from, to);
    return {{"status", true}, {"data", data}};
}

namespace {

int pageOf(const FormFields& query) {
    const auto it = query.find("page");
    if (it == query.end())
        return 1;
    const std::string& v = it->second;
    if (v.empty() || v.size() > 6 ||
        !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        throw Refusal{"Invalid page"};
    }
    const int page = std::stoi(v);
    if (page < 1)
        throw Refusal{"Invalid page"};
    return page;
}

// A bound of a date range: required ones must be dates, optional ones may also be empty.
std::string dateBound(const std::string& text, const char* name, bool optional) {
    if (optional && (text.empty() || text == "--"))
        return {};
    const auto d = parseDate(text);
    if (!d)
        throw Refusal{std::string("Invalid ") + name};
    return dateText(*d);
}

}  // namespace

json GameService::gameSummary(Request& r) {
    Database& db = *r.db;
    const GameSpec& g = requireGame(r);
    const int page = pageOf(r.query);
    const int all = r.choice("all", 1, 2);
    const int unclaimed = r.choice("unclaimed", 1, 2);
    std::string from = dateBound(r.need("dt1"), "dt1", false);
    std::string to = dateBound(r.need("dt2"), "dt2", false);
    if (all == 2) {
        // "All" lifts the date range: every ticket of the game, newest first.
        from = "0000-00-00";
        to = "9999-99-99";
    }
    const std::string where =
        " WHERE t.user_id = ?1 AND t.game_id = ?2 AND substr(t.bet_time, 1, 10) BETWEEN ?3 AND ?4" +
        std::string(unclaimed == 2 ? " AND t.drawn = 1 AND t.status = 'PENDING' AND t.win > 0"
                                   : "");
    const std::string filter =
        " FROM tickets t LEFT JOIN draws d ON d.game_id = t.game_id AND d.round = t.round" + where;
    // Every ticket has at most one draw, so the count needs no join (and reads the index only).
    const std::int64_t rows =
        db.scalar("SELECT COUNT(*) FROM tickets t" + where, r.user.id, g.id, from, to).value_or(0);
    json ids = json::array(), plays = json::array(), play = json::array(), win = json::array(),
         result = json::array(), bonus = json::array(), drawTimes = json::array(),
         ticketTimes = json::array(), start = json::array(), end = json::array(),
         endPoint = json::array(), status = json::array(), claimPoint = json::array();
    db.query(
        "SELECT t.unique_id, t.round, t.total, t.win, t.drawn, d.result, d.bonus, t.draw_time, "
        "t.bet_time, t.start_credit, t.status, t.claimed" +
            filter + " ORDER BY t.id DESC LIMIT ?5 OFFSET ?6",
        [&](const Row& row) {
            const bool drawn = row.integer(4) != 0 && !row.isNull(5);
            const Cents total = row.integer(2);
            const Cents won = row.integer(3);
            const Cents startCredit = row.integer(9);
            ids.push_back(row.text(0));
            plays.push_back(row.integer(1));
            play.push_back(moneyJson(total));
            win.push_back(moneyJson(won));
            result.push_back(drawn ? json(row.integer(5)) : json(""));
            bonus.push_back(drawn ? row.integer(6) : 1);
            drawTimes.push_back(row.text(7));
            ticketTimes.push_back(row.text(8));
            start.push_back(moneyJson(startCredit));
            end.push_back(moneyJson(startCredit - total));
            endPoint.push_back(moneyJson(startCredit - total + won));
            status.push_back(row.text(10));
            claimPoint.push_back(moneyJson(row.integer(11)));
        },
        r.user.id, g.id, from, to, kPageRows, static_cast<std::int64_t>(page - 1) * kPageRows);
    json reply{{"status", true},
               {"current_page", page},
               {"total_pages", pageCount(rows)},
               {"total_summary_act", rows},
               {"game_id", ids},
               {"game_play", plays},
               {"play", play},
               {"win", win},
               {"result", result},
               {"double_bonus", bonus},
               {"draw_time", drawTimes},
               {"ticket_time", ticketTimes}};
    if (g.kind == GameKind::Reel) {
        reply["claim_point"] = claimPoint;
    } else {
        reply["start_point"] = start;
        reply["end"] = end;
        reply["end_point"] = endPoint;
        reply["ticket_status"] = status;
    }
    return reply;
}

namespace {

struct Takings {
    Cents play = 0, win = 0, claim = 0;
};

// Stakes, wins and paid wins of the user's tickets of one game bought between two dates
// (YYYY-MM-DD, both included); cancelled tickets do not count.
Takings takingsOf(Database& db, std::int64_t userId, int gameId, const std::string& from,
                  const std::string& to) {
    Takings s;
    db.query(
        "SELECT COALESCE(SUM(total), 0), COALESCE(SUM(win), 0), COALESCE(SUM(claimed), 0) "
        "FROM tickets WHERE user_id = ? AND game_id = ? AND status != 'CANCELLED' AND "
        "substr(bet_time, 1, 10) BETWEEN ? AND ?",
        [&](const Row& row) {
            s = {row.integer(0), row.integer(1), row.integer(2)};
        },
        userId, gameId, from, to);
    return s;
}

}  // namespace

json GameService::account(Request& r) {
    Database& db = *r.db;
    const GameSpec& g = requireGame(r);
    const std::string from = dateBound(r.need("dt1"), "dt1", false);
    const std::string to = dateBound(r.need("dt2"), "dt2", false);
    const Takings s = takingsOf(db, r.user.id, g.id, from, to);
    const Cents commission = s.play * options_.commissionPercent / 100;
    json reply{{"status", true},
               {"from_date", from + " 00:00:00"},
               {"to_date", to + " 23:59:59"},
               {"play_point", moneyJson(s.play)},
               {"win_point", moneyJson(s.win)},
               {"claim_point", moneyJson(s.claim)},
               {"commission_point", moneyJson(commission)},
               {"ntp_point", moneyJson(s.play - s.win - commission)}};
    if (g.kind != GameKind::Reel) {
        reply["name"] = r.user.name;
        reply["unclaim_point"] = moneyJson(s.win - s.claim);
        reply["end_point"] = moneyJson(s.play - s.claim - commission);
    }
    return reply;
}

json GameService::gamesReport(Request& r) {
    Database& db = *r.db;
    const int type = r.choice("report_type", 0, 2);
    const CivilDate today = localDate(r.now);
    CivilDate from = today, to = today;
    if (type == 0) {
        const std::string a = dateBound(r.need("dt1"), "dt1", true);
        const std::string b = dateBound(r.need("dt2"), "dt2", true);
        if (!a.empty())
            from = *parseDate(a);
        if (!b.empty())
            to = *parseDate(b);
    } else if (type == 1) {
        from = addDays(today, -weekdayMondayFirst(today));
    } else {
        from = {today.year, today.month, 1};
    }
    const std::string fromText = dateText(from), toText = dateText(to);
    json reply{{"status", true},
               {"from_date", dayFirstDateText(localMidnight(from) + 12 * 3600)},
               {"to_date", dayFirstDateText(localMidnight(to) + 12 * 3600)}};
    Takings net;
    Cents netCommission = 0;
    for (const auto& g : allGames()) {
        const Takings s = takingsOf(db, r.user.id, g.id, fromText, toText);
        const Cents commission = s.play * options_.commissionPercent / 100;
        const std::string id(g.code);
        reply["game_name_gameid_" + id] = g.name;
        reply["play_point_gameid_" + id] = moneyJson(s.play);
        reply["win_point_gameid_" + id] = moneyJson(s.win);
        reply["cash_point_gameid_" + id] = moneyJson(s.play - s.claim);
        reply["commission_point_gameid_" + id] = moneyJson(commission);
        reply["ntp_point_gameid_" + id] = moneyJson(s.play - s.win - commission);
        net.play += s.play;
        net.win += s.win;
        net.claim += s.claim;
        netCommission += commission;
    }
    reply["net_play_point"] = moneyJson(net.play);
    reply["net_win_point"] = moneyJson(net.win);
    reply["net_cash_point"] = moneyJson(net.play - net.claim);
    reply["net_commission_point"] = moneyJson(netCommission);
    reply["net_ntp_point"] = moneyJson(net.play - net.win - netCommission);
    return reply;
}

json GameService::transactions(Request& r) {
    Database& db = *r.db;
    const int page = pageOf(r.query);
    std::string from = dateBound(r.need("dt1"), "dt1", true);
    std::string to = dateBound(r.need("dt2"), "dt2", true);
    if (from.empty())
        from = "0000-00-00";
    if (to.empty())
        to = "9999-99-99";
    const char* filter = " FROM ledger WHERE user_id = ?1 AND substr(at, 1, 10) BETWEEN ?2 AND ?3";
    const std::int64_t rows =
        db.scalar(std::string("SELECT COUNT(*)") + filter, r.user.id, from, to).value_or(0);
    json at = json::array(), source = json::array(), type = json::array(), amount = json::array(),
         balance = json::array();
    db.query(
        std::string("SELECT at, source, type, amount, balance") + filter +
            " ORDER BY id DESC LIMIT ?4 OFFSET ?5",
        [&](const Row& row) {
            at.push_back(row.text(0));
            source.push_back(row.text(1));
            type.push_back(row.text(2));
            amount.push_back(moneyJson(row.integer(3)));
            balance.push_back(moneyJson(row.integer(4)));
        },
        r.user.id, from, to, kPageRows, static_cast<std::int64_t>(page - 1) * kPageRows);
    return {{"status", true},
            {"current_page", page},
            {"total_pages", pageCount(rows)},
            {"total_transc_act", rows},
            {"credit_dt", at},
            {"credit_from", source},
            {"type", type},
            {"credit_amount", amount},
            {"balance", balance}};
}

}  // namespace velmora
