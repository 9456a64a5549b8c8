// The ticket purchase on its own, with the round's hooks as plain values that record what the
// purchase asks of the round: its guards, each reply and failure of an ordinary purchase, the
// advance chain's links with and without the server's credit, and replies that come after the
// draw or after the screen was left.
#include <QTest>

#include "RoundFixture.h"
#include "TextList.h"
#include "engine/TicketPurchase.h"
#include "tickets/PrinterNotice.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The rig counts and finds purchase requests by this path, so other requests do not disturb the
// numbers.
const QString kPlayBet = QStringLiteral("/game/playbet");

// The advance chain sends one link for each of these, in this order.
const QStringList kDraws{QStringLiteral("2026-03-05 10:27:00"),
                         QStringLiteral("2026-03-05 10:32:00")};

// Puts a message into the words used in the event log. A message outside the four cases becomes
// "another message", which no row expects, so it fails the comparison instead of passing unseen.
QString messageName(RoundMessage message) {
    switch (message) {
        case RoundMessage::MinimumStake:
            return QStringLiteral("minimum stake");
        case RoundMessage::BalanceLow:
            return QStringLiteral("balance low");
        case RoundMessage::Accepted:
            return QStringLiteral("accepted");
        case RoundMessage::RefusedForBalance:
            return QStringLiteral("refused for balance");
        default:
            return QStringLiteral("another message");
    }
}

// Does for close reasons what messageName() does for messages: an unlisted reason still gets
// logged and makes the row's event list differ.
QString reasonName(LeaveReason reason) {
    switch (reason) {
        case LeaveReason::UnreadableReply:
            return QStringLiteral("unreadable");
        case LeaveReason::NoReply:
            return QStringLiteral("no reply");
        case LeaveReason::TicketRefused:
            return QStringLiteral("refused");
        case LeaveReason::AdvanceChainBroken:
            return QStringLiteral("chain broken");
        case LeaveReason::DrawAlreadyMade:
            return QStringLiteral("draw made");
        default:
            return QStringLiteral("another reason");
    }
}

// One game's purchase on fakes: the board, the money ledger and the round's displays it works on,
// and a log of every hook it calls ("disable", "say accepted T-1", "close refused: Draw closed").
struct PurchaseRig {
    // Builds a purchase ready to buy, by default 60 seconds before the draw with a credit of 900.
    // The ledger and the board need each other: money asks the board for its unbought stakes, and
    // the board asks money for the balance. Both go through lambdas on this, which must not run
    // until both members exist. Those lambdas also tie the rig to its address, so it must not be
    // copied or moved.
    explicit PurchaseRig(Screen game, int secondsLeft = 60, double credit = 900)
        : fixture(game),
          profile(*GameProfile::forScreen(game)),
          context(fixture.contextWith(VisitGuard([this](VisitId v) { return shown && v == 1; }))),
          printerNotice(fixture.fakes.scheduler, fixture.fakes.printer),
          money([this] { return board.unbought(); }),
          board(BettingBoard::Context{profile, fixture.fakes.sounds, fixture.fakes.random, messages,
                                      [this] { return money.balance(); },
                                      [this] { return fixture.state.secondsLeft; }}),
          purchase(context, profile,
                   TicketPurchase::Round{.money = money,
                                         .board = board,
                                         .messages = messages,
                                         .printerNotice = printerNotice,
                                         .nextDraw = nextDraw},
                   TicketPurchase::Hooks{
                       .shown = [this] { return shown; },
                       .round = [this] { return completedRounds; },
                       .drawInProgress = [this] { return drawInProgress; },
                       .say =
                           [this](RoundMessage message, const QString& id) {
                               // The id is added only when there is one, giving "say accepted T-1"
                               // but plain "say minimum stake".
                               QStringList words{QStringLiteral("say"), messageName(message)};
                               if (!id.isEmpty())
                                   words.append(id);
                               log(words.join(QLatin1Char(' ')));
                           },
                       .disableBetting = [this] { log(QStringLiteral("disable")); },
                       .resetBoard =
                           [this](bool keepWin) {
                               // Unlike most of the hooks, this one also does the work, so a row
                               // that logs "reset" can expect a board total of 0.
                               board.resetBoard(keepWin);
                               log(QStringLiteral("reset"));
                           },
                       .reopen = [this] { log(QStringLiteral("reopen")); },
                       .fetchResult = [this] { log(QStringLiteral("fetch")); },
                       .balanceChanged = [] {},
                       .close =
                           [this](LeaveReason reason, const QString& text) {
                               // Closing is only logged. Nothing clears the board here, which is
                               // why rows that end in a close can still show the stakes lying on
                               // it.
                               QString event = QStringLiteral("close ");
                               event.append(reasonName(reason));
                               if (!text.isEmpty())
                                   event.append(QStringLiteral(": ")).append(text);
                               log(event);
                           },
                       .loginRequired = [this](const QString&) { log(QStringLiteral("login")); },
                       .saleUncertain = [this] { log(QStringLiteral("uncertain")); }}) {
        // Most accepted replies in these tests hold just a status and an id, not the details a
        // printed ticket needs, so printing is off until a test turns it on.
        fixture.settings.printEnabled = false;
        fixture.state.startClock(fixture.fakes.scheduler, secondsLeft);
        nextDraw.setText(QStringLiteral("10:22:00"));
        money.reset(Points::fromDouble(credit));
        // The visit guard above accepts only visit 1, and only while shown is true, so the
        // purchase has to be set up with that same number.
        purchase.setUp(1);
        board.armControls();
    }

