#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QStringView>

namespace velmora {

// Every endpoint of the game server. endpointInfo() is the one table that every caller uses.
enum class Endpoint {
    GameLogin,
    StartGame,
    UpdateTime,
    PlayBet,
    DrawBet,
    PrintBet,
    ClaimBet,
    ClaimAllBet,
    DeleteBet,
    GameDraws,
    GameSummary,
    Account,
    GamesReport,
    AdvanceDraw,
    PasswordChange,
    Transaction,
};

struct EndpointInfo {
    // Which channel the screens ask for: always plain, secure from the reel game's screen only,
    // or always secure.
    enum class Channel { Plain, SecureOnReel, Secure };

    Endpoint endpoint;
    QLatin1StringView path;  // "/game/playbet"
    Channel channel;
    bool paged;                           // "page=N&" comes before the token
    QList<QLatin1StringView> formFields;  // the only fields the request may carry
    // Sells, pays out or cancels: sent on a fresh connection, so a kept-alive one that the server
    // closed while idle can never fail a sale.
    bool movesMoney = false;
};

const EndpointInfo& endpointInfo(Endpoint endpoint);
const QList<EndpointInfo>& endpointCatalogue();

// Whether the screen of the game gameId asks for this endpoint over the secure channel.
bool isSecureFor(Endpoint endpoint, QStringView gameId);

}  // namespace velmora
