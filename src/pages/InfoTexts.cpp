/*
 * Turns a draw's JSON values and the server's date-times into the text of the result lists,
 * keeping no state. Results and history rows both look the drawn value up in the game profile and
 * then add the multiplier, but differ in separator and in what stands for no bonus.
 */
#include "pages/InfoTexts.h"

#include "base/GameProfile.h"
#include "games/horserace/Horses.h"
#include "net/Reply.h"

namespace velmora::infotexts {

namespace {

// The drawn position as the game writes it: the wheel's number as sent, the horse's name, a
// blank and its number, the reel's picture number.
QString drawnText(const GameProfile& profile, const QString& result) {
    const int index = profile.positionIndex(result);
    if (index < 0)
        return result.trimmed();
    return positionName(profile, index);
}

QString bonusSuffix(const QJsonValue& bonus, QStringView separator, QStringView none) {
    if (isBonus(bonus))
        return separator + Reply::displayText(bonus).trimmed() + u'X';
    return none.toString();
}

}  // namespace

// Text that is not a number fails the conversion and counts as no bonus. A multiplier of 1 is none
// either, while 1.5 is one.
bool isBonus(const QJsonValue& bonus) {
    bool ok = false;
    const double value = Reply::displayText(bonus).trimmed().toDouble(&ok);
    return ok && value > 1;
}

QString positionName(const GameProfile& profile, int index) {
    const QString number = QString::number(profile.displayNumber(index));
    if (profile.screen == Screen::HorseRaceGame)
        return horserace::horseName(index) + u' ' + number;
    return number;
}

ResultTexts resultsRow(const GameProfile& profile, const QJsonValue& result,
                       const QJsonValue& bonus) {
    const QString drawn = drawnText(profile, Reply::displayText(result));
    if (profile.screen == Screen::ReelGame)
        return {drawn, bonusSuffix(bonus, u"", u"")};
    return {drawn + bonusSuffix(bonus, u" - ", u""), QString()};
}

QString historyResult(const GameProfile& profile, const QJsonValue& result,
                      const QJsonValue& bonus) {
    const QString text = Reply::displayText(result);
    if (text.isEmpty())
        return QString();
    // With a drawn text of 7, bonus 2 gives "7 - 2X" and bonus 1 gives "7 - N"; on the reel they
    // give "7-2X" and plain "7".
    const QString drawn = drawnText(profile, text);
    if (profile.screen == Screen::ReelGame)
        return drawn + bonusSuffix(bonus, u"-", u"");
    return drawn + bonusSuffix(bonus, u" - ", u" - N");
}

QString datePart(const QString& dateTime) {
    return dateTime.left(10);
}

// In "YYYY-MM-DD hh:mm:ss AM" index 10 is the blank, so 11 characters from index 11 give "hh:mm:ss
// AM".
QString timePart(const QString& dateTime) {
    return dateTime.mid(11, 11);
}

}  // namespace velmora::infotexts
