// The reel's advance draws: the list and its rows, ticking and quick picks, the switch between
// normal and advance pricing, and the chained purchase that Bet starts, through the page.
#include <QSignalSpy>
#include <QTest>

#include "ShellFixture.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "games/reel/AdvanceDrawsPage.h"
#include "games/reel/ReelGame.h"

using namespace velmora;
using namespace velmora::test;
using velmora::reel::AdvanceDrawsPage;

namespace {

constexpr Screen kReel = Screen::ReelGame;
const QString kListPath = QStringLiteral("/game/advancedraw");
const QString kPlayBet = QStringLiteral("/game/playbet");

// Builds draw times five minutes apart from 10:27, carrying the hour by hand: index 7 gives 27 +
// 35 = 62 minutes, so 62 / 60 adds one hour and 62 % 60 leaves 2, which reads 11:02. Both numbers
// are padded to two digits because the row's time is cut out of the text by position. A count of 0
// gives an empty list.
QStringList drawTexts(int count) {
    QStringList draws;
    for (int i = 0; i < count; ++i) {
        const int minutes = 27 + 5 * i;
        draws.append(QStringLiteral("2026-03-05 %1:%2:00")
                         .arg(10 + minutes / 60, 2, 10, QLatin1Char('0'))
                         .arg(minutes % 60, 2, 10, QLatin1Char('0')));
    }
    return draws;
}

// A list reply the page accepts. The status must be a JSON true, since the text "true" counts as a
// failure, and the credit travels with the draws because the page hands it to the round. A test
// that passes a credit other than the 900 the round starts with can tell which of the two was
// used.
QJsonObject listReply(const QStringList& draws, double credit = 1000) {
    return QJsonObject{{QStringLiteral("status"), true},
                       {QStringLiteral("pellorin_advance_draw"), QJsonArray::fromStringList(draws)},
                       {QStringLiteral("usercredit"), credit}};
}

// A shell already in the reel game with betting open, so a test can begin at the Advance button.
// The round holds a credit of 900 until a list or a purchase reply brings another, and the
// expected balances build on that.
struct AdvanceFixture : ShellFixture {
    AdvanceFixture() {
        presentations().reel();
        toLobby();
        toGame(kReel, 60);  // 240 s left
    }

    AdvanceDrawsPage& page() { return presentations().reel().advanceDraws(); }
    BettingBoard& reelBoard() { return board(kReel); }

    // The Advance button, and the list's reply.
    void openList(const QStringList& draws, double credit = 1000) {
        page().advanceButton().press();
        replyTo(kListPath, listReply(draws, credit));
    }
    // The index is the request's place among those the transport has taken, as lastOf gives it,
    // and not its place among the purchases.
    QString playBetField(int index, const char* name) {
        return fakes.transport.request(index).field(QString::fromLatin1(name));
    }
    // Looks up the newest purchase at the time of the call, so within a chain it moves on to the
    // next one as soon as a reply has set that off.
    QString lastPlayBetField(const char* name) { return playBetField(lastOf(kPlayBet), name); }
};

}  // namespace

// Qt Test runs the private slots as tests and feeds a slot from the table slot of the same name
// ending in _data. Tests that need a shell build their own fixture, so ticks and credit do not
// pass from one test to the next.
class TestAdvanceDraws : public QObject {
    Q_OBJECT
private slots:
    void listRequestAndRows();
    void listFailuresLeaveThePageEmptyAndSayWhy_data();
    void listFailuresLeaveThePageEmptyAndSayWhy();
    void rowTimeText_data();
    void rowTimeText();
    void switchToAdvanceAndBack();
    void advanceWithNothingTickedOnlyHides();
    void quickPicksTakeTheNextDrawsOnSale();
    void untickingTheMiddleKeepsTheOrder();
    void tickingAtAdvancePricingReprices();
    void chainBuysEachDrawInTurnAndPrintsEach();
    void chainBrokenMidway_data();
    void chainBrokenMidway();
    void repeatAfterAnAdvancePurchaseChargesWhatItRestores();
    void listCreditOlderThanAPurchaseIsNotTaken();
    void closingOfBettingHidesAndDisarms();
};

