/*
 * Wraps a QTableWidget in a graphics proxy and strips it down to a read-only list. The constructor
 * fixes the column widths and cuts the table's height to whole rows; setRows() then replaces the
 * contents in one go. Column alignments are stored apart from the cells, so one set before or
 * after the rows are filled holds for the heading and the cells alike. The row height drives the
 * layout, the scroll steps and the count of visible rows.
 */
#include "ui/RowListItem.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QScroller>
#include <QTableWidget>

#include "ui/Theme.h"

namespace velmora {

// A row height of 0 or less becomes 1, since it is a divisor both here and in visibleRowCount().
RowListItem::RowListItem(const QStringList& headings, const QList<qreal>& columnWidths,
                         const QSizeF& size, QGraphicsItem* parent, int rowHeight)
    : QGraphicsProxyWidget(parent), m_table(new QTableWidget), m_rowHeight(std::max(1, rowHeight)) {
    m_table->setColumnCount(int(headings.size()));
    m_alignments = QList<Qt::Alignment>(headings.size(), Qt::AlignLeft);
    for (int column = 0; column < headings.size(); ++column) {
        auto* heading = new QTableWidgetItem(headings.at(column));
        heading->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_table->setHorizontalHeaderItem(column, heading);
    }
    m_table->setStyleSheet(theme::widgetStyleSheet());
    m_table->setFont(theme::uiFont(theme::kLabelSize));
    m_table->horizontalHeader()->setFont(theme::uiFont(theme::kLabelSize, QFont::DemiBold));
    m_table->horizontalHeader()->setFixedHeight(kHeaderHeight);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setContextMenuPolicy(Qt::NoContextMenu);
    m_table->viewport()->setContextMenuPolicy(Qt::NoContextMenu);
    // The last column takes what the others leave, with or without the scroll bar beside it: the
    // stretch only ever widens a column, so a list that fits starts it at its least.
    qreal total = 0;
    for (const qreal width : columnWidths)
        total += width;
    const int last = int(headings.size()) - 1;
    for (int column = 0; column < columnWidths.size() && column <= last; ++column) {
        // With widths 200, 300 and 400 in a size of 1000, the sum of 900 fits, so the last column
        // starts at its minimum and is stretched over what the first two leave. In a size of 800
        // it starts at its full 400 and runs past the right edge, with no horizontal scroll bar
        // shown.
        const bool stretched = column == last && total <= size.width();
        m_table->setColumnWidth(column, stretched
                                            ? m_table->horizontalHeader()->minimumSectionSize()
                                            : int(columnWidths.at(column)));
    }
    m_table->horizontalHeader()->setStretchLastSection(true);
    QScroller::grabGesture(m_table->viewport(), QScroller::LeftMouseButtonGesture);

    m_table->ensurePolished();  // the frame comes from the style sheet
    m_table->verticalHeader()->setDefaultSectionSize(m_rowHeight);
    m_table->verticalHeader()->setMinimumSectionSize(m_rowHeight);
    const int frame = 2 * m_table->frameWidth();
    const int room = int(size.height()) - kHeaderHeight - frame;
    // For a height of 500 and a frame width of 1, room is 500 - 40 - 2 = 458, which holds 11 rows
    // of 40, and the table becomes 40 + 2 + 440 = 482 high. One row is kept at the least, even
    // where the list then outgrows the given size.
    const int rows = std::max(1, room / m_rowHeight);
    m_table->setFixedSize(int(size.width()), kHeaderHeight + frame + rows * m_rowHeight);
    // Scrolls rest on row edges: the wheel and the scroll bar step a row at a time, and a drag
    // glides out to the nearest edge.
    m_table->verticalScrollBar()->setSingleStep(m_rowHeight);
    QScroller::scroller(m_table->viewport())->setSnapPositionsY(0, m_rowHeight);
    // The proxy owns the table from here on and deletes it with itself.
    setWidget(m_table);
}

int RowListItem::visibleRowCount() const {
    return m_table->viewport()->height() / m_rowHeight;
}

void RowListItem::setColumnAlignment(int column, Qt::Alignment horizontal) {
    if (column < 0 || column >= m_alignments.size())
        return;
    // Only the horizontal part is stored; vertical centring is added wherever the alignment is
    // applied.
    m_alignments[column] = horizontal & Qt::AlignHorizontal_Mask;
    const Qt::Alignment alignment = m_alignments.at(column) | Qt::AlignVCenter;
    if (QTableWidgetItem* heading = m_table->horizontalHeaderItem(column))
        heading->setTextAlignment(alignment);
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (QTableWidgetItem* item = m_table->item(row, column))
            item->setTextAlignment(alignment);
    }
}

Qt::Alignment RowListItem::columnAlignment(int column) const {
    return column >= 0 && column < m_alignments.size() ? m_alignments.at(column)
                                                       : Qt::Alignment(Qt::AlignLeft);
}

// Texts beyond the last column are dropped, and a short row is filled up with empty cells: two
// texts in three columns leave the third blank.
void RowListItem::setRows(const QList<QStringList>& rows) {
    m_table->clearContents();
    m_table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList& texts = rows.at(row);
        for (int column = 0; column < m_table->columnCount(); ++column) {
            auto* item = new QTableWidgetItem(column < texts.size() ? texts.at(column) : QString());
            item->setFlags(Qt::ItemIsEnabled);
            item->setTextAlignment(columnAlignment(column) | Qt::AlignVCenter);
            m_table->setItem(row, column, item);
        }
    }
    m_table->scrollToTop();
}

int RowListItem::rowCount() const {
    return m_table->rowCount();
}

QString RowListItem::cell(int row, int column) const {
    // Null for a position outside the table, which then reads as an empty text.
    const QTableWidgetItem* item = m_table->item(row, column);
    return item ? item->text() : QString();
}

void RowListItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) {
    event->accept();
}

}  // namespace velmora
