/*
 * Shows one element of an SVG artwork as a pixmap inside a scroll area that a proxy embeds in the
 * graphics scene. The constructor puts the area on the left and two stacked buttons on the right;
 * the buttons and the drag gesture move the same content. Rendering waits until itemChange sees
 * the item become visible, and the label's pixmap doubles as the record that it has been done.
 */
#include "pages/ui/RulesPageView.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QSvgRenderer>

#include "ui/ButtonItem.h"
#include "ui/Theme.h"

namespace velmora {

namespace {
constexpr qreal kButtonWidth = 64;
}

RulesPageView::RulesPageView(QString element, const QSizeF& size, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_element(std::move(element)), m_size(size) {
    setFlag(ItemHasNoContents);
    m_area = new QScrollArea;
    // 8 units stay free between the area and the buttons. A size of 800 by 600 gives an area 728
    // wide, with buttons at x 736, each 296 high, the lower one at y 304.
    m_area->setFixedSize(QSize(int(size.width() - kButtonWidth - 8), int(size.height())));
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setStyleSheet(theme::widgetStyleSheet() +
                          QStringLiteral(" QScrollArea, QScrollArea > QWidget > QWidget {"
                                         " background: transparent; }"));
    m_area->setAttribute(Qt::WA_TranslucentBackground);
    m_picture = new QLabel;
    m_picture->setAttribute(Qt::WA_TranslucentBackground);
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_area->setWidget(m_picture);
    QScroller::grabGesture(m_area->viewport(), QScroller::LeftMouseButtonGesture);
    // The proxy is a child of this item and owns the area once it is set, so the widgets go when
    // the item goes.
    auto* proxy = new QGraphicsProxyWidget(this);
    proxy->setWidget(m_area);

    const qreal x = size.width() - kButtonWidth;
    const qreal half = (size.height() - 8) / 2;
    m_upButton = new ButtonItem(&m_up, QStringLiteral("\u25B2"), QSizeF(kButtonWidth, half),
                                ButtonItem::Kind::Secondary, this);
    m_upButton->setPos(x, 0);
    m_downButton = new ButtonItem(&m_down, QStringLiteral("\u25BC"), QSizeF(kButtonWidth, half),
                                  ButtonItem::Kind::Secondary, this);
    m_downButton->setPos(x, half + 8);
    m_downButton->setObjectName(QStringLiteral("scrollDown"));
    m_up.arm([this] { scrollBy(-1); });
    m_down.arm([this] { scrollBy(1); });
}

bool RulesPageView::isDrawn() const {
    return !m_picture->pixmap().isNull();
}

QVariant RulesPageView::itemChange(GraphicsItemChange change, const QVariant& value) {
    // A draw that failed leaves the pixmap null, so the next time the item is shown it is tried
    // again.
    if (change == ItemVisibleHasChanged && value.toBool() && !isDrawn())
        draw();
    return QGraphicsObject::itemChange(change, value);
}

void RulesPageView::draw() {
    QSvgRenderer renderer(kArtwork);
    // The page's own rectangle, not the element's bounds: text runs may reach past the page.
    const QRectF bounds =
        renderer.transformForElement(m_element + QStringLiteral("-page"))
            .mapRect(renderer.boundsOnElement(m_element + QStringLiteral("-page")));
    // A missing element has empty bounds. Leaving here also keeps the height below from being
    // divided by a zero width.
    if (!renderer.isValid() || bounds.isEmpty())
        return;
    // Drawn at the device's resolution of the area's width, so the text stays sharp.
    const qreal ratio = m_area->devicePixelRatioF();
    // The area's own width less its scroll bar: the viewport is not laid out before it is shown.
    const int width = m_area->width() - 16;
    const int height = int(width * bounds.height() / bounds.width());
    // The pixmap holds device pixels while painting stays in logical units: 712 by 1000 at a ratio
    // of 2 makes 1424 by 2000 pixels.
    QPixmap pixmap(QSize(width, height) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.setViewBox(bounds);
    renderer.render(&painter, QRectF(0, 0, width, height));
    painter.end();
    m_picture->setPixmap(pixmap);
    // The scroll area does not resize its widget by itself, so the label's size is what sets the
    // scroll range.
    m_picture->resize(width, height);
}

void RulesPageView::scrollBy(int pages) {
    QScrollBar* bar = m_area->verticalScrollBar();
    // A step keeps 64 of the previous view in sight: a page step of 600 moves 536. The bar itself
    // stops at its ends.
    bar->setValue(bar->value() + pages * std::max(bar->pageStep() - 64, 64));
}

}  // namespace velmora
