/*
 * Turns three parallel lists of draw texts into the panel's rows, index by index, and signals once
 * when all rows are done.
 */
#include "games/reel/ReelHistoryPanel.h"

#include "base/DrawTimes.h"

namespace velmora::reel {

// Written as !(value > 1), the test also sends NaN to 1, and the upper bound keeps the cast in
// range. Fractions are cut: "2.7" gives 2.
int ReelHistoryPanel::multiplier(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The multipliers the game offers are small whole numbers; anything else counts as none.
    if (!ok || !(value > 1) || value > 1000)
        return 1;
    return int(value);
}

QString ReelHistoryPanel::bonusText(const QString& multiplierText) {
    return QString::number(multiplier(multiplierText)) + QLatin1Char('X');
}

void ReelHistoryPanel::fill(const QStringList& results, const QStringList& times,
                            const QStringList& bonuses) {
    // Cleared first, because the loop skips missing entries and would leave the previous fill's
    // text there.
    m_rows.fill(ReelHistoryRow());
    for (int i = 0; i < kRowCount; ++i) {
        ReelHistoryRow& row = m_rows[i];
        if (i < times.size())
            row.drawTime = drawTimeOfDay(times.at(i));
        if (i < results.size()) {
            bool ok = false;
            const int index = results.at(i).trimmed().toInt(&ok);
            row.result = ok ? QString::number(index + 1) : QString();
        }
        if (i < bonuses.size())
            row.bonus = bonusText(bonuses.at(i));
    }
    emit changed();
}

}  // namespace velmora::reel
