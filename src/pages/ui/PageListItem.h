#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <optional>

#include "base/Controls.h"

namespace velmora {

class ButtonItem;
class RowListItem;

// A page's scrolling list for touch screens: the rows scroll by dragging (kinetic) and by two large
// up and down buttons beside them, and a tap anywhere on a row reports the row.
class PageListItem : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr qreal kButtonWidth = 64;
    static constexpr int kRowHeight = 48;

    PageListItem(const QStringList& headings, const QList<qreal>& columnWidths, const QSizeF& size,
                 QGraphicsItem* parent = nullptr);

    void setRows(const QList<QStringList>& rows);
    // A cell drawn in its own colour (a ticket's status).
    void setCellColour(int row, int column, const QColor& colour);
    // One row drawn highlighted, or none for -1.
    void setHighlightedRow(int row);
    int highlightedRow() const { return m_highlighted; }

    int rowCount() const;
    QString cell(int row, int column) const;
    QColor cellColour(int row, int column) const;
    RowListItem* list() const { return m_list; }
    ButtonItem* upButton() const { return m_upButton; }
    ButtonItem* downButton() const { return m_downButton; }
    // Where row's centre lies, in this item's coordinates (for a press).
    QPointF rowCentre(int row, int column = 0) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void rowPressed(int row, int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollBy(int pages);
    void updateScrollButtons();

    QSizeF m_size;
    RowListItem* m_list;
    Action m_up;
    Action m_down;
    ButtonItem* m_upButton;
    ButtonItem* m_downButton;
    int m_highlighted = -1;
    std::optional<QPoint> m_pressAt;
    // How far a finger may wander and still tap rather than drag.
    static constexpr int kTapSlop = 16;
};

}  // namespace velmora
