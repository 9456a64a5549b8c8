/*
 * Checks the generated WAV files by parsing them, and the sound board by its state and its log,
 * since no test can listen. initTestCase finds the sound folder that the file and board tests then
 * use. Boards are built with anOutput(), so they behave alike on machines with and without audio;
 * only the test for a missing output passes a check of its own.
 */
#include <QDir>
#include <QFile>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "platform/qt/QtSoundBoard.h"

using namespace velmora;

Q_DECLARE_METATYPE(velmora::SoundRole)

namespace {

// The first four fields are copied from the header; seconds, peak and rms are computed from the
// samples.
struct WavInfo {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    double seconds = 0;
    double peak = 0;  // of full scale
    double rms = 0;
};

// Reads the plain RIFF layout the generator writes: "fmt " then "data".
std::optional<WavInfo> readWav(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The fixed offsets below need this check: 12 bytes of RIFF header, 24 of fmt chunk and 8 of
    // data chunk header make 44. Bytes 4 to 7 hold the file's length and are not compared.
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 8) != "WAVEfmt ")
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    WavInfo info;
    info.format = qFromLittleEndian<quint16>(p + 20);
    info.channels = qFromLittleEndian<quint16>(p + 22);
    info.rate = int(qFromLittleEndian<quint32>(p + 24));
    info.bits = qFromLittleEndian<quint16>(p + 34);
    // A longer fmt chunk, or another chunk before the data, would move the samples away from
    // offset 44, so such a file is rejected rather than misread.
    if (bytes.mid(36, 4) != "data")
        return std::nullopt;
    const auto dataBytes = qsizetype(qFromLittleEndian<quint32>(p + 40));
    // Rejects a file cut short, whose header promises more samples than follow and would send the
    // loop past the buffer. A zero rate is refused because the duration is divided by it.
    if (dataBytes + 44 > bytes.size() || info.rate == 0)
        return std::nullopt;
    // Two bytes per sample holds for 16-bit mono only. The test checks channels and bits before it
    // looks at duration and level, so another layout fails there first.
    const qsizetype samples = dataBytes / 2;
    double sumSquares = 0;
    for (qsizetype i = 0; i < samples; ++i) {
        // Dividing by 32768 maps samples to the range from -1 to just under 1; a sample of 19661
        // gives about 0.6.
        const double v = qFromLittleEndian<qint16>(p + 44 + 2 * i) / 32768.0;
        info.peak = std::max(info.peak, std::abs(v));
        sumSquares += v * v;
    }
    info.seconds = double(samples) / info.rate;
    info.rms = samples ? std::sqrt(sumSquares / double(samples)) : 0;
    return info;
}

// Casts each number from 0 to kSoundRoleCount - 1, so the enum's values must start at 0 and have
// no gaps.
QList<SoundRole> allRoles() {
    QList<SoundRole> roles;
    for (int i = 0; i < kSoundRoleCount; ++i)
        roles.append(SoundRole(i));
    return roles;
}

// Roles that go with a draw, a win or a rhythm may run longer than a short cue.
bool mayBeLong(SoundRole role) {
    // A role not listed here is held to the half-second limit, so a new long sound has to be
    // added.
    return role == SoundRole::LobbyMusic || role == SoundRole::WheelRotation ||
           role == SoundRole::Slot || role == SoundRole::Result || role == SoundRole::RaceWon ||
           role == SoundRole::Gallop;
}

// The loading and playing tests run as on a machine with audio, whatever this one has.
bool anOutput() {
    return true;
}

// Every message logged while it lives, Qt's own included.
class LogCapture {
public:
    // The message handler is a plain function pointer, so the lambda can capture nothing and
    // writes to a static list. That list is shared: a second capture started while one is alive
    // would wipe its lines.
    LogCapture() {
        s_lines.clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { s_lines << text; });
    }
    // Until this runs, messages are only collected and not passed on to the earlier handler.
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

}  // namespace

class TestSoundBoard : public QObject {
    Q_OBJECT

private:
    QString m_folder;

private Q_SLOTS:
    void initTestCase() {
        // The terminal finds them beside bin/; tests sit deeper in the build tree.
        m_folder = defaultSoundFolder();
        QDir dir(QCoreApplication::applicationDirPath());
        // Runs only if the default folder is missing. It tries the program's own directory and
        // then up to three parents, since cdUp() comes after each attempt and before the next.
        for (int up = 0; up < 4 && !QFileInfo(m_folder).isDir(); ++up, dir.cdUp())
            m_folder = dir.filePath(QStringLiteral("share/velmora/sounds"));
        QVERIFY2(
            QFileInfo(m_folder).isDir(),
            qPrintable(
                QStringLiteral("no generated sounds at %1; build velmora_sounds").arg(m_folder)));
    }

