/*
 * Serves plain HTTP and TLS on one port through Boost.Asio and Beast. The acceptor on the first
 * loop gives each new socket to a loop in turn; there a DetectSession looks at the first bytes and
 * hands stream and buffer to a PlainSession or a TlsSession. HttpSession then repeats one cycle:
 * read a request, call the handler, write the reply, read again or close. Sessions have no owner
 * but the pending callbacks, which hold shared pointers, so a connection ends when none is left.
 * The sessions share the Impl, with its configuration, handler and TLS context.
 */
#include "http_server.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <pthread.h>

#include <iostream>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace velmora {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
using tcp = net::ip::tcp;
using namespace std::chrono_literals;

namespace {
constexpr auto kIdleTimeout = 30s;  // a silent client holds its connection this long at most
constexpr std::size_t kHeaderLimit = 8 * 1024;
}  // namespace

// One event loop per network thread, each with the connections it accepted: a request is read,
// answered and written on its connection's thread, without handing it to another thread (a
// shared loop wakes a second thread for nearly every event, and those switches cost more than
// the requests themselves). The first loop also accepts, and runs the ticker and the signals.
struct HttpServer::Impl : std::enable_shared_from_this<HttpServer::Impl> {
    static std::vector<std::unique_ptr<net::io_context>> makeLoops(int threads) {
        std::vector<std::unique_ptr<net::io_context>> loops;
        for (int i = 0; i < std::max(1, threads); ++i) {
            loops.push_back(std::make_unique<net::io_context>(1));  // one thread each
            // A loop opens its descriptors (epoll, its wake-up) when first used: now, and not
            // at its first connection, which may come when no descriptor is left.
            net::steady_timer{*loops.back()};
        }
        return loops;
    }

    HttpServerConfig config;
    // Called from the network threads, possibly from several at once, so it must be thread safe.
    Handler handler;
    FaultInjector* faults;
    // Declared before the acceptor, signals and timers, which are built on the first loop and must
    // be destroyed before it.
    std::vector<std::unique_ptr<net::io_context>> loops;
    net::io_context& ioc;
    // Touched only through accept(), which runs before the loops start and then on the first loop,
    // so it needs no lock.
    std::size_t nextLoop = 0;
    ssl::context tls{ssl::context::tls_server};
    tcp::acceptor acceptor{ioc};
    net::signal_set signals{ioc, SIGINT, SIGTERM};
    net::steady_timer ticker{ioc};
    // Accepting again when the last accept failed for want of a file descriptor or memory:
    // retrying at once would spin, since the connection waits in the backlog all the while.
    net::steady_timer acceptRetry{ioc};
    std::chrono::milliseconds acceptBackoff{0};
    std::function<void()> tick;
    std::chrono::milliseconds tickInterval{1000};

    Impl(const HttpServerConfig& c, Handler h, FaultInjector* f)
        : config(c),
          handler(std::move(h)),
          faults(f),
          loops(makeLoops(c.threads)),
          ioc(*loops.front()) {}

    // The loop of the next connection, in turn.
    net::io_context& loopForNewConnection() {
        net::io_context& loop = *loops[nextLoop];
        nextLoop = (nextLoop + 1) % loops.size();
        return loop;
    }
    void stopAll() {
        for (auto& loop : loops)
            loop->stop();
    }

    void accept();
    void onAcceptFailed(const beast::error_code& ec);
    // One shot, armed again after the tick has run, so ticks never overlap and a slow one pushes
    // the next back: a 100 ms tick at a 500 ms interval starts about every 600 ms.
    void scheduleTick() {
        if (!tick)
            return;
        ticker.expires_after(tickInterval);
        ticker.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec)
                return;
            try {
                self->tick();
            } catch (const std::exception& e) {
                std::cerr << "velmora-server: " << e.what() << '\n';
            }
            self->scheduleTick();
        });
    }
};

namespace {

// Reading, answering and keep-alive, shared by the plain and the TLS connection.
template <class Derived>
class HttpSession {
public:
    HttpSession(std::shared_ptr<HttpServer::Impl> server, beast::flat_buffer buffer,
                const net::any_io_executor& ex)
        : server_(std::move(server)), buffer_(std::move(buffer)), delay_(ex) {}

protected:
    Derived& derived() { return static_cast<Derived&>(*this); }

