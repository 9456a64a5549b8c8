#pragma once

#include <QGraphicsObject>
#include <QList>

namespace velmora {

class DateFieldItem;
class LabelItem;
class ReportChartItem;
class SalesReportPage;

// The sales report's contents: the two dates with VIEW and PRINT (the reel's PRINT REPORT and
// RESULT), the message line, the report block and a chart of what was played, won and is still
// unclaimed. The info panel's REPORT tab holds it; the reel shows it on a page of its own.
class SalesReportView : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 464;

    SalesReportView(SalesReportPage& model, bool reel, qreal width,
                    QGraphicsItem* parent = nullptr);

    // The value shown beside a caption of the block, e.g. "Unclaim".
    LabelItem* value(const QString& caption) const;
    ReportChartItem* chart() const { return m_chart; }
    DateFieldItem* fromField() const { return m_from; }

    QRectF boundingRect() const override { return QRectF(0, 0, m_width, kHeight); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    void showBlock();

    SalesReportPage& m_model;
    bool m_reel;
    qreal m_width;
    QGraphicsObject* m_block;
    QList<QPair<QString, LabelItem*>> m_values;
    ReportChartItem* m_chart;
    DateFieldItem* m_from;
};

}  // namespace velmora
