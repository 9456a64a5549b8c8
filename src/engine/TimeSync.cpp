/*
 * Asks the server how many seconds the round has left and moves the countdown to match. send()
 * stores the visit and the round in the reply's callback, and handle() checks both against the
 * present before it reads the reply. A usable answer restarts the clock, and the phases it skipped
 * are then run through the hooks.
 */
#include "engine/TimeSync.h"

#include "base/GameProfile.h"
#include "engine/EngineLog.h"
#include "engine/GameReply.h"
#include "engine/GameRoundState.h"
#include "net/Reply.h"
#include "net/ServerClient.h"

namespace velmora {

TimeSync::TimeSync(RoundContext& context, const GameProfile& profile, Hooks hooks)
    : m_context(context), m_profile(profile), m_timetable(profile), m_hooks(std::move(hooks)) {}

void TimeSync::send() {
    if (!m_hooks.shown())
        return;
    const FormFields fields =
        FormFields::forGame(Endpoint::UpdateTime, m_context.session, m_profile.gameId);
    const VisitId visit = m_visit;
    const quint64 round = m_hooks.round();
    m_context.client.post(
        Endpoint::UpdateTime, isSecureFor(Endpoint::UpdateTime, m_profile.gameId), std::nullopt,
        fields,
        [this, visit, round](const RequestOutcome& outcome) { handle(visit, round, outcome); });
}

void TimeSync::handle(VisitId visit, quint64 round, const RequestOutcome& outcome) {
    if (!current(visit))
        return;
    // The visit check does not cover this: a new round can begin within one visit, and the old
    // round's seconds would set its countdown wrong.
    if (round != m_hooks.round()) {
        qCDebug(lcEngine) << "time sync of an earlier round dropped";
        return;
    }
    // A sync without a reply is ignored: the clock runs on.
    const std::optional<Reply> reply = readGameReply(outcome, NoReply::Handled, m_hooks.close);
    if (!reply)
        return;
    const std::optional<qint64> seconds = reply->integer(QStringLiteral("seconds"));
    if (!seconds)
        return;
    // Read before startClock() sets a new countdown, because jumpedOver() needs both ends of the
    // jump.
    const int before = m_context.state.secondsLeft;
    const std::optional<int> target =
        RoundTimetable::syncedCountdown(m_profile.roundSeconds, before, *seconds);
    if (!target)
        return;
    // The clock restarts before any skipped phase runs, so the phases work against the synced
    // countdown.
    m_context.state.startClock(m_context.scheduler, *target);
    // A phase may close the screen: the ones after it then belong to no screen.
    for (const RoundPhase phase : m_timetable.jumpedOver(before, *target)) {
        if (current(visit))
            m_hooks.runPhase(phase);
    }
}

}  // namespace velmora
