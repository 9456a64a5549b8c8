#pragma once

// Shared pieces of the view tests: one realistic offscreen screen, item lookup by name, presses
// delivered through the stage as a real mouse would, and grabs.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTextItem>
#include <climits>
#include <cmath>

#include "ui/ControlItem.h"
#include "ui/Motion.h"
#include "ui/Stage.h"

namespace velmora::test {

// The offscreen platform gives an 800 x 800 screen unless told otherwise; the terminal's target
// is one 1366 x 768 screen.
inline void useTerminalScreen() {
    const QString path = QDir::tempPath() + QStringLiteral("/velmora-gui-screen-") +
                         QString::number(QCoreApplication::applicationPid()) +
                         QStringLiteral(".json");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(R"({"screens": [{"name": "terminal", "x": 0, "y": 0, "width": 1366,
                       "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + path.toLocal8Bit());
}

// The first descendant of root (or root itself) of type T with this object name.
template <typename T>
T* findItem(QGraphicsItem* root, const QString& name) {
    if (auto* object = root->toGraphicsObject()) {
        if (auto* typed = qobject_cast<T*>(object); typed && object->objectName() == name)
            return typed;
    }
    const auto children = root->childItems();
    for (QGraphicsItem* child : children) {
        if (T* found = findItem<T>(child, name))
            return found;
    }
    return nullptr;
}

// Where an item's centre lands in the stage's viewport.
inline QPoint viewPointOf(Stage& stage, QGraphicsItem* item) {
    return stage.mapFromScene(item->mapToScene(item->boundingRect().center()));
}

inline void clickOn(Stage& stage, QGraphicsItem* item, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(stage.viewport(), button, Qt::NoModifier, viewPointOf(stage, item));
}

// True when every pixel is the same colour.
inline bool isBlank(const QImage& image) {
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

// The stage as painted; kept as a PNG when VELMORA_GRAB_DIR names a folder, for looking at.
inline QImage grabStage(Stage& stage, const QString& name) {
    QApplication::processEvents();
    const QImage image = stage.grab().toImage();
    const QString dir = qEnvironmentVariable("VELMORA_GRAB_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    return image;
}

// A text as it was drawn: its words and its height on the canvas.
struct DrawnText {
    QString text;
    qreal pixelSize = 0;
};

// Pixels of the image inside rect whose colour is near the given one: the sum of the channels'
// differences under tolerance.
inline int pixelsNear(const QImage& image, const QRect& rect, const QColor& colour,
                      int tolerance = 48) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - colour.red()) + qAbs(pixel.green() - colour.green()) +
                    qAbs(pixel.blue() - colour.blue()) <
                tolerance)
                ++count;
        }
    }
    return count;
}

