#include "app/ui/GameCentreViews.h"

#include "app/GameScreenModel.h"
#include "app/Shell.h"
#include "base/GameProfile.h"
#include "engine/GameRound.h"
#include "games/horserace/ui/HorseRaceScreenView.h"
#include "games/reel/ReelGame.h"
#include "games/reel/ui/ReelScreenView.h"
#include "games/ui/PlainBoardView.h"
#include "games/wheel/ui/WheelScreenView.h"

namespace velmora {

QGraphicsObject* buildGameCentre(GameScreenModel& screen, QGraphicsItem* centre) {
    switch (screen.profile().screen) {
        case Screen::WheelGame:
            return new wheel::WheelScreenView(screen.round().shell().wheelGame(), centre);
        case Screen::HorseRaceGame:
            return new horserace::HorseRaceScreenView(screen.round().shell().horseRace(), centre);
        case Screen::ReelGame:
            return new reel::ReelScreenView(screen.round().shell().reelGame(), screen, centre);
        case Screen::Login:
        case Screen::Lobby:
            break;
    }
    return nullptr;
}

}  // namespace velmora
