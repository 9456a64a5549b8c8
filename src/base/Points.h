#pragma once

#include <QJsonValue>
#include <QString>
#include <compare>
#include <optional>

namespace velmora {

// A decimal amount of points held exactly, in hundredths. A double balance drifts after many
// chips and can refuse a chip the balance covers; integer hundredths never do.
class Points {
public:
    constexpr Points() = default;
    static constexpr Points fromHundredths(qint64 hundredths) { return Points(hundredths); }
    static constexpr Points whole(qint64 points) { return Points(points * 100); }
    // Rounded to the nearest hundredth, halves away from zero.
    static Points fromDouble(double value);
    // A JSON number or a numeric text ("12.5", " 7 "); nothing for anything else.
    static std::optional<Points> fromJson(const QJsonValue& value);
    static std::optional<Points> fromText(const QString& text);

    constexpr qint64 hundredths() const { return m_hundredths; }
    double toDouble() const { return double(m_hundredths) / 100.0; }

    // Money display: decimals 0 gives "13" and "0" (rounded half away from zero); any other
    // value gives two decimals, "12.50" and "0.00".
    QString toFixed(int decimals) const;
    // Shortest form: "12.5", "150", "0", "-3.25".
    QString toShortest() const;

    constexpr Points operator+(Points other) const {
        return Points(m_hundredths + other.m_hundredths);
    }
    constexpr Points operator-(Points other) const {
        return Points(m_hundredths - other.m_hundredths);
    }
    constexpr Points operator-() const { return Points(-m_hundredths); }
    constexpr Points operator*(qint64 factor) const { return Points(m_hundredths * factor); }
    constexpr Points& operator+=(Points other) {
        m_hundredths += other.m_hundredths;
        return *this;
    }
    constexpr Points& operator-=(Points other) {
        m_hundredths -= other.m_hundredths;
        return *this;
    }
    constexpr auto operator<=>(const Points&) const = default;

private:
    constexpr explicit Points(qint64 hundredths) : m_hundredths(hundredths) {}
    qint64 m_hundredths = 0;
};

}  // namespace velmora
