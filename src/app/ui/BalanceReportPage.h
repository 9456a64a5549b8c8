#pragma once

#include "ui/PanelItem.h"

namespace velmora {

class BalanceReportModel;
class ButtonItem;
class DateFieldItem;
class LabelItem;
class RowListItem;

// The balance report page over the lobby, below its header: the date range, VIEW and REFRESH, the
// table of credit movements (amounts right-aligned), paging and the information line.
class BalanceReportPage : public PanelItem {
    Q_OBJECT
public:
    // The lobby's room below its header, inside the canvas margins.
    static constexpr QRectF kArea{24, 104, 1318, 640};
    static constexpr qreal kWidth = kArea.width();
    static constexpr qreal kHeight = kArea.height();
    static constexpr int kAmountColumn = 3;
    static constexpr int kBalanceColumn = 4;

    explicit BalanceReportPage(BalanceReportModel& model, QGraphicsItem* parent = nullptr);

    RowListItem* list() const { return m_list; }
    DateFieldItem* fromField() const { return m_from; }
    DateFieldItem* toField() const { return m_to; }
    ButtonItem* previousButton() const { return m_previous; }
    ButtonItem* nextButton() const { return m_next; }

private:
    void showRows();

    BalanceReportModel& m_model;
    RowListItem* m_list;
    DateFieldItem* m_from;
    DateFieldItem* m_to;
    ButtonItem* m_previous;
    ButtonItem* m_next;
};

}  // namespace velmora
