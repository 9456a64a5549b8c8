#pragma once

#include "ui/PanelItem.h"

namespace velmora {

class GameSettings;
class ToggleItem;

// A game's settings page over its screen: the six toggles of the flags in two columns (sound,
// Print and Auto-claim; Auto-bet, print-on-cancel and print-on-claim) and a close control. It is
// shown while the settings model says so and draws the toggles' looks; every rule is the model's.
// Any game whose profile has a settings page uses it.
class SettingsPageItem : public PanelItem {
    Q_OBJECT
public:
    static constexpr qreal kWidth = 560;
    static constexpr qreal kHeight = 336;

    explicit SettingsPageItem(GameSettings& settings, QGraphicsItem* parent = nullptr);

    ToggleItem* soundToggle() const { return m_sound; }
    ToggleItem* printToggle() const { return m_print; }
    ToggleItem* autoClaimToggle() const { return m_autoClaim; }
    ToggleItem* autoBetToggle() const { return m_autoBet; }
    ToggleItem* printOnCancelToggle() const { return m_printOnCancel; }
    ToggleItem* printOnClaimToggle() const { return m_printOnClaim; }

private:
    ToggleItem* m_sound = nullptr;
    ToggleItem* m_print = nullptr;
    ToggleItem* m_autoClaim = nullptr;
    ToggleItem* m_autoBet = nullptr;
    ToggleItem* m_printOnCancel = nullptr;
    ToggleItem* m_printOnClaim = nullptr;
};

}  // namespace velmora
