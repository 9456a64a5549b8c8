/*
 * Sends HTTP requests over one blocking socket, plain or TLS, and parses the replies. post()
 * reopens a connection that is missing or was dropped while idle, writes the request through
 * sendAll() and hands over to readReply(), which gathers bytes in pending_ until a head and its
 * body are complete. Bytes beyond one reply stay in pending_ for the next, so close() clears it
 * together with the socket and the TLS state. A failed request is reported to the caller and not
 * sent again.
 */
#include "test_client.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace velmora::testing {

// Either pointer may still be null when connect() gives up halfway.
struct TestClient::Tls {
    SSL_CTX* ctx = nullptr;
    SSL* ssl = nullptr;
    ~Tls() {
        if (ssl)
            SSL_free(ssl);
        if (ctx)
            SSL_CTX_free(ctx);
    }
};

namespace {

// Takes the oldest error from OpenSSL's queue. The queue can be empty when the failure came from
// the socket, hence the general text.
std::string sslError() {
    char buf[256];
    const unsigned long e = ERR_get_error();
    if (e == 0)
        return "TLS failure";
    ERR_error_string_n(e, buf, sizeof buf);
    return buf;
}

std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char above 127 can be, so the
    // characters pass through unsigned char.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

TestClient::TestClient(std::string host, std::uint16_t port, ClientOptions options)
    : host_(std::move(host)), port_(port), options_(std::move(options)) {}

TestClient::~TestClient() {
    close();
}

void TestClient::close() {
    // The closing alert needs the socket, so it goes out before the TLS state is freed and the
    // descriptor closed.
    if (tls_ && tls_->ssl)
        SSL_shutdown(tls_->ssl);
    tls_.reset();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    pending_.clear();
}

void TestClient::connect() {
    close();
    // Counted before anything is opened, so a failed attempt counts as well.
    ++connects_;
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        throw TransportError("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port_);
    // Accepts a numeric IPv4 address only; no name is looked up.
    if (inet_pton(AF_INET, host_.c_str(), &addr.sin_addr) != 1) {
        throw TransportError("bad address " + host_);
    }
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // The message is copied first because close() may change errno.
        const std::string reason = std::strerror(errno);
        close();
        throw TransportError("connect failed: " + reason);
    }
    int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // The limit is split into seconds and microseconds: 1500 ms becomes 1 s and 500000 us. It
    // applies to each single send or receive, not to a whole reply.
    timeval tv{options_.timeoutMs / 1000, (options_.timeoutMs % 1000) * 1000};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    if (!options_.tls)
        return;

    tls_ = std::make_unique<Tls>();
    tls_->ctx = SSL_CTX_new(TLS_client_method());
    if (!tls_->ctx)
        throw TransportError(sslError());
    if (!options_.caFile.empty()) {
        if (SSL_CTX_load_verify_locations(tls_->ctx, options_.caFile.c_str(), nullptr) != 1) {
            throw TransportError("cannot load CA file: " + sslError());
        }
        SSL_CTX_set_verify(tls_->ctx, SSL_VERIFY_PEER, nullptr);
    } else {
        SSL_CTX_set_verify(tls_->ctx, SSL_VERIFY_NONE, nullptr);
    }
    tls_->ssl = SSL_new(tls_->ctx);
    SSL_set_fd(tls_->ssl, fd_);
    if (!options_.caFile.empty() && !options_.verifyHost.empty()) {
        X509_VERIFY_PARAM* param = SSL_get0_param(tls_->ssl);
        in_addr probe{};
        // The parse serves only to tell an address from a name. An address is compared with the
        // certificate's IP entries; a name is checked as a host name and also sent to the server
        // as SNI, which does not allow addresses.
        if (inet_pton(AF_INET, options_.verifyHost.c_str(), &probe) == 1) {
            X509_VERIFY_PARAM_set1_ip_asc(param, options_.verifyHost.c_str());
        } else {
            SSL_set1_host(tls_->ssl, options_.verifyHost.c_str());
            SSL_set_tlsext_host_name(tls_->ssl, options_.verifyHost.c_str());
        }
    }
    if (SSL_connect(tls_->ssl) != 1) {
        const std::string reason = sslError();
        close();
        throw TransportError("TLS handshake failed: " + reason);
    }
}

void TestClient::sendAll(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        long n;
        if (tls_) {
            n = SSL_write(tls_->ssl, bytes.data() + sent, static_cast<int>(bytes.size() - sent));
        } else {
            // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
            // that would end the test process.
            n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        }
        if (n <= 0)
            throw TransportError("send failed");
        sent += static_cast<std::size_t>(n);
    }
}

