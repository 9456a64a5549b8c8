#pragma once

// The reference every paint and start-up figure is measured against: a bare Qt program of the
// terminal's shape. A full-screen graphics view over the 1366 x 768 canvas with a gradient
// background, 10 SVG items (cached at device size, as QGraphicsSvgItem offers) and 20 texts, and a
// wheel-sized picture that turns the plain way (a pixmap item with smooth transformation).
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>

namespace velmora::bench {

class BareStage {
public:
    BareStage();
    BareStage(const BareStage&) = delete;
    BareStage& operator=(const BareStage&) = delete;

    QGraphicsView& view() { return m_view; }
    // The turning picture, 500 units across, centred on the canvas's wheel position.
    QGraphicsPixmapItem& wheel() { return *m_wheel; }
    // Lays the view over the screen as a full-screen kiosk window would.
    void showOnScreen();

private:
    QGraphicsScene m_scene;
    QGraphicsView m_view;
    QGraphicsPixmapItem* m_wheel = nullptr;
};

}  // namespace velmora::bench
