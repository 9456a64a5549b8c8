#include "ui/RowListItem.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QHeaderView>
#include <QScroller>
#include <QTableWidget>

#include "ui/Theme.h"

namespace velmora {

RowListItem::RowListItem(const QStringList& headings, const QList<qreal>& columnWidths,
                         const QSizeF& size, QGraphicsItem* parent)
    : QGraphicsProxyWidget(parent), m_table(new QTableWidget) {
    m_table->setColumnCount(int(headings.size()));
    m_table->setHorizontalHeaderLabels(headings);
    m_table->setStyleSheet(theme::widgetStyleSheet());
    m_table->setFont(theme::uiFont(theme::kLabelSize));
    m_table->horizontalHeader()->setFont(theme::uiFont(theme::kLabelSize, QFont::DemiBold));
    m_table->horizontalHeader()->setFixedHeight(40);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(40);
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
    m_table->setFixedSize(size.toSize());
    for (int column = 0; column < columnWidths.size() && column < headings.size(); ++column)
        m_table->setColumnWidth(column, int(columnWidths.at(column)));
    m_table->horizontalHeader()->setStretchLastSection(true);
    QScroller::grabGesture(m_table->viewport(), QScroller::LeftMouseButtonGesture);
    setWidget(m_table);
}

void RowListItem::setRows(const QList<QStringList>& rows) {
    m_table->clearContents();
    m_table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList& texts = rows.at(row);
        for (int column = 0; column < m_table->columnCount(); ++column) {
            auto* item = new QTableWidgetItem(column < texts.size() ? texts.at(column) : QString());
            item->setFlags(Qt::ItemIsEnabled);
            m_table->setItem(row, column, item);
        }
    }
    m_table->scrollToTop();
}

int RowListItem::rowCount() const {
    return m_table->rowCount();
}

QString RowListItem::cell(int row, int column) const {
    const QTableWidgetItem* item = m_table->item(row, column);
    return item ? item->text() : QString();
}

void RowListItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) {
    event->accept();
}

}  // namespace velmora
