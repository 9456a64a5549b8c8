/*
 * Keeps the fixed table of what each server endpoint needs: path, channel, paging, form fields and
 * whether it moves money. endpointInfo() turns the enum value straight into a row index, so the
 * table and the enum must keep the same order. isSecureFor() reduces the row's channel to a yes or
 * no for one game's screen. ServerClient reads the same rows to build the address, filter the
 * fields and pick the connection.
 */
#include "net/Endpoint.h"

#include "base/GameProfile.h"

namespace velmora {

namespace {

using Channel = EndpointInfo::Channel;
using L = QLatin1StringView;

// A new enum value needs its row at the same position here. A row that ends after its field list
// leaves movesMoney false. The field list is binding: ServerClient::post() drops a field that is
// not in it and logs a warning.
QList<EndpointInfo> buildCatalogue() {
    // One row per endpoint, in the order of the enum, so endpointInfo() can index it.
    return {
        {Endpoint::GameLogin,
         L("/game/gamelogin"),
         Channel::Plain,
         false,
         {L("username"), L("password"), L("store_id"), L("dev")}},
        {Endpoint::StartGame,
         L("/game/startgame"),
         Channel::Plain,
         false,
         {L("uid"), L("game_id")}},
        {Endpoint::UpdateTime, L("/game/updatetime"), Channel::SecureOnReel, false, {L("game_id")}},
        {Endpoint::PlayBet,
         L("/game/playbet"),
         Channel::SecureOnReel,
         false,
         {L("uid"), L("game_id"), L("dev"), L("print_stat"), L("bet_values"), L("current_balance"),
          L("total_bet"), L("house"), L("advance_draw"), L("advanceVarbl")},
         true},
        {Endpoint::DrawBet,
         L("/game/drawbet"),
         Channel::SecureOnReel,
         false,
         {L("uid"), L("game_id"), L("dev")}},
        {Endpoint::PrintBet,
         L("/game/printbet"),
         Channel::SecureOnReel,
         false,
         {L("uid"), L("game_id"), L("dev"), L("unique_id")}},
        {Endpoint::ClaimBet,
         L("/game/claimbet"),
         Channel::SecureOnReel,
         false,
         {L("uid"), L("game_id"), L("unique_id"), L("dev")},
         true},
        {Endpoint::ClaimAllBet,
         L("/game/claimallbet"),
         Channel::SecureOnReel,
         false,
         {L("uid"), L("game_id"), L("dev")},
         true},
        {Endpoint::DeleteBet,
         L("/game/deletebet"),
         Channel::SecureOnReel,
         false,
         {L("uid"), L("game_id"), L("dev"), L("unique_id")},
         true},
        {Endpoint::GameDraws,
         L("/game/gamedraws"),
         Channel::SecureOnReel,
         false,
         {L("game_id"), L("dt")}},
        {Endpoint::GameSummary,
         L("/game/gamesummary"),
         Channel::SecureOnReel,
         true,
         {L("game_id"), L("dt1"), L("dt2"), L("all"), L("unclaimed")}},
        {Endpoint::Account,
         L("/game/account"),
         Channel::SecureOnReel,
         false,
         {L("game_id"), L("dt1"), L("dt2")}},
        {Endpoint::GamesReport,
         L("/game/gamesreport"),
         Channel::Plain,
         false,
         {L("report_type"), L("dt1"), L("dt2")}},
        {Endpoint::AdvanceDraw,
         L("/game/advancedraw"),
         Channel::Secure,
         false,
         {L("uid"), L("game_id"), L("dev")}},
        {Endpoint::PasswordChange,
         L("/game/passwordchange"),
         Channel::Plain,
         false,
         {L("password"), L("oldpassword")}},
        {Endpoint::Transaction, L("/game/transaction"), Channel::Plain, true, {L("dt1"), L("dt2")}},
    };
}

}  // namespace

const QList<EndpointInfo>& endpointCatalogue() {
    // Built once, on the first call, and kept until the program ends, so the references that
    // endpointInfo() hands out stay valid.
    static const QList<EndpointInfo> catalogue = buildCatalogue();
    return catalogue;
}

const EndpointInfo& endpointInfo(Endpoint endpoint) {
    const auto& catalogue = endpointCatalogue();
    const auto index = qsizetype(endpoint);
    // StartGame has the value 1 and so must be row 1. A release build normally compiles Q_ASSERT
    // out, which leaves the order of the table as the only guarantee there.
    Q_ASSERT(index >= 0 && index < catalogue.size() && catalogue[index].endpoint == endpoint);
    return catalogue[index];
}

bool isSecureFor(Endpoint endpoint, QStringView gameId) {
    switch (endpointInfo(endpoint).channel) {
        case Channel::Plain:
            return false;
        case Channel::Secure:
            return true;
        case Channel::SecureOnReel:
            // PlayBet is secure when gameId equals the reel game's id and plain for another id, an
            // empty one included.
            return gameId == GameProfile::reel().gameId;
    }
    // Reached only by a channel value outside the enum, which then counts as secure.
    return true;
}

}  // namespace velmora
