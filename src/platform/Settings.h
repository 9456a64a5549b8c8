#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

QT_BEGIN_NAMESPACE
class QCommandLineParser;
QT_END_NAMESPACE

namespace velmora {

// Every setting of the terminal. Each has one row in settingsTable(), and is read and written only
// through that table: a value is parsed by its row's kind, and one that does not parse leaves the
// setting at what it was (its default when read from the file) with a warning.
enum class SettingKey {
    ServerBase,             // game server host[:port]
    AllowPlainHttp,         // plain HTTP for a server without TLS
    TrustedCaCertificates,  // extra PEM files trusted besides the system's
    TransportTimeoutMs,     // a request silent this long ends as a network error
    Windowed,               // a window instead of full screen, for development
    Printer,                // printer name; empty means the default printer
    PdfFolder,              // when set, print-outs go to PDF files there instead
    AllowCoreDumps,         // for support: a crash may leave a core dump (it holds secrets)
};

struct SettingDefinition {
    enum class Kind { Text, Flag, Number, PathList };
    SettingKey key;
    QLatin1StringView name;  // key in the file
    Kind kind;
    QVariant defaultValue;
    QLatin1StringView description;

    // The command-line option of the same name: the key with dashes ("server-base").
    QString option() const { return QString(name).replace(u'_', u'-'); }
};

const QList<SettingDefinition>& settingsTable();
const SettingDefinition& settingDefinition(SettingKey key);

class Settings {
public:
    // Every setting at its default.
    Settings();

    QVariant value(SettingKey key) const;
    // Parses text (or a list of texts) by the key's kind. False, and nothing changed, when it does
    // not parse; *error then says why.
    bool set(SettingKey key, const QVariant& raw, QString* error = nullptr);

    QString serverBase() const { return value(SettingKey::ServerBase).toString(); }
    bool allowPlainHttp() const { return value(SettingKey::AllowPlainHttp).toBool(); }
    QStringList trustedCaCertificates() const {
        return value(SettingKey::TrustedCaCertificates).toStringList();
    }
    int transportTimeoutMs() const { return value(SettingKey::TransportTimeoutMs).toInt(); }
    bool windowed() const { return value(SettingKey::Windowed).toBool(); }
    QString printer() const { return value(SettingKey::Printer).toString(); }
    QString pdfFolder() const { return value(SettingKey::PdfFolder).toString(); }
    bool allowCoreDumps() const { return value(SettingKey::AllowCoreDumps).toBool(); }

    // Reads the INI file over the defaults. A missing file is no error; unknown keys and bad
    // values are reported in *warnings (and logged) and leave the defaults in place.
    static Settings fromFile(const QString& path, QStringList* warnings = nullptr);
    // Writes every setting into the INI file; false when it could not be written.
    bool writeFile(const QString& path) const;

private:
    QList<QVariant> m_values;  // by SettingKey
};

// "terminal.conf" in the application's XDG config folder.
QString defaultSettingsFile();

// Adds the settings' command-line options (and --config FILE) to a parser.
void addSettingsOptions(QCommandLineParser& parser);

// The file named by --config (or the default file), then the command line over it. A bad
// command-line value is ignored with a warning, keeping the file's value.
Settings settingsFrom(const QCommandLineParser& parser, QStringList* warnings = nullptr);

}  // namespace velmora
