/*
 * Adds touch behaviour to a table list: taps are told apart from scrolling drags, and two buttons
 * page through the rows. eventFilter() sees the viewport's mouse events first and passes them on;
 * a tap ends as the rowPressed signal. The scroll bar holds the position for buttons and drags
 * alike, and its signals lead to updateScrollButtons(), which arms or disarms the two actions. The
 * cells live in the RowListItem's table, while the highlighted row's number is kept here.
 */
#include "pages/ui/PageListItem.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QScroller>
#include <QTableWidget>

#include "ui/ButtonItem.h"
#include "ui/RowListItem.h"
#include "ui/Theme.h"

namespace velmora {

PageListItem::PageListItem(const QStringList& headings, const QList<qreal>& columnWidths,
                           const QSizeF& size, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_size(size) {
    m_list =
        new RowListItem(headings, columnWidths,
                        QSizeF(size.width() - kButtonWidth - 8, size.height()), this, kRowHeight);
    QTableWidget* table = m_list->table();
    // A tap anywhere on a row, told apart from the drag that scrolls by how far it moved. Read
    // before the scroller's own filter, which holds presses back while it decides.
    table->viewport()->installEventFilter(this);
    // A press must not scroll the row it lands on away before its release.
    table->setAutoScroll(false);
    // Wide lists scroll sideways too, by the same drag.
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The new rules are appended to the style the table already has; set alone, they would replace
    // it.
    table->setStyleSheet(
        table->styleSheet() %
        QStringLiteral(" QScrollBar:horizontal { background: #0E1830; height: 12px;"
                       " margin: 0; } QScrollBar::handle:horizontal {"
                       " background: #2C3E66; border-radius: 6px;"
                       " min-width: 32px; }"));

    const qreal x = size.width() - kButtonWidth;
    // The buttons share the height with 8 between them: a height of 524 gives 258 each, with the
    // lower one at y 266.
    const qreal half = (size.height() - 8) / 2;
    m_upButton = new ButtonItem(&m_up, QStringLiteral("\u25B2"), QSizeF(kButtonWidth, half),
                                ButtonItem::Kind::Secondary, this);
    m_upButton->setPos(x, 0);
    m_upButton->setObjectName(QStringLiteral("scrollUp"));
    m_downButton = new ButtonItem(&m_down, QStringLiteral("\u25BC"), QSizeF(kButtonWidth, half),
                                  ButtonItem::Kind::Secondary, this);
    m_downButton->setPos(x, half + 8);
    m_downButton->setObjectName(QStringLiteral("scrollDown"));
    m_up.arm([this] { scrollBy(-1); });
    m_down.arm([this] { scrollBy(1); });
    QScrollBar* bar = table->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &PageListItem::updateScrollButtons);
    connect(bar, &QScrollBar::rangeChanged, this, &PageListItem::updateScrollButtons);
    // The bar signals changes only, so the starting state is set here.
    updateScrollButtons();
}

bool PageListItem::eventFilter(QObject* watched, QEvent* event) {
    QTableWidget* table = m_list->table();
    if (watched != table->viewport())
        return QGraphicsObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton)
            m_pressAt = press->position().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto* release = static_cast<QMouseEvent*>(event);
        const QPoint at = release->position().toPoint();
        // The scroller may keep the press to itself; a release while it neither drags nor glides
        // is a tap.
        const QScroller::State state = QScroller::scroller(table->viewport())->state();
        const bool scrolling = state == QScroller::Dragging || state == QScroller::Scrolling;
        // Without a recorded press the release counts as near. The distance is the sum of both
        // axes: 10 across and 6 down make 16 and are still a tap, 10 and 7 are not.
        const bool near = !m_pressAt || (at - *m_pressAt).manhattanLength() <= kTapSlop;
        if (release->button() == Qt::LeftButton && !scrolling && near) {
            const QModelIndex index = table->indexAt(at);
            // A tap below the last row hits no cell and reports nothing.
            if (index.isValid())
                emit rowPressed(index.row(), index.column());
        }
        // Cleared on the release of any button, so that an old position is not measured against a
        // later release.
        m_pressAt.reset();
    }
    return QGraphicsObject::eventFilter(watched, event);
}

QRectF PageListItem::boundingRect() const {
    return QRectF(QPointF(0, 0), m_size);
}

void PageListItem::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

void PageListItem::setRows(const QList<QStringList>& rows) {
    // Forgotten before the rows change, or the next setHighlightedRow() would clear the background
    // of an unrelated new row. The caller has to set the highlight again.
    m_highlighted = -1;
    m_list->setRows(rows);
    updateScrollButtons();
}

int PageListItem::rowCount() const {
    return m_list->rowCount();
}

QString PageListItem::cell(int row, int column) const {
    return m_list->cell(row, column);
}

void PageListItem::setCellColour(int row, int column, const QColor& colour) {
    if (QTableWidgetItem* item = m_list->table()->item(row, column))
        item->setForeground(colour);
}

QColor PageListItem::cellColour(int row, int column) const {
    const QTableWidgetItem* item = m_list->table()->item(row, column);
    return item ? item->foreground().color() : QColor();
}

// Clears the old row, then paints the new one and scrolls it into view. A row outside the list,
// such as -1, only removes the old highlight, but highlightedRow() still returns it.
void PageListItem::setHighlightedRow(int row) {
    QTableWidget* table = m_list->table();
    const auto paintRow = [table](int r, const QBrush& brush) {
        for (int c = 0; c < table->columnCount(); ++c) {
            if (QTableWidgetItem* item = table->item(r, c))
                item->setBackground(brush);
        }
    };
    if (m_highlighted >= 0 && m_highlighted < table->rowCount())
        paintRow(m_highlighted, QBrush());
    m_highlighted = row;
    if (row >= 0 && row < table->rowCount()) {
        QColor highlight = theme::gold();
        highlight.setAlpha(90);
        paintRow(row, highlight);
        table->scrollToItem(table->item(row, 0));
    }
}

// Maps from the viewport to the table and on to this item, taking the table's coordinates as the
// list item's own. The result moves with the current scroll position.
QPointF PageListItem::rowCentre(int row, int column) const {
    QTableWidget* table = m_list->table();
    const QRect cellRect = table->visualRect(table->model()->index(row, column));
    const QPoint inTable = table->viewport()->mapTo(table, cellRect.center());
    return m_list->mapToParent(QPointF(inTable));
}

// Moves by a page less one row, which keeps some of the old page in view: a page step of 480 gives
// 432. The step never falls below one row, so a page step of 72 gives 48. setValue() clamps at
// both ends.
void PageListItem::scrollBy(int pages) {
    QScrollBar* bar = m_list->table()->verticalScrollBar();
    bar->setValue(bar->value() + pages * std::max(bar->pageStep() - kRowHeight, kRowHeight));
}

// When nothing can scroll, minimum and maximum are equal and both buttons are disarmed.
void PageListItem::updateScrollButtons() {
    const QScrollBar* bar = m_list->table()->verticalScrollBar();
    if (bar->value() > bar->minimum())
        m_up.arm([this] { scrollBy(-1); });
    else
        m_up.disarm();
    if (bar->value() < bar->maximum())
        m_down.arm([this] { scrollBy(1); });
    else
        m_down.disarm();
}

}  // namespace velmora
