#pragma once

#include <QtGlobal>
#include <functional>

#include "base/LeaveReason.h"
#include "engine/RoundContext.h"
#include "engine/RoundTimetable.h"

namespace velmora {

struct GameProfile;
struct RequestOutcome;

// The round clock's sync with the server, "/game/updatetime": sent at 25 s and whenever a print
// starts. A reply brings a clock that runs behind forward (never back) and runs the phases of the
// seconds it jumps over. Each request remembers its visit and the round it was sent in; a reply
// for another visit or an ended round is dropped, since its seconds belong to that round.
class TimeSync {
public:
    struct Hooks {
        std::function<bool()> shown;               // the game's screen, in its current visit
        std::function<quint64()> round;            // the round running now
        std::function<void(RoundPhase)> runPhase;  // a phase whose second the clock jumped over
        std::function<void(LeaveReason)> close;    // an unreadable reply: the screen closes
    };

    TimeSync(RoundContext& context, const GameProfile& profile, Hooks hooks);

    // The screen's set-up: replies of earlier visits are dropped from now on.
    void setUp(VisitId visit) { m_visit = visit; }
    // One request, while the game's screen is shown.
    void send();

private:
    void handle(VisitId visit, quint64 round, const RequestOutcome& outcome);
    bool current(VisitId visit) const { return visit == m_visit && m_hooks.shown(); }

    RoundContext& m_context;
    const GameProfile& m_profile;
    const RoundTimetable m_timetable;
    Hooks m_hooks;
    VisitId m_visit = 0;
};

}  // namespace velmora
