#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "platform/SoundBoard.h"

QT_BEGIN_NAMESPACE
class QSoundEffect;
QT_END_NAMESPACE

namespace velmora {

// The file name (without ".wav") of a role's sound, e.g. "lobby-music".
QString soundFileName(SoundRole role);

// The generated sounds: $VELMORA_SOUND_DIR when set, otherwise ../share/velmora/sounds beside the
// executable's folder.
QString defaultSoundFolder();

// Whether the machine has an audio output to play on (asks the multimedia backend).
bool systemHasAudioOutput();

// One QSoundEffect per role, created by load() so decoding stays off the start path. Whether
// there is an audio output is asked once, at the first load or play; without one no effect is
// made, nothing plays, and one log line says so. Nothing here waits for a sound to end.
class QtSoundBoard final : public QObject, public SoundBoard {
    Q_OBJECT
public:
    explicit QtSoundBoard(QString folder,
                          std::function<bool()> hasAudioOutput = systemHasAudioOutput,
                          QObject* parent = nullptr);
    ~QtSoundBoard() override;

    void load(const QList<SoundRole>& roles) override;
    void stopAll() override;

    QString folder() const { return m_folder; }
    bool isLoaded(SoundRole role) const { return m_effects.contains(role); }
    // The role's effect once loaded, for inspection; nullptr before.
    const QSoundEffect* effect(SoundRole role) const { return m_effects.value(role); }
    // Plays started since construction; muted or unloadable plays are not counted.
    int playsStarted() const { return m_playsStarted; }

protected:
    void playSound(SoundRole role, int repeats) override;

private:
    QSoundEffect* loadOne(SoundRole role);
    bool canPlay();

    QString m_folder;
    std::function<bool()> m_hasAudioOutput;
    std::optional<bool> m_canPlay;  // asked once
    QHash<SoundRole, QSoundEffect*> m_effects;
    int m_playsStarted = 0;
};

}  // namespace velmora