    void log(const QString& event) { events.append(event); }
    // Assigns the state's seconds directly instead of advancing the fake scheduler, so a test can
    // jump from 60 to 5 seconds in one step.
    void setSecondsLeft(int seconds) { fixture.state.secondsLeft = seconds; }
    // Places chips through the board as a player would. With the chip the rig starts with, each
    // one is worth 10 points, so place(2, 3) stakes 30.
    void place(int position, int count = 1) {
        for (int i = 0; i < count; ++i)
            board.placeChip(position);
    }
    int requests() const { return fixture.countOf(kPlayBet); }
    int last() const { return fixture.lastOf(kPlayBet); }
    QString field(const char* name) { return fixture.fieldOf(last(), name); }
    // The last request's outcome: a reply text, "lost" (no reply came) or "refused by the
    // certificate check".
    void answer(const QString& outcome) {
        // The two failures differ in what may have reached the server. A lost reply leaves the
        // sale open, and the rows expect "uncertain"; a security error means the request was not
        // sent, so they expect only the close.
        if (outcome == QLatin1StringView("lost"))
            fixture.fakes.transport.fail(last());
        else if (outcome == QLatin1StringView("certificate refused"))
            fixture.fakes.transport.fail(last(), RequestOutcome::Kind::SecurityError);
        else
            fixture.fakes.transport.replyText(last(), outcome);
    }

    // Members are built in the order declared here, whatever the order of the initializer list.
    // The fixture comes first because the others take its fakes and state, and the purchase comes
    // last because it is handed the ledger, board, messages, notice and next draw above it.
    RoundFixture fixture;
    const GameProfile& profile;
    // Read by both the visit guard and the shown hook; setting it to false stands for leaving the
    // screen.
    bool shown = true;
    bool drawInProgress = false;
    // Raising this between a request and its reply tells the purchase that the round it bought in
    // is over.
    quint64 completedRounds = 0;
    QStringList events;
    RoundContext context;
    RoundMessages messages;
    TextValue nextDraw;
    PrinterNotice printerNotice;
    MoneyLedger money;
    BettingBoard board;
    TicketPurchase purchase;
};

}  // namespace

// Each test, and each row of a table, builds its own PurchaseRig, so no stakes, balance or logged
// events carry over from one to the next.
class TestPurchasePart : public QObject {
    Q_OBJECT
private slots:
    void guards_data();
    void guards();
    void ordinaryReplies_data();
    void ordinaryReplies();
    void acceptedTicketPrintsAndMarksTheHorses();
    void advanceChain_data();
    void advanceChain();
    void replyOfAnEarlierVisitIsDropped();
};

