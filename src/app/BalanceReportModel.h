#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "app/Shell.h"
#include "base/Controls.h"
#include "pages/DateEntry.h"
#include "pages/PagingButtons.h"

namespace velmora {

struct RequestOutcome;

// The balance report page over the lobby: the account's credit movements, page by page.
class BalanceReportModel : public QObject {
    Q_OBJECT
public:
    // One row: date, credited from, type, credit amount, balance after it.
    using Row = QStringList;

    explicit BalanceReportModel(Shell& shell, QObject* parent = nullptr);

    Visibility& page() { return m_page; }
    DateEntry& fromDate() { return m_from; }
    DateEntry& toDate() { return m_to; }
    Action& openButton() { return m_open; }  // the lobby's Balance report button
    Action& viewButton() { return m_view; }
    Action& refreshButton() { return m_refresh; }
    Toggle& previousButton() { return m_previous; }  // on look and armed when it can page
    Toggle& nextButton() { return m_next; }
    Action& closeButton() { return m_close; }
    TextValue& pageText() { return m_pageText; }
    TextValue& info() { return m_info; }
    const QList<Row>& rows() const { return m_rows; }
    QList<DatePickerModel*> pickers() { return {&m_from.picker(), &m_to.picker()}; }

    // The lobby's set-up of this page.
    void setUp(VisitId visit);

    void openBalanceReport();
    void viewSummary();
    void loadPreviousHistoryPage();
    void loadNextHistoryPage();
    void closeBalanceReportPage();

    // Next needs a later page and at least this many rows in total.
    static constexpr int kNextMinimumTotal = paging::kNextMinimumTotal;

signals:
    void rowsChanged();

private:
    void requestList();
    void handleOutcome(quint64 serial, const RequestOutcome& outcome);
    // Previous and Next off and not answering, while a page is asked for.
    void stopPaging();
    void applyPagingRule();
    void setRows(QList<Row> rows);
    void rememberDates();

    Shell& m_shell;
    VisitId m_visit = 0;
    quint64 m_serial = 0;
    QString m_dt1;  // the range of the list shown, kept for paging through it
    QString m_dt2;
    Visibility m_page;
    DateEntry m_from;
    DateEntry m_to;
    Action m_open;
    Action m_view;
    Action m_refresh;
    Toggle m_previous;
    Toggle m_next;
    Action m_close;
    TextValue m_pageText;
    TextValue m_info;
    QList<Row> m_rows;
};

}  // namespace velmora
