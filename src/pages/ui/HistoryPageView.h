#pragma once

#include <QGraphicsObject>
#include <QHash>

namespace velmora {

class HistoryPage;
class BetDetails;
class TicketOperations;
class GameSettings;
class PageListItem;
class BetDetailsView;
class ButtonItem;

// The history page's content: the date range, the actions, the message line, the tickets and
// their paging, with the bet-details window over them. The wheel and the horse race act on the
// highlighted row; the reel's rows carry their own Print or Cancel and Details.
class HistoryPageView : public QGraphicsObject {
    Q_OBJECT
public:
    HistoryPageView(HistoryPage& model, TicketOperations& operations, GameSettings& settings,
                    bool panel, BetDetails& details, const QSizeF& size,
                    QGraphicsItem* parent = nullptr);

    PageListItem* list() const { return m_list; }
    BetDetailsView* betDetails() const { return m_details; }
    ButtonItem* button(const QString& name) const;

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_size); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    void showRows();
    void rowPressed(int row, int column);
    int actionColumn() const;

    HistoryPage& m_model;
    bool m_panel;
    QSizeF m_size;
    PageListItem* m_list;
    BetDetailsView* m_details;
    QHash<QString, ButtonItem*> m_buttons;
};

}  // namespace velmora
