#pragma once

#include "base/Visit.h"

namespace velmora {

struct Session;
struct SettingsFlags;
class ServerClient;
class TicketPrinter;
class PrintService;
class Scheduler;
class SoundBoard;
class Random;
class GameRoundState;

// What one game's round and its ticket operations need of the terminal: the session, the settings
// flags, the client, the printer and its queue, the scheduler and the sounds, the game's round
// state, and whether a visit is still the current one. Going to the login screen, closing the game
// screen and the shell's displays are signals of the round, which the game screen connects.
struct RoundContext {
    Session& session;
    SettingsFlags& settings;
    ServerClient& client;
    TicketPrinter& printer;
    PrintService& printService;  // the printer queue whose state the printer notice watches
    Scheduler& scheduler;
    SoundBoard& sounds;
    Random& random;
    GameRoundState& state;
    VisitGuard visits;
};

}  // namespace velmora