// Each row gives a game and a state of its board, then what a single press of Bet may cause: the
// number of requests, the logged hooks and the plays of the place-your-bets sound.
void TestPurchasePart::guards_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("board");  // "empty", "staked", "staked, balance below 0",
                                         // "emptied at 11 s" (the horse race's Bet stays active)
    QTest::addColumn<int>("requests");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("placeBetsSounds");
    QTest::newRow("wheel, empty board")
        << int(Screen::WheelGame) << "empty" << 0 << texts({"say minimum stake"}) << 0;
    QTest::newRow("reel, empty board")
        << int(Screen::ReelGame) << "empty" << 0 << texts({"say minimum stake"}) << 0;
    QTest::newRow("horse race, empty board: Bet inactive, nothing happens")
        << int(Screen::HorseRaceGame) << "empty" << 0 << texts({}) << 0;
    // Here the horse race does answer an empty board, because its Bet is still active, and it is
    // the one row that expects the sound.
    QTest::newRow("horse race, emptied at 11 s with Bet still active: the text and its sound")
        << int(Screen::HorseRaceGame) << "emptied at 11 s" << 0 << texts({"say minimum stake"})
        << 1;
    QTest::newRow("reel, balance below 0") << int(Screen::ReelGame) << "staked, balance below 0"
                                           << 0 << texts({"say balance low"}) << 0;
    // The same negative balance that stops the reel does not stop the wheel, so the balance guard
    // depends on the game.
    QTest::newRow("wheel, balance below 0: bought")
        << int(Screen::WheelGame) << "staked, balance below 0" << 1 << texts({"disable"}) << 0;
    QTest::newRow("wheel, staked")
        << int(Screen::WheelGame) << "staked" << 1 << texts({"disable"}) << 0;
    QTest::newRow("horse race, staked")
        << int(Screen::HorseRaceGame) << "staked" << 1 << texts({"disable"}) << 0;
}

void TestPurchasePart::guards() {
    QFETCH(int, game);
    QFETCH(QString, board);
    QFETCH(int, requests);
    QFETCH(QStringList, events);
    QFETCH(int, placeBetsSounds);
    PurchaseRig rig{Screen(game)};
    if (board != QLatin1StringView("empty"))
        rig.place(3);
    // The order matters: the chip placed above activates Bet, then the time drops to 11 s, and
    // only then are the stakes cleared.
    if (board == QLatin1StringView("emptied at 11 s")) {
        rig.setSecondsLeft(11);
        rig.board.clearStakes();
        // Confirms that the setup reached its case. With Bet off this would be the plain empty
        // board, where nothing happens.
        QVERIFY(rig.board.betCommand().isOn());
    }
    // A server credit of zero while a 10 point chip lies on the board puts the balance below 0.
    if (board == QLatin1StringView("staked, balance below 0"))
        rig.money.takeCredit(Points(), rig.money.send());
    // Counted before the press, so that plays caused by the setup are not blamed on buy().
    const int soundsBefore = rig.fixture.fakes.sounds.playsOf(SoundRole::PlaceYourBets);
    rig.purchase.buy();
    QCOMPARE(rig.requests(), requests);
    // A purchase counts as under way exactly when a request went out; a guard that stops the press
    // must leave it idle.
    QCOMPARE(rig.purchase.inFlight(), requests > 0);
    QCOMPARE(rig.events, events);
    QCOMPARE(rig.fixture.fakes.sounds.playsOf(SoundRole::PlaceYourBets) - soundsBefore,
             placeBetsSounds);
    if (rig.purchase.inFlight()) {
        // A second press while it is out does nothing at all.
        rig.purchase.buy();
        QCOMPARE(rig.requests(), requests);
        QCOMPARE(rig.events, events);
    }
}

