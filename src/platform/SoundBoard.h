#pragma once

#include <QList>
#include <functional>

namespace velmora {

// One sound for every role the terminal plays.
enum class SoundRole {
    LobbyMusic,
    ChipSelect,
    PlaceYourBets,
    Coin,
    ChipRemoval,
    Tick,
    LastChance,
    NoMoreBets,
    WheelRotation,
    Result,
    CoinClick,
    Button,
    Slot,
    TicketAccepted,
    HorseBet,
    HorseClick,
    Gallop,
    GatesOpen,
    RaceStart,
    RaceWon,
    Camera,
};
inline constexpr int kSoundRoleCount = int(SoundRole::Camera) + 1;

// Roles loaded when the horse-race screen is entered; every other role is loaded at login.
inline QList<SoundRole> horseRaceSoundRoles() {
    return {SoundRole::CoinClick, SoundRole::HorseBet,  SoundRole::HorseClick, SoundRole::Gallop,
            SoundRole::GatesOpen, SoundRole::RaceStart, SoundRole::RaceWon,    SoundRole::Camera};
}
QList<SoundRole> loginSoundRoles();

// Plays sounds by role. The mute rule lives here, once: while the mute source says muted, play()
// does nothing, whoever calls it.
class SoundBoard {
public:
    virtual ~SoundBoard() = default;

    void setMuteSource(std::function<bool()> isMuted) { m_isMuted = std::move(isMuted); }
    bool isMuted() const { return m_isMuted && m_isMuted(); }

    // repeats: how many times in a row; 0 or less repeats until stopAll().
    void play(SoundRole role, int repeats = 1) {
        if (!isMuted())
            playSound(role, repeats);
    }
    virtual void load(const QList<SoundRole>& roles) = 0;
    virtual void stopAll() = 0;

protected:
    virtual void playSound(SoundRole role, int repeats) = 0;

private:
    std::function<bool()> m_isMuted;
};

}  // namespace velmora
