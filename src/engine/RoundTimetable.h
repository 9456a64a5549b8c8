#pragma once

#include <QList>
#include <QtGlobal>
#include <optional>

namespace velmora {

struct GameProfile;

// What happens at a second of a game's round.
enum class RoundPhase {
    TimeSync,       // 25: ask the server's elapsed seconds
    LastChance,     // 20: the warning
    AutoPurchase,   // the reel's automatic purchase at 11 (the others buy at the close)
    BettingCloses,  // 10: no more bets, then the others' automatic purchase
    FirstResult,    // 5: the draw result is asked for
};

// The timetable of one game's round: which phase a second of the countdown runs, and which of the
// seconds a time sync jumps over must still run. Pure: it holds only the profile's numbers.
class RoundTimetable {
public:
    explicit RoundTimetable(const GameProfile& profile) : m_profile(profile) {}

    // The phase of the tick that shows `second`, if any.
    std::optional<RoundPhase> at(int second) const;
    // The countdown moved from `before` seconds to `target` (its next tick shows target - 1): the
    // phases of the seconds in between run now, in order, so betting still closes and the result
    // is still fetched. The warning is only a warning and the sync has just been answered: both
    // stay skipped.
    QList<RoundPhase> jumpedOver(int before, int target) const;

    // A sync reply: the countdown's new length, or nothing when the local clock is level with the
    // server's or ahead of it (it is never moved back). A server round already over ends ours on
    // the next tick; seconds below 0 leave the clock, and are never subtracted (the smallest of
    // them would overflow).
    static std::optional<int> syncedCountdown(int roundSeconds, int remaining,
                                              qint64 serverSeconds);

private:
    const GameProfile& m_profile;
};

}  // namespace velmora
