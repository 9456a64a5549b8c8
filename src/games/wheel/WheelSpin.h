#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "base/Controls.h"
#include "base/Points.h"
#include "games/AnimatedDisplay.h"
#include "games/wheel/WheelAngles.h"
#include "games/wheel/WheelHistoryStrip.h"
#include "platform/FrameClock.h"
#include "platform/Scheduler.h"

namespace velmora {
class SoundBoard;
}

namespace velmora::wheel {

// What the wheel needs of a decoded draw.
struct WheelDrawResult {
    int winNumber = -1;
    double bonus = 1;  // multiplier; 1 or less is no bonus
    Points winAmount;
    QString nextDraw;  // "hh:mm"
    QString gameNumber;
    std::optional<WheelHistoryLists> history;  // none when the reply carried no lists
};

// The round's side of the spin's stop: the figures the round owns, its result flag and its win
// presentation.
class WheelRoundHooks {
public:
    virtual ~WheelRoundHooks() = default;
    // The total win (two decimals), the next-draw time and the game number of the result.
    virtual void writeResultFigures(const WheelDrawResult& result) = 0;
    virtual void clearWinReceived() = 0;
    // The win pop-up or the board's reopening; runs 2 s after the wheel rests.
    virtual void showWin() = 0;
};

// The wheel of the wheel game: where it stands, the spin that slows down onto the drawn number,
// the centre and glow displays around it, and the strip of recent draws. It keeps every frame of
// the spin on the frame clock, so a test counts frames in virtual time.
class WheelSpin : public QObject {
    Q_OBJECT
public:
    static constexpr int kStartSpeedTenths = 200;  // 20 degrees a frame
    static constexpr int kRestSpeedTenths = 20;    // at 2 or below the wheel rests
    static constexpr int kSlowDownTenths = 1;      // 0.1 degree less each frame
    static constexpr int kStartOffsetTenths = 1700;
    static constexpr Millis kShowWinDelay{2000};

    WheelSpin(Scheduler& scheduler, FrameClock& frames, SoundBoard& sounds,
              QObject* parent = nullptr);
    ~WheelSpin() override;

    void setHooks(WheelRoundHooks* hooks) { m_hooks = hooks; }

    // Entering the screen: the wheel at the last result (where there is one), the strip filled,
    // every centre display hidden.
    void enter(std::optional<int> lastWinNumber, const std::optional<WheelHistoryLists>& history);
    // Leaving the screen: no further frame, the centre spin hidden and rewound, all sounds stopped,
    // the delayed win presentation dropped.
    void leave();

    // The spin onto the result's number. A number that is not on the wheel cannot be shown: the
    // wheel stays where it stands and the stop runs at once, so the round still goes on.
    void startSpin(const WheelDrawResult& result);
    void stepSpin(Millis frameTime);
    void finishSpin(Millis frameTime);

    // The board reset's share: glow hidden and rewound, centre spin hidden, highlights idle, the
    // speed back to its start.
    void resetDisplays();
    // Disabling betting hides the glow, the centre result and the centre bonus.
    void hideResultDisplays();

    // The motion blur's share of the wheel's look at a speed in degrees a frame: none up to
    // kBlurFromDegrees, where the eye still follows the numbers, all of it from kBlurFullDegrees,
    // eased between. A pure function of the speed.
    static constexpr double kBlurFromDegrees = 6;
    static constexpr double kBlurFullDegrees = 16;
    static double motionBlurAt(double degreesPerFrame);
    // The blur of the wheel as it turns now: none unless it spins.
    double motionBlur() const { return isSpinning() ? motionBlurAt(spinSpeed()) : 0.0; }

    bool isSpinning() const { return m_spinning.isActive(); }
    double angle() const { return double(m_angleTenths) / kTenthsPerDegree; }
    int angleTenths() const { return m_angleTenths; }
    double spinSpeed() const { return double(m_speedTenths) / kTenthsPerDegree; }
    int framesTurned() const { return m_framesTurned; }
    double degreesTurned() const { return double(m_turnedTenths) / kTenthsPerDegree; }
    const WheelDrawResult& result() const { return m_result; }

    AnimatedDisplay& glow() { return *m_glow; }
    AnimatedDisplay& centreSpin() { return *m_centreSpin; }
    AnimatedDisplay& centreResult() { return *m_centreResult; }
    TextValue& centreResultText() { return m_centreResultText; }
    // State: the multiplier; 1 or less draws nothing.
    AnimatedDisplay& centreBonus() { return *m_centreBonus; }
    AnimatedDisplay& highlight(int number) { return *m_highlights.at(number); }
    WheelHistoryStrip& history() { return m_history; }
    FrameAnimator& animator() { return m_animator; }

    // The centre bonus's state for a multiplier: the multiplier, or 1 for no bonus.
    static int bonusState(double multiplier) { return multiplier > 1 ? qRound(multiplier) : 1; }
    static int restTenths(int number) { return wheelAngles.at(number) * kTenthsPerDegree; }

signals:
    void angleChanged(double degrees);
    void spinStarted();
    void spinFinished();

private:
    void setAngleTenths(int tenths);

    Scheduler& m_scheduler;
    FrameClock& m_frames;
    SoundBoard& m_sounds;
    WheelRoundHooks* m_hooks = nullptr;
    TimerHandle m_spinning;
    TimerHandle m_showWinLater;
    WheelDrawResult m_result;
    int m_angleTenths = 0;
    int m_speedTenths = kStartSpeedTenths;
    int m_framesTurned = 0;
    int m_turnedTenths = 0;
    FrameAnimator m_animator;
    std::unique_ptr<AnimatedDisplay> m_glow;
    std::unique_ptr<AnimatedDisplay> m_centreSpin;
    std::unique_ptr<AnimatedDisplay> m_centreResult;
    std::unique_ptr<AnimatedDisplay> m_centreBonus;
    std::array<std::unique_ptr<AnimatedDisplay>, kNumberCount> m_highlights;
    TextValue m_centreResultText;
    WheelHistoryStrip m_history;
};

}  // namespace velmora::wheel
