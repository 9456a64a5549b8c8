#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "base/Points.h"

namespace velmora {

struct RequestOutcome;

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

// The short fixed texts that a screen which stays where it is shows for a failed request.
namespace FailureText {
inline const QString kNetworkError = QStringLiteral("Network Error!!!");
inline const QString kError = QStringLiteral("Error!!!!");
}  // namespace FailureText

// Why a request's reply cannot be used, before anything in it is read.
enum class ReplyFault {
    NoReply,  // the request did not complete: a network or a security failure
    NotJson,  // the body is not a JSON object
};

// The one start of every reply handler: a request that did not complete and a body that is not
// JSON go to `failed`, which reacts the caller's way, and give nothing; the reply otherwise.
std::optional<Reply> readReply(const RequestOutcome& outcome,
                               const std::function<void(ReplyFault)>& failed);

// The start of a handler whose screen stays as it is whatever the reply (the information pages,
// the reports, the balance report, the advance draw list): only an accepted reply (status true) is
// handed on. Otherwise `tell` gets why, in the terminal's words: "Network Error!!!" without a
// reply; "Error!!!!" for a body that is not JSON or a status neither true nor false; a refusal's
// own `msg`, or "Error!!!!" when it has none.
std::optional<Reply> readAcceptedReply(const RequestOutcome& outcome,
                                       const std::function<void(const QString& why)>& tell);

}  // namespace velmora
