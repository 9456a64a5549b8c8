/*
 * Runs a report page that asks the server for transactions between two dates and turns the
 * parallel lists of the reply into rows. Opening, viewing, refreshing and stepping a page all end
 * in requestList, and the answer comes back through handleOutcome. The page number and total live
 * in the shell's paging state, while the model keeps the dates of the list being walked. A visit
 * id and a request number keep late answers from filling the list.
 */
#include "app/BalanceReportModel.h"

#include <QJsonArray>

#include "net/Reply.h"
#include "pages/PagingButtons.h"

namespace velmora {

namespace {

// An empty field gives a null string and skips the conversion to the server's form.
QString serverDateOf(const DateEntry& entry) {
    return entry.isEmpty() ? QString() : DateEntry::toServerDate(entry.text().text(), u'-');
}
}  // namespace

BalanceReportModel::BalanceReportModel(Shell& shell, QObject* parent)
    : QObject(parent), m_shell(shell), m_from(u'/'), m_to(u'/') {}

// Has to run for each visit before the page is used, as it stores the visit that replies are
// checked against. Paging is reset before the rule at the end reads it.
void BalanceReportModel::setUp(VisitId visit) {
    m_visit = visit;
    m_page.hide();
    const QDate today = m_shell.today().today.date();
    m_from.setUp(today);
    m_to.setUp(today);
    PagingState& paging = m_shell.paging();
    paging.reset();
    m_pageText.setText(QString::number(paging.currentPage));
    m_close.arm([this] { closeBalanceReportPage(); });
    m_open.arm([this] { openBalanceReport(); });
    m_view.arm([this] { viewSummary(); });
    m_refresh.arm([this] { viewSummary(); });
    applyPagingRule();
}

void BalanceReportModel::openBalanceReport() {
    m_page.show();
    m_from.clearDate();
    m_to.clearDate();
    viewSummary();
}

// Starts a new list at page 1 of 1, so stepping forward does nothing until a reply brings the real
// total. The dates must be remembered before the request, which sends the stored copies.
void BalanceReportModel::viewSummary() {
    PagingState& paging = m_shell.paging();
    paging.currentPage = 1;
    paging.totalPages = 1;
    m_info.clear();
    closeDatePickers(pickers());
    rememberDates();
    requestList();
}

void BalanceReportModel::loadPreviousHistoryPage() {
    PagingState& paging = m_shell.paging();
    if (paging.currentPage <= 1)
        return;
    paging.currentPage -= 1;
    m_info.clear();
    requestList();
}

void BalanceReportModel::loadNextHistoryPage() {
    PagingState& paging = m_shell.paging();
    if (paging.currentPage >= paging.totalPages)
        return;
    paging.currentPage += 1;
    m_info.clear();
    requestList();
}

void BalanceReportModel::closeBalanceReportPage() {
    m_page.hide();
}

void BalanceReportModel::rememberDates() {
    // Paging walks through the list these dates asked for, whatever the fields show later.
    m_dt1 = serverDateOf(m_from);
    m_dt2 = serverDateOf(m_to);
}

void BalanceReportModel::requestList() {
    const PagingState& paging = m_shell.paging();
    m_pageText.setText(QString::number(paging.currentPage));
    // Paging goes off and the rows are emptied before the request leaves; an accepted reply fills
    // the rows and applies the paging rule again.
    stopPaging();
    setRows({});

    FormFields fields;
    fields.add(QStringLiteral("dt1"), m_dt1).add(QStringLiteral("dt2"), m_dt2);
    // Each request captures its own number. If request 5 goes out while 4 is pending, the reply to
    // 4 no longer equals m_serial and is dropped.
    const quint64 serial = ++m_serial;
    const VisitId visit = m_visit;
    m_shell.client().post(Endpoint::Transaction, isSecureFor(Endpoint::Transaction, QStringView()),
                          paging.currentPage, fields,
                          [this, visit, serial](const RequestOutcome& outcome) {
                              if (m_shell.isCurrent(visit))
                                  handleOutcome(serial, outcome);
                          });
}

void BalanceReportModel::handleOutcome(quint64 serial, const RequestOutcome& outcome) {
    // Only the answer to the latest request may fill the list.
    if (serial != m_serial || m_shell.currentScreen() != Screen::Lobby)
        return;
    // A failure leaves the page as the request left it, no rows and the paging off, and the
    // information line says why.
    const auto tell = [this](const QString& why) { m_info.setText(why, MessageTone::Error); };
    const std::optional<Reply> reply = readAcceptedReply(outcome, tell);
    if (!reply)
        return;
    const QJsonArray dates = reply->list(QStringLiteral("credit_dt")).value_or(QJsonArray());
    const QJsonArray from = reply->list(QStringLiteral("credit_from")).value_or(QJsonArray());
    const QJsonArray types = reply->list(QStringLiteral("type")).value_or(QJsonArray());
    const QJsonArray amounts = reply->list(QStringLiteral("credit_amount")).value_or(QJsonArray());
    const QJsonArray balances = reply->list(QStringLiteral("balance")).value_or(QJsonArray());
    // The reply is read into a copy, so one with unusable paging leaves the shell's state
    // untouched.
    PagingState replied = m_shell.paging();
    if (!paging::take(*reply, QStringLiteral("total_transc_act"), replied))
        return tell(FailureText::kError);

    QList<Row> rows;
    rows.reserve(dates.size());
    // The dates decide the number of rows: with three dates and two balances the third row has an
    // empty balance, and entries beyond the dates are left out.
    for (qsizetype i = 0; i < dates.size(); ++i) {
        // A shorter parallel list reads as empty texts rather than losing the row.
        rows.append(Row{Reply::displayText(dates.at(i)), Reply::displayText(from.at(i)),
                        Reply::displayText(types.at(i)), Reply::displayText(amounts.at(i)),
                        Reply::displayText(balances.at(i))});
    }
    setRows(std::move(rows));
    m_shell.paging() = replied;
    m_pageText.setText(QString::number(replied.currentPage));
    applyPagingRule();
}

void BalanceReportModel::stopPaging() {
    paging::stop(m_previous, m_next);
}

void BalanceReportModel::applyPagingRule() {
    paging::update(
        m_shell.paging(), m_previous, m_next, [this] { loadPreviousHistoryPage(); },
        [this] { loadNextHistoryPage(); });
}

// Emptying an already empty list sends no signal, so clearing for a request and then getting no
// rows does not notify twice.
void BalanceReportModel::setRows(QList<Row> rows) {
    if (rows.isEmpty() && m_rows.isEmpty())
        return;
    m_rows = std::move(rows);
    emit rowsChanged();
}

}  // namespace velmora
