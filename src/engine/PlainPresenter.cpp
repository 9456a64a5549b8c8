/*
 * Steps a round through its result without animation, choosing the sequence by the profile's draw
 * presentation. The result itself is not read here: the displays are filled through the round.
 * Reel and race steps wait on m_step, which stop() cancels.
 */
#include "engine/PlainPresenter.h"

#include "base/GameProfile.h"

namespace velmora {

namespace {
constexpr Millis kWheelRestToWin{2000};
constexpr Millis kReelSpin{3000};
constexpr Millis kRaceRestart{3000};
}  // namespace

void PlainPresenter::stop() {
    m_step.cancel();
}

void PlainPresenter::later(Millis delay, std::function<void()> step) {
    m_step = m_round.later(delay, std::move(step));
}

void PlainPresenter::startPresentation(const DrawResult&) {
    switch (m_round.profile().drawPresentation) {
        case GameProfile::DrawPresentation::WheelSpin:
            m_round.showResultDisplays();
            m_round.clearWinReceived();
            m_round.refillHistory();
            // The round times this pause itself; m_step is not involved, so stop() does not cancel
            // it.
            m_round.showWinAfter(kWheelRestToWin);
            return;
        case GameProfile::DrawPresentation::ReelSpin:
            // Displays and history wait out the spin too, or they would give the result away
            // before it ends.
            later(kReelSpin, [this] {
                m_round.showResultDisplays();
                m_round.clearWinReceived();
                m_round.clearSpinPending();
                m_round.refillHistory();
                m_round.showWin();
            });
            return;
        case GameProfile::DrawPresentation::HorseRace:
            // The race's checkpoint: without a result there is nothing to run.
            if (!m_round.hasResult()) {
                // Returning here keeps finishRace() from being scheduled for a race that has no
                // result.
                m_round.closeGame(LeaveReason::DrawNotReceived);
                return;
            }
            m_round.showResultDisplays();
            later(kRaceRestart, [this] { m_round.finishRace(); });
            return;
    }
}

}  // namespace velmora
