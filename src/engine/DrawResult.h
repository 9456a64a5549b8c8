#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "base/Points.h"

namespace velmora {

struct GameProfile;
class Reply;

// The values of one decoded draw result. History lists are cut to the shortest of the three, so
// entry i of each belongs to the same draw.
struct DrawResult {
    int winNumber = -1;  // board index
    int bonus = 1;       // multiplier; 1 or less means none
    Points winAmount;
    qint64 gameNumber = 0;
    QString nextDraw;  // as the screen shows it after a draw: "hh:mm"
    QStringList historyResults;
    QStringList historyTimes;
    QStringList historyBonuses;
    // The reply carried the three history lists; without them the history stays as it was.
    bool hasHistory = false;
    // Horse race: per horse (index order) its five track targets.
    QList<QList<double>> racePositions;
    std::optional<Points> credit;  // none: the reply carried no usable credit

    bool hasBonus() const { return bonus > 1; }
};

// A "status" true draw reply of the game, decoded and checked for shape and range: nothing when it
// cannot be presented (no win number on the board, no next-draw time, race data of the wrong
// shape). lastGameNumber stands in for a missing game number. Pure: no state, no side effects.
std::optional<DrawResult> decodeDrawResult(const Reply& reply, const GameProfile& profile,
                                           qint64 lastGameNumber);

}  // namespace velmora
