/*
 * Turns one game's round state and the session's balance into display texts and history rows.
 * refresh() pulls its values from the round and session, while showClock() is handed the seconds
 * and colour; timeLeftShare() works from the seconds showClock() last stored.
 */
#include "engine/GameRoundStatusModel.h"

#include <algorithm>

#include "base/DrawTimes.h"
#include "base/GameProfile.h"
#include "base/Session.h"
#include "engine/GameRoundState.h"

namespace velmora {

namespace {
// Shown where the seed has no value yet.
const QString kNone = QStringLiteral("\u2013");

// setHistory() leaves a missing list empty, so an index past the end gives an empty string.
QString entry(const QStringList& list, qsizetype index) {
    return index < list.size() ? list.at(index).trimmed() : QString();
}

}  // namespace

GameRoundStatusModel::GameRoundStatusModel(const Session& session, GameRoundState& round,
                                           const GameProfile& profile, QObject* parent)
    : QObject(parent), m_session(session), m_profile(profile), m_round(round) {}

double GameRoundStatusModel::timeLeftShare() const {
    return shareOfRoundLeft(m_secondsLeft, m_profile);
}

void GameRoundStatusModel::refreshBalance() {
    m_balance.setText(m_profile.formatMoney(m_session.balancePoints));
}

void GameRoundStatusModel::refresh() {
    refreshBalance();
    m_nextDraw.setText(m_round.nextDrawTime.isEmpty() ? kNone : m_round.nextDrawTime);
    const QString last =
        m_round.lastResult ? m_profile.positionText(*m_round.lastResult) : QString();
    m_lastResult.setText(last.isEmpty() ? kNone : last);

    // Results set the row count. A historyLength of 0 or less means no cap; 10 results with a
    // length of 6 give the 6 newest.
    qsizetype count = m_round.historyResults.size();
    if (m_profile.historyLength > 0)
        count = std::min<qsizetype>(count, m_profile.historyLength);
    QList<HistoryRow> rows;
    rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const QString result = entry(m_round.historyResults, i);
        HistoryRow row;
        row.position = m_profile.positionIndex(result);
        row.number = m_profile.positionText(result);
        const QString bonus = entry(m_round.historyBonuses, i);
        row.bonus = m_profile.formatBonus(bonus);
        // Text that isn't a number converts to 0, so like "1" it doesn't mark a bonus; "2" does.
        row.isBonus = bonus.toDouble() > 1;
        row.time = drawTimeOfDay(entry(m_round.historyTimes, i));
        row.isNewest = i == 0;
        rows.append(row);
    }
    // An unchanged history emits nothing, so repeated refreshes don't disturb listeners.
    if (rows != m_history) {
        m_history = rows;
        emit historyChanged();
    }
}

void GameRoundStatusModel::showClock(int secondsLeft, ClockColour colour) {
    m_secondsLeft = std::max(0, secondsLeft);
    m_clock.setText(m_profile.formatClock(m_secondsLeft));
    if (colour != m_colour) {
        m_colour = colour;
        emit clockColourChanged(colour);
    }
    // Sent on every call, even when the colour stays the same.
    emit clockUpdated();
}

}  // namespace velmora
