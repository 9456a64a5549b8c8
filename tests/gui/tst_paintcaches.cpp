// The caches that keep repaints cheap: a look drawn once per state and size must paint what the
// look itself paints; animated artwork must not add a rendering per frame; the artwork cache
// keeps to its cap, dropping the least recently drawn first.
#include <QPainter>
#include <QTest>

#include "GuiTestSupport.h"
#include "ui/ArtworkCache.h"
#include "ui/ArtworkItem.h"
#include "ui/LookCache.h"

using namespace velmora;
using namespace velmora::test;

namespace {

QImage canvas() {
    QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x0B, 0x14, 0x26));
    return image;
}

// A look with antialiased edges and a gradient, as a button's or a panel's.
void paintSample(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 40);
    fill.setColorAt(0, QColor(0xF5, 0xC5, 0x42));
    fill.setColorAt(1, QColor(0xB0, 0x80, 0x10));
    painter->setBrush(fill);
    painter->setPen(QPen(QColor(255, 255, 255, 120), 2));
    painter->drawRoundedRect(QRectF(2, 2, 76, 36), 8, 8);
}

// The largest difference of any channel of any pixel: blending a look onto a pixmap and then onto
// the screen rounds differently from blending it onto the screen at once, by a step or two.
int maxDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return worst;
}

}  // namespace

class TestPaintCaches : public QObject {
    Q_OBJECT
private slots:
    void cachedLookPaintsTheLook_data();
    void cachedLookPaintsTheLook();
    void cachedLookIsDrawnOncePerStateAndSize();
    void animatedArtworkIsRenderedOnce();
    void turnedArtworkKeepsItsPixmap();
    void artworkCacheDropsTheLeastRecentlyDrawn();
};

void TestPaintCaches::cachedLookPaintsTheLook_data() {
    QTest::addColumn<QTransform>("transform");
    QTest::newRow("whole pixels") << QTransform::fromTranslate(20, 30);
    QTest::newRow("a quarter pixel in") << QTransform::fromTranslate(20.25, 30.5);
    QTest::newRow("stretched stage")
        << (QTransform::fromScale(1.25, 0.75) * QTransform::fromTranslate(10, 12));
    QTest::newRow("turned") << (QTransform().rotate(12) * QTransform::fromTranslate(60, 10));
}

void TestPaintCaches::cachedLookPaintsTheLook() {
    QFETCH(QTransform, transform);
    QImage direct = canvas();
    {
        QPainter painter(&direct);
        painter.setWorldTransform(transform);
        paintSample(&painter);
    }
    QImage cached = canvas();
    for (int i = 0; i < 2; ++i) {  // the first paint fills the cache, the second blits it
        cached = canvas();
        QPainter painter(&cached);
        painter.setWorldTransform(transform);
        paintCachedLook(&painter, QRectF(0, 0, 80, 40), QStringLiteral("sample"), paintSample);
    }
    QVERIFY2(maxDifference(cached, direct) <= 3,
             qPrintable(QString::number(maxDifference(cached, direct))));
}

void TestPaintCaches::cachedLookIsDrawnOncePerStateAndSize() {
    int draws = 0;
    const auto look = [&draws](QPainter* painter) {
        ++draws;
        paintSample(painter);
    };
    QImage image = canvas();
    QPainter painter(&image);
    painter.translate(5, 5);
    for (int i = 0; i < 3; ++i)
        paintCachedLook(&painter, QRectF(0, 0, 80, 40), QStringLiteral("once:lit"), look);
    QCOMPARE(draws, 1);
    paintCachedLook(&painter, QRectF(0, 0, 80, 40), QStringLiteral("once:unlit"), look);
    QCOMPARE(draws, 2);  // another state
    paintCachedLook(&painter, QRectF(0, 0, 90, 40), QStringLiteral("once:lit"), look);
    QCOMPARE(draws, 3);  // another size
    painter.rotate(30);
    paintCachedLook(&painter, QRectF(0, 0, 80, 40), QStringLiteral("once:lit"), look);
    paintCachedLook(&painter, QRectF(0, 0, 80, 40), QStringLiteral("once:lit"), look);
    QCOMPARE(draws, 5);  // a turned painter draws the look itself
}

void TestPaintCaches::animatedArtworkIsRenderedOnce() {
    const QString art = QStringLiteral(":/assets/wheel/centre-result.svg");
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.scale(1366.0 / 1280, 768.0 / 720);  // a stage stretched to its screen
    const QRectF rect(-84, -84, 168, 168);
    paintAnimatedArtwork(&painter, art, QString(), rect, QSizeF(1, 1));
    const int renders = ArtworkCache::shared().renderCount();
    // A pop from 0.6 past 1 and back, and a squeeze along one axis, at frame-time steps.
    for (qreal s = 0.6; s < 1.08; s += 0.0137) {
        painter.save();
        painter.translate(200, 200);
        painter.scale(s, s);
        paintAnimatedArtwork(&painter, art, QString(), rect, QSizeF(s, s));
        painter.scale(1 / s, 1);
        paintAnimatedArtwork(&painter, art, QString(), rect, QSizeF(1, s));
        painter.restore();
    }
    QCOMPARE(ArtworkCache::shared().renderCount(), renders);
}

void TestPaintCaches::turnedArtworkKeepsItsPixmap() {
    const QString art = QStringLiteral(":/assets/games/wheel.svg");
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.translate(150, 150);
    paintArtwork(&painter, art, QString(), QRectF(-60, -60, 120, 120));
    const int renders = ArtworkCache::shared().renderCount();
    for (int degrees = 1; degrees < 360; degrees += 7) {
        painter.save();
        painter.rotate(degrees);
        paintArtwork(&painter, art, QString(), QRectF(-60, -60, 120, 120));
        painter.restore();
    }
    QCOMPARE(ArtworkCache::shared().renderCount(), renders);
}

void TestPaintCaches::artworkCacheDropsTheLeastRecentlyDrawn() {
    // About 15 kB a pixmap: room for four.
    ArtworkCache cache(70);
    const QString art = QStringLiteral(":/assets/games/wheel.svg");
    const auto draw = [&](int width) { return cache.pixmap(art, QString(), QSize(width, 64)); };
    QVERIFY(!draw(64).isNull());
    draw(60);
    draw(61);
    draw(62);
    QCOMPARE(cache.renderCount(), 4);
    draw(64);  // drawn again: now the most recent
    QCOMPARE(cache.renderCount(), 4);
    draw(63);  // a fifth: the least recently drawn (60) makes room
    QCOMPARE(cache.renderCount(), 5);
    QVERIFY(cache.kilobytes() <= 70);
    draw(64);
    QCOMPARE(cache.renderCount(), 5);
    draw(60);
    QCOMPARE(cache.renderCount(), 6);
}

VELMORA_GUI_TEST_MAIN(TestPaintCaches)
#include "tst_paintcaches.moc"