// Every row starts from the same request: three chips of 10 bought from a credit of 900. The rows
// vary the game, the reply and the moment it arrives. The balance column is what the ledger shows
// afterwards, so 870 means the 30 are still taken off and 900 means they are not.
void TestPurchasePart::ordinaryReplies_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("outcome");
    // When the reply comes: the seconds left, whether a draw was presented since the request
    // ("drawn"), is being presented ("drawing"), or the screen was left ("left").
    QTest::addColumn<int>("secondsLeft");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("balance");
    QTest::addColumn<int>("boardTotal");

    const QString accepted = QStringLiteral(R"({"status":true,"unique_id":"T-1"})");
    // The two amounts differ, so the 50 expected in the rows below shows that the balance field is
    // taken and not the credit.
    const QString balanceError =
        QStringLiteral(R"({"status":false,"msg":"balance error","balance":50,"credit":40})");
    // On the reel the credit is taken and the stakes stay on the board: 500 - 30 = 470. The wheel
    // closes on the same reply and takes neither amount, which leaves 900.
    const QString other =
        QStringLiteral(R"({"status":false,"msg":"Draw closed","balance":50,"credit":500})");
    const QString expired = QStringLiteral(R"({"status":false,"msg":"Expired","credit":500})");
    const QString winExists = QStringLiteral(R"({"status":false,"msg":"win_exists"})");
    const int wheel = int(Screen::WheelGame);
    const int horse = int(Screen::HorseRaceGame);
    const int reel = int(Screen::ReelGame);

    // Bought: the stakes leave the board, the ledger keeps the ticket until a later credit.
    QTest::newRow("wheel, accepted") << wheel << accepted << 60 << ""
                                     << texts({"say accepted T-1", "reset", "reopen"}) << 870 << 0;
    QTest::newRow("horse race, accepted")
        << horse << accepted << 60 << "" << texts({"say accepted T-1", "reset", "reopen"}) << 870
        << 0;
    // The board is reset as usual, but "reopen" is absent: so close to the draw, betting must not
    // open again.
    QTest::newRow("wheel, accepted at 10 s: stays closed")
        << wheel << accepted << 10 << "" << texts({"say accepted T-1", "reset"}) << 870 << 0;
    // Compare the wheel in the next row: at the same 5 s only the reel's purchase asks for the
    // result itself, and it does so after the reset.
    QTest::newRow("reel, accepted at 5 s: the draw is asked for at once")
        << reel << accepted << 5 << "" << texts({"say accepted T-1", "reset", "fetch"}) << 870 << 0;
    QTest::newRow("wheel, accepted at 5 s: the clock asks for the draw")
        << wheel << accepted << 5 << "" << texts({"say accepted T-1", "reset"}) << 870 << 0;
    // No reset is logged, yet the board total must be 0, so the stakes that were sent have to
    // leave the board without the resetBoard hook.
    QTest::newRow("reel, accepted after the draw was presented: the draw asked already")
        << reel << accepted << 4 << "drawn" << texts({"say accepted T-1"}) << 870 << 0;
    QTest::newRow("reel, accepted during the draw: the presentation reopens")
        << reel << accepted << 298 << "drawing" << texts({"say accepted T-1"}) << 870 << 0;

    // Refused.
    QTest::newRow("wheel, balance error: the server's balance, the board reset")
        << wheel << balanceError << 60 << ""
        << texts({"say refused for balance", "reset", "reopen"}) << 50 << 0;
    QTest::newRow("horse race, balance error")
        << horse << balanceError << 60 << ""
        << texts({"say refused for balance", "reset", "reopen"}) << 50 << 0;
    QTest::newRow("wheel, another refusal closes with the server's text")
        << wheel << other << 60 << "" << texts({"close refused: Draw closed"}) << 900 << 30;
    // The "disable" here is a second one, caused by the refusal; the one from the press is cleared
    // before the reply arrives.
    QTest::newRow("reel, a refusal keeps the stakes, betting closed")
        << reel << other << 60 << "" << texts({"disable"}) << 470 << 30;
    QTest::newRow("reel, a refusal at 5 s asks for the draw")
        << reel << other << 5 << "" << texts({"disable", "fetch"}) << 470 << 30;
    // The request's round has passed and the next one is open at 290 s, so the player can bet
    // again with the stakes still in place. While the draw is still being shown, as in the next
    // row, the purchase must leave the reopening alone.
    QTest::newRow("reel, a refusal after the draw was presented reopens betting")
        << reel << other << 290 << "drawn" << texts({"disable", "reopen"}) << 470 << 30;
    QTest::newRow("reel, a refusal during the draw: the presentation reopens")
        << reel << other << 298 << "drawing" << texts({"disable"}) << 470 << 30;
    // The reply's msg is matched as a code and not passed on, so the logged close carries no text
    // after its reason.
    QTest::newRow("reel, win_exists closes")
        << reel << winExists << 60 << "" << texts({"close draw made"}) << 900 << 30;
    // Login rows also expect the round clock to have stopped, which the test derives from the
    // event list.
    QTest::newRow("wheel, Expired: back to the login screen")
        << wheel << expired << 60 << "" << texts({"disable", "login"}) << 900 << 30;
    QTest::newRow("reel, Expired: its credit is not taken")
        << reel << expired << 60 << "" << texts({"disable", "login"}) << 900 << 30;

    // No reply to go by: the screen closes, the ticket is not charged.
    QTest::newRow("wheel, not JSON")
        << wheel << "<html>" << 60 << "" << texts({"close unreadable"}) << 900 << 30;
    QTest::newRow("reel, status neither true nor false")
        << reel << R"({"status":"ok"})" << 60 << "" << texts({"close unreadable"}) << 900 << 30;
    // The uncertain sale is reported before the screen closes, and the order of the events is part
    // of the check.
    QTest::newRow("wheel, no reply came: the sale is uncertain")
        << wheel << "lost" << 60 << "" << texts({"uncertain", "close no reply"}) << 900 << 30;
    QTest::newRow("horse race, refused by the certificate check: nothing left the terminal")
        << horse << "certificate refused" << 60 << "" << texts({"close no reply"}) << 900 << 30;
    // Leaving the screen suppresses the close but not the warning, since the server may have sold
    // the ticket. The ledger is left as it was at 870.
    QTest::newRow("reel, no reply after the screen was left: told all the same")
        << reel << "lost" << 60 << "left" << texts({"uncertain"}) << 870 << 30;
    QTest::newRow("wheel, accepted after the screen was left: dropped")
        << wheel << accepted << 60 << "left" << texts({}) << 870 << 30;
}

