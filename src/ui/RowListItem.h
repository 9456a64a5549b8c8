#pragma once

#include <QGraphicsProxyWidget>
#include <QList>
#include <QStringList>

class QTableWidget;

namespace velmora {

// A scrolling list of rows with column headings, for report pages: a proxied table that shows
// text only (no editing, no menus), one row per line, scrolled by drag or wheel. It shows whole
// rows only: its height is cut down to a whole number of rows, and every scroll comes to rest on a
// row's top edge. A cell's text sits under its heading, with the same padding and alignment.
class RowListItem : public QGraphicsProxyWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 40;
    static constexpr int kDefaultRowHeight = 40;

    // The list takes the whole rows of rowHeight that fit into size.
    RowListItem(const QStringList& headings, const QList<qreal>& columnWidths, const QSizeF& size,
                QGraphicsItem* parent = nullptr, int rowHeight = kDefaultRowHeight);

    void setRows(const QList<QStringList>& rows);
    // The column's heading and cells aligned this way (amounts to the right); left by default.
    void setColumnAlignment(int column, Qt::Alignment horizontal);
    Qt::Alignment columnAlignment(int column) const;
    int rowHeight() const { return m_rowHeight; }
    // How many whole rows the list shows at once.
    int visibleRowCount() const;

    int rowCount() const;
    QString cell(int row, int column) const;
    QTableWidget* table() const { return m_table; }

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    QTableWidget* m_table;
    int m_rowHeight;
    QList<Qt::Alignment> m_alignments;
};

}  // namespace velmora
