#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::testing {

// Starts velmora-server on a free loopback port in a temporary folder of its own, and stops it
// (SIGTERM) when destroyed. The folder goes with it unless kept for a restart.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> args, std::string folder = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    std::uint16_t port() const { return port_; }
    pid_t pid() const { return pid_; }
    const std::string& folder() const { return folder_; }
    const std::string& certPath() const { return certPath_; }
    std::string dbPath() const { return folder_ + "/server.db"; }
    // Stops the server and hands over the folder (database, certificate) to the caller.
    std::string stopAndKeepFolder();
    int stop();  // exit status
    // What the server printed: at start, and once stopped, all of it.
    const std::string& output() const { return output_; }

    static std::string executable();

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::uint16_t port_ = 0;
    std::string folder_;
    std::string certPath_;
    std::string output_;
    bool ownsFolder_ = true;
};

std::string makeTempFolder();

}  // namespace velmora::testing
