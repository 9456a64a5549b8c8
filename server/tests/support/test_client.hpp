#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace velmora::testing {

struct HttpReply {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;

    nlohmann::json json() const { return nlohmann::json::parse(body); }
};

struct TransportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// No reply within the client's own time limit (ClientOptions::timeoutMs): the client gave up,
// the server did not close anything.
struct TransportTimeout : TransportError {
    using TransportError::TransportError;
};

struct ClientOptions {
    bool tls = false;
    std::string caFile;      // with TLS: verify the server against this CA file
    std::string verifyHost;  // with caFile: the name or IP the certificate must carry
    int timeoutMs = 10000;
};

// A keep-alive HTTP/1.1 client over a blocking socket, with optional TLS. Reconnects when the
// server has closed an idle connection, and never sends a request twice. Throws TransportError
// on connection and TLS failures and on a connection lost before the reply.
class TestClient {
public:
    TestClient(std::string host, std::uint16_t port, ClientOptions options = {});
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    HttpReply post(const std::string& target, const std::string& body,
                   const std::string& contentType = "application/x-www-form-urlencoded");
    // Sends bytes as they are and reads one reply (or throws when the server closes instead).
    HttpReply raw(const std::string& bytes);
    void close();
    // Connections opened so far, reconnects included.
    int connects() const { return connects_; }

private:
    void connect();
    bool peerClosed() const;
    void sendAll(const std::string& bytes);
    HttpReply readReply();
    std::size_t readSome(char* buf, std::size_t size);

    struct Tls;
    std::string host_;
    std::uint16_t port_;
    ClientOptions options_;
    int fd_ = -1;
    std::unique_ptr<Tls> tls_;
    std::string pending_;
    int connects_ = 0;
};

// "a=1&b=x%20y" from name/value pairs, values percent-encoded.
std::string form(std::initializer_list<std::pair<std::string, std::string>> fields);

}  // namespace velmora::testing
