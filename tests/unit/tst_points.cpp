/*
 * Checks how velmora::Points turns JSON values and doubles into a count of hundredths, writes that
 * count back as text, and adds, subtracts and compares amounts. The table tests come in pairs: a
 * _data method declares typed columns and rows, and Qt Test runs the method of the same name once
 * per row. QFETCH finds a column by name, so a column's name and type must match in both halves.
 * The last two tests have no table and state their amounts directly.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <cmath>
#include <limits>

#include "base/Points.h"

using velmora::Points;

class TestPoints : public QObject {
    Q_OBJECT

private slots:
    void fromJson_data();
    void fromJson();
    void fromDoubleRoundsHalfAwayFromZero_data();
    void fromDoubleRoundsHalfAwayFromZero();
    void toFixed_data();
    void toFixed();
    void toShortest_data();
    void toShortest();
    void manySmallChipsSumExactly();
    void arithmeticAndOrder();
};

// Rows with valid set to false carry 0 as a filler, because fromJson() compares the amount only
// when a value is expected.
void TestPoints::fromJson_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("hundredths");

    QTest::newRow("whole number") << QJsonValue(150) << true << qint64(15000);
    QTest::newRow("decimal number") << QJsonValue(12.5) << true << qint64(1250);
    QTest::newRow("negative number") << QJsonValue(-3.25) << true << qint64(-325);
    QTest::newRow("zero") << QJsonValue(0) << true << qint64(0);
    QTest::newRow("numeric text") << QJsonValue(QStringLiteral("12.5")) << true << qint64(1250);
    QTest::newRow("text with blanks") << QJsonValue(QStringLiteral(" 7 ")) << true << qint64(700);
    QTest::newRow("negative text") << QJsonValue(QStringLiteral("-0.05")) << true << qint64(-5);
    QTest::newRow("third decimal rounds") << QJsonValue(0.125) << true << qint64(13);
    // 9.0e13 points are 9.0e15 hundredths, just below 2^53 (about 9.007e15), the limit up to which
    // a double holds every whole number exactly.
    QTest::newRow("largest exact amount") << QJsonValue(9.0e13) << true << qint64(9.0e15);

    QTest::newRow("empty text") << QJsonValue(QString()) << false << qint64(0);
    // The whole text has to be a number; a leading 12 is not enough.
    QTest::newRow("garbage text") << QJsonValue(QStringLiteral("12 points")) << false << qint64(0);
    QTest::newRow("letters") << QJsonValue(QStringLiteral("abc")) << false << qint64(0);
    QTest::newRow("nan text") << QJsonValue(QStringLiteral("nan")) << false << qint64(0);
    QTest::newRow("infinity text") << QJsonValue(QStringLiteral("inf")) << false << qint64(0);
    QTest::newRow("huge number") << QJsonValue(1e300) << false << qint64(0);
    // 1e17 points would be 1e19 hundredths, above the qint64 maximum of about 9.22e18.
    QTest::newRow("huge text") << QJsonValue(QStringLiteral("1e17")) << false << qint64(0);
    QTest::newRow("nan number") << QJsonValue(std::numeric_limits<double>::quiet_NaN()) << false
                                << qint64(0);
    QTest::newRow("boolean") << QJsonValue(true) << false << qint64(0);
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false << qint64(0);
    // QJsonObject returns Undefined for a key it lacks, so a missing amount stays distinct from an
    // amount of zero.
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false << qint64(0);
    QTest::newRow("array") << QJsonValue(QJsonArray{1, 2}) << false << qint64(0);
    QTest::newRow("object") << QJsonValue(QJsonObject{{QStringLiteral("a"), 1}}) << false
                            << qint64(0);
}

void TestPoints::fromJson() {
    QFETCH(QJsonValue, value);
    QFETCH(bool, valid);
    QFETCH(qint64, hundredths);

    const std::optional<Points> points = Points::fromJson(value);
    // QCOMPARE returns from the method on failure, so the amount below is never read from an empty
    // optional.
    QCOMPARE(points.has_value(), valid);
    if (valid)
        QCOMPARE(points->hundredths(), hundredths);
}

void TestPoints::fromDoubleRoundsHalfAwayFromZero_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("hundredths");

    QTest::newRow("exact half up") << 0.125 << qint64(13);
    // Half of a hundredth moves away from zero on both sides: -12.5 becomes -13, not -12.
    QTest::newRow("exact half, negative") << -0.125 << qint64(-13);
    QTest::newRow("below half") << 0.124 << qint64(12);
    QTest::newRow("above half") << 0.126 << qint64(13);
    // These decimals sit just under the half as doubles; the amount written is what counts.
    QTest::newRow("1.005") << 1.005 << qint64(101);
    QTest::newRow("0.285") << 0.285 << qint64(29);
    QTest::newRow("-1.255") << -1.255 << qint64(-126);
    QTest::newRow("smallest half") << 0.005 << qint64(1);
    // 0.4999 of a hundredth must still go down, so any allowance for doubles just under the half
    // has to be far narrower than 0.0001 of a hundredth.
    QTest::newRow("below smallest half") << 0.004999 << qint64(0);
    QTest::newRow("tenth") << 0.1 << qint64(10);
    // 12345678999 hundredths do not fit in 32 bits, so a narrower step in the conversion would
    // show here.
    QTest::newRow("large amount") << 123456789.99 << qint64(12345678999);
}

void TestPoints::fromDoubleRoundsHalfAwayFromZero() {
    QFETCH(double, value);
    QFETCH(qint64, hundredths);
    QCOMPARE(Points::fromDouble(value).hundredths(), hundredths);
}

void TestPoints::toFixed_data() {
    QTest::addColumn<qint64>("hundredths");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    QTest::newRow("0 decimals, whole") << qint64(15000) << 0 << QStringLiteral("150");
    QTest::newRow("0 decimals, half rounds up") << qint64(1250) << 0 << QStringLiteral("13");
    QTest::newRow("0 decimals, below half") << qint64(1249) << 0 << QStringLiteral("12");
    QTest::newRow("0 decimals, negative half") << qint64(-1250) << 0 << QStringLiteral("-13");
    QTest::newRow("0 decimals, negative below half") << qint64(-1249) << 0 << QStringLiteral("-12");
    // -0.49 rounds to zero, and the text must then drop the minus sign instead of reading "-0".
    QTest::newRow("0 decimals, small negative is 0") << qint64(-49) << 0 << QStringLiteral("0");
    QTest::newRow("0 decimals, zero") << qint64(0) << 0 << QStringLiteral("0");
    QTest::newRow("2 decimals") << qint64(1250) << 2 << QStringLiteral("12.50");
    QTest::newRow("2 decimals, zero") << qint64(0) << 2 << QStringLiteral("0.00");
    QTest::newRow("2 decimals, cents") << qint64(5) << 2 << QStringLiteral("0.05");
    // -5 / 100 is 0 in integer division, which loses the sign, so the minus has to come from the
    // amount itself.
    QTest::newRow("2 decimals, negative cents") << qint64(-5) << 2 << QStringLiteral("-0.05");
    QTest::newRow("2 decimals, negative") << qint64(-123456) << 2 << QStringLiteral("-1234.56");
}

void TestPoints::toFixed() {
    QFETCH(qint64, hundredths);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(Points::fromHundredths(hundredths).toFixed(decimals), text);
}

void TestPoints::toShortest_data() {
    QTest::addColumn<qint64>("hundredths");
    QTest::addColumn<QString>("text");

    // Only zeros after the decimal point may go: 15000 gives "150", not "15".
    QTest::newRow("whole") << qint64(15000) << QStringLiteral("150");
    QTest::newRow("one decimal") << qint64(1250) << QStringLiteral("12.5");
    QTest::newRow("two decimals") << qint64(-325) << QStringLiteral("-3.25");
    QTest::newRow("tenth") << qint64(10) << QStringLiteral("0.1");
    QTest::newRow("cents") << qint64(5) << QStringLiteral("0.05");
    QTest::newRow("negative half") << qint64(-50) << QStringLiteral("-0.5");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("0");
}

void TestPoints::toShortest() {
    QFETCH(qint64, hundredths);
    QFETCH(QString, text);
    QCOMPARE(Points::fromHundredths(hundredths).toShortest(), text);
}

// Ten thousand chips of 10 hundredths make 100000 hundredths, exactly 1000 points, while the same
// sum in doubles drifts.
void TestPoints::manySmallChipsSumExactly() {
    const Points chip = Points::fromDouble(0.1);
    Points sum;
    double drifting = 0.0;
    for (int i = 0; i < 10000; ++i) {
        sum += chip;
        drifting += 0.1;
    }
    QCOMPARE(sum, Points::whole(1000));
    QVERIFY(drifting != 1000.0);  // why the amounts are not doubles

    // Taking the chips back off leaves exactly nothing, so a balance never refuses its last chip.
    Points balance = Points::whole(1000);
    for (int i = 0; i < 10000; ++i)
        balance -= chip;
    QCOMPARE(balance, Points());
    // In hundredths this is 30 - 10 * 3 = 0; in doubles 0.3 - 0.1 * 3 leaves a tiny remainder.
    QVERIFY(Points::fromDouble(0.3) - Points::fromDouble(0.1) * 3 == Points());
}

void TestPoints::arithmeticAndOrder() {
    QCOMPARE(Points::whole(5) + Points::fromHundredths(50), Points::fromHundredths(550));
    QCOMPARE(-Points::whole(2), Points::fromHundredths(-200));
    QVERIFY(Points::fromHundredths(999) < Points::whole(10));
    // Both sides are 1000 hundredths, so this covers the equal case of >=.
    QVERIFY(Points::whole(10) >= Points::fromDouble(10.0));
    QCOMPARE(Points::fromHundredths(1250).toDouble(), 12.5);
}

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestPoints)
#include "tst_points.moc"
