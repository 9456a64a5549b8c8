#pragma once

// Shared pieces of the view tests: one realistic offscreen screen, item lookup by name, presses
// delivered through the stage as a real mouse would, and grabs.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsObject>
#include <QImage>
#include <QStandardPaths>
#include <QTest>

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

}  // namespace velmora::test

// QTEST_MAIN with the terminal's screen in place before the application starts.
#define VELMORA_GUI_TEST_MAIN(TestClass)         \
    int main(int argc, char** argv) {            \
        velmora::test::useTerminalScreen();      \
        QApplication app(argc, argv);            \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        TestClass test;                          \
        QTEST_SET_MAIN_SOURCE_PATH               \
        return QTest::qExec(&test, argc, argv);  \
    }
