#pragma once

#include <QObject>

#include "platform/SecretStore.h"

namespace QKeychain {
class Job;
}

namespace velmora {

// Secrets in the desktop's keyring (Secret Service or KWallet) through QtKeychain, under the
// service "velmora-terminal" with the caller's key. The plain-file fallback of QtKeychain stays
// off: without a keyring every job reports Unavailable and nothing is written anywhere.
// A job is created per call, so the keyring is not touched until a secret is first needed.
class KeychainSecretStore final : public QObject, public SecretStore {
    Q_OBJECT
public:
    explicit KeychainSecretStore(QObject* parent = nullptr);
    explicit KeychainSecretStore(QString service, QObject* parent = nullptr);

    void read(const QString& key,
              std::function<void(Result, const QString& secret)> onDone) override;
    void write(const QString& key, const QString& secret,
               std::function<void(Result)> onDone = {}) override;
    void remove(const QString& key, std::function<void(Result)> onDone = {}) override;

    QString service() const { return m_service; }

private:
    Result resultOf(const QKeychain::Job& job, const char* what) const;
    void prepare(QKeychain::Job& job, const QString& key);

    QString m_service;
};

}  // namespace velmora
