#pragma once

// Hands one server reply of any shape to the terminal's reply handlers: login, game start from the
// lobby, game switch, password change and balance statement. Whatever the reply, the handlers must
// neither crash nor hang, and the terminal must stay usable.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace velmora::fuzz {

enum class Target { Login, StartFromLobby, Switch, PasswordChange, BalanceReport };
inline constexpr int kTargetCount = 5;

// Runs the target's handler on body; checks that the terminal still answers afterwards.
void runReply(Target target, int game, const QByteArray& body);

// Well-formed replies of each target, the seeds that mutation starts from.
QList<QByteArray> seedReplies(Target target, int game);

}  // namespace velmora::fuzz
