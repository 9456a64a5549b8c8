// The account and games reports read the totals kept per day; over a randomised shop day of
// purchases, cancels, claims, claim alls and draws they must say what a sum over every ticket
// says, for every range of days, also after a database without the totals is migrated.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <random>
#include <set>
#include <sstream>

#include "in_process.hpp"

namespace velmora::testing {
namespace {

// Plays a seeded random sequence of operations against an in-process server, then compares the
// account and games reports with sums taken straight from the tickets table. RandomDay makes the
// traffic and records the days on which tickets were bought; those days become the ranges to
// check. The comparison runs twice on the same tickets, the second time after the kept totals were
// removed from the database and the server started again. Sums holds cents, while the reports
// speak in points.
struct Sums {
    std::int64_t play = 0, win = 0, claim = 0;
};

const char* const kGames[] = {"5", "16", "32"};

// Keeps a reference to the server, so the server must outlive it. One seed gives one sequence on a
// given standard library; the distribution may differ between libraries.
class RandomDay {
public:
    RandomDay(InProcess& server, unsigned seed) : server_(server), random_(seed) {}

    void run(int operations) {
        // A number from 0 to 99 picks the step: half are purchases, 10 in 100 cancels, 15 claims,
        // 5 claim alls, and the other 20 move the clock by up to four minutes so that rounds end.
        // With the short pause after each step this averages about 34 seconds, so 1500 steps cover
        // some 14 hours.
        for (int i = 0; i < operations; ++i) {
            const std::string game = kGames[pick(0, 2)];
            const int what = pick(0, 99);
            if (what < 50) {
                buy(game);
            } else if (what < 60) {
                ticketOp("/game/deletebet", game);
            } else if (what < 75) {
                ticketOp("/game/claimbet", game);
            } else if (what < 80) {
                server_.call("/game/claimallbet",
                             "uid=" + server_.uid + "&game_id=" + game + "&dev=2");
            } else {
                server_.now += pick(1, 240);
            }
            server_.now += pick(0, 20);
        }
    }

    std::set<std::string> days;

private:
    // Both ends are included, so pick(0, 2) can return each of the three game indexes.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    void buy(const std::string& game) {
        std::vector<double> stakes(game == "5" ? 10 : 12, 0);
        // The same number may be picked more than once, in which case its stakes add up. Half of
        // the stakes are 2.5 to bring in amounts that are not whole points.
        for (int k = pick(1, 3); k > 0; --k)
            stakes[static_cast<std::size_t>(pick(0, static_cast<int>(stakes.size()) - 1))] +=
                pick(1, 2) == 1 ? pick(1, 5) : 2.5;
        json bets = stakes;
        double total = 0;
        for (double s : stakes)
            total += s;
        // The stream writes 7.5 or 12 without padding zeros. All stakes are multiples of 0.5,
        // which a double holds exactly, so the text equals the sum of the stakes sent.
        std::ostringstream totalText;
        totalText << total;
        const std::string body =
            "uid=" + server_.uid + "&game_id=" + game +
            "&dev=2&print_stat=" + (pick(0, 1) ? "2" : "1") + "&bet_values=" + bets.dump() +
            "&current_balance=1&total_bet=" + totalText.str() + "&house=false" +
            (game == "32" ? "&advance_draw=x&advanceVarbl=1" : "");
        const json reply = server_.call("/game/playbet", body);
        // A failure here leaves only this method, and run carries on; the test asks
        // HasFatalFailure afterwards.
        ASSERT_EQ(reply.at("status"), true) << reply.dump() << body;
        tickets_[game].push_back(reply.at("unique_id"));
        days.insert(reply.at("bettime").get<std::string>().substr(0, 10));
    }

    void ticketOp(const std::string& path, const std::string& game) {
        auto& list = tickets_[game];
        if (list.empty())
            return;
        // Mostly the newest tickets: they are the ones still on sale or just drawn.
        const int newest = static_cast<int>(list.size()) - 1;
        // Three times in four this takes one of the six newest, held at index 0 while the list is
        // short; otherwise any ticket. With ten tickets that means index 4 to 9.
        const int at = pick(0, 3) ? std::max(0, newest - pick(0, 5)) : pick(0, newest);
        // The reply is ignored on purpose: ids stay in the list after a cancel or claim, so
        // refusals are part of the mix.
        server_.call(path, "uid=" + server_.uid + "&game_id=" + game +
                               "&dev=2&unique_id=" + list[static_cast<std::size_t>(at)]);
    }

