// Simulated terminals against a velmora-server started here on a free loopback port. The
// terminals log in on a ramp (or all at once: the login storm), then send what a terminal sends
// in a round (clock sync, start, purchase, reprint, draw, history page) on a fixed timetable,
// logging in again now and then as a terminal does after a restart. Every terminal keeps one
// connection. First, in the same run, the same terminals at the same rate ask for a path the
// server answers without any work (an unknown path: 404), the reference for the latencies.
// The server's memory (RSS) and the size of its write-ahead log are sampled every second and
// reported window by window with the latencies. Exits 1 when a target is missed: p99 of the
// requests other than logins under --p99-ms overall and in the last window, throughput over
// --min-rate, the log under --wal-mb, the RSS of the last window within --rss-growth-mb of the
// first, the writer's longest turn (which the server prints when it stops) under
// --writer-turn-ms, the median of the account and games reports of a user's whole day (asked
// at the end) under --p99-ms, and no failed request.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server_process.hpp"
#include "test_client.hpp"

using namespace velmora::testing;
using Clock = std::chrono::steady_clock;

namespace {

struct Args {
    int terminals = 200;
    int seconds = 600;
    int users = 10;
    int serverThreads = 4;
    double rate = 12;       // requests per second per terminal; 0: as fast as replies come
    int loginEvery = 240;   // a terminal logs in again after this many requests; 0: never
    double loginRate = 30;  // logins started per second in the ramp; 0: all at once
    int referenceSeconds = 10;
    int windowSeconds = 0;  // 0: a tenth of the run, at least 5 s
    int timeoutMs = 10000;  // the client's own time limit for a reply
    double p99Ms = 10;
    double minRate = -1;  // -1: 2000 requests/s, or 90 % of what is offered when less
    double walMb = 64;
    double rssGrowthMb = 8;
    double writerTurnMs = 50;  // the longest a write may wait for the writer's other work
    bool tls = false;
    bool inStep = false;          // every terminal at the same request of its round: bursts
    std::string name = "server";  // the bench's name in its RESULT lines
};

void usage() {
    std::printf(
        "Usage: velmora-server-load [--terminals N] [--seconds S] [--users N] [--tls]\n"
        "         [--server-threads N] [--rate PER_TERMINAL_PER_S] [--login-every REQUESTS]\n"
        "         [--login-rate PER_S (0: all at once)] [--reference-seconds S]\n"
        "         [--window-seconds S] [--timeout-ms MS] [--in-step]\n"
        "         [--p99-ms MS] [--min-rate PER_S] [--wal-mb MB] [--rss-growth-mb MB]\n"
        "         [--writer-turn-ms MS]\n"
        "         [--name NAME (of its RESULT lines)]\n"
        "Default: 200 terminals x 12 requests/s for 600 s. A short run: --seconds 30.\n");
}

Args parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto number = [&] {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return std::atof(argv[++i]);
        };
        if (arg == "--terminals") {
            a.terminals = static_cast<int>(number());
        } else if (arg == "--seconds") {
            a.seconds = static_cast<int>(number());
        } else if (arg == "--users") {
            a.users = static_cast<int>(number());
        } else if (arg == "--server-threads") {
            a.serverThreads = static_cast<int>(number());
        } else if (arg == "--rate") {
            a.rate = number();
        } else if (arg == "--login-every") {
            a.loginEvery = static_cast<int>(number());
        } else if (arg == "--login-rate") {
            a.loginRate = number();
        } else if (arg == "--reference-seconds") {
            a.referenceSeconds = static_cast<int>(number());
        } else if (arg == "--window-seconds") {
            a.windowSeconds = static_cast<int>(number());
        } else if (arg == "--timeout-ms") {
            a.timeoutMs = static_cast<int>(number());
        } else if (arg == "--p99-ms") {
            a.p99Ms = number();
        } else if (arg == "--min-rate") {
            a.minRate = number();
        } else if (arg == "--wal-mb") {
            a.walMb = number();
        } else if (arg == "--rss-growth-mb") {
            a.rssGrowthMb = number();
        } else if (arg == "--writer-turn-ms") {
            a.writerTurnMs = number();
        } else if (arg == "--name" && i + 1 < argc) {
            a.name = argv[++i];
        } else if (arg == "--in-step") {
            a.inStep = true;
        } else if (arg == "--tls") {
            a.tls = true;
        } else {
            usage();
            std::exit(arg == "--help" ? 0 : 2);
        }
    }
    a.terminals = std::max(1, a.terminals);
    a.seconds = std::max(1, a.seconds);
    a.users = std::clamp(a.users, 1, a.terminals);
    a.loginEvery = std::max(0, a.loginEvery);
    if (a.windowSeconds <= 0)
        a.windowSeconds = std::max(5, a.seconds / 10);
    if (a.minRate < 0) {
        const double offered = a.rate > 0 ? a.rate * a.terminals : 1e9;
        a.minRate = std::min(2000.0, 0.9 * offered);
    }
    return a;
}

