#pragma once

// What the process logs while a LogCapture lives: every qDebug/qInfo/qWarning/qCritical line,
// kept instead of printed, with the chosen logging categories switched on.

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace velmora::test {

class LogCapture {
public:
    struct Line {
        QtMsgType type;
        QString category;
        QString message;
    };

    // rules: logging filter rules for the capture's life (the terminal's categories at debug
    // level by default); empty leaves the filter as it is.
    explicit LogCapture(const QString& rules = QStringLiteral("velmora.*=true")) : m_rules(rules) {
        if (!m_rules.isEmpty())
            QLoggingCategory::setFilterRules(m_rules);
        m_outer = s_active;
        s_active = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(m_previous);
        s_active = m_outer;
        if (!m_rules.isEmpty())
            QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QList<Line>& entries() const { return m_lines; }
    // Each line as "category: message".
    QStringList lines() const {
        QStringList out;
        for (const Line& line : m_lines)
            out.append(line.category + QStringLiteral(": ") + line.message);
        return out;
    }
    // The messages of warnings and worse.
    QStringList warnings() const {
        QStringList out;
        for (const Line& line : m_lines) {
            if (line.type != QtDebugMsg && line.type != QtInfoMsg)
                out.append(line.message);
        }
        return out;
    }
    bool contains(const QString& text) const {
        const QStringList all = lines();
        return std::any_of(all.cbegin(), all.cend(),
                           [&text](const QString& line) { return line.contains(text); });
    }
    QString all() const { return lines().join(u'\n'); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (s_active)
            s_active->m_lines.append(
                {type, QString::fromLatin1(context.category ? context.category : ""), message});
    }

    static inline LogCapture* s_active = nullptr;
    QString m_rules;
    LogCapture* m_outer = nullptr;
    QtMessageHandler m_previous = nullptr;
    QList<Line> m_lines;
};

}  // namespace velmora::test
