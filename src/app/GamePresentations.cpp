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

GamePresentations::GamePresentations(Shell& shell, std::initializer_list<Game> games) {
    for (const Game game : games) {
        switch (game) {
            case Game::Wheel:
                m_wheel = attach<wheel::WheelGame>(shell, screenOf(game));
                break;
            case Game::HorseRace:
                m_horseRace = attach<horserace::HorseRace>(shell, screenOf(game));
                // The race's own Info button brings up the panel on GAME HISTORY.
                QObject::connect(m_horseRace.get(), &horserace::HorseRace::infoRequested,
                                 &shell.infoPages(screenOf(game)), &InfoPages::openInfoPanel);
                break;
            case Game::Reel:
                m_reel =
                    attach<reel::ReelGame>(shell, screenOf(game), shell.client(), shell.session());
                break;
        }
    }
}

GamePresentations::~GamePresentations() = default;

wheel::WheelGame& GamePresentations::wheel() {
    Q_ASSERT(m_wheel);
    return *m_wheel;
}

horserace::HorseRace& GamePresentations::horseRace() {
    Q_ASSERT(m_horseRace);
    return *m_horseRace;
}

reel::ReelGame& GamePresentations::reel() {
    Q_ASSERT(m_reel);
    return *m_reel;
}

}  // namespace velmora
