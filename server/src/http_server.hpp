#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "faults.hpp"
#include "service_reply.hpp"

namespace velmora {

struct HttpServerConfig {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
    std::string certPem;
    std::string keyPem;
    std::size_t maxBodyBytes = 16 * 1024;
    int threads = 2;
};

// One listening port for plain HTTP and TLS: the first bytes of each connection tell which.
class HttpServer {
public:
    // Answers through `done`, at once or later from any thread; the views live until it is
    // called.
    using Handler =
        std::function<void(std::string_view method, std::string_view target, std::string_view body,
                           std::function<void(ServiceReply)> done)>;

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
