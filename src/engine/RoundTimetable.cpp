/*
 * Matches seconds of the countdown to round phases and works out what a time sync changes.
 * syncedCountdown() gives the shortened countdown, and jumpedOver() lists, through at(), the
 * phases the cut would otherwise lose.
 */
#include "engine/RoundTimetable.h"

#include <algorithm>

#include "base/GameProfile.h"

namespace velmora {

std::optional<RoundPhase> RoundTimetable::at(int second) const {
    if (second == RoundTimes::kTimeSyncSecond)
        return RoundPhase::TimeSync;
    if (second == RoundTimes::kLastChanceSecond)
        return RoundPhase::LastChance;
    if (second == m_profile.autoBuySecond && second != RoundTimes::kBettingClosesSecond)
        return RoundPhase::AutoPurchase;
    if (second == RoundTimes::kBettingClosesSecond)
        return RoundPhase::BettingCloses;
    if (second == RoundTimes::kFirstResultSecond)
        return RoundPhase::FirstResult;
    return std::nullopt;
}

QList<RoundPhase> RoundTimetable::jumpedOver(int before, int target) const {
    QList<RoundPhase> phases;
    // From 25 to 8 the walk covers 24 down to 8 and on the reel gives AutoPurchase (11), then
    // BettingCloses (10).
    for (int second = before - 1; second >= target; --second) {
        const std::optional<RoundPhase> phase = at(second);
        if (phase && *phase != RoundPhase::TimeSync && *phase != RoundPhase::LastChance)
            phases.append(*phase);
    }
    return phases;
}

std::optional<int> RoundTimetable::syncedCountdown(int roundSeconds, int remaining,
                                                   qint64 serverSeconds) {
    if (serverSeconds < 0)
        return std::nullopt;
    const qint64 serverRemaining = qint64(roundSeconds) - serverSeconds;
    if (remaining <= serverRemaining)
        return std::nullopt;
    // In a 60-second round, 45 server seconds cut a remaining 20 to 15; 70 give -10, raised to 1.
    return int(std::max<qint64>(1, serverRemaining));
}

}  // namespace velmora
