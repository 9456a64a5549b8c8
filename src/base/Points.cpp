/*
 * Turns doubles, JSON values and texts into integer hundredths, and hundredths back into display
 * texts. JSON numbers and numeric texts are checked for finiteness and size first and then share
 * the rounding in fromDouble(). The two formatters work on the integer magnitude and add the sign
 * last, so no floating-point step touches the output.
 */
#include "base/Points.h"

#include <QLocale>
#include <cmath>

#include "base/TwoDigits.h"

namespace velmora {

namespace {
// Beyond this a double no longer holds whole hundredths exactly.
constexpr double kLargestExact = 9.0e15;
}  // namespace

Points Points::fromDouble(double value) {
    // Rounded on the decimal digits the value was written with: 1.005 is stored just below
    // 1.005, and value * 100 would round it down to 1.00.
    if (!std::isfinite(value) || std::fabs(value) * 100.0 > kLargestExact)
        return Points(qint64(std::llround(value * 100.0)));
    // The shortest text that reads back as the same double gives the digits to round on. For 1.005
    // the whole part gives 100, the digits "00" add nothing and the third digit 5 adds one: 101.
    const QString text = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = text.indexOf(u'.');
    const QStringView digits = QStringView(text).mid(dot < 0 ? text.size() : dot + 1);
    qint64 hundredths = QStringView(text).left(dot < 0 ? text.size() : dot).toLongLong() * 100;
    for (qsizetype i = 0; i < 2 && i < digits.size(); ++i)
        hundredths += (digits[i].unicode() - u'0') * (i == 0 ? 10 : 1);
    if (digits.size() > 2 && digits[2] >= u'5')
        ++hundredths;
    // The digits came from the absolute value, so putting the sign back here makes halves round
    // away from zero on both sides.
    return Points(value < 0 ? -hundredths : hundredths);
}

std::optional<Points> Points::fromJson(const QJsonValue& value) {
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (!std::isfinite(d) || std::fabs(d) * 100.0 > kLargestExact)
            return std::nullopt;
        return fromDouble(d);
    }
    if (value.isString())
        return fromText(value.toString());
    return std::nullopt;
}

std::optional<Points> Points::fromText(const QString& text) {
    bool ok = false;
    // The C locale keeps the point as decimal separator whatever the terminal's own locale is.
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) * 100.0 > kLargestExact)
        return std::nullopt;
    return fromDouble(d);
}

QString Points::toFixed(int decimals) const {
    const bool negative = m_hundredths < 0;
    const qint64 magnitude = negative ? -m_hundredths : m_hundredths;
    QString text;
    bool isZero = false;
    if (decimals <= 0) {
        // Adding 50 before the integer division rounds halves up: 1250 becomes 1300 / 100 = 13.
        const qint64 rounded = (magnitude + 50) / 100;
        text = QString::number(rounded);
        isZero = rounded == 0;
    } else {
        text = QString::number(magnitude / 100) + u'.' + twoDigits(magnitude % 100);
        isZero = magnitude == 0;
    }
    // An amount that rounds to zero loses its sign: -0.40 without decimals reads "0", not "-0".
    return (negative && !isZero) ? u'-' + text : text;
}

QString Points::toShortest() const {
    const bool negative = m_hundredths < 0;
    const qint64 magnitude = negative ? -m_hundredths : m_hundredths;
    QString text = QString::number(magnitude / 100);
    const qint64 cents = magnitude % 100;
    if (cents != 0) {
        text += u'.' + twoDigits(cents);
        // Only one trailing zero can occur, since whole amounts skip this block: 12.50 becomes
        // "12.5", while 12.05 keeps both digits.
        if (text.endsWith(u'0'))
            text.chop(1);
    }
    return negative ? u'-' + text : text;
}

}  // namespace velmora
