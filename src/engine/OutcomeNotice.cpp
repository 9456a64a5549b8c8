/*
 * Collects operations whose outcome is unknown and turns them into one notice. Each report() adds
 * an outcome, rebuilds the text, arms both actions and shows the notice. Dismissing it empties the
 * list, disarms the actions and hides it, so the next report starts afresh.
 */
#include "engine/OutcomeNotice.h"

namespace velmora {

OutcomeNotice::OutcomeNotice(QObject* parent) : QObject(parent) {
    m_title.setText(kTitle);
}

QString OutcomeNotice::textOf(UncertainOperation operation) {
    switch (operation) {
        case UncertainOperation::Sale:
            return QStringLiteral(
                "The last ticket may have been sold: check the game history before selling it "
                "again");
        case UncertainOperation::Claim:
            return QStringLiteral(
                "The last claim may have been paid: check the game history before claiming it "
                "again");
        case UncertainOperation::ClaimAll:
            return QStringLiteral(
                "The last claim all may have been paid: check the game history before claiming "
                "again");
        case UncertainOperation::Cancel:
            return QStringLiteral(
                "The last cancel may have gone through: check the game history before cancelling "
                "again");
    }
    // Reached only by a value outside the enum; there is no default case, so compilers can warn
    // about an operation left out of the switch.
    return {};
}

void OutcomeNotice::report(const UncertainOutcome& outcome) {
    m_outcomes.append(outcome);
    refresh();
    m_dismiss.arm([this] { clear(); });
    m_findTickets.arm([this] {
        // Finder and list are read at the press, not when arming, so a finder set later still
        // works and last() is the newest outcome by then.
        if (m_finder && !m_outcomes.isEmpty())
            m_finder(m_outcomes.last().game);
    });
    m_visibility.show();
}

void OutcomeNotice::clear() {
    m_outcomes.clear();
    m_dismiss.disarm();
    m_findTickets.disarm();
    m_visibility.hide();
    // Runs on the emptied list, so the old lines do not linger in the text.
    refresh();
}

void OutcomeNotice::refresh() {
    QStringList lines;
    // Outcomes are appended oldest first, so walking backwards puts the newest on top.
    for (qsizetype i = m_outcomes.size() - 1; i >= 0 && lines.size() < kLinesShown; --i) {
        const UncertainOutcome& outcome = m_outcomes.at(i);
        lines.append(outcome.gameName + QLatin1StringView(", ") +
                     outcome.at.toString(QStringLiteral("HH:mm:ss")) + QLatin1StringView(": ") +
                     textOf(outcome.operation));
    }
    // Five outcomes give three lines and "and 2 earlier"; three or fewer give no summary line.
    const qsizetype more = m_outcomes.size() - lines.size();
    if (more > 0)
        lines.append(QStringLiteral("and %1 earlier").arg(more));
    m_text.setText(lines.join(u'\n'));
}

}  // namespace velmora
