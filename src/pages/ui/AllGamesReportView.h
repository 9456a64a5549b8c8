#pragma once

#include <QList>

#include "ui/PanelItem.h"

namespace velmora {

class AllGamesReportPage;
class ButtonItem;
class DateFieldItem;
class LabelItem;
class ReportChartItem;

// The all-games report over a game screen: the report types, the two dates and "view", the
// message line, one row per game with the totals below, a chart of sales, wins and net per game,
// and Print.
class AllGamesReportView : public PanelItem {
    Q_OBJECT
public:
    static constexpr qreal kWidth = 1270;
    static constexpr qreal kHeight = 640;
    static constexpr int kColumns = 7;

    explicit AllGamesReportView(AllGamesReportPage& model, QGraphicsItem* parent = nullptr);

    // The text of a table cell: rows 0 to 2 are the games, row 3 the totals.
    QString cell(int row, int column) const;
    ReportChartItem* chart() const { return m_chart; }
    DateFieldItem* fromField() const { return m_from; }
    DateFieldItem* toField() const { return m_to; }

private:
    void showRows();

    AllGamesReportPage& m_model;
    QList<QList<LabelItem*>> m_cells;
    ReportChartItem* m_chart;
    DateFieldItem* m_from;
    DateFieldItem* m_to;
};

}  // namespace velmora
