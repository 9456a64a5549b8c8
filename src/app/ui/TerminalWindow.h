#pragma once

#include <QMap>
#include <QObject>
#include <memory>

#include "base/Screen.h"
#include "ui/Stage.h"

namespace velmora {

class Shell;
class GamePresentations;
class ScreenView;

// The terminal's window: owns the stage and one view per screen, shows the view of the shell's
// current screen, and carries out the shell's window requests (full screen, minimise, quit).
// Create it before Shell::start(), so the first full-screen request and screen change reach it.
class TerminalWindow : public QObject {
    Q_OBJECT
public:
    TerminalWindow(Shell& shell, GamePresentations& presentations,
                   Stage::Mode mode = Stage::Mode::Kiosk, QObject* parent = nullptr);
    ~TerminalWindow() override;

    Stage& stage() { return *m_stage; }
    // The view of a screen, built the first time it is needed.
    ScreenView* view(Screen screen);
    ScreenView* currentView() const { return m_current; }
    // Whether the operator can use the screen shown: it has an armed control, and every armed
    // control is drawn at full colour (no fade still running).
    bool isOperable() const;

signals:
    // The shell asked to end the program; the window has closed.
    void quitRequested();

private:
    void show(Screen screen);
    void quit();

    Shell& m_shell;
    GamePresentations& m_presentations;
    std::unique_ptr<Stage> m_stage;
    QMap<Screen, ScreenView*> m_views;
    ScreenView* m_current = nullptr;
};

}  // namespace velmora