// Follows the list from the press to the rows. The page is shown, still empty, as soon as the
// request is out, and the rows come with the reply.
void TestAdvanceDraws::listRequestAndRows() {
    AdvanceFixture f;
    const int soundsBefore = f.fakes.sounds.playsOf(SoundRole::ChipSelect);
    f.page().advanceButton().press();
    QCOMPARE(f.fakes.sounds.playsOf(SoundRole::ChipSelect), soundsBefore + 1);
    QCOMPARE(f.countOf(kListPath), 1);
    const auto& request = f.fakes.transport.request(f.lastOf(kListPath));
    QCOMPARE(request.field(QStringLiteral("uid")), QStringLiteral("42"));
    QCOMPARE(request.field(QStringLiteral("game_id")), QStringLiteral("32"));
    QCOMPARE(request.field(QStringLiteral("dev")), QStringLiteral("2"));
    QVERIFY(f.page().page().isShown());
    QVERIFY(f.page().rows().isEmpty());

    const QStringList draws{QStringLiteral("2026-03-05 10:27:00"),
                            QStringLiteral("2026-03-05 10:32:00 PM")};
    // 1250 differs from the 900 held so far, so the balances checked below can only have come from
    // this reply.
    f.replyTo(kListPath, listReply(draws, 1250));
    QCOMPARE(f.page().rows().size(), 2);
    // A row keeps the full draw text next to the short time. The full text is what a purchase
    // later sends as advance_draw, so it must stay unchanged.
    QCOMPARE(f.page().rows().at(0),
             (AdvanceDrawsPage::Row{draws.at(0), QStringLiteral("10:27"), false}));
    QCOMPARE(f.page().rows().at(1).timeText, QStringLiteral("10:32 PM"));
    QCOMPARE(f.page().count().text(), QStringLiteral("0"));
    // The list's credit is the round's credit: the balance shows it.
    QCOMPARE(f.page().advanceListBalance(), Points::whole(1250));
    QCOMPARE(f.page().advanceBaseBalance(), Points::whole(1250));
    QCOMPARE(f.reelBoard().balanceText().text(), QStringLiteral("1250"));

    // The button again closes the page without asking.
    f.page().advanceButton().press();
    QVERIFY(!f.page().page().isShown());
    // Still one request: closing the page asks the server for nothing.
    QCOMPARE(f.countOf(kListPath), 1);
}

// The ways a list can fail, with the reason the page must give. The server's own msg is used when
// there is one. Without it, or when the reply cannot be read, the general error text stands in,
// and a failed connection has a text of its own.
void TestAdvanceDraws::listFailuresLeaveThePageEmptyAndSayWhy_data() {
    QTest::addColumn<QString>("body");  // empty: a network error
    QTest::addColumn<QString>("why");
    QTest::newRow("refused") << R"({"status":false,"msg":"no draws"})"
                             << "no draws";
    QTest::newRow("refused without a text") << R"({"status":false})" << FailureText::kError;
    // This reply does carry a draw. It must be refused all the same, because the status is a text
    // and not a boolean.
    QTest::newRow("status not a boolean")
        << R"({"status":"true","pellorin_advance_draw":["x"]})" << FailureText::kError;
    QTest::newRow("not JSON") << "<html>" << FailureText::kError;
    QTest::newRow("network error") << "" << FailureText::kNetworkError;
}

// A failed list is not a failed purchase: the player stays in the reel game with the page open and
// the credit as it was. The page must also stop fetching, so that the list can be asked for again.
void TestAdvanceDraws::listFailuresLeaveThePageEmptyAndSayWhy() {
    QFETCH(QString, body);
    QFETCH(QString, why);
    AdvanceFixture f;
    f.page().advanceButton().press();
    // The spy starts after the press, so the one signal counted below belongs to the failure and
    // not to the opening of the page.
    QSignalSpy changed(&f.page(), &AdvanceDrawsPage::rowsChanged);
    if (body.isEmpty())
        f.fakes.transport.fail(f.lastOf(kListPath));
    else
        f.fakes.transport.replyText(f.lastOf(kListPath), body);
    QCOMPARE(f.shell->currentScreen(), kReel);
    QVERIFY(f.page().page().isShown());
    QVERIFY(f.page().rows().isEmpty());
    QVERIFY(!f.page().isFetching());
    QCOMPARE(f.page().failure(), why);
    QCOMPARE(changed.count(), 1);  // the list redraws to say it
    QCOMPARE(f.round(kReel).credit(), Points::whole(900));
    // No list has come, so there is no list balance at all, which differs from a balance of 0.
    QVERIFY(!f.page().advanceListBalance());

    // Asking again clears the reason, and a list that comes shows without one.
    f.page().advanceButton().press();
    // The first press closed the open page, and this one opens it and asks again. The old reason
    // has to be gone now, before the reply is in.
    f.page().advanceButton().press();
    QVERIFY(f.page().failure().isEmpty());
    f.replyTo(kListPath, listReply({QStringLiteral("2026-03-05 10:27:00")}, 1250));
    QCOMPARE(f.page().rows().size(), 1);
    QVERIFY(f.page().failure().isEmpty());
}