double percentile(std::vector<double>& v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

void report(const char* what, std::vector<double> latencies) {
    const double p50 = percentile(latencies, 0.50), p90 = percentile(latencies, 0.90),
                 p99 = percentile(latencies, 0.99);
    std::printf("%-10s latency ms (%zu): p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n", what,
                latencies.size(), p50, p90, p99, latencies.empty() ? 0.0 : latencies.back());
}

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

long fileBytes(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// A /proc stat file: the name in its parentheses and the seconds of CPU used (user and system).
struct CpuStat {
    std::string name;
    double seconds = 0;
};
std::optional<CpuStat> readCpuStat(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14)
            ticks += std::stol(field);
    }
    return CpuStat{text.substr(open + 1, close - open - 1),
                   static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK))};
}

double cpuSeconds(pid_t pid) {
    const auto stat = readCpuStat("/proc/" + std::to_string(pid) + "/stat");
    return stat ? stat->seconds : 0;
}

// Seconds of CPU per thread name (the server names its network, writer, hashing and checkpoint
// threads), so that the hashes of the logins are told apart from the requests.
std::map<std::string, double> cpuSecondsByThread(pid_t pid) {
    std::map<std::string, double> out;
    std::error_code ec;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        if (const auto stat = readCpuStat(task.path() / "stat"))
            out[stat->name] += stat->seconds;
    }
    return out;
}

long rssBytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6) * 1024;
    }
    return 0;
}

constexpr double kMb = 1024.0 * 1024.0;

// Why requests failed; a client's own time limit is not the server closing the connection.
struct Failures {
    std::atomic<long> timeouts{0}, closed{0}, refused{0}, httpErrors{0}, loginBusy{0};
    long total() const { return timeouts + closed + refused + httpErrors; }
    void count(const std::exception& e, const std::string& what) {
        const bool timeout = dynamic_cast<const TransportTimeout*>(&e) != nullptr;
        if ((timeout ? timeouts++ : closed++) < 3)
            std::fprintf(stderr, "%s: %s\n", what.c_str(), e.what());
    }
};

struct Sample {
    std::size_t window;
    double ms;
    int step;  // which request of a terminal's round (kSteps)
};

constexpr const char* kSteps[] = {"updatetime", "startgame", "playbet",
                                  "printbet",   "drawbet",   "gamesummary"};

struct Window {
    std::vector<double> latencies;
    long rssMax = 0;
    long walMax = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const Args args = parse(argc, argv);
    std::vector<std::string> serverArgs{"--threads",       std::to_string(args.serverThreads),
                                        "--round-elapsed", "5:0",
                                        "--round-elapsed", "16:0",
                                        "--round-elapsed", "32:0"};
    for (int u = 0; u < args.users; ++u) {
        serverArgs.push_back("--user");
        serverArgs.push_back("load" + std::to_string(u) + ":load-pw:100000000");
    }
    ServerProcess server(serverArgs);
    const std::string walPath = server.dbPath() + "-wal";
    std::printf(
        "server on port %u, %d terminals (%s), %d s in windows of %d s, %s, logins %s\n",
        server.port(), args.terminals, args.tls ? "TLS" : "plain HTTP", args.seconds,
        args.windowSeconds,
        args.rate > 0 ? (std::to_string(args.rate) + " requests/s each").c_str() : "closed loop",
        args.loginRate > 0 ? (std::to_string(args.loginRate) + " a second").c_str()
                           : "all at once");

