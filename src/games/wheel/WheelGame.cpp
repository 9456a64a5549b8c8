/*
 * Connects a GameRound to the wheel's spin and win show, passing calls both ways. The round starts
 * a presentation here, the result is converted and the spin runs; when it stops, the spin calls
 * back through the private hooks, which hand the result displays, the win clearing and the delayed
 * win to the round. The round's win popup then drives the win show through its shownChanged
 * signal.
 */
#include "games/wheel/WheelGame.h"

#include "base/GameProfile.h"
#include "engine/GameRoundState.h"
#include "platform/Platform.h"

namespace velmora::wheel {

WheelGame::WheelGame(GameRound& round, const Platform& platform, QObject* parent)
    : QObject(parent),
      m_round(round),
      m_spin(platform.scheduler, platform.frames, platform.sounds),
      m_winShow(platform.frames) {
    m_spin.setHooks(this);
    m_round.setPresenter(this);
    connect(&m_round.winPopup(), &Visibility::shownChanged, this, [this](bool shown) {
        if (shown)
            m_winShow.winShown(m_round.result().hasBonus());
        else
            m_winShow.winHidden();
    });
}

WheelGame::~WheelGame() {
    // The round must still be alive here; clearing the presenter keeps it from calling a destroyed
    // object.
    m_round.setPresenter(nullptr);
}

WheelDrawResult WheelGame::wheelResult(const DrawResult& result) {
    WheelDrawResult wheel;
    wheel.winNumber = result.winNumber;
    wheel.bonus = result.bonus;
    wheel.winAmount = result.winAmount;
    wheel.nextDraw = result.nextDraw;
    wheel.gameNumber = QString::number(result.gameNumber);
    // A result without lists leaves the strip as it was.
    if (result.hasHistory) {
        wheel.history =
            WheelHistoryLists{result.historyResults, result.historyTimes, result.historyBonuses};
    }
    return wheel;
}

void WheelGame::enter() {
    GameRoundState& state = m_round.state();
    std::optional<int> last;
    if (state.lastResult) {
        bool ok = false;
        // Text that is not a whole number leaves last empty, and the wheel then keeps the angle it
        // has.
        const int number = state.lastResult->trimmed().toInt(&ok);
        if (ok)
            last = number;
    }
    std::optional<WheelHistoryLists> history;
    // Bonuses alone do not count as history; with neither results nor times the strip keeps its
    // boxes.
    if (!state.historyResults.isEmpty() || !state.historyTimes.isEmpty())
        history = WheelHistoryLists{state.historyResults, state.historyTimes, state.historyBonuses};
    m_winShow.stop();
    // The round's set-up, which runs first, has played the entry banner; its entrance needs the
    // frames that the stop above let go.
    if (m_round.messages().banner.state() != BannerState::Hidden) {
        m_winShow.bannerIn().show();
        m_winShow.bannerIn().play();
    }
    m_spin.enter(last, history);
}

void WheelGame::startPresentation(const DrawResult& result) {
    m_spin.startSpin(wheelResult(result));
}

void WheelGame::leave() {
    // Also cancels a win still waiting out its delay, so it cannot open after the screen is left.
    m_spin.leave();
    m_winShow.stop();
}

void WheelGame::onBoardReset() {
    m_spin.resetDisplays();
}

void WheelGame::onBettingDisabled() {
    m_spin.hideResultDisplays();
}

void WheelGame::writeResultFigures(const WheelDrawResult&) {
    m_round.showResultDisplays();
}

void WheelGame::clearWinReceived() {
    m_round.clearWinReceived();
}

void WheelGame::showWin() {
    // The round's own check drops it when the wheel screen is no longer shown.
    m_round.showWin();
}

}  // namespace velmora::wheel
