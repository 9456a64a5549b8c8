/*
 * Builds the two report pages on one shared context and ties the sales report into the information
 * pages. The callbacks run both ways, so neither this object nor the information pages may be
 * called through them once the other is gone.
 */
#include "pages/GameReports.h"

#include "pages/InfoPages.h"

namespace velmora {

GameReports::GameReports(ReportPagesContext context, InfoPages& pages, QObject* parent)
    : QObject(parent),
      m_context(std::move(context)),
      m_sales(
          m_context, pages.hasPanel() ? &pages.loading() : nullptr,
          [&pages] { pages.closeDatePickers(); }, [&pages] { pages.openReelResults(); }),
      m_allGames(m_context) {
    // The sales report's pickers close with the other information pages'.
    pages.addPickers({&m_sales.fromDate().picker(), &m_sales.toDate().picker()});
    pages.setSalesReport([this] { m_sales.open(); }, [this] { m_sales.clearKept(); });
    m_reelReportClose.arm([&pages] { pages.reportPage().hide(); });
}

// The all-games pickers are not in the group registered with the information pages, so this list
// is needed to reach all four.
QList<DatePickerModel*> GameReports::pickers() {
    return {&m_sales.fromDate().picker(), &m_sales.toDate().picker(),
            &m_allGames.fromDate().picker(), &m_allGames.toDate().picker()};
}

void GameReports::setUp(VisitId visit) {
    m_sales.setUp(visit);
    m_allGames.setUp(visit);
}

}  // namespace velmora
