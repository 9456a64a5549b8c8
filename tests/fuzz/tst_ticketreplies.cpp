// Hostile server replies through the ticket operations of every game screen: the claim box's claim
// and the history page's reprint, cancel and claim all. After each the clock runs on through two
// rounds against a well-behaved server: nothing may crash or hang, every money and clock text must
// stay one the game can show, and the terminal must stay usable.
#include <QLoggingCategory>
#include <QTest>

#include "MutationRun.h"

using namespace velmora::fuzz;

class TestTicketReplies : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QLoggingCategory::setFilterRules(
            QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    }

    void hostileRepliesLeaveTheTerminalUsable_data() { addTargetRows(ticketTargets()); }

    void hostileRepliesLeaveTheTerminalUsable() {
        QFETCH(int, target);
        QFETCH(int, game);
        runMutations(Target(target), game, 1000);
    }
};

QTEST_GUILESS_MAIN(TestTicketReplies)
#include "tst_ticketreplies.moc"
