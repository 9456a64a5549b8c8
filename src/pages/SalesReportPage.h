#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "base/Controls.h"
#include "pages/DateEntry.h"
#include "pages/ReportPagesContext.h"
#include "tickets/ReportLayout.h"

namespace velmora {

struct RequestOutcome;
class Reply;

// The takings of one game over a range of dates, as the server totals them; the last report
// received is kept for printing. The wheel and the horse race show it on the info panel's REPORT
// tab, the reel on a page of its own with a RESULT button.
class SalesReportPage : public QObject {
    Q_OBJECT
public:
    // The report block as shown: every amount with two decimals.
    struct Block {
        QString name;
        QString fromDate;
        QString toDate;
        QString play;
        QString win;
        QString claim;
        QString unclaim;
        bool unclaimOutstanding = false;  // drawn in blue
        QString end;
        QString commission;
        QString ntp;
        friend bool operator==(const Block&, const Block&) = default;
    };

    // loading: the info panel's indicator, which this page hides, or null (the reel).
    // closePickers closes the date pickers of the screen's information pages, this page's
    // included; openResults opens the results page (the reel's RESULT button).
    SalesReportPage(ReportPagesContext& context, Visibility* loading,
                    std::function<void()> closePickers, std::function<void()> openResults,
                    QObject* parent = nullptr);

    DateEntry& fromDate() { return m_from; }
    DateEntry& toDate() { return m_to; }
    Toggle& viewButton() { return m_view; }
    Toggle& printButton() { return m_print; }
    Action& resultButton() { return m_result; }  // the reel's
    TextValue& message() { return m_message; }
    Visibility& block() { return m_block; }
    const Block& shown() const { return m_shown; }
    const SalesReport& kept() const { return m_context.salesReport; }

    void setUp(VisitId visit);
    // The REPORT tab or the reel's Report button: today's report asked for at once.
    void open();
    void view();
    void print();
    void requestSalesReport(const QString& fromText, const QString& toText);
    // Another tab opened: printing needs a new report.
    void clearKept() { m_context.salesReport = SalesReport(); }

    static const QString& unclaimColour();  // "#0066FF"

signals:
    void shownChanged();

private:
    void handle(quint64 serial, const RequestOutcome& outcome);
    bool take(const Reply& reply);
    void setShown(Block block);

    ReportPagesContext& m_context;
    Visibility* m_loading;
    std::function<void()> m_closePickers;
    std::function<void()> m_openResults;
    VisitId m_visit = 0;
    quint64 m_serial = 0;
    DateEntry m_from;
    DateEntry m_to;
    Toggle m_view;
    Toggle m_print;
    Action m_result;
    TextValue m_message;
    Visibility m_block;
    Block m_shown;
};

}  // namespace velmora
