#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace velmora {

// Protected storage for one secret per key (the remembered password). Jobs finish later on the
// event thread; a store without a working backend reports failure, never a plain-file fallback.
class SecretStore {
public:
    enum class Result { Ok, NotFound, Unavailable };

    virtual ~SecretStore() = default;
    virtual void read(const QString& key,
                      std::function<void(Result, const QString& secret)> onDone) = 0;
    virtual void write(const QString& key, const QString& secret,
                       std::function<void(Result)> onDone = {}) = 0;
    virtual void remove(const QString& key, std::function<void(Result)> onDone = {}) = 0;
};

}  // namespace velmora