    void everyRoleHasAShortCleanFile_data() {
        QTest::addColumn<SoundRole>("role");
        for (const SoundRole role : allRoles())
            QTest::newRow(qPrintable(soundFileName(role))) << role;
    }
    void everyRoleHasAShortCleanFile() {
        QFETCH(SoundRole, role);
        const auto info =
            readWav(QDir(m_folder).filePath(soundFileName(role) + QStringLiteral(".wav")));
        QVERIFY(info.has_value());
        // Format 1 is uncompressed PCM, which the sample loop in readWav() relies on.
        QCOMPARE(info->format, 1);
        QCOMPARE(info->channels, 1);
        QCOMPARE(info->rate, 22050);
        QCOMPARE(info->bits, 16);
        QVERIFY(info->seconds > 0.03);
        QVERIFY2(info->seconds < (mayBeLong(role) ? 12.0 : 0.5),
                 qPrintable(QString::number(info->seconds)));
        // One peak level for all, with headroom: none louder than another, none clipping.
        QVERIFY2(std::abs(info->peak - 0.6) < 0.01, qPrintable(QString::number(info->peak)));
        // A single loud sample could satisfy the peak check in an otherwise silent file. One
        // sample of 0.6 in a second of silence gives an rms of 0.6 / sqrt(22050), about 0.004, and
        // fails here.
        QVERIFY(info->rms > 0.005);
    }

    void namesAreDistinct() {
        QSet<QString> names;
        for (const SoundRole role : allRoles())
            names.insert(soundFileName(role));
        // The set drops duplicates, so two roles sharing a file name would leave fewer names than
        // roles.
        QCOMPARE(names.size(), kSoundRoleCount);
    }

    void folderComesFromTheEnvironmentWhenSet() {
        const QByteArray saved = qgetenv("VELMORA_SOUND_DIR");
        qputenv("VELMORA_SOUND_DIR", "/opt/sounds");
        QCOMPARE(defaultSoundFolder(), QStringLiteral("/opt/sounds"));
        qunsetenv("VELMORA_SOUND_DIR");
        QVERIFY(defaultSoundFolder().endsWith(QStringLiteral("/share/velmora/sounds")));
        // Puts the variable back for the tests that follow. qgetenv() returns an empty array for
        // an unset variable, so in that case it stays unset.
        if (!saved.isEmpty())
            qputenv("VELMORA_SOUND_DIR", saved);
    }

    void loadCreatesOnlyTheRolesAskedFor() {
        QtSoundBoard board(m_folder, anOutput);
        QVERIFY(!board.isLoaded(SoundRole::LobbyMusic));
        board.load(loginSoundRoles());
        for (const SoundRole role : loginSoundRoles())
            QVERIFY(board.isLoaded(role));
        for (const SoundRole role : horseRaceSoundRoles())
            QVERIFY(!board.isLoaded(role));
        const QSoundEffect* coin = board.effect(SoundRole::Coin);
        board.load(loginSoundRoles());
        QCOMPARE(board.effect(SoundRole::Coin), coin);  // loading again keeps the same effect
        board.load(horseRaceSoundRoles());
        // The checks above showed that the two sets do not overlap; this one shows that together
        // they cover every role. A new role that is put in neither set fails here.
        for (const SoundRole role : allRoles())
            QVERIFY(board.isLoaded(role));
        QCOMPARE(board.effect(SoundRole::Gallop)->source().toLocalFile(),
                 QDir(m_folder).filePath(QStringLiteral("gallop.wav")));
    }

    void repeatsBecomeLoopCounts_data() {
        QTest::addColumn<int>("repeats");
        QTest::addColumn<int>("loops");
        QTest::newRow("once") << 1 << 1;
        QTest::newRow("three times") << 3 << 3;
        QTest::newRow("0: until stopped") << 0 << int(QSoundEffect::Infinite);
        QTest::newRow("negative: until stopped") << -2 << int(QSoundEffect::Infinite);
    }
    void repeatsBecomeLoopCounts() {
        QFETCH(int, repeats);
        QFETCH(int, loops);
        QtSoundBoard board(m_folder, anOutput);
        board.load({SoundRole::Gallop});
        board.play(SoundRole::Gallop, repeats);
        QCOMPARE(board.effect(SoundRole::Gallop)->loopCount(), loops);
        // Counts calls that started a sound, not loops: three repeats are still one play.
        QCOMPARE(board.playsStarted(), 1);
        board.stopAll();
    }

