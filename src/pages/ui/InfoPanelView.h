#pragma once

#include <QList>

#include "base/Screen.h"
#include "pages/InfoPages.h"
#include "ui/PanelItem.h"

namespace velmora {

class ButtonItem;
class GameSettings;
class HistoryPageView;
class ResultsPageView;
class RulesPageView;
class SpinnerItem;

// The info panel of the wheel and horse-race screens: five tabs, the sub-page of the tab shown,
// the loading indicator and the close button. REPORT's sub-page is an empty place that the sales
// report fills (reportArea()).
class InfoPanelView : public PanelItem {
    Q_OBJECT
public:
    static constexpr qreal kWidth = 1318;
    static constexpr qreal kHeight = 720;

    InfoPanelView(InfoPages& model, GameSettings& settings, QGraphicsItem* parent = nullptr);

    ButtonItem* tab(InfoPages::Tab tab) const { return m_tabs.at(int(tab)); }
    ResultsPageView* results() const { return m_results; }
    HistoryPageView* history() const { return m_history; }
    RulesPageView* rules() const { return m_rules; }
    QGraphicsObject* reportArea() const { return m_report; }
    SpinnerItem* loading() const { return m_spinner; }

    static QString tabLabel(InfoPages::Tab tab);
    // The game's page of the rules artwork.
    static QString rulesElement(Screen game);

private:
    QList<ButtonItem*> m_tabs;
    ResultsPageView* m_results;
    HistoryPageView* m_history;
    RulesPageView* m_rules;
    QGraphicsObject* m_report;
    SpinnerItem* m_spinner;
};

}  // namespace velmora
