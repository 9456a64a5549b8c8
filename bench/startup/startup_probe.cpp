// Starts a program N times and measures the time from the spawn to its "painted" report.
//   velmora-startup-probe RUNS PROGRAM [ARGS...]
// Prints the median and the slowest run in milliseconds.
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

static long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    setenv("VELMORA_STARTUP_PROBE", "1", 1);
    std::vector<double> times;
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
        if (posix_spawn(&pid, argv[2], &actions, nullptr, argv + 2, environ) != 0) {
            std::perror("posix_spawn");
            return 1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string text;
        char buffer[256];
        ssize_t n;
        while ((n = read(out[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, size_t(n));
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        const auto at = text.find("painted ");
        if (at == std::string::npos) {
            std::fprintf(stderr, "run %d: no paint reported\n", run);
            continue;
        }
        const long long painted = std::atoll(text.c_str() + at + 8);
        times.push_back(double(painted - started) / 1e6);
    }
    if (times.empty())
        return 1;
    std::sort(times.begin(), times.end());
    std::printf("runs %zu median_ms %.1f max_ms %.1f\n", times.size(), times[times.size() / 2],
                times.back());
    return 0;
}
