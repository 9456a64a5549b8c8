// A real login's time with a storm of bogus logins in flight against the same login on a quiet
// server, in one run against one velmora-server started here on a free loopback port. The storm
// keeps `--bogus` logins of names that do not exist in flight at all times (one connection each,
// a new attempt the moment the last is answered). Exits 1 when the median real login under the
// storm, or any one of them, takes longer than the target, or when a real login fails.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
    int bogus = 400;
    int samples = 7;
    double targetMs = 1000;
    bool tls = false;
};

Args parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--bogus" && i + 1 < argc) {
            a.bogus = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--samples" && i + 1 < argc) {
            a.samples = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--target-ms" && i + 1 < argc) {
            a.targetMs = std::atof(argv[++i]);
        } else if (arg == "--tls") {
            a.tls = true;
        } else {
            std::printf(
                "Usage: velmora-server-login-storm [--bogus N] [--samples N] [--target-ms MS] "
                "[--tls]\n");
            std::exit(arg == "--help" ? 0 : 2);
        }
    }
    return a;
}

std::string loginBody(const std::string& name, const std::string& password) {
    return form({{"username", name}, {"password", password}, {"store_id", "bench"}, {"dev", "2"}});
}

// Milliseconds of one real login on a fresh connection; negative when it did not succeed.
double realLogin(std::uint16_t port, bool tls) {
    TestClient c("127.0.0.1", port, ClientOptions{tls, "", "", 30000});
    const auto start = Clock::now();
    try {
        const HttpReply reply = c.post("/game/gamelogin?0.1", loginBody("demo", "demo1234"));
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (nlohmann::json::parse(reply.body).at("status") != true) {
            std::fprintf(stderr, "real login refused: %s\n", reply.body.c_str());
            return -1;
        }
        return ms;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "real login failed: %s\n", e.what());
        return -1;
    }
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Real logins one after the other; false when one failed.
bool sample(const Args& args, std::uint16_t port, std::vector<double>& out) {
    for (int i = 0; i < args.samples; ++i) {
        const double ms = realLogin(port, args.tls);
        if (ms < 0)
            return false;
        out.push_back(ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const Args args = parse(argc, argv);
    ServerProcess server({"--user", "demo:demo1234:1000"});
    std::printf("server on port %u, %s, %d bogus logins in flight, %d real logins each\n",
                server.port(), args.tls ? "TLS" : "plain HTTP", args.bogus, args.samples);

    std::vector<double> quiet, storm;
    bool ok = sample(args, server.port(), quiet);

    std::atomic<bool> stop{false};
    std::atomic<long> bogusAnswered{0}, bogusFailed{0};
    std::atomic<int> connected{0};
    std::vector<std::thread> storms;
    for (int i = 0; i < args.bogus; ++i) {
        storms.emplace_back([&, i] {
            TestClient c("127.0.0.1", server.port(), ClientOptions{args.tls, "", "", 60000});
            const std::string body = loginBody("nobody-" + std::to_string(i), "guess");
            bool counted = false;
            while (!stop) {
                try {
                    if (!counted) {
                        counted = true;
                        ++connected;
                    }
                    c.post("/game/gamelogin?0.2", body);
                    ++bogusAnswered;
                } catch (const std::exception&) {
                    ++bogusFailed;
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            }
        });
    }
    while (connected < args.bogus)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the storm's queue fills
    const auto stormStart = Clock::now();
    const long answeredBefore = bogusAnswered.load();
    ok = sample(args, server.port(), storm) && ok;
    const double stormSeconds = std::chrono::duration<double>(Clock::now() - stormStart).count();
    const long answeredDuring = bogusAnswered.load() - answeredBefore;
    stop = true;
    for (auto& t : storms)
        t.join();

    const double quietMedian = median(quiet), stormMedian = median(storm);
    const double stormMax = storm.empty() ? 0 : *std::max_element(storm.begin(), storm.end());
    std::printf("quiet: median %.1f ms, max %.1f ms\n", quietMedian,
                quiet.empty() ? 0.0 : *std::max_element(quiet.begin(), quiet.end()));
    std::printf("storm: median %.1f ms, max %.1f ms (bogus answered %.0f/s, failed %ld)\n",
                stormMedian, stormMax, static_cast<double>(answeredDuring) / stormSeconds,
                bogusFailed.load());
    std::printf("ratio storm/quiet (medians): %.2f; target: every real login under %.0f ms\n",
                quietMedian > 0 ? stormMedian / quietMedian : 0.0, args.targetMs);
    const bool met = ok && stormMax < args.targetMs;
    // A row of scripts/bench's table: figure, value, reference (the quiet login), target, verdict.
    std::printf(
        "RESULT\tlogin-storm\treal login, %d bogus in flight (median / max)\t%.1f / %.1f "
        "ms\tquiet %.1f ms (x%.2f)\tevery one < %.0f ms\t%s\n",
        args.bogus, stormMedian, stormMax, quietMedian,
        quietMedian > 0 ? stormMedian / quietMedian : 0.0, args.targetMs, met ? "pass" : "FAIL");
    std::printf("%s\n", met ? "PASS" : "FAIL");
    return met ? 0 : 1;
}
