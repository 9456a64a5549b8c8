#include "platform/qt/KeychainSecretStore.h"

#include <qt6keychain/keychain.h>

#include "platform/qt/PlatformLog.h"

namespace velmora {

KeychainSecretStore::KeychainSecretStore(QObject* parent)
    : KeychainSecretStore(QStringLiteral("velmora-terminal"), parent) {}

KeychainSecretStore::KeychainSecretStore(QString service, QObject* parent)
    : QObject(parent), m_service(std::move(service)) {}

void KeychainSecretStore::prepare(QKeychain::Job& job, const QString& key) {
    job.setAutoDelete(true);
    job.setInsecureFallback(false);
    job.setKey(key);
}

SecretStore::Result KeychainSecretStore::resultOf(const QKeychain::Job& job,
                                                  const char* what) const {
    switch (job.error()) {
        case QKeychain::NoError:
            return Result::Ok;
        case QKeychain::EntryNotFound:
            return Result::NotFound;
        default:
            // The error text names the backend's trouble, never the secret.
            qCWarning(lcSecrets) << what << "of" << job.key() << "failed:" << job.error()
                                 << job.errorString();
            return Result::Unavailable;
    }
}

void KeychainSecretStore::read(const QString& key,
                               std::function<void(Result, const QString&)> onDone) {
    auto* job = new QKeychain::ReadPasswordJob(m_service, this);
    prepare(*job, key);
    // The store is the context: a job that ends after the store is gone calls nobody.
    connect(job, &QKeychain::Job::finished, this,
            [this, job, onDone = std::move(onDone)](QKeychain::Job*) {
                const Result result = resultOf(*job, "reading");
                if (onDone)
                    onDone(result, result == Result::Ok ? job->textData() : QString());
            });
    job->start();
}

void KeychainSecretStore::write(const QString& key, const QString& secret,
                                std::function<void(Result)> onDone) {
    auto* job = new QKeychain::WritePasswordJob(m_service, this);
    prepare(*job, key);
    job->setTextData(secret);
    connect(job, &QKeychain::Job::finished, this,
            [this, job, onDone = std::move(onDone)](QKeychain::Job*) {
                const Result result = resultOf(*job, "writing");
                if (onDone)
                    onDone(result);
            });
    job->start();
}

void KeychainSecretStore::remove(const QString& key, std::function<void(Result)> onDone) {
    auto* job = new QKeychain::DeletePasswordJob(m_service, this);
    prepare(*job, key);
    connect(job, &QKeychain::Job::finished, this,
            [this, job, onDone = std::move(onDone)](QKeychain::Job*) {
                const Result result = resultOf(*job, "removing");
                if (onDone)
                    onDone(result);
            });
    job->start();
}

}  // namespace velmora
