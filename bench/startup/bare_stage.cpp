// The reference program: a full-screen graphics view over a 1366 x 768 canvas with 40 items.
#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QScreen>

#include "StartupProbe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QGraphicsScene scene(0, 0, 1366, 768);
    scene.setBackgroundBrush(QColor(0x0B, 0x14, 0x26));
    for (int i = 0; i < 40; ++i) {
        const int x = 24 + (i % 8) * 164, y = 24 + (i / 8) * 144;
        auto* box =
            scene.addRect(x, y, 148, 128, QPen(QColor(0x2C, 0x3E, 0x66)), QColor(0x15, 0x22, 0x3F));
        auto* text = scene.addSimpleText(QString::number(i + 1));
        text->setBrush(QColor(0xF5, 0xF7, 0xFA));
        text->setPos(x + 12, y + 12);
        Q_UNUSED(box);
    }
    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QRect screen = view.screen()->geometry();
    view.setTransform(QTransform::fromScale(screen.width() / 1366.0, screen.height() / 768.0));
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.setGeometry(screen);
    velmora::StartupProbe::installOn(view.viewport());
    view.showFullScreen();
    return app.exec();
}
