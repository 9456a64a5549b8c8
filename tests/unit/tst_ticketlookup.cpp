/*
 * Checks that asking for a game's tickets of today ends on that game's history list, whatever the
 * shell was showing when it was asked. Each test builds its own LookupFixture, brings the shell to
 * a starting point, asks through TicketLookup or through the outcome notice's button, and then
 * answers the fake transport's requests by hand. The list request has to wait until the game has
 * started and its betting is open, so the tests count requests by path between the steps.
 */
#include <QTest>

#include "ShellFixture.h"
#include "app/TicketLookup.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "engine/OutcomeNotice.h"
#include "pages/InfoPages.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kSummary = QStringLiteral("/game/gamesummary");
const QString kStart = QStringLiteral("/game/startgame");

struct LookupFixture : ShellFixture {
    LookupFixture() {
        // This date is the one dt1 and dt2 must carry in verifyTodaysList, so the two places
        // change together.
        fakes.wallClock.set(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
        toLobby();
    }
    TicketLookup& lookup() { return shell->ticketLookup(); }
    HistoryPage& history(Screen game) { return shell->infoPages(game).history(); }
    // The ticket list of the game shown with today's dates, and how many were asked for.
    void verifyTodaysList(Screen game, int lists) {
        QCOMPARE(shell->currentScreen(), game);
        QVERIFY(history(game).page().isShown());
        // The count is exact, so a list asked for twice fails just as one never asked for.
        QCOMPARE(countOf(kSummary), lists);
        const FakeTransport::Request& request = fakes.transport.request(lastOf(kSummary));
        QCOMPARE(request.field(QStringLiteral("game_id")), GameProfile::forScreen(game)->gameId);
        QCOMPARE(request.field(QStringLiteral("dt1")), QStringLiteral("2026-03-05"));
        QCOMPARE(request.field(QStringLiteral("dt2")), QStringLiteral("2026-03-05"));
        QVERIFY(!lookup().pending());
    }
};

}  // namespace

class TestTicketLookup : public QObject {
    Q_OBJECT
private slots:
    void fromTheLobbyTheGameStartsAndItsListOpens_data();
    void fromTheLobbyTheGameStartsAndItsListOpens();
    void onTheGameItOpensAtOnce();
    void fromAnotherGameItSwitches();
    void whileBettingIsClosedItWaitsForTheNextRound();
    void goingElsewhereEndsTheLookup();
    void theNoticeOfALostSaleLeadsToItsGamesTickets();
};

void TestTicketLookup::fromTheLobbyTheGameStartsAndItsListOpens_data() {
    QTest::addColumn<Screen>("game");
    QTest::newRow("wheel") << Screen::WheelGame;
    QTest::newRow("horse race") << Screen::HorseRaceGame;
    QTest::newRow("reel") << Screen::ReelGame;
}

void TestTicketLookup::fromTheLobbyTheGameStartsAndItsListOpens() {
    QFETCH(Screen, game);
    LookupFixture f;
    f.lookup().findTodaysTickets(game);
    QCOMPARE(f.countOf(kStart), 1);
    // The start request alone must not bring the list; it goes out after the start reply.
    QCOMPARE(f.countOf(kSummary), 0);
    f.replyTo(kStart, startReply(game));
    f.verifyTodaysList(game, 1);
    // The reel shows the tickets as a view of its history page, the other two games inside their
    // info panel.
    if (game == Screen::ReelGame)
        QCOMPARE(f.history(game).view(), HistoryPage::View::ReprintList);
    else
        QVERIFY(f.shell->infoPages(game).panel().isShown());
    // Nothing is bought on the way.
    QCOMPARE(f.countOf(QStringLiteral("/game/playbet")), 0);
}

void TestTicketLookup::onTheGameItOpensAtOnce() {
    LookupFixture f;
    f.toGame(Screen::WheelGame);
    f.lookup().findTodaysTickets(Screen::WheelGame);
    f.verifyTodaysList(Screen::WheelGame, 1);
}

void TestTicketLookup::fromAnotherGameItSwitches() {
    LookupFixture f;
    f.toGame(Screen::WheelGame);
    f.lookup().findTodaysTickets(Screen::ReelGame);
    // One start belongs to toGame, the second to the lookup's switch to the reel.
    QCOMPARE(f.countOf(kStart), 2);
    f.replyTo(kStart, startReply(Screen::ReelGame));
    f.verifyTodaysList(Screen::ReelGame, 1);
}

void TestTicketLookup::whileBettingIsClosedItWaitsForTheNextRound() {
    LookupFixture f;
    f.toGame(Screen::WheelGame);
    f.runTo(Screen::WheelGame, 8);
    f.lookup().findTodaysTickets(Screen::WheelGame);
    QCOMPARE(f.countOf(kSummary), 0);
    // While it waits, pending() names the game; verifyTodaysList later needs it to be empty again.
    QCOMPARE(f.lookup().pending(), Screen::WheelGame);
    f.runTo(Screen::WheelGame, 5);
    f.replyTo(QStringLiteral("/game/drawbet"), drawReply(Screen::WheelGame));
    // The draw, then the board opens for the next round, and with it the list.
    for (int i = 0; i < 30 && f.countOf(kSummary) == 0; ++i)
        f.fakes.scheduler.advance(Millis(1000));
    // The loop stops at the first list request or after 30 fake seconds. Checking here shows that
    // betting was already open when the list was asked for.
    QVERIFY(f.round(Screen::WheelGame).isBettingOpen());
    f.verifyTodaysList(Screen::WheelGame, 1);
}

void TestTicketLookup::goingElsewhereEndsTheLookup() {
    LookupFixture f;
    f.lookup().findTodaysTickets(Screen::WheelGame);
    // The operator opens another game before the start reply.
    f.toGame(Screen::ReelGame);
    QVERIFY(!f.lookup().pending());
    // The count is by path, so it covers the wheel's list and the reel's alike.
    QCOMPARE(f.countOf(kSummary), 0);
}

// A sale whose reply never came closes the game; from the lobby the notice's button opens that
// game's tickets of today, and the notice stays until dismissed.
void TestTicketLookup::theNoticeOfALostSaleLeadsToItsGamesTickets() {
    LookupFixture f;
    f.toGame(Screen::ReelGame);
    f.board(Screen::ReelGame).position(2).press();
    f.board(Screen::ReelGame).betCommand().press();
    // The sale goes out and gets no answer, which leaves its outcome unknown and closes the game.
    f.fakes.transport.fail(f.lastOf(QStringLiteral("/game/playbet")));
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    OutcomeNotice& notice = f.shell->outcomeNotice();
    QVERIFY(notice.visibility().isShown());
    QVERIFY(notice.findTickets().isArmed());
    // Taken before the button is pressed, so the later comparison shows that looking for the
    // tickets does not repeat the sale.
    const int purchases = f.countOf(QStringLiteral("/game/playbet"));

    notice.findTickets().press();
    f.replyTo(kStart, startReply(Screen::ReelGame));
    f.verifyTodaysList(Screen::ReelGame, 1);
    QCOMPARE(f.history(Screen::ReelGame).view(), HistoryPage::View::ReprintList);
    QCOMPARE(f.countOf(QStringLiteral("/game/playbet")), purchases);
    QVERIFY(notice.visibility().isShown());
    notice.dismiss().press();
    QVERIFY(!notice.findTickets().isArmed());
}

QTEST_GUILESS_MAIN(TestTicketLookup)
#include "tst_ticketlookup.moc"
