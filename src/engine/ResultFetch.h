#pragma once

#include <QtGlobal>
#include <functional>

#include "base/LeaveReason.h"
#include "engine/DrawResult.h"
#include "engine/MoneyLedger.h"
#include "engine/RoundContext.h"
#include "platform/Scheduler.h"

namespace velmora {

struct GameProfile;
struct RequestOutcome;

// The draw result fetch of one game screen: "/game/drawbet" is asked again after each "wait",
// after the game's pause, within its budget of tries, and at once after a network failure. Each
// request remembers the visit, the round it asks for and its place in the money ledger's order;
// a reply for a round whose draw has been presented is dropped.
class ResultFetch {
public:
    struct Hooks {
        std::function<bool()> shown;             // the game's screen, in its current visit
        std::function<quint64()> round;          // the round running now
        std::function<bool(quint64)> presented;  // that round's draw has been presented
        std::function<void(DrawResult, MoneyLedger::Sequence)> arrived;
        std::function<void(LeaveReason)> close;  // given up: the screen closes
    };

    ResultFetch(RoundContext& context, const GameProfile& profile, MoneyLedger& money, Hooks hooks);

    // A fresh budget of tries and a request, unless a request or its wait is out already.
    void start();
    // One request now, within the budget there is.
    void fetch();
    int triesLeft() const { return m_triesLeft; }
    // The screen's set-up: nothing out, no tries; and its close: the wait goes.
    void setUp(VisitId visit);
    void stop() { m_waitTimer.cancel(); }

private:
    void handle(VisitId visit, quint64 round, MoneyLedger::Sequence sent,
                const RequestOutcome& outcome);
    void failedTry(bool wait);

    RoundContext& m_context;
    const GameProfile& m_profile;
    MoneyLedger& m_money;
    Hooks m_hooks;
    VisitId m_visit = 0;
    bool m_out = false;  // a request or its wait timer is out
    int m_triesLeft = 0;
    TimerHandle m_waitTimer;
};

}  // namespace velmora
