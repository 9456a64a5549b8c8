/*
 * Lists a game's tickets page by page for a range of dates and starts reprints, cancellations and
 * bet details from its rows. Opening the page or viewing a new range resets the paging, stores the
 * dates and sends a request; page steps and the refresh after an operation reuse those stored
 * dates. Each request empties the list and raises the serial, and handle fills the list from the
 * reply to the latest one. The paging state and the selected ticket live in the shared context,
 * and the message belongs to the ticket operations. setUp must come first, since it stores the
 * visit that replies are checked against.
 */
#include "pages/HistoryPage.h"

#include "base/GameProfile.h"
#include "engine/GameSettings.h"
#include "engine/TicketOperations.h"
#include "net/Reply.h"
#include "net/ServerClient.h"
#include "pages/BetDetails.h"
#include "pages/InfoTexts.h"
#include "pages/PagingButtons.h"
#include "pages/ResultsPage.h"

namespace velmora {

namespace {

// QJsonArray::at gives an undefined value past the end instead of failing, which is what lets a
// short or absent list through.
QString entry(const Reply& reply, const QString& key, qsizetype i) {
    // Lists of unequal length: an entry a list lacks reads as empty text.
    return Reply::displayText(reply.list(key).value_or(QJsonArray()).at(i));
}

// Keeps the JSON value as received, because historyResult is given the values themselves and not
// their display text.
QJsonValue rawEntry(const Reply& reply, const QString& key, qsizetype i) {
    return reply.list(key).value_or(QJsonArray()).at(i);
}

}  // namespace

HistoryPage::HistoryPage(InfoPagesContext& context, Visibility* loading,
                         std::function<void()> closePickers, BetDetails& details, QObject* parent)
    : QObject(parent),
      m_context(context),
      m_loading(loading),
      m_closePickers(std::move(closePickers)),
      m_betDetails(details),
      m_from(u'/'),
      m_to(u'/') {
    // After a claim, a claim all or a cancel the list shown is asked for again, same page.
    m_context.operations.setHistoryRefetch([this] {
        // A hidden page needs no refresh here, because open sends a fresh request.
        if (m_page.isShown())
            requestHistory();
    });
}

bool HistoryPage::hasPanel() const {
    return m_context.profile.screen != Screen::ReelGame;
}

TextValue& HistoryPage::message() {
    return m_context.operations.historyMessage();
}

// The order must match the texts rowOf builds: 8 columns for the reel and 13 for the other games.
// A column added or moved here has to change there too.
QStringList HistoryPage::headings() const {
    if (!hasPanel())
        return {QStringLiteral("Ticket ID"),   QStringLiteral("Game Play"),
                QStringLiteral("Played"),      QStringLiteral("Won"),
                QStringLiteral("Claimed"),     QStringLiteral("Draw Time"),
                QStringLiteral("Ticket Time"), QStringLiteral("Result")};
    return {
        QStringLiteral("Ticket ID"),  QStringLiteral("Game Play"), QStringLiteral("Start"),
        QStringLiteral("Played"),     QStringLiteral("Won"),       QStringLiteral("End"),
        QStringLiteral("End Point"),  QStringLiteral("Status"),    QStringLiteral("Result"),
        QStringLiteral("Draw Date"),  QStringLiteral("Draw Time"), QStringLiteral("Ticket Date"),
        QStringLiteral("Ticket Time")};
}

// Sends nothing; the first request comes from open or from the View and Refresh buttons armed
// here.
void HistoryPage::setUp(VisitId visit) {
    m_visit = visit;
    m_page.hide();
    m_view = hasPanel() ? View::GameHistory : View::ReprintList;
    const QDate today = m_context.today.today.date();
    m_from.setUp(today);
    m_to.setUp(today);
    m_viewButton.arm([this] { viewHistory(); });
    m_refresh.arm([this] { viewHistory(); });
    // Each request resets the selected ticket, so after a reload this button does nothing until a
    // row is selected again.
    m_details.arm([this] {
        if (m_context.selectedTicket)
            m_betDetails.requestBetDetails(*m_context.selectedTicket);
    });
    m_close.arm([this] { m_page.hide(); });
    m_printLabel.set(m_view == View::ReprintList);
    m_cancelLabel.set(m_view == View::CancelList);
    m_pageText.setText(QString::number(m_context.paging.currentPage));
    updatePagingButtons();
}

// The order matters: the fields get today's date before rememberDates copies them, and the request
// sends the copies. With totalPages back at 1, nextPage refuses to move until a reply has updated
// the paging.
void HistoryPage::open(View view) {
    m_view = view;
    m_page.show();
    m_betDetails.window().hide();
    message().clear();
    m_context.paging.currentPage = 1;
    m_context.paging.totalPages = 1;
    m_from.setToday(m_context.today);
    m_to.setToday(m_context.today);
    m_closePickers();
    rememberDates();
    requestHistory();
}

// Starts again at page 1, because the page reached in the old range may not exist in the new one.
void HistoryPage::viewHistory() {
    m_context.paging.currentPage = 1;
    m_context.paging.totalPages = 1;
    message().clear();
    m_closePickers();
    rememberDates();
    requestHistory();
}

// A field showing "05/03/2013" is kept as "2013-03-05", the form the request sends.
void HistoryPage::rememberDates() {
    // Paging and the refresh after an operation walk through the list these dates asked for,
    // whatever the fields show later.
    m_dt1 = DateEntry::toServerDate(m_from.text().text(), u'-');
    m_dt2 = DateEntry::toServerDate(m_to.text().text(), u'-');
}

void HistoryPage::previousPage() {
    if (m_context.paging.currentPage <= 1)
        return;
    m_context.paging.currentPage -= 1;
    m_pageText.setText(QString::number(m_context.paging.currentPage));
    message().clear();
    requestHistory();
}

// On page 2 of 2 this returns before anything is changed or sent; on page 1 of 2 it moves to 2 and
// asks for that page.
void HistoryPage::nextPage() {
    if (m_context.paging.currentPage >= m_context.paging.totalPages)
        return;
    m_context.paging.currentPage += 1;
    m_pageText.setText(QString::number(m_context.paging.currentPage));
    message().clear();
    requestHistory();
}

// The selection goes first, so no row index points into the old list when rowsChanged is emitted.
void HistoryPage::clear() {
    setSelected(-1);
    setRows({});
}

void HistoryPage::requestHistory() {
    // With a loading indicator, it stays up until the latest reply arrives. Without one, the print
    // and cancel labels are matched to the view instead.
    if (m_loading) {
        m_loading->show();
    } else {
        m_printLabel.set(m_view == View::ReprintList);
        m_cancelLabel.set(m_view == View::CancelList);
    }
    const int page = m_context.paging.currentPage;
    m_pageText.setText(QString::number(page));
    // Paging stays off while the request is out; handle turns it on again only after an accepted
    // reply.
    paging::stop(m_previous, m_next);
    // The ticket selected before may not be in the list to come, so the details button must not
    // keep acting on it.
    m_context.selectedTicket.reset();
    clear();

    const bool unclaimed = m_view == View::Unclaimed;
    // The reel sends a fixed 2, while the other games take the value from the settings.
    const int all = hasPanel() ? m_context.settings.historyAllValue() : 2;
    FormFields fields =
        FormFields::forGame(Endpoint::GameSummary, m_context.session, m_context.profile.gameId);
    fields.add(QStringLiteral("dt1"), m_dt1)
        .add(QStringLiteral("dt2"), m_dt2)
        .add(QStringLiteral("all"), QString::number(all))
        .add(QStringLiteral("unclaimed"), unclaimed ? QStringLiteral("2") : QStringLiteral("1"));
    const quint64 serial = ++m_serial;
    const VisitId visit = m_visit;
    m_context.client.post(Endpoint::GameSummary,
                          isSecureFor(Endpoint::GameSummary, m_context.profile.gameId), page,
                          fields, [this, visit, serial](const RequestOutcome& outcome) {
                              // The visit is checked before handle runs, so a reply that arrives
                              // after the screen was left changes neither the list nor the
                              // indicator.
                              if (m_context.currentVisit() == visit)
                                  handle(serial, outcome);
                          });
}

void HistoryPage::handle(quint64 serial, const RequestOutcome& outcome) {
    // Only the answer to the latest request may fill the list: an older page, view or range
    // would stand under the page number of another.
    if (serial != m_serial)
        return;
    // This stands after the serial check on purpose: a stale reply must not hide the indicator
    // while the newer request is still out.
    if (m_loading)
        m_loading->hide();
    // A failure leaves the list empty and the paging off, and says why.
    const std::optional<Reply> reply = readAcceptedReply(
        outcome, [this](const QString& why) { message().setText(why, MessageTone::Error); });
    if (!reply)
        return;
    // The ticket ids decide the number of rows. With 3 ids and 2 wins there are 3 rows, the last
    // with an empty win; with no id list the page is empty, and no error is shown.
    const qsizetype count = reply->list(QStringLiteral("game_id")).value_or(QJsonArray()).size();
    QList<Row> rows;
    rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        rows.append(rowOf(*reply, i));
    setRows(std::move(rows));
    // The total has to be taken from the reply before the buttons are updated, because they are
    // set from the paging state.
    paging::take(*reply, QStringLiteral("total_summary_act"), m_context.paging);
    updatePagingButtons();
}

HistoryPage::Row HistoryPage::rowOf(const Reply& reply, qsizetype i) const {
    const auto text = [&reply, i](const char* key) {
        return entry(reply, QString::fromLatin1(key), i);
    };
    const QString drawTime = text("draw_time");
    const QString ticketTime = text("ticket_time");
    const QString result =
        infotexts::historyResult(m_context.profile, rawEntry(reply, QStringLiteral("result"), i),
                                 rawEntry(reply, QStringLiteral("double_bonus"), i));
    Row row;
    row.ticketId = text("game_id");
    if (!hasPanel()) {
        row.texts = {row.ticketId,
                     text("game_play"),
                     text("play"),
                     text("win"),
                     text("claim_point"),
                     infotexts::timePart(drawTime),
                     infotexts::timePart(ticketTime),
                     result};
        return row;
    }
    // The reel's rows have returned by now, so their status is not read from the reply.
    const QString status = text("ticket_status");
    row.status = statusOf(status);
    row.texts = {row.ticketId,
                 text("game_play"),
                 text("start_point"),
                 text("play"),
                 text("win"),
                 text("end"),
                 text("end_point"),
                 status,
                 result,
                 infotexts::datePart(drawTime),
                 infotexts::timePart(drawTime),
                 infotexts::datePart(ticketTime),
                 infotexts::timePart(ticketTime)};
    return row;
}

// The match is exact and case-sensitive: "DONE" gives Done, but "Done" gives Other.
HistoryPage::Status HistoryPage::statusOf(const QString& text) {
    if (text == QLatin1StringView("PENDING"))
        return Status::Pending;
    if (text == QLatin1StringView("NO WIN"))
        return Status::NoWin;
    if (text == QLatin1StringView("DONE"))
        return Status::Done;
    if (text == QLatin1StringView("CANCELLED"))
        return Status::Cancelled;
    return Status::Other;
}

// Other has no colour of its own, so callers must handle an empty result.
std::optional<quint32> HistoryPage::statusRgb(Status status) {
    switch (status) {
        case Status::Pending:
            return 0x0066FF;
        case Status::NoWin:
            return 0xFFCC66;
        case Status::Done:
            return 0x00CC00;
        case Status::Cancelled:
            return 0xFF0000;
        case Status::Other:
            break;
    }
    return std::nullopt;
}

void HistoryPage::updatePagingButtons() {
    paging::update(
        m_context.paging, m_previous, m_next, [this] { previousPage(); }, [this] { nextPage(); });
}

QString HistoryPage::rowTicket(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).ticketId : QString();
}

