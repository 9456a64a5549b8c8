// What keeps repaints cheap: a pixmap turned in strips, or split along the rectangles of its clip,
// must paint what one draw paints; animated artwork must not add a rendering per frame; prepared
// artwork is kept once; the artwork cache keeps to its cap, dropping the least recently drawn
// first.
#include <QPainter>
#include <QTest>
#include <cmath>

#include "GuiTestSupport.h"
#include "app/ui/GameCardItem.h"
#include "ui/ArtworkCache.h"
#include "ui/ArtworkItem.h"

using namespace velmora;
using namespace velmora::test;

namespace {

QImage canvas(int width = 200, int height = 120) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x0B, 0x14, 0x26));
    return image;
}

// A pixmap with a look of its own in every pixel: gradients both ways and a transparent margin,
// as turning artwork has.
QPixmap samplePixmap() {
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient across(0, 0, 120, 0);
    across.setColorAt(0, QColor(0xF5, 0xC5, 0x42));
    across.setColorAt(1, QColor(0x15, 0x80, 0x3D));
    painter.setBrush(across);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 3));
    painter.drawEllipse(QRectF(4, 4, 112, 112));
    painter.setPen(QPen(QColor(0xB9, 0x1C, 0x1C), 5));
    for (int i = 0; i < 6; ++i)
        painter.drawLine(QPointF(60, 60), QPointF(60 + 50 * std::cos(i), 60 + 50 * std::sin(i)));
    return QPixmap::fromImage(image);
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

// What clips a draw: nothing, the painter's own clip, or a widget's paint event (the engine's).
enum class ClipBy { Nothing, Painter, PaintEvent };

}  // namespace

class TestPaintCaches : public QObject {
    Q_OBJECT
private slots:
    void transformedPixmapPaintsAsOneDraw_data();
    void transformedPixmapPaintsAsOneDraw();
    void drawsUnderAClipRegionKeepToIt_data();
    void drawsUnderAClipRegionKeepToIt();
    void preparedArtworkIsKeptOnce();
    void animatedArtworkIsRenderedOnce();
    void turnedArtworkKeepsItsPixmap();
    void artworkCacheDropsTheLeastRecentlyDrawn();
    void lookFromItsEndsPaintsAsDrawnWhole_data();
    void lookFromItsEndsPaintsAsDrawnWhole();
};

void TestPaintCaches::transformedPixmapPaintsAsOneDraw_data() {
    QTest::addColumn<QTransform>("transform");
    QTest::newRow("turned") << (QTransform::fromTranslate(100, 100).rotate(33));
    QTest::newRow("turned a fraction off the pixel")
        << (QTransform::fromTranslate(100.3, 99.6).rotate(-171.5));
    QTest::newRow("stretched stage")
        << (QTransform::fromScale(1.25, 0.75) * QTransform::fromTranslate(30.5, 12));
    QTest::newRow("enlarged past the strip height")
        << (QTransform::fromTranslate(100, 100).rotate(5).scale(1.6, 1.6));
}

// The strips a turned pixmap is drawn in must join without a seam: the result is the one filtered
// draw's, up to the edge that the strips leave unantialiased.
void TestPaintCaches::transformedPixmapPaintsAsOneDraw() {
    QFETCH(QTransform, transform);
    const QPixmap pixmap = samplePixmap();
    const QRectF target(-60, -60, 120, 120);
    QImage once = canvas(200, 200);
    {
        QPainter painter(&once);
        painter.setWorldTransform(transform);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
    }
    QImage strips = canvas(200, 200);
    {
        QPainter painter(&strips);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setWorldTransform(transform);
        paintTransformedPixmap(&painter, target, pixmap);
    }
    QVERIFY2(maxDifference(strips, once) <= 2,
             qPrintable(QString::number(maxDifference(strips, once))));
}

void TestPaintCaches::drawsUnderAClipRegionKeepToIt_data() {
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<ClipBy>("clipBy");
    // Two rectangles side by side in the same rows, as when the wheel and the history strip are
    // repainted in one frame, and one in rows of its own.
    const QTransform copy = QTransform::fromTranslate(30, 10);
    const QTransform turned = QTransform::fromTranslate(100, 100).rotate(33);
    QTest::newRow("copy, no clip") << copy << ClipBy::Nothing;
    QTest::newRow("copy, painter's region") << copy << ClipBy::Painter;
    QTest::newRow("copy, paint event's region") << copy << ClipBy::PaintEvent;
    QTest::newRow("turned, painter's region") << turned << ClipBy::Painter;
    QTest::newRow("turned, paint event's region") << turned << ClipBy::PaintEvent;
}

