#include "app/GamePresentations.h"

#include <QPointer>

#include "app/GameScreenModel.h"
#include "app/Shell.h"
#include "games/horserace/HorseRace.h"
#include "games/reel/ReelGame.h"
#include "games/wheel/WheelGame.h"
#include "pages/InfoPages.h"

namespace velmora {

namespace {

// Enters the presentation on every entry to its screen, and at once when its screen is shown
// already (a presentation made during a visit has missed that visit's set-up).
template <typename Presentation, typename... Parts>
std::unique_ptr<Presentation> attach(Shell& shell, Screen screen, Parts&... parts) {
    GameScreenModel& model = shell.game(screen);
    auto presentation = std::make_unique<Presentation>(model.round(), shell.platform(), parts...);
    QPointer<Presentation> entered(presentation.get());
    model.setUpSteps().push_back([entered](VisitId) {
        if (entered)
            entered->enter();
    });
    if (shell.hasStarted() && shell.currentScreen() == screen)
        presentation->enter();
    return presentation;
}

}  // namespace

GamePresentations::GamePresentations(Shell& shell)
    : m_wheel(attach<wheel::WheelGame>(shell, Screen::WheelGame)),
      m_horseRace(attach<horserace::HorseRace>(shell, Screen::HorseRaceGame)),
      m_reel(attach<reel::ReelGame>(shell, Screen::ReelGame, shell.client(), shell.session())) {
    // The race's own Info button brings up the panel on GAME HISTORY.
    QObject::connect(m_horseRace.get(), &horserace::HorseRace::infoRequested,
                     &shell.infoPages(Screen::HorseRaceGame), &InfoPages::openInfoPanel);
}

GamePresentations::~GamePresentations() = default;

}  // namespace velmora