    void doRead() {
        // A Beast parser takes one message only, so each request gets a new one; buffer_ stays, as
        // it may already hold bytes of the next request.
        parser_.emplace();
        parser_->body_limit(server_->config.maxBodyBytes);
        parser_->header_limit(kHeaderLimit);
        beast::get_lowest_layer(derived().stream()).expires_after(kIdleTimeout);
        http::async_read(derived().stream(), buffer_, *parser_,
                         [self = derived().shared_from_this()](beast::error_code ec, std::size_t) {
                             self->onRead(ec);
                         });
    }

    void onRead(beast::error_code ec) {
        if (ec == http::error::end_of_stream)
            return derived().doEof();
        if (ec == http::error::body_limit) {
            respondError(http::status::payload_too_large, "Request body too large");
            return;
        }
        if (ec == http::error::header_limit) {
            respondError(http::status::request_header_fields_too_large, "Headers too large");
            return;
        }
        if (ec)
            return;  // a broken or idle connection: nothing to answer

        // Moved into req_, which stays unchanged until the next request: the path and the views
        // given to the handler point into it.
        req_ = parser_->release();
        const std::string_view path = this->path();
        // Decided once per request and kept, because respond() and writeOrDrop() apply the rest of
        // it later. A drop here comes before the handler, so the request has no effect.
        fault_ = server_->faults ? server_->faults->next(path) : FaultDecision{};
        if (fault_.drop)
            return derived().doDrop();
        callHandler();
    }

    std::string_view path() const {
        // The target up to the query: /a?b=1 gives /a, and without a question mark find() returns
        // npos and the whole target is taken.
        const std::string_view target(req_.target().data(), req_.target().size());
        return target.substr(0, target.find('?'));
    }

    // The reply comes back on this connection's strand, whichever thread made it; nothing
    // else happens on the connection meanwhile (no read is pending).
    void callHandler() {
        // The captured self keeps the session, and with it the request the views point into, alive
        // until the reply comes.
        auto done = [self = derived().shared_from_this()](ServiceReply reply) {
            auto ex = self->stream().get_executor();
            // dispatch() runs respond() at once when already on this connection's thread, and
            // queues it there otherwise.
            net::dispatch(ex, [self = std::move(self), reply = std::move(reply)]() mutable {
                self->respond(std::move(reply));
            });
        };
        try {
            server_->handler(
                std::string_view(req_.method_string().data(), req_.method_string().size()),
                std::string_view(req_.target().data(), req_.target().size()), req_.body(),
                std::move(done));
        } catch (const std::exception& e) {
            std::cerr << "velmora-server: " << path() << ": " << e.what() << '\n';
            respond({500, R"({"status":false,"msg":"Server error"})"});
        }
    }

    void respond(ServiceReply reply) {
        // Spoils the JSON on purpose: a 40-byte reply becomes the tag followed by its first 20
        // bytes.
        if (fault_.malformed)
            reply.body = "<html>" + reply.body.substr(0, reply.body.size() / 2);
        if (fault_.status != 0)
            reply.status = fault_.status;

        res_ = {};
        res_.version(req_.version());
        res_.result(static_cast<http::status>(reply.status));
        res_.set(http::field::content_type, "application/json");
        res_.set(http::field::cache_control, "no-store");
        // Follows what the client asked. The setting is stored according to the HTTP version,
        // which is why the version is set first; doWrite() reads it back to choose between another
        // request and closing.
        res_.keep_alive(req_.keep_alive());
        res_.body() = std::move(reply.body);
        res_.prepare_payload();
        // The handler's own hold and the injected delay add up: 200 ms and 300 ms send the reply
        // after 500 ms. A timer waits, so the thread goes on serving its other connections.
        const auto wait = reply.holdFor + std::chrono::milliseconds(fault_.delayMs);
        if (wait.count() > 0) {
            delay_.expires_after(wait);
            delay_.async_wait([self = derived().shared_from_this()](beast::error_code e) {
                if (!e)
                    self->writeOrDrop();
            });
        } else {
            writeOrDrop();
        }
    }

    // A reply lost after the server committed: what a line that breaks mid-request does.
    void writeOrDrop() {
        if (fault_.dropAfter)
            return derived().doDrop();
        doWrite();
    }

    // Answers a request that could not be read to its end. It bypasses writeOrDrop(), because no
    // fault was decided for this request and fault_ may hold the decision for the one before it.
    void respondError(http::status status, const char* text) {
        res_ = {};
        // Fixed at HTTP/1.1, since req_ was not filled from this request.
        res_.version(11);
        res_.result(status);
        res_.set(http::field::content_type, "application/json");
        res_.keep_alive(false);  // the rest of the request is not read, so the stream is spent
        res_.body() = std::string(R"({"status":false,"msg":")") + text + "\"}";
        res_.prepare_payload();
        doWrite();
    }

