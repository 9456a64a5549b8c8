/*
 * Turns a draw reply into a DrawResult, or into nothing when a value that the presentation depends
 * on fails its check. A missing credit, game number, bonus or win amount has a fallback, while a
 * bad win number or next-draw time ends the decoding. The result is handed over only at the end,
 * so a caller never gets a half-filled one.
 */
#include "engine/DrawResult.h"

#include <QJsonArray>
#include <algorithm>
#include <limits>

#include "base/GameProfile.h"
#include "net/Reply.h"

namespace velmora {

namespace {

// Race data: five track targets for each horse.
constexpr int kRaceSegments = 5;

}  // namespace

std::optional<DrawResult> decodeDrawResult(const Reply& reply, const GameProfile& profile,
                                           qint64 lastGameNumber) {
    const GameProfile::DrawReplyKeys& keys = profile.drawKeys;
    DrawResult result;
    const std::optional<qint64> win = reply.integer(QStringLiteral("win_number"));
    // Checked at full width before the cast to int: with 12 positions, 0 to 11 pass and 12 gives
    // nothing.
    if (!win || *win < 0 || *win >= profile.positionCount)
        return std::nullopt;
    result.winNumber = int(*win);

    // Characters 11 to 15 of the date and time are the hours and minutes.
    const std::optional<QString> next = reply.text(QString(keys.nextDraw));
    // The size check that follows guarantees a full time, as mid() would quietly give a shorter
    // text.
    constexpr int length = GameProfile::kNextDrawLengthAfterDraw;
    if (!next || next->size() < 11 + length)
        return std::nullopt;
    result.nextDraw = next->mid(11, length);

    result.credit = reply.points(QStringLiteral("usercredit"));
    result.gameNumber = reply.integer(QStringLiteral("gameplay")).value_or(lastGameNumber);
    // A multiplier past what an int holds is no multiplier the game offers: none, like 1 or less.
    const std::optional<double> bonus = reply.number(QString(keys.bonus));
    // The range is tested before the cast, which is undefined for a double that int cannot hold.
    // The cast cuts the fraction: 2.9 gives 2, and 1.5 gives 1, which is no bonus.
    result.bonus =
        bonus && *bonus > 1 && *bonus <= double(std::numeric_limits<int>::max()) ? int(*bonus) : 1;
    const Points won = reply.points(QString(keys.winAmount)).value_or(Points());
    result.winAmount = won > Points() ? won : Points();

    const std::optional<QStringList> results = reply.textList(QString(keys.history));
    const std::optional<QStringList> times = reply.textList(QString(keys.historyTimes));
    const std::optional<QStringList> bonuses = reply.textList(QString(keys.historyBonuses));
    if (results && times && bonuses) {
        for (const QString& entry : *results) {
            // One entry that is not on the board refuses the whole reply, even an entry the cut
            // below would drop.
            if (profile.positionIndex(entry) < 0)
                return std::nullopt;
        }
        // Entry i of each list is the same draw: shown up to the shortest.
        const qsizetype count = std::min({results->size(), times->size(), bonuses->size()});
        // With 10 results, 10 times and 8 bonuses, the first 8 of each are kept.
        result.historyResults = results->mid(0, count);
        result.historyTimes = times->mid(0, count);
        result.historyBonuses = bonuses->mid(0, count);
        result.hasHistory = true;
    }

    if (!keys.racePositions.isEmpty()) {
        const std::optional<QJsonArray> race = reply.list(QString(keys.racePositions));
        if (!race || race->size() != profile.positionCount)
            return std::nullopt;
        for (const QJsonValue& horseValue : *race) {
            if (!horseValue.isArray() || horseValue.toArray().size() != kRaceSegments)
                return std::nullopt;
            QList<double> targets;
            for (const QJsonValue& target : horseValue.toArray()) {
                const std::optional<Points> x = Points::fromJson(target);
                if (!x)
                    return std::nullopt;
                targets.append(x->toDouble());
            }
            result.racePositions.append(targets);
        }
    }
    return result;
}

}  // namespace velmora
