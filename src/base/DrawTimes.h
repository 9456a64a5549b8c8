#pragma once

#include <QChar>
#include <QString>

namespace velmora {

// The hours and minutes of a server draw time "yyyy-MM-dd hh:mm:ss": history entries have room
// for the time of day only. A text of another form is shown as it came.
inline QString drawTimeOfDay(const QString& drawTime) {
    const QString trimmed = drawTime.trimmed();
    const qsizetype space = trimmed.lastIndexOf(QLatin1Char(' '));
    const QString time = space < 0 ? trimmed : trimmed.mid(space + 1);
    if (time.size() > 5 && time.at(2) == QLatin1Char(':'))
        return time.left(5);
    return time;
}

}  // namespace velmora
