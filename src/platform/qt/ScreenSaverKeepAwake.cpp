/*
 * Asks the desktop over the session bus to inhibit its screen saver and, failing that, resets the
 * X11 screen saver on a timer or starts xset once. hold() only queues the work; inhibitOverDBus()
 * then waits for the reply or goes straight to fallBack(), and both routes end in settle(), which
 * records the method and emits settled(). The X11 route keeps its timer, display and function
 * pointers as members because it goes on working after that.
 */
#include "platform/qt/ScreenSaverKeepAwake.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "platform/qt/PlatformLog.h"

namespace velmora {

namespace {
const auto kService = QLatin1StringView("org.freedesktop.ScreenSaver");
const auto kPath = QLatin1StringView("/org/freedesktop/ScreenSaver");
// Well inside the shortest screen-saver timeout a desktop offers (one minute).
constexpr int kResetIntervalMs = 30'000;
}  // namespace

ScreenSaverKeepAwake::ScreenSaverKeepAwake(QObject* parent) : QObject(parent) {}

// The inhibit ends with the bus connection, when the process ends; nothing to release here.
ScreenSaverKeepAwake::~ScreenSaverKeepAwake() = default;

void ScreenSaverKeepAwake::hold() {
    // m_held is never cleared, so a second call neither queues another inhibit nor starts another
    // timer.
    if (m_held)
        return;
    m_held = true;
    m_method = Method::Pending;
    QTimer::singleShot(0, this, &ScreenSaverKeepAwake::inhibitOverDBus);
}

void ScreenSaverKeepAwake::inhibitOverDBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(lcKeepAwake) << "no session bus:" << bus.lastError().message();
        fallBack();
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << QStringLiteral("Retail terminal in use");
    // As a child of this object the watcher is deleted with it, so a late reply cannot reach a
    // destroyed receiver.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isError()) {
                    qCInfo(lcKeepAwake)
                        << "screen-saver inhibit unavailable:" << reply.error().name();
                    fallBack();
                    return;
                }
                // Stored before settle(), so that slots on settled() can already read the cookie.
                m_cookie = reply.value();
                settle(Method::ScreenSaverInhibit);
            });
}

void ScreenSaverKeepAwake::fallBack() {
    if (startX11Reset()) {
        settle(Method::X11Reset);
    } else if (runXset()) {
        settle(Method::Xset);
    } else {
        qCWarning(lcKeepAwake) << "nothing available to keep the screen awake";
        settle(Method::None);
    }
}

bool ScreenSaverKeepAwake::startX11Reset() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return false;
    // Resolved at run time, so the terminal does not link Xlib where it never runs on X11.
    QLibrary xlib(QStringLiteral("X11"), 6);
    // The pointers outlive the local QLibrary, whose destructor does not unload the library.
    m_resetScreenSaver = reinterpret_cast<int (*)(void*)>(xlib.resolve("XResetScreenSaver"));
    m_flush = reinterpret_cast<int (*)(void*)>(xlib.resolve("XFlush"));
    if (!m_resetScreenSaver || !m_flush) {
        qCInfo(lcKeepAwake) << "Xlib not found:" << xlib.errorString();
        return false;
    }
    m_display = x11->display();
    m_resetTimer = new QTimer(this);
    m_resetTimer->setInterval(kResetIntervalMs);
    connect(m_resetTimer, &QTimer::timeout, this, [this] {
        m_resetScreenSaver(m_display);
        m_flush(m_display);
    });
    m_resetTimer->start();
    // The first timeout is 30 seconds away, so one reset goes out now; XFlush sends it instead of
    // leaving it in Xlib's output buffer.
    m_resetScreenSaver(m_display);
    m_flush(m_display);
    return true;
}

// True means that xset was started; its exit code is not seen here.
bool ScreenSaverKeepAwake::runXset() {
    const QString xset = QStandardPaths::findExecutable(QStringLiteral("xset"));
    if (xset.isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // Detached: the terminal neither waits for it nor keeps a child around.
    return QProcess::startDetached(
        xset, {QStringLiteral("s"), QStringLiteral("off"), QStringLiteral("-dpms")});
}

// The method is stored before the signal, so method() agrees with the signal's argument. None is
// announced too, so a waiting slot gets an answer either way.
void ScreenSaverKeepAwake::settle(Method method) {
    m_method = method;
    qCInfo(lcKeepAwake) << "keeping awake by" << method;
    Q_EMIT settled(method);
}

}  // namespace velmora
