#pragma once

#include <QString>

#include "base/GameProfile.h"

namespace velmora::horserace {

// A bonus multiplier as the last-winner display writes it: as the history list does ("3x"),
// and "N" where the list shows nothing.
inline QString lastWinnerBonusText(const GameProfile& profile, const QString& bonus) {
    const QString text = profile.formatBonus(bonus);
    return text.isEmpty() ? QStringLiteral("N") : text;
}

}  // namespace velmora::horserace
