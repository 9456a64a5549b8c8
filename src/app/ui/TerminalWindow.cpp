/*
 * Turns the shell's signals into what the window displays. A screen change goes to show(), which
 * gets the view from view(), hides the one before it and calls shown() on the new one. Views are
 * built on first use and kept in m_views until the window is destroyed, so a screen returned to
 * keeps its items. The shell and the presentations are held by reference and must outlive the
 * window.
 */
#include "app/ui/TerminalWindow.h"

#include <QCoreApplication>

#include "app/GameScreenModel.h"
#include "app/LobbyModel.h"
#include "app/LoginModel.h"
#include "app/Shell.h"
#include "app/ui/GameCentreViews.h"
#include "app/ui/GameShellView.h"
#include "app/ui/LobbyView.h"
#include "app/ui/LoginView.h"
#include "engine/GameRound.h"
#include "pages/GameReports.h"
#include "pages/ui/AllGamesReportView.h"
#include "pages/ui/InfoPagesView.h"
#include "pages/ui/SalesReportPlacement.h"
#include "ui/ControlItem.h"
#include "ui/IconButtonItem.h"
#include "ui/Theme.h"

namespace velmora {

TerminalWindow::TerminalWindow(Shell& shell, GamePresentations& presentations, Stage::Mode mode,
                               QObject* parent)
    : QObject(parent),
      m_shell(shell),
      m_presentations(presentations),
      m_stage(std::make_unique<Stage>(mode)) {
    connect(&shell, &Shell::screenChanged, this, &TerminalWindow::show);
    connect(&shell, &Shell::fullScreenRequested, m_stage.get(), &Stage::present);
    connect(&shell, &Shell::minimizeRequested, m_stage.get(), &Stage::minimise);
    connect(&shell, &Shell::quitRequested, this, &TerminalWindow::quit);
    connect(m_stage.get(), &Stage::restoredToNormal, &shell, &Shell::windowStateChangedToNormal);
    // A shell that started earlier sent its screenChanged before the connections above, so the
    // current screen is read directly. Otherwise the login view fills the stage until the first
    // change.
    if (shell.hasStarted())
        show(shell.currentScreen());
    else
        show(Screen::Login);
}

TerminalWindow::~TerminalWindow() {
    // The views go before the stage's scene, which would otherwise delete them itself.
    for (ScreenView* view : std::as_const(m_views))
        delete view;
}

ScreenView* TerminalWindow::view(Screen screen) {
    if (ScreenView* built = m_views.value(screen))
        return built;
    ScreenView* built = nullptr;
    // A new Screen value needs a case here, since built is dereferenced right after the switch.
    switch (screen) {
        case Screen::Login:
            built = new LoginView(m_shell.login());
            break;
        case Screen::Lobby:
            built = new LobbyView(m_shell.lobby());
            break;
        case Screen::WheelGame:
        case Screen::HorseRaceGame:
        case Screen::ReelGame: {
            auto* shellView = new GameShellView(m_shell.game(screen));
            shellView->setGameView(buildGameCentre(m_shell.game(screen), m_shell.infoPages(screen),
                                                   m_presentations, shellView->centre()));
            // The horse race and the reel place their own Info and page buttons.
            const InfoPagesView info =
                addInfoPages(m_shell.infoPages(screen), m_shell.game(screen).round().settings(),
                             shellView, screen == Screen::WheelGame);
            // Takes the result of addInfoPages(), so the info pages have to be added first.
            addSalesReport(m_shell.reports(screen), m_shell.infoPages(screen), info, shellView);
            AllGamesReportPage& report = m_shell.reports(screen).allGames();
            shellView->addHeaderIcon(&report.openButton(),
                                     IconButtonItem::icon(QStringLiteral("report")),
                                     QStringLiteral("allGamesReport"));
            auto* reportView = new AllGamesReportView(report, shellView);
            reportView->setPos((theme::kCanvasWidth - AllGamesReportView::kWidth) / 2.0, 104);
            built = shellView;
            break;
        }
    }
    // Hidden before it joins the scene: view() can be called just to build a screen, and show() is
    // what reveals it.
    built->setVisible(false);
    m_stage->stageScene()->addItem(built);
    m_stage->addOpaqueCover(built);  // every screen lies on its opaque backdrop
    m_views.insert(screen, built);
    return built;
}

void TerminalWindow::show(Screen screen) {
    ScreenView* next = view(screen);
    // A repeated request for the same screen must not run shown() again and move the focus.
    if (next == m_current)
        return;
    if (m_current) {
        // A field of the screen left must not keep the keyboard.
        if (QGraphicsItem* focus = m_stage->stageScene()->focusItem())
            focus->clearFocus();
        m_current->setVisible(false);
    }
    m_current = next;
    // Visible first, then shown(): the login view sets the focus there, which an invisible item
    // would not gain at once.
    m_current->setVisible(true);
    m_current->shown();
    m_stage->keepOnlyArtworkDrawnNext();
}

void TerminalWindow::quit() {
    // Closed before the signal, so receivers of quitRequested find the window gone.
    m_stage->close();
    emit quitRequested();
    QCoreApplication::quit();
}

bool TerminalWindow::isOperable() const {
    bool armed = false;
    // items() also returns what lies in the hidden views; isVisible() is false under a hidden
    // parent, so those controls are passed over.
    const QList<QGraphicsItem*> items = m_stage->stageScene()->items();
    for (QGraphicsItem* item : items) {
        auto* control = dynamic_cast<ControlItem*>(item);
        if (!control || !control->isVisible() || !control->isArmed())
            continue;
        armed = true;
        // Effective opacity is multiplied through the parents, hence 0.999 instead of an exact 1.
        // A single armed control at 0.6 makes the result false.
        if (control->effectiveOpacity() < 0.999)
            return false;
    }
    return armed;
}

}  // namespace velmora
