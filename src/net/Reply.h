#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

#include "base/Points.h"

namespace velmora {

// A decoded reply body. A missing key reads as absent (nullopt); a caller that must use the
// value treats absent like a body that did not decode.
class Reply {
public:
    enum class Status { True, False, Wait, Other };

    // A JSON object, or nothing when the body is not one.
    static std::optional<Reply> decode(const QString& body);

    // Only the boolean true is True, only the boolean false is False; the text "wait" is Wait.
    // The text "true" is Other.
    Status status() const;

    bool has(const QString& key) const { return m_object.contains(key); }
    QJsonValue value(const QString& key) const { return m_object.value(key); }
    const QJsonObject& object() const { return m_object; }

    // A JSON string as it is, or a number in its shortest form; nothing for other types.
    std::optional<QString> text(const QString& key) const;
    // A JSON number or a numeric text.
    std::optional<double> number(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;
    std::optional<Points> points(const QString& key) const;
    std::optional<QJsonArray> list(const QString& key) const;
    // A list whose every element reads as text (strings as they are, numbers shortest).
    std::optional<QStringList> textList(const QString& key) const;

    // Any JSON value written as text for display: strings as they are, numbers in their shortest
    // form, booleans as "true"/"false", null and absent as "".
    static QString displayText(const QJsonValue& value);

private:
    explicit Reply(QJsonObject object) : m_object(std::move(object)) {}
    QJsonObject m_object;
};

}  // namespace velmora
