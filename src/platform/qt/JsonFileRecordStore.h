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

    // Removes what a write cut short by a crash or a power cut left in the folder: the temporary
    // files of QSaveFile beside a record ("<name>.json.XXXXXX"). Run once at start, before any
    // write. Returns how many were removed.
    int removeInterruptedWrites() const;

    QString folder() const { return m_folder; }
    static bool isValidName(const QString& name);

private:
    QString pathOf(const QString& name) const;

    QString m_folder;
};

}  // namespace velmora
