#pragma once

#include "platform/RecordStore.h"

namespace velmora {

// Each record is one JSON file, <name>.json, in a folder (by default the application's XDG data
// folder). Files are replaced whole through QSaveFile, so a crash mid-write leaves the old record.
// Record names are restricted to [A-Za-z0-9_], so a name can never reach outside the folder.
class JsonFileRecordStore final : public RecordStore {
public:
    // The application's data folder (QStandardPaths::AppDataLocation).
    JsonFileRecordStore();
    explicit JsonFileRecordStore(QString folder);

    std::optional<QJsonObject> read(const QString& name) const override;
    bool write(const QString& name, const QJsonObject& record) override;

    QString folder() const { return m_folder; }
    static bool isValidName(const QString& name);

private:
    QString pathOf(const QString& name) const;

    QString m_folder;
};

}  // namespace velmora
