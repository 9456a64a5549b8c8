#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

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

    // The operator's own texts of the notice.
    static QString textOf(UncertainOperation operation);
    static inline const QString kTitle = QStringLiteral("NO REPLY FROM THE SERVER");
    static inline const QString kDismiss = QStringLiteral("Dismiss");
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
};

}  // namespace velmora