// Selecting a row also stores its ticket in the context, where the details button finds it, and
// asks for its bets at once.
void HistoryPage::selectRow(int row) {
    if (row < 0 || row >= m_rows.size())
        return;
    setSelected(row);
    m_context.selectedTicket = m_rows.at(row).ticketId;
    m_betDetails.requestBetDetails(m_rows.at(row).ticketId);
}

// Reprinting works in the reprint view alone, whatever the caller asks for, just as cancelRow
// insists on the cancel view.
void HistoryPage::printRow(int row) {
    if (row < 0 || row >= m_rows.size() || m_view != View::ReprintList)
        return;
    message().clear();
    m_context.operations.reprintTicket(rowTicket(row));
}

void HistoryPage::cancelRow(int row) {
    if (row < 0 || row >= m_rows.size() || m_view != View::CancelList)
        return;
    message().clear();
    m_context.operations.cancelTicket(rowTicket(row));
}

// Unlike selectRow, this leaves the selection and the context's ticket as they are.
void HistoryPage::detailsOfRow(int row) {
    if (row < 0 || row >= m_rows.size())
        return;
    m_betDetails.requestBetDetails(rowTicket(row));
}

// A row of -1 means that nothing is selected.
void HistoryPage::setSelected(int row) {
    if (m_selected == row)
        return;
    m_selected = row;
    emit selectionChanged(row);
}

// A reply without tickets is silent here, since requestHistory has already emptied the list and
// announced it.
void HistoryPage::setRows(QList<Row> rows) {
    if (rows.isEmpty() && m_rows.isEmpty())
        return;
    m_rows = std::move(rows);
    emit rowsChanged();
}

}  // namespace velmora
