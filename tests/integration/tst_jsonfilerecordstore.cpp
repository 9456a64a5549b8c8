/*
 * Exercises a store that keeps each JSON record in its own file, using a temporary folder and
 * looking at the files both through the store and directly on disk. The cases share one temporary
 * directory, and init() clears the records folder inside it, so each case starts without records.
 * Broken content, refused names and a blocked folder must end in an empty result or a false
 * return, with a warning that the case announces beforehand.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "platform/qt/JsonFileRecordStore.h"

using namespace velmora;

class TestJsonFileRecordStore : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object. The store gets the subfolder "records" instead of this
    // directory itself, so a case can watch that folder being created, and a name such as
    // "../escaped" would still land inside the temporary directory, where it can be looked for.
    QTemporaryDir m_dir;
    QString folder() const { return m_dir.filePath(QStringLiteral("records")); }
    // The values catch a store that tidies what it is given: the single space would be lost by
    // trimming, and "true" is a string that must not come back as a boolean.
    static QJsonObject loginRecord() {
        return {{QStringLiteral("username"), QStringLiteral("shop 12")},
                {QStringLiteral("password"), QStringLiteral(" ")},
                {QStringLiteral("remember"), QStringLiteral("true")}};
    }
    // Puts bytes on disk without going through the store, which is how a case gets content that
    // write() would not produce.
    void writeRaw(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(folder());
        QFile file(QDir(folder()).filePath(name + QStringLiteral(".json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private Q_SLOTS:
    // QtTest calls this before each case and before each data row, so no row sees the file of the
    // row before it.
    void init() {
        QVERIFY(m_dir.isValid());
        QDir(folder()).removeRecursively();
    }

    void roundTripCreatesTheFolderAndSurvivesANewInstance() {
        {
            JsonFileRecordStore store(folder());
            // Constructing a store must not touch the disk; the folder appears with the first
            // write.
            QVERIFY(!QFileInfo::exists(folder()));
            QVERIFY(store.write(QStringLiteral("loginDatas"), loginRecord()));
            QCOMPARE(store.read(QStringLiteral("loginDatas")), loginRecord());
        }
        // A second instance has nothing in memory from the first, so this read can only succeed
        // from the file.
        JsonFileRecordStore again(folder());
        QCOMPARE(again.read(QStringLiteral("loginDatas")), loginRecord());
        QVERIFY(!again.read(QStringLiteral("storeID")).has_value());
    }

    void writeReplacesTheWholeRecordAndLeavesNoTemporaryFile() {
        JsonFileRecordStore store(folder());
        QVERIFY(store.write(QStringLiteral("storeID"),
                            {{QStringLiteral("loginStoreID"), QStringLiteral("true")},
                             {QStringLiteral("store_id"), QStringLiteral("k1700000000000q42")}}));
        // Holds one of the two keys written before. If write() merged records, loginStoreID would
        // still be there and the comparison below would fail.
        const QJsonObject replacement{{QStringLiteral("store_id"), QStringLiteral("x")}};
        QVERIFY(store.write(QStringLiteral("storeID"), replacement));
        QCOMPARE(store.read(QStringLiteral("storeID")), replacement);
        // The exact list shows two things at once: the file name is the record name plus ".json",
        // and nothing else was left beside it.
        QCOMPARE(QDir(folder()).entryList(QDir::Files),
                 QStringList{QStringLiteral("storeID.json")});
        // Readable by this system user only.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther;
        // Masks the permissions down to the group and other bits, which must all be clear. Mode
        // 0600 leaves nothing, while 0644 would leave ReadGroup and ReadOther and fail.
        QCOMPARE(QFileInfo(QDir(folder()).filePath(QStringLiteral("storeID.json"))).permissions() &
                     others,
                 QFileDevice::Permissions());
    }

    void unreadableContentReadsAsNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("cut off mid-write") << QByteArray("{\"username\": \"sho");
        // The length is passed because the first byte is NUL: a constructor that takes a plain C
        // string would stop there and repeat the empty file row.
        QTest::newRow("not JSON") << QByteArray("\x00\xff\xfe garbage", 12);
        // This row is well-formed JSON, so a successful parse is not enough: the top level must be
        // an object.
        QTest::newRow("an array, not an object") << QByteArray("[\"username\"]");
        QTest::newRow("a bare value") << QByteArray("42");
    }
    void unreadableContentReadsAsNothing() {
        QFETCH(QByteArray, bytes);
        writeRaw(QStringLiteral("loginDatas"), bytes);
        JsonFileRecordStore store(folder());
        // Must come before the read that warns. QtTest also fails the case if no matching message
        // arrives, so this demands a warning that names the record.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("loginDatas")));
        QVERIFY(!store.read(QStringLiteral("loginDatas")).has_value());
        // A good write repairs it.
        QVERIFY(store.write(QStringLiteral("loginDatas"), loginRecord()));
        QCOMPARE(store.read(QStringLiteral("loginDatas")), loginRecord());
    }

    void unsafeNamesAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("parent folder") << QStringLiteral("../escaped");
        QTest::newRow("absolute path") << QStringLiteral("/tmp/escaped");
        QTest::newRow("sub folder") << QStringLiteral("a/b");
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("hidden") << QStringLiteral(".loginDatas");
        QTest::newRow("space") << QStringLiteral("login Datas");
        QTest::newRow("backslash") << QStringLiteral("a\\b");
        // Qt counts this character as a letter, so the row fails a check built on
        // QChar::isLetter() and demands one limited to ASCII.
        QTest::newRow("non-ASCII letter") << QStringLiteral("log\u00efn");
        // A C file function would take the name to end at the NUL and open the file of another
        // record.
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        // Made of plain letters only, so the length of 65 is the one thing left to refuse.
        QTest::newRow("too long") << QString(65, u'a');
    }
    void unsafeNamesAreRefused() {
        QFETCH(QString, name);
        JsonFileRecordStore store(folder());
        // One expected message covers one warning, so it is announced again before the read: both
        // calls have to warn by themselves.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unsafe name")));
        QVERIFY(!store.write(name, loginRecord()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unsafe name")));
        QVERIFY(!store.read(name).has_value());
        // From the records folder, "../escaped" leads to this path, one level up in the temporary
        // directory; the next check covers the absolute path.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("escaped.json"))));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/escaped.json")));
        QVERIFY(QDir(folder()).entryList(QDir::Files).isEmpty());
    }

    // A plain file blocks the folder even when the tests run as root, for whom a read-only folder
    // would still be writable.
    void unwritableFolderFailsWithoutCrashing() {
        // A file where the folder should be: neither the folder nor the record can be made.
        QFile blocker(folder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        JsonFileRecordStore store(folder());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot")));
        QVERIFY(!store.write(QStringLiteral("storeID"), loginRecord()));
        QVERIFY(!store.read(QStringLiteral("storeID")).has_value());
        // init() clears a folder, not a plain file standing at its path, so the blocker has to go
        // here or the next case could not create its records.
        QFile::remove(folder());
    }

    // A write cut short (a crash, a power cut) can leave QSaveFile's temporary file beside the
    // record, "<name>.json.XXXXXX" where the file system has no unnamed temporary files; the next
    // start removes it and nothing else.
    void interruptedWritesAreRemovedAtStart() {
        JsonFileRecordStore store(folder());
        QVERIFY(store.write(QStringLiteral("loginDatas"), loginRecord()));
        // Both names end in ".json." and six letters or digits. The second has no storeID.json
        // beside it, so removal cannot depend on the finished record being there.
        const QStringList leftovers = {QStringLiteral("loginDatas.json.Xa19bQ"),
                                       QStringLiteral("storeID.json.000aZz")};
        // Near misses that must survive: a suffix of three characters, one of seven, and a file
        // unrelated to records.
        const QStringList kept = {
            QStringLiteral("loginDatas.json"), QStringLiteral("loginDatas.json.bak"),
            QStringLiteral("storeID.json.1234567"), QStringLiteral("notes.txt")};
        // Skips the first kept name, since loginDatas.json already holds the real record and the
        // "{" written here would destroy it.
        for (const QString& name : leftovers + kept.mid(1)) {
            QFile file(QDir(folder()).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{");
        }

        QCOMPARE(store.removeInterruptedWrites(), 2);
        // Hidden files are listed too, so a leftover with a leading dot would also show up.
        QStringList left = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
        // Both lists are sorted the same way, because the order of a folder listing need not match
        // QStringList::sort().
        left.sort();
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(left, expected);
        QCOMPARE(store.read(QStringLiteral("loginDatas")), std::optional(loginRecord()));
    }

    void defaultFolderIsTheApplicationDataFolder() {
        // Qt builds AppDataLocation from the organization and application names, so both are set
        // before the store is made and asks for its folder.
        QCoreApplication::setApplicationName(QStringLiteral("velmora-terminal"));
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
        JsonFileRecordStore store;
        QCOMPARE(store.folder(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        QVERIFY(store.folder().endsWith(QStringLiteral("velmora-terminal")));
    }
};

QTEST_GUILESS_MAIN(TestJsonFileRecordStore)
#include "tst_jsonfilerecordstore.moc"
