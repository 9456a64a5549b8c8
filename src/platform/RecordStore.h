#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace velmora {

// Small named records that survive restarts ("loginDatas", "storeID").
class RecordStore {
public:
    virtual ~RecordStore() = default;
    // The record, or nothing when it was never written or cannot be read.
    virtual std::optional<QJsonObject> read(const QString& name) const = 0;
    // Replaces the record whole; false when it could not be written.
    virtual bool write(const QString& name, const QJsonObject& record) = 0;
};

}  // namespace velmora
