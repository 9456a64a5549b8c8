/*
 * Builds the terminal's settings from three layers: the defaults, then the settings file, then the
 * command line, each overriding the one before. settingsTable supplies the names, kinds, defaults
 * and help texts that the loading, saving and option code loop over. Settings holds one value per
 * row, indexed by the key's number. File and command-line values both go through set, which checks
 * and converts them and keeps the old value when it refuses. A refusal becomes a warning in the
 * log and in the caller's optional list, and loading goes on.
 */
#include "platform/Settings.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcSettings, "velmora.platform.settings", QtInfoMsg)

namespace velmora {

namespace {

using Kind = SettingDefinition::Kind;

// Both limits are inclusive and apply to each setting of kind Number, so a new number with another
// range needs its own check in set. The upper one is an hour.
constexpr int kMinTimeoutMs = 100;
constexpr int kMaxTimeoutMs = 3'600'000;

const auto kConfigOption = QLatin1StringView("config");

// host or host:port; no scheme, path, query or user info: the client adds those itself.
bool parseServerBase(const QString& text, QString* value, QString* error) {
    // The error texts are the ends of sentences: callers put the setting's name in front, as in
    // "server_base is empty".
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        *error = QStringLiteral("is empty");
        return false;
    }
    for (const QChar c : trimmed) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                        (u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u':' ||
                        u == u'[' || u == u']';
        if (!ok) {
            *error = QStringLiteral("must be a host name with an optional port");
            return false;
        }
    }
    // A port follows the last colon unless the host is a bracketed IPv6 address without one.
    const qsizetype colon = trimmed.lastIndexOf(u':');
    const bool bracketed = trimmed.startsWith(u'[');
    // In "[::1]" the last colon, at 2, lies before the bracket at 4, so there is no port. In
    // "[::1]:8480" it is at 5, and 8480 is checked as the port.
    if (colon >= 0 && (!bracketed || colon > trimmed.indexOf(u']'))) {
        bool ok = false;
        const int port = trimmed.mid(colon + 1).toInt(&ok);
        // "host:" fails because an empty text is no number, and ":8480" because no host stands
        // before the colon.
        if (!ok || port < 1 || port > 65535 || colon == 0) {
            *error = QStringLiteral("has no valid port after the colon");
            return false;
        }
        // "::1" gets this far because its final 1 reads as a port; the colon left in front of it
        // shows that it is an unbracketed address.
        if (!bracketed && trimmed.left(colon).contains(u':')) {
            *error = QStringLiteral("an IPv6 address must be written in brackets");
            return false;
        }
    }
    *value = trimmed;
    return true;
}

// Case and surrounding blanks do not matter. For an unknown word the result is false and *value
// stays untouched.
bool parseFlag(const QString& text, bool* value) {
    const QString t = text.trimmed().toLower();
    if (t == u"true" || t == u"1" || t == u"yes" || t == u"on") {
        *value = true;
        return true;
    }
    if (t == u"false" || t == u"0" || t == u"no" || t == u"off") {
        *value = false;
        return true;
    }
    return false;
}

QString textOf(const QVariant& raw) {
    // QSettings reads "a, b" as a list; for a single-valued key that is the text as written.
    if (raw.typeId() == QMetaType::QStringList)
        return raw.toStringList().join(QLatin1StringView(", "));
    return raw.toString();
}

}  // namespace