std::size_t TestClient::readSome(char* buf, std::size_t size) {
    long n;
    // SSL_read can fail without setting errno, and an old EAGAIN would then pass for a timeout.
    errno = 0;
    if (tls_) {
        n = SSL_read(tls_->ssl, buf, static_cast<int>(size));
    } else {
        n = ::recv(fd_, buf, size, 0);
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        throw TransportTimeout("no reply within the client's limit of " +
                               std::to_string(options_.timeoutMs) + " ms");
    }
    if (n <= 0)
        throw TransportError("connection closed by the server");
    return static_cast<std::size_t>(n);
}

HttpReply TestClient::readReply() {
    char buf[16384];
    std::size_t headerEnd;
    while ((headerEnd = pending_.find("\r\n\r\n")) == std::string::npos) {
        pending_.append(buf, readSome(buf, sizeof buf));
    }
    HttpReply reply;
    const std::string head = pending_.substr(0, headerEnd);
    pending_.erase(0, headerEnd + 4);
    std::size_t lineEnd = head.find("\r\n");
    const std::string statusLine = head.substr(0, lineEnd);
    if (statusLine.size() < 12)
        throw TransportError("bad status line");
    // In "HTTP/1.1 200 OK" the code starts at offset 9 and ends at 12, which is why shorter lines
    // are refused above.
    reply.status = std::stoi(statusLine.substr(9, 3));
    while (lineEnd != std::string::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        // On the last header lineEnd is npos; the length is then larger than what remains, substr
        // stops at the end, and the loop finishes after this line.
        const std::string line = head.substr(start, lineEnd - start);
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        reply.headers[lower(line.substr(0, colon))] = value;
    }
    const auto length = reply.headers.find("content-length");
    // A reply without Content-Length is taken to have no body.
    const std::size_t size = length == reply.headers.end() ? 0 : std::stoul(length->second);
    while (pending_.size() < size)
        pending_.append(buf, readSome(buf, sizeof buf));
    reply.body = pending_.substr(0, size);
    pending_.erase(0, size);
    const auto conn = reply.headers.find("connection");
    if (conn != reply.headers.end() && lower(conn->second) == "close")
        close();
    return reply;
}

bool TestClient::peerClosed() const {
    // An idle connection has nothing to read: anything there (an end of stream, a TLS alert)
    // means the server has let it go.
    pollfd p{fd_, POLLIN, 0};
    // With a timeout of zero this only looks and does not wait.
    return poll(&p, 1, 0) != 0;
}

HttpReply TestClient::post(const std::string& target, const std::string& body,
                           const std::string& contentType) {
    const std::string request =
        "POST " + target + " HTTP/1.1\r\nHost: " + host_ + "\r\nContent-Type: " + contentType +
        "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    // A kept-alive connection the server has closed is opened again before the request is
    // written, never after: a request is sent once, as a terminal must send a sale once.
    if (fd_ >= 0 && pending_.empty() && peerClosed())
        close();
    if (fd_ < 0)
        connect();
    try {
        sendAll(request);
        return readReply();
    } catch (const TransportError&) {
        // The connection may hold half a request or half a reply, so it is dropped and the next
        // post starts on a new one.
        close();
        throw;
    }
}

// Unlike post(), this does not check whether an idle connection has been closed, and it leaves the
// connection open when an error is thrown.
HttpReply TestClient::raw(const std::string& bytes) {
    if (fd_ < 0)
        connect();
    sendAll(bytes);
    return readReply();
}

std::string form(std::initializer_list<std::pair<std::string, std::string>> fields) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty())
            out.push_back('&');
        out += name;
        out.push_back('=');
        // The byte must be unsigned for the shift to give an index from 0 to 15. A space, 0x20,
        // becomes %20.
        for (unsigned char c : value) {
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
                out.push_back(static_cast<char>(c));
            } else {
                out.push_back('%');
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 15]);
            }
        }
    }
    return out;
}

}  // namespace velmora::testing
