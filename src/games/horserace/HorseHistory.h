#pragma once

#include <QString>

namespace velmora::horserace {

// A bonus multiplier as the last-winner display writes it: "3x" above 1, "N" otherwise.
inline QString lastWinnerBonusText(const QString& bonus) {
    bool ok = false;
    const double value = bonus.trimmed().toDouble(&ok);
    if (!ok || value <= 1)
        return QStringLiteral("N");
    return QString::number(value) + QLatin1Char('x');
}

// The same in the history list, where a draw without a bonus shows nothing.
inline QString historyBonusText(const QString& bonus) {
    const QString text = lastWinnerBonusText(bonus);
    return text == QLatin1StringView("N") ? QString() : text;
}

}  // namespace velmora::horserace
