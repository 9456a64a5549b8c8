#pragma once

#include <QObject>

#include <memory>

#include "engine/GameRound.h"
#include "games/AnimatedDisplay.h"
#include "games/reel/AdvanceDrawsPage.h"
#include "games/reel/ReelHistoryPanel.h"
#include "games/reel/ReelLiveClock.h"
#include "games/reel/ReelStrip.h"
#include "games/reel/ReelWinDetails.h"
#include "platform/Scheduler.h"

namespace velmora {
struct Platform;
class ServerClient;
struct Session;
}  // namespace velmora

namespace velmora::reel {

// The reel game's draw presentation on its round: the reel that spins for a second with its
// badges mixed, stops two seconds later on the drawn picture, marks it and hands back to the
// round's win presentation; with the history rows, the win details panel and the live clock of
// the screen. Set up on every entry from the last start reply.
class ReelGame : public QObject, public DrawPresenter {
    Q_OBJECT
public:
    static constexpr Millis kMixedBadges{1000};  // the spin's first part, badges mixed
    static constexpr Millis kSpinToStop{2000};   // from then to the stop
    static constexpr Millis kBlink{2000};
    static constexpr Millis kHighlightPulse{800};

    ReelGame(GameRound& round, const Platform& platform, ServerClient& client,
             const Session& session, QObject* parent = nullptr);
    ~ReelGame() override;

    GameRound& round() { return m_round; }
    ReelStrip& strip() { return m_strip; }
    ReelWinDetails& winDetails() { return m_winDetails; }
    ReelHistoryPanel& history() { return m_history; }
    ReelLiveClock& liveClock() { return m_liveClock; }
    AdvanceDrawsPage& advanceDraws() { return *m_advanceDraws; }
    // The marker on the winning picture's board position.
    AnimatedDisplay& winHighlight() { return m_winHighlight; }
    int winHighlightPosition() const { return m_highlightPosition; }
    // The blink round the reel window; rewound is its idle state.
    AnimatedDisplay& reelBlink() { return m_reelBlink; }
    FrameAnimator& animator() { return m_animator; }
    // Between startReel and finishReel.
    bool isReelRunning() const { return m_mixTimer.isActive() || m_stopTimer.isActive(); }

    void startReel();
    void finishReel();

    // DrawPresenter
    void startPresentation(const DrawResult& result) override;
    void leave() override;

    // Each entry to the screen, after the round's set-up: the displays from the last start reply.
    void enter();

signals:
    void highlightMoved(int position);

private:
    void unmixBadges();

    GameRound& m_round;
    const Platform& m_platform;
    ReelStrip m_strip;
    ReelWinDetails m_winDetails;
    ReelHistoryPanel m_history;
    ReelLiveClock m_liveClock;
    FrameAnimator m_animator;
    AnimatedDisplay m_winHighlight;
    AnimatedDisplay m_reelBlink;
    int m_highlightPosition = 0;
    TimerHandle m_mixTimer;
    TimerHandle m_stopTimer;
    std::unique_ptr<AdvanceDrawsPage> m_advanceDraws;
};

}  // namespace velmora::reel
