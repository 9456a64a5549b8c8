#include "engine/GameSettings.h"

#include "base/GameProfile.h"
#include "base/Session.h"
#include "engine/RoundMessages.h"
#include "platform/SoundBoard.h"

namespace velmora {

GameSettings::GameSettings(const GameProfile& profile, SettingsFlags& flags, SoundBoard& sounds,
                           RoundMessages& messages, QObject* parent)
    : QObject(parent), m_profile(profile), m_flags(flags), m_sounds(sounds), m_messages(messages) {
    // The settings page and the history panel answer whenever they are shown; their views show
    // them only while betting is open.
    if (hasSettingsPage()) {
        m_pageSound.arm([this] { pressSound(m_pageSound, false); });
        m_pagePrint.arm([this] { pressPrint(m_pagePrint); });
        m_pageAutoClaim.arm([this] { pressAutoClaim(m_pageAutoClaim); });
        m_pageAutoBet.arm([this] { pressAutoBet(); });
        m_pagePrintOnCancel.arm([this] { pressPrintOnCancel(m_pagePrintOnCancel); });
        m_pagePrintOnClaim.arm([this] { pressPrintOnClaim(m_pagePrintOnClaim); });
        m_pageClose.arm([this] { m_page.hide(); });
    }
    if (hasHistoryToggles()) {
        m_historyPrintOnCancel.arm([this] { pressPrintOnCancel(m_historyPrintOnCancel); });
        m_historyPrintOnClaim.arm([this] { pressPrintOnClaim(m_historyPrintOnClaim); });
        m_historyAll.arm([this] { m_historyAll.setOn(!m_historyAll.isOn()); });
    }
    syncFromFlags();
}

GameSettings::~GameSettings() = default;

bool GameSettings::hasSettingsPage() const {
    return m_profile.settingsPage;
}

bool GameSettings::hasHistoryToggles() const {
    return m_profile.screen != Screen::ReelGame;
}

void GameSettings::syncFromFlags() {
    showFlags();
    m_historyAll.setOn(false);
    m_page.hide();
}

void GameSettings::armOnScreenToggles() {
    // The horse race's sound button follows the settings page's toggle; the mute buttons of the
    // wheel and the reel decide by their own look.
    if (m_profile.screen == Screen::HorseRaceGame)
        m_soundButton.arm([this] { pressSound(m_pageSound, false); });
    else
        m_soundButton.arm([this] { pressSound(m_soundButton, true); });
    m_printButton.arm([this] { pressPrint(m_printButton); });
    m_autoClaimButton.arm([this] { pressAutoClaim(m_autoClaimButton); });
    if (hasSettingsPage())
        m_settingsButton.arm([this] { m_page.show(); });
}

void GameSettings::disarmOnScreenToggles() {
    m_soundButton.disarm();
    m_printButton.disarm();
    m_autoClaimButton.disarm();
    m_settingsButton.disarm();
}

void GameSettings::bindBetVisibility(Visibility& bet) {
    m_bet = &bet;
    showFlags();
}

void GameSettings::pressSound(const Toggle& decider, bool lookMeansMuted) {
    // From the off look a mute button mutes and a sound toggle turns sound on.
    setMuted(lookMeansMuted ? !decider.isOn() : decider.isOn());
}

void GameSettings::setMuted(bool muted) {
    const bool muting = muted && !m_flags.muteSound;
    m_flags.muteSound = muted;
    // Silence means silence: a sound already playing (a looping one too) stops with the mute.
    if (muting)
        m_sounds.stopAll();
    showFlags();
    emit changed();
}

void GameSettings::pressPrint(const Toggle& pressed) {
    m_flags.printEnabled = !pressed.isOn();
    showFlags();
    emit changed();
}

void GameSettings::pressAutoClaim(const Toggle& pressed) {
    m_flags.autoClaimEnabled = !pressed.isOn();
    showFlags();
    if (m_profile.screen == Screen::WheelGame)
        m_messages.banner.play(m_flags.autoClaimEnabled ? BannerState::AutoclaimOn
                                                        : BannerState::AutoclaimOff);
    emit changed();
}

void GameSettings::pressAutoBet() {
    m_flags.autoBetEnabled = !m_pageAutoBet.isOn();
    showFlags();
    emit autoBetChanged(m_flags.autoBetEnabled);
    emit changed();
}

void GameSettings::pressPrintOnCancel(const Toggle& pressed) {
    // Where a settings page has the toggle, it decides for both copies.
    const Toggle& decider = hasSettingsPage() ? m_pagePrintOnCancel : pressed;
    m_flags.printCanceled = !decider.isOn();
    showFlags();
    emit changed();
}

void GameSettings::pressPrintOnClaim(const Toggle& pressed) {
    const Toggle& decider = hasSettingsPage() ? m_pagePrintOnClaim : pressed;
    m_flags.printClaimed = !decider.isOn();
    showFlags();
    emit changed();
}

void GameSettings::showFlags() {
    const bool soundOn = !m_flags.muteSound;
    const bool muteButton = m_profile.screen != Screen::HorseRaceGame;
    m_soundButton.setOn(muteButton ? !soundOn : soundOn);
    m_printButton.setOn(m_flags.printEnabled);
    m_autoClaimButton.setOn(m_flags.autoClaimEnabled);

    m_pageSound.setOn(hasSettingsPage() && soundOn);
    m_pagePrint.setOn(hasSettingsPage() && m_flags.printEnabled);
    m_pageAutoClaim.setOn(hasSettingsPage() && m_flags.autoClaimEnabled);
    m_pageAutoBet.setOn(hasSettingsPage() && m_flags.autoBetEnabled);
    m_pagePrintOnCancel.setOn(hasSettingsPage() && m_flags.printCanceled);
    m_pagePrintOnClaim.setOn(hasSettingsPage() && m_flags.printClaimed);

    m_historyPrintOnCancel.setOn(hasHistoryToggles() && m_flags.printCanceled);
    m_historyPrintOnClaim.setOn(hasHistoryToggles() && m_flags.printClaimed);

    // Automatic betting hides the Bet button in the games that have it.
    if (m_bet && hasSettingsPage())
        m_bet->set(!m_flags.autoBetEnabled);
}

}  // namespace velmora