// The list is built on the first call and lives until the program ends, so references to its rows
// stay valid. A row's position must equal the number of its SettingKey, since lookups go by index.
// Defaults are stored as they stand, without passing through set, so each must already have the
// type its kind produces.
const QList<SettingDefinition>& settingsTable() {
    using namespace Qt::Literals::StringLiterals;
    static const QList<SettingDefinition> table = {
        {SettingKey::ServerBase, "server_base"_L1, Kind::Text, QStringLiteral("127.0.0.1:8480"),
         "Game server host with an optional port"_L1},
        {SettingKey::AllowPlainHttp, "allow_plain_http"_L1, Kind::Flag, false,
         "Send requests over plain HTTP, for a server without TLS"_L1},
        {SettingKey::TrustedCaCertificates, "trusted_ca_certificates"_L1, Kind::PathList,
         QStringList(),
         "PEM file of a CA certificate to trust besides the system's (repeatable)"_L1},
        {SettingKey::TransportTimeoutMs, "transport_timeout_ms"_L1, Kind::Number, 30000,
         "End a request that stays silent this many milliseconds"_L1},
        {SettingKey::Windowed, "windowed"_L1, Kind::Flag, false,
         "Run in a window instead of full screen (development)"_L1},
        {SettingKey::Printer, "printer"_L1, Kind::Text, QString(),
         "Printer for tickets and reports; empty for the default printer"_L1},
        {SettingKey::PdfFolder, "pdf_folder"_L1, Kind::Text, QString(),
         "Write print-outs as PDF files into this folder instead of printing"_L1},
        {SettingKey::AllowCoreDumps, "allow_core_dumps"_L1, Kind::Flag, false,
         "Let a crash leave a core dump, for support (it holds passwords and the token)"_L1},
    };
    return table;
}

const SettingDefinition& settingDefinition(SettingKey key) {
    return settingsTable().at(qsizetype(key));
}

Settings::Settings() {
    for (const SettingDefinition& row : settingsTable()) {
        // Before the append, the size is the index of the current row. A row out of enum order
        // therefore stops a debug build here, before values could land under the wrong key.
        Q_ASSERT(qsizetype(row.key) == m_values.size());
        m_values.append(row.defaultValue);
    }
}

QVariant Settings::value(SettingKey key) const {
    return m_values.at(qsizetype(key));
}

// Takes raw text or a list from the file or the command line. On success the converted value
// replaces the old one; on failure the old one stays and the reason goes to error, which may be
// null.
bool Settings::set(SettingKey key, const QVariant& raw, QString* error) {
    const SettingDefinition& row = settingDefinition(key);
    QString why;
    // Stays invalid unless a case below accepts the input, and that is how the end of the method
    // recognises a refusal.
    QVariant parsed;
    switch (row.kind) {
        case Kind::Text: {
            const QString text = textOf(raw);
            if (key == SettingKey::ServerBase) {
                QString base;
                if (parseServerBase(text, &base, &why))
                    parsed = base;
            } else {
                // An empty text is still a valid value, so a file or an option can set the printer
                // back to empty.
                parsed = text.trimmed();
            }
            break;
        }
        case Kind::Flag: {
            bool flag = false;
            if (parseFlag(textOf(raw), &flag))
                parsed = flag;
            else
                why = QStringLiteral("must be true or false");
            break;
        }
        case Kind::Number: {
            bool ok = false;
            const int number = textOf(raw).trimmed().toInt(&ok);
            // 99 is refused and 100 accepted; "2.5" already fails the conversion to a whole
            // number.
            if (ok && number >= kMinTimeoutMs && number <= kMaxTimeoutMs)
                parsed = number;
            else
                why = QStringLiteral("must be a whole number from %1 to %2")
                          .arg(kMinTimeoutMs)
                          .arg(kMaxTimeoutMs);
            break;
        }
        case Kind::PathList: {
            // A repeated option or a comma-separated line in the file arrives as a list, a single
            // path as plain text. Blank entries are dropped, and an empty list counts as a valid
            // value.
            const QStringList items = raw.typeId() == QMetaType::QStringList
                                          ? raw.toStringList()
                                          : QStringList{raw.toString()};
            QStringList paths;
            for (const QString& item : items) {
                if (!item.trimmed().isEmpty())
                    paths.append(item.trimmed());
            }
            parsed = paths;
            break;
        }
    }
    if (!parsed.isValid()) {
        if (error)
            *error = why;
        return false;
    }
    m_values[qsizetype(key)] = parsed;
    return true;
}

