// Simulated terminals against a velmora-server started here on a free loopback port: each
// terminal logs in, then loops through what a terminal does in a round (clock sync, start,
// purchase, draw, reprint, history) for a bounded time. Prints requests per second and latency
// percentiles.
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
    double rate = 12;  // requests per second per terminal; 0: as fast as replies come
    bool tls = false;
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
        } else if (arg == "--tls") {
            a.tls = true;
        } else {
            std::printf(
                "Usage: velmora-server-load [--terminals N] [--seconds S] [--users N]\n"
                "                           [--server-threads N] [--rate PER_TERMINAL_PER_S] "
                "[--tls]\n");
            std::exit(arg == "--help" ? 0 : 2);
        }
    }
    a.terminals = std::max(1, a.terminals);
    a.users = std::clamp(a.users, 1, a.terminals);
    return a;
}

double percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty())
        return 0;
    const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1));
    return sorted[index];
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
    std::vector<double> latencies;  // milliseconds
    std::vector<std::thread> threads;
    for (int i = 0; i < args.terminals; ++i) {
        threads.emplace_back([&, i] {
            TestClient c("127.0.0.1", server.port(), ClientOptions{args.tls, "", "", 10000});
            std::string token, uid;
            try {
                const auto reply = nlohmann::json::parse(
                    c.post("/game/gamelogin?0.5",
                           form({{"username", "load" + std::to_string(i % args.users)},
                                 {"password", "load-pw"},
                                 {"store_id", "load" + std::to_string(i)},
                                 {"dev", "2"}}))
                        .body);
                token = reply.at("api_token");
                uid = std::to_string(reply.at("userid").get<long>());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "terminal %d: login failed: %s\n", i, e.what());
                ++errors;
                ++ready;
                return;
            }
            ++ready;
            while (!go)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const std::string q = "?api_token=" + token;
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
            std::vector<double> mine;
            std::string lastTicket = "0";
            // Requests go out on a fixed timetable (start + n / rate), spread over the terminals,
            // so a slow reply delays nothing but itself being late: latency is measured from
            // the send.
            const auto period = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(args.rate > 0 ? 1.0 / args.rate : 0));
            auto due = Clock::now() + period * i / args.terminals;
            for (long n = 0; !stop; ++n) {
                if (args.rate > 0) {
                    std::this_thread::sleep_until(due);
                    due += period;
                    if (stop)
                        break;
                }
                std::string path, body;
                switch (n % 6) {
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
                const auto start = Clock::now();
                try {
                    const HttpReply reply = c.post(path, body);
                    mine.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                    if (reply.status != 200 ||
                        reply.body.find("\"status\":false") != std::string::npos) {
                        ++errors;
                    } else if (n % 6 == 2) {
                        const auto at = reply.body.find("\"unique_id\":\"");
                        if (at != std::string::npos)
                            lastTicket = reply.body.substr(at + 13, 12);
                    }
                } catch (const std::exception&) {
                    ++errors;
                }
            }
            std::lock_guard lock(merge);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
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

    std::sort(latencies.begin(), latencies.end());
    std::printf("requests %zu, errors %ld, %.0f requests/s\n", latencies.size(), errors.load(),
                static_cast<double>(latencies.size()) / elapsed);
    std::printf("latency ms: p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n", percentile(latencies, 0.50),
                percentile(latencies, 0.90), percentile(latencies, 0.99),
                latencies.empty() ? 0.0 : latencies.back());
    return errors.load() == 0 ? 0 : 1;
}
