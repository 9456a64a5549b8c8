/*
 * Keeps the list of coming draws and the player's selection among them, and ties that selection to
 * the betting board's pricing. Opening the page requests the list from the server, and the reply
 * fills the rows. In Normal mode ticks stay local until the player switches to advance pricing; in
 * Advance mode a change is offered to the board at once and taken back if refused. The board can
 * also change its draws itself, and the selection then follows it.
 */
#include "games/reel/AdvanceDrawsPage.h"

#include "base/GameProfile.h"
#include "base/Session.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "net/Reply.h"
#include "net/ServerClient.h"
#include "platform/SoundBoard.h"

namespace velmora::reel {

AdvanceDrawsPage::AdvanceDrawsPage(GameRound& round, ServerClient& client, const Session& session,
                                   SoundBoard& sounds, QObject* parent)
    : QObject(parent), m_round(round), m_client(client), m_session(session), m_sounds(sounds) {
    for (size_t i = 0; i < kQuickPicks.size(); ++i) {
        m_quickPicks[i] = std::make_unique<Action>();
        // The count is captured by value, since i is gone by the time the action runs.
        m_quickPicks[i]->arm([this, n = kQuickPicks[i]] { pick(n); });
    }
    m_advancePricing.arm([this] { switchToAdvance(); });
    m_currentPricing.arm([this] { switchToCurrent(); });
    m_count.setText(QStringLiteral("0"));

    connect(&m_round, &GameRound::bettingChanged, this, [this](bool open) {
        if (open) {
            m_advanceButton.arm([this] { pressAdvanceButton(); });
        } else {
            m_advanceButton.disarm();
        }
    });
    // Closing at 10 s and leaving the screen hide every page; Clear closes this one too.
    connect(&m_round, &GameRound::pagesToHide, this, [this] { m_page.hide(); });
    BettingBoard& board = m_round.board();
    connect(&board, &BettingBoard::advancePageCloseRequested, this, [this] { m_page.hide(); });
    connect(&board, &BettingBoard::advancePricingEnded, this, [this] { clearSelection(); });
    connect(&board, &BettingBoard::changed, this, [this] { followBoard(); });
    // bettingChanged reports only later changes, so a round already open has to arm the button
    // here.
    if (m_round.isBettingOpen())
        m_advanceButton.arm([this] { pressAdvanceButton(); });
}

AdvanceDrawsPage::~AdvanceDrawsPage() = default;

// Takes hour and minute and then the suffix: "YYYY-MM-DD 10:15:00 AM" gives "10:15 AM". A text of
// 19 characters or fewer has no suffix, as mid past the end is empty.
QString AdvanceDrawsPage::rowTimeText(const QString& draw) {
    return draw.mid(11, 5) + draw.mid(19, 3);
}

BettingBoard::AdvanceMode AdvanceDrawsPage::advanceMode() const {
    return m_round.board().advanceMode();
}

Points AdvanceDrawsPage::advanceBaseBalance() const {
    return m_round.money().serverBalance();
}

void AdvanceDrawsPage::enter(VisitId) {
    m_page.hide();
    m_rows.clear();
    m_fetching = false;
    m_failure.clear();
    // A reply to the last visit's request finds a newer request number.
    ++m_listRequest;
    // The rows are already empty, so this resets the count but emits nothing; the signal below
    // announces the cleared list.
    clearSelection();
    emit rowsChanged();
}

void AdvanceDrawsPage::pressAdvanceButton() {
    m_sounds.play(SoundRole::ChipSelect);
    if (m_page.isShown()) {
        m_page.hide();
        return;
    }
    // In Normal mode each opening starts without ticks. In Advance mode the selection is kept, and
    // handleList ticks its rows again.
    if (advanceMode() == BettingBoard::AdvanceMode::Normal)
        clearSelection();
    fetchList();
}

void AdvanceDrawsPage::fetchList() {
    m_rows.clear();
    m_failure.clear();
    emit rowsChanged();
    m_page.show();
    const Session& session = m_session;
    const QString gameId = m_round.profile().gameId;
    const FormFields fields = FormFields::forGame(Endpoint::AdvanceDraw, session, gameId);
    m_fetching = true;
    // Closing the page does not cancel a request. If the player opens, closes and opens again,
    // requests 5 and 6 may both be under way; the reply to 5 no longer matches and is dropped.
    const quint64 request = ++m_listRequest;
    const VisitId visit = m_round.visit();
    // A ticket sent after this request is not in its credit: the money ledger knows.
    const MoneyLedger::Sequence sent = m_round.money().send();
    m_client.post(Endpoint::AdvanceDraw, isSecureFor(Endpoint::AdvanceDraw, gameId), std::nullopt,
                  fields, [this, visit, request, sent](const RequestOutcome& outcome) {
                      if (request == m_listRequest)
                          handleList(visit, sent, outcome);
                  });
}

void AdvanceDrawsPage::handleList(VisitId visit, MoneyLedger::Sequence sent,
                                  const RequestOutcome& outcome) {
    // A reply from another visit, or one that arrives while the round is not shown, changes
    // neither rows nor credit.
    if (visit != m_round.visit() || !m_round.shown())
        return;
    m_fetching = false;
    // A failure leaves the page open with its empty list, which says why.
    const std::optional<Reply> reply = readAcceptedReply(outcome, [this](const QString& why) {
        m_failure = why;
        emit rowsChanged();
    });
    if (!reply)
        return;
    // An accepted reply without this field counts as an empty list, not as a failure.
    const QStringList draws =
        reply->textList(QStringLiteral("pellorin_advance_draw")).value_or(QStringList());
    if (const std::optional<Points> credit = reply->points(QStringLiteral("usercredit"))) {
        m_listBalance = *credit;
        m_round.takeCredit(*credit, sent);
    }
    m_rows.clear();
    for (const QString& draw : draws) {
        const bool ticked =
            advanceMode() == BettingBoard::AdvanceMode::Advance && m_selection.contains(draw);
        m_rows.append(Row{draw, rowTimeText(draw), ticked});
    }
    emit rowsChanged();
}

// Ticks or unticks one draw; new ones go to the end, so the selection keeps the order of pressing.
// With A selected, ticking B gives A, B; if the board refuses, the selection returns to A and B's
// tick disappears.
void AdvanceDrawsPage::pressRow(int index) {
    if (index < 0 || index >= m_rows.size())
        return;
    const QStringList before = m_selection;
    const QString& draw = m_rows.at(index).draw;
    if (m_rows.at(index).ticked)
        m_selection.removeAll(draw);
    else
        m_selection.append(draw);
    selectionChanged();
    if (advanceMode() == BettingBoard::AdvanceMode::Advance && m_selection != before) {
        // Advance pricing follows the ticked draws; a tick that the credit cannot cover is undone.
        if (m_selection.isEmpty()) {
            m_round.board().setNormalPricing();
        } else if (!m_round.board().setAdvancePricing(m_selection)) {
            m_selection = before;
            selectionChanged();
        }
    }
}

// Replaces the selection with the first draws of the list, or with all of them if there are fewer
// than count. An unchanged selection is not priced again.
void AdvanceDrawsPage::pick(int count) {
    const QStringList before = m_selection;
    m_selection.clear();
    for (int i = 0; i < m_rows.size() && i < count; ++i)
        m_selection.append(m_rows.at(i).draw);
    selectionChanged();
    if (advanceMode() == BettingBoard::AdvanceMode::Advance && !m_selection.isEmpty() &&
        m_selection != before && !m_round.board().setAdvancePricing(m_selection)) {
        m_selection = before;
        selectionChanged();
    }
}

void AdvanceDrawsPage::switchToAdvance() {
    m_page.hide();
    if (m_selection.isEmpty())
        return;
    // Refused when the credit does not cover every stake once per draw; the board says so.
    m_round.board().setAdvancePricing(m_selection);
}

void AdvanceDrawsPage::switchToCurrent() {
    m_page.hide();
    m_round.board().setNormalPricing();
    // Cleared after the mode change: while the board is still in Advance mode, followBoard would
    // copy its draws back into an empty selection.
    clearSelection();
}

void AdvanceDrawsPage::followBoard() {
    const BettingBoard& board = m_round.board();
    // In Normal mode the board does not hold the local ticks, so they must not be overwritten from
    // it.
    if (board.advanceMode() != BettingBoard::AdvanceMode::Advance ||
        board.advanceDraws() == m_selection)
        return;
    // The chain has bought its first draw: it leaves the selection.
    m_selection = board.advanceDraws();
    selectionChanged();
}

void AdvanceDrawsPage::clearSelection() {
    m_selection.clear();
    selectionChanged();
}

// Derives ticks and count from m_selection, so it has to run after each change to it. A selected
// draw that is not in the list still counts, but rowsChanged is emitted only when a listed row's
// tick flips.
void AdvanceDrawsPage::selectionChanged() {
    bool changed = false;
    for (Row& row : m_rows) {
        const bool ticked = m_selection.contains(row.draw);
        changed = changed || row.ticked != ticked;
        row.ticked = ticked;
    }
    m_count.setText(QString::number(m_selection.size()));
    if (changed)
        emit rowsChanged();
}

}  // namespace velmora::reel
