// Runs against a real Secret Service: the test re-executes itself inside a private D-Bus session
// with an unlocked gnome-keyring, so nothing touches the user's own keyring. The case without a
// session bus runs in a child process of its own, since a process keeps its first bus connection.

#include <unistd.h>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <optional>

#include "platform/qt/KeychainSecretStore.h"

using namespace velmora;
using Result = SecretStore::Result;

namespace {

// These two variables tell a process which role it plays. The session variable is "1" inside the
// private keyring session and "0" when the tools are missing, and its mere presence stops main()
// from starting itself again. For the probe variable only presence counts.
const char* const kSessionVariable = "VELMORA_TEST_KEYRING_SESSION";
const char* const kProbeVariable = "VELMORA_TEST_KEYRING_PROBE";
// Mixes non-ASCII letters, quotes, spaces and an ampersand, so a wrong encoding or escaping on the
// way to the keyring and back changes it.
const QString kSecret = QStringLiteral("Pässwörd \"1\" & more");

// Turns a result into the word the probe prints and its parent compares. With no default branch, a
// compiler can warn when an enumerator is added but not handled here.
QString resultName(Result result) {
    switch (result) {
        case Result::Ok:
            return QStringLiteral("Ok");
        case Result::NotFound:
            return QStringLiteral("NotFound");
        case Result::Unavailable:
            return QStringLiteral("Unavailable");
    }
    return {};
}

struct ReadOutcome {
    Result result;
    QString secret;
};

// Makes the asynchronous read look synchronous: it starts the job, then runs the event loop until
// the callback has filled the outcome or 5 seconds have passed. An empty optional therefore means
// that no callback came, which is different from any Result.
std::optional<ReadOutcome> readNow(SecretStore& store, const QString& key) {
    std::optional<ReadOutcome> outcome;
    store.read(key, [&](Result r, const QString& s) { outcome = ReadOutcome{r, s}; });
    (void)QTest::qWaitFor([&] { return outcome.has_value(); }, 5000);
    return outcome;
}

// Waits as readNow() does. Callers compare the optional directly with a Result, so a timeout fails
// the comparison, because an empty optional equals no Result.
std::optional<Result> writeNow(SecretStore& store, const QString& key, const QString& secret) {
    std::optional<Result> outcome;
    store.write(key, secret, [&](Result r) { outcome = r; });
    (void)QTest::qWaitFor([&] { return outcome.has_value(); }, 5000);
    return outcome;
}

std::optional<Result> removeNow(SecretStore& store, const QString& key) {
    std::optional<Result> outcome;
    store.remove(key, [&](Result r) { outcome = r; });
    (void)QTest::qWaitFor([&] { return outcome.has_value(); }, 5000);
    return outcome;
}

bool inKeyringSession() {
    return qEnvironmentVariable(kSessionVariable) == u"1";
}

// Any file under HOME that holds the secret as plain text.
QStringList filesHolding(const QString& secret) {
    QStringList found;
    // Hidden entries are included because keyrings and settings usually live in dot folders under
    // HOME.
    QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // Files of 4 MiB (1 << 22 bytes) or more, and those that cannot be opened, are passed
        // over. The size is tested before readAll(), so a huge file is not loaded, and the search
        // is for the UTF-8 bytes of the secret.
        if (file.open(QIODevice::ReadOnly) && file.size() < (1 << 22) &&
            file.readAll().contains(secret.toUtf8()))
            found.append(file.fileName());
    }
    return found;
}

// The child of unavailableWithoutASessionBus(): one job of each kind, results on stdout.
int runProbe(int argc, char** argv) {
    // The waits need an application object for their event loop. QtTest itself does not run here,
    // so stdout carries nothing but the result line.
    QCoreApplication app(argc, argv);
    KeychainSecretStore store;
    const auto read = readNow(store, QStringLiteral("loginDatas"));
    const auto written = writeNow(store, QStringLiteral("loginDatas"), kSecret);
    const auto removed = removeNow(store, QStringLiteral("loginDatas"));
    // A job without a callback gives exit code 3, so the parent can tell a hanging store from one
    // that reports Unavailable.
    if (!read || !written || !removed)
        return 3;
    const QString line = resultName(read->result) + u' ' + resultName(*written) + u' ' +
                         resultName(*removed) + u'\n';
    fputs(line.toUtf8().constData(), stdout);
    return 0;
}

}  // namespace

class TestKeychainSecretStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QCoreApplication::setApplicationName(QStringLiteral("velmora-terminal"));
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    }

    void writeReadOverwriteAndRemove() {
        if (!inKeyringSession())
            QSKIP("dbus-run-session or gnome-keyring-daemon is not installed: no Secret Service");
        KeychainSecretStore store;
        const QString key = QStringLiteral("loginDatas");
        // Relies on the key being absent at the start, which is why each case that stores a secret
        // also removes it at its end.
        QCOMPARE(readNow(store, key)->result, Result::NotFound);

        QCOMPARE(writeNow(store, key, kSecret), Result::Ok);
        auto read = readNow(store, key);
        QCOMPARE(read->result, Result::Ok);
        QCOMPARE(read->secret, kSecret);

        // Writing to a key that exists must replace the secret, neither failing nor keeping the
        // old value.
        QCOMPARE(writeNow(store, key, QStringLiteral("second")), Result::Ok);
        QCOMPARE(readNow(store, key)->secret, QStringLiteral("second"));

        QCOMPARE(removeNow(store, key), Result::Ok);
        read = readNow(store, key);
        QCOMPARE(read->result, Result::NotFound);
        QVERIFY(read->secret.isEmpty());
    }

    void keysAndServicesAreSeparate() {
        if (!inKeyringSession())
            QSKIP("dbus-run-session or gnome-keyring-daemon is not installed: no Secret Service");
        KeychainSecretStore store;
        KeychainSecretStore otherService(QStringLiteral("velmora-other"));
        QCOMPARE(writeNow(store, QStringLiteral("a"), QStringLiteral("secret a")), Result::Ok);
        QCOMPARE(writeNow(store, QStringLiteral("b"), QStringLiteral("secret b")), Result::Ok);
        QCOMPARE(readNow(store, QStringLiteral("a"))->secret, QStringLiteral("secret a"));
        // The same key under another service name finds nothing, so a secret is identified by
        // service and key together.
        QCOMPARE(readNow(otherService, QStringLiteral("a"))->result, Result::NotFound);
        QCOMPARE(removeNow(store, QStringLiteral("a")), Result::Ok);
        QCOMPARE(readNow(store, QStringLiteral("b"))->secret, QStringLiteral("secret b"));
        QCOMPARE(removeNow(store, QStringLiteral("b")), Result::Ok);
    }

    void secretIsNeverStoredInPlainText() {
        if (!inKeyringSession())
            QSKIP("dbus-run-session or gnome-keyring-daemon is not installed: no Secret Service");
        KeychainSecretStore store;
        const QString marker = QStringLiteral("plain-text-marker-7f3a");
        QCOMPARE(writeNow(store, QStringLiteral("loginDatas"), marker), Result::Ok);
        // Searched while the secret is still stored; after the removal below, an empty result
        // would prove nothing.
        QCOMPARE(filesHolding(marker), QStringList());
        QCOMPARE(removeNow(store, QStringLiteral("loginDatas")), Result::Ok);
    }

    void storeGoneBeforeTheJobEnds() {
        if (!inKeyringSession())
            QSKIP("dbus-run-session or gnome-keyring-daemon is not installed: no Secret Service");
        bool called = false;
        {
            KeychainSecretStore store;
            // The store is destroyed at the end of this block before the event loop runs again, so
            // the read is still pending then.
            store.read(QStringLiteral("loginDatas"),
                       [&](Result, const QString&) { called = true; });
        }
        // Runs the event loop long enough for a late reply to arrive. The flag is declared outside
        // the block, so a stray callback could still set it.
        QTest::qWait(300);
        QVERIFY(!called);
    }

    void unavailableWithoutASessionBus() {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Sends the child into runProbe() at the top of main() instead of through the test cases.
        env.insert(QString::fromLatin1(kProbeVariable), QStringLiteral("1"));
        // Set to an unusable address instead of removed: without the variable, a D-Bus client may
        // find or launch a bus by itself. DISPLAY goes for the same reason, since autolaunch can
        // work through the X display.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        env.remove(QStringLiteral("DISPLAY"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        // The child waits at most 3 times 5 seconds, so 20 seconds lets it end by itself and
        // report code 3 even if all three jobs hang.
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(),
                 QStringLiteral("Unavailable Unavailable Unavailable"));
        // A write that finds no keyring must fail outright and not fall back to a readable file.
        QCOMPARE(filesHolding(kSecret), QStringList());
    }
};

int main(int argc, char** argv) {
    // Tested first because the child inherits the session variable as well and would otherwise run
    // all the cases again.
    if (qEnvironmentVariableIsSet(kProbeVariable))
        return runProbe(argc, argv);
    if (!qEnvironmentVariableIsSet(kSessionVariable)) {
        const bool tools =
            !QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty() &&
            !QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty();
        if (tools) {
            // Set before execvp() so the new process inherits it and goes straight to the tests on
            // its second pass through main().
            qputenv(kSessionVariable, "1");
            // gnome-keyring keeps its control socket there.
            const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
            if (!runtime.isEmpty())
                QDir().mkpath(QString::fromLocal8Bit(runtime));
            // The shell unlocks the keyring daemon with a password on stdin, then replaces itself
            // with the test. Arguments after the script become $0 and $@, so argv[0] is the
            // program to run and the rest are passed on unchanged; exec lets the test's exit code
            // through.
            std::vector<char*> args{const_cast<char*>("dbus-run-session"), const_cast<char*>("--"),
                                    const_cast<char*>("sh"), const_cast<char*>("-c"),
                                    const_cast<char*>("echo -n velmora-test | gnome-keyring-daemon "
                                                      "--unlock --components=secrets >/dev/null; "
                                                      "exec \"$0\" \"$@\"")};
            for (int i = 0; i < argc; ++i)
                args.push_back(argv[i]);
            // execvp() finds the end of the list by this null pointer.
            args.push_back(nullptr);
            execvp(args[0], args.data());
            // Reached only when execvp() fails, since on success it does not return.
            perror("dbus-run-session");
            return 1;
        }
        // Without the tools the keyring cases skip themselves, while the case without a session
        // bus still runs.
        qputenv(kSessionVariable, "0");
    }
    QCoreApplication app(argc, argv);
    TestKeychainSecretStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keychainsecretstore.moc"
