/*
 * Runs the wheel from a draw result to its stop, one step per frame, and switches the displays and
 * sounds around it. startSpin places the wheel at a fixed offset from the winning number's rest
 * angle, stepSpin slows it down, and finishSpin shows the result, calls the round's hooks, books
 * the delayed win and starts the history slide. The speed outlives a spin, so enter, startSpin and
 * resetDisplays each put it back to its start value. leave cancels the spin and the delayed win
 * before it stops sound and animation.
 */
#include "games/wheel/WheelSpin.h"

#include <algorithm>

#include "platform/SoundBoard.h"

namespace velmora::wheel {

namespace {
// Timings of the artwork's animations.
constexpr Millis kGlowPulse{1200};
constexpr Millis kCentreSpinTurn{900};
constexpr Millis kCentreResultPop{450};
constexpr Millis kCentreBonusPop{700};
constexpr Millis kHighlightFlash{1000};
}  // namespace

WheelSpin::WheelSpin(Scheduler& scheduler, FrameClock& frames, SoundBoard& sounds, QObject* parent)
    : QObject(parent),
      m_scheduler(scheduler),
      m_frames(frames),
      m_sounds(sounds),
      m_animator(frames),
      m_glow(std::make_unique<AnimatedDisplay>(kGlowPulse, AnimatedDisplay::Kind::Looping)),
      m_centreSpin(
          std::make_unique<AnimatedDisplay>(kCentreSpinTurn, AnimatedDisplay::Kind::Looping)),
      m_centreResult(
          std::make_unique<AnimatedDisplay>(kCentreResultPop, AnimatedDisplay::Kind::Once)),
      m_centreBonus(
          std::make_unique<AnimatedDisplay>(kCentreBonusPop, AnimatedDisplay::Kind::Once)),
      m_history(frames) {
    m_animator.add(*m_glow);
    m_animator.add(*m_centreSpin);
    m_animator.add(*m_centreResult);
    m_animator.add(*m_centreBonus);
    for (auto& highlight : m_highlights) {
        highlight = std::make_unique<AnimatedDisplay>(kHighlightFlash, AnimatedDisplay::Kind::Once);
        m_animator.add(*highlight);
    }
    // The strip shows and hides its marker, but the marker gets its frames from this animator like
    // the other displays.
    m_animator.add(m_history.marker());
}

WheelSpin::~WheelSpin() = default;

void WheelSpin::setAngleTenths(int tenths) {
    m_angleTenths = normalisedTenths(tenths);
    emit angleChanged(angle());
}

void WheelSpin::enter(std::optional<int> lastWinNumber,
                      const std::optional<WheelHistoryLists>& history) {
    // A spin or a win delay left from an earlier visit must not act on the displays set up here.
    m_spinning.cancel();
    m_showWinLater.cancel();
    m_speedTenths = kStartSpeedTenths;
    if (lastWinNumber && isWheelNumber(*lastWinNumber))
        setAngleTenths(restTenths(*lastWinNumber));
    m_glow->hide();
    m_glow->rewind();
    m_centreSpin->hide();
    m_centreSpin->rewind();
    m_centreResult->hide();
    m_centreBonus->hide();
    for (auto& highlight : m_highlights)
        highlight->rewind();
    m_history.stop();
    if (history)
        m_history.fill(*history);
}

void WheelSpin::leave() {
    m_spinning.cancel();
    m_showWinLater.cancel();
    m_centreSpin->hide();
    m_centreSpin->rewind();
    m_history.stop();
    m_sounds.stopAll();
    m_animator.stop();
}

void WheelSpin::startSpin(const WheelDrawResult& result) {
    m_result = result;
    m_framesTurned = 0;
    m_turnedTenths = 0;
    if (!isWheelNumber(result.winNumber)) {
        // A number off the wheel has no angle to stop at, so the turning is skipped: the result
        // steps run at once, with an empty centre text and no highlight, and spinFinished comes
        // without a spinStarted.
        finishSpin(m_animator.frameTime());
        return;
    }
    // The last frame sets the rest angle outright, so this offset has to cancel the total turn of
    // the slow-down; otherwise the wheel would visibly jump as it stops.
    setAngleTenths(restTenths(result.winNumber) + kStartOffsetTenths);
    // The board reset puts the speed back too; doing it here as well keeps the 181-frame slow-down
    // when a round ended without one (a presentation cut short).
    m_speedTenths = kStartSpeedTenths;
    m_sounds.stopAll();
    m_sounds.play(SoundRole::WheelRotation);
    m_spinning = m_frames.onFrame([this](Millis frameTime) { stepSpin(frameTime); });
    m_centreSpin->show();
    m_centreSpin->play();
    emit spinStarted();
}

double WheelSpin::motionBlurAt(double degreesPerFrame) {
    const double t = std::clamp(
        (degreesPerFrame - kBlurFromDegrees) / (kBlurFullDegrees - kBlurFromDegrees), 0.0, 1.0);
    // A smoothstep, flat at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.156, and t = 0.5 gives 0.5.
    return t * t * (3 - 2 * t);
}

void WheelSpin::stepSpin(Millis frameTime) {
    m_angleTenths += m_speedTenths;  // brought into range just below
    m_turnedTenths += m_speedTenths;
    ++m_framesTurned;
    // The speed is added before it is lowered, and the frame that finds it at rest speed is the
    // last: a start three slow-downs above rest takes four frames.
    if (m_speedTenths > kRestSpeedTenths) {
        m_speedTenths -= kSlowDownTenths;
        setAngleTenths(m_angleTenths);
        return;
    }
    setAngleTenths(restTenths(m_result.winNumber));
    m_spinning.cancel();
    finishSpin(frameTime);
}

void WheelSpin::finishSpin(Millis frameTime) {
    const bool onWheel = isWheelNumber(m_result.winNumber);
    m_glow->show();
    m_glow->play();
    if (m_hooks)
        m_hooks->writeResultFigures(m_result);
    m_centreSpin->hide();
    m_centreSpin->rewind();
    m_centreResultText.setText(onWheel ? QString::number(m_result.winNumber) : QString());
    m_centreResult->show();
    m_centreResult->play();
    m_centreBonus->setState(bonusState(m_result.bonus));
    m_centreBonus->show();
    m_centreBonus->play();
    // For a number off the wheel, at would throw, hence the check.
    if (onWheel)
        m_highlights.at(m_result.winNumber)->play();
    if (m_hooks)
        m_hooks->clearWinReceived();
    m_sounds.stopAll();
    m_sounds.play(SoundRole::Result);
    // The hooks are checked again when the delay ends, not captured now; enter and leave cancel
    // the wait.
    m_showWinLater = m_scheduler.once(kShowWinDelay, [this] {
        if (m_hooks)
            m_hooks->showWin();
    });
    m_history.startSlide(frameTime, m_result.history);
    emit spinFinished();
}

// Leaves the centre result and bonus as they are; hideResultDisplays takes them away when betting
// closes.
void WheelSpin::resetDisplays() {
    m_glow->hide();
    m_glow->rewind();
    m_centreSpin->hide();
    for (auto& highlight : m_highlights)
        highlight->rewind();
    m_speedTenths = kStartSpeedTenths;
}

void WheelSpin::hideResultDisplays() {
    m_glow->hide();
    m_centreResult->hide();
    m_centreBonus->hide();
}

}  // namespace velmora::wheel
