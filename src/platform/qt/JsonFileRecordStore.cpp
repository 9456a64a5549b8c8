#include "platform/qt/JsonFileRecordStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/qt/PlatformLog.h"

namespace velmora {

namespace {
// Far above any record the terminal writes; a larger file is not ours and is not read into memory.
constexpr qint64 kMaxRecordBytes = 1 << 20;
}  // namespace

JsonFileRecordStore::JsonFileRecordStore()
    : JsonFileRecordStore(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)) {}

JsonFileRecordStore::JsonFileRecordStore(QString folder) : m_folder(std::move(folder)) {}

bool JsonFileRecordStore::isValidName(const QString& name) {
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                        (u >= u'0' && u <= u'9') || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}

QString JsonFileRecordStore::pathOf(const QString& name) const {
    return QDir(m_folder).filePath(name + QLatin1StringView(".json"));
}

std::optional<QJsonObject> JsonFileRecordStore::read(const QString& name) const {
    if (!isValidName(name)) {
        qCWarning(lcRecords) << "refused to read a record with an unsafe name";
        return std::nullopt;
    }
    QFile file(pathOf(name));
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcRecords) << "cannot open record" << name << ':' << file.errorString();
        return std::nullopt;
    }
    if (file.size() > kMaxRecordBytes) {
        qCWarning(lcRecords) << "record" << name << "is too large to be ours; ignored";
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcRecords) << "record" << name << "is not a JSON object; read as absent";
        return std::nullopt;
    }
    return document.object();
}

int JsonFileRecordStore::removeInterruptedWrites() const {
    // QSaveFile writes "<final name>.XXXXXX" beside the file and renames it on commit.
    static const QRegularExpression leftover(
        QStringLiteral("^[A-Za-z0-9_]{1,64}\\.json\\.[A-Za-z0-9]{6}$"));
    QDir folder(m_folder);
    int removed = 0;
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!leftover.match(name).hasMatch())
            continue;
        if (folder.remove(name)) {
            ++removed;
            qCInfo(lcRecords) << "removed an interrupted record write:" << name;
        } else {
            qCWarning(lcRecords) << "cannot remove an interrupted record write:" << name;
        }
    }
    return removed;
}

bool JsonFileRecordStore::write(const QString& name, const QJsonObject& record) {
    if (!isValidName(name)) {
        qCWarning(lcRecords) << "refused to write a record with an unsafe name";
        return false;
    }
    if (!QDir().mkpath(m_folder)) {
        qCWarning(lcRecords) << "cannot create the records folder" << m_folder;
        return false;
    }
    QSaveFile file(pathOf(name));
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcRecords) << "cannot write record" << name << ':' << file.errorString();
        return false;
    }
    // The records name the shop's login and the terminal: for this system user only.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = QJsonDocument(record).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcRecords) << "cannot write record" << name << ':' << file.errorString();
        return false;
    }
    return true;
}

}  // namespace velmora
