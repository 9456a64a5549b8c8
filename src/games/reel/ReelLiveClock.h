#pragma once

#include <QObject>
#include <QTime>

#include "base/Controls.h"
#include "platform/FrameClock.h"

namespace velmora {
class WallClock;
}

namespace velmora::reel {

// The time of day on the reel screen, written every display frame while the screen is shown:
// " 01:05:09 PM". Between draws nothing else asks for frames, so it stays cheap: the text only
// changes once a second and only then does the view repaint.
class ReelLiveClock : public QObject {
    Q_OBJECT
public:
    ReelLiveClock(FrameClock& frames, const WallClock& wallClock, QObject* parent = nullptr);

    // A blank, the hour on the twelve-hour dial (00 at midnight, 12 at noon), minutes and seconds,
    // a blank and AM or PM.
    static QString format(const QTime& time);

    void start();
    void stop();
    bool isRunning() const { return m_frame.isActive(); }
    TextValue& text() { return m_text; }

private:
    void refresh();

    FrameClock& m_frames;
    const WallClock& m_wallClock;
    TimerHandle m_frame;
    TextValue m_text;
};

}  // namespace velmora::reel
