#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

namespace velmora {

// How one request ended. Completed carries the reply body; the two failures carry no body.
struct RequestOutcome {
    enum class Kind { Completed, NetworkError, SecurityError };
    Kind kind = Kind::NetworkError;
    QString body;

    bool completed() const { return kind == Kind::Completed; }
    static RequestOutcome completedWith(QString text) { return {Kind::Completed, std::move(text)}; }
    static RequestOutcome networkError() { return {Kind::NetworkError, {}}; }
    static RequestOutcome securityError() { return {Kind::SecurityError, {}}; }
};

// Which connection a request may travel on.
enum class Connection {
    Pooled,  // a kept-alive connection to the same server when one is idle, else a new one
    Fresh,   // a new connection of its own: never one that the server closed while it stood idle
};

// Sends one form-encoded POST, exactly once (a request whose reply was lost is never sent again:
// the server may have carried it out), and delivers exactly one outcome on the event thread, never
// from inside post() itself.
class Transport {
public:
    virtual ~Transport() = default;
    virtual void post(const QUrl& url, const QByteArray& formBody, Connection connection,
                      std::function<void(RequestOutcome)> onOutcome) = 0;
};

}  // namespace velmora