// Every text a scene draws over rect, at the size it lands on the canvas (items' scales
// included), whether an item paints it or a proxied widget does. With roots named, only what
// they and their descendants draw.
inline QList<DrawnText> textsDrawn(QGraphicsScene& scene, const QRectF& rect,
                                   const QList<QGraphicsItem*>& roots = {}) {
    class Recorder final : public QPaintEngine {
    public:
        Recorder() : QPaintEngine(AllFeatures) {}
        QList<DrawnText> texts;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override {
            const QFont font = item.font();
            const qreal size =
                font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
            const QTransform transform = painter()->combinedTransform();
            const qreal scale = std::sqrt(std::abs(transform.determinant()));
            texts.append({item.text(), size * scale});
        }
        Type type() const override { return User; }
    };
    class Device final : public QPaintDevice {
    public:
        explicit Device(QSize size) : m_size(size) {}
        Recorder recorder;
        QPaintEngine* paintEngine() const override { return const_cast<Recorder*>(&recorder); }

    protected:
        int metric(PaintDeviceMetric metric) const override {
            switch (metric) {
                case PdmWidth:
                case PdmWidthMM:
                    return m_size.width();
                case PdmHeight:
                case PdmHeightMM:
                    return m_size.height();
                case PdmDpiX:
                case PdmDpiY:
                case PdmPhysicalDpiX:
                case PdmPhysicalDpiY:
                    return 96;
                case PdmDepth:
                    return 32;
                case PdmNumColors:
                    return INT_MAX;
                case PdmDevicePixelRatio:
                    return 1;
                case PdmDevicePixelRatioScaled:
                    return int(devicePixelRatioFScale());
            }
            return 0;
        }

    private:
        QSize m_size;
    };
    // Everything beside the roots' branches goes out of sight while they are drawn.
    QList<QGraphicsItem*> hidden;
    if (!roots.isEmpty()) {
        const auto related = [&roots](QGraphicsItem* item) {
            for (QGraphicsItem* root : roots) {
                if (item == root || root->isAncestorOf(item) || item->isAncestorOf(root))
                    return true;
            }
            return false;
        };
        const QList<QGraphicsItem*> items = scene.items();
        for (QGraphicsItem* item : items) {
            if (item->isVisible() && !related(item) &&
                (!item->parentItem() || related(item->parentItem())))
                hidden.append(item);
        }
        for (QGraphicsItem* item : std::as_const(hidden))
            item->setVisible(false);
    }
    // An item's cache would hand the recorder a pixmap instead of the texts it holds.
    QList<std::pair<QGraphicsItem*, QGraphicsItem::CacheMode>> cached;
    const QList<QGraphicsItem*> all = scene.items();
    for (QGraphicsItem* item : all) {
        if (item->cacheMode() != QGraphicsItem::NoCache) {
            cached.append({item, item->cacheMode()});
            item->setCacheMode(QGraphicsItem::NoCache);
        }
    }
    Device device(rect.size().toSize());
    {
        QPainter painter(&device);
        scene.render(&painter, QRectF(QPointF(0, 0), rect.size()), rect);
    }
    for (const auto& [item, mode] : std::as_const(cached))
        item->setCacheMode(mode);
    for (QGraphicsItem* item : std::as_const(hidden))
        item->setVisible(true);
    return device.recorder.texts;
}

// The texts of a scene drawn below the smallest size on the stage, as "size: text" lines.
inline QStringList textsBelow(QGraphicsScene& scene, const QRectF& rect, qreal smallest,
                              const QList<QGraphicsItem*>& roots = {}) {
    QStringList small;
    const QList<DrawnText> texts = textsDrawn(scene, rect, roots);
    for (const DrawnText& text : texts) {
        if (text.pixelSize < smallest - 0.01 && !text.text.trimmed().isEmpty())
            small.append(QString::number(text.pixelSize) + QStringLiteral(": ") + text.text);
    }
    return small;
}

// Lets queued work run (scene updates, deferred deletions) in place of waiting for looks to settle:
// with the motion scale at 0, every fade has ended by the time it has started.
inline void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The view tests hold a long press for this long, not the terminal's 600 ms.
inline constexpr std::chrono::milliseconds kTestLongPress{40};

// Holds a left press on the control until its long press has run, then lets go.
inline void longPressOn(Stage& stage, ControlItem* control) {
    QVERIFY(control);
    QSignalSpy ran(control, &ControlItem::secondPressed);
    const QPoint at = viewPointOf(stage, control);
    QTest::mousePress(stage.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTRY_COMPARE(ran.count(), 1);
    QTest::mouseRelease(stage.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

}  // namespace velmora::test

// QTEST_MAIN with the terminal's screen in place before the application starts, long presses
// shortened to kTestLongPress, and every fade and hold of the views ending at once.
#define VELMORA_GUI_TEST_MAIN(TestClass)                                           \
    int main(int argc, char** argv) {                                              \
        velmora::test::useTerminalScreen();                                        \
        QApplication app(argc, argv);                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                   \
        velmora::ControlItem::setLongPressDuration(velmora::test::kTestLongPress); \
        velmora::motion::setScale(0);                                              \
        TestClass test;                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                 \
        return QTest::qExec(&test, argc, argv);                                    \
    }
