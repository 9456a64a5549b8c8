/*
 * Builds a game's information pages as child items of its screen and hands back pointers to them.
 * A game with a panel gets one InfoPanelView that holds results and history; otherwise each page
 * gets a frame of its own, with its own Visibility and close Action. Both paths fill results and
 * history, so a caller can use these without knowing which layout was built.
 */
#include "pages/ui/InfoPagesView.h"

#include "pages/InfoPages.h"
#include "pages/ui/HistoryPageView.h"
#include "pages/ui/InfoPanelView.h"
#include "pages/ui/ResultsPageView.h"
#include "ui/IconButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/PanelItem.h"
#include "ui/Theme.h"

namespace velmora {

// The same 1318 by 720 as InfoPanelView's kWidth and kHeight; the two layouts match only while
// both pairs are changed together.
constexpr qreal kFrameWidth = 1318;
constexpr qreal kFrameHeight = 720;

PanelItem* addReelPageFrame(const QString& title, Visibility& shown, Action& close,
                            QGraphicsItem* screen) {
    auto* frame = new PanelItem(QRectF(0, 0, kFrameWidth, kFrameHeight), screen);
    frame->setModal(true);
    frame->setZValue(100);
    frame->setPos(24, 24);
    frame->bind(&shown);
    frame->setObjectName(title);
    auto* label =
        new LabelItem(QRectF(24, 20, 800, 56), theme::uiFont(theme::kTitleSize, QFont::Bold),
                      theme::textPrimary(), Qt::AlignLeft | Qt::AlignVCenter, frame);
    label->setText(title);
    auto* button =
        new IconButtonItem(&close, IconButtonItem::icon(QStringLiteral("close")), 48, frame);
    button->setAccent(theme::error());
    button->setPos(kFrameWidth - 24 - 48, 24);
    button->setObjectName(QStringLiteral("closePage"));
    return frame;
}

InfoPagesView addInfoPages(InfoPages& pages, GameSettings& settings, QGraphicsItem* screen,
                           bool headerInfoButton) {
    InfoPagesView view;
    // Content size inside a frame: 1270 by 596. Placed at (24, 100) it ends at x 1294 and y 696,
    // which leaves a margin of 24 at the right and bottom.
    const QSizeF area(kFrameWidth - 48, kFrameHeight - 124);
    if (headerInfoButton) {
        Action& info = pages.hasPanel() ? pages.infoButton() : pages.reelInfoButton();
        // Left of the switch icons in the header.
        view.infoButton =
            new IconButtonItem(&info, IconButtonItem::icon(QStringLiteral("info")), 48, screen);
        view.infoButton->setAccent(theme::information());
        view.infoButton->setPos(
            theme::kCanvasWidth - theme::kMargin - 48 - 16 - 48 - 32 - 48 - 2 * (48 + 16),
            theme::kMargin);
        view.infoButton->setObjectName(QStringLiteral("info"));
    }
    if (pages.hasPanel()) {
        view.panel = new InfoPanelView(pages, settings, screen);
        view.panel->setPos(24, 24);
        view.panel->setObjectName(QStringLiteral("infoPanel"));
        // The panel built these two pages and stays their parent; resultsFrame and historyFrame
        // remain null on this path.
        view.results = view.panel->results();
        view.history = view.panel->history();
        return view;
    }
    view.resultsFrame = addReelPageFrame(QStringLiteral("RESULTS"), pages.results().page(),
                                         pages.results().closeButton(), screen);
    view.results = new ResultsPageView(pages.results(), area, view.resultsFrame);
    view.results->setPos(24, 100);
    view.historyFrame = addReelPageFrame(QStringLiteral("TICKETS"), pages.history().page(),
                                         pages.history().closeButton(), screen);
    // The false says that the page stands outside the panel; InfoPanelView passes true here.
    view.history = new HistoryPageView(pages.history(), pages.context().operations, settings, false,
                                       pages.betDetails(), area, view.historyFrame);
    view.history->setPos(24, 100);
    return view;
}

}  // namespace velmora
