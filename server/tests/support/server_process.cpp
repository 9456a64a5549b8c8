/*
 * Runs the real server as a child process for the tests and learns from its printed output where
 * to reach it. The constructor forks, points the child's standard output at a pipe and reads until
 * the database line is complete, then picks the port and certificate path out of the text. stop()
 * ends the child, waits for it and drains the pipe; the destructor and stopAndKeepFolder() both go
 * through it, so it can be called more than once.
 */
#include "server_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace velmora::testing {

std::string makeTempFolder() {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp replaces the six X characters in place, so the string that is returned afterwards is
    // the name of the new folder.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/velmora-server-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

std::string ServerProcess::executable() {
    if (const char* env = std::getenv("VELMORA_SERVER_BIN"); env && *env)
        return env;
#ifdef VELMORA_SERVER_BIN
    return VELMORA_SERVER_BIN;
#else
    return "velmora-server";
#endif
}

ServerProcess::ServerProcess(std::vector<std::string> args, std::string folder) {
    if (folder.empty()) {
        folder_ = makeTempFolder();
    } else {
        folder_ = std::move(folder);
    }
    // Port 0 lets the system choose a free one, which is then read back from the output.
    std::vector<std::string> argv{executable(), "--listen", "127.0.0.1:0", "--data-dir",
                                  folder_,      "--db",     dbPath()};
    argv.insert(argv.end(), args.begin(), args.end());

    int pipeFds[2];
    // Both ends close at exec, but the copy that dup2 makes on standard output stays open, so the
    // server holds just that one.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        std::vector<char*> cargs;
        for (auto& a : argv)
            cargs.push_back(a.data());
        cargs.push_back(nullptr);
        execv(cargs[0], cargs.data());
        // _exit skips the exit handlers inherited from the test process. The parent then reads the
        // end of the pipe and reports that the server exited at start.
        _exit(127);
    }
    ::close(pipeFds[1]);
    out_ = pipeFds[0];

    // The server prints its port and certificate path once it is ready to serve.
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits for the newline as well, since one read can end in the middle of the line.
    while (text.find("database: ") == std::string::npos ||
           text.find('\n', text.find("database: ")) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd p{out_, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) {
            stop();
            throw std::runtime_error("server did not start: " + text);
        }
        char buf[1024];
        const auto n = read(out_, buf, sizeof buf);
        if (n <= 0) {
            stop();
            throw std::runtime_error("server exited at start: " + text);
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    output_ = text;
    const auto listen = text.find("listening on 127.0.0.1:");
    if (listen == std::string::npos)
        throw std::runtime_error("no port in: " + text);
    // 23 is the length of the text searched for, and stoi stops at the first character after the
    // digits.
    port_ = static_cast<std::uint16_t>(std::stoi(text.substr(listen + 23)));
    const auto certAt = text.find("certificate: ");
    if (certAt != std::string::npos) {
        const auto start = certAt + 13;
        certPath_ = text.substr(start, text.find('\n', start) - start);
    }
}

// Returns the raw status from waitpid, to be taken apart with WIFEXITED and the like, or -1 when
// no child was left to stop.
int ServerProcess::stop() {
    int status = -1;
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    if (out_ >= 0) {
        // The server has ended: the pipe holds the rest of what it printed.
        char buf[4096];
        for (ssize_t n; (n = read(out_, buf, sizeof buf)) > 0;)
            output_.append(buf, static_cast<std::size_t>(n));
        ::close(out_);
    }
    out_ = -1;
    return status;
}

std::string ServerProcess::stopAndKeepFolder() {
    stop();
    ownsFolder_ = false;
    return folder_;
}

ServerProcess::~ServerProcess() {
    stop();
    if (ownsFolder_) {
        // Taking an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

}  // namespace velmora::testing
