/*
 * Turns the received targets into a course in which the drawn horse finishes ahead, then answers
 * where each horse stands at a given time. The build step rejects malformed data, fixes the finish
 * line from the rivals' last targets and clamps the rest to it. Positions are then interpolated
 * from the stored targets alone, with no state kept between calls.
 */
#include "games/horserace/RaceCourse.h"

#include <QEasingCurve>
#include <algorithm>
#include <cmath>

namespace velmora::horserace {

RaceCourse::RaceCourse() {
    for (Targets& targets : m_targets)
        targets.fill(kGateX);
}

std::optional<RaceCourse> RaceCourse::build(const QList<QList<double>>& targets, int winner) {
    if (targets.size() != kHorseCount || !isHorse(winner))
        return std::nullopt;
    for (const QList<double>& horse : targets) {
        if (horse.size() != kSegments)
            return std::nullopt;
        for (double x : horse) {
            if (!std::isfinite(x))
                return std::nullopt;
        }
    }

    // The line lies at 100 unless a rival's last target is there already or beyond it.
    double closestRival = kGateX;
    for (int horse = 0; horse < kHorseCount; ++horse) {
        if (horse != winner)
            closestRival = std::min(closestRival, targets[horse][kSegments - 1]);
    }
    // A closest rival at 60 puts the line at 52; one at 20 would give 12, which the next step
    // raises to the track end, 24.
    double finish = closestRival > kFinishX ? kFinishX : closestRival - kMendedLead;
    finish = std::max(finish, kTrackEndX);

    RaceCourse course;
    course.m_winner = winner;
    course.m_finishX = finish;
    for (int horse = 0; horse < kHorseCount; ++horse) {
        // Nobody runs back behind the gate; only the drawn horse reaches the line, and only at
        // the end.
        const double nearest = horse == winner ? finish : finish + kBehindLine;
        for (int segment = 0; segment < kSegments; ++segment)
            course.m_targets[horse][segment] = std::clamp(targets[horse][segment], nearest, kGateX);
    }
    // Clamping alone would leave the drawn horse short of the line when its own last target is
    // larger.
    course.m_targets[winner][kSegments - 1] = finish;
    return course;
}

// Segment 2 gives 12000 ms; a negative segment gives 0, and one past the last gives the full run.
Millis RaceCourse::arrival(int segment) {
    int ms = 0;
    for (int i = 0; i <= segment && i < kSegments; ++i)
        ms += kSegmentMs[std::size_t(i)];
    return Millis(ms);
}

double RaceCourse::x(int horse, Millis elapsed) const {
    const Targets& targets = m_targets.at(std::size_t(horse));
    if (elapsed.count() <= 0)
        return kGateX;
    qint64 start = 0;
    double from = kGateX;
    for (int segment = 0; segment < kSegments; ++segment) {
        const qint64 length = kSegmentMs[std::size_t(segment)];
        const double to = targets[std::size_t(segment)];
        // At exactly 4000 ms the second segment takes over with share 0, which is the first
        // target, so there is no jump.
        if (elapsed.count() < start + length) {
            const double share = double(elapsed.count() - start) / double(length);
            // The start is eased in and out; every later segment runs at constant speed.
            static const QEasingCurve ease(QEasingCurve::InOutQuad);
            // With a first target of 800, 1000 ms is share 0.25, eased to 0.125, so x is 975.
            const double progress = segment == 0 ? ease.valueForProgress(share) : share;
            return from + (to - from) * progress;
        }
        start += length;
        from = to;
    }
    return targets[kSegments - 1];
}

std::array<double, kHorseCount> RaceCourse::positions(Millis elapsed) const {
    std::array<double, kHorseCount> xs{};
    for (int horse = 0; horse < kHorseCount; ++horse)
        xs[std::size_t(horse)] = x(horse, elapsed);
    return xs;
}

}  // namespace velmora::horserace