    void doWrite() {
        // A new deadline, as the handler and the hold may have used up the one set for reading.
        beast::get_lowest_layer(derived().stream()).expires_after(kIdleTimeout);
        http::async_write(derived().stream(), res_,
                          [self = derived().shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec)
                                  return;
                              if (!self->res_.keep_alive())
                                  return self->doEof();
                              // Reading starts again only after the reply is out, so requests sent
                              // ahead are answered one by one, in order.
                              self->doRead();
                          });
    }

    std::shared_ptr<HttpServer::Impl> server_;
    beast::flat_buffer buffer_;
    net::steady_timer delay_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::request<http::string_body> req_;
    FaultDecision fault_;
    http::response<http::string_body> res_;
};

class PlainSession : public HttpSession<PlainSession>,
                     public std::enable_shared_from_this<PlainSession> {
public:
    PlainSession(std::shared_ptr<HttpServer::Impl> server, beast::tcp_stream&& stream,
                 beast::flat_buffer buffer)
        : HttpSession(std::move(server), std::move(buffer), stream.get_executor()),
          stream_(std::move(stream)) {}

    void start() { doRead(); }
    beast::tcp_stream& stream() { return stream_; }
    // Closes only the sending side, after the reply has been written; no read follows, so the
    // socket itself closes as the session goes.
    void doEof() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    }
    void doDrop() {
        beast::error_code ec;
        stream_.socket().close(ec);
    }

private:
    friend class HttpSession<PlainSession>;
    beast::tcp_stream stream_;
};

class TlsSession : public HttpSession<TlsSession>, public std::enable_shared_from_this<TlsSession> {
public:
    // The server pointer is copied to the base, not moved, because stream_ still needs its TLS
    // context.
    TlsSession(std::shared_ptr<HttpServer::Impl> server, beast::tcp_stream&& stream,
               beast::flat_buffer buffer)
        : HttpSession(server, std::move(buffer), stream.get_executor()),
          stream_(std::move(stream), server->tls) {}

    void start() {
        beast::get_lowest_layer(stream_).expires_after(kIdleTimeout);
        // The bytes read while detecting TLS are the start of the handshake.
        stream_.async_handshake(
            ssl::stream_base::server, buffer_.data(),
            [self = shared_from_this()](beast::error_code ec, std::size_t used) {
                if (ec)
                    return;
                self->buffer_.consume(used);
                self->doRead();
            });
    }
    beast::ssl_stream<beast::tcp_stream>& stream() { return stream_; }
    void doEof() {
        // Allows five seconds for the client to answer the TLS close, so a silent one does not
        // hold the socket.
        beast::get_lowest_layer(stream_).expires_after(5s);
        stream_.async_shutdown([self = shared_from_this()](beast::error_code) {});
    }
    void doDrop() {
        beast::error_code ec;
        beast::get_lowest_layer(stream_).socket().close(ec);
    }

private:
    friend class HttpSession<TlsSession>;
    beast::ssl_stream<beast::tcp_stream> stream_;
};

class DetectSession : public std::enable_shared_from_this<DetectSession> {
public:
    DetectSession(std::shared_ptr<HttpServer::Impl> server, tcp::socket&& socket)
        : server_(std::move(server)), stream_(std::move(socket)) {}

    void start() {
        stream_.expires_after(kIdleTimeout);
        // Reads into buffer_ until it can tell a TLS client hello from anything else; the bytes
        // stay there for the next session.
        beast::async_detect_ssl(stream_, buffer_,
                                [self = shared_from_this()](beast::error_code ec, bool tls) {
                                    self->onDetect(ec, tls);
                                });
    }

private:
    void onDetect(beast::error_code ec, bool tls) {
        if (ec)
            return;
        if (tls) {
            // Stream and buffer move on together, since the bytes already read exist only in the
            // buffer. This object goes once the callback is done.
            std::make_shared<TlsSession>(server_, std::move(stream_), std::move(buffer_))->start();
        } else {
            std::make_shared<PlainSession>(server_, std::move(stream_), std::move(buffer_))
                ->start();
        }
    }

    std::shared_ptr<HttpServer::Impl> server_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
};

}  // namespace

