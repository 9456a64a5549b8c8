#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "base/Controls.h"
#include "base/Session.h"

namespace velmora {

struct GameProfile;
class ServerClient;
class TicketOperations;
class GameSettings;
using VisitId = quint64;

// What the information pages of one game screen need from around them.
struct InfoPagesContext {
    const GameProfile& profile;
    ServerClient& client;
    const Session& session;
    // Shared by every paged list of the program.
    PagingState& paging;
    const TodayState& today;
    // The highlighted history row's ticket, which the ticket operations act on.
    std::optional<QString>& selectedTicket;
    TicketOperations& operations;
    // The history panel's All and print toggles.
    GameSettings& settings;
    // Shown while betting is open: the openers that answer only then follow it.
    Visibility& bettingControls;
    // The visit shown now; a reply acts only in the visit its request was sent in.
    std::function<VisitId()> currentVisit;
};

}  // namespace velmora
