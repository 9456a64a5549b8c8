#pragma once

// Hands one server reply of any shape to one of the terminal's reply handlers. Whatever the reply,
// the handlers must neither crash nor hang, and the terminal must stay usable.
//
// Shell: login, game start from the lobby, game switch, password change and balance statement.
// Game screens, per game: the purchase (and the reel's advance chain), the draw result in time and
// after the round's end, the time sync, and the four ticket operations. After a game screen's
// reply the clock runs on through two rounds against a well-behaved server, and every second the
// round's displays must still make sense: money texts are numbers that agree with the balance the
// credit and the board give, the clock text is one the game can show.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace velmora::fuzz {

enum class Target {
    Login,
    StartFromLobby,
    Switch,
    PasswordChange,
    BalanceReport,
    Purchase,
    AdvancePurchase,  // reel only; the game number picks the link of the chain that is hostile
    DrawResult,
    LateDrawResult,  // the result arrives after the round's end
    TimeSync,
    Claim,  // from the claim box
    Reprint,
    Cancel,
    ClaimAll,
    AdvanceList,  // reel only: the draws on sale, then the chain bought from them
};
inline constexpr int kTargetCount = 15;

// A group of targets that one test runs.
struct TargetInfo {
    Target target;
    const char* name;
    int games;  // runs per game index 0..games-1
};
QList<TargetInfo> shellTargets();
QList<TargetInfo> roundTargets();
QList<TargetInfo> ticketTargets();

// Runs the target's handler on body; checks that the terminal still answers afterwards.
void runReply(Target target, int game, const QByteArray& body);

// Well-formed replies of each target, the seeds that mutation starts from.
QList<QByteArray> seedReplies(Target target, int game);

}  // namespace velmora::fuzz
