#pragma once

// A terminal on real time and a real HTTPS network against the stand-in server; storage, sounds,
// the browser and the printer are the test fakes. For the end-to-end tests, which link the
// platform library.

#include <QDateTime>

#include "FakePlatform.h"
#include "StandInServer.h"
#include "app/Shell.h"
#include "platform/qt/NetworkTransport.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/WindowFrameClock.h"

namespace velmora::test {

struct RealTimeTerminal {
    // Display frames: the fakes' (nothing moves unless a test drives them) or real ones at 60 Hz.
    enum class Frames { Fake, Real };

    explicit RealTimeTerminal(const StandInServer& server, int transportTimeoutMs = 10000,
                              Frames frames = Frames::Fake)
        : transport({server.certificate()}, transportTimeoutMs),
          platform{scheduler,
                   frames == Frames::Real ? static_cast<FrameClock&>(realFrames) : fakes.frames,
                   fakes.wallClock,
                   transport,
                   fakes.records,
                   fakes.secrets,
                   fakes.sounds,
                   fakes.urls,
                   fakes.keepAwake,
                   fakes.random,
                   fakes.printer},
          shell(platform, ClientSettings{server.base(), false}) {
        fakes.wallClock.set(QDateTime::currentDateTime());
        shell.start();
    }

    TestPlatform fakes;
    QtScheduler scheduler;
    WindowFrameClock realFrames;
    NetworkTransport transport;
    Platform platform;
    Shell shell;
};

}  // namespace velmora::test
