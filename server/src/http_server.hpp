#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "faults.hpp"
#include "game_service.hpp"

namespace velmora {

struct HttpServerConfig {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
    std::string certPem;
    std::string keyPem;
    std::size_t maxBodyBytes = 16 * 1024;
    int threads = 2;
    // Requests on the paths this accepts are slow by design (password hashing): they run on
    // `workerThreads` threads of their own, so a network thread never waits for one.
    std::function<bool(std::string_view path)> offload;
    int workerThreads = 2;
};

// One listening port for plain HTTP and TLS: the first bytes of each connection tell which.
class HttpServer {
public:
    using Handler = std::function<ServiceReply(std::string_view method, std::string_view target,
                                               std::string_view body)>;

    // Binds at once (throws std::runtime_error when it cannot); serves once run() is called.
    HttpServer(const HttpServerConfig& config, Handler handler, FaultInjector* faults);
    ~HttpServer();

    std::uint16_t port() const;
    // Calls `tick` on a network thread every `interval` while running.
    void setTicker(std::function<void()> tick, std::chrono::milliseconds interval);
    // Serves until stop() or SIGINT/SIGTERM.
    void run();
    void stop();

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace velmora
