// One port serves plain HTTP and TLS; the generated certificate is trusted as its own authority
// for 127.0.0.1 and localhost, and a client trusting another authority refuses it.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "api_support.hpp"

namespace velmora::testing {
namespace {

json updateTime(TestClient& c) {
    return json::parse(c.post("/game/updatetime?api_token=x", "game_id=5").body);
}

TEST(Transport, PlainAndTlsShareOnePortAndKeepConnectionsAlive) {
    ServerProcess server({"--user", "mo:pw-mo:10"});
    ASSERT_TRUE(std::filesystem::exists(server.certPath())) << server.certPath();
    TestClient plain("127.0.0.1", server.port());
    TestClient secure("127.0.0.1", server.port(), ClientOptions{true, "", "", 10000});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(updateTime(plain).at("msg"), "Expired");
        EXPECT_EQ(updateTime(secure).at("msg"), "Expired");
    }
    // A session opened over TLS is good over plain HTTP, as the terminal mixes both.
    Terminal t = login(server.port(), "mo", "pw-mo", true);
    const json start = json::parse(plain
                                       .post("/game/startgame?api_token=" + t.token,
                                             form({{"uid", t.uidText()}, {"game_id", "32"}}))
                                       .body);
    EXPECT_EQ(start.at("status"), true);
}

TEST(Transport, TheGeneratedCertificateVerifiesForLoopbackNames) {
    ServerProcess server({});
    for (const char* name : {"127.0.0.1", "localhost"}) {
        TestClient c("127.0.0.1", server.port(),
                     ClientOptions{true, server.certPath(), name, 10000});
        EXPECT_EQ(updateTime(c).at("status"), false) << name;
    }
    TestClient wrongName("127.0.0.1", server.port(),
                         ClientOptions{true, server.certPath(), "velmora.example", 10000});
    EXPECT_THROW(updateTime(wrongName), TransportError);

    ServerProcess other({});
    TestClient untrusted("127.0.0.1", server.port(),
                         ClientOptions{true, other.certPath(), "127.0.0.1", 10000});
    EXPECT_THROW(updateTime(untrusted), TransportError);
}

TEST(Transport, CertificateIsKeptAcrossStartsAndCanBeGiven) {
    ServerProcess first({});
    std::string pem;
    {
        std::ifstream in(first.certPath());
        pem.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto keyPath = std::filesystem::path(first.certPath()).parent_path() / "server-key.pem";
    EXPECT_EQ(std::filesystem::status(keyPath).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);
    const std::string folder = first.stopAndKeepFolder();

    ServerProcess again({}, folder);
    std::ifstream in(again.certPath());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), pem);

    // Given files are used as they are.
    ServerProcess given({"--cert", folder + "/server-cert.pem", "--key", keyPath.string()});
    EXPECT_EQ(given.certPath(), folder + "/server-cert.pem");
    TestClient c("127.0.0.1", given.port(),
                 ClientOptions{true, again.certPath(), "127.0.0.1", 10000});
    EXPECT_EQ(updateTime(c).at("status"), false);
    again.stop();
    given.stop();
    std::filesystem::remove_all(folder);
}

TEST(Transport, HelpAndBadOptions) {
    const std::string exe = ServerProcess::executable();
    FILE* help = popen((exe + " --help").c_str(), "r");
    ASSERT_NE(help, nullptr);
    std::string text;
    char buf[512];
    while (fgets(buf, sizeof buf, help))
        text += buf;
    EXPECT_EQ(WEXITSTATUS(pclose(help)), 0);
    for (const char* option : {"--listen", "--db", "--data-dir", "--user", "--clock-offset",
                               "--fault-wait", "--seed", "--version-reply"}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(WEXITSTATUS(std::system((exe + " --no-such-option 2>/dev/null").c_str())), 2);
}

}  // namespace
}  // namespace velmora::testing
