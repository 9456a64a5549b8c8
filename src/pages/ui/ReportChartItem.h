#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QList>
#include <QStringList>

#include "base/Points.h"

namespace velmora {

// A small grouped bar chart beside a report's table: one group of bars per category (a game, or
// the one game of a sales report), one bar per series, a zero line with negative values below
// it, and a legend. It draws what it is given and decides nothing.
class ReportChartItem : public QGraphicsObject {
    Q_OBJECT
public:
    struct Series {
        QString name;
        QColor colour;
        QList<Points> values;  // one per category
    };

    explicit ReportChartItem(const QSizeF& size, QGraphicsItem* parent = nullptr);

    void setData(QStringList categories, QList<Series> series);
    void clear() { setData({}, {}); }
    bool isEmpty() const { return m_categories.isEmpty(); }
    const QList<Series>& series() const { return m_series; }

    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QSizeF m_size;
    QStringList m_categories;
    QList<Series> m_series;
};

}  // namespace velmora
