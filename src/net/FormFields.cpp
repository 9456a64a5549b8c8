/*
 * Collects the fields of one request as ordered pairs of name and text, then writes them as a form
 * body. The typed add() overloads turn their value into text and pass it to the QString overload,
 * which alone appends to the list. forGame() starts a list from the session, and encoded() does
 * all the escaping, so values are held unescaped until then.
 */
#include "net/FormFields.h"

#include <QJsonDocument>
#include <QLocale>
#include <QUrl>
#include <cmath>

#include "base/Session.h"

namespace velmora {

FormFields FormFields::forGame(Endpoint endpoint, const Session& session, const QString& gameId) {
    const QList<QLatin1StringView>& takes = endpointInfo(endpoint).formFields;
    FormFields fields;
    // A session without a uid still sends the field, with an empty value. The order is uid,
    // game_id, dev, whatever order the endpoint's row lists them in.
    if (takes.contains(QLatin1StringView("uid")))
        fields.add(QStringLiteral("uid"), session.uid ? QString::number(*session.uid) : QString());
    if (takes.contains(QLatin1StringView("game_id")))
        fields.add(QStringLiteral("game_id"), gameId);
    if (takes.contains(QLatin1StringView("dev")))
        fields.add(QStringLiteral("dev"), kDeviceType);
    return fields;
}

QString shortestNumberText(double value) {
    if (value == 0.0)
        return QStringLiteral("0");  // also for -0.0
    const double magnitude = std::fabs(value);
    // Fixed notation between these bounds keeps the text short and free of exponents.
    if (std::isfinite(value) && magnitude >= 1e-7 && magnitude < 1e21)
        return QString::number(value, 'f', QLocale::FloatingPointShortest);
    // Infinities and NaN end up here too. 1e21 is the first magnitude past the upper bound and
    // gives "1e+21".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

FormFields& FormFields::add(const QString& name, const QString& value) {
    // A repeated name is not replaced: value() then finds the first pair, while encoded() writes
    // both.
    m_fields.append({name, value});
    return *this;
}

FormFields& FormFields::add(const QString& name, qint64 value) {
    return add(name, QString::number(value));
}

FormFields& FormFields::add(const QString& name, double value) {
    return add(name, shortestNumberText(value));
}

FormFields& FormFields::add(const QString& name, Points value) {
    return add(name, value.toShortest());
}

FormFields& FormFields::add(const QString& name, bool value) {
    return add(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

FormFields& FormFields::add(const QString& name, const QJsonArray& value) {
    return add(name, QString::fromUtf8(QJsonDocument(value).toJson(QJsonDocument::Compact)));
}

QString FormFields::value(const QString& name) const {
    for (const auto& [fieldName, fieldValue] : m_fields) {
        if (fieldName == name)
            return fieldValue;
    }
    return {};
}

bool FormFields::contains(const QString& name) const {
    for (const auto& field : m_fields) {
        if (field.first == name)
            return true;
    }
    return false;
}

QByteArray FormFields::encoded() const {
    // Everything but the unreserved characters is escaped, so no value can end its field early,
    // start another ("&", "="), or be read as a blank ("+").
    QByteArray body;
    for (const auto& [name, value] : m_fields) {
        // Each pair adds at least its "=", so the body is empty only before the first one.
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name);
        body += '=';
        // A value "a&b=c" goes out as "a%26b%3Dc".
        body += QUrl::toPercentEncoding(value);
    }
    return body;
}

}  // namespace velmora
