/*
 * Gives a screen its canvas-sized root item, which draws nothing itself: the background is its
 * first child, so children added later at the same z value stack above it. When the screen becomes
 * hidden, a walk through its descendants frees their cached pixmaps.
 */
#include "ui/ScreenView.h"

#include "ui/ArtworkItem.h"
#include "ui/IconButtonItem.h"
#include "ui/Theme.h"

namespace velmora {

ScreenView::ScreenView(QGraphicsItem* parent) : QGraphicsObject(parent) {
    setFlag(ItemHasNoContents);
    // At full resolution: one pixmap shared by every screen, copied pixel for pixel on a repaint
    // rather than stretched (a stretch filters a million pixels a frame).
    new ArtworkItem(QStringLiteral(":/assets/backgrounds/stage.svg"), QString(), boundingRect(),
                    this);
}

QRectF ScreenView::boundingRect() const {
    return QRectF(0, 0, theme::kCanvasWidth, theme::kCanvasHeight);
}

// Has to exist because the base class leaves it pure virtual; ItemHasNoContents keeps the scene
// from calling it.
void ScreenView::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

namespace {

// Goes down the whole tree, through uncached items too, since their children may be cached.
// Putting the mode back leaves an empty cache that the next paint fills.
void dropCachedLooks(QGraphicsItem* item) {
    const auto children = item->childItems();
    for (QGraphicsItem* child : children) {
        const QGraphicsItem::CacheMode mode = child->cacheMode();
        if (mode != QGraphicsItem::NoCache) {
            child->setCacheMode(QGraphicsItem::NoCache);  // frees its pixmaps
            child->setCacheMode(mode);
        }
        dropCachedLooks(child);
    }
}

}  // namespace

QVariant ScreenView::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemVisibleHasChanged && !value.toBool())
        dropCachedLooks(this);
    return QGraphicsObject::itemChange(change, value);
}

void ScreenView::addWindowButtons(Action& minimise, Action& close) {
    const qreal top = theme::kMargin;
    const qreal right = theme::kCanvasWidth - theme::kMargin;
    auto* closeButton =
        new IconButtonItem(&close, IconButtonItem::icon(QStringLiteral("close")), 48, this);
    closeButton->setPos(right - 48, top);
    closeButton->setAccent(theme::error());
    closeButton->setObjectName(QStringLiteral("close"));
    auto* minimiseButton =
        new IconButtonItem(&minimise, IconButtonItem::icon(QStringLiteral("minimise")), 48, this);
    // Its right edge lands at right - 64, 16 units left of the close button.
    minimiseButton->setPos(right - 48 - 16 - 48, top);
    minimiseButton->setObjectName(QStringLiteral("minimise"));
}

}  // namespace velmora
