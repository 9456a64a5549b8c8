/*
 * Asks the server for one day's draws and turns the answer into rows of time, result and bonus.
 * requestResults empties the list and sends the request; handle fills the list again or puts the
 * reason for a failure in the message line. Visit and serial numbers travel with each request so
 * that a late answer is dropped. setUp must run first on a visit, since it stores the visit that
 * requests are tagged with.
 */
#include "pages/ResultsPage.h"

#include "base/GameProfile.h"
#include "net/Reply.h"
#include "net/ServerClient.h"
#include "pages/InfoTexts.h"

namespace velmora {

ResultsPage::ResultsPage(InfoPagesContext& context, Visibility* loading,
                         std::function<void()> closePickers, QObject* parent)
    : QObject(parent),
      m_context(context),
      m_loading(loading),
      m_closePickers(std::move(closePickers)),
      m_date(u'/') {}

bool ResultsPage::hasBonusColumn() const {
    return m_context.profile.screen == Screen::ReelGame;
}

void ResultsPage::setUp(VisitId visit) {
    m_visit = visit;
    m_page.hide();
    m_message.clear();
    m_date.setUp(m_context.today.today.date());
    // The field is read at the press, so the request uses the day it holds then.
    m_view.arm([this] { requestResults(m_date.text().text()); });
    m_close.arm([this] { m_page.hide(); });
}

void ResultsPage::open() {
    m_page.show();
    clear();
    m_closePickers();
    requestResults(m_date.text().text());
}

void ResultsPage::clear() {
    setRows({});
}

void ResultsPage::setLoading(bool shown) {
    if (m_loading)
        m_loading->set(shown);
}

void ResultsPage::requestResults(const QString& dateText) {
    setLoading(true);
    m_message.clear();
    setRows({});
    m_closePickers();
    FormFields fields =
        FormFields::forGame(Endpoint::GameDraws, m_context.session, m_context.profile.gameId);
    fields.add(QStringLiteral("dt"), DateEntry::toServerDate(dateText, u'/'));
    // With two quick requests numbered 4 and 5, answer 4 no longer matches m_serial and is
    // ignored, whichever arrives first. The visit is copied as well, because m_visit may have
    // moved on by the time the answer comes.
    const quint64 serial = ++m_serial;
    const VisitId visit = m_visit;
    m_context.client.post(Endpoint::GameDraws,
                          isSecureFor(Endpoint::GameDraws, m_context.profile.gameId), std::nullopt,
                          fields, [this, visit, serial](const RequestOutcome& outcome) {
                              if (m_context.currentVisit() == visit)
                                  handle(serial, outcome);
                          });
}

void ResultsPage::handle(quint64 serial, const RequestOutcome& outcome) {
    // An older request's answer would show another day than the field asked for last.
    if (serial != m_serial)
        return;
    // Done after the serial check: an outdated answer must leave the indicator up for the request
    // still waiting.
    setLoading(false);
    // A failure leaves the list empty and says why.
    const std::optional<Reply> reply = readAcceptedReply(
        outcome, [this](const QString& why) { m_message.setText(why, MessageTone::Error); });
    if (!reply)
        return;
    // An accepted reply without a list counts as a day with no draws and sets no message.
    const QJsonArray draws = reply->list(QStringLiteral("data")).value_or(QJsonArray());
    QList<Row> rows;
    rows.reserve(draws.size());
    for (const QJsonValue& draw : draws) {
        const QJsonObject fields = draw.toObject();
        const infotexts::ResultTexts texts =
            infotexts::resultsRow(m_context.profile, fields.value(QStringLiteral("result")),
                                  fields.value(QStringLiteral("double_bonus")));
        rows.append(Row{Reply::displayText(fields.value(QStringLiteral("drawtime"))), texts.result,
                        texts.bonus});
    }
    setRows(std::move(rows));
}

// Emptying an already empty list emits nothing, which spares listeners the repeated clearing done
// by open and requestResults.
void ResultsPage::setRows(QList<Row> rows) {
    if (rows.isEmpty() && m_rows.isEmpty())
        return;
    m_rows = std::move(rows);
    emit rowsChanged();
}

}  // namespace velmora
