#pragma once

#include <QGraphicsProxyWidget>
#include <QList>
#include <QStringList>

class QTableWidget;

namespace velmora {

// A scrolling list of rows with column headings, for report pages: a proxied table that shows
// text only (no editing, no menus), one row per line, scrolled by drag or wheel.
class RowListItem : public QGraphicsProxyWidget {
    Q_OBJECT
public:
    RowListItem(const QStringList& headings, const QList<qreal>& columnWidths, const QSizeF& size,
                QGraphicsItem* parent = nullptr);

    void setRows(const QList<QStringList>& rows);
    int rowCount() const;
    QString cell(int row, int column) const;
    QTableWidget* table() const { return m_table; }

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    QTableWidget* m_table;
};

}  // namespace velmora
