#pragma once

#include <optional>

#include <QObject>
#include <QSslConfiguration>
#include <QStringList>

#include "platform/Transport.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace velmora {

// Form POSTs over QNetworkAccessManager. Certificates are always checked: extra CA files extend
// the system's trusted set (for a private server's own CA), they never relax the check.
class NetworkTransport final : public QObject, public Transport {
    Q_OBJECT
public:
    // caCertificateFiles: PEM files of CAs to trust besides the system's. transferTimeoutMs: a
    // request that sends or receives nothing for this long ends in NetworkError; 0 waits forever.
    explicit NetworkTransport(const QStringList& caCertificateFiles = {}, int transferTimeoutMs = 0,
                              QObject* parent = nullptr);
    ~NetworkTransport() override;

    // The body goes up through a device that cannot be rewound, so Qt can never send it a second
    // time: a connection lost after the request was written ends in NetworkError. A Fresh request
    // gets a connection manager of its own, dropped with its reply, so it never finds a kept-alive
    // connection that the server has closed in the meantime.
    void post(const QUrl& url, const QByteArray& formBody, Connection connection,
              std::function<void(RequestOutcome)> onOutcome) override;

    // The files of caCertificateFiles that could not be read or held no PEM certificate.
    const QStringList& unreadableCertificateFiles() const;
    qsizetype extraCertificateCount() const;
    // What a server's certificate is checked against: the extra CAs listed, and the system's
    // looked up as needed (never listed here).
    const QSslConfiguration& sslConfiguration() const { return ssl(); }

private:
    QNetworkAccessManager* newManager();
    const QSslConfiguration& ssl() const;
    void finish(QNetworkReply* reply, bool sslRefused,
                const std::function<void(RequestOutcome)>& onOutcome);

    QNetworkAccessManager* m_manager;
    QStringList m_caCertificateFiles;
    // Built on first use; see ssl().
    mutable std::optional<QSslConfiguration> m_ssl;
    mutable qsizetype m_extraCertificateCount = 0;
    mutable QStringList m_unreadable;
    int m_transferTimeoutMs;
};

}  // namespace velmora
