/*
 * Checks how settings are gathered in layers: built-in defaults, then a configuration file, then
 * the command line, with the later source winning. File text goes through writeConfig into
 * Settings::fromFile, while argument lists go through parse, which ends in settingsFrom. A refused
 * value must leave the layer below it in force and give one warning, both logged and added to the
 * caller's list. The tests share one temporary folder and the application names set by
 * initTestCase, which Qt Test runs first.
 */
#include <QCommandLineParser>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "platform/Settings.h"

using namespace velmora;

// Lets the key column of the bad-value table carry the enum through Qt's meta-type system, which
// addColumn and QFETCH rely on.
Q_DECLARE_METATYPE(velmora::SettingKey)

class TestSettings : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object and is deleted with its contents when that object is
    // destroyed.
    QTemporaryDir m_dir;

    // Returns the path of the written file, or an empty string if it cannot be opened. The same
    // file name is reused each time and truncated, so a test must read its text back before
    // writing another.
    QString writeConfig(const QByteArray& text) {
        const QString path = m_dir.filePath(QStringLiteral("terminal.conf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        // The file is closed by its destructor on return, so the text is flushed before the caller
        // hands the path to a reader.
        file.write(text);
        return path;
    }

    // Registers the options, parses, then resolves the settings, in that order: the parser knows
    // only options added beforehand. Pass a warnings list to check what was refused.
    static Settings parse(const QStringList& arguments, QStringList* warnings = nullptr) {
        QCommandLineParser parser;
        addSettingsOptions(parser);
        // QCommandLineParser takes the first list entry as the program name, so one is put in
        // front; otherwise the first option would be swallowed. parse() reports an error by its
        // result, where process() would end the test program.
        if (!parser.parse(QStringList{QStringLiteral("velmora-terminal")} + arguments))
            qWarning() << parser.errorText();
        return settingsFrom(parser, warnings);
    }

private Q_SLOTS:
    // The two names become part of the AppConfigLocation path, so they must be set before
    // defaultSettingsFile() is called. A failure here makes Qt Test skip the remaining tests.
    void initTestCase() {
        QCoreApplication::setApplicationName(QStringLiteral("velmora-terminal"));
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
        QVERIFY(m_dir.isValid());
    }

    void defaults() {
        const Settings settings;
        QCOMPARE(settings.serverBase(), QStringLiteral("127.0.0.1:8480"));
        QCOMPARE(settings.allowPlainHttp(), false);
        QCOMPARE(settings.trustedCaCertificates(), QStringList());
        QCOMPARE(settings.transportTimeoutMs(), 30000);
        QCOMPARE(settings.windowed(), false);
        QCOMPARE(settings.printer(), QString());
        QCOMPARE(settings.pdfFolder(), QString());
        QCOMPARE(settings.allowCoreDumps(), false);
    }

    void tableHasOneRowPerKeyInOrder() {
        const auto& table = settingsTable();
        // A new setting needs this count raised, and its row placed so that its index equals the
        // key's numeric value, as the loop below demands.
        QCOMPARE(table.size(), 8);
        QSet<QString> names;
        for (qsizetype i = 0; i < table.size(); ++i) {
            QCOMPARE(qsizetype(table[i].key), i);
            QVERIFY(!table[i].description.isEmpty());
            names.insert(QString(table[i].name));
        }
        // The set drops duplicates, so an equal size proves that no two rows share a name.
        QCOMPARE(names.size(), table.size());
    }

    void defaultFileIsInTheConfigFolder() {
        QCOMPARE(defaultSettingsFile(),
                 QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                     QStringLiteral("/terminal.conf"));
    }

    // Absence is silent when fromFile is called directly; a file named with --config that is
    // absent must warn instead, as a later test checks.
    void missingFileGivesDefaultsSilently() {
        QStringList warnings;
        const Settings settings =
            Settings::fromFile(m_dir.filePath(QStringLiteral("absent.conf")), &warnings);
        QCOMPARE(warnings, QStringList());
        QCOMPARE(settings.serverBase(), Settings().serverBase());
    }

    void fileValuesAreRead() {
        // Covers several value forms at once: both "true" and "yes" switch a flag on, a comma
        // separates list entries whose blanks are trimmed, and "Receipt 80" keeps its inner blank
        // without quotes.
        const QString path = writeConfig(
            "server_base = games.example.com:8443\n"
            "allow_plain_http = true\n"
            "trusted_ca_certificates = /etc/velmora/ca.pem, /etc/velmora/ca2.pem\n"
            "transport_timeout_ms = 15000\n"
            "windowed = yes\n"
            "printer = Receipt 80\n"
            "pdf_folder = /srv/pdf\n");
        QStringList warnings;
        const Settings settings = Settings::fromFile(path, &warnings);
        QCOMPARE(warnings, QStringList());
        QCOMPARE(settings.serverBase(), QStringLiteral("games.example.com:8443"));
        QCOMPARE(settings.allowPlainHttp(), true);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(settings.trustedCaCertificates(),
                 (QStringList{QStringLiteral("/etc/velmora/ca.pem"),
                              QStringLiteral("/etc/velmora/ca2.pem")}));
        QCOMPARE(settings.transportTimeoutMs(), 15000);
        QCOMPARE(settings.windowed(), true);
        QCOMPARE(settings.printer(), QStringLiteral("Receipt 80"));
        QCOMPARE(settings.pdfFolder(), QStringLiteral("/srv/pdf"));
    }

    // A value that does not parse leaves its default, says which key, and spares the others.
    void badFileValuesFallBackToTheDefault_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<SettingKey>("key");
        QTest::newRow("server_base with a scheme")
            << QByteArray("server_base = http://h:1") << SettingKey::ServerBase;
        QTest::newRow("server_base with a path")
            << QByteArray("server_base = h/games") << SettingKey::ServerBase;
        QTest::newRow("server_base with user info")
            << QByteArray("server_base = u@h") << SettingKey::ServerBase;
        // Port numbers end at 65535, so 70000 has to be refused rather than wrapped to a smaller
        // number.
        QTest::newRow("server_base port too big")
            << QByteArray("server_base = h:70000") << SettingKey::ServerBase;
        QTest::newRow("server_base empty port")
            << QByteArray("server_base = h:") << SettingKey::ServerBase;
        // The quotes make the value two blanks, which must count as no host at all.
        QTest::newRow("server_base blank")
            << QByteArray("server_base = \"  \"") << SettingKey::ServerBase;
        QTest::newRow("flag not a boolean")
            << QByteArray("allow_plain_http = maybe") << SettingKey::AllowPlainHttp;
        QTest::newRow("timeout not a number")
            << QByteArray("transport_timeout_ms = soon") << SettingKey::TransportTimeoutMs;
        // Zero is refused like a negative number; it does not stand for an unlimited wait.
        QTest::newRow("timeout zero")
            << QByteArray("transport_timeout_ms = 0") << SettingKey::TransportTimeoutMs;
        QTest::newRow("timeout negative")
            << QByteArray("transport_timeout_ms = -5") << SettingKey::TransportTimeoutMs;
        QTest::newRow("timeout with a unit")
            << QByteArray("transport_timeout_ms = 30s") << SettingKey::TransportTimeoutMs;
    }
    void badFileValuesFallBackToTheDefault() {
        QFETCH(QByteArray, line);
        QFETCH(SettingKey, key);
        // The good line after the bad one shows that reading goes on past a refused value.
        const QString path = writeConfig(line + "\nwindowed = true\n");
        QStringList warnings;
        // Has to be registered before the call that logs. It also fails the test if no matching
        // message arrives, so the log and the warnings list are both checked.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QString(settingDefinition(key).name)));
        const Settings settings = Settings::fromFile(path, &warnings);
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains(settingDefinition(key).name));
        QCOMPARE(settings.value(key), settingDefinition(key).defaultValue);
        QCOMPARE(settings.windowed(), true);
    }

    void unknownKeysAreReportedAndIgnored() {
        const QString path = writeConfig("server_bsae = other:1\nwindowed = true\n");
        QStringList warnings;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("server_bsae")));
        const Settings settings = Settings::fromFile(path, &warnings);
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(settings.serverBase(), Settings().serverBase());
        QVERIFY(settings.windowed());
    }

    void acceptedServerBases_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("host") << QStringLiteral("games.example.com")
                              << QStringLiteral("games.example.com");
        // The text goes straight to set() without a file reader in between, so set() itself must
        // do the trimming.
        QTest::newRow("host and port, blanks trimmed")
            << QStringLiteral(" 10.0.0.2:8480 ") << QStringLiteral("10.0.0.2:8480");
        // The brackets separate the colons of the address from the one before the port.
        QTest::newRow("IPv6 in brackets")
            << QStringLiteral("[::1]:8480") << QStringLiteral("[::1]:8480");
    }
    void acceptedServerBases() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Settings settings;
        QVERIFY(settings.set(SettingKey::ServerBase, text));
        QCOMPARE(settings.serverBase(), expected);
    }

    void commandLineWinsOverTheFile() {
        const QString path = writeConfig(
            "server_base = file.example:1\n"
            "transport_timeout_ms = 15000\n"
            "trusted_ca_certificates = /file/ca.pem\n"
            "printer = Receipt\n");
        // Repeating --trusted-ca-certificates builds a list, and that list replaces the file's:
        // /file/ca.pem must not appear in the result. The two flags take no value; naming them
        // switches them on.
        const Settings settings =
            parse({QStringLiteral("--config"), path, QStringLiteral("--server-base"),
                   QStringLiteral("cli.example:2"), QStringLiteral("--transport-timeout-ms"),
                   QStringLiteral("500"), QStringLiteral("--trusted-ca-certificates"),
                   QStringLiteral("/a.pem"), QStringLiteral("--trusted-ca-certificates"),
                   QStringLiteral("/b.pem"), QStringLiteral("--allow-plain-http"),
                   QStringLiteral("--windowed")});
        QCOMPARE(settings.serverBase(), QStringLiteral("cli.example:2"));
        QCOMPARE(settings.transportTimeoutMs(), 500);
        QCOMPARE(settings.trustedCaCertificates(),
                 (QStringList{QStringLiteral("/a.pem"), QStringLiteral("/b.pem")}));
        QVERIFY(settings.allowPlainHttp());
        QVERIFY(settings.windowed());
        QCOMPARE(settings.printer(), QStringLiteral("Receipt"));  // not on the command line
    }

    void badCommandLineValueKeepsTheFilesValue() {
        const QString path = writeConfig("transport_timeout_ms = 15000\n");
        QStringList warnings;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("--transport-timeout-ms")));
        const Settings settings =
            parse({QStringLiteral("--config"), path, QStringLiteral("--transport-timeout-ms"),
                   QStringLiteral("forever")},
                  &warnings);
        // The fallback is the file's 15000, not the built-in 30000: a refused argument is treated
        // as if it had not been given.
        QCOMPARE(settings.transportTimeoutMs(), 15000);
        QCOMPARE(warnings.size(), 1);
    }

    void missingConfigFileNamedOnTheCommandLineIsReported() {
        QStringList warnings;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("does not exist")));
        const Settings settings = parse(
            {QStringLiteral("--config"), m_dir.filePath(QStringLiteral("nope.conf"))}, &warnings);
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(settings.serverBase(), Settings().serverBase());
    }

    void defaultFileIsReadWithoutConfigOption() {
        const QString path = defaultSettingsFile();
        // QFile creates a file but not its folders, and the configuration folder may not exist
        // yet.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("server_base = default.example:9\n");
        // Closing flushes the buffered text; parse() opens the file separately and could otherwise
        // find it empty.
        file.close();
        const Settings settings = parse({});
        QCOMPARE(settings.serverBase(), QStringLiteral("default.example:9"));
        // Removed so that a later start without --config does not pick up these values.
        QFile::remove(path);
    }

    void writtenFileReadsBackTheSame() {
        Settings settings;
        QVERIFY(settings.set(SettingKey::ServerBase, QStringLiteral("h.example:7")));
        QVERIFY(settings.set(SettingKey::TrustedCaCertificates,
                             QStringList{QStringLiteral("/x.pem"), QStringLiteral("/y.pem")}));
        QVERIFY(settings.set(SettingKey::TransportTimeoutMs, QStringLiteral("1234")));
        QVERIFY(settings.set(SettingKey::AllowPlainHttp, QStringLiteral("on")));
        // Nothing here creates the "written" subfolder, so writeFile must do it for this to pass.
        const QString path = m_dir.filePath(QStringLiteral("written/terminal.conf"));
        QVERIFY(settings.writeFile(path));
        QStringList warnings;
        const Settings back = Settings::fromFile(path, &warnings);
        QCOMPARE(warnings, QStringList());
        // Walks the whole table, so settings left at their defaults must survive the round trip as
        // well as the four set above.
        for (const SettingDefinition& row : settingsTable())
            QCOMPARE(back.value(row.key), settings.value(row.key));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
