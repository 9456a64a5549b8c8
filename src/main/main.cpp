// The composition root: the Qt implementations of every seam, the shell over them, and the window.
#include <QApplication>
#include <QCommandLineParser>
#include <QLoggingCategory>

#include "StartupProbe.h"
#include "app/GamePresentations.h"
#include "app/Shell.h"
#include "app/ui/TerminalWindow.h"
#include "net/ServerClient.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/qt/CoreDumps.h"
#include "platform/qt/DesktopUrlOpener.h"
#include "platform/qt/JsonFileRecordStore.h"
#include "platform/qt/KeychainSecretStore.h"
#include "platform/qt/NetworkTransport.h"
#include "platform/qt/QtPrintService.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/QtSoundBoard.h"
#include "platform/qt/ScreenSaverKeepAwake.h"
#include "platform/qt/SystemRandom.h"
#include "platform/qt/SystemWallClock.h"
#include "platform/qt/WindowFrameClock.h"

Q_LOGGING_CATEGORY(lcMain, "velmora.main")

namespace {

// Called straight after either application object is built and before parsing, because the
// parser's help and version output uses these values.
void nameTheProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("velmora-terminal"));
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    // VELMORA_VERSION has to be a string literal supplied by the build, as QStringLiteral accepts
    // nothing else.
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
}

// Shared by both parsers in main, so that --help lists the same options a normal start accepts.
void describeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Velmora retail terminal for timed draw games."));
    parser.addHelpOption();
    parser.addVersionOption();
    velmora::addSettingsOptions(parser);
}

// --help and --version print and end before anything needs a display.
bool asksOnlyForHelpOrVersion(int argc, char** argv) {
    // Starts at 1 to skip the program's name. Only whole arguments match; any other spelling goes
    // on to the normal start, where the parser judges it with the display already in use.
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-h" || argument == "--help" || argument == "-?" ||
            argument == "--help-all" || argument == "-v" || argument == "--version") {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (asksOnlyForHelpOrVersion(argc, argv)) {
        // Qt allows one application object at a time, so this branch has its own and returns
        // before the QApplication below is built.
        QCoreApplication app(argc, argv);
        nameTheProgram();
        QCommandLineParser parser;
        describeOptions(parser);
        parser.process(app);  // prints and exits
        return 0;
    }

    QApplication app(argc, argv);
    nameTheProgram();
    QCommandLineParser parser;
    describeOptions(parser);
    // Ends the program itself on an unknown option, so the settings below are read only from
    // arguments the parser accepted.
    parser.process(app);

    QStringList warnings;
    // Problems with the settings come back as text and are only logged; the start goes on with the
    // settings returned.
    const velmora::Settings settings = velmora::settingsFrom(parser, &warnings);
    for (const QString& warning : warnings)
        qCWarning(lcMain).noquote() << warning;
    // Before any password or token is in memory.
    velmora::setCoreDumpsAllowed(settings.allowCoreDumps());

    // Locals are destroyed in reverse order, so the services declared here outlive the platform,
    // shell, presentations and window built on them. Keep them above the shell.
    velmora::QtScheduler scheduler;
    velmora::WindowFrameClock frames;
    velmora::SystemWallClock wallClock;
    velmora::NetworkTransport transport(settings.trustedCaCertificates(),
                                        settings.transportTimeoutMs());
    velmora::JsonFileRecordStore records;
    // Done before the shell is given the store, so the clean-up cannot overlap with the shell's
    // own use of the records.
    records.removeInterruptedWrites();
    velmora::KeychainSecretStore secrets;
    velmora::QtSoundBoard sounds(velmora::defaultSoundFolder());
    velmora::DesktopUrlOpener urls;
    velmora::ScreenSaverKeepAwake keepAwake;
    velmora::SystemRandom random;
    velmora::QtPrintService printer(settings.printer(), settings.pdfFolder());
    // The services are matched by position, so this order has to follow Platform's own.
    const velmora::Platform platform{scheduler, frames, wallClock, transport, records, secrets,
                                     sounds,    urls,   keepAwake, random,    printer};

    velmora::Shell shell(platform,
                         velmora::ClientSettings{settings.serverBase(), settings.allowPlainHttp()});

    // Each game's own presentation joins its round before the first screen.
    velmora::GamePresentations presentations(shell);

    // Kiosk mode is the default; a window is used only when the settings ask for it.
    velmora::TerminalWindow window(
        shell, presentations,
        settings.windowed() ? velmora::Stage::Mode::Windowed : velmora::Stage::Mode::Kiosk);
    // Quitting ends app.exec below, and main then returns and takes everything down in reverse
    // order.
    QObject::connect(&window, &velmora::TerminalWindow::quitRequested, &app, &QApplication::quit);
    // Operable: every armed control of the screen shown at full colour.
    velmora::StartupProbe::installOn(window.stage().viewport(),
                                     [&window] { return window.isOperable(); });
    // Comes last, once the presentations have joined and the window is connected, so that both are
    // in place for whatever the start sets off.
    shell.start();
    return app.exec();
}
