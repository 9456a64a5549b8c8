#pragma once

#include "ui/PanelItem.h"

namespace velmora {

class BalanceReportModel;
class ButtonItem;
class DateFieldItem;
class LabelItem;
class RowListItem;

// The balance report page over the lobby: the date range, VIEW and REFRESH, the list of credit
// movements, paging and the information line.
class BalanceReportPage : public PanelItem {
    Q_OBJECT
public:
    static constexpr qreal kWidth = 1270;
    static constexpr qreal kHeight = 688;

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
