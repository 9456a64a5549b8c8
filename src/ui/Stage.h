#pragma once

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <optional>

namespace velmora {

// The terminal's one window: a view over the fixed design canvas, stretched to fill the window
// exactly (aspect not kept, top-left aligned), with no scroll bars, frame or context menus.
// In kiosk mode it covers the screen; it reports every return to the normal state, so the owner
// can put it back to full screen.
class Stage : public QGraphicsView {
    Q_OBJECT
public:
    enum class Mode {
        Kiosk,     // full screen on the window's screen
        Windowed,  // a normal 1366 x 768 window, for development
    };

    explicit Stage(Mode mode = Mode::Kiosk, QWidget* parent = nullptr);

    QGraphicsScene* stageScene() { return &m_scene; }
    Mode mode() const { return m_mode; }

    // Shows the window in its mode; in kiosk mode it takes the screen's geometry first, since a
    // kiosk without a window manager otherwise keeps the window at its old size.
    void present();
    void minimise();

    // An item that covers the whole canvas opaquely while it is shown (a screen over its
    // backdrop): while one is shown, the stage's own background is not filled beneath it.
    void addOpaqueCover(QGraphicsObject* cover);

    // After the next frame that paints the whole viewport, only the artwork drawn since this
    // call stays cached: called as another screen is shown, so the artwork of the screens left
    // does not stay in memory beside the shown one's.
    void keepOnlyArtworkDrawnNext();

    // The transform that maps the canvas onto a viewport of this size.
    static QTransform canvasTransform(const QSize& viewport);

signals:
    // The window's state changed back to normal (restored after a minimise, say). In kiosk mode
    // the terminal answers by presenting itself full screen again.
    void restoredToNormal();

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void fitCanvas();
    bool isNormalState() const;

    QGraphicsScene m_scene;
    QList<QPointer<QGraphicsObject>> m_opaqueCovers;
    Mode m_mode;
    bool m_presented = false;
    bool m_restorePending = false;
    std::optional<quint64>
        m_artworkPeriod;  // set until the frame that keepOnlyArtworkDrawnNext() awaits
};

}  // namespace velmora
