#pragma once

// A terminal on real time and a real HTTPS network against the stand-in server; storage, sounds,
// the browser and the printer are the test fakes. For the end-to-end tests, which link the
// platform library.

#include <QDateTime>
#include <QTest>

#include "FakePlatform.h"
#include "StandInServer.h"
#include "app/LobbyModel.h"
#include "app/LoginModel.h"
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

    // Logs in as a new user would and opens a game from the lobby; true once its screen shows.
    bool openGame(const QString& user, const QString& password, Screen game) {
        shell.login().userName().setText(user);
        shell.login().password().setText(password);
        shell.login().loginButton().press();
        if (!QTest::qWaitFor([&] { return shell.currentScreen() == Screen::Lobby; }, 15000))
            return false;
        shell.lobby().gameIcon(game).press();
        return QTest::qWaitFor([&] { return shell.currentScreen() == game; }, 15000);
    }

    TestPlatform fakes;
    QtScheduler scheduler;
    WindowFrameClock realFrames;
    NetworkTransport transport;
    Platform platform;
    Shell shell;
};

}  // namespace velmora::test