void HttpServer::Impl::accept() {
    // The new socket is made on the chosen loop, while the callback runs on the acceptor's own,
    // the first.
    acceptor.async_accept(loopForNewConnection(), [self = shared_from_this()](beast::error_code ec,
                                                                              tcp::socket socket) {
        if (!self->acceptor.is_open())
            return;
        // An aborted connection is no sign of a shortage, so accepting goes on at once.
        if (ec && ec != net::error::connection_aborted)
            return self->onAcceptFailed(ec);
        if (!ec) {
            self->acceptBackoff = {};
            socket.set_option(tcp::no_delay(true), ec);
            // Started on its own loop: from here on only that
            // thread touches the connection.
            auto ex = socket.get_executor();
            net::post(ex, [session = std::make_shared<DetectSession>(self, std::move(socket))] {
                session->start();
            });
        }
        self->accept();
    });
}

void HttpServer::Impl::onAcceptFailed(const beast::error_code& ec) {
    // Out of descriptors (or memory) nothing can be accepted until a connection ends: wait,
    // longer each time up to a second, and say so once per spell.
    if (acceptBackoff.count() == 0)
        std::cerr << "velmora-server: accept: " << ec.message() << "; backing off\n";
    // From 0 this gives 10, 20, 40 and so on up to 640 ms, and then stays at 1 s, as 1280 ms is
    // over the cap.
    acceptBackoff = std::min<std::chrono::milliseconds>(
        std::max<std::chrono::milliseconds>(acceptBackoff * 2, 10ms), 1s);
    acceptRetry.expires_after(acceptBackoff);
    acceptRetry.async_wait([self = shared_from_this()](beast::error_code e) {
        if (!e && self->acceptor.is_open())
            self->accept();
    });
}

HttpServer::HttpServer(const HttpServerConfig& config, Handler handler, FaultInjector* faults)
    : impl_(std::make_shared<Impl>(config, std::move(handler), faults)) {
    auto& tls = impl_->tls;
    tls.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                    ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 |
                    ssl::context::single_dh_use);
    // The certificate is loaded before the port is opened, so a bad one fails with nothing bound.
    try {
        tls.use_certificate_chain(net::buffer(config.certPem));
        tls.use_private_key(net::buffer(config.keyPem), ssl::context::pem);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("cannot use the certificate or key: ") + e.what());
    }
    beast::error_code ec;
    // Takes an IP address in text form; a host name such as localhost is not looked up and ends in
    // the error below.
    const auto address = net::ip::make_address(config.host, ec);
    if (ec)
        throw std::runtime_error("bad listen address " + config.host);
    const tcp::endpoint endpoint(address, config.port);
    auto& acceptor = impl_->acceptor;
    // Each step runs only if those before it succeeded, so ec keeps the first error for the one
    // message below. The address reuse option has to be set before bind() to count.
    acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec)
        acceptor.bind(endpoint, ec);
    if (!ec)
        acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        throw std::runtime_error("cannot listen on " + config.host + ":" +
                                 std::to_string(config.port) + ": " + ec.message());
    }
}

HttpServer::~HttpServer() {
    stop();
}

std::uint16_t HttpServer::port() const {
    return impl_->acceptor.local_endpoint().port();
}

void HttpServer::setTicker(std::function<void()> tick, std::chrono::milliseconds interval) {
    impl_->tick = std::move(tick);
    impl_->tickInterval = interval;
}

// Uses the calling thread for the first loop and adds one thread for each other loop, so a count
// of 2 starts one. Stopping is final: a stopped io_context returns from run() at once until it is
// restarted, and nothing here restarts it.
void HttpServer::run() {
    impl_->signals.async_wait([impl = impl_.get()](beast::error_code ec, int) {
        if (!ec)
            impl->stopAll();
    });
    impl_->accept();
    impl_->scheduleTick();
    // The other loops wait for connections without any work of their own yet.
    std::vector<net::executor_work_guard<net::io_context::executor_type>> keep;
    for (auto& loop : impl_->loops)
        keep.push_back(net::make_work_guard(*loop));
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < impl_->loops.size(); ++i) {
        threads.emplace_back([loop = impl_->loops[i].get()] {
            pthread_setname_np(pthread_self(), "velmora-net");
            loop->run();
        });
    }
    pthread_setname_np(pthread_self(), "velmora-net");
    impl_->ioc.run();
    // The guarded loops never run out of work, so join() below would wait forever unless they are
    // stopped.
    impl_->stopAll();
    for (auto& t : threads)
        t.join();
}

void HttpServer::stop() {
    impl_->stopAll();
}

}  // namespace velmora
