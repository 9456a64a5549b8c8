/*
 * Shows what a draw won and reports the end of the presentation through the ended hook. The wheel
 * and reel path runs from showWin(), at once or after a delay, through the pop-up timer to
 * popupEnds(). The race path uses showRaceWin() and later finishRace(), with no timer between
 * them. Both share one pop-up and the round's result, whose win is set to zero before ended is
 * called.
 */
#include "engine/WinPresentation.h"

#include "base/GameProfile.h"
#include "engine/DrawResult.h"
#include "engine/RoundMessages.h"
#include "platform/SoundBoard.h"

namespace velmora {

WinPresentation::WinPresentation(Context context, Hooks hooks)
    : m_context(std::move(context)), m_hooks(std::move(hooks)) {}

void WinPresentation::setUp(VisitId visit) {
    m_visit = visit;
    stop();
    closePopup();
}

void WinPresentation::stop() {
    m_popupTimer.cancel();
    m_showWinTimer.cancel();
}

// The guard takes m_visit as it is now, so a step still waiting when setUp() brings another visit
// is dropped.
TimerHandle WinPresentation::later(Millis delay, void (WinPresentation::*step)()) {
    return m_context.scheduler.once(
        delay,
        m_context.visits.guard(m_visit, std::function<void()>([this, step] { (this->*step)(); })));
}

void WinPresentation::showWinAfter(Millis delay) {
    m_showWinTimer = later(delay, &WinPresentation::showWin);
}

void WinPresentation::showWin() {
    if (!m_hooks.shown())
        return;
    const GameProfile& profile = m_context.profile;
    const DrawResult& result = m_context.result;
    const Points amount = result.winAmount;
    // Without a win no pop-up opens and no timer starts, so the draw has to be ended here.
    if (amount <= Points()) {
        m_hooks.ended(DrawEnding::NoWin);
        return;
    }
    m_popupAmount.setText(amount.toShortest());
    m_popup.show();
    switch (profile.winCue) {
        case GameProfile::WinCue::YouWinBanner:
            m_context.banner.play(BannerState::YouWin);
            break;
        case GameProfile::WinCue::ResultSound:
            m_context.sounds.play(SoundRole::Result);
            break;
        case GameProfile::WinCue::OwnPresentation:
            break;
    }
    m_hooks.popupOpened(amount, result.hasBonus());
    m_popupTimer = later(Millis(1000 * profile.winPopupSeconds), &WinPresentation::popupEnds);
}

// The amount is cleared before the hook runs, so a round that reacts at once does not find the old
// win.
void WinPresentation::popupEnds() {
    closePopup();
    m_context.result.winAmount = Points();
    m_hooks.ended(DrawEnding::WinShown);
}

void WinPresentation::showRaceWin() {
    if (!m_hooks.shown())
        return;
    const Points amount = m_context.result.winAmount;
    if (amount <= Points())
        return;
    m_popupAmount.setText(m_context.profile.formatMoney(amount));
    m_popup.show();
}

// Leaves the timers alone; cancelling them is the work of stop().
void WinPresentation::closePopup() {
    m_popup.hide();
    m_popupAmount.clear();
}

void WinPresentation::finishRace() {
    if (!m_hooks.shown())
        return;
    DrawResult& result = m_context.result;
    // No winning number, and a multiplier of 1, which counts as no bonus.
    result.winNumber = -1;
    result.bonus = 1;
    result.winAmount = Points();
    m_hooks.ended(DrawEnding::RaceRestart);
}

}  // namespace velmora
