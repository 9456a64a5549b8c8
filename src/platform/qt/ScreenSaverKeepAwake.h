#pragma once

#include <QObject>
#include <optional>

#include "platform/KeepAwake.h"

QT_BEGIN_NAMESPACE
class QTimer;
QT_END_NAMESPACE

namespace velmora {

// Keeps the screen saver and idle sleep away for the life of the process: the desktop's
// org.freedesktop.ScreenSaver inhibit where the service exists, otherwise the X11 screen saver
// is reset periodically (or switched off with xset when no X11 display is reachable from here).
// Everything is asynchronous and starts on the next turn of the event loop, so hold() costs
// nothing on the start path, and no failure here ever stops the terminal.
class ScreenSaverKeepAwake final : public QObject, public KeepAwake {
    Q_OBJECT
public:
    enum class Method { None, Pending, ScreenSaverInhibit, X11Reset, Xset };
    Q_ENUM(Method)

    explicit ScreenSaverKeepAwake(QObject* parent = nullptr);
    ~ScreenSaverKeepAwake() override;

    void hold() override;

    Method method() const { return m_method; }
    std::optional<uint> cookie() const { return m_cookie; }

Q_SIGNALS:
    // The way the machine is kept awake is settled (or none was found).
    void settled(Method method);

private:
    void inhibitOverDBus();
    void fallBack();
    bool startX11Reset();
    bool runXset();
    void settle(Method method);

    Method m_method = Method::None;
    bool m_held = false;
    std::optional<uint> m_cookie;
    QTimer* m_resetTimer = nullptr;
    void* m_display = nullptr;
    int (*m_resetScreenSaver)(void*) = nullptr;
    int (*m_flush)(void*) = nullptr;
};

}  // namespace velmora
