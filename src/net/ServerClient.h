#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "net/Endpoint.h"
#include "net/FormFields.h"
#include "platform/Transport.h"

Q_DECLARE_LOGGING_CATEGORY(lcNet)

namespace velmora {

class Random;
class UrlOpener;
struct Session;

// Deployment settings of the client.
struct ClientSettings {
    QString serverBase;           // host, optional ":port"
    bool allowPlainHttp = false;  // off: every request goes over HTTPS, whatever the caller asks
};

// The one way to reach the game server. It keeps no state between requests: the token is read from
// the session when each request is built.
class ServerClient {
public:
    using Handler = std::function<void(const RequestOutcome&)>;

    ServerClient(Transport& transport, Random& random, const Session& session,
                 ClientSettings settings);

    // Sends exactly one POST. secure: what the calling screen asks for (isSecureFor()); page: for
    // the paged endpoints, ignored by the others. Fields the endpoint does not take are left out
    // with a warning. The handler gets exactly one outcome, later, on the event thread.
    void post(Endpoint endpoint, bool secure, std::optional<int> page, const FormFields& fields,
              Handler handler);

    // The address of a request: scheme, server base, path and query.
    QUrl requestUrl(Endpoint endpoint, bool secure, std::optional<int> page) const;

    // The download address of a newer build; the build name is one encoded path segment. Empty
    // when the name is blank: there is nothing to download then, and nothing is opened.
    QUrl updateLink(const QString& buildName) const;
    void openUpdateLink(UrlOpener& opener, const QString& buildName) const;

    const ClientSettings& settings() const { return m_settings; }

private:
    QString scheme(bool secure) const;

    Transport& m_transport;
    Random& m_random;
    const Session& m_session;
    ClientSettings m_settings;
};

}  // namespace velmora