Settings Settings::fromFile(const QString& path, QStringList* warnings) {
    Settings settings;
    const auto warn = [&](const QString& text) {
        qCWarning(lcSettings).noquote() << text;
        if (warnings)
            warnings->append(text);
    };
    // A file that is not there is normal and gives the defaults without a warning.
    if (!QFileInfo::exists(path))
        return settings;
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        warn(QStringLiteral("%1 cannot be read; every setting keeps its default").arg(path));
        return settings;
    }
    const QStringList present = file.allKeys();
    // Unknown names are reported because a misspelt setting would otherwise just seem to have no
    // effect. A key under a section other than General is listed as "section/name" and so counts
    // as unknown too.
    for (const QString& name : present) {
        const bool known =
            std::any_of(settingsTable().begin(), settingsTable().end(),
                        [&](const SettingDefinition& row) { return row.name == name; });
        if (!known)
            warn(QStringLiteral("%1: unknown setting %2 ignored").arg(path, name));
    }
    for (const SettingDefinition& row : settingsTable()) {
        if (!file.contains(row.name))
            continue;
        QString why;
        // A bad value costs only its own setting; the rest of the file is still read.
        if (!settings.set(row.key, file.value(row.name), &why))
            warn(QStringLiteral("%1: %2 %3; using the default").arg(path, row.name, why));
    }
    return settings;
}

// Writes each setting, those still at their default included. Other keys already in the file are
// kept, since QSettings merges its changes into what is there.
bool Settings::writeFile(const QString& path) const {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    QSettings file(path, QSettings::IniFormat);
    for (const SettingDefinition& row : settingsTable())
        file.setValue(row.name, value(row.key));
    // setValue only changes the copy in memory. The file is written here, so the status means
    // something only afterwards.
    file.sync();
    return file.status() == QSettings::NoError;
}

// The folder depends on the application and organisation names, so these must be set before the
// first call, including the one made for the help text below.
QString defaultSettingsFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("terminal.conf"));
}

void addSettingsOptions(QCommandLineParser& parser) {
    parser.addOption(QCommandLineOption(
        QString(kConfigOption),
        QStringLiteral("Read the settings from FILE instead of %1.").arg(defaultSettingsFile()),
        QStringLiteral("FILE")));
    for (const SettingDefinition& row : settingsTable()) {
        // A flag's option takes no value, so the command line can switch a flag on but not off.
        if (row.kind == Kind::Flag) {
            parser.addOption(QCommandLineOption(row.option(), QString(row.description)));
        } else {
            const QString valueName =
                row.kind == Kind::PathList ? QStringLiteral("PATH") : QStringLiteral("VALUE");
            parser.addOption(QCommandLineOption(row.option(), QString(row.description), valueName));
        }
    }
}

// Expects a parser that went through addSettingsOptions and has already parsed the arguments.
Settings settingsFrom(const QCommandLineParser& parser, QStringList* warnings) {
    const QString file =
        parser.isSet(kConfigOption) ? parser.value(kConfigOption) : defaultSettingsFile();
    // Only a file named by the user is reported as missing; fromFile passes over an absent one in
    // silence.
    if (parser.isSet(kConfigOption) && !QFileInfo::exists(file)) {
        const QString text = QStringLiteral("%1 does not exist; using the defaults").arg(file);
        qCWarning(lcSettings).noquote() << text;
        if (warnings)
            warnings->append(text);
    }
    Settings settings = Settings::fromFile(file, warnings);
    for (const SettingDefinition& row : settingsTable()) {
        if (!parser.isSet(row.option()))
            continue;
        QVariant raw;
        if (row.kind == Kind::Flag)
            raw = QStringLiteral("true");
        else if (row.kind == Kind::PathList)
            raw = parser.values(row.option());
        else
            raw = parser.value(row.option());
        QString why;
        // A refused option leaves what the file or the default gave: with 5000 in the file and 50
        // on the command line, the timeout stays 5000.
        if (!settings.set(row.key, raw, &why)) {
            const QString text = QStringLiteral("--%1 %2; ignored").arg(row.option(), why);
            qCWarning(lcSettings).noquote() << text;
            if (warnings)
                warnings->append(text);
        }
    }
    return settings;
}

}  // namespace velmora
