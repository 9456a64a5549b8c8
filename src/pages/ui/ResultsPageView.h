#pragma once

#include <QGraphicsObject>

namespace velmora {

class ResultsPage;
class PageListItem;
class DateFieldItem;

// The results page's content: the date field, "VIEW", the message line and the list of draws.
class ResultsPageView : public QGraphicsObject {
    Q_OBJECT
public:
    ResultsPageView(ResultsPage& model, const QSizeF& size, QGraphicsItem* parent = nullptr);

    PageListItem* list() const { return m_list; }
    DateFieldItem* dateField() const { return m_date; }

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_size); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    void showRows();

    ResultsPage& m_model;
    QSizeF m_size;
    PageListItem* m_list;
    DateFieldItem* m_date;
};

}  // namespace velmora
