#include "net/ServerClient.h"

#include <QLocale>
#include <memory>

#include "base/Session.h"
#include "platform/Random.h"
#include "platform/UrlOpener.h"

Q_LOGGING_CATEGORY(lcNet, "velmora.net", QtInfoMsg)

namespace velmora {

namespace {

QLatin1StringView outcomeName(RequestOutcome::Kind kind) {
    switch (kind) {
        case RequestOutcome::Kind::Completed:
            return QLatin1StringView("Completed");
        case RequestOutcome::Kind::NetworkError:
            return QLatin1StringView("NetworkError");
        case RequestOutcome::Kind::SecurityError:
            return QLatin1StringView("SecurityError");
    }
    return QLatin1StringView("?");
}

// A fraction in [0, 1) in plain decimal digits: "0.4821", never "4.8e-05".
QString fractionText(double fraction) {
    return QString::number(fraction, 'f', QLocale::FloatingPointShortest);
}

// The base as configured, without a trailing "/" that would double the path's.
QString baseOf(const ClientSettings& settings) {
    QString base = settings.serverBase.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

}  // namespace

ServerClient::ServerClient(Transport& transport, Random& random, const Session& session,
                           ClientSettings settings)
    : m_transport(transport),
      m_random(random),
      m_session(session),
      m_settings(std::move(settings)) {}

QString ServerClient::scheme(bool secure) const {
    // Plain HTTP only where the deployment allows it: otherwise passwords and the token would
    // cross the shop's network readable.
    return (secure || !m_settings.allowPlainHttp) ? QStringLiteral("https")
                                                  : QStringLiteral("http");
}

QUrl ServerClient::requestUrl(Endpoint endpoint, bool secure, std::optional<int> page) const {
    const EndpointInfo& info = endpointInfo(endpoint);
    QString query;
    if (endpoint == Endpoint::GameLogin) {
        // A fresh fraction keeps caches from answering; the login never carries a token.
        query = fractionText(m_random.fraction());
    } else {
        if (info.paged && page)
            query = QLatin1StringView("page=") + QString::number(*page) + u'&';
        // Encoded as a value, so a token holding "&" or "=" cannot add keys of its own.
        query += QLatin1StringView("api_token=") +
                 QString::fromLatin1(QUrl::toPercentEncoding(m_session.api));
    }
    const QString text =
        scheme(secure) + QLatin1StringView("://") + baseOf(m_settings) + info.path + u'?' + query;
    return QUrl(text, QUrl::StrictMode);
}

void ServerClient::post(Endpoint endpoint, bool secure, std::optional<int> page,
                        const FormFields& fields, Handler handler) {
    const EndpointInfo& info = endpointInfo(endpoint);
    // Only the fields the endpoint takes leave the terminal; another one is a caller's mistake.
    FormFields sent;
    for (const auto& [name, value] : fields.fields()) {
        if (info.formFields.contains(name))
            sent.add(name, value);
        else
            qCWarning(lcNet) << "field not sent, the endpoint takes no such field:" << info.path
                             << name;
    }

    const QLatin1StringView path = info.path;
    qCDebug(lcNet) << "POST" << path;
    // The transport promises one outcome; the guard keeps that promise for the handler even if a
    // transport ever broke it.
    auto delivered = std::make_shared<bool>(false);
    const Connection connection = info.movesMoney ? Connection::Fresh : Connection::Pooled;
    m_transport.post(requestUrl(endpoint, secure, page), sent.encoded(), connection,
                     [path, delivered, handler = std::move(handler)](RequestOutcome outcome) {
                         if (*delivered) {
                             qCWarning(lcNet) << "second outcome dropped:" << path;
                             return;
                         }
                         *delivered = true;
                         qCDebug(lcNet) << path << outcomeName(outcome.kind);
                         if (handler)
                             handler(outcome);
                     });
}

QUrl ServerClient::updateLink(const QString& buildName) const {
    if (buildName.trimmed().isEmpty())
        return {};
    // One path segment whatever the server sent: "/", "?", "#" and "%" are escaped, and the
    // ".apk" suffix keeps ".." from ever being a segment of its own.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(buildName));
    const QString text = scheme(false) + QLatin1StringView("://") + baseOf(m_settings) +
                         QLatin1StringView("/games/") + segment + QLatin1StringView(".apk");
    return QUrl(text, QUrl::StrictMode);
}

void ServerClient::openUpdateLink(UrlOpener& opener, const QString& buildName) const {
    const QUrl link = updateLink(buildName);
    if (!link.isValid() || link.isEmpty()) {
        qCWarning(lcNet) << "no update link: the server named no build";
        return;
    }
    opener.open(link);
}

}  // namespace velmora
