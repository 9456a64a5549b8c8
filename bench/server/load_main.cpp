// Simulated terminals against a velmora-server started here on a free loopback port: each
// terminal logs in, then loops through what a terminal does in a round (clock sync, start,
// purchase, draw, reprint, history) for a bounded time, logging in again now and then as a
// terminal does after a restart. Every terminal keeps one connection. Prints requests per second
// and latency percentiles, with the logins also on their own.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server_process.hpp"
#include "test_client.hpp"

using namespace velmora::testing;
using Clock = std::chrono::steady_clock;

namespace {

struct Args {
    int terminals = 200;
    int seconds = 10;
    int users = 10;
    int serverThreads = 4;
    double rate = 12;      // requests per second per terminal; 0: as fast as replies come
    int loginEvery = 240;  // a terminal logs in again after this many requests; 0: never
    bool tls = false;
    bool inStep = false;  // every terminal at the same request of its round: bursts
};

Args parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (arg == "--terminals") {
            a.terminals = next();
        } else if (arg == "--seconds") {
            a.seconds = next();
        } else if (arg == "--users") {
            a.users = next();
        } else if (arg == "--server-threads") {
            a.serverThreads = next();
        } else if (arg == "--rate") {
            a.rate = i + 1 < argc ? std::atof(argv[++i]) : 0;
        } else if (arg == "--login-every") {
            a.loginEvery = next();
        } else if (arg == "--in-step") {
            a.inStep = true;
        } else if (arg == "--tls") {
            a.tls = true;
        } else {
            std::printf(
                "Usage: velmora-server-load [--terminals N] [--seconds S] [--users N]\n"
                "                           [--server-threads N] [--rate PER_TERMINAL_PER_S]\n"
                "                           [--login-every REQUESTS] [--in-step] [--tls]\n");
            std::exit(arg == "--help" ? 0 : 2);
        }
    }
    a.terminals = std::max(1, a.terminals);
    a.users = std::clamp(a.users, 1, a.terminals);
    a.loginEvery = std::max(0, a.loginEvery);
    return a;
}

double percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty())
        return 0;
    const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1));
    return sorted[index];
}

void report(const char* what, std::vector<double>& latencies) {
    std::sort(latencies.begin(), latencies.end());
    std::printf("%s latency ms (%zu): p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n", what,
                latencies.size(), percentile(latencies, 0.50), percentile(latencies, 0.90),
                percentile(latencies, 0.99), latencies.empty() ? 0.0 : latencies.back());
}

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
    std::printf(
        "server on port %u, %d terminals (%s), %d s, %s\n", server.port(), args.terminals,
        args.tls ? "TLS" : "plain HTTP", args.seconds,
        args.rate > 0 ? (std::to_string(args.rate) + " requests/s each").c_str() : "closed loop");

    std::atomic<int> ready{0};
    std::atomic<bool> go{false}, stop{false};
    std::atomic<long> errors{0};
    std::mutex merge;
    std::vector<double> latencies, loginLatencies;  // milliseconds
    long connections = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < args.terminals; ++i) {
        threads.emplace_back([&, i] {
            TestClient c("127.0.0.1", server.port(), ClientOptions{args.tls, "", "", 10000});
            const std::string loginBody =
                form({{"username", "load" + std::to_string(i % args.users)},
                      {"password", "load-pw"},
                      {"store_id", "load" + std::to_string(i)},
                      {"dev", "2"}});
            std::string token, uid;
            auto login = [&] {
                const HttpReply reply = c.post("/game/gamelogin?0.5", loginBody);
                const auto json = nlohmann::json::parse(reply.body);
                token = json.at("api_token");
                uid = std::to_string(json.at("userid").get<long>());
            };
            try {
                login();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "terminal %d: login failed: %s\n", i, e.what());
                ++errors;
                ++ready;
                return;
            }
            ++ready;
            while (!go)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::string q = "?api_token=" + token;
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
            std::vector<double> mine, logins;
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
            for (long n = 0; !stop; ++n) {
                auto start = Clock::now();
                if (args.rate > 0) {
                    std::this_thread::sleep_until(due);
                    start = due;
                    due += period;
                    if (stop)
                        break;
                }
                if (args.loginEvery > 0 && n > 0 && n % args.loginEvery == loginPhase) {
                    try {
                        login();
                        q = "?api_token=" + token;
                        logins.push_back(
                            std::chrono::duration<double, std::milli>(Clock::now() - start)
                                .count());
                    } catch (const std::exception&) {
                        ++errors;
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
                    mine.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                    if (reply.status != 200 ||
                        reply.body.find("\"status\":false") != std::string::npos) {
                        if (errors++ < 5) {
                            std::fprintf(stderr, "%s: %d %.200s\n", path.c_str(), reply.status,
                                         reply.body.c_str());
                        }
                    } else if (step == 2) {
                        const auto at = reply.body.find("\"unique_id\":\"");
                        if (at != std::string::npos)
                            lastTicket = reply.body.substr(at + 13, 12);
                    }
                } catch (const std::exception& e) {
                    if (errors++ < 5)
                        std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
                }
            }
            std::lock_guard lock(merge);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
            loginLatencies.insert(loginLatencies.end(), logins.begin(), logins.end());
            connections += c.connects();
        });
    }
    while (ready < args.terminals)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto started = Clock::now();
    go = true;
    std::this_thread::sleep_for(std::chrono::seconds(args.seconds));
    stop = true;
    for (auto& t : threads)
        t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();

    std::vector<double> everything = latencies;
    everything.insert(everything.end(), loginLatencies.begin(), loginLatencies.end());
    std::printf("requests %zu (logins %zu), errors %ld, %.0f requests/s, connections %ld\n",
                everything.size(), loginLatencies.size(), errors.load(),
                static_cast<double>(everything.size()) / elapsed, connections);
    report("all", everything);
    report("logins", loginLatencies);
    report("others", latencies);
    return errors.load() == 0 ? 0 : 1;
}