// Counting from 0, the hour and minute sit at 11 to 15 and the seconds end at 18. A blank and PM
// then fill 19 to 21, which are joined to the time, so "10:27" and " PM" make "10:27 PM". The rows
// cover a missing tail, an exact one, one that is too long and a text without a time.
void TestAdvanceDraws::rowTimeText_data() {
    QTest::addColumn<QString>("draw");
    QTest::addColumn<QString>("time");
    QTest::newRow("ends after the seconds") << "2026-03-05 10:27:00"
                                            << "10:27";
    QTest::newRow("blank and PM after the seconds") << "2026-03-05 01:27:00 PM"
                                                    << "01:27 PM";
    QTest::newRow("longer tail cut at 21") << "2026-03-05 01:27:00 PM UTC"
                                           << "01:27 PM";
    QTest::newRow("too short for the time") << "2026-03-05"
                                            << "";
}

void TestAdvanceDraws::rowTimeText() {
    QFETCH(QString, draw);
    QFETCH(QString, time);
    QCOMPARE(AdvanceDrawsPage::rowTimeText(draw), time);
}

// Checks that the cost is the stakes on the board times the number of ticked draws, and that going
// back to normal pricing drops the factor but keeps the chips.
void TestAdvanceDraws::switchToAdvanceAndBack() {
    AdvanceFixture f;
    BettingBoard& board = f.reelBoard();
    board.chip(3).press();  // 10
    f.place(kReel, 0);
    f.place(kReel, 1, 2);
    f.openList(drawTexts(6), 1000);
    for (int i = 0; i < 3; ++i)
        f.page().pressRow(i);
    QCOMPARE(f.page().count().text(), QStringLiteral("3"));
    f.page().advancePricing().press();
    QVERIFY(!f.page().page().isShown());
    QCOMPARE(board.advanceMode(), BettingBoard::AdvanceMode::Advance);
    // One chip of 10 and two more make 30 a draw. Three draws cost 90, which leaves 910 of the
    // 1000 the list brought.
    QCOMPARE(board.totalBetText().text(), QStringLiteral("90"));
    QCOMPARE(board.balanceText().text(), QStringLiteral("910"));
    QCOMPARE(board.totalWinText().text(), QStringLiteral("0"));
    // A chip now costs its value once per draw.
    f.place(kReel, 5);
    QCOMPARE(board.totalBetText().text(), QStringLiteral("120"));
    QCOMPARE(board.balanceText().text(), QStringLiteral("880"));
    // Reopened at advance pricing, the list shows the chosen draws ticked.
    f.openList(drawTexts(6), 1000);
    // The reply builds new rows, so their ticks have to be set from the selection that outlived
    // the closed page.
    QVERIFY(f.page().rows().at(0).ticked && f.page().rows().at(2).ticked);
    QVERIFY(!f.page().rows().at(3).ticked);

    f.page().currentPricing().press();
    QVERIFY(!f.page().page().isShown());
    QCOMPARE(board.advanceMode(), BettingBoard::AdvanceMode::Normal);
    QVERIFY(f.page().selection().isEmpty());
    QCOMPARE(f.page().count().text(), QStringLiteral("0"));
    // The four chips stay on the board and are charged once: 40 where three draws had cost 120, so
    // the balance rises from 880 to 960.
    QCOMPARE(board.totalBetText().text(), QStringLiteral("40"));
    QCOMPARE(board.balanceText().text(), QStringLiteral("960"));
    QCOMPARE(board.totalWinText().text(), QStringLiteral("0"));
}

