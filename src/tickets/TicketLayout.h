#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

#include "platform/Drawing.h"

namespace velmora {

struct GameProfile;

// The three ticket kinds of each game as drawings in page points.
namespace TicketLayout {

inline constexpr qreal kFirstBaseline = 45;
inline constexpr qreal kLinePitch = 10;
inline constexpr qreal kBarHeight = 25;

// Start-aligned tab stops of every body line, in points from the line's left end.
QList<qreal> bodyTabStops();

// A value printed as text: exactly as received; numbers in their shortest form.
QString textOf(const QJsonValue& value);
// A value printed as a number: a JSON number or a numeric text in its shortest form ("150.00"
// prints 150); anything else as received.
QString numberOf(const QJsonValue& value);

// The bet lines of a purchased ticket: two bets a line, each a tab, the item, a tab and the points.
// Nothing, with *fault set, when bets is not an array of points within the game's board.
std::optional<QStringList> betLines(const GameProfile& game, const QJsonValue& bets,
                                    QString* fault = nullptr);

// Nothing, with *fault set, when the bets cannot be read.
std::optional<Drawing> purchased(const GameProfile& game, const QString& userName,
                                 const QString& gameNumber, const QJsonValue& ticketId,
                                 const QJsonValue& bets, const QJsonValue& drawTime,
                                 const QJsonValue& ticketTime, const QJsonValue& totalPoints,
                                 QString* fault = nullptr);
Drawing cancel(const GameProfile& game, const QString& userName, const QJsonValue& ticketId,
               const QJsonValue& drawTime, const QJsonValue& cancelTime,
               const QJsonValue& totalPoints, const QJsonValue& gameNumber);
Drawing claim(const GameProfile& game, const QString& userName, const QJsonValue& ticketId,
              const QJsonValue& wonPoints, const QJsonValue& drawTime, const QJsonValue& claimTime,
              const QJsonValue& gameNumber, const QJsonValue& playedPoints);

}  // namespace TicketLayout

}  // namespace velmora
