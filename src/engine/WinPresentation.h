#pragma once

#include <functional>

#include "base/Controls.h"
#include "base/Points.h"
#include "base/Visit.h"
#include "platform/Scheduler.h"

namespace velmora {

struct DrawResult;
struct GameProfile;
class MessageBanner;
class SoundBoard;

// How a draw's presentation ended, which tells the round how its board comes back.
enum class DrawEnding {
    NoWin,        // nothing won: the board resets and betting reopens with the prompt after no win
    WinShown,     // the pop-up has closed: the total win stays shown, the prompt after a win
    RaceRestart,  // the horse race restarts: the total win stays, no prompt
};

// The end of a draw's presentation: the win pop-up with its amount, its cue and its timer (wheel
// and reel), the horse race's win on its result board and its restart after it. It tells the round
// how the draw ended; the round resets the board and reopens betting. Every step acts only while
// the game's screen is shown in the visit it was started in.
class WinPresentation {
public:
    struct Context {
        const GameProfile& profile;
        Scheduler& scheduler;
        VisitGuard visits;
        SoundBoard& sounds;
        MessageBanner& banner;  // where the game's win cue is a banner state
        DrawResult& result;     // the round's result: its win is shown, then cleared
    };
    struct Hooks {
        std::function<bool()> shown;                    // the game's screen, in its current visit
        std::function<void(Points, bool)> popupOpened;  // the amount; bonus: a multiplier above 1
        std::function<void(DrawEnding)> ended;
    };

    WinPresentation(Context context, Hooks hooks);

    Visibility& popup() { return m_popup; }
    TextValue& popupAmount() { return m_popupAmount; }

    // The result's win: the pop-up for the game's time, or at once the end without a win.
    void showWin();
    // showWin after `delay`, dropped once the visit changed.
    void showWinAfter(Millis delay);
    // Horse race: the win on the race's result board, in the game's money format. Nothing plays
    // and no timer runs: the race's next start closes it.
    void showRaceWin();
    // Horse race: the restart after the race's result board; the result's win is cleared.
    void finishRace();
    // The pop-up closes without ending the draw (the race put away for its next start).
    void closePopup();

    // The screen's set-up: no pop-up, no timers, steps of earlier visits dropped.
    void setUp(VisitId visit);
    void stop();

private:
    void popupEnds();
    TimerHandle later(Millis delay, void (WinPresentation::*step)());

    Context m_context;
    Hooks m_hooks;
    VisitId m_visit = 0;
    Visibility m_popup;
    TextValue m_popupAmount;
    TimerHandle m_popupTimer;
    TimerHandle m_showWinTimer;
};

}  // namespace velmora