// With no draw ticked the factor would be 0 and the stakes would cost nothing. The page closes
// instead and the board stays at normal pricing with its 10.
void TestAdvanceDraws::advanceWithNothingTickedOnlyHides() {
    AdvanceFixture f;
    f.place(f.shell->currentScreen(), 2);
    f.openList(drawTexts(3));
    f.page().advancePricing().press();
    QVERIFY(!f.page().page().isShown());
    QCOMPARE(f.reelBoard().advanceMode(), BettingBoard::AdvanceMode::Normal);
    QCOMPARE(f.reelBoard().totalBetText().text(), QStringLiteral("10"));
}

// A quick pick replaces the selection with draws from the top of the list. When it asks for more
// than the list holds, it takes what there is.
void TestAdvanceDraws::quickPicksTakeTheNextDrawsOnSale() {
    AdvanceFixture f;
    const QStringList draws = drawTexts(12);
    f.openList(draws);
    f.page().quickPick(4).press();  // 20 of 12
    QCOMPARE(f.page().selection(), draws);
    QCOMPARE(f.page().count().text(), QStringLiteral("12"));
    // Unticks one of the twelve, so the next pick starts from a selection with a gap in it.
    f.page().pressRow(7);
    f.page().quickPick(1).press();  // 5: the first five, whatever was ticked before
    QCOMPARE(f.page().selection(), draws.mid(0, 5));
    for (int i = 0; i < 12; ++i)
        QCOMPARE(f.page().rows().at(i).ticked, i < 5);
    QCOMPARE(f.page().count().text(), QStringLiteral("5"));
}

// The selection keeps the order of ticking, not that of the list, and a chain buys in that order.
// Row 0 is second in the selection here, so removing by row number would drop the draw of row 3
// instead.
void TestAdvanceDraws::untickingTheMiddleKeepsTheOrder() {
    AdvanceFixture f;
    const QStringList draws = drawTexts(4);
    f.openList(draws);
    f.page().pressRow(3);
    f.page().pressRow(0);
    f.page().pressRow(1);
    f.page().pressRow(0);  // the middle of the three, by the order of ticking
    QCOMPARE(f.page().selection(), (QStringList{draws.at(3), draws.at(1)}));
    QVERIFY(!f.page().rows().at(0).ticked);
    QCOMPARE(f.page().count().text(), QStringLiteral("2"));
}

// Once the board is at advance pricing, ticks on the page act on it directly, without another
// press of the advance pricing button.
void TestAdvanceDraws::tickingAtAdvancePricingReprices() {
    AdvanceFixture f;
    BettingBoard& board = f.reelBoard();
    board.chip(4).press();  // 50
    f.place(kReel, 0);
    f.openList(drawTexts(30), 900);
    f.page().quickPick(0).press();
    f.page().advancePricing().press();
    // The first quick pick takes two draws, so one chip of 50 costs 100.
    QCOMPARE(board.totalBetText().text(), QStringLiteral("100"));
    // A draw ticked or unticked on the reopened page changes what the board costs at once.
    f.openList(drawTexts(30), 900);
    f.page().pressRow(5);
    QCOMPARE(board.advanceDraws().size(), 3);
    QCOMPARE(board.totalBetText().text(), QStringLiteral("150"));
    // Twenty draws of 50 would be more than the credit: refused, the three stay.
    f.page().quickPick(4).press();
    // Twenty draws would cost 1000 against a credit of 900. The pick is refused as a whole and not
    // cut down to the eighteen that 900 would pay for.
    QCOMPARE(f.page().selection().size(), 3);
    QCOMPARE(board.totalBetText().text(), QStringLiteral("150"));
    // Unticks the chosen rows one at a time. When the last is gone no draw is left to multiply by,
    // so the board returns to normal pricing and a cost of 50 by itself.
    for (int row : {0, 1, 5})
        f.page().pressRow(row);
    QCOMPARE(board.advanceMode(), BettingBoard::AdvanceMode::Normal);
    QCOMPARE(board.totalBetText().text(), QStringLiteral("50"));
}

