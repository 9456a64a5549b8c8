#pragma once

#include <QList>
#include <array>
#include <optional>

#include "games/horserace/Horses.h"
#include "platform/Scheduler.h"

namespace velmora::horserace {

// The course of one race: every horse's five track targets and the shared timetable, so where a
// horse stands is a pure function of the race data and the time since the gates opened. The
// horses wait at x = 1000 and run towards smaller x.
//
// The drawn horse's last target lies below every other horse's (100, or less when a rival's last
// target is 100 or below), and no rival is ever closer to the finish than the line itself, so the
// drawn horse is the first and only one to cross it, whatever targets the server sends.
class RaceCourse {
public:
    static constexpr int kSegments = 5;
    static constexpr double kGateX = 1000;
    static constexpr double kFinishX = 100;
    // Where the track ends on the screen: no horse runs past it.
    static constexpr double kTrackEndX = 24;
    // The drawn horse's lead at the finish when a rival's own last target is at 100 or below.
    static constexpr double kMendedLead = 8;
    // A rival never stands closer to the finish than this behind the line.
    static constexpr double kBehindLine = 1;
    // Seconds of each segment: targets are reached at 4, 8, 12, 15 and 18 s.
    static constexpr std::array<int, kSegments> kSegmentMs{4000, 4000, 4000, 3000, 3000};
    static constexpr Millis kRunLength{18000};

    using Targets = std::array<double, kSegments>;

    // Every horse at the gate; the drawn horse none.
    RaceCourse();

    // Twelve lists of five finite targets, and the drawn horse's index; nothing otherwise.
    static std::optional<RaceCourse> build(const QList<QList<double>>& targets, int winner);

    int winner() const { return m_winner; }
    // The finish line: the drawn horse's last target.
    double finishX() const { return m_finishX; }
    const Targets& targets(int horse) const { return m_targets.at(std::size_t(horse)); }
    // When the horse reaches target `segment` (0 to 4), from the gates' opening.
    static Millis arrival(int segment);

    // Where the horse stands `elapsed` after the gates opened: from the gate to its first target
    // with an ease-in-out curve, then at constant speed from target to target, and at its last
    // target from 18 s on.
    double x(int horse, Millis elapsed) const;
    std::array<double, kHorseCount> positions(Millis elapsed) const;

private:
    std::array<Targets, kHorseCount> m_targets;
    int m_winner = -1;
    double m_finishX = kFinishX;
};

}  // namespace velmora::horserace
