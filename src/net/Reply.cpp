/*
 * Turns the outcome of a request into typed values that a page can use. Reply::decode() accepts
 * only a JSON object, and the readers then convert single keys, giving nothing where a value has
 * the wrong type. readReply() sorts out requests that failed and bodies that did not decode.
 * readAcceptedReply() builds on it and also turns every status but true into a message for the
 * screen.
 */
#include "net/Reply.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <cmath>

#include "net/FormFields.h"
#include "platform/Transport.h"

namespace velmora {

namespace {

std::optional<double> numberFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The C locale keeps the point as decimal separator whatever the terminal's language. The
    // parser also takes words such as "inf" and "nan", which is why the result must be finite as
    // well.
    const double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> wholeNumber(double value) {
    // Beyond 2^53 a double no longer names one whole number.
    constexpr double kLargestExact = 9007199254740992.0;
    // 12.0 passes and 12.5 does not. The range is checked before the cast, because casting a
    // double that qint64 cannot hold is undefined.
    if (!std::isfinite(value) || std::trunc(value) != value || std::fabs(value) > kLargestExact)
        return std::nullopt;
    return qint64(value);
}

}  // namespace

std::optional<Reply> Reply::decode(const QString& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
    // A body that is valid JSON but an array or empty is refused too, since every reader looks
    // values up by key.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return Reply(document.object());
}

Reply::Status Reply::status() const {
    const QJsonValue status = m_object.value(QLatin1StringView("status"));
    if (status.isBool())
        return status.toBool() ? Status::True : Status::False;
    if (status.isString() && status.toString() == QLatin1StringView("wait"))
        return Status::Wait;
    return Status::Other;
}

std::optional<QString> Reply::text(const QString& key) const {
    const QJsonValue v = m_object.value(key);
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return shortestNumberText(v.toDouble());
    return std::nullopt;
}

std::optional<double> Reply::number(const QString& key) const {
    const QJsonValue v = m_object.value(key);
    if (v.isDouble())
        return v.toDouble();
    if (v.isString())
        return numberFromText(v.toString());
    return std::nullopt;
}

std::optional<qint64> Reply::integer(const QString& key) const {
    const QJsonValue v = m_object.value(key);
    // Text is read as a whole number first, because a detour through double would lose digits:
    // "9007199254740993" would become 9007199254740992.
    if (v.isString()) {
        bool ok = false;
        const qint64 whole = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            return whole;
    }
    // Takes JSON numbers and texts that are not plain digits: "12.0" gives 12, while "12.5" and
    // "abc" give nothing.
    const std::optional<double> n = number(key);
    return n ? wholeNumber(*n) : std::nullopt;
}

std::optional<Points> Reply::points(const QString& key) const {
    return Points::fromJson(m_object.value(key));
}

std::optional<QJsonArray> Reply::list(const QString& key) const {
    const QJsonValue v = m_object.value(key);
    if (!v.isArray())
        return std::nullopt;
    return v.toArray();
}

std::optional<QStringList> Reply::textList(const QString& key) const {
    const std::optional<QJsonArray> array = list(key);
    if (!array)
        return std::nullopt;
    QStringList texts;
    texts.reserve(array->size());
    // One element of another type rejects the whole list, so positions never shift. An empty array
    // gives an empty list, not nullopt.
    for (const QJsonValue& element : *array) {
        if (element.isString())
            texts.append(element.toString());
        else if (element.isDouble())
            texts.append(shortestNumberText(element.toDouble()));
        else
            return std::nullopt;
    }
    return texts;
}

// Unlike text(), this has a result for each type, so a caller cannot tell null from an empty
// string by it.
QString Reply::displayText(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::String:
            return value.toString();
        case QJsonValue::Double:
            return shortestNumberText(value.toDouble());
        case QJsonValue::Bool:
            return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QJsonValue::Array:
            return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
        case QJsonValue::Object:
            return QString::fromUtf8(
                QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            break;
    }
    return {};
}

std::optional<Reply> readReply(const RequestOutcome& outcome,
                               const std::function<void(ReplyFault)>& failed) {
    // `failed` runs before the return, and exactly once whenever nothing is returned. It must hold
    // a callable, as calling an empty std::function throws.
    if (!outcome.completed()) {
        failed(ReplyFault::NoReply);
        return std::nullopt;
    }
    std::optional<Reply> reply = Reply::decode(outcome.body);
    if (!reply)
        failed(ReplyFault::NotJson);
    return reply;
}

std::optional<Reply> readAcceptedReply(const RequestOutcome& outcome,
                                       const std::function<void(const QString& why)>& tell) {
    // Capturing `tell` by reference works because readReply() calls the lambda before it returns
    // and does not keep it.
    std::optional<Reply> reply = readReply(outcome, [&tell](ReplyFault fault) {
        tell(fault == ReplyFault::NoReply ? FailureText::kNetworkError : FailureText::kError);
    });
    if (!reply)
        return std::nullopt;
    switch (reply->status()) {
        case Reply::Status::True:
            return reply;
        case Reply::Status::False: {
            // text() also accepts a number, so a msg of 12 is shown as "12". A missing or blank
            // msg falls back to the fixed text.
            const QString msg = reply->text(QStringLiteral("msg")).value_or(QString()).trimmed();
            tell(msg.isEmpty() ? FailureText::kError : msg);
            return std::nullopt;
        }
        case Reply::Status::Wait:
        case Reply::Status::Other:
            break;
    }
    // "wait" ends here as a failure. A handler that has to act on it needs readReply() and its own
    // look at status().
    tell(FailureText::kError);
    return std::nullopt;
}

}  // namespace velmora
