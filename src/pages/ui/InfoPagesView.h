#pragma once

#include <QString>

class QGraphicsItem;

namespace velmora {

class Action;
class InfoPages;
class Visibility;
class GameSettings;
class IconButtonItem;
class InfoPanelView;
class PanelItem;
class ResultsPageView;
class HistoryPageView;

// The information pages of one game screen, put over it: the wheel's and the horse race's panel,
// or the reel's results and ticket pages, and the Info button in the screen's header.
struct InfoPagesView {
    IconButtonItem* infoButton = nullptr;  // only where the screen asked for it
    InfoPanelView* panel = nullptr;        // wheel, horse race
    PanelItem* resultsFrame = nullptr;     // reel
    PanelItem* historyFrame = nullptr;     // reel
    ResultsPageView* results = nullptr;
    HistoryPageView* history = nullptr;
};

// A reel page of its own over the screen: a title, its own close button and the page's content
// below (from y 100).
PanelItem* addReelPageFrame(const QString& title, Visibility& shown, Action& close,
                            QGraphicsItem* screen);

// headerInfoButton: the screen has no Info button of its own (the wheel's).
InfoPagesView addInfoPages(InfoPages& pages, GameSettings& settings, QGraphicsItem* screen,
                           bool headerInfoButton);

}  // namespace velmora
