#pragma once

#include <QJsonValue>
#include <QString>

namespace velmora {

struct GameProfile;

// How the information pages write a draw's result and the server's date-times. A result the board
// does not know is shown as it came rather than as a wrong number or name.
namespace infotexts {

// A draw of the results page: the reel shows the number and the bonus apart; the wheel and the
// horse race show one text and leave the bonus empty.
struct ResultTexts {
    QString result;
    QString bonus;
};
ResultTexts resultsRow(const GameProfile& profile, const QJsonValue& result,
                       const QJsonValue& bonus);

// The result cell of a history row; empty while the draw has no result.
QString historyResult(const GameProfile& profile, const QJsonValue& result,
                      const QJsonValue& bonus);

// The position as the pages name it: the wheel's number, the horse's name and number, the
// reel's picture number.
QString positionName(const GameProfile& profile, int index);

// Whether a multiplier counts as a bonus (above 1).
bool isBonus(const QJsonValue& bonus);

// The date ("YYYY-MM-DD") and the time (from character 12, at most 11 characters) of a server
// date-time; a shorter text gives what it has.
QString datePart(const QString& dateTime);
QString timePart(const QString& dateTime);

}  // namespace infotexts
}  // namespace velmora
