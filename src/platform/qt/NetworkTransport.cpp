#include "platform/qt/NetworkTransport.h"

#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <memory>

Q_LOGGING_CATEGORY(lcTransport, "velmora.platform.transport", QtInfoMsg)

namespace velmora {

namespace {

bool isSecurityFailure(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::SslHandshakeFailedError:
        case QNetworkReply::InsecureRedirectError:
            return true;
        default:
            return false;
    }
}

}  // namespace

NetworkTransport::NetworkTransport(const QStringList& caCertificateFiles, int transferTimeoutMs,
                                   QObject* parent)
    : QObject(parent),
      m_manager(new QNetworkAccessManager(this)),
      m_ssl(QSslConfiguration::defaultConfiguration()),
      m_transferTimeoutMs(transferTimeoutMs > 0 ? transferTimeoutMs : 0) {
    for (const QString& path : caCertificateFiles) {
        QFile file(path);
        QList<QSslCertificate> found;
        if (file.open(QIODevice::ReadOnly))
            found = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
        if (found.isEmpty()) {
            qCWarning(lcTransport) << "no CA certificate could be read from" << path;
            m_unreadable.append(path);
            continue;
        }
        m_extraCertificates.append(found);
    }
    if (!m_extraCertificates.isEmpty())
        m_ssl.addCaCertificates(m_extraCertificates);
    // A redirect would send the form, password and token included, to an address nobody built.
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

NetworkTransport::~NetworkTransport() = default;

void NetworkTransport::post(const QUrl& url, const QByteArray& formBody,
                            std::function<void(RequestOutcome)> onOutcome) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setSslConfiguration(m_ssl);
    request.setTransferTimeout(m_transferTimeoutMs);

    QNetworkReply* reply = m_manager->post(request, formBody);
    auto sslRefused = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::sslErrors, this,
            [sslRefused, path = url.path()](const QList<QSslError>& errors) {
                // Never ignored: the handshake fails and the reply ends in an error.
                *sslRefused = true;
                for (const QSslError& error : errors)
                    qCInfo(lcTransport) << "certificate refused for" << path << error.errorString();
            });
    // Queued, so the outcome always arrives from the event loop, never inside post().
    connect(
        reply, &QNetworkReply::finished, this,
        [this, reply, sslRefused, onOutcome = std::move(onOutcome)] {
            finish(reply, *sslRefused, onOutcome);
        },
        Qt::QueuedConnection);
}

void NetworkTransport::finish(QNetworkReply* reply, bool sslRefused,
                              const std::function<void(RequestOutcome)>& onOutcome) {
    reply->deleteLater();
    // error() first: a transfer that stalls after the headers still reports status 200.
    const QNetworkReply::NetworkError error = reply->error();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    RequestOutcome outcome;
    if (sslRefused || isSecurityFailure(error)) {
        outcome = RequestOutcome::securityError();
    } else if (error != QNetworkReply::NoError) {
        outcome = RequestOutcome::networkError();
    } else if (status >= 300) {
        // Redirects are not followed and error statuses carry no reply of the game server.
        outcome = RequestOutcome::networkError();
    } else {
        outcome = RequestOutcome::completedWith(QString::fromUtf8(reply->readAll()));
    }
    if (outcome.kind != RequestOutcome::Kind::Completed)
        qCInfo(lcTransport) << "request to" << reply->url().path() << "failed:" << error << "status"
                            << status;
    if (onOutcome)
        onOutcome(std::move(outcome));
}

}  // namespace velmora
