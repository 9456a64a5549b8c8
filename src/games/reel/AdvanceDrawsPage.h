#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

#include "base/Controls.h"
#include "base/Points.h"
#include "engine/BettingBoard.h"
#include "engine/MoneyLedger.h"

namespace velmora {
class GameRound;
class ServerClient;
class SoundBoard;
struct Session;
struct RequestOutcome;
using VisitId = quint64;
}  // namespace velmora

namespace velmora::reel {

// The reel's advance draws: the page that lists the draws the server still sells, the ticking of
// draws by hand or the next n at one press, and the switch of the board between normal pricing
// and advance pricing (every stake once per chosen draw). Bet then buys the chain, one ticket per
// chosen draw, through the round.
//
// Money goes through the round: the list reply's credit becomes the round's credit like any other
// server credit, and the board prices from it, so the balance is never kept beside it.
class AdvanceDrawsPage : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<int, 5> kQuickPicks{2, 5, 10, 15, 20};

    struct Row {
        QString draw;      // the server's text, also the row's id
        QString timeText;  // "hh:mm" and what follows the seconds, such as " PM"
        bool ticked = false;
        bool operator==(const Row&) const = default;
    };

    AdvanceDrawsPage(GameRound& round, ServerClient& client, const Session& session,
                     SoundBoard& sounds, QObject* parent = nullptr);
    ~AdvanceDrawsPage() override;

    // A row's time: characters 11 to 15 of the draw text and its characters 19 to 21.
    static QString rowTimeText(const QString& draw);

    Visibility& page() { return m_page; }
    // The Advance button on the reel screen; answers while betting is open.
    Action& advanceButton() { return m_advanceButton; }
    // The page's buttons: the quick picks (kQuickPicks order), Advance and Current.
    Action& quickPick(int index) { return *m_quickPicks.at(index); }
    Action& advancePricing() { return m_advancePricing; }
    Action& currentPricing() { return m_currentPricing; }
    // A press on a row's check box.
    void pressRow(int index);

    const QList<Row>& rows() const { return m_rows; }
    // The ticked draws, in the order they were ticked.
    const QStringList& selection() const { return m_selection; }
    TextValue& count() { return m_count; }
    bool isFetching() const { return m_fetching; }
    // Why the last list request brought no list ("Network Error!!!", "Error!!!!" or the
    // server's refusal); empty while one is out and after a list came.
    const QString& failure() const { return m_failure; }

    BettingBoard::AdvanceMode advanceMode() const;
    // The server credit advance pricing counts from: the round's last credit (the list reply's,
    // each draw result's, or a claim's and a cancel's) less the tickets it does not count yet.
    Points advanceBaseBalance() const;
    // The credit of the last list reply; none before the first.
    std::optional<Points> advanceListBalance() const { return m_listBalance; }

    // Each entry to the reel screen: an empty, closed page.
    void enter(VisitId visit);

signals:
    void rowsChanged();

private:
    void pressAdvanceButton();
    void fetchList();
    void handleList(VisitId visit, MoneyLedger::Sequence sent, const RequestOutcome& outcome);
    void pick(int count);
    void switchToAdvance();
    void switchToCurrent();
    void selectionChanged();
    void followBoard();
    void clearSelection();

    GameRound& m_round;
    ServerClient& m_client;
    const Session& m_session;
    SoundBoard& m_sounds;
    Visibility m_page;
    Action m_advanceButton;
    std::array<std::unique_ptr<Action>, kQuickPicks.size()> m_quickPicks;
    Action m_advancePricing;
    Action m_currentPricing;
    QList<Row> m_rows;
    QStringList m_selection;
    TextValue m_count;
    std::optional<Points> m_listBalance;
    bool m_fetching = false;
    QString m_failure;
    quint64 m_listRequest = 0;
};

}  // namespace velmora::reel
