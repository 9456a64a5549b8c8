/*
 * Runs the report page that lists the figures of three fixed games and their totals for a period.
 * open(), chooseType() and view() settle the report type and the dates, then
 * requestAllGamesReport() empties the rows and posts the request. handle() drops outdated answers,
 * decodes the rest completely or not at all, and fills the page, while fail() shows the reason
 * instead. The last good report is kept apart from the rows on screen, so print() still has it
 * after a later request fails.
 */
#include "pages/AllGamesReportPage.h"

#include "base/GameProfile.h"
#include "net/Reply.h"
#include "net/ServerClient.h"
#include "pages/DatePickerModel.h"
#include "tickets/TicketPrinter.h"

namespace velmora {

namespace {

// An empty entry still sends its field, with "--" in place of a date.
QString serverDateOf(const DateEntry& entry) {
    return entry.isEmpty() ? QStringLiteral("--")
                           : DateEntry::toServerDate(entry.text().text(), u'-');
}

}  // namespace

AllGamesReportPage::AllGamesReportPage(ReportPagesContext& context, QObject* parent)
    : QObject(parent), m_context(context), m_from(u'-'), m_to(u'-') {
    connect(&m_context.bettingControls, &Visibility::shownChanged, this,
            &AllGamesReportPage::followBetting);
}

// The order here sets the order of the rows and their serial numbers in decode(). Each id is also
// the tail of the reply's keys, such as "play_point_gameid_5", so an id the server does not report
// makes every report fail to decode.
const QStringList& AllGamesReportPage::gameIdsList() {
    static const QStringList ids{QStringLiteral("5"), QStringLiteral("16"), QStringLiteral("32")};
    return ids;
}

void AllGamesReportPage::setUp(VisitId visit) {
    // Answers to requests of an earlier visit are dropped by comparing this id. m_serial is not
    // reset here, so request numbers do not repeat from one visit to the next.
    m_visit = visit;
    m_page.hide();
    m_type = ReportType::TodayOrRange;
    m_kept = GamesReport();
    setList({}, std::nullopt);
    m_message.clear();
    m_failureShown = false;
    const QDate today = m_context.today.today.date();
    m_from.setUp(today);
    m_to.setUp(today);
    m_today.arm([this] { chooseType(ReportType::TodayOrRange); });
    m_weekly.arm([this] { chooseType(ReportType::Weekly); });
    m_monthly.arm([this] { chooseType(ReportType::Monthly); });
    m_view.arm([this] { view(); });
    m_print.arm([this] { print(); });
    m_close.arm([this] { m_page.hide(); });
    // Applies the present state at once; otherwise the report icon would keep its earlier arming
    // until the next shownChanged signal.
    followBetting(m_context.bettingControls.isShown());
}

// The parameter hides the method open(), so the lambda has to call it through `this`.
void AllGamesReportPage::followBetting(bool open) {
    // Only the report icon waits for betting; the page's own buttons answer at any time.
    if (open)
        m_open.arm([this] { this->open(); });
    else
        m_open.disarm();
}

void AllGamesReportPage::closePickers() {
    closeDatePickers(pickers());
}

// The page is not shown here. It appears when the answer arrives, through handle() or fail().
void AllGamesReportPage::open() {
    m_type = ReportType::TodayOrRange;
    m_from.setToday(m_context.today);
    m_to.setToday(m_context.today);
    closePickers();
    requestAllGamesReport();
}

void AllGamesReportPage::chooseType(ReportType type) {
    m_type = type;
    if (type == ReportType::TodayOrRange) {
        m_from.setToday(m_context.today);
        m_to.setToday(m_context.today);
    } else {
        // The weekly and monthly reports go out without chosen dates. handle() later fills the
        // fields with the period that the server names in its reply.
        m_from.clearDate();
        m_to.clearDate();
    }
    closePickers();
    requestAllGamesReport();
}

void AllGamesReportPage::view() {
    closePickers();
    // Dates in the fields count as a range, so a weekly or monthly choice made before must not go
    // out with them.
    m_type = ReportType::TodayOrRange;
    // Stopping at a missing date sends nothing, so the rows on screen stay as they are.
    if (m_from.isEmpty()) {
        m_message.setText(ReportTexts::kSelectFrom, MessageTone::Warning);
        return;
    }
    if (m_to.isEmpty()) {
        m_message.setText(ReportTexts::kSelectTo, MessageTone::Warning);
        return;
    }
    requestAllGamesReport();
}

void AllGamesReportPage::print() {
    // The print-out shows the last report received with its own dates, never dates the fields
    // were changed to since, which would head one range's figures with another's.
    if (m_kept.isEmpty()) {
        m_message.setText(ReportTexts::kNothingToPrint, MessageTone::Warning);
        return;
    }
    const PrintOutcome outcome = m_context.print(
        ReportLayout::allGamesReport(m_context.session.gameUser.value_or(QString()), m_kept));
    // An empty notice means the print-out went through; otherwise its text is shown as the
    // warning.
    if (outcome.notice.isEmpty())
        m_message.setText(ReportTexts::kPrinted, MessageTone::Positive);
    else
        m_message.setText(outcome.notice, MessageTone::Warning);
}

void AllGamesReportPage::requestAllGamesReport() {
    // Old figures must not stand under new dates while the answer is awaited. m_kept is left
    // alone, so printing still works in the meantime.
    setList({}, std::nullopt);
    FormFields fields;
    // The type travels as the enum's number, so renumbering ReportType would change what the
    // server is asked for.
    fields.add(QStringLiteral("report_type"), QString::number(int(m_type)))
        .add(QStringLiteral("dt1"), serverDateOf(m_from))
        .add(QStringLiteral("dt2"), serverDateOf(m_to));
    // If Weekly and then Monthly are pressed quickly, they get serials 1 and 2, say. The answer to
    // 1 is then ignored even when it arrives last.
    const quint64 serial = ++m_serial;
    const VisitId visit = m_visit;
    // The endpoint's row says Plain, so isSecureFor() is false for every game here; the client
    // still uses HTTPS unless its settings allow plain HTTP.
    m_context.client.post(
        Endpoint::GamesReport, isSecureFor(Endpoint::GamesReport, m_context.profile.gameId),
        std::nullopt, fields, [this, visit, serial](const RequestOutcome& outcome) {
            // The callback holds a bare `this`, so the page has to outlive its pending requests.
            if (m_context.currentVisit() == visit)
                handle(serial, outcome);
        });
}

void AllGamesReportPage::handle(quint64 serial, const RequestOutcome& outcome) {
    // Only the answer to the latest request may fill the page.
    if (serial != m_serial)
        return;
    // fail() has already run by the time nothing comes back, so the caller only has to return.
    const std::optional<Reply> reply =
        readAcceptedReply(outcome, [this](const QString& why) { fail(why); });
    if (!reply)
        return;
    std::optional<GamesReport> report = decode(*reply);
    if (!report)
        return fail(FailureText::kError);

    // Replaced only once the whole report has decoded, so a broken answer cannot damage the one
    // kept for printing.
    m_kept = std::move(*report);
    setList(m_kept.rows, m_kept.totals);
    // Clears the message only if a request has failed since the last good report; otherwise a
    // notice from print() stays on screen.
    if (m_failureShown) {
        m_message.clear();
        m_failureShown = false;
    }
    m_page.show();
    // The fields show the dates the server reports, which may differ from those that were sent.
    m_from.text().setText(m_kept.fromDate);
    m_to.text().setText(m_kept.toDate);
}

std::optional<GamesReport> AllGamesReportPage::decode(const Reply& reply) const {
    const auto figures = [&reply](GameReportRow& row, const QString& play, const QString& win,
                                  const QString& cash, const QString& commission,
                                  const QString& ntp) {
        const std::optional<Points> values[] = {reply.points(play), reply.points(win),
                                                reply.points(cash), reply.points(commission),
                                                reply.points(ntp)};
        // All five figures are checked before the row is written, so a row is never half filled.
        for (const std::optional<Points>& value : values) {
            if (!value)
                return false;
        }
        row.play = *values[0];
        row.win = *values[1];
        row.cash = *values[2];
        row.commission = *values[3];
        row.ntp = *values[4];
        return true;
    };

    GamesReport report;
    const QStringList& ids = gameIdsList();
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QString& id = ids.at(i);
        const std::optional<QString> name = reply.text(QStringLiteral("game_name_gameid_") + id);
        GameReportRow row;
        // The page needs every game's figures; a game left out would shift the columns.
        if (!name || !figures(row, QStringLiteral("play_point_gameid_") + id,
                              QStringLiteral("win_point_gameid_") + id,
                              QStringLiteral("cash_point_gameid_") + id,
                              QStringLiteral("commission_point_gameid_") + id,
                              QStringLiteral("ntp_point_gameid_") + id))
            return std::nullopt;
        // Serials count from 1: id "16" stands at index 1 and gets serial 2. The short code is
        // made from the name as received, not from the upper-case one.
        row.serial = int(i) + 1;
        row.name = name->toUpper();
        row.shortCode = ReportLayout::shortNameOf(*name);
        report.rows.append(row);
    }
    // The totals row gets figures only; its serial, name and short code keep their defaults.
    if (!figures(report.totals, QStringLiteral("net_play_point"), QStringLiteral("net_win_point"),
                 QStringLiteral("net_cash_point"), QStringLiteral("net_commission_point"),
                 QStringLiteral("net_ntp_point")))
        return std::nullopt;
    // Missing dates do not reject the report; they leave the fields and the print-out's dates
    // empty.
    report.fromDate = reply.text(QStringLiteral("from_date")).value_or(QString());
    report.toDate = reply.text(QStringLiteral("to_date")).value_or(QString());
    return report;
}

void AllGamesReportPage::fail(const QString& why) {
    // The page comes up even when the report did not, so the operator learns why it is empty;
    // the last report received stays for printing.
    m_message.setText(why, MessageTone::Error);
    // Lets the next good report remove this message.
    m_failureShown = true;
    m_page.show();
}

void AllGamesReportPage::setList(QList<GameReportRow> rows, std::optional<GameReportRow> totals) {
    // Equal content sends no signal, as when a list that is already empty is emptied again. Both
    // members are set before the signal, so a listener reads rows and totals that belong together.
    if (rows == m_rows && totals == m_totals)
        return;
    m_rows = std::move(rows);
    m_totals = std::move(totals);
    emit rowsChanged();
}

}  // namespace velmora
