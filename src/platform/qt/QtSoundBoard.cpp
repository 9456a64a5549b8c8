/*
 * Plays sounds by role: a role gives a .wav name in one folder, and m_effects keeps one
 * QSoundEffect for it. load() prepares effects ahead of time through loadOne(), while playSound()
 * looks in m_effects and falls back to loadOne() when a role was not prepared. Both depend on the
 * audio check that canPlay() makes and remembers. As a role has a single effect, playing it again
 * cuts off its earlier play, while different roles can sound together.
 */
#include "platform/qt/QtSoundBoard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "platform/qt/PlatformLog.h"

namespace velmora {

// The switch has no default, so a compiler with switch warnings on can point out a role added
// without a name.
QString soundFileName(SoundRole role) {
    switch (role) {
        case SoundRole::LobbyMusic:
            return QStringLiteral("lobby-music");
        case SoundRole::ChipSelect:
            return QStringLiteral("chip-select");
        case SoundRole::PlaceYourBets:
            return QStringLiteral("place-your-bets");
        case SoundRole::Coin:
            return QStringLiteral("coin");
        case SoundRole::ChipRemoval:
            return QStringLiteral("chip-removal");
        case SoundRole::Tick:
            return QStringLiteral("tick");
        case SoundRole::LastChance:
            return QStringLiteral("last-chance");
        case SoundRole::NoMoreBets:
            return QStringLiteral("no-more-bets");
        case SoundRole::WheelRotation:
            return QStringLiteral("wheel-rotation");
        case SoundRole::Result:
            return QStringLiteral("result");
        case SoundRole::CoinClick:
            return QStringLiteral("coin-click");
        case SoundRole::Button:
            return QStringLiteral("button");
        case SoundRole::Slot:
            return QStringLiteral("slot");
        case SoundRole::TicketAccepted:
            return QStringLiteral("ticket-accepted");
        case SoundRole::HorseBet:
            return QStringLiteral("horse-bet");
        case SoundRole::HorseClick:
            return QStringLiteral("horse-click");
        case SoundRole::Gallop:
            return QStringLiteral("gallop");
        case SoundRole::GatesOpen:
            return QStringLiteral("gates-open");
        case SoundRole::RaceStart:
            return QStringLiteral("race-start");
        case SoundRole::RaceWon:
            return QStringLiteral("race-won");
        case SoundRole::Camera:
            return QStringLiteral("camera");
    }
    return QStringLiteral("unknown");
}

QString defaultSoundFolder() {
    const QString fromEnvironment = qEnvironmentVariable("VELMORA_SOUND_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // With the executable in /opt/app/bin, cleanPath() folds the ".." away and gives
    // /opt/app/share/velmora/sounds.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QLatin1StringView("/../share/velmora/sounds"));
}

bool systemHasAudioOutput() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

QtSoundBoard::QtSoundBoard(QString folder, std::function<bool()> hasAudioOutput, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_hasAudioOutput(std::move(hasAudioOutput)) {}

QtSoundBoard::~QtSoundBoard() = default;

// The first answer is kept for the board's lifetime, so a device plugged in later changes nothing.
// An empty m_hasAudioOutput counts as having output.
bool QtSoundBoard::canPlay() {
    if (!m_canPlay) {
        m_canPlay = !m_hasAudioOutput || m_hasAudioOutput();
        // Said once here, rather than by every effect that would find no device.
        if (!*m_canPlay)
            qCInfo(lcSound) << "no audio device: the terminal plays no sounds";
    }
    return *m_canPlay;
}

void QtSoundBoard::load(const QList<SoundRole>& roles) {
    for (const SoundRole role : roles)
        loadOne(role);
}

QSoundEffect* QtSoundBoard::loadOne(SoundRole role) {
    if (QSoundEffect* existing = m_effects.value(role))
        return existing;
    if (!canPlay())
        return nullptr;
    const QString path = QDir(m_folder).filePath(soundFileName(role) + QLatin1StringView(".wav"));
    // A missing file leaves no entry in m_effects, so the next load or play of the role looks
    // again and repeats the warning.
    if (!QFileInfo::exists(path)) {
        qCWarning(lcSound) << "no sound file for" << soundFileName(role) << "at" << path;
        return nullptr;
    }
    // The board is the effect's QObject parent and deletes it; m_effects holds plain pointers.
    auto* effect = new QSoundEffect(this);
    effect->setSource(QUrl::fromLocalFile(path));
    m_effects.insert(role, effect);
    return effect;
}

void QtSoundBoard::playSound(SoundRole role, int repeats) {
    if (!canPlay())
        return;
    QSoundEffect* effect = m_effects.value(role);
    if (!effect) {
        // Played before its screen loaded it: load now rather than stay silent.
        qCDebug(lcSound) << "loading" << soundFileName(role) << "on first play";
        effect = loadOne(role);
        if (!effect)
            return;
    }
    effect->stop();  // a replay starts from the beginning
    // Zero or less loops until stopped: 0 and -1 both become Infinite, while 3 plays three times.
    effect->setLoopCount(repeats <= 0 ? int(QSoundEffect::Infinite) : repeats);
    effect->play();
    ++m_playsStarted;
}

void QtSoundBoard::stopAll() {
    // as_const keeps the loop from detaching the hash. Stopped effects stay loaded for the next
    // play.
    for (QSoundEffect* effect : std::as_const(m_effects))
        effect->stop();
}

}  // namespace velmora
