#include "store.hpp"

#include "game_clock.hpp"
#include "request.hpp"

namespace velmora {

Store::Store(std::string path, const GameClock& clock)
    : path_(std::move(path)), clock_(clock), writer_(path_) {
    migrate();
    // Checkpoints are this store's own work, on a thread of their own.
    writer_.exec("PRAGMA wal_autocheckpoint=0");
}

Store::~Store() = default;

void Store::startCheckpoints() {
    Checkpointer::Settings settings;
    settings.writerTurn = &turn_;
    checkpointer_ = std::make_unique<Checkpointer>(path_, settings);
}

Store::ReaderLease::ReaderLease(Store& store) : store_(store) {
    {
        std::lock_guard lock(store_.readersMutex_);
        if (!store_.readers_.empty()) {
            db_ = std::move(store_.readers_.back());
            store_.readers_.pop_back();
        }
    }
    if (!db_)
        db_ = std::make_unique<Database>(store_.path_, Database::Mode::ReadOnly);
}

Store::ReaderLease::~ReaderLease() {
    std::lock_guard lock(store_.readersMutex_);
    store_.readers_.push_back(std::move(db_));
}

void Store::migrate() {
    const auto version = writer_.scalar("PRAGMA user_version").value_or(0);
    if (version < 1) {
        Database::Transaction t(writer_);
        writer_.exec(R"SQL(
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
        Database::Transaction t(writer_);
        // The stakes of a user's live tickets per round, kept at every purchase and cancel, so
        // that a reply does not add up every ticket of the round again. The history pages list
        // a user's tickets newest first from their own index.
        writer_.exec(R"SQL(
            CREATE TABLE round_stakes(
                user_id INTEGER NOT NULL REFERENCES users(id),
                game_id INTEGER NOT NULL,
                round INTEGER NOT NULL,
                bets TEXT NOT NULL,
                PRIMARY KEY (user_id, game_id, round)) WITHOUT ROWID;
            CREATE INDEX tickets_user_newest ON tickets(user_id, game_id);
        )SQL");
        std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, std::vector<Cents>> sums;
        writer_.query(
            "SELECT user_id, game_id, round, bets FROM tickets WHERE status != 'CANCELLED'",
            [&](const Row& row) {
                auto& sum = sums[{row.integer(0), row.integer(1), row.integer(2)}];
                const auto bets = betsFromText(row.text(3));
                sum.resize(std::max(sum.size(), bets.size()), 0);
                for (std::size_t i = 0; i < bets.size(); ++i)
                    sum[i] += bets[i];
            });
        for (const auto& [key, sum] : sums) {
            const auto& [user, game, round] = key;
            writer_.run(
                "INSERT INTO round_stakes(user_id, game_id, round, bets) VALUES (?, ?, ?, ?)", user,
                game, round, betsToText(sum));
        }
        writer_.exec("PRAGMA user_version = 2");
        t.commit();
    }
    if (version < 3) {
        // Every login clears the expired sessions: without an index that reads them all.
        Database::Transaction t(writer_);
        writer_.exec(
            "CREATE INDEX sessions_expiry ON sessions(expires_at); PRAGMA user_version = 3;");
        t.commit();
    }
    if (version < 4) {
        // A history page tells how many tickets its range holds: counted per user, game and
        // day at every purchase, so that the count reads a row a day instead of every ticket.
        // The won and unpaid tickets (the unclaimed list, claim all) have an index of their own.
        Database::Transaction t(writer_);
        writer_.exec(R"SQL(
            CREATE TABLE ticket_days(
                user_id INTEGER NOT NULL REFERENCES users(id),
                game_id INTEGER NOT NULL,
                day TEXT NOT NULL,
                tickets INTEGER NOT NULL,
                PRIMARY KEY (user_id, game_id, day)) WITHOUT ROWID;
            INSERT INTO ticket_days(user_id, game_id, day, tickets)
                SELECT user_id, game_id, substr(bet_time, 1, 10), COUNT(*) FROM tickets
                GROUP BY 1, 2, 3;
            CREATE INDEX tickets_unclaimed ON tickets(user_id, game_id, bet_time)
                WHERE drawn = 1 AND status = 'PENDING' AND win > 0;
            PRAGMA user_version = 4;
        )SQL");
        t.commit();
    }
    if (version < 5) {
        // tickets_user serves every query this one did: one index fewer for every purchase to
        // write.
        Database::Transaction t(writer_);
        writer_.exec("DROP INDEX IF EXISTS tickets_user_newest; PRAGMA user_version = 5;");
        t.commit();
    }
    if (version < 6) {
        // A large draw is settled in steps, each a transaction of its own: the draw is made
        // unsettled and marked settled with its last ticket. The draws made before were
        // settled in their own transaction.
        Database::Transaction t(writer_);
        writer_.exec(
            "ALTER TABLE draws ADD COLUMN settled INTEGER NOT NULL DEFAULT 1; "
            "PRAGMA user_version = 6;");
        t.commit();
    }
    if (version < 7) {
        // The reports add up a day's stakes, wins and paid wins from a row a day too.
        Database::Transaction t(writer_);
        writer_.exec(R"SQL(
            ALTER TABLE ticket_days ADD COLUMN play INTEGER NOT NULL DEFAULT 0;
            ALTER TABLE ticket_days ADD COLUMN win INTEGER NOT NULL DEFAULT 0;
            ALTER TABLE ticket_days ADD COLUMN claimed INTEGER NOT NULL DEFAULT 0;
            INSERT INTO ticket_days(user_id, game_id, day, tickets, play, win, claimed)
                SELECT user_id, game_id, substr(bet_time, 1, 10), COUNT(*),
                    SUM(CASE WHEN status != 'CANCELLED' THEN total ELSE 0 END),
                    SUM(CASE WHEN status != 'CANCELLED' THEN win ELSE 0 END),
                    SUM(CASE WHEN status != 'CANCELLED' THEN claimed ELSE 0 END)
                FROM tickets WHERE true GROUP BY 1, 2, 3
                ON CONFLICT DO UPDATE SET tickets = excluded.tickets, play = excluded.play,
                    win = excluded.win, claimed = excluded.claimed;
            PRAGMA user_version = 7;
        )SQL");
        t.commit();
    }
}

Cents credit(Database& db, std::int64_t userId) {
    return db.scalar("SELECT credit FROM users WHERE id = ?", userId).value_or(0);
}

void Store::changeCredit(std::int64_t userId, Cents delta, std::string_view source,
                         std::string_view type, std::int64_t ticketId) {
    writer_.run("UPDATE users SET credit = credit + ? WHERE id = ?", delta, userId);
    addLedgerRow(userId, nowText(clock_.now()), source, type, delta, credit(writer_, userId),
                 ticketId);
}

void Store::addToDay(std::int64_t userId, int gameId, std::string_view day, std::int64_t tickets,
                     Cents play, Cents win, Cents claimed) {
    writer_.run(
        "INSERT INTO ticket_days(user_id, game_id, day, tickets, play, win, claimed) "
        "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO UPDATE SET "
        "tickets = tickets + excluded.tickets, play = play + excluded.play, "
        "win = win + excluded.win, claimed = claimed + excluded.claimed",
        userId, gameId, day, tickets, play, win, claimed);
}

void Store::addLedgerRow(std::int64_t userId, std::string_view at, std::string_view source,
                         std::string_view type, Cents amount, Cents balance,
                         std::int64_t ticketId) {
    writer_.run(
        "INSERT INTO ledger(user_id, at, source, type, amount, balance, ticket_id) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        userId, at, source, type, amount, balance,
        ticketId == 0 ? SqlValue(nullptr) : SqlValue(ticketId));
}

}  // namespace velmora
