/*
 * Creates the sales report view under one of two parents and returns it. When the info pages have
 * a panel, the view fills the width of the panel's report area; otherwise a framed page is built
 * over the screen first. The parent item owns the view in both cases.
 */
#include "pages/ui/SalesReportPlacement.h"

#include "pages/GameReports.h"
#include "pages/InfoPages.h"
#include "pages/ui/InfoPagesView.h"
#include "pages/ui/InfoPanelView.h"
#include "pages/ui/SalesReportView.h"
#include "ui/PanelItem.h"

namespace velmora {

SalesReportView* addSalesReport(GameReports& reports, InfoPages& pages, const InfoPagesView& info,
                                QGraphicsItem* screen) {
    if (info.panel) {
        QGraphicsObject* area = info.panel->reportArea();
        auto* view =
            new SalesReportView(reports.sales(), false, area->boundingRect().width(), area);
        view->setObjectName(QStringLiteral("salesReport"));
        return view;
    }
    PanelItem* frame = addReelPageFrame(QStringLiteral("SALES REPORT"), pages.reportPage(),
                                        reports.reelReportClose(), screen);
    // 24 is left free on both sides, so a frame 1000 wide holds a view of 952.
    auto* view = new SalesReportView(reports.sales(), true, frame->rect().width() - 48, frame);
    view->setPos(24, 100);
    view->setObjectName(QStringLiteral("salesReport"));
    return view;
}

}  // namespace velmora
