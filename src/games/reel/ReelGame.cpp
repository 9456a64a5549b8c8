/*
 * Takes the reel through one draw. startReel hides the last result and sets the strip spinning,
 * two chained timers from the round lead to finishReel, and that rests the strip on the winner and
 * hands control back to the round. Both enter and leave cancel the timers and rest the strip, so a
 * stop due from one visit does not fire in the next.
 */
#include "games/reel/ReelGame.h"

#include "base/GameProfile.h"
#include "engine/GameRoundState.h"
#include "platform/Platform.h"
#include "platform/SoundBoard.h"

namespace velmora::reel {

namespace {
// The slots whose bonus badges the spin mixes: states 1 to 10 in turn.
constexpr int kMixedSlots = 10;

// Absent text, text that is no number and an index outside 0 to 11 all give 0, so the result can
// index the strip: "7" gives 7, "12" gives 0.
int indexOf(const std::optional<QString>& text) {
    if (!text)
        return 0;
    bool ok = false;
    const int index = text->trimmed().toInt(&ok);
    return ok && index >= 0 && index < kPictureCount ? index : 0;
}
}  // namespace

ReelGame::ReelGame(GameRound& round, const Platform& platform, ServerClient& client,
                   const Session& session, QObject* parent)
    : QObject(parent),
      m_round(round),
      m_platform(platform),
      m_strip(platform.frames),
      m_liveClock(platform.frames, platform.wallClock),
      m_animator(platform.frames),
      m_winHighlight(kHighlightPulse, AnimatedDisplay::Kind::Looping),
      m_reelBlink(kBlink, AnimatedDisplay::Kind::Once) {
    m_animator.add(m_winHighlight);
    m_animator.add(m_reelBlink);
    m_advanceDraws = std::make_unique<AdvanceDrawsPage>(round, client, session, platform.sounds);
    m_round.setPresenter(this);
}

ReelGame::~ReelGame() {
    // The round must still exist here; without this it would keep a pointer to a destroyed
    // presenter.
    m_round.setPresenter(nullptr);
}

void ReelGame::enter() {
    m_advanceDraws->enter(m_round.visit());
    const GameRoundState& state = m_round.state();
    m_mixTimer.cancel();
    m_stopTimer.cancel();
    m_liveClock.start();
    m_history.fill(state.historyResults, state.historyTimes, state.historyBonuses);
    m_winHighlight.hide();
    m_winHighlight.rewind();
    m_reelBlink.rewind();
    const int last = indexOf(state.lastResult);
    // The history is newest first, so its first multiplier belongs to the last result. With no
    // history the bonus is 1, meaning none.
    const int bonus = state.historyBonuses.isEmpty()
                          ? 1
                          : ReelHistoryPanel::multiplier(state.historyBonuses.first());
    unmixBadges();
    m_strip.setShown(true);
    m_strip.restOn(last);
    m_strip.setNumberBadge(last, last + 1);
    m_strip.setBonusBadge(last, bonus);
    m_winDetails.show(last, bonus);
}

void ReelGame::unmixBadges() {
    for (int slot = 0; slot < kPictureCount; ++slot)
        m_strip.setBonusBadge(slot, 1);
}

void ReelGame::startPresentation(const DrawResult&) {
    startReel();
}

void ReelGame::startReel() {
    if (!m_round.winReceived())
        return;
    for (int slot = 0; slot < kMixedSlots; ++slot)
        m_strip.setBonusBadge(slot, slot + 1);
    m_platform.sounds.play(SoundRole::Slot);
    m_winHighlight.hide();
    m_strip.setShown(true);
    m_strip.spin();
    m_winDetails.hide();
    // The stop timer is started inside the first callback, so the reel stops 1000 + 2000 = 3000 ms
    // after the spin began. Both handles are kept so that either stage can be cancelled.
    m_mixTimer = m_round.later(kMixedBadges, [this] {
        for (int slot = 0; slot < kMixedSlots; ++slot)
            m_strip.setBonusBadge(slot, 1);
        m_stopTimer = m_round.later(kSpinToStop, [this] { finishReel(); });
    });
}

void ReelGame::finishReel() {
    if (!m_round.shown())
        return;
    const DrawResult& result = m_round.result();
    // restOn and the badge setters look the slot up with at(), which throws outside 0 to 11.
    const int win =
        result.winNumber >= 0 && result.winNumber < kPictureCount ? result.winNumber : 0;
    const int bonus = result.hasBonus() ? result.bonus : 1;
    m_platform.sounds.stopAll();
    m_strip.restOn(win);
    m_strip.setBonusBadge(win, bonus);
    m_strip.setNumberBadge(win, win + 1);
    m_winDetails.show(win, bonus);
    // Stored before the signal, so a receiver that reads winHighlightPosition gets the new place.
    m_highlightPosition = win;
    emit highlightMoved(win);
    m_winHighlight.show();
    m_winHighlight.play();
    m_reelBlink.play();
    m_round.showResultDisplays();
    m_round.clearWinReceived();
    m_round.clearSpinPending();
    m_round.refillHistory();
    if (result.hasHistory)
        m_history.fill(result.historyResults, result.historyTimes, result.historyBonuses);
    m_round.showWin();
}

void ReelGame::leave() {
    m_liveClock.stop();
    m_mixTimer.cancel();
    m_stopTimer.cancel();
    m_animator.stop();
    m_reelBlink.rewind();
    unmixBadges();
    m_strip.restOn(0);
}

}  // namespace velmora::reel
