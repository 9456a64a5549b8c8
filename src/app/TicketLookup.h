#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "base/Screen.h"

namespace velmora {

class Action;
class GameRound;
class InfoPages;

// Looks up today's tickets of one game from wherever the operator is, to see whether a sale whose
// reply was lost went through: from the lobby the game is started, from another game it is switched
// to, and the game's ticket list opens once betting is open on its screen. It only shows tickets;
// it never buys one.
class TicketLookup : public QObject {
    Q_OBJECT
public:
    struct Context {
        std::function<Screen()> currentScreen;
        // The lobby's icon of a game, and on a game screen its switch icon to another game.
        std::function<Action&(Screen game)> lobbyIcon;
        std::function<Action&(Screen from, Screen to)> switchIcon;
        std::function<GameRound&(Screen game)> round;
        std::function<InfoPages&(Screen game)> pages;
    };

    explicit TicketLookup(Context context, QObject* parent = nullptr);

    void findTodaysTickets(Screen game);
    std::optional<Screen> pending() const { return m_pending; }

    // Called by the shell on every screen change, and by each game's round when betting opens.
    void screenChanged(Screen screen);
    void bettingOpened();

private:
    void openIfReady();

    Context m_context;
    std::optional<Screen> m_pending;
    std::optional<Screen> m_announced;
};

}  // namespace velmora
