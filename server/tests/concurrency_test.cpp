// Requests of one user arriving at once on several connections: reads run side by side, writes
// take turns, and every credit change still sees the one before it.
#include <atomic>
#include <set>
#include <thread>

#include "api_support.hpp"

namespace velmora::testing {
namespace {

TEST(Concurrency, PurchasesOnManyTerminalsNeverSpendMoreThanTheCredit) {
    auto args = roundsEndingIn(60);  // no draw, so no win, during the test
    args.insert(args.end(), {"--user", "ida:pw-ida:30"});
    ServerProcess server(args);
    constexpr int kTerminals = 8, kTries = 8;  // 64 one-point tickets against 30 points
    std::vector<Terminal> terminals;
    for (int i = 0; i < kTerminals; ++i)
        terminals.push_back(login(server.port(), "ida", "pw-ida"));

    std::mutex merge;
    std::vector<double> balances;  // the balance each accepted purchase reports
    int refused = 0;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (auto& t : terminals) {
        threads.emplace_back([&] {
            while (!go)
                std::this_thread::yield();
            for (int k = 0; k < kTries; ++k) {
                // Purchases mixed with reads, so that readers and the writer overlap.
                t.summary("5", 1, 2);
                const json reply = t.buy("5", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
                std::lock_guard lock(merge);
                if (reply.at("status") == true) {
                    balances.push_back(number(reply.at("balance")));
                } else {
                    EXPECT_EQ(reply.at("msg"), "balance error") << reply.dump();
                    ++refused;
                }
            }
        });
    }
    go = true;
    for (auto& th : threads)
        th.join();

    ASSERT_EQ(balances.size(), 30u);
    EXPECT_EQ(refused, kTerminals * kTries - 30);
    // Each purchase saw the one before it: the balances after them are 29, 28, ... 0, once each.
    const std::set<double> distinct(balances.begin(), balances.end());
    EXPECT_EQ(distinct.size(), 30u);
    EXPECT_EQ(*distinct.begin(), 0);
    EXPECT_EQ(*distinct.rbegin(), 29);
    EXPECT_EQ(number(terminals[0].credit()), 0);

    const json ledger = terminals[0].call("/game/transaction", form({{"dt1", ""}, {"dt2", ""}}), 1);
    ASSERT_EQ(ledger.at("status"), true) << ledger.dump();
    EXPECT_EQ(ledger.at("total_transc_act"), 31);  // the opening credit and 30 bets
    EXPECT_EQ(number(ledger.at("balance").at(0)), 0);
    EXPECT_EQ(terminals[0].summary("5", 1, 2).at("total_summary_act"), 30);
}

TEST(Concurrency, TwoPasswordChangesFromTheSameOldPasswordOnlyOneWins) {
    auto args = roundsEndingIn(60);
    args.insert(args.end(), {"--user", "jon:pw-jon:10"});
    ServerProcess server(args);
    Terminal a = login(server.port(), "jon", "pw-jon");
    Terminal b = login(server.port(), "jon", "pw-jon");

    // Both hash at the same time; the second to write finds the old password replaced.
    json replyA, replyB;
    std::thread ta([&] {
        replyA = a.call("/game/passwordchange",
                        form({{"password", "new-a"}, {"oldpassword", "pw-jon"}}));
    });
    std::thread tb([&] {
        replyB = b.call("/game/passwordchange",
                        form({{"password", "new-b"}, {"oldpassword", "pw-jon"}}));
    });
    ta.join();
    tb.join();
    ASSERT_NE(replyA.at("status"), replyB.at("status")) << replyA.dump() << replyB.dump();
    const bool aWon = replyA.at("status") == true;
    EXPECT_EQ((aWon ? replyB : replyA).at("msg"), "Old password is wrong");

    TestClient c("127.0.0.1", server.port());
    const auto tryLogin = [&](const std::string& password) {
        return json::parse(c.post("/game/gamelogin?0.1", form({{"username", "jon"},
                                                               {"password", password},
                                                               {"store_id", "s1"},
                                                               {"dev", "2"}}))
                               .body)
            .at("status");
    };
    EXPECT_EQ(tryLogin(aWon ? "new-a" : "new-b"), true);
    EXPECT_EQ(tryLogin(aWon ? "new-b" : "new-a"), false);
    EXPECT_EQ(tryLogin("pw-jon"), false);
}

}  // namespace
}  // namespace velmora::testing