// Bet sends one purchase for the first draw, and each accepted ticket sets off the next, so two
// are not in flight together. The order is that of ticking: rows 4, 1 and 2.
void TestAdvanceDraws::chainBuysEachDrawInTurnAndPrintsEach() {
    AdvanceFixture f;
    BettingBoard& board = f.reelBoard();
    board.chip(4).press();  // 50
    f.place(kReel, 8);
    const QStringList draws = drawTexts(5);
    f.openList(draws, 1000);
    f.page().pressRow(4);
    f.page().pressRow(1);
    f.page().pressRow(2);
    f.page().advancePricing().press();
    // All three draws are already taken off here, 1000 - 150 = 850, before the first purchase is
    // sent.
    QCOMPARE(board.balanceText().text(), QStringLiteral("850"));

    board.betCommand().press();
    const QStringList order{draws.at(4), draws.at(1), draws.at(2)};
    double credit = 1000;
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(f.countOf(kPlayBet), i + 1);
        // A purchase pays for a single draw, so total_bet is 50 and not 150.
        QCOMPARE(f.lastPlayBetField("total_bet"), QStringLiteral("50"));
        QCOMPARE(f.lastPlayBetField("advanceVarbl"), QStringLiteral("2"));
        QCOMPARE(f.lastPlayBetField("advance_draw"), order.at(i));
        // The balance sent is the one after this draw: 950, then 900, then 850. It follows the
        // credit of the last reply, not the 850 the board has shown since the switch.
        QCOMPARE(f.lastPlayBetField("current_balance"), QString::number(credit - 50));
        // A purchase in flight: Bet does nothing.
        board.betCommand().press();
        QCOMPARE(f.countOf(kPlayBet), i + 1);
        credit -= 50;
        f.replyTo(kPlayBet, ticketReply(QStringLiteral("ADV-%1").arg(i), credit));
        QCOMPARE(f.fakes.printer.sentJobs(), i + 1);
        // A draw leaves the selection once its ticket is in, so the counter goes 2, 1, 0.
        QCOMPARE(f.page().count().text(), QString::number(i < 2 ? 2 - i : 0));
    }
    QCOMPARE(f.countOf(kPlayBet), 3);
    QCOMPARE(f.round(kReel).messages().infoLine.text(),
             QStringLiteral("Your Bet has been Accepted with id : ADV-2"));
    // The end of the chain clears stakes and draws and returns to normal pricing, or the next Bet
    // would buy the same draws again. The balance stays at 850, as the tickets have now really
    // been paid for.
    QCOMPARE(board.advanceMode(), BettingBoard::AdvanceMode::Normal);
    QVERIFY(f.page().selection().isEmpty());
    QCOMPARE(board.totalBetText().text(), QStringLiteral("0"));
    QCOMPARE(board.balanceText().text(), QStringLiteral("850"));
    QVERIFY(f.round(kReel).isBettingOpen());
}

// Failures of the second purchase. An expired session leads to the login screen, and the other
// rows lead to the lobby.
void TestAdvanceDraws::chainBrokenMidway_data() {
    QTest::addColumn<QString>("body");  // empty: a network error
    QTest::addColumn<int>("screen");
    QTest::newRow("network error") << "" << int(Screen::Lobby);
    QTest::newRow("refused") << R"({"status":false,"msg":"draw closed"})" << int(Screen::Lobby);
    QTest::newRow("not JSON") << "oops" << int(Screen::Lobby);
    QTest::newRow("expired") << R"({"status":false,"msg":"Expired"})" << int(Screen::Login);
}

// Two chips of 10 are staked on three draws. The first ticket brings the credit from 1000 to 980,
// and the second purchase then fails.
void TestAdvanceDraws::chainBrokenMidway() {
    QFETCH(QString, body);
    QFETCH(int, screen);
    AdvanceFixture f;
    f.place(kReel, 0, 2);
    f.openList(drawTexts(3), 1000);
    f.page().quickPick(0).press();
    f.page().pressRow(2);
    f.page().advancePricing().press();
    f.reelBoard().betCommand().press();
    f.replyTo(kPlayBet, ticketReply(QStringLiteral("ADV-1"), 980));
    QCOMPARE(f.countOf(kPlayBet), 2);
    if (body.isEmpty())
        f.fakes.transport.fail(f.lastOf(kPlayBet));
    else
        f.fakes.transport.replyText(f.lastOf(kPlayBet), body);
    QCOMPARE(f.shell->currentScreen(), Screen(screen));
    // The ticket bought stands and was printed; the rest is neither bought nor charged.
    QCOMPARE(f.countOf(kPlayBet), 2);
    QCOMPARE(f.fakes.printer.sentJobs(), 1);
    // The session's balance must be that of the last ticket, 980. It is compared for the lobby
    // rows, where the session goes on.
    if (Screen(screen) == Screen::Lobby)
        QCOMPARE(f.shell->session().balancePoints, Points::whole(980));
}