// Buys first, then changes the time, the round or the visit, and only then answers, so that each
// row tests the moment of the reply and not that of the press.
void TestPurchasePart::ordinaryReplies() {
    QFETCH(int, game);
    QFETCH(QString, outcome);
    QFETCH(int, secondsLeft);
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, events);
    QFETCH(int, balance);
    QFETCH(int, boardTotal);
    PurchaseRig rig{Screen(game)};
    rig.place(2, 3);
    rig.purchase.buy();
    // Checked and then cleared, so the rows list only what the reply causes.
    QCOMPARE(rig.events, QStringList{QStringLiteral("disable")});
    // While the request is out, the 30 points already count as spent: 900 - 30 = 870.
    QCOMPARE(rig.money.balance(), Points::whole(870));
    rig.events.clear();

    rig.setSecondsLeft(secondsLeft);
    if (meanwhile == QLatin1StringView("drawn") || meanwhile == QLatin1StringView("drawing")) {
        // The round ended since the request; the board still holds what was sent.
        rig.completedRounds = 1;
        rig.drawInProgress = meanwhile == QLatin1StringView("drawing");
    }
    // From here the visit guard refuses the reply, as it would for a screen that has been left.
    rig.shown = meanwhile != QLatin1StringView("left");
    rig.answer(outcome);
    QCOMPARE(rig.events, events);
    // Holds for every outcome, even a dropped reply; a purchase left in flight would block every
    // later press.
    QVERIFY(!rig.purchase.inFlight());
    QCOMPARE(rig.money.balance(), Points::whole(balance));
    QCOMPARE(rig.board.totalBet(), Points::whole(boardTotal));
    // Only being sent back to the login screen stops the clock; after a plain close it is still
    // running.
    QCOMPARE(rig.fixture.state.isClockRunning(), !events.contains(QStringLiteral("login")));
}

