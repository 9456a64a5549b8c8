#pragma once

#include <QList>
#include <QObject>
#include <array>
#include <functional>

#include "base/Controls.h"
#include "pages/BetDetails.h"
#include "pages/HistoryPage.h"
#include "pages/InfoPagesContext.h"
#include "pages/ResultsPage.h"

namespace velmora {

class DatePickerModel;

// The information pages of one game screen. The wheel and the horse race hold them in one panel
// with five tabs, four sub-pages, a loading indicator and a close button; the reel opens each page
// by a button of its own.
class InfoPages : public QObject {
    Q_OBJECT
public:
    enum class Tab { Result, GameHistory, Rules, Report, Unclaimed };
    Q_ENUM(Tab)
    static constexpr int kTabCount = 5;

    explicit InfoPages(InfoPagesContext context, QObject* parent = nullptr);
    ~InfoPages() override;

    const GameProfile& profile() const { return m_context.profile; }
    const InfoPagesContext& context() const { return m_context; }
    // The tabbed panel: the wheel and the horse race.
    bool hasPanel() const;

    ResultsPage& results() { return m_results; }
    HistoryPage& history() { return m_history; }
    BetDetails& betDetails() { return m_betDetails; }

    // --- The panel (wheel, horse race).
    Visibility& panel() { return m_panel; }
    Visibility& loading() { return m_loading; }
    // Drawn selected (on) for the tab shown; every tab answers always.
    Toggle& tabButton(Tab tab) { return m_tabs.at(std::size_t(tab)); }
    Tab currentTab() const { return m_tab; }
    Visibility& rulesPage() { return m_rules; }
    // The REPORT tab's place; the sales report fills it.
    Visibility& reportPage() { return m_report; }
    Action& closeButton() { return m_close; }
    // The game screen's Info button: the panel on GAME HISTORY, while betting is open.
    Action& infoButton() { return m_info; }

    // --- The reel's openers, each answering while betting is open.
    Action& reelInfoButton() { return m_reelInfo; }        // cancel list
    Action& reelCancelButton() { return m_reelCancel; }    // cancel list
    Action& reelReprintButton() { return m_reelReprint; }  // reprint list
    Action& reelResultButton() { return m_reelResult; }    // its two result buttons
    Action& reelReportButton() { return m_reelReport; }    // sales report

    // The pickers of these pages, closed together.
    QList<DatePickerModel*> pickers() const { return m_pickers; }
    // The sales report adds its own to the group.
    void addPickers(const QList<DatePickerModel*>& pickers);
    void closeDatePickers();

    // The sales report joins here: open shows it on its page, clearKept drops its kept report so
    // that printing needs a new one.
    void setSalesReport(std::function<void()> open, std::function<void()> clearKept);

    void setUp(VisitId visit);
    void openTab(Tab tab);
    void openInfoPanel();
    void closeInfoPanel();
    // Drops the selected ticket and empties the history, results and bet-details lists.
    void clearInfoPages();
    // Betting closed: the pages go out of sight, their lists kept.
    void hidePages();
    // The reel's pages.
    void openReelResults();
    void openReelHistory(HistoryPage::View view);
    void openReelReport();
    // Today's tickets of this game, newest first, to find a sale whose outcome was not heard.
    void openTodaysTickets();

signals:
    void tabChanged(Tab tab);

private:
    void followBetting(bool open);
    // One calendar open at a time: opening one closes the others of the group.
    void keepOneOpen(DatePickerModel* picker);
    void showTab(Tab tab);

    InfoPagesContext m_context;
    Visibility m_loading;
    BetDetails m_betDetails;
    ResultsPage m_results;
    HistoryPage m_history;
    Visibility m_panel;
    std::array<Toggle, kTabCount> m_tabs;
    Tab m_tab = Tab::GameHistory;
    Visibility m_rules;
    Visibility m_report;
    Action m_close;
    Action m_info;
    Action m_reelInfo;
    Action m_reelCancel;
    Action m_reelReprint;
    Action m_reelResult;
    Action m_reelReport;
    QList<DatePickerModel*> m_pickers;
    std::function<void()> m_openReport;
    std::function<void()> m_clearReport;
};

}  // namespace velmora
