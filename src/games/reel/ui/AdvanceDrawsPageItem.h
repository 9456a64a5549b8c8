#pragma once

#include <QList>

#include "ui/PanelItem.h"

namespace velmora {
class ButtonItem;
}

namespace velmora::reel {

class AdvanceDrawsPage;
class AdvanceDrawRowsItem;

// The advance draws page: the draws on sale as rows with check boxes in a scrolling pane, the
// count of draws chosen, the quick picks and the Advance and Current buttons.
class AdvanceDrawsPageItem : public PanelItem {
    Q_OBJECT
public:
    static constexpr qreal kWidth = 560;
    static constexpr qreal kHeight = 560;
    static constexpr qreal kRowPitch = 40;

    explicit AdvanceDrawsPageItem(AdvanceDrawsPage& page, QGraphicsItem* parent = nullptr);

    AdvanceDrawRowsItem* rowsItem() const { return m_rows; }
    ButtonItem* quickPickButton(int index) const { return m_quickPicks.value(index); }
    ButtonItem* advanceButton() const { return m_advance; }
    ButtonItem* currentButton() const { return m_current; }

private:
    AdvanceDrawRowsItem* m_rows = nullptr;
    QList<ButtonItem*> m_quickPicks;
    ButtonItem* m_advance = nullptr;
    ButtonItem* m_current = nullptr;
};

// The rows themselves, 40 units apart, scrolled by drag or wheel; a press on a row ticks or clears
// its draw.
class AdvanceDrawRowsItem : public QGraphicsObject {
    Q_OBJECT
public:
    AdvanceDrawRowsItem(AdvanceDrawsPage& page, const QSizeF& size, QGraphicsItem* parent);

    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // Where row i's check box is, in this item's coordinates, at the current scroll.
    QPointF rowCentre(int row) const;
    qreal scroll() const { return m_scroll; }
    void setScroll(qreal scroll);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    AdvanceDrawsPage& m_page;
    QSizeF m_size;
    qreal m_scroll = 0;
    qreal m_pressY = 0;
    qreal m_pressScroll = 0;
    bool m_dragged = false;
};

}  // namespace velmora::reel
