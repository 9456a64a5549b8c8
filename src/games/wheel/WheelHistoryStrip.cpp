/*
 * Turns the lists of recent draws into ten boxes and moves them after a spin. startSlide stores
 * the next lists and subscribes to frames; advance then works out position and scale from the time
 * since the start, takes the phase from Panning through Growing to Resting, and drops the
 * subscription at the end. The stored lists replace the boxes only at the turn from Panning to
 * Growing. Each change of position or boxes emits changed.
 */
#include "games/wheel/WheelHistoryStrip.h"

#include <QEasingCurve>
#include <algorithm>

#include "base/DrawTimes.h"
#include "games/wheel/WheelAngles.h"

namespace velmora::wheel {

namespace {
constexpr Millis kMarkerTime{900};
}

WheelHistoryStrip::WheelHistoryStrip(FrameClock& frames, QObject* parent)
    : QObject(parent), m_frames(frames), m_marker(kMarkerTime, AnimatedDisplay::Kind::Once) {}

WheelHistoryBox WheelHistoryStrip::boxFor(const QString& result, const QString& time,
                                          const QString& bonus) {
    WheelHistoryBox box;
    box.drawTime = drawTimeOfDay(time);
    bool isNumber = false;
    const int number = result.trimmed().toInt(&isNumber);
    box.face = isNumber && isWheelNumber(number) ? number : -1;
    // A text that names no number of the wheel is shown as it came rather than as a wrong face.
    const QString text = box.face >= 0 ? QString::number(number) : result.trimmed();
    bool isMultiplier = false;
    const double multiplier = bonus.trimmed().toDouble(&isMultiplier);
    // A multiplier above 1 moves the number into bonusNumberText and leaves numberText empty: "7"
    // with "2.5" gives badge 3, while "1", an empty text or a non-number gives no badge.
    if (isMultiplier && multiplier > 1) {
        box.badgeState = qRound(multiplier);
        box.bonusNumberText = text;
    } else {
        box.numberText = text;
    }
    return box;
}

void WheelHistoryStrip::fill(const WheelHistoryLists& lists) {
    // Taking the shortest list keeps each index below inside all three: 10 results, 10 times and 8
    // bonuses fill 8 boxes and blank the last 2.
    const qsizetype shown = std::min(
        {lists.results.size(), lists.times.size(), lists.bonuses.size(), qsizetype(kBoxCount)});
    for (int i = 0; i < kBoxCount; ++i) {
        m_boxes[i] = i < shown ? boxFor(lists.results[i], lists.times[i], lists.bonuses[i])
                               : WheelHistoryBox{};
    }
    m_marker.show();
    m_marker.play();
    emit changed();
}

void WheelHistoryStrip::startSlide(Millis at, std::optional<WheelHistoryLists> next) {
    m_next = std::move(next);
    m_slideStart = at;
    m_phase = Phase::Panning;
    m_marker.hide();
    setPosition(kRestX, 1.0);
    m_sliding = m_frames.onFrame([this](Millis frameTime) { advance(frameTime); });
}

void WheelHistoryStrip::stop() {
    m_sliding.cancel();
    // Lists still waiting for the turn are dropped, not shown.
    m_next.reset();
    m_phase = Phase::Resting;
    setPosition(kRestX, 1.0);
}

void WheelHistoryStrip::advance(Millis frameTime) {
    const Millis elapsed = frameTime - m_slideStart;
    if (m_phase == Phase::Panning) {
        if (elapsed < kPanTime) {
            // Clamped at 0 for a frame time before the start. Halfway, at 200 ms, OutQuad gives
            // 0.75, so x is 1240.8 + 49.2 * 0.75 = 1277.7.
            const double t = double(std::max<qint64>(0, elapsed.count())) / kPanTime.count();
            const double eased = QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t);
            setPosition(kRestX + (kPanX - kRestX) * eased, 1.0);
            return;
        }
        // The turn: back to rest with the newest box at half size, then the new boxes.
        m_phase = Phase::Growing;
        setPosition(kRestX, 0.5);
        if (m_next)
            fill(*m_next);
        else {
            // Without new lists fill does not run, so the marker that startSlide hid is brought
            // back here.
            m_marker.show();
            m_marker.play();
        }
        m_next.reset();
    }
    // Not an else: the frame that makes the turn goes on into this step. If it comes at 650 ms,
    // grown is 250 and the scale is 0.5 + 0.5 * 0.75 = 0.875.
    if (m_phase == Phase::Growing) {
        // Counted from the turn's due time, so a late frame does not stretch the slide.
        const Millis grown = elapsed - kPanTime;
        if (grown < kGrowTime) {
            const double t = double(std::max<qint64>(0, grown.count())) / kGrowTime.count();
            const double eased = QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t);
            setPosition(kRestX, 0.5 + 0.5 * eased);
            return;
        }
        m_phase = Phase::Resting;
        setPosition(kRestX, 1.0);
        m_sliding.cancel();
    }
}

void WheelHistoryStrip::setPosition(double x, double scale) {
    m_x = x;
    m_newestScale = scale;
    emit changed();
}

}  // namespace velmora::wheel