    enum Phase { LoggingIn, Reference, Main, Done };
    std::atomic<int> phase{LoggingIn};
    std::atomic<int> loggedIn{0}, ready{0};
    Failures failures;
    std::mutex merge;
    std::vector<double> rampLogins, reference, relogins;
    std::vector<Sample> samples;
    long connections = 0;
    Clock::time_point referenceStart, mainStart;
    const auto rampStart = Clock::now();

    std::vector<std::thread> threads;
    for (int i = 0; i < args.terminals; ++i) {
        threads.emplace_back([&, i] {
            TestClient c("127.0.0.1", server.port(),
                         ClientOptions{args.tls, "", "", args.timeoutMs});
            const std::string loginBody =
                form({{"username", "load" + std::to_string(i % args.users)},
                      {"password", "load-pw"},
                      {"store_id", "load" + std::to_string(i)},
                      {"dev", "2"}});
            std::string token, uid;
            // A busy server is asked again a moment later, as an operator presses Login again.
            auto login = [&] {
                for (;;) {
                    const HttpReply reply = c.post("/game/gamelogin?0.5", loginBody);
                    const auto json = nlohmann::json::parse(reply.body);
                    if (json.at("status") == true) {
                        token = json.at("api_token");
                        uid = std::to_string(json.at("userid").get<long>());
                        return;
                    }
                    if (json.value("message", "") != "Server busy: try again in a moment")
                        throw std::runtime_error("login refused: " + reply.body);
                    ++failures.loginBusy;
                    std::this_thread::sleep_for(std::chrono::milliseconds(250));
                }
            };
            const auto loginDue =
                rampStart +
                std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(args.loginRate > 0 ? i / args.loginRate : 0));
            std::this_thread::sleep_until(loginDue);
            try {
                login();
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - loginDue).count();
                ++loggedIn;
                std::lock_guard lock(merge);
                rampLogins.push_back(ms);
            } catch (const std::exception& e) {
                failures.count(e, "login of terminal " + std::to_string(i));
                ++ready;
                return;
            }
            ++ready;
            while (phase == LoggingIn)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));

            const std::string game = i % 3 == 0 ? "5" : i % 3 == 1 ? "16" : "32";
            const std::string bets =
                game == "5" ? "[0,0,0,1,0,0,0,2,0,0]" : "[0,0,0,1,0,0,0,2,0,0,0,0]";
            std::string betBody = form({{"uid", uid},
                                        {"game_id", game},
                                        {"dev", "2"},
                                        {"print_stat", "2"},
                                        {"bet_values", bets},
                                        {"current_balance", "1000"},
                                        {"total_bet", "3"},
                                        {"house", "false"}});
            if (game == "32")
                betBody += "&advance_draw=11%3A05%3A00&advanceVarbl=1";
            std::vector<double> mineReference, mineRelogins;
            std::vector<Sample> mine;
            std::string lastTicket;
            // Requests go out on a fixed timetable (start + n / rate), spread over the terminals.
            // Latency counts from the time a request was due, not from when it could be sent:
            // a slow reply makes the requests queued behind it late too, as a terminal would
            // see them (no coordinated omission).
            const auto period = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(args.rate > 0 ? 1.0 / args.rate : 0));
            // Relogins are staggered over the terminals so they do not all come at once.
            const long loginPhase = args.loginEvery > 0 ? (i * 37L) % args.loginEvery : 0;
            auto due = Clock::now() + period * i / args.terminals;
            for (long n = 0; phase != Done; ++n) {
                auto start = Clock::now();
                if (args.rate > 0) {
                    std::this_thread::sleep_until(due);
                    start = due;
                    due += period;
                }
                const int now = phase;
                if (now == Done)
                    break;
                const std::string q = "?api_token=" + token;
                if (now == Reference) {
                    try {
                        const HttpReply reply = c.post("/game/none" + q, "game_id=" + game);
                        mineReference.push_back(msSince(start));
                        if (reply.status != 404)
                            ++failures.httpErrors;
                    } catch (const std::exception& e) {
                        failures.count(e, "reference");
                    }
                    continue;
                }
                const auto window = static_cast<std::size_t>(
                    std::chrono::duration<double>(start - mainStart).count() / args.windowSeconds);
                if (args.loginEvery > 0 && n > 0 && n % args.loginEvery == loginPhase) {
                    try {
                        login();
                        mineRelogins.push_back(msSince(start));
                    } catch (const std::exception& e) {
                        failures.count(e, "relogin");
                    }
                    continue;
                }
                // Terminals are not in step: each starts its round of requests at another one.
                // With --in-step they all are, so the heavy history pages come in bursts.
                const long step = (n + (args.inStep ? 0 : i)) % 6;
                std::string path, body;
                switch (step) {
                    case 0:
                        path = "/game/updatetime" + q;
                        body = form({{"game_id", game}});
                        break;
                    case 1:
                        path = "/game/startgame" + q;
                        body = form({{"uid", uid}, {"game_id", game}});
                        break;
                    case 2:
                        path = "/game/playbet" + q;
                        body = betBody;
                        break;
                    case 3:
                        if (lastTicket.empty()) {  // nothing bought yet: nothing to reprint
                            path = "/game/updatetime" + q;
                            body = form({{"game_id", game}});
                            break;
                        }
                        path = "/game/printbet" + q;
                        body = form({{"uid", uid},
                                     {"game_id", game},
                                     {"dev", "2"},
                                     {"unique_id", lastTicket}});
                        break;
                    case 4:
                        path = "/game/drawbet" + q;
                        body = form({{"uid", uid}, {"game_id", game}, {"dev", "2"}});
                        break;
                    default:
                        path = "/game/gamesummary?page=1&api_token=" + token;
                        body = form({{"game_id", game},
                                     {"dt1", "2000-01-01"},
                                     {"dt2", "2999-12-31"},
                                     {"all", "1"},
                                     {"unclaimed", "1"}});
                        break;
                }
                try {
                    const HttpReply reply = c.post(path, body);
                    mine.push_back({window, msSince(start), static_cast<int>(step)});
                    if (reply.status != 200) {
                        if (failures.httpErrors++ < 3)
                            std::fprintf(stderr, "%s: HTTP %d\n", path.c_str(), reply.status);
                    } else if (reply.body.find("\"status\":false") != std::string::npos) {
                        if (failures.refused++ < 3)
                            std::fprintf(stderr, "%s: %.200s\n", path.c_str(), reply.body.c_str());
                    } else if (step == 2) {
                        const auto at = reply.body.find("\"unique_id\":\"");
                        if (at != std::string::npos)
                            lastTicket = reply.body.substr(at + 13, 12);
                    }
                } catch (const std::exception& e) {
                    failures.count(e, path.substr(0, path.find('?')));
                }
            }
            std::lock_guard lock(merge);
            reference.insert(reference.end(), mineReference.begin(), mineReference.end());
            relogins.insert(relogins.end(), mineRelogins.begin(), mineRelogins.end());
            samples.insert(samples.end(), mine.begin(), mine.end());
            connections += c.connects();
        });
    }

    while (ready < args.terminals)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double rampSeconds = std::chrono::duration<double>(Clock::now() - rampStart).count();
    std::printf(
        "login ramp: %d of %d terminals logged in within %.2f s (%.0f logins/s), "
        "%ld busy replies asked again\n",
        loggedIn.load(), args.terminals, rampSeconds, loggedIn / rampSeconds,
        failures.loginBusy.load());
    report("ramp login", rampLogins);
    std::fflush(stdout);

    referenceStart = Clock::now();
    const double referenceCpuAtStart = cpuSecondsByThread(server.pid())["velmora-net"];
    if (args.referenceSeconds > 0) {
        phase = Reference;
        std::this_thread::sleep_for(std::chrono::seconds(args.referenceSeconds));
    }
    const double referenceCpu =
        cpuSecondsByThread(server.pid())["velmora-net"] - referenceCpuAtStart;
    const long rssAtStart = rssBytes(server.pid());
    const double cpuAtStart = cpuSeconds(server.pid());
    const auto threadCpuAtStart = cpuSecondsByThread(server.pid());
    mainStart = Clock::now();
    phase = Main;

    // One sample a second of the server's memory and of its log, kept per window.
    const auto windows =
        static_cast<std::size_t>((args.seconds + args.windowSeconds - 1) / args.windowSeconds);
    std::vector<Window> table(windows);
    long walMax = 0;
    for (int s = 1; s <= args.seconds; ++s) {
        std::this_thread::sleep_until(mainStart + std::chrono::seconds(s));
        const std::size_t w = std::min<std::size_t>(windows - 1, (s - 1) / args.windowSeconds);
        table[w].rssMax = std::max(table[w].rssMax, rssBytes(server.pid()));
        table[w].walMax = std::max(table[w].walMax, fileBytes(walPath));
        walMax = std::max(walMax, table[w].walMax);
    }
    const double serverCpu = cpuSeconds(server.pid()) - cpuAtStart;
    auto threadCpu = cpuSecondsByThread(server.pid());
    for (const auto& [name, seconds] : threadCpuAtStart)
        threadCpu[name] -= seconds;
    phase = Done;
    for (auto& t : threads)
        t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - mainStart).count();
    const double databaseMb = fileBytes(server.dbPath()) / kMb;

    // At the end of the day: the account and games reports of one user over all its tickets,
    // which the terminals bought meanwhile (a tenth of them each), one after another on a
    // quiet server.
    std::vector<double> reports;
    try {
        TestClient c("127.0.0.1", server.port(), ClientOptions{args.tls, "", "", args.timeoutMs});
        const auto login =
            nlohmann::json::parse(c.post("/game/gamelogin?0.5", form({{"username", "load0"},
                                                                      {"password", "load-pw"},
                                                                      {"store_id", "reports"},
                                                                      {"dev", "2"}}))
                                      .body);
        const std::string q = "?api_token=" + login.at("api_token").get<std::string>();
        const std::string range = form({{"dt1", "2000-01-01"}, {"dt2", "2999-12-31"}});
        for (int i = 0; i < 20; ++i) {
            for (const char* game : {"5", "16", "32"}) {
                const auto start = Clock::now();
                const HttpReply reply =
                    c.post("/game/account" + q, "game_id=" + std::string(game) + "&" + range);
                reports.push_back(msSince(start));
                if (reply.status != 200 || reply.body.find("\"status\":true") == std::string::npos)
                    ++failures.refused;
            }
            const auto start = Clock::now();
            const HttpReply reply = c.post("/game/gamesreport" + q, "report_type=0&" + range);
            reports.push_back(msSince(start));
            if (reply.status != 200 || reply.body.find("\"status\":true") == std::string::npos)
                ++failures.refused;
        }
    } catch (const std::exception& e) {
        failures.count(e, "reports");
    }
    const long userTickets =
        static_cast<long>(std::count_if(samples.begin(), samples.end(),
                                        [](const Sample& s) { return s.step == 2; })) /
        args.users;
    // The server prints its writer's longest turn (a draw's settlement step, the batch of
    // writes after it) when it stops.
    server.stop();
    double writerTurnMs = -1;
    long writerTurns = 0;
    if (const auto at = server.output().find("writer: longest turn "); at != std::string::npos)
        std::sscanf(server.output().c_str() + at, "writer: longest turn %lf ms of %ld",
                    &writerTurnMs, &writerTurns);

    // Logins hash a password (tens of milliseconds by design): they are listed on their own,
    // and the latency targets are the other requests'.
    std::vector<double> others;
    for (const Sample& s : samples) {
        others.push_back(s.ms);
        table[std::min(s.window, windows - 1)].latencies.push_back(s.ms);
    }
    std::vector<double> everything = others;
    everything.insert(everything.end(), relogins.begin(), relogins.end());
    const double throughput = static_cast<double>(everything.size()) / elapsed;
    std::printf("requests %zu (relogins %zu), %.0f requests/s, connections %ld\n",
                everything.size(), relogins.size(), throughput, connections);
    // The server's own cost, whatever else the machine runs: what its capacity follows from.
    std::printf("server CPU %.1f s over the run: %.0f us a request, %.2f cores\n", serverCpu,
                1e6 * serverCpu / static_cast<double>(std::max<std::size_t>(1, everything.size())),
                serverCpu / elapsed);
    // The network threads parse, run and answer every request; the hashing threads only hash
    // the passwords of the logins.
    const double networkCpu = threadCpu["velmora-net"], hashCpu = threadCpu["velmora-hash"],
                 writerCpu = threadCpu["velmora-write"];
    const double requestCount = static_cast<double>(std::max<std::size_t>(1, everything.size()));
    const auto purchases = static_cast<double>(
        std::max<long>(1, std::count_if(samples.begin(), samples.end(),
                                        [](const Sample& s) { return s.step == 2; })));
    std::printf(
        "  network threads %.1f s: %.0f us a request, %.2f cores; writer %.1f s: %.0f us a "
        "purchase; hashing threads %.1f s: %.1f ms a login; other %.1f s\n",
        networkCpu, 1e6 * networkCpu / requestCount, networkCpu / elapsed, writerCpu,
        1e6 * writerCpu / purchases, hashCpu,
        1e3 * hashCpu / static_cast<double>(std::max<std::size_t>(1, relogins.size())),
        serverCpu - networkCpu - hashCpu - writerCpu);
    // What reading and answering a request costs the network threads without any work.
    const double referenceCpuPerRequest =
        1e6 * referenceCpu / static_cast<double>(std::max<std::size_t>(1, reference.size()));
    std::printf("  network threads for the no-work reference: %.0f us a request\n",
                referenceCpuPerRequest);
    std::printf(
        "failures: %ld client time limits (%d ms), %ld closed by the server, %ld refused, "
        "%ld HTTP errors\n",
        failures.timeouts.load(), args.timeoutMs, failures.closed.load(), failures.refused.load(),
        failures.httpErrors.load());
    for (int step = 0; step < 6; ++step) {
        std::vector<double> l;
        for (const Sample& s : samples) {
            if (s.step == step)
                l.push_back(s.ms);
        }
        report(kSteps[step], l);
    }
    std::vector<double> referenceCopy = reference;
    report("reference", reference);
    report("all", everything);
    report("relogins", relogins);
    report("others", others);
    std::printf("%8s %10s %9s %9s %8s %8s\n", "window", "requests/s", "p50 ms", "p99 ms", "RSS MB",
                "WAL MB");
    for (std::size_t w = 0; w < windows; ++w) {
        auto& l = table[w].latencies;
        const double seconds = std::min<double>(
            args.windowSeconds, args.seconds - static_cast<double>(w) * args.windowSeconds);
        const double p50 = percentile(l, 0.5), p99 = percentile(l, 0.99);
        std::printf("%5zu s %10.0f %9.2f %9.2f %8.1f %8.1f\n", w * args.windowSeconds,
                    static_cast<double>(l.size()) / seconds, p50, p99, table[w].rssMax / kMb,
                    table[w].walMax / kMb);
    }

    const double p99 = percentile(others, 0.99);
    const double lastP99 = percentile(table.back().latencies, 0.99);
    const double referenceP99 = percentile(referenceCopy, 0.99);
    // The first window is the warm-up (caches, the reader pool); growth counts from its end.
    const long rssFirst = windows > 1 ? table.front().rssMax : rssAtStart;
    const double rssGrowth = (table.back().rssMax - rssFirst) / kMb;
    std::printf("p99 %.2f ms (last window %.2f ms), reference p99 %.2f ms, ratio %.2f\n", p99,
                lastP99, referenceP99, referenceP99 > 0 ? p99 / referenceP99 : 0.0);
    std::printf(
        "RSS %.1f MB at start, %.1f MB in the first window, %.1f MB in the last "
        "(growth %.1f MB); WAL at most %.1f MB; database %.1f MB\n",
        rssAtStart / kMb, rssFirst / kMb, table.back().rssMax / kMb, rssGrowth, walMax / kMb,
        databaseMb);
    std::printf("writer: longest turn %.1f ms of %ld turns\n", writerTurnMs, writerTurns);
    std::vector<double> reportsCopy = reports;
    const double reportP50 = percentile(reportsCopy, 0.5);
    std::printf("reports of a user with about %ld tickets: ", userTickets);
    report("reports", reports);

    bool met = true;
    // Each check also makes a row of scripts/bench's table (figure, value, reference, target,
    // verdict), its figure named after the run.
    const std::string runName = std::to_string(args.terminals) + " x " +
                                (args.rate > 0 ? std::to_string(static_cast<int>(args.rate)) + "/s"
                                               : std::string("closed loop")) +
                                ", " + std::to_string(args.seconds) + " s: ";
    auto check = [&](bool ok, const char* what, double value, double target,
                     const std::string& reference = "-", const char* relation = "<") {
        std::printf("%-4s %-28s %10.2f  target %10.2f\n", ok ? "ok" : "MISS", what, value, target);
        std::printf("RESULT\t%s\t%s%s\t%.2f\t%s\t%s %.2f\t%s\n", args.name.c_str(), runName.c_str(),
                    what, value, reference.c_str(), relation, target, ok ? "pass" : "FAIL");
        met = met && ok;
    };
    char referenceText[64];
    std::snprintf(referenceText, sizeof referenceText, "no-work p99 %.2f (x%.1f)", referenceP99,
                  referenceP99 > 0 ? p99 / referenceP99 : 0.0);
    check(loggedIn == args.terminals, "terminals logged in", loggedIn, args.terminals, "-", "=");
    check(p99 < args.p99Ms, "p99 ms (all but logins)", p99, args.p99Ms, referenceText);
    // A last window without replies means the terminals fell behind their timetable: the
    // requests due then were never even sent.
    check(!table.back().latencies.empty() && lastP99 < args.p99Ms, "p99 ms, last window", lastP99,
          args.p99Ms, referenceText);
    check(throughput > args.minRate, "requests/s", throughput, args.minRate, "-", ">");
    check(walMax / kMb < args.walMb, "WAL MB at most", walMax / kMb, args.walMb);
    check(rssGrowth < args.rssGrowthMb, "RSS growth MB", rssGrowth, args.rssGrowthMb);
    // Not reported (-1) fails too: the figure was not measured.
    check(writerTurnMs >= 0 && writerTurnMs < args.writerTurnMs, "writer's longest turn ms",
          writerTurnMs, args.writerTurnMs);
    check(!reports.empty() && reportP50 < args.p99Ms, "report p50 ms, a user's day", reportP50,
          args.p99Ms);
    check(failures.total() == 0, "failed requests", static_cast<double>(failures.total()), 0, "-",
          "=");
    std::printf("RESULT\t%s\t%snetwork CPU per request\t%.0f us\tno-work %.0f us\t-\t-\n",
                args.name.c_str(), runName.c_str(), 1e6 * networkCpu / requestCount,
                referenceCpuPerRequest);
    std::printf("%s\n", met ? "PASS" : "FAIL");
    return met ? 0 : 1;
}
