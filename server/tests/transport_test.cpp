// One port serves plain HTTP and TLS; the generated certificate is trusted as its own authority
// for 127.0.0.1 and localhost, and a client trusting another authority refuses it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "api_support.hpp"

namespace velmora::testing {
namespace {

// The token matches no session, so a working connection brings back a refusal, status false with
// msg "Expired", and no login is needed. A failed certificate check throws TransportError instead,
// so a test can tell the two apart.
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

    // A second server makes a certificate of its own. Here the name matches and only the authority
    // differs.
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
    // Both servers present the same certificate, so the file in the second server's folder also
    // vouches for this one.
    TestClient c("127.0.0.1", given.port(),
                 ClientOptions{true, again.certPath(), "127.0.0.1", 10000});
    EXPECT_EQ(updateTime(c).at("status"), false);
    // Both servers were started on files in the folder, so they stop before it is removed.
    again.stop();
    given.stop();
    std::filesystem::remove_all(folder);
}

// Seconds of CPU the process has used so far.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The second field is the program name in parentheses, which may itself hold spaces or a ')'.
    // Starting two characters past the last ')' lands on field 3, the process state.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    // The counter follows the numbering of the stat fields, so it starts at 3. With 20 ticks in
    // field 14, 10 in field 15 and 100 ticks a second, the result is 0.3.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14)
            ticks += std::stol(field);  // utime, stime
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Opens a TCP connection and sends nothing. The kernel completes the handshake from the listen
// backlog, so connect succeeds even while the server cannot accept. The caller owns the descriptor
// and must close it.
int connectRaw(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    return fd;
}

TEST(Transport, AtTheOpenFileLimitAcceptsBackOffAndServiceResumes) {
    ServerProcess server({});
    TestClient c("127.0.0.1", server.port());
    EXPECT_EQ(updateTime(c).at("status"), false);  // its reader connection is open
    c.close();
    const auto open = std::distance(
        std::filesystem::directory_iterator("/proc/" + std::to_string(server.pid()) + "/fd"),
        std::filesystem::directory_iterator{});
    rlimit limit{};
    ASSERT_EQ(prlimit(server.pid(), RLIMIT_NOFILE, nullptr, &limit), 0);
    // The limit is one above the highest descriptor number allowed, so with numbers used without
    // gaps three more fit. The hard limit stays as it was, which lets the soft one be raised again
    // below.
    const rlimit lowered{static_cast<rlim_t>(open + 3), limit.rlim_max};
    ASSERT_EQ(prlimit(server.pid(), RLIMIT_NOFILE, &lowered, nullptr), 0);

    // Three connections take the descriptors left; the rest wait in the backlog while every
    // accept fails. Spinning on them would burn a core.
    std::vector<int> held;
    for (int i = 0; i < 12; ++i)
        held.push_back(connectRaw(server.port()));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double before = cpuSeconds(server.pid());
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // 0.15 s over a 1.5 s wait is a tenth of one core, while a spinning loop would use close to
    // 1.5 s.
    EXPECT_LT(cpuSeconds(server.pid()) - before, 0.15);

    for (int fd : held)
        ::close(fd);
    ASSERT_EQ(prlimit(server.pid(), RLIMIT_NOFILE, &limit, nullptr), 0);
    // The client was closed before the limit fell, so this request needs a fresh connection to be
    // accepted.
    EXPECT_EQ(updateTime(c).at("status"), false);  // served again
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
    // A program the shell cannot find would give 127, so 2 shows that the server itself turned the
    // option down.
    EXPECT_EQ(WEXITSTATUS(std::system((exe + " --no-such-option 2>/dev/null").c_str())), 2);
}

}  // namespace
}  // namespace velmora::testing
