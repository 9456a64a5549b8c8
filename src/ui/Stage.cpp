#include "ui/Stage.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include "ui/ArtworkCache.h"
#include "ui/Theme.h"

namespace velmora {

Stage::Stage(Mode mode, QWidget* parent) : QGraphicsView(parent), m_mode(mode) {
    // The raster engine splits any fill, blend or glyph run taller than about a hundred rows
    // across the global thread pool and waits for the parts. For a stage's items the hand-offs
    // cost more in thread switches than the split saves: with one worker a spin frame took a
    // third of the CPU it took with one per core (bench/paint). The terminal runs nothing else
    // on that pool.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    m_scene.setSceneRect(0, 0, theme::kCanvasWidth, theme::kCanvasHeight);
    m_scene.setItemIndexMethod(QGraphicsScene::NoIndex);  // few items, many of them moving
    m_scene.setBackgroundBrush(theme::backgroundDeep());
    setScene(&m_scene);

    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    // No smooth pixmap transform for the whole stage: under it the raster engine filters even a
    // pixmap copied pixel for pixel (every cached item's blit), row by row on its thread pool.
    // What is drawn scaled or turned asks for filtering itself.
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setOptimizationFlag(QGraphicsView::DontAdjustForAntialiasing);
    // Every screen covers the canvas with its opaque backdrop: the viewport need not be cleared
    // to its palette first (a full-screen fill on every full repaint).
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // No menus: right presses still reach the scene as presses, but never as menu requests.
    setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    setWindowTitle(QStringLiteral("Velmora Terminal"));
    setMinimumSize(320, 180);
    fitCanvas();
}

QTransform Stage::canvasTransform(const QSize& viewport) {
    return QTransform::fromScale(qreal(viewport.width()) / theme::kCanvasWidth,
                                 qreal(viewport.height()) / theme::kCanvasHeight);
}

void Stage::fitCanvas() {
    setTransform(canvasTransform(viewport()->size()));
    // With the scene exactly the viewport's size, no scrolling offset may remain.
    centerOn(QPointF(theme::kCanvasWidth / 2.0, theme::kCanvasHeight / 2.0));
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void Stage::addOpaqueCover(QGraphicsObject* cover) {
    m_opaqueCovers.append(cover);
}

void Stage::drawBackground(QPainter* painter, const QRectF& rect) {
    // A full-screen fill that the screen's backdrop would paint over at once.
    for (const QPointer<QGraphicsObject>& cover : std::as_const(m_opaqueCovers)) {
        if (cover && cover->isVisible() && cover->scene() == &m_scene)
            return;
    }
    QGraphicsView::drawBackground(painter, rect);
}

void Stage::keepOnlyArtworkDrawnNext() {
    m_artworkPeriod = ArtworkCache::shared().startUsePeriod();
}

void Stage::paintEvent(QPaintEvent* event) {
    QGraphicsView::paintEvent(event);
    // A frame of the whole viewport has looked up every artwork the shown screen draws (a cached
    // item's look is made again at its screen's showing, so it looks its artwork up too).
    if (m_artworkPeriod && (QRegion(viewport()->rect()) - event->region()).isEmpty()) {
        ArtworkCache::shared().dropUnusedSince(*m_artworkPeriod);
        m_artworkPeriod.reset();
    }
}

void Stage::present() {
    if (m_mode == Mode::Windowed) {
        if (!m_presented)
            resize(theme::kCanvasWidth, theme::kCanvasHeight);
        m_presented = true;
        showNormal();
        return;
    }
    m_presented = true;
    QScreen* target = screen() ? screen() : QGuiApplication::primaryScreen();
    if (target)
        setGeometry(target->geometry());
    showFullScreen();
}

void Stage::minimise() {
    showMinimized();
}

void Stage::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    fitCanvas();
}

void Stage::changeEvent(QEvent* event) {
    QGraphicsView::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Restored after a minimise, or un-maximised by a window manager. Reported a turn later,
    // since the window system is still applying the state it just announced.
    // One report per return, however many state events the window system sends for it.
    if (isNormalState() && !m_restorePending) {
        m_restorePending = true;
        QTimer::singleShot(0, this, [this] {
            m_restorePending = false;
            if (isNormalState())
                emit restoredToNormal();
        });
    }
}

bool Stage::isNormalState() const {
    return (windowState() & (Qt::WindowMinimized | Qt::WindowFullScreen | Qt::WindowMaximized)) ==
           0;
}

void Stage::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

}  // namespace velmora
