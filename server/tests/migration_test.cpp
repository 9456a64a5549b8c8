// A database written by the first schema is brought up to date at start, its tickets included.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <tuple>

#include <nlohmann/json.hpp>

#include "game_clock.hpp"
#include "game_service.hpp"
#include "options.hpp"
#include "password.hpp"

namespace velmora {
namespace {

// Writes a version 1 database by hand with plain SQLite, then opens the same file through
// GameService and checks the replies. The rows are chosen so that each expected number has one
// cause: which round a ticket belongs to, whether it was cancelled, and on which side of midnight
// it was bought. The raw connection is closed before the service starts, and the service is gone
// before the folder is deleted. This helper runs the SQL; a failed ASSERT inside it marks the test
// failed but returns only from the helper, not from the test.
void exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
}

TEST(Migration, FirstSchemaGainsTheRoundStakesOfItsLiveTicketsAndTheirDays) {
    // mkdtemp overwrites the six X characters in place with a unique suffix, so the string has to
    // be mutable and the database path can only be built afterwards.
    std::string folder = std::filesystem::temp_directory_path() / "velmora-migration-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/server.db";
    // The clock is frozen at this second, so the round computed here is still the current one when
    // the service answers.
    const std::int64_t now = 1'800'000'000;  // the start of a horse race round
    const GameClock clock([now] { return now; });
    const std::int64_t round = clock.roundAt(*findGame("16"), now);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        exec(db, R"SQL(
            PRAGMA journal_mode=WAL;
            CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE,
                salt TEXT NOT NULL, hash TEXT NOT NULL, iterations INTEGER NOT NULL,
                credit INTEGER NOT NULL CHECK (credit >= 0), created_at TEXT NOT NULL);
            CREATE TABLE sessions(token_digest TEXT PRIMARY KEY,
                user_id INTEGER NOT NULL REFERENCES users(id), store_id TEXT NOT NULL,
                expires_at INTEGER NOT NULL);
            CREATE TABLE draws(game_id INTEGER NOT NULL, round INTEGER NOT NULL,
                result INTEGER NOT NULL, bonus INTEGER NOT NULL, draw_time TEXT NOT NULL,
                race TEXT, PRIMARY KEY (game_id, round));
            CREATE INDEX draws_time ON draws(game_id, draw_time);
            CREATE TABLE tickets(id INTEGER PRIMARY KEY, unique_id TEXT NOT NULL UNIQUE,
                user_id INTEGER NOT NULL REFERENCES users(id), game_id INTEGER NOT NULL,
                round INTEGER NOT NULL, bets TEXT NOT NULL, total INTEGER NOT NULL CHECK (total > 0),
                start_credit INTEGER NOT NULL, status TEXT NOT NULL, win INTEGER NOT NULL DEFAULT 0,
                claimed INTEGER NOT NULL DEFAULT 0, auto_claim INTEGER NOT NULL,
                drawn INTEGER NOT NULL DEFAULT 0, bet_time TEXT NOT NULL, draw_time TEXT NOT NULL,
                settle_time TEXT NOT NULL DEFAULT '', dev TEXT NOT NULL);
            CREATE INDEX tickets_user ON tickets(user_id, game_id, bet_time);
            CREATE INDEX tickets_round ON tickets(game_id, round, user_id);
            CREATE TABLE ledger(id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id),
                at TEXT NOT NULL, source TEXT NOT NULL, type TEXT NOT NULL,
                amount INTEGER NOT NULL, balance INTEGER NOT NULL, ticket_id INTEGER);
            CREATE INDEX ledger_user ON ledger(user_id, at);
            PRAGMA user_version = 1;
            INSERT INTO users VALUES (1, 'eve', '00', '00', 1, 10000, '2027-01-01 00:00:00');
        )SQL");
        // The table holds only the digest of the token, while the requests below send the plain
        // token. Inserting the session directly avoids a login, and it expires an hour after the
        // frozen time.
        exec(db, "INSERT INTO sessions VALUES ('" + tokenDigest("eve-token") + "', 1, 's', " +
                     std::to_string(now + 3600) + ")");
        // Two live tickets of the round, one cancelled, and one of the round before.
        const std::string r = std::to_string(round);
        const std::string before = std::to_string(round - 1);
        // Stakes are stored in cents, one array entry per number. The live tickets put 500 + 150
        // on index 1 and 200 on index 11; the cancelled 900 on index 0 and the earlier round's 300
        // on index 2 must not show up in the current stakes. The bet times 23:59:59 and 00:00:00
        // sit on both sides of a day boundary.
        exec(db,
             "INSERT INTO tickets(unique_id, user_id, game_id, round, bets, total, start_credit, "
             "status, auto_claim, bet_time, draw_time, dev) VALUES "
             "('100000000001', 1, 16, " +
                 r +
                 ", '[0,500,0,0,0,0,0,0,0,0,0,200]', 700, 10000, "
                 "'PENDING', 0, '2027-01-01 10:00:00', 'd', '2'),"
                 "('100000000002', 1, 16, " +
                 r +
                 ", '[0,150,0,0,0,0,0,0,0,0,0,0]', 150, 9300, "
                 "'PENDING', 0, '2027-01-02 09:00:00', 'd', '2'),"
                 "('100000000003', 1, 16, " +
                 r +
                 ", '[900,0,0,0,0,0,0,0,0,0,0,0]', 900, 9150, "
                 "'CANCELLED', 0, '2027-01-02 23:59:59', 'd', '2'),"
                 "('100000000004', 1, 16, " +
                 before +
                 ", '[0,0,300,0,0,0,0,0,0,0,0,0]', 300, 9150, "
                 "'PENDING', 0, '2027-01-03 00:00:00', 'd', '2')");
        // A draw made by the old schema was settled with it.
        exec(db, "INSERT INTO draws VALUES (16, " + std::to_string(round - 2) +
                     ", 11, 3, '2027-01-01 09:57:00', '[]')");
        sqlite3_close(db);
    }

    Options options;
    options.dbPath = path;
    options.seed = 7;
    {
        // The service lives in its own block so that it is destroyed, and its database closed,
        // before the folder is removed.
        GameService service(options, clock);
        const ServiceReply reply =
            service.handle("POST", "/game/startgame?api_token=eve-token", "uid=1&game_id=16");
        ASSERT_EQ(reply.status, 200) << reply.body;
        const auto json = nlohmann::json::parse(reply.body);
        // Refusals also come with HTTP 200, so the status field in the body has to be checked
        // separately.
        ASSERT_EQ(json.at("status"), true) << reply.body;
        // 650 cents become 6.5 points and 200 become 2, with zeros where the cancelled and the
        // earlier ticket had their stakes.
        EXPECT_EQ(json.at("horserace_bets"),
                  nlohmann::json({0, 6.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
        // The inserted draw is two rounds back, so it is expected second, behind the entry of
        // round - 1.
        EXPECT_EQ(json.at("horserace_history").at(1), 11);
        EXPECT_EQ(json.at("horserace_history_bonus").at(1), 3);
        // The history pages count the tickets bought in their range from the days migrated.
        for (const auto& [from, to, all, count] : {std::tuple{"2027-01-02", "2027-01-02", "1", 2},
                                                   {"2027-01-01", "2027-01-03", "1", 4},
                                                   {"2027-01-03", "2027-01-09", "1", 1},
                                                   {"2026-12-01", "2026-12-31", "1", 0},
                                                   {"2026-12-01", "2026-12-31", "2", 4}}) {
            const ServiceReply page = service.handle(
                "POST", "/game/gamesummary?page=1&api_token=eve-token",
                std::string("game_id=16&unclaimed=1&all=") + all + "&dt1=" + from + "&dt2=" + to);
            ASSERT_EQ(page.status, 200) << page.body;
            const auto list = nlohmann::json::parse(page.body);
            EXPECT_EQ(list.at("total_summary_act"), count) << from << " " << to << " " << all;
            // Four tickets fit on the first page, so the number of rows listed must equal the
            // total.
            EXPECT_EQ(list.at("game_id").size(), static_cast<std::size_t>(count));
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velmora