// Covers the side effects of an accepted ticket that the table leaves out: the print job, the
// marked horses, the sound and the total kept for Repeat.
void TestPurchasePart::acceptedTicketPrintsAndMarksTheHorses() {
    PurchaseRig rig{Screen::HorseRaceGame};
    rig.fixture.settings.printEnabled = true;
    // Two chips on position 0 and one on position 4 make the 30 of the reply's totalbet. The reply
    // names the same horses counted from 1, as "1" and "5".
    rig.place(0, 2);
    rig.place(4);
    rig.purchase.buy();
    rig.answer(QStringLiteral(
        R"({"status":true,"unique_id":"T-8","horse_bets":["1","5"],"playdetails":[],)"
        R"("drawtime":"2026-03-05 10:24:00","bettime":"2026-03-05 10:21:10","totalbet":30})"));
    QCOMPARE(rig.fixture.fakes.printer.sentJobs(), 1);
    // An empty notice means the print job raised no printer message.
    QCOMPARE(rig.printerNotice.text(), QString());
    QCOMPARE(rig.fixture.state.horseBets, (texts({"1", "5"})));
    QCOMPARE(rig.fixture.fakes.sounds.playsOf(SoundRole::TicketAccepted), 1);
    // Remembered for Repeat: the same board in the same round.
    QCOMPARE(rig.board.previousTotal(), Points::whole(30));
}

// Each row lists the replies in order. A chain that breaks has no entries after the break, and the
// test then expects no further request.
void TestPurchasePart::advanceChain_data() {
    // The reel's chain of two draws at 50 each from a credit of 900: each link's reply, and what
    // the next link and the end show. "-" is an accepted link without the server's credit.
    QTest::addColumn<QStringList>("links");
    // Each request reports the balance with its own stake already taken off: 900 - 50 = 850 for
    // the first link, 850 - 50 = 800 for the second.
    QTest::addColumn<QStringList>("sentBalances");  // current_balance of each request
    QTest::addColumn<QStringList>("events");
    // What the server holds once every ticket bought is paid (the screen's close clears the board).
    QTest::addColumn<int>("serverBalance");
    QTest::addColumn<int>("prints");
    QTest::newRow("links with their credits")
        << texts({"850", "800"}) << texts({"850", "800"})
        << texts({"disable", "say accepted A-1", "disable", "say accepted A-2", "reset", "reopen"})
        << 800 << 2;
    // Without a credit the ledger has to charge the accepted link itself; otherwise the second
    // request would report 850 again.
    QTest::newRow("links without credit each pay their stake")
        << texts({"-", "-"}) << texts({"850", "800"})
        << texts({"disable", "say accepted A-1", "disable", "say accepted A-2", "reset", "reopen"})
        << 800 << 2;
    QTest::newRow("a credit on the first link only")
        << texts({"850", "-"}) << texts({"850", "800"})
        << texts({"disable", "say accepted A-1", "disable", "say accepted A-2", "reset", "reopen"})
        << 800 << 2;
    // The bought ticket keeps its print and its 50 points, so 850 remain; only the second stake
    // goes uncharged. "disable" appears twice because it is logged for each link as it is sent.
    QTest::newRow("the second link refused: the first stands")
        << texts({"-", "refused"}) << texts({"850", "800"})
        << texts({"disable", "say accepted A-1", "disable", "close chain broken"}) << 850 << 1;
    // Only the link without a reply is uncertain. The first one was confirmed, so the server's
    // balance stays at its credit of 850.
    QTest::newRow("no reply to the second link")
        << texts({"850", "lost"}) << texts({"850", "800"})
        << texts({"disable", "say accepted A-1", "disable", "uncertain", "close no reply"}) << 850
        << 1;
    QTest::newRow("the first link refused: nothing bought")
        << texts({"refused"}) << texts({"850"}) << texts({"disable", "close chain broken"}) << 900
        << 0;
}

