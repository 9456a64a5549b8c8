#include "platform/qt/NetworkTransport.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslError>
#include <cstring>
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

// The form body, readable once from start to end. Sequential and without reset(), so Qt cannot
// rewind it to replay the request on another connection when a reply does not come.
class SingleUseBody final : public QIODevice {
public:
    SingleUseBody(const QByteArray& data, QObject* parent) : QIODevice(parent), m_data(data) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }
    qint64 bytesAvailable() const override {
        return (m_data.size() - m_read) + QIODevice::bytesAvailable();
    }
    bool atEnd() const override { return m_read >= m_data.size() && QIODevice::atEnd(); }

protected:
    qint64 readData(char* into, qint64 max) override {
        const qint64 count = qMin(max, qint64(m_data.size()) - m_read);
        if (count <= 0)
            return m_read >= m_data.size() ? -1 : 0;
        std::memcpy(into, m_data.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_data;
    qint64 m_read = 0;
};

}  // namespace

NetworkTransport::NetworkTransport(const QStringList& caCertificateFiles, int transferTimeoutMs,
                                   QObject* parent)
    : QObject(parent),
      m_manager(nullptr),
      m_caCertificateFiles(caCertificateFiles),
      m_transferTimeoutMs(transferTimeoutMs > 0 ? transferTimeoutMs : 0) {
    m_manager = newManager();
}

const QSslConfiguration& NetworkTransport::ssl() const {
    // Loading the TLS backend and its certificates takes a good part of start-up: done at the
    // first request (or question about the certificates), not on the way to the first frame.
    if (m_ssl)
        return *m_ssl;
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    for (const QString& path : m_caCertificateFiles) {
        // Added by path: unlike a list, this keeps the on-demand lookup of the system's CAs, so
        // they stay trusted without every one of them being parsed and held here.
        const qsizetype before = ssl.caCertificates().size();
        if (!ssl.addCaCertificates(path, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString)) {
            qCWarning(lcTransport) << "no CA certificate could be read from" << path;
            m_unreadable.append(path);
            continue;
        }
        m_extraCertificateCount += ssl.caCertificates().size() - before;
    }
    m_ssl = ssl;
    return *m_ssl;
}

const QStringList& NetworkTransport::unreadableCertificateFiles() const {
    ssl();
    return m_unreadable;
}

qsizetype NetworkTransport::extraCertificateCount() const {
    ssl();
    return m_extraCertificateCount;
}

NetworkTransport::~NetworkTransport() = default;

QNetworkAccessManager* NetworkTransport::newManager() {
    auto* manager = new QNetworkAccessManager(this);
    // A redirect would send the form, password and token included, to an address nobody built.
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    return manager;
}

void NetworkTransport::post(const QUrl& url, const QByteArray& formBody, Connection connection,
                            std::function<void(RequestOutcome)> onOutcome) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, formBody.size());
    // Read from the device as it is sent, never copied into a buffer Qt could replay.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    // HTTP/1.1 only: its behaviour on a lost connection is the one tried and tested here.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setSslConfiguration(ssl());
    request.setTransferTimeout(m_transferTimeoutMs);

    QNetworkAccessManager* manager = m_manager;
    if (connection == Connection::Fresh) {
        manager = newManager();
        // The server need not keep it open: nothing else will travel on it.
        request.setRawHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
    }
    auto* body = new SingleUseBody(formBody, manager);
    QNetworkReply* reply = manager->post(request, body);
    body->setParent(reply);
    if (manager != m_manager)
        connect(reply, &QObject::destroyed, manager, &QObject::deleteLater);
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
