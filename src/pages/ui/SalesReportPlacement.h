#pragma once

class QGraphicsItem;

namespace velmora {

class GameReports;
class InfoPages;
class SalesReportView;
struct InfoPagesView;

// Puts the sales report where its game shows it: in the info panel's REPORT place on the wheel
// and horse-race screens, on a page of its own over the reel screen.
SalesReportView* addSalesReport(GameReports& reports, InfoPages& pages, const InfoPagesView& info,
                                QGraphicsItem* screen);

}  // namespace velmora
