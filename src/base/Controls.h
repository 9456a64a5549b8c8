#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace velmora {

// A control's behaviour as the model sees it. A control acts only while armed; arming one that is
// already armed replaces its handler, so a press never runs a handler twice. Views show a control
// that is not armed as not answering and forward presses with press().
class Action : public QObject {
    Q_OBJECT
public:
    explicit Action(QObject* parent = nullptr) : QObject(parent) {}

    void arm(std::function<void()> handler) {
        m_handler = std::move(handler);
        setArmed(true);
    }
    void disarm() {
        m_handler = nullptr;
        setArmed(false);
    }
    bool isArmed() const { return m_armed; }

    // A press from the view; does nothing while disarmed.
    void press() {
        if (m_armed && m_handler) {
            auto handler = m_handler;  // the handler may re-arm or disarm this action
            handler();
        }
    }

signals:
    void armedChanged(bool armed);

private:
    void setArmed(bool armed) {
        if (m_armed != armed) {
            m_armed = armed;
            emit armedChanged(armed);
        }
    }
    bool m_armed = false;
    std::function<void()> m_handler;
};

// A two-state control with an off and an on look.
class Toggle : public Action {
    Q_OBJECT
public:
    explicit Toggle(QObject* parent = nullptr) : Action(parent) {}
    bool isOn() const { return m_on; }
    void setOn(bool on) {
        if (m_on != on) {
            m_on = on;
            emit onChanged(on);
        }
    }

signals:
    void onChanged(bool on);

private:
    bool m_on = false;
};

// What a message means to the operator, so every screen colours it the same way: refusals and
// errors, acceptances and wins, warnings (last chance, a printer fault), plain information.
// Plain is text with no message meaning (figures, names, inputs).
enum class MessageTone { Plain, Info, Positive, Warning, Error };

// A text the model writes and the view shows (message lines), or that both edit (input fields).
class TextValue : public QObject {
    Q_OBJECT
public:
    explicit TextValue(QObject* parent = nullptr) : QObject(parent) {}
    const QString& text() const { return m_text; }
    MessageTone tone() const { return m_tone; }
    void setText(const QString& text, MessageTone tone = MessageTone::Plain) {
        if (m_text != text || m_tone != tone) {
            m_text = text;
            m_tone = tone;
            emit textChanged(m_text);
        }
    }
    void clear() { setText(QString()); }

signals:
    void textChanged(const QString& text);

private:
    QString m_text;
    MessageTone m_tone = MessageTone::Plain;
};

// Whether a panel, page or link is shown.
class Visibility : public QObject {
    Q_OBJECT
public:
    explicit Visibility(QObject* parent = nullptr) : QObject(parent) {}
    bool isShown() const { return m_shown; }
    void show() { set(true); }
    void hide() { set(false); }
    void set(bool shown) {
        if (m_shown != shown) {
            m_shown = shown;
            emit shownChanged(shown);
        }
    }

signals:
    void shownChanged(bool shown);

private:
    bool m_shown = false;
};

}  // namespace velmora
