#pragma once

#include <QObject>

#include "pages/AllGamesReportPage.h"
#include "pages/ReportPagesContext.h"
#include "pages/SalesReportPage.h"

namespace velmora {

class InfoPages;

// The two report pages of one game screen: the sales report, which joins the screen's
// information pages, and the all-games report behind the report icon.
class GameReports : public QObject {
    Q_OBJECT
public:
    GameReports(ReportPagesContext context, InfoPages& pages, QObject* parent = nullptr);

    SalesReportPage& sales() { return m_sales; }
    AllGamesReportPage& allGames() { return m_allGames; }
    // The reel's sales report page closes with a button of its own.
    Action& reelReportClose() { return m_reelReportClose; }
    // Every date picker of the two pages, for closing them when the screen is left.
    QList<DatePickerModel*> pickers();

    void setUp(VisitId visit);

private:
    ReportPagesContext m_context;
    SalesReportPage m_sales;
    AllGamesReportPage m_allGames;
    Action m_reelReportClose;
};

}  // namespace velmora
