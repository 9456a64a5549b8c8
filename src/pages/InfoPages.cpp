/*
 * Runs the information pages of one game screen by arming buttons with lambdas that switch page
 * visibility and hand the work to the results, history and bet-details objects. setUp starts each
 * visit: it hides the panel, resets the tab and applies the betting state through followBetting,
 * which afterwards follows the betting controls. On a panel screen a tab press goes through
 * openTab, which shows one page and then starts its request or report; on the reel the openers go
 * straight to a page. The date pickers form one group in which opening one closes the rest.
 */
#include "pages/InfoPages.h"

#include "base/GameProfile.h"
#include "pages/DatePickerModel.h"

namespace velmora {

// The results and history pages keep references to m_context, not to the parameter, which is moved
// from here. Member order matters: m_context and m_loading are declared before the pages, so
// hasPanel() can read the profile and the indicator exists before its address is passed on. The
// reel passes null instead.
InfoPages::InfoPages(InfoPagesContext context, QObject* parent)
    : QObject(parent),
      m_context(std::move(context)),
      m_betDetails(m_context),
      m_results(m_context, hasPanel() ? &m_loading : nullptr, [this] { closeDatePickers(); }),
      m_history(
          m_context, hasPanel() ? &m_loading : nullptr, [this] { closeDatePickers(); },
          m_betDetails) {
    addPickers(
        {&m_results.date().picker(), &m_history.fromDate().picker(), &m_history.toDate().picker()});
    connect(&m_context.bettingControls, &Visibility::shownChanged, this, &InfoPages::followBetting);
}

InfoPages::~InfoPages() = default;

bool InfoPages::hasPanel() const {
    return m_context.profile.screen != Screen::ReelGame;
}

void InfoPages::addPickers(const QList<DatePickerModel*>& pickers) {
    for (DatePickerModel* picker : pickers) {
        m_pickers.append(picker);
        keepOneOpen(picker);
    }
}

// Closing the others may emit openChanged(false) in turn, and the early return keeps that from
// closing the picker just opened. The list is read when the signal arrives, so pickers added later
// are closed too.
void InfoPages::keepOneOpen(DatePickerModel* picker) {
    connect(picker, &DatePickerModel::openChanged, this, [this, picker](bool open) {
        if (!open)
            return;
        for (DatePickerModel* other : std::as_const(m_pickers)) {
            if (other != picker)
                other->closeDropDown();
        }
    });
}

void InfoPages::closeDatePickers() {
    // The qualifier picks the free function; without it the name would resolve to this member.
    velmora::closeDatePickers(m_pickers);
}

void InfoPages::setSalesReport(std::function<void()> open, std::function<void()> clearKept) {
    m_openReport = std::move(open);
    m_clearReport = std::move(clearKept);
}

void InfoPages::setUp(VisitId visit) {
    m_panel.hide();
    m_loading.hide();
    m_rules.hide();
    m_report.hide();
    m_betDetails.setUp(visit);
    m_results.setUp(visit);
    m_history.setUp(visit);
    // Set directly rather than through showTab, so no page is shown and tabChanged is not emitted.
    m_tab = Tab::GameHistory;
    for (int i = 0; i < kTabCount; ++i) {
        const Tab tab = Tab(i);
        m_tabs.at(std::size_t(i)).setOn(tab == m_tab);
        if (hasPanel())
            m_tabs.at(std::size_t(i)).arm([this, tab] { openTab(tab); });
    }
    if (hasPanel())
        m_close.arm([this] { closeInfoPanel(); });
    // The connection reports only later changes, so the present state has to be applied here.
    followBetting(m_context.bettingControls.isShown());
}

void InfoPages::followBetting(bool open) {
    if (!open) {
        m_info.disarm();
        m_reelInfo.disarm();
        m_reelCancel.disarm();
        m_reelReprint.disarm();
        m_reelResult.disarm();
        m_reelReport.disarm();
        return;
    }
    if (hasPanel()) {
        m_info.arm([this] { openInfoPanel(); });
        return;
    }
    m_reelInfo.arm([this] { openReelHistory(HistoryPage::View::CancelList); });
    m_reelCancel.arm([this] { openReelHistory(HistoryPage::View::CancelList); });
    m_reelReprint.arm([this] { openReelHistory(HistoryPage::View::ReprintList); });
    m_reelResult.arm([this] { openReelResults(); });
    m_reelReport.arm([this] { openReelReport(); });
}

void InfoPages::showTab(Tab tab) {
    m_tab = tab;
    for (int i = 0; i < kTabCount; ++i)
        m_tabs.at(std::size_t(i)).setOn(Tab(i) == tab);
    m_results.page().set(tab == Tab::Result);
    m_history.page().set(tab == Tab::GameHistory || tab == Tab::Unclaimed);
    m_rules.set(tab == Tab::Rules);
    m_report.set(tab == Tab::Report);
    emit tabChanged(tab);
}

void InfoPages::openTab(Tab tab) {
    showTab(tab);
    if (tab != Tab::Report && m_clearReport)
        m_clearReport();
    closeDatePickers();
    switch (tab) {
        case Tab::Result:
            m_results.requestResults(m_results.date().text().text());
            break;
        case Tab::GameHistory:
            m_history.open(HistoryPage::View::GameHistory);
            break;
        case Tab::Unclaimed:
            m_history.open(HistoryPage::View::Unclaimed);
            break;
        case Tab::Rules:
            // Rules starts no request, so an indicator left by the tab before has to be taken down
            // here.
            m_loading.hide();
            break;
        case Tab::Report:
            m_loading.hide();
            if (m_openReport)
                m_openReport();
            break;
    }
}

void InfoPages::openInfoPanel() {
    m_panel.show();
    openTab(Tab::GameHistory);
}

void InfoPages::closeInfoPanel() {
    closeDatePickers();
    clearInfoPages();
    m_panel.hide();
    m_loading.hide();
    // The Info button brings it back on a tab of its choosing; until then nothing shows in it,
    // nor is refreshed behind it.
    m_results.page().hide();
    m_history.page().hide();
    m_rules.hide();
    m_report.hide();
}

void InfoPages::clearInfoPages() {
    m_context.selectedTicket.reset();
    m_history.clear();
    m_results.clear();
    m_betDetails.clear();
}

// On a panel screen the sub-pages keep their own flags and only the panel around them is hidden;
// the reel has no panel, so each page is hidden by itself.
void InfoPages::hidePages() {
    if (hasPanel()) {
        m_panel.hide();
        return;
    }
    m_results.page().hide();
    m_history.page().hide();
    m_report.hide();
}

void InfoPages::openReelResults() {
    m_results.open();
}

void InfoPages::openReelHistory(HistoryPage::View view) {
    m_history.open(view);
}

void InfoPages::openReelReport() {
    m_report.show();
    if (m_openReport)
        m_openReport();
}

void InfoPages::openTodaysTickets() {
    // Both dates start at today and the server lists the newest first; the reel's list is the
    // one that reprints.
    if (hasPanel())
        openInfoPanel();
    else
        openReelHistory(HistoryPage::View::ReprintList);
}

}  // namespace velmora