    // Offscreen test machines have no audio device: nothing may crash or hang.
    void playAndStopAllWithoutAudioDevice() {
        QtSoundBoard board(m_folder, anOutput);
        board.load(allRoles());
        QElapsedTimer timer;
        timer.start();
        board.play(SoundRole::LobbyMusic, 0);
        for (const SoundRole role : allRoles())
            board.play(role);
        board.play(SoundRole::Tick);
        board.play(SoundRole::Tick);
        QTest::qWait(50);
        board.stopAll();
        // A second stop, with nothing left playing, must do no harm.
        board.stopAll();
        QTest::qWait(20);
        QVERIFY(timer.elapsed() < 3000);
        // The three extra plays are the looping lobby music and the two ticks. Playing a role that
        // was already started therefore counts again.
        QCOMPARE(board.playsStarted(), kSoundRoleCount + 3);
    }

    void mutedBoardStartsNothing() {
        QtSoundBoard board(m_folder, anOutput);
        board.load(allRoles());
        bool muted = true;
        // The board gets a function, not a value, and asks it when a sound is to be played.
        // Changing the captured variable below is enough to unmute it.
        board.setMuteSource([&] { return muted; });
        for (const SoundRole role : allRoles())
            board.play(role, 0);
        QCOMPARE(board.playsStarted(), 0);
        // One loop is the default of QSoundEffect. Had the muted play(role, 0) got as far as
        // setting the loops, this would be Infinite.
        QCOMPARE(board.effect(SoundRole::LobbyMusic)->loopCount(), 1);
        muted = false;
        board.play(SoundRole::LastChance);
        QCOMPARE(board.playsStarted(), 1);
    }

    void playBeforeLoadLoadsThatRole() {
        QtSoundBoard board(m_folder, anOutput);
        board.play(SoundRole::Camera);
        QVERIFY(board.isLoaded(SoundRole::Camera));
        QCOMPARE(board.playsStarted(), 1);
        QVERIFY(!board.isLoaded(SoundRole::Gallop));
    }

    // One line says there is no sound, however many sounds are loaded and played; no effect is
    // made to find the missing device again and again.
    void withoutAudioOutputOneLineSaysSo_data() {
        QTest::addColumn<bool>("thisMachine");
        QTest::newRow("no output") << false;
        QTest::newRow("this machine's own check") << true;
    }
    void withoutAudioOutputOneLineSaysSo() {
        QFETCH(bool, thisMachine);
        if (thisMachine && systemHasAudioOutput())
            QSKIP("this machine has an audio output");
        int asked = 0;
        std::function<bool()> check = [&asked] {
            ++asked;
            return false;
        };
        // The second row uses the real check. It gets this far only on a machine without an
        // output, so both rows expect the same result.
        if (thisMachine)
            check = [&asked] {
                ++asked;
                return systemHasAudioOutput();
            };
        QStringList lines;
        {
            // Made before the board, so that a line logged during the board's construction is
            // captured too.
            LogCapture capture;
            QtSoundBoard board(m_folder, check);
            board.load(loginSoundRoles());
            board.load(horseRaceSoundRoles());
            for (const SoundRole role : allRoles())
                board.play(role);
            board.play(SoundRole::LobbyMusic, 0);
            QTest::qWait(50);
            board.stopAll();
            for (const SoundRole role : allRoles())
                QVERIFY(!board.isLoaded(role));
            QCOMPARE(board.playsStarted(), 0);
            lines = capture.lines();
        }
        // The board must remember the answer: two loads and a play of every role still ask only
        // once.
        QCOMPARE(asked, 1);
        // The multimedia backend may say once that it found no sound server; the rest is ours.
        lines.removeIf([](const QString& line) { return line.startsWith(u"PulseAudioService"); });
        QCOMPARE(lines,
                 QStringList{QStringLiteral("no audio device: the terminal plays no sounds")});
    }

    void missingFilesAreSilentNotFatal() {
        QTemporaryDir empty;
        QtSoundBoard board(empty.path(), anOutput);
        // Each ignoreMessage() call swallows one matching warning, and the test fails if that
        // warning never comes. Two roles are loaded, so two calls are needed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no sound file")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no sound file")));
        board.load({SoundRole::Coin, SoundRole::Tick});
        QVERIFY(!board.isLoaded(SoundRole::Coin));
        // play() tries again to load a role that is not loaded, so the missing file is reported
        // once more.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no sound file")));
        board.play(SoundRole::Coin);
        board.stopAll();
        QCOMPARE(board.playsStarted(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSoundBoard)
#include "tst_soundboard.moc"
