/*
 * Writes the wall clock's time into a text value, once at the start and then on each display frame
 * until stopped.
 */
#include "games/reel/ReelLiveClock.h"

#include "platform/WallClock.h"

namespace velmora::reel {

namespace {
QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
}  // namespace

ReelLiveClock::ReelLiveClock(FrameClock& frames, const WallClock& wallClock, QObject* parent)
    : QObject(parent), m_frames(frames), m_wallClock(wallClock) {}

QString ReelLiveClock::format(const QTime& time) {
    const int hour = time.hour();
    // Only hours above 12 are reduced: 13 becomes 01, while 0 stays 00 and 12 stays 12.
    const int dialHour = hour > 12 ? hour - 12 : hour;
    return QLatin1Char(' ') + twoDigits(dialHour) + QLatin1Char(':') + twoDigits(time.minute()) +
           QLatin1Char(':') + twoDigits(time.second()) +
           (hour < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

void ReelLiveClock::start() {
    // Written at once, so the text is current before the first frame arrives.
    refresh();
    m_frame = m_frames.onFrame([this](Millis) { refresh(); });
}

void ReelLiveClock::stop() {
    m_frame.cancel();
}

void ReelLiveClock::refresh() {
    m_text.setText(format(m_wallClock.now().time()));
}

}  // namespace velmora::reel