    InProcess& server_;
    std::mt19937 random_;
    std::map<std::string, std::vector<std::string>> tickets_;
};

// What the reports said before the totals were kept: every ticket of the range added up.
Sums direct(InProcess& server, const std::string& game, const std::string& from,
            const std::string& to) {
    Database db(server.options.dbPath, Database::Mode::ReadOnly);
    Sums s;
    // Times are compared as text. A bare date sorts before every time on that day, and '~' sorts
    // after the space that follows the date, so "2027-01-02 23:59:59" is still below "2027-01-02~"
    // and the last day counts in full. COALESCE turns the NULL that SUM gives for no rows into 0.
    db.query(
        "SELECT COALESCE(SUM(total), 0), COALESCE(SUM(win), 0), COALESCE(SUM(claimed), 0) "
        "FROM tickets WHERE user_id = ?1 AND game_id = ?2 AND status != 'CANCELLED' AND "
        "bet_time >= ?3 AND bet_time < ?4 || '~'",
        [&](const Row& row) {
            s = {row.integer(0), row.integer(1), row.integer(2)};
        },
        static_cast<std::int64_t>(std::stoll(server.uid)),
        static_cast<std::int64_t>(std::stoll(game)), from, to);
    return s;
}

double points(const json& value) {
    return value.get<double>();
}

void expectReportsMatchTheTickets(InProcess& server, const std::set<std::string>& days) {
    // The first and last day are dereferenced below, which needs a set that is not empty.
    ASSERT_FALSE(days.empty());
    std::vector<std::pair<std::string, std::string>> ranges;
    for (const auto& day : days)
        ranges.emplace_back(day, day);
    // The set is sorted, and dates written year first sort by time, so this is the whole span.
    ranges.emplace_back(*days.begin(), *days.rbegin());
    ranges.emplace_back("2000-01-01", "2000-01-02");  // nothing bought
    ranges.emplace_back("2000-01-01", *days.begin());
    for (const auto& [from, to] : ranges) {
        SCOPED_TRACE(from + " to " + to);
        Sums net;
        // Commission is rounded down per game and then added, not taken from the net play. Three
        // games with 250 cents each give 12 + 12 + 12 = 36, while 5% of 750 would round to 37.
        std::int64_t netCommission = 0;
        const json all =
            server.call("/game/gamesreport", "report_type=0&dt1=" + from + "&dt2=" + to);
        ASSERT_EQ(all.at("status"), true) << all.dump();
        for (const char* game : kGames) {
            SCOPED_TRACE(std::string("game ") + game);
            const Sums s = direct(server, game, from, to);
            const std::int64_t commission = s.play * 5 / 100;
            const json account = server.call(
                "/game/account", std::string("game_id=") + game + "&dt1=" + from + "&dt2=" + to);
            ASSERT_EQ(account.at("status"), true) << account.dump();
            EXPECT_DOUBLE_EQ(points(account.at("play_point")), s.play / 100.0);
            EXPECT_DOUBLE_EQ(points(account.at("win_point")), s.win / 100.0);
            EXPECT_DOUBLE_EQ(points(account.at("claim_point")), s.claim / 100.0);
            EXPECT_DOUBLE_EQ(points(account.at("ntp_point")),
                             (s.play - s.win - commission) / 100.0);
            if (std::string(game) != "32") {
                EXPECT_DOUBLE_EQ(points(account.at("unclaim_point")), (s.win - s.claim) / 100.0);
            }
            const std::string id = game;
            EXPECT_DOUBLE_EQ(points(all.at("play_point_gameid_" + id)), s.play / 100.0);
            EXPECT_DOUBLE_EQ(points(all.at("win_point_gameid_" + id)), s.win / 100.0);
            // Cash is what was taken in less what was paid out, so wins not yet claimed do not
            // lower it.
            EXPECT_DOUBLE_EQ(points(all.at("cash_point_gameid_" + id)), (s.play - s.claim) / 100.0);
            net.play += s.play;
            net.win += s.win;
            net.claim += s.claim;
            netCommission += commission;
        }
        EXPECT_DOUBLE_EQ(points(all.at("net_play_point")), net.play / 100.0);
        EXPECT_DOUBLE_EQ(points(all.at("net_win_point")), net.win / 100.0);
        EXPECT_DOUBLE_EQ(points(all.at("net_cash_point")), (net.play - net.claim) / 100.0);
        EXPECT_DOUBLE_EQ(points(all.at("net_ntp_point")),
                         (net.play - net.win - netCommission) / 100.0);
    }
}

TEST(ReportTotals, AggregatesSayWhatEveryTicketAddsUpToOverARandomDayAndAfterAMigration) {
    for (const unsigned seed : {11u, 12u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        InProcess server;
        // The time has to be set before start, because the server reads it from then on.
        server.now = InProcess::kRoundStart + 14 * 3600;  // an evening: the day runs past midnight
        server.start();
        RandomDay day(server, seed);
        day.run(1500);
        if (HasFatalFailure())
            return;
        // Wins, claims and cancels all happened (else the day proves little).
        EXPECT_GT(direct(server, "5", "2000-01-01", "2999-12-31").claim, 0);
        EXPECT_GT(server.scalar("SELECT COUNT(*) FROM tickets WHERE status = 'CANCELLED'"), 0);
        // Wins left unclaimed keep the win and claim sums apart; if they were equal, a report that
        // mixed them up would pass.
        EXPECT_GT(server.scalar("SELECT COUNT(*) FROM tickets WHERE status = 'PENDING' AND "
                                "drawn = 1 AND win > 0"),
                  0);
        EXPECT_GE(day.days.size(), 2u);
        expectReportsMatchTheTickets(server, day.days);

        // A database from before the totals were kept: migrated at start, the same reports.
        server.stop();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(server.options.dbPath.c_str(), &db), SQLITE_OK);
        // Dropping the three columns and setting the version back to 6 makes the next start
        // migrate again. The tickets are untouched, so the totals have to be rebuilt from them.
        // The server is stopped first and this connection closed before it starts again.
        ASSERT_EQ(sqlite3_exec(db,
                               "ALTER TABLE ticket_days DROP COLUMN play; "
                               "ALTER TABLE ticket_days DROP COLUMN win; "
                               "ALTER TABLE ticket_days DROP COLUMN claimed; "
                               "PRAGMA user_version = 6;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        server.start();
        expectReportsMatchTheTickets(server, day.days);
    }
}

}  // namespace
}  // namespace velmora::testing
