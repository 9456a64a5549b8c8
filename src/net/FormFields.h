#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <utility>

#include "base/Points.h"
#include "net/Endpoint.h"

namespace velmora {

struct Session;

// A number in its shortest decimal form: "12", "12.5", "0.05", "-3". Plain digits for everyday
// magnitudes; exponent notation only for the very large or very small, where digits would run long.
QString shortestNumberText(double value);

// The fields of one request in the order given, each value already in its text form: numbers in
// their shortest decimal form, booleans as "true"/"false", lists as JSON array text.
class FormFields {
public:
    FormFields& add(const QString& name, const QString& value);
    FormFields& add(const QString& name, const char* value) = delete;  // say QStringLiteral
    FormFields& add(const QString& name, qint64 value);
    FormFields& add(const QString& name, int value) { return add(name, qint64(value)); }
    FormFields& add(const QString& name, double value);
    FormFields& add(const QString& name, Points value);
    FormFields& add(const QString& name, bool value);
    FormFields& add(const QString& name, const QJsonArray& value);

    // The fields a request of a game's screen starts with: of the user (empty when the session
    // has none), the game and the device kind, those the endpoint takes (an information page
    // names the game alone, a sale all three).
    static FormFields forGame(Endpoint endpoint, const Session& session, const QString& gameId);

    const QList<std::pair<QString, QString>>& fields() const { return m_fields; }
    QString value(const QString& name) const;  // empty when absent
    bool contains(const QString& name) const;

    // name=value pairs joined by "&", every value percent-encoded.
    QByteArray encoded() const;

private:
    QList<std::pair<QString, QString>> m_fields;
};

}  // namespace velmora
