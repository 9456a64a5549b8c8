#pragma once

#include <QString>

namespace velmora {

// A number from 0 to 99 as two digits, "07": clock, date and cents texts.
inline QString twoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace velmora
