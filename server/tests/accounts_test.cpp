// Logins and password changes under load and abuse: unknown names cost no hash and take no
// place in the hashing queue, the queue is bounded per user, a password change ends the user's
// other sessions, and the database is its owner's alone.
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "api_support.hpp"

namespace velmora::testing {
namespace {

json tryLogin(TestClient& c, const std::string& name, const std::string& password) {
    return json::parse(
        c.post("/game/gamelogin?0.3",
               form({{"username", name}, {"password", password}, {"store_id", "s1"}, {"dev", "2"}}))
            .body);
}

// `count` logins at once, each on a connection of its own; their replies' messages.
std::vector<std::string> loginsAtOnce(std::uint16_t port, int count, const std::string& name,
                                      const std::string& password) {
    std::vector<std::string> messages(static_cast<std::size_t>(count));
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            TestClient c("127.0.0.1", port, ClientOptions{false, "", "", 30000});
            while (!go)
                std::this_thread::yield();
            messages[static_cast<std::size_t>(i)] =
                tryLogin(c, name + (name.empty() ? std::to_string(i) : ""), password).at("message");
        });
    }
    go = true;
    for (auto& t : threads)
        t.join();
    return messages;
}

TEST(Accounts, AStormOfUnknownNamesLeavesRealLoginsTheirPlace) {
    ServerProcess server({"--user", "ray:pw-ray:10"});
    std::atomic<bool> stop{false};
    std::vector<std::string> stormReplies;
    std::thread storm([&] {
        while (!stop) {
            for (const auto& m : loginsAtOnce(server.port(), 100, "", "guess"))
                stormReplies.push_back(m);
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Were unknown names queued for a hash, the real logins would find the queue full.
    TestClient c("127.0.0.1", server.port());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tryLogin(c, "ray", "pw-ray").at("status"), true);
    stop = true;
    storm.join();
    ASSERT_FALSE(stormReplies.empty());
    for (const auto& m : stormReplies)
        ASSERT_EQ(m, "Invalid username or password");
}

TEST(Accounts, OneUsersStormOfWrongPasswordsIsCappedAndOthersStillLogIn) {
    ServerProcess server({"--user", "sam:pw-sam:10", "--user", "tia:pw-tia:10"});
    std::vector<std::string> samReplies;
    std::thread storm([&] { samReplies = loginsAtOnce(server.port(), 60, "sam", "wrong"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    TestClient c("127.0.0.1", server.port());
    EXPECT_EQ(tryLogin(c, "tia", "pw-tia").at("status"), true);
    storm.join();
    const auto busy =
        std::count(samReplies.begin(), samReplies.end(), "Server busy: try again in a moment");
    const auto refused =
        std::count(samReplies.begin(), samReplies.end(), "Invalid username or password");
    EXPECT_EQ(busy + refused, 60);
    // At most 16 of one user wait or run at once (the queue's whole bound is 64): most of the
    // 60 are turned away at once, whatever finished while they arrived.
    EXPECT_GE(busy, 20);
    EXPECT_GE(refused, 16);
    EXPECT_EQ(tryLogin(c, "sam", "pw-sam").at("status"), true);  // the queue drains
}

TEST(Accounts, APasswordChangeEndsTheUsersOtherSessions) {
    ServerProcess server({"--user", "una:pw-una:10", "--user", "val:pw-val:10"});
    Terminal changer = login(server.port(), "una", "pw-una");
    Terminal other = login(server.port(), "una", "pw-una");
    Terminal stranger = login(server.port(), "val", "pw-val");
    const json wrong = changer.call("/game/passwordchange",
                                    form({{"password", "new-una"}, {"oldpassword", "nope"}}));
    EXPECT_EQ(wrong.at("msg"), "Old password is wrong");
    EXPECT_EQ(other.start("5").at("status"), true);  // a refused change ends nothing

    const json changed = changer.call("/game/passwordchange",
                                      form({{"password", "new-una"}, {"oldpassword", "pw-una"}}));
    ASSERT_EQ(changed.at("status"), true) << changed.dump();
    EXPECT_EQ(other.start("5").at("message"), "Expired");
    EXPECT_EQ(changer.start("5").at("status"), true);
    EXPECT_EQ(stranger.start("5").at("status"), true);
    EXPECT_EQ(login(server.port(), "una", "new-una").token.empty(), false);
}

TEST(Accounts, TheDatabaseAndItsSideFilesAreTheOwnersOnly) {
    ServerProcess server({"--user", "wes:pw-wes:10"});
    login(server.port(), "wes", "pw-wes");  // a write: the log and its index exist
    for (const std::string suffix : {"", "-wal", "-shm"}) {
        struct stat st {};
        ASSERT_EQ(::stat((server.dbPath() + suffix).c_str(), &st), 0) << suffix;
        EXPECT_EQ(st.st_mode & 077, 0u) << suffix << " mode " << std::oct << st.st_mode;
    }
}

}  // namespace
}  // namespace velmora::testing