// The draws are split along the rectangles of the clip (each a plain copy or one span a row):
// together they paint what one draw under the whole clip paints, and nothing outside it.
void TestPaintCaches::drawsUnderAClipRegionKeepToIt() {
    QFETCH(QTransform, transform);
    QFETCH(ClipBy, clipBy);
    const QPixmap pixmap = samplePixmap();
    const QRegion region =
        QRegion(20, 20, 70, 150) + QRegion(110, 30, 60, 100) + QRegion(0, 180, 200, 9);
    const auto draw = [&](QImage& image, bool split) {
        if (clipBy == ClipBy::PaintEvent)
            image.paintEngine()->setSystemClip(region);
        QPainter painter(&image);
        if (clipBy == ClipBy::Painter)
            painter.setClipRegion(region);
        painter.setWorldTransform(transform);
        const bool copy = transform.type() <= QTransform::TxTranslate;
        if (copy && split) {
            copyPixmapToDevice(&painter, transform.map(QPoint(0, 0)), pixmap);
        } else if (copy) {
            painter.drawPixmap(0, 0, pixmap);
        } else if (split) {
            paintTransformedPixmap(&painter, QRectF(-60, -60, 120, 120), pixmap);
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(QRectF(-60, -60, 120, 120), pixmap, QRectF(pixmap.rect()));
        }
        painter.end();
        image.paintEngine()->setSystemClip(QRegion());
    };
    QImage once = canvas(200, 200);
    draw(once, false);
    QImage split = canvas(200, 200);
    draw(split, true);
    QVERIFY2(maxDifference(split, once) <= 2,
             qPrintable(QString::number(maxDifference(split, once))));
    if (clipBy != ClipBy::Nothing) {
        const QImage untouched = canvas(200, 200);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (!region.contains(QPoint(x, y)))
                    QCOMPARE(split.pixel(x, y), untouched.pixel(x, y));
            }
        }
        QVERIFY(maxDifference(split, untouched) > 0);
    }
}

// Prepared artwork comes back to the cache's own thread and is kept; a draw that asks first renders
// it itself and the late result adds nothing; what does not exist is never kept.
void TestPaintCaches::preparedArtworkIsKeptOnce() {
    ArtworkCache cache;
    const QString art = QStringLiteral(":/assets/wheel/glow.svg");
    const QSize size(123, 123);
    cache.prepare(art, QString(), size);
    QVERIFY(!cache.holds(art, QString(), size));  // kept only on this thread, from its events
    cache.finishPreparing();
    QVERIFY(cache.holds(art, QString(), size));
    QCOMPARE(cache.renderCount(), 1);
    QVERIFY(!cache.pixmap(art, QString(), size).isNull());
    QCOMPARE(cache.renderCount(), 1);

    const QSize other(77, 77);
    cache.prepare(art, QString(), other);
    cache.prepare(art, QString(), other);  // once while on its way
    QCOMPARE(cache.pixmap(art, QString(), other).size(), other);
    cache.finishPreparing();
    QCOMPARE(cache.renderCount(), 2);

    cache.prepare(art, QStringLiteral("no_such_element"), size);
    cache.prepare(QStringLiteral(":/assets/no-such-file.svg"), QString(), size);
    cache.finishPreparing();
    QVERIFY(!cache.holds(art, QStringLiteral("no_such_element"), size));
    QCOMPARE(cache.renderCount(), 2);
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

void TestPaintCaches::lookFromItsEndsPaintsAsDrawnWhole_data() {
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("armed");
    QTest::newRow("at the design size") << 1.0 << false << true;
    QTest::newRow("pressed") << 1.0 << true << true;
    QTest::newRow("not armed") << 1.0 << false << false;
    QTest::newRow("on a larger screen") << 1920.0 / 1366 << false << true;
    QTest::newRow("on a smaller screen, pressed") << 1024.0 / 1366 << true << true;
}

// A game card's body kept as its ends and one column must paint what the whole body kept as one
// pixmap (an item cache) paints, pixel for pixel.
void TestPaintCaches::lookFromItsEndsPaintsAsDrawnWhole() {
    QFETCH(qreal, scale);
    QFETCH(bool, pressed);
    QFETCH(bool, armed);
    const QRectF item(0, 0, 408, 416);
    const QRectF card = pressed ? item.adjusted(2, 2, -2, -2) : item;
    const auto drawWhole = [&](QPainter* painter) {
        GameCardItem::paintBody(painter, card, pressed, armed);
    };
    // The cache keeps a look by key and size: one key for each look.
    const QString key = QStringLiteral("test-card-%1%2").arg(pressed).arg(armed);
    const QTransform t = QTransform::fromScale(scale, scale).translate(24, 200);
    const QRect inner(t.map(item.topLeft()).toPoint(), t.mapRect(item).size().toSize());
    // As an item cache keeps a look: with one device pixel more on every side.
    const QRect device = inner.adjusted(-1, -1, 1, 1);

    QImage whole(device.size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    {
        QPainter painter(&whole);
        painter.translate(1, 1);
        painter.scale(inner.width() / item.width(), inner.height() / item.height());
        drawWhole(&painter);
    }
    QImage expected = canvas(700, 900);
    QPainter(&expected).drawImage(device.topLeft(), whole);

    QImage fromEnds = canvas(700, 900);
    {
        QPainter painter(&fromEnds);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setWorldTransform(t);
        QVERIFY(paintFromEnds(&painter, item, 40, key, drawWhole));
    }
    QCOMPARE(maxDifference(fromEnds, expected), 0);

    // A turned painter is told to draw the look itself.
    QImage turned = canvas();
    QPainter painter(&turned);
    painter.rotate(10);
    QVERIFY(!paintFromEnds(&painter, item, 40, key, drawWhole));
}

VELMORA_GUI_TEST_MAIN(TestPaintCaches)
#include "tst_paintcaches.moc"
