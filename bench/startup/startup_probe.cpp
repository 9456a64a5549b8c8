// Starts a program RUNS times and measures the time from the spawn to its "painted" and
// "operable" reports (src/main/StartupProbe.h). A run that reports neither within the time limit
// is killed and counted as failed; any failed run makes the exit status 1.
//   velmora-startup-probe RUNS PROGRAM [ARGS...]
// Prints: runs N failed F painted_median_ms X painted_max_ms X operable_median_ms X operable_max_ms
// X
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr long long kLimitNs = 10'000'000'000LL;  // a start that takes this long has failed

// Reads the monotonic clock, so setting the wall clock during a run can't distort a result. main()
// subtracts this value from the times the program reports, which works only if those are
// nanoseconds of the same clock.
long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Finds the first occurrence of the word followed by a space and parses the digits after it:
// "painted 5000" gives 5000 for "painted". Returns -1 when the word is absent, which main() counts
// as a failed run.
long long reported(const std::string& text, const char* what) {
    const std::string key = std::string(what) + " ";
    const auto at = text.find(key);
    return at == std::string::npos ? -1 : std::atoll(text.c_str() + at + key.size());
}

// Sorts its own copy. An even count yields the upper middle value, not an average: 1, 2, 3, 4
// gives 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

double worst(const std::vector<double>& v) {
    return v.empty() ? -1 : *std::max_element(v.begin(), v.end());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    // Set before the spawn, because the child receives this process's environ.
    setenv("VELMORA_STARTUP_PROBE", "1", 1);
    unsetenv("VELMORA_STARTUP_PROBE_STAY");
    std::vector<double> painted, operable;
    int failed = 0;
    for (int run = 0; run < runs; ++run) {
        int out[2];
        if (pipe(out) != 0)
            return 1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        pid_t pid = 0;
        const long long started = monotonicNs();
        // The slice from argv[2] on is already a null-terminated argument list, with the program's
        // path as its own argv[0].
        if (posix_spawn(&pid, argv[2], &actions, nullptr, argv + 2, environ) != 0) {
            std::perror("posix_spawn");
            return 1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // While the parent holds a write end, read() can never report end of file and every run
        // would last until the limit.
        close(out[1]);
        std::string text;
        char buffer[256];
        bool timedOut = false;
        for (;;) {
            // Recomputed from the spawn time on each pass, so a program that keeps printing can't
            // extend its limit.
            const long long left = started + kLimitNs - monotonicNs();
            if (left <= 0) {
                timedOut = true;
                break;
            }
            pollfd fd{out[0], POLLIN, 0};
            // The added millisecond keeps the last wait from being zero: with 0.4 ms left the
            // division gives 0, and the loop would spin. A timeout or an interrupted poll goes
            // back to the deadline check.
            if (poll(&fd, 1, int(left / 1'000'000) + 1) <= 0)
                continue;
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            // A report may arrive split over several reads, so parsing waits until the output is
            // complete.
            text.append(buffer, size_t(n));
        }
        close(out[0]);
        if (timedOut)
            kill(pid, SIGKILL);
        int status = 0;
        // Reaps the child, so no zombie is left behind between runs.
        waitpid(pid, &status, 0);
        const long long p = reported(text, "painted");
        const long long o = reported(text, "operable");
        // One missing report is enough to fail the run, and its times stay out of both lists.
        if (timedOut || p < 0 || o < 0) {
            std::fprintf(stderr, "run %d: %s\n", run,
                         timedOut ? "no operable frame within the time limit"
                                  : "exited without reporting an operable frame");
            ++failed;
            continue;
        }
        painted.push_back(double(p - started) / 1e6);
        operable.push_back(double(o - started) / 1e6);
    }
    std::printf(
        "runs %zu failed %d painted_median_ms %.1f painted_max_ms %.1f operable_median_ms %.1f "
        "operable_max_ms %.1f\n",
        painted.size(), failed, median(painted), worst(painted), median(operable), worst(operable));
    // With RUNS at 0 nothing fails, but nothing was measured either, so the status is still 1.
    return failed == 0 && !painted.empty() ? 0 : 1;
}
