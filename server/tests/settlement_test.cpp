// A large draw is settled in steps that take turns with the purchases, and a settlement that a
// stopped server left half done is finished at the next start without paying a ticket twice.
#include <gtest/gtest.h>

#include "draws.hpp"
#include "in_process.hpp"
#include "rounds.hpp"
#include "store.hpp"

namespace velmora::testing {
namespace {

const std::vector<int> kFullBoard(10, 1);  // a point on every number: every ticket wins
constexpr int kTickets = 2 * Rounds::kSettleBatch + 500;

std::int64_t drawTime(const GameClock& clock, std::int64_t round) {
    return clock.roundEnd(*findGame("5"), round) - Rounds::kCloseLead;
}

TEST(Settlement, ALargeDrawTakesTurnsWithThePurchasesAndPaysEveryTicketOnce) {
    InProcess server;
    server.start();
    const std::int64_t round =
        server.call("/game/startgame", "uid=" + server.uid + "&game_id=5").at("gameplay");
    const auto bought = server.buyMany(kTickets, "5", kFullBoard, true);
    for (const auto& b : bought)
        ASSERT_EQ(b.at("status"), true) << b.dump();
    const json manual = server.call("/game/playbet", server.betBody("5", kFullBoard, false));
    ASSERT_EQ(manual.at("status"), true);

    // The draw is due: the purchase that comes now waits for one step, not for the whole draw.
    server.now = drawTime(server.service->clock(), round);
    const json during =
        server.call("/game/playbet", server.betBody("5", {0, 2, 0, 0, 0, 0, 0, 0, 0, 0}, true));
    ASSERT_EQ(during.at("status"), true) << during.dump();
    const json draw = server.drawn("5");
    const int bonus = draw.at("gamebonus");
    const std::int64_t win = 9 * 100 * bonus;  // cents: a point on the drawn number

    const std::int64_t betRow =
        server.scalar("SELECT id FROM ledger WHERE type = 'Bet' ORDER BY id DESC LIMIT 1");
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM ledger WHERE type = 'Auto claim' AND id < " +
                            std::to_string(betRow)),
              Rounds::kSettleBatch);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM ledger WHERE type = 'Auto claim'"), kTickets);
    EXPECT_EQ(
        server.scalar("SELECT COUNT(*) FROM tickets WHERE round = " + std::to_string(round) +
                      " AND drawn = 1 AND status = 'DONE' AND claimed = " + std::to_string(win)),
        kTickets);
    EXPECT_EQ(server.scalar("SELECT status = 'PENDING' AND win = " + std::to_string(win) +
                            " AND claimed = 0 FROM tickets WHERE unique_id = '" +
                            manual.at("unique_id").get<std::string>() + "'"),
              1);
    // The draw reply came once all was settled: its credit holds every auto-claimed win.
    const std::int64_t expected = 100'000'000 - (kTickets + 1) * 1000 - 200 + kTickets * win;
    EXPECT_EQ(server.scalar("SELECT credit FROM users WHERE name = 'ann'"), expected);
    EXPECT_DOUBLE_EQ(draw.at("usercredit").get<double>(), expected / 100.0);
    EXPECT_DOUBLE_EQ(draw.at("win_amount").get<double>(), (kTickets + 1) * win / 100.0);
    EXPECT_EQ(draw.at("singleprohistory").at(0), draw.at("win_number"));
}

TEST(Settlement, ADrawLeftHalfSettledIsFinishedAtTheNextStartWithoutPayingTwice) {
    InProcess server;
    server.start();
    const std::int64_t round =
        server.call("/game/startgame", "uid=" + server.uid + "&game_id=5").at("gameplay");
    for (const auto& b : server.buyMany(kTickets, "5", kFullBoard, true))
        ASSERT_EQ(b.at("status"), true) << b.dump();
    const std::string cancelled =
        server.call("/game/playbet", server.betBody("5", kFullBoard, true)).at("unique_id");
    ASSERT_EQ(server
                  .call("/game/deletebet",
                        "uid=" + server.uid + "&game_id=5&dev=2&unique_id=" + cancelled)
                  .at("status"),
              true);
    server.stop();

    // What a server killed after the first committed step of the draw leaves: the draw made,
    // the first tickets settled and paid, the others not.
    const GameClock clock([&server] { return server.now.load(); });
    server.now = drawTime(clock, round);
    {
        Blocks blocks;
        Store store(server.options.dbPath, clock);
        Rounds rounds(ServiceContext{server.options, clock, store, blocks});
        server.now = drawTime(clock, round) - 1;
        rounds.recoverUndrawn();
        server.now = drawTime(clock, round);
        std::lock_guard turn(store.writerTurn());
        while (!store.writer().scalar("SELECT 1 FROM draws WHERE game_id = 5 AND round = ?", round))
            ASSERT_TRUE(rounds.settleStep(server.now));
    }
    const std::string inRound = " FROM tickets WHERE round = " + std::to_string(round);
    ASSERT_EQ(server.scalar("SELECT settled FROM draws WHERE game_id = 5 AND round = " +
                            std::to_string(round)),
              0);
    ASSERT_EQ(server.scalar("SELECT COUNT(*)" + inRound + " AND drawn = 1"), Rounds::kSettleBatch);
    const std::int64_t credit = server.scalar("SELECT credit FROM users WHERE name = 'ann'");

    // Another seed would draw another result: the one drawn stands.
    server.options.seed = 8;
    server.now = drawTime(clock, round) + 2;
    server.start();
    const json draw = server.drawn("5");
    EXPECT_EQ(draw.at("win_number"), drawRound(7, *findGame("5"), round).winner);
    const int bonus = draw.at("gamebonus");
    const std::int64_t win = 9 * 100 * bonus;
    EXPECT_EQ(server.scalar("SELECT COUNT(*)" + inRound +
                            " AND drawn = 1 AND claimed = " + std::to_string(win)),
              kTickets);
    EXPECT_EQ(
        server.scalar("SELECT COUNT(DISTINCT ticket_id) FROM ledger WHERE type = 'Auto claim'"),
        kTickets);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM ledger WHERE type = 'Auto claim'"), kTickets);
    EXPECT_EQ(server.scalar("SELECT drawn = 0 AND status = 'CANCELLED'" + inRound +
                            " AND unique_id = '" + cancelled + "'"),
              1);
    const std::int64_t expected = 100'000'000 - kTickets * 1000 + kTickets * win;
    EXPECT_EQ(credit, 100'000'000 - kTickets * 1000 + Rounds::kSettleBatch * win);
    EXPECT_EQ(server.scalar("SELECT credit FROM users WHERE name = 'ann'"), expected);
    EXPECT_DOUBLE_EQ(draw.at("usercredit").get<double>(), expected / 100.0);
}

}  // namespace
}  // namespace velmora::testing
