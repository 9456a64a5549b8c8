/*
 * Fetches the sales report for a range of days, shows it as a block of texts and prints it. A
 * request hides the block; handle drops outdated answers and passes the rest to take, which checks
 * the figures, stores them in the context's shared report and builds the block from the same
 * reply. Printing works from that shared report and not from the block on screen, so the two can
 * differ while a request is running or after one fails. setUp must come first on a visit, as it
 * arms the buttons and stores the visit number.
 */
#include "pages/SalesReportPage.h"

#include "base/GameProfile.h"
#include "net/Reply.h"
#include "net/ServerClient.h"
#include "tickets/TicketPrinter.h"

namespace velmora {

SalesReportPage::SalesReportPage(ReportPagesContext& context, Visibility* loading,
                                 std::function<void()> closePickers,
                                 std::function<void()> openResults, QObject* parent)
    : QObject(parent),
      m_context(context),
      m_loading(loading),
      m_closePickers(std::move(closePickers)),
      m_openResults(std::move(openResults)),
      m_from(u'/'),
      m_to(u'/') {}

const QString& SalesReportPage::unclaimColour() {
    static const QString colour = QStringLiteral("#0066FF");
    return colour;
}

void SalesReportPage::setUp(VisitId visit) {
    m_visit = visit;
    clearKept();
    m_block.hide();
    setShown(Block());
    m_message.clear();
    const QDate today = m_context.today.today.date();
    m_from.setUp(today);
    m_to.setUp(today);
    m_view.arm([this] { view(); });
    m_print.arm([this] { print(); });
    m_result.arm([this] {
        if (m_openResults)
            m_openResults();
    });
}

void SalesReportPage::open() {
    m_closePickers();
    m_view.setOn(true);
    m_print.setOn(true);
    m_from.setToday(m_context.today);
    m_to.setToday(m_context.today);
    // Both fields were just set to today, so the checks for empty dates made in view are not
    // needed here.
    requestSalesReport(m_from.text().text(), m_to.text().text());
}

// The checks run before the request, so a press with an empty date leaves the block on screen as
// it was.
void SalesReportPage::view() {
    m_closePickers();
    if (m_from.isEmpty()) {
        m_message.setText(ReportTexts::kSelectFrom, MessageTone::Warning);
        return;
    }
    if (m_to.isEmpty()) {
        m_message.setText(ReportTexts::kSelectTo, MessageTone::Warning);
        return;
    }
    requestSalesReport(m_from.text().text(), m_to.text().text());
}

void SalesReportPage::print() {
    // A press before any report arrived would print a receipt of blanks; the page says why
    // nothing comes out instead.
    if (m_context.salesReport.isEmpty()) {
        m_message.setText(ReportTexts::kNothingToPrint, MessageTone::Warning);
        return;
    }
    // The figures come from the kept report, so after a failed request this prints the last one
    // accepted. A missing user name prints as empty text.
    const PrintOutcome outcome = m_context.print(ReportLayout::salesReport(
        m_context.profile, m_context.session.gameUser.value_or(QString()), m_context.salesReport));
    // An empty notice is taken as success; otherwise the notice itself is shown as the warning.
    if (outcome.notice.isEmpty())
        m_message.setText(ReportTexts::kPrinted, MessageTone::Positive);
    else
        m_message.setText(outcome.notice, MessageTone::Warning);
}

void SalesReportPage::requestSalesReport(const QString& fromText, const QString& toText) {
    // Emptied before sending, so figures of the former range are not shown under the new dates
    // while the answer is awaited.
    m_block.hide();
    setShown(Block());
    if (m_loading)
        m_loading->hide();
    FormFields fields =
        FormFields::forGame(Endpoint::Account, m_context.session, m_context.profile.gameId);
    fields.add(QStringLiteral("dt1"), DateEntry::toServerDate(fromText, u'-'))
        .add(QStringLiteral("dt2"), DateEntry::toServerDate(toText, u'-'));
    // The serial tells requests of one visit apart, and the visit number rejects answers that
    // arrive after the screen has changed. Both are captured by value to keep what held at
    // sending.
    const quint64 serial = ++m_serial;
    const VisitId visit = m_visit;
    m_context.client.post(Endpoint::Account,
                          isSecureFor(Endpoint::Account, m_context.profile.gameId), std::nullopt,
                          fields, [this, visit, serial](const RequestOutcome& outcome) {
                              if (m_context.currentVisit() == visit)
                                  handle(serial, outcome);
                          });
}

void SalesReportPage::handle(quint64 serial, const RequestOutcome& outcome) {
    // Only the answer to the latest request may fill the block.
    if (serial != m_serial)
        return;
    // A failure leaves the block hidden and the kept report as it was, and says why.
    const auto tell = [this](const QString& why) { m_message.setText(why, MessageTone::Error); };
    const std::optional<Reply> reply = readAcceptedReply(outcome, tell);
    if (!reply)
        return;
    if (!take(*reply))
        return tell(FailureText::kError);
    // Requesting does not touch the message, so an earlier warning or error stays until a complete
    // report arrives.
    m_message.clear();
    m_block.show();
}

bool SalesReportPage::take(const Reply& reply) {
    // Everything the receipt needs is read before anything is stored, so a refusal changes neither
    // the kept report nor the block. The start date must also hold text, while an empty end date
    // passes.
    const std::optional<QString> from = reply.text(QStringLiteral("from_date"));
    const std::optional<QString> to = reply.text(QStringLiteral("to_date"));
    const std::optional<Points> play = reply.points(QStringLiteral("play_point"));
    const std::optional<Points> win = reply.points(QStringLiteral("win_point"));
    const std::optional<Points> claim = reply.points(QStringLiteral("claim_point"));
    const std::optional<Points> commission = reply.points(QStringLiteral("commission_point"));
    const std::optional<Points> ntp = reply.points(QStringLiteral("ntp_point"));
    // A report short of a figure would print a wrong receipt: the kept one stays.
    if (!from || from->isEmpty() || !to || !play || !win || !claim || !commission || !ntp)
        return false;

    // The values go in by position and five of them share one type, so a swapped pair would
    // compile and print under the wrong label. Keep this order in step with SalesReport.
    m_context.salesReport = SalesReport{DateEntry::fromServerDateTime(*from),
                                        DateEntry::fromServerDateTime(*to),
                                        *play,
                                        *win,
                                        *claim,
                                        *commission,
                                        *ntp};

    // For figures that are shown but not required: a missing one becomes an empty text instead of
    // refusing the report.
    const auto money = [&reply](const QString& key) {
        const std::optional<Points> value = reply.points(key);
        return value ? value->toFixed(2) : QString();
    };
    const std::optional<Points> unclaim = reply.points(QStringLiteral("unclaim_point"));
    Block block;
    block.name = reply.text(QStringLiteral("name")).value_or(QString());
    // Taken from the kept report, so the screen and the receipt carry the same converted dates.
    block.fromDate = m_context.salesReport.fromDate;
    block.toDate = m_context.salesReport.toDate;
    block.play = play->toFixed(2);
    block.win = win->toFixed(2);
    block.claim = claim->toFixed(2);
    block.unclaim = unclaim ? unclaim->toFixed(2) : QString();
    // True only for a figure above zero: 12.50 sets it, while 0.00, a negative or a missing one
    // does not.
    block.unclaimOutstanding = unclaim && *unclaim > Points();
    block.end = money(QStringLiteral("end_point"));
    block.commission = commission->toFixed(2);
    block.ntp = ntp->toFixed(2);
    setShown(std::move(block));
    return true;
}

// Setting an equal block emits nothing, so clearing an already empty block causes no redraw.
void SalesReportPage::setShown(Block block) {
    if (block == m_shown)
        return;
    m_shown = std::move(block);
    emit shownChanged();
}

}  // namespace velmora
