#pragma once

#include <QString>

#include "app/Shell.h"
#include "base/Screen.h"

namespace velmora {

class Reply;
struct RequestOutcome;

// Sends the game start requests of the lobby icons and the game-switch icons and handles their
// replies. Only the reply to the icon pressed last acts, and only while the visit it was pressed in
// is still shown (the lobby for a launch, the loading page for a switch); every other reply is
// dropped before it touches the session or a clock.
class GameLauncher {
public:
    enum class Origin { Lobby, Switch };

    explicit GameLauncher(Shell& shell) : m_shell(shell) {}

    void startGame(Screen game, Origin origin);

    static inline const QString kGameBlocked = QStringLiteral("Game blocked");
    static inline const QString kUserBlocked = QStringLiteral("User blocked");
    static inline const QString kCouldNotConnect = QStringLiteral("Could Not Connect To Server");

private:
    struct Press {
        quint64 serial;  // numbers the presses in the log
        Screen game;
        Origin origin;
        VisitId visit;
    };
    bool stillWanted(const Press& press) const;
    void handle(const Press& press, const RequestOutcome& outcome);
    bool seed(Screen game, const Reply& reply);
    void refuse(const Press& press, const QString& text);

    Shell& m_shell;
    quint64 m_lastSerial = 0;
    Screen m_lastGame = Screen::Login;
};

}  // namespace velmora
