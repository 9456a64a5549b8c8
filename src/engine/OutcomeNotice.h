#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "base/Controls.h"
#include "base/Screen.h"

namespace velmora {

// The operations that move money, whose request may have been carried out although no reply came.
enum class UncertainOperation { Sale, Claim, ClaimAll, Cancel };

// One such operation: which, in which game, and when its request failed.
struct UncertainOutcome {
    UncertainOperation operation;
    Screen game;
    QString gameName;
    QDateTime at;
};

// Tells the operator of every sale, claim, claim all or cancel that was sent and never answered
// (the line broke or the time limit ran out): the server may have booked it, so selling or paying
// again blindly could do it twice. It stays on every screen that draws it until dismissed; a new
// one joins those still shown.
class OutcomeNotice : public QObject {
    Q_OBJECT
public:
    explicit OutcomeNotice(QObject* parent = nullptr);

    void report(const UncertainOutcome& outcome);
    // The outcomes shown, oldest first; empty once dismissed.
    const QList<UncertainOutcome>& outcomes() const { return m_outcomes; }

    Visibility& visibility() { return m_visibility; }
    TextValue& title() { return m_title; }
    // One line per outcome, the newest first: game, time and what to check.
    TextValue& text() { return m_text; }
    Action& dismiss() { return m_dismiss; }
    // Opens today's tickets of the newest outcome's game, to see whether it went through; the
    // notice stays until dismissed.
    Action& findTickets() { return m_findTickets; }
    void setTicketFinder(std::function<void(Screen game)> finder) { m_finder = std::move(finder); }

    // The operator's own texts of the notice.
    static QString textOf(UncertainOperation operation);
    static inline const QString kTitle = QStringLiteral("NO REPLY FROM THE SERVER");
    static inline const QString kDismiss = QStringLiteral("Dismiss");
    static inline const QString kFindTickets = QStringLiteral("Find the ticket");
    // Lines beyond these are summed up in one.
    static constexpr int kLinesShown = 3;

private:
    void clear();
    void refresh();

    QList<UncertainOutcome> m_outcomes;
    Visibility m_visibility;
    TextValue m_title;
    TextValue m_text;
    Action m_dismiss;
    Action m_findTickets;
    std::function<void(Screen)> m_finder;
};

}  // namespace velmora
