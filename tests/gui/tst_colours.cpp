#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>
#include <cmath>

#include "GuiTestSupport.h"
#include "base/GameProfile.h"
#include "games/ui/ChipItem.h"

using namespace velmora;

// Chips and number tiles told apart by lightness as well as by hue, so that they stay apart for
// operators who do not see red against green: every two chips of a game, and every two tiles that
// sit side by side on the wheel or above each other on the board, differ in relative luminance by a
// contrast ratio of at least 1.4. The colours are read from the artwork as drawn.
class TestColours : public QObject {
    Q_OBJECT
private slots:
    void chipsDifferInLightness_data();
    void chipsDifferInLightness();
    void neighbouringTilesDifferInLightness_data();
    void neighbouringTilesDifferInLightness();
};

namespace {

constexpr double kLeastRatio = 1.4;

double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb rgb) {
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QImage drawn(const QString& file, int size) {
    QSvgRenderer renderer(file);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The chip's face between two of its edge stripes, outside the centre disc, as the games draw it
// (from its artwork, or in code for the values without one).
double chipLuminance(int value) {
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        ChipItem::paintChip(&painter, value, QRectF(0, 0, 200, 200));
    }
    const double angle = 22.5 * M_PI / 180;
    return luminance(image.pixel(int(100 + 80 * std::sin(angle)), int(100 - 80 * std::cos(angle))));
}

// The tile's fill below its top sheen.
double tileLuminance(int number) {
    const QImage image = drawn(QStringLiteral(":/assets/wheel/face-%1.svg").arg(number), 64);
    return luminance(image.pixel(32, 48));
}

void checkApart(double a, double b) {
    QVERIFY2(contrast(a, b) >= kLeastRatio,
             qPrintable(QStringLiteral("luminance %1 against %2: ratio %3")
                            .arg(a, 0, 'f', 3)
                            .arg(b, 0, 'f', 3)
                            .arg(contrast(a, b), 0, 'f', 2)));
}

}  // namespace

void TestColours::chipsDifferInLightness_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // Every two chips that one game offers side by side.
    QSet<QPair<int, int>> pairs;
    for (const GameProfile* profile : GameProfile::all()) {
        const QList<int>& values = profile->chipValues;
        for (int i = 0; i < values.size(); ++i) {
            for (int j = i + 1; j < values.size(); ++j) {
                const QPair<int, int> pair(std::min(values.at(i), values.at(j)),
                                           std::max(values.at(i), values.at(j)));
                if (pairs.contains(pair))
                    continue;
                pairs.insert(pair);
                QTest::addRow("%d and %d", pair.first, pair.second) << pair.first << pair.second;
            }
        }
    }
    QVERIFY(pairs.size() >= 21);
}

void TestColours::chipsDifferInLightness() {
    QFETCH(int, first);
    QFETCH(int, second);
    checkApart(chipLuminance(first), chipLuminance(second));
}

void TestColours::neighbouringTilesDifferInLightness_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // The wheel runs 0 to 9 round its ring; the board holds 0-4 above 5-9.
    for (int n = 0; n < 10; ++n)
        QTest::addRow("%d beside %d on the wheel", n, (n + 1) % 10) << n << (n + 1) % 10;
    for (int n = 0; n < 5; ++n)
        QTest::addRow("%d above %d on the board", n, n + 5) << n << n + 5;
}

void TestColours::neighbouringTilesDifferInLightness() {
    QFETCH(int, first);
    QFETCH(int, second);
    checkApart(tileLuminance(first), tileLuminance(second));
}

VELMORA_GUI_TEST_MAIN(TestColours)
#include "tst_colours.moc"