// The chain leaves the board empty, so Repeat has to bring back the stakes without the factor of
// three: 850 - 50 = 800, where a charge for all draws would leave 700.
void TestAdvanceDraws::repeatAfterAnAdvancePurchaseChargesWhatItRestores() {
    AdvanceFixture f;
    BettingBoard& board = f.reelBoard();
    board.chip(4).press();  // 50
    f.place(kReel, 3);
    f.openList(drawTexts(3), 1000);
    f.page().quickPick(0).press();
    f.page().pressRow(2);
    f.page().advancePricing().press();
    board.betCommand().press();
    for (int i = 0; i < 3; ++i)
        f.replyTo(kPlayBet, ticketReply(QStringLiteral("ADV-%1").arg(i), 950 - 50 * i));
    QCOMPARE(board.balanceText().text(), QStringLiteral("850"));

    // Repeat puts back one draw's stakes at normal pricing and charges exactly those.
    board.repeatCommand().press();
    QCOMPARE(board.positions().at(3).value, Points::whole(50));
    QCOMPARE(board.advanceMode(), BettingBoard::AdvanceMode::Normal);
    QCOMPARE(board.totalBetText().text(), QStringLiteral("50"));
    QCOMPARE(board.balanceText().text(), QStringLiteral("800"));
    board.betCommand().press();
    QCOMPARE(f.lastPlayBetField("total_bet"), QStringLiteral("50"));
    // The same field held 2 for the draws of a chain; a normal purchase sends 1.
    QCOMPARE(f.lastPlayBetField("advanceVarbl"), QStringLiteral("1"));
}

// The list and a purchase are under way together and the ticket's reply comes first. The older
// list must not lift the credit back from 880 to 900, or the player would see money already spent.
void TestAdvanceDraws::listCreditOlderThanAPurchaseIsNotTaken() {
    AdvanceFixture f;
    f.place(kReel, 0, 2);  // 20
    f.page().advanceButton().press();
    f.reelBoard().betCommand().press();
    // The server had answered the list before it sold the ticket: its credit predates it.
    f.replyTo(kPlayBet, ticketReply(QStringLiteral("T-9"), 880));
    QCOMPARE(f.round(kReel).money().serverBalance(), Points::whole(880));
    f.replyTo(kListPath, listReply(drawTexts(3), 900));
    QCOMPARE(f.round(kReel).money().serverBalance(), Points::whole(880));
    QCOMPARE(f.page().advanceBaseBalance(), Points::whole(880));
    QCOMPARE(f.reelBoard().balanceText().text(), QStringLiteral("880"));
    // The draws of the late reply are still used. Its 900 is kept as the list's own balance, apart
    // from the base balance of 880 that costs are taken from.
    QCOMPARE(f.page().rows().size(), 3);
    QCOMPARE(f.page().advanceListBalance(), Points::whole(900));
}

// No draw can be chosen once betting has closed, so the page hides and its button stops answering.
// Entering the game again arms the button but does not bring back the three rows.
void TestAdvanceDraws::closingOfBettingHidesAndDisarms() {
    AdvanceFixture f;
    f.openList(drawTexts(3));
    QVERIFY(f.page().advanceButton().isArmed());
    f.runTo(kReel, 10);
    QVERIFY(!f.page().page().isShown());
    QVERIFY(!f.page().advanceButton().isArmed());
    // Back in a new visit: nothing chosen, the page closed and empty.
    f.game(kReel).close().press();
    f.toGame(kReel);
    QVERIFY(f.page().advanceButton().isArmed());
    QVERIFY(f.page().rows().isEmpty());
    QCOMPARE(f.page().count().text(), QStringLiteral("0"));
}

// Runs the tests with a QCoreApplication, so they need no display. The moc output is included
// below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestAdvanceDraws)
#include "tst_advancedraws.moc"
