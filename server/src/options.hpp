#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "money.hpp"

namespace velmora {

struct DemoUser {
    std::string name;
    std::string password;
    Cents credit = 0;
};

struct FaultOptions {
    int delayMs = 0;         // every matching reply waits this long
    int waitReplies = 0;     // draw requests answered "wait" per user and draw before the result
    int dropEvery = 0;       // every Nth matching request: connection closed without a reply
    int dropAfterEvery = 0;  // every Nth matching request: handled, then closed without a reply
    int malformedEvery = 0;  // every Nth matching reply: a body that is not JSON
    int errorStatus = 0;     // HTTP status of the error replies
    int errorEvery = 0;      // every Nth matching request gets errorStatus
    std::vector<std::string> paths;  // limits the faults above (except waits) to these paths
};

struct Options {
    std::string host = "127.0.0.1";
    std::uint16_t port = 8480;
    std::string dataDir;  // default: $XDG_DATA_HOME/velmora-server
    std::string dbPath;   // default: <data dir>/velmora-server.db
    std::string certFile;
    std::string keyFile;
    std::vector<DemoUser> users;
    std::vector<std::string> blockedUsers;
    std::vector<std::string> blockedGames;
    std::map<std::string, std::int64_t> clockOffsets;  // game code -> seconds
    std::map<std::string, int> startElapsed;           // game code -> seconds elapsed at start
    std::optional<std::uint64_t> seed;
    std::string versionReply = "5.3";
    std::string updateBuild = "velmora-terminal-5.3";
    int commissionPercent = 5;
    std::size_t maxBodyBytes = 16 * 1024;
    int threads = 4;
    FaultOptions faults;
    bool help = false;
};

struct ParsedOptions {
    std::optional<Options> options;
    std::string error;
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
std::string usageText();

}  // namespace velmora
