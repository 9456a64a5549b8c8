#pragma once

#include <QObject>

#include "engine/GameRound.h"
#include "games/wheel/WheelSpin.h"
#include "games/wheel/WheelWinShow.h"

namespace velmora {
struct Platform;
}  // namespace velmora

namespace velmora::wheel {

// The wheel game's draw presentation on its round: the spin at the round's end, its stop handing
// back to the round's win presentation, and the wheel displays that the board reset and the
// closing of betting hide. Set up on every entry to the screen from the last start reply.
class WheelGame : public QObject, public DrawPresenter, private WheelRoundHooks {
    Q_OBJECT
public:
    WheelGame(GameRound& round, const Platform& platform, QObject* parent = nullptr);
    ~WheelGame() override;

    GameRound& round() { return m_round; }
    WheelSpin& spin() { return m_spin; }
    WheelWinShow& winShow() { return m_winShow; }

    static WheelDrawResult wheelResult(const DrawResult& result);

    // DrawPresenter
    void startPresentation(const DrawResult& result) override;
    void leave() override;
    void onBoardReset() override;
    void onBettingDisabled() override;

    // Each entry to the screen, after the round's set-up: the displays from the last start reply.
    void enter();

private:
    void writeResultFigures(const WheelDrawResult& result) override;
    void clearWinReceived() override;
    void showWin() override;

    GameRound& m_round;
    WheelSpin m_spin;
    WheelWinShow m_winShow;
};

}  // namespace velmora::wheel
