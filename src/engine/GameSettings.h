#pragma once

#include <QObject>

#include "base/Controls.h"

namespace velmora {

struct GameProfile;
struct RoundMessages;
struct SettingsFlags;
class SoundBoard;

// The settings toggles of one game screen over the program-wide flags. The flags are the shell's,
// shared by the three games; each screen's controls take their looks from them on every entry, so
// a change made in one game holds in the others.
//
// Which controls a game has: the on-screen Sound, Print and Auto-claim in every game; a settings
// page with Sound, Print, Auto-claim, Auto-bet, print-on-cancel and print-on-claim in the horse
// race and the reel; the ticket history panel's print-on-cancel, print-on-claim and "all" toggles
// in the wheel and the horse race. Controls a game does not have are never armed.
class GameSettings : public QObject {
    Q_OBJECT
public:
    GameSettings(const GameProfile& profile, SettingsFlags& flags, SoundBoard& sounds,
                 RoundMessages& messages, QObject* parent = nullptr);
    ~GameSettings() override;

    bool hasSettingsPage() const;
    bool hasHistoryToggles() const;  // the ticket history panel's toggles

    // On every screen entry: every control takes the look its flag gives, the history "all"
    // toggle starts off, and a bound Bet button is shown or hidden by Auto-bet.
    void syncFromFlags();

    // The on-screen toggles answer only while betting is open.
    void armOnScreenToggles();
    void disarmOnScreenToggles();

    // The round's Bet button: hidden while Auto-bet is on (horse race and reel).
    void bindBetVisibility(Visibility& bet);

    // On the screen. The wheel's and the reel's sound button is a mute button (on look: muted);
    // the horse race's shows its on look while sound is on.
    Toggle& soundButton() { return m_soundButton; }
    Toggle& printButton() { return m_printButton; }
    Toggle& autoClaimButton() { return m_autoClaimButton; }

    // The settings page (horse race and reel); on look = the flag on (sound: sound on).
    Toggle& pageSound() { return m_pageSound; }
    Toggle& pagePrint() { return m_pagePrint; }
    Toggle& pageAutoClaim() { return m_pageAutoClaim; }
    Toggle& pageAutoBet() { return m_pageAutoBet; }
    Toggle& pagePrintOnCancel() { return m_pagePrintOnCancel; }
    Toggle& pagePrintOnClaim() { return m_pagePrintOnClaim; }

    // The settings page itself: opened by the Settings button, which answers with the on-screen
    // toggles, and closed by its close control, which answers whenever the page is shown.
    // hidePage() runs when betting closes and when the screen is left.
    Visibility& page() { return m_page; }
    Action& settingsButton() { return m_settingsButton; }
    Action& pageClose() { return m_pageClose; }
    void hidePage() { m_page.hide(); }

    // The ticket history panel (wheel and horse race).
    Toggle& historyPrintOnCancel() { return m_historyPrintOnCancel; }
    Toggle& historyPrintOnClaim() { return m_historyPrintOnClaim; }
    Toggle& historyAll() { return m_historyAll; }
    // The history request's field `all`: 1 off, 2 on.
    int historyAllValue() const { return m_historyAll.isOn() ? 2 : 1; }

signals:
    void autoBetChanged(bool on);
    // After any flag changed.
    void changed();

private:
    void pressSound(const Toggle& decider, bool lookMeansMuted);
    void setMuted(bool muted);
    void pressPrint(const Toggle& pressed);
    void pressAutoClaim(const Toggle& pressed);
    void pressAutoBet();
    void pressPrintOnCancel(const Toggle& pressed);
    void pressPrintOnClaim(const Toggle& pressed);
    void showFlags();

    const GameProfile& m_profile;
    SettingsFlags& m_flags;
    SoundBoard& m_sounds;
    RoundMessages& m_messages;
    Visibility* m_bet = nullptr;

    Toggle m_soundButton;
    Toggle m_printButton;
    Toggle m_autoClaimButton;
    Toggle m_pageSound;
    Toggle m_pagePrint;
    Toggle m_pageAutoClaim;
    Toggle m_pageAutoBet;
    Toggle m_pagePrintOnCancel;
    Toggle m_pagePrintOnClaim;
    Visibility m_page;
    Action m_settingsButton;
    Action m_pageClose;
    Toggle m_historyPrintOnCancel;
    Toggle m_historyPrintOnClaim;
    Toggle m_historyAll;
};

}  // namespace velmora
