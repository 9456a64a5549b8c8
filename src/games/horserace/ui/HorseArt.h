#pragma once

#include <QColor>
#include <QString>

#include "games/horserace/Horses.h"

namespace velmora::horserace {

// Where the horse race's artwork lies and how the course maps onto the race view.
namespace art {

inline const QString kRunners = QStringLiteral(":/assets/horserace/runners.svg");
inline const QString kTrack = QStringLiteral(":/assets/horserace/track.svg");
inline const QString kGates = QStringLiteral(":/assets/horserace/gates.svg");
inline const QString kFinish = QStringLiteral(":/assets/horserace/finish.svg");
inline const QString kPhoto = QStringLiteral(":/assets/horserace/photo.svg");
inline const QString kBoard = QStringLiteral(":/assets/horserace/board.svg");

inline QString runnerElement(int colour, int frame) {
    return QStringLiteral("runner%1_%2").arg(colour).arg(frame);
}

// The red group's own red; the black group's number discs.
inline QColor groupColour(int horse) {
    return isRedHorse(horse) ? QColor(0xFA, 0x2A, 0x05) : QColor(0x11, 0x11, 0x11);
}

// The race view covers the stage below the header.
inline constexpr qreal kViewTop = 96;
inline constexpr qreal kViewHeight = 672;
// Lanes from the far rail down; a figure's hooves stand on its lane's line.
inline constexpr qreal kLaneTop = 200;
inline constexpr qreal kLanePitch = 34;
inline constexpr qreal kFigureWidth = 114;
inline constexpr qreal kFigureHeight = 80;
inline qreal laneBaseline(int lane) {
    return kLaneTop + 30 + lane * kLanePitch;
}
// Track x (1000 at the gates, smaller towards the finish) to the view's x of a horse's nose.
inline qreal screenX(double trackX) {
    return 40 + 1.15 * trackX;
}

}  // namespace art
}  // namespace velmora::horserace