// Plays the server's side of the chain: each pass checks the request that is out, then answers it,
// which makes the purchase send the next link or stop.
void TestPurchasePart::advanceChain() {
    QFETCH(QStringList, links);
    QFETCH(QStringList, sentBalances);
    QFETCH(QStringList, events);
    QFETCH(int, serverBalance);
    QFETCH(int, prints);
    PurchaseRig rig{Screen::ReelGame};
    rig.fixture.settings.printEnabled = true;
    // One chip of 50 is the whole stake of each link, which keeps the balances easy to follow.
    rig.board.selectChip(Points::whole(50));
    rig.place(5);
    // Has to come before buy(), which then sends the first draw's link and holds the second until
    // a reply arrives.
    QVERIFY(rig.board.setAdvancePricing(kDraws));
    rig.purchase.buy();
    for (int i = 0; i < links.size(); ++i) {
        // Exactly one more request per answered link shows that the links go out one after another
        // and not together.
        QCOMPARE(rig.requests(), i + 1);
        // Stays at 2 on both links, so it does not count down as the chain advances.
        QCOMPARE(rig.field("advanceVarbl"), QStringLiteral("2"));
        QCOMPARE(rig.field("advance_draw"), kDraws.at(i));
        QCOMPARE(rig.field("total_bet"), QStringLiteral("50"));
        QCOMPARE(rig.field("current_balance"), sentBalances.at(i));
        const QString& link = links.at(i);
        const QString id = QStringLiteral("A-%1").arg(i + 1);
        if (link == QLatin1StringView("refused")) {
            // The credit of 700 in this refusal must not be taken: the rows still expect 850 or
            // 900.
            rig.answer(QStringLiteral(R"({"status":false,"msg":"closed","credit":700})"));
        } else if (link == QLatin1StringView("lost")) {
            rig.answer(link);
        } else {
            // What a printed ticket needs, and the credit after it where the link has one.
            QJsonObject ticket{{QStringLiteral("status"), true},
                               {QStringLiteral("unique_id"), id},
                               {QStringLiteral("playdetails"), QJsonArray{0, 0, 0, 0, 0, 50}},
                               {QStringLiteral("drawtime"), kDraws.at(i)},
                               {QStringLiteral("bettime"), QStringLiteral("2026-03-05 10:21:10")},
                               {QStringLiteral("totalbet"), 50}};
            // An accepted link marked "-" gets no credit key at all, rather than a zero, which
            // would be a real amount.
            if (link != QLatin1StringView("-"))
                ticket.insert(QStringLiteral("credit"), link.toInt());
            rig.fixture.reply(rig.last(), ticket);
        }
    }
    // After a refused or lost link no further request may follow, so the count stays at the number
    // of answers given.
    QCOMPARE(rig.requests(), links.size());
    QCOMPARE(rig.events, events);
    QVERIFY(!rig.purchase.inFlight());
    // Compares what the ledger believes the server holds, without the stakes on the board, so it
    // applies to finished and broken chains alike.
    QCOMPARE(rig.money.serverBalance(), Points::whole(serverBalance));
    // The rig's close hook only logs, so a broken chain can leave its stake on the board and the
    // shown balance may then differ from the server's.
    if (rig.board.totalBet() == Points())
        QCOMPARE(rig.money.balance(), Points::whole(serverBalance));
    // One print for each accepted link, so a ticket bought before the chain broke is printed too.
    QCOMPARE(rig.fixture.fakes.printer.sentJobs(), prints);
}

// Leaves and enters the screen again while a request is out, then lets the old request fail. The
// new visit must start idle and stay untouched by that failure.
void TestPurchasePart::replyOfAnEarlierVisitIsDropped() {
    PurchaseRig rig{Screen::WheelGame};
    rig.place(2);
    rig.purchase.buy();
    // Kept so that the failure below goes to the request of the first visit.
    const int first = rig.last();
    rig.purchase.setUp(2);  // left and entered again
    QVERIFY(!rig.purchase.inFlight());
    // Drops the "disable" from the press, so that only what the late failure causes is compared.
    rig.events.clear();
    rig.fixture.fakes.transport.fail(first);
    // The lost sale is told; nothing else of the earlier visit acts.
    QCOMPARE(rig.events, QStringList{QStringLiteral("uncertain")});
    QVERIFY(!rig.purchase.inFlight());
}

QTEST_GUILESS_MAIN(TestPurchasePart)
#include "tst_purchasepart.moc"
