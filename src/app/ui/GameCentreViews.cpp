/*
 * Picks the board and draw for a game screen by its profile and hands the new view the
 * presentation and models it works with. The view is created as a child of the given centre item,
 * which therefore owns it.
 */
#include "app/ui/GameCentreViews.h"

#include "app/GamePresentations.h"
#include "app/GameScreenModel.h"
#include "base/GameProfile.h"
#include "engine/ClaimBox.h"
#include "engine/GameRound.h"
#include "engine/TicketOperations.h"
#include "games/horserace/ui/HorseRaceScreenView.h"
#include "games/reel/ReelGame.h"
#include "games/reel/ui/ReelScreenView.h"
#include "games/wheel/ui/WheelScreenView.h"
#include "pages/InfoPages.h"

namespace velmora {

QGraphicsObject* buildGameCentre(GameScreenModel& screen, InfoPages& pages,
                                 GamePresentations& presentations, QGraphicsItem* centre) {
    // There is no default case, so compilers that check enum switches can point out a game added
    // to Screen but not handled here.
    switch (screen.profile().screen) {
        case Screen::WheelGame:
            return new wheel::WheelScreenView(presentations.wheel(), screen.claimBox(), centre);
        case Screen::HorseRaceGame:
            return new horserace::HorseRaceScreenView(
                presentations.horseRace(), screen.roundStatus(), screen.claimBox(), centre);
        case Screen::ReelGame:
            // The reel view also takes ticket, close and information page actions, which the other
            // two views are not given.
            return new reel::ReelScreenView(
                presentations.reel(),
                reel::ReelScreenView::Models{
                    screen.claimBox(), screen.ticketOperations(), screen.gameNumber(),
                    screen.close(), pages.reelInfoButton(), pages.reelCancelButton(),
                    pages.reelReprintButton(), pages.reelReportButton(), pages.reelResultButton()},
                centre);
        // These screens have no board. The null result suits GameShellView::setGameView, which
        // then keeps the round status in view.
        case Screen::Login:
        case Screen::Lobby:
            break;
    }
    return nullptr;
}

}  // namespace velmora
