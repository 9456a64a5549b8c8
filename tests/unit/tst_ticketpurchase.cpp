/*
 * Drives ticket purchases through a fake transport, printer, clock and scheduler, and checks what
 * is sent, shown, printed and charged in the three games. A test builds its own ShellFixture, goes
 * to the lobby, enters a game, places chips and then buys, either with the bet command or by
 * letting the round run down. The request stays out until the test answers or fails it, so the
 * state in between can be checked as well as the outcome. The sums rest on two fixture values: the
 * credit starts at 900, and a chip is worth 10 unless another one is pressed first.
 */
#include <QTest>

#include "ShellFixture.h"
#include "engine/OutcomeNotice.h"
#include "tickets/PrinterNotice.h"
#include "tickets/TicketPrinter.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The three request paths whose traffic is counted or answered here: buying a ticket, fetching a
// draw's result and syncing the time.
const QString kPlayBet = QStringLiteral("/game/playbet");
const QString kDrawBet = QStringLiteral("/game/drawbet");
const QString kUpdateTime = QStringLiteral("/game/updatetime");

// Runs parallel to kNames: the same index must mean the same game in both, and the loop in
// replies_data() goes through indexes 0 to 2.
const int kGames[] = {int(Screen::WheelGame), int(Screen::HorseRaceGame), int(Screen::ReelGame)};
const char* const kNames[] = {"wheel", "horse race", "reel"};

// Reads one field of the latest purchase request as text. With several purchases in a test it must
// be called before the next one goes out, as advanceChain() does on each pass.
QString field(ShellFixture& f, const char* name) {
    return f.fakes.transport.request(f.lastOf(kPlayBet)).field(QString::fromLatin1(name));
}

// The text the game shows for a purchase, on its own surface.
QString shownText(ShellFixture& f, Screen game) {
    // The horse race tells its outcome in a box, the wheel and the reel on an info line, so a test
    // that runs over several games has to pick the surface by game.
    RoundMessages& m = f.round(game).messages();
    return game == Screen::HorseRaceGame ? m.box.text() : m.infoLine.text();
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name, which then runs once per row. A QFETCH must repeat the column's name and
// type exactly, or the row cannot be read.
class TestTicketPurchase : public QObject {
    Q_OBJECT
private slots:
    void requestFields_data();
    void requestFields();
    void fullHouse();
    void emptyBoard_data();
    void emptyBoard();
    void replies_data();
    void replies();
    void acceptedTicketPrintsAndSyncs();
    void replyNeverShowsTheStakesTakenTwice_data();
    void replyNeverShowsTheStakesTakenTwice();
    void printerNoticeBesideTheAcceptedText();
    void printerNoticeGoesOnceThePrinterIsBack_data();
    void printerNoticeGoesOnceThePrinterIsBack();
    void balanceErrorOffersTheBoardForRepeat();
    void reelRefusalKeepsTheStakes();
    void lateReelTicketFetchesTheResult();
    void automaticPurchase_data();
    void automaticPurchase();
    void advanceChain();
    void advanceChainBrokenMidway();
    void reelAutomaticPurchaseInAdvancePricing();
    void replyAfterTheRoundEndedKeepsTheDrawClosed();
    void horseRaceRefundLeavesAPurchaseInFlight();
    void closeAndSwitchHeldWhileARequestIsOut();
    void lostPurchaseIsTold();
};

// The board has 3 pressed twice and 7 once, which gives 20 at index 3 and 10 at index 7. The wheel
// sends ten entries and the other two send twelve, so a list of the wrong length fails even with
// the right stakes in it.
void TestTicketPurchase::requestFields_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("bets");
    QTest::newRow("wheel: ten entries, number n at n")
        << int(Screen::WheelGame) << "[0,0,0,20,0,0,0,10,0,0]";
    QTest::newRow("horse race: twelve, horse 1 first")
        << int(Screen::HorseRaceGame) << "[0,0,0,20,0,0,0,10,0,0,0,0]";
    QTest::newRow("reel: twelve") << int(Screen::ReelGame) << "[0,0,0,20,0,0,0,10,0,0,0,0]";
}

// Checks the whole request for a hand-made purchase, then that the round is locked while the
// request is out: buySend() is set, betting is closed and another press is ignored.
void TestTicketPurchase::requestFields() {
    QFETCH(int, game);
    QFETCH(QString, bets);
    const Screen screen = Screen(game);
    ShellFixture f;
    f.toLobby();
    f.shell->settings().autoClaimEnabled = false;
    f.toGame(screen);
    f.place(screen, 3, 2);
    f.place(screen, 7);
    f.board(screen).betCommand().press();
    QCOMPARE(f.countOf(kPlayBet), 1);
    QVERIFY(f.round(screen).buySend());
    QVERIFY(!f.round(screen).isBettingOpen());
    QCOMPARE(field(f, "uid"), QStringLiteral("42"));
    QCOMPARE(field(f, "game_id"), f.round(screen).profile().gameId);
    QCOMPARE(field(f, "dev"), QStringLiteral("2"));
    QCOMPARE(field(f, "print_stat"), QStringLiteral("1"));
    QCOMPARE(field(f, "bet_values"), bets);
    // The balance sent has the stakes taken off already: 900 - 30 = 870.
    QCOMPARE(field(f, "current_balance"), QStringLiteral("870"));
    QCOMPARE(field(f, "total_bet"), QStringLiteral("30"));
    QCOMPARE(field(f, "house"), QStringLiteral("false"));
    // The other two games must leave the draw field out altogether, not send it empty, which is
    // why its presence is compared and not just its value.
    const bool reel = screen == Screen::ReelGame;
    QCOMPARE(f.fakes.transport.request(f.lastOf(kPlayBet)).hasField(QStringLiteral("advance_draw")),
             reel);
    if (reel) {
        // A purchase for the current draw sends a bare time and a 1; advance pricing sends date
        // and time and a 2, as advanceChain() checks.
        QCOMPARE(field(f, "advance_draw"), QStringLiteral("10:22:00"));
        QCOMPARE(field(f, "advanceVarbl"), QStringLiteral("1"));
    }
    // A second press while it is out sends nothing.
    f.board(screen).betCommand().press();
    QCOMPARE(f.countOf(kPlayBet), 1);
}

// One chip on each of the ten wheel numbers turns the house field to true; with two numbers
// covered, requestFields() expects false. The chip has to be pressed before the placing starts,
// since it sets the value of what is placed after it.
void TestTicketPurchase::fullHouse() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame);
    f.board(Screen::WheelGame).chip(0).press();  // 1 point
    for (int i = 0; i < 10; ++i)
        f.place(Screen::WheelGame, i);
    f.board(Screen::WheelGame).betCommand().press();
    QCOMPARE(field(f, "house"), QStringLiteral("true"));
    QCOMPARE(field(f, "print_stat"), QStringLiteral("2"));
}

void TestTicketPurchase::emptyBoard_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("text");
    QTest::newRow("wheel") << int(Screen::WheelGame) << "Bet must be 1 or more !";
    QTest::newRow("reel") << int(Screen::ReelGame) << "Bet must be 1 or more !";
}

// The refusal is local: the text appears at once, no request goes out and the board stays open for
// chips.
void TestTicketPurchase::emptyBoard() {
    QFETCH(int, game);
    QFETCH(QString, text);
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen(game));
    f.board(Screen(game)).betCommand().press();
    QCOMPARE(shownText(f, Screen(game)), text);
    QCOMPARE(f.countOf(kPlayBet), 0);
    QVERIFY(f.round(Screen(game)).isBettingOpen());
}

// Each row is a reply body and where it must lead: the screen, the text in the game, whether
// betting reopens and the balance. Rows that leave the game keep text, reopened and balance at
// empty values, because replies() returns before it looks at them.
void TestTicketPurchase::replies_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reopened");
    QTest::addColumn<QString>("balance");
    // The reason on the message line of the screen it went back to.
    QTest::addColumn<QString>("why");
    const QString accepted = QStringLiteral(R"({"status":true,"unique_id":"T-77"})");
    // balance and credit differ on purpose of telling them apart: the wheel and the horse race
    // must show 50.00 after a balance error, so the balance field decides there, not the 40 in
    // credit.
    const QString balanceError =
        QStringLiteral(R"({"status":false,"msg":"balance error","balance":50,"credit":40})");
    const QString other =
        QStringLiteral(R"({"status":false,"msg":"Draw closed","balance":50,"credit":40})");
    const QString expired = QStringLiteral(R"({"status":false,"msg":"Expired"})");
    for (int i = 0; i < 3; ++i) {
        const int game = kGames[i];
        const bool horse = Screen(game) == Screen::HorseRaceGame;
        const bool reel = Screen(game) == Screen::ReelGame;
        // The reel shows whole points and the other games two decimals, for the same 900 - 30.
        const QString money = reel ? QStringLiteral("870") : QStringLiteral("870.00");
        // The lobby's message starts with the game's display name, taken from its profile, so the
        // expected text follows a change of that name.
        const QString closed =
            GameProfile::forScreen(Screen(game))->displayName + QStringLiteral(" was closed: ");
        const QString unreadable = closed + QStringLiteral("the server's reply could not be read.");
        QTest::addRow("%s: accepted", kNames[i])
            << game << accepted << game
            << (horse ? QStringLiteral("Bet Accepted with id: T-77")
                      : QStringLiteral("Your Bet has been Accepted with id : T-77"))
            << true << money << QString();
        // An expired session goes to the login screen with its own text and without the game's
        // name, unlike the failures below, which close the game to the lobby.
        QTest::addRow("%s: Expired", kNames[i])
            << game << expired << int(Screen::Login) << QString() << false << QString()
            << QStringLiteral("Your session has expired. Please log in again.");
        QTest::addRow("%s: not JSON", kNames[i])
            << game << QStringLiteral("<html>") << int(Screen::Lobby) << QString() << false
            << QString() << unreadable;
        // The status has to be a real boolean. Valid JSON with the text "ok" in it is treated like
        // a reply that could not be parsed, not like a sale.
        QTest::addRow("%s: status neither true nor false", kNames[i])
            << game << QStringLiteral(R"({"status":"ok"})") << int(Screen::Lobby) << QString()
            << false << QString() << unreadable;
        // The same refusal body ends differently by game: the reel stays on its screen with
        // betting closed, while the wheel and the horse race close to the lobby and give the
        // server's msg as the reason.
        if (reel) {
            QTest::addRow("reel: win_exists")
                << game << QStringLiteral(R"({"status":false,"msg":"win_exists"})")
                << int(Screen::Lobby) << QString() << false << QString()
                << closed + QStringLiteral("that draw has already been made.");
            // The credit is the server's; the stakes stay on the board: 40 - 30.
            QTest::addRow("reel: another refusal keeps the stakes")
                << game << other << game << QString() << false << QStringLiteral("10") << QString();
        } else {
            QTest::addRow("%s: balance error", kNames[i])
                << game << balanceError << game
                << (horse ? QStringLiteral(" YOUR BET NOT ACCEPTED ")
                          : QStringLiteral("YOUR BET NOT ACCEPTED"))
                << true << QStringLiteral("50.00") << QString();
            QTest::addRow("%s: another refusal", kNames[i])
                << game << other << int(Screen::Lobby) << QString() << false << QString()
                << closed + QStringLiteral("Draw closed");
        }
    }
}

// Three presses on one field make a stake of 30, the figure behind the balances in the rows. The
// reply goes in as raw text, so bodies that are not JSON take the same path as the others.
void TestTicketPurchase::replies() {
    QFETCH(int, game);
    QFETCH(QString, body);
    QFETCH(int, screen);
    QFETCH(QString, text);
    QFETCH(bool, reopened);
    QFETCH(QString, balance);
    QFETCH(QString, why);
    ShellFixture f;
    f.toLobby();
    f.shell->settings().printEnabled = false;
    f.toGame(Screen(game));
    f.place(Screen(game), 3, 3);
    f.board(Screen(game)).betCommand().press();
    f.fakes.transport.replyText(f.lastOf(kPlayBet), body);
    QCOMPARE(int(f.shell->currentScreen()), screen);
    // Whatever the reply was, the purchase no longer counts as out. The round can still be asked
    // after its screen was left.
    QVERIFY(!f.round(Screen(game)).buySend());
    // When the game was left, the reason must stand on the message line of the screen that is now
    // current, in the error tone.
    if (screen != game) {
        const TextValue& line = Screen(screen) == Screen::Login ? f.shell->login().message()
                                                                : f.shell->lobby().message();
        QCOMPARE(line.text(), why);
        QCOMPARE(line.tone(), MessageTone::Error);
        return;
    }
    GameRound& round = f.round(Screen(game));
    // An empty text means that the row makes no claim about it, as for the reel's refusal, where
    // only the closed betting and the balance are checked.
    if (!text.isEmpty())
        QCOMPARE(shownText(f, Screen(game)), text);
    QCOMPARE(round.isBettingOpen(), reopened);
    // The board and the round status each carry a balance text, and both must have followed the
    // reply.
    QCOMPARE(round.board().balanceText().text(), balance);
    QCOMPARE(f.game(Screen(game)).roundStatus().balance().text(), balance);
}

// Follows one accepted ticket through everything it sets off: the print job, a time sync, the
// banner, the sound, the emptied board and the session's balance.
void TestTicketPurchase::acceptedTicketPrintsAndSyncs() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame);
    f.place(Screen::WheelGame, 3, 2);
    f.board(Screen::WheelGame).betCommand().press();
    // Syncs may have gone out before the purchase, so the count is taken just before the reply and
    // only the increase of one is checked.
    const int syncs = f.countOf(kUpdateTime);
    f.replyTo(kPlayBet, ticketReply(QStringLiteral("T-5")));
    QCOMPARE(f.fakes.printer.sentJobs(), 1);
    QCOMPARE(f.countOf(kUpdateTime), syncs + 1);
    RoundMessages& m = f.round(Screen::WheelGame).messages();
    QCOMPARE(m.banner.state(), BannerState::BetAccepted);
    QCOMPARE(m.banner.line(), QStringLiteral("WITH ID: T-5"));
    QCOMPARE(f.fakes.sounds.playsOf(SoundRole::TicketAccepted), 1);
    // The board is bought: empty, remembered for Repeat; the lobby's balance follows.
    BettingBoard& board = f.board(Screen::WheelGame);
    QCOMPARE(board.totalBet(), Points());
    QCOMPARE(board.previousTotal(), Points::whole(20));
    // The stake of 20 comes off the starting credit: 900 - 20 = 880.
    QCOMPARE(f.shell->session().balancePoints, Points::whole(880));
    QCOMPARE(f.round(Screen::WheelGame).printerNotice().text(), QString());
}

// The reply bodies carry no credit field, so for an accepted ticket the credit falls by the stake
// the terminal itself knows: 900 - 30 = 870.
void TestTicketPurchase::replyNeverShowsTheStakesTakenTwice_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("balance");
    const QString accepted = QStringLiteral(R"({"status":true,"unique_id":"T-3"})");
    const QString balanceError =
        QStringLiteral(R"({"status":false,"msg":"balance error","balance":50})");
    QTest::newRow("wheel: accepted") << int(Screen::WheelGame) << accepted << "870.00";
    QTest::newRow("horse race: accepted") << int(Screen::HorseRaceGame) << accepted << "870.00";
    QTest::newRow("reel: accepted") << int(Screen::ReelGame) << accepted << "870";
    QTest::newRow("wheel: balance error") << int(Screen::WheelGame) << balanceError << "50.00";
    QTest::newRow("horse race: balance error")
        << int(Screen::HorseRaceGame) << balanceError << "50.00";
}

// Every balance written while the reply is handled, on the board and the round status: the
// bought stakes leave the board before the credit falls, so no text shows them taken twice.
void TestTicketPurchase::replyNeverShowsTheStakesTakenTwice() {
    // With the steps the other way round, an accepted ticket would briefly show 870 - 30 = 840
    // while the stakes were still on the board.
    QFETCH(int, game);
    QFETCH(QString, body);
    QFETCH(QString, balance);
    const Screen screen = Screen(game);
    ShellFixture f;
    f.toLobby();
    f.shell->settings().printEnabled = false;
    f.toGame(screen);
    f.place(screen, 3, 3);
    f.board(screen).betCommand().press();
    QStringList shown;
    const auto record = [&shown](const QString& text) { shown.append(text); };
    // Connected after the press, so that the texts written while placing and buying are not
    // recorded, just those the reply causes.
    QObject::connect(&f.board(screen).balanceText(), &TextValue::textChanged, record);
    QObject::connect(&f.game(screen).roundStatus().balance(), &TextValue::textChanged, record);
    f.fakes.transport.replyText(f.lastOf(kPlayBet), body);
    // An accepted ticket may write nothing here, as the text reads 870 before and after. The loop
    // then has nothing to compare, and the check after it still pins the final text.
    for (const QString& text : shown)
        QCOMPARE(text, balance);
    QCOMPARE(f.board(screen).balanceText().text(), balance);
}

// A ticket that is sold but cannot be printed needs both facts on the screen: the accepted text
// keeps its place and the printer's trouble is told on a surface of its own.
void TestTicketPurchase::printerNoticeBesideTheAcceptedText() {
    ShellFixture f;
    f.toLobby();
    f.fakes.printer.refuseJobs = true;
    f.toGame(Screen::ReelGame);
    f.place(Screen::ReelGame, 0);
    f.board(Screen::ReelGame).betCommand().press();
    f.replyTo(kPlayBet, ticketReply(QStringLiteral("T-9")));
    QCOMPARE(f.round(Screen::ReelGame).messages().infoLine.text(),
             QStringLiteral("Your Bet has been Accepted with id : T-9"));
    QVERIFY(!f.round(Screen::ReelGame).printerNotice().text().isEmpty());
}

// The first three rows are queue states that can be checked again later, so their notice goes when
// the queue is ready. In the last row the queue was ready all along, so a ready queue proves
// nothing about the lost job and its notice waits for the next successful print.
void TestTicketPurchase::printerNoticeGoesOnceThePrinterIsBack_data() {
    QTest::addColumn<int>("queue");  // PrintQueueStatus::State at the purchase
    QTest::addColumn<bool>("failSend");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("goesWhenReady");  // or only with the next print that goes through
    QTest::newRow("stopped queue")
        << int(PrintQueueStatus::State::Stopped) << false << TicketPrinter::stoppedNotice() << true;
    QTest::newRow("queue refusing jobs") << int(PrintQueueStatus::State::Refusing) << false
                                         << TicketPrinter::refusingNotice() << true;
    QTest::newRow("no printer") << int(PrintQueueStatus::State::None) << false
                                << TicketPrinter::notAvailableNotice() << true;
    QTest::newRow("job lost on a ready queue")
        << int(PrintQueueStatus::State::Ready) << true << TicketPrinter::failedNotice() << false;
}

// Goes through three stages: a sale while printing is broken, a wait with nothing repaired, and
// the repair followed by a second sale.
void TestTicketPurchase::printerNoticeGoesOnceThePrinterIsBack() {
    QFETCH(int, queue);
    QFETCH(bool, failSend);
    QFETCH(QString, notice);
    QFETCH(bool, goesWhenReady);
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame);
    FakePrintService& printer = f.fakes.printer;
    printer.status.state = PrintQueueStatus::State(queue);
    // Without a printer the fake also refuses to start a job, whereas a stopped or refusing queue
    // is recognised by its status alone.
    printer.refuseJobs = printer.status.state == PrintQueueStatus::State::None;
    printer.failSend = failSend;
    f.place(Screen::WheelGame, 3);
    f.board(Screen::WheelGame).betCommand().press();
    f.replyTo(kPlayBet, ticketReply(QStringLiteral("T-1")));
    PrinterNotice& shown = f.round(Screen::WheelGame).printerNotice();
    QCOMPARE(shown.text(), notice);
    QCOMPARE(shown.tone(), MessageTone::Warning);
    QCOMPARE(printer.sentJobs(), 0);
    // A stopped or refusing queue never gets the job: it would print after its draw, or not.
    if (printer.status.state != PrintQueueStatus::State::Ready)
        QCOMPARE(printer.startAttempts, 0 + int(printer.refuseJobs));

    // Still broken: the notice stays through the checks.
    f.fakes.scheduler.advance(3 * PrinterNotice::kRecheckInterval);
    QCOMPARE(shown.text(), notice);

    // The printer is back.
    printer.status.state = PrintQueueStatus::State::Ready;
    printer.refuseJobs = false;
    printer.failSend = false;
    f.fakes.scheduler.advance(PrinterNotice::kRecheckInterval);
    // One interval after the repair is enough for the notice to go, or for the lost job's notice
    // to prove that it stays.
    QCOMPARE(shown.text().isEmpty(), goesWhenReady);
    // In both cases the rechecking has ended: after a ready queue was seen, or because there was
    // no queue state to wait for.
    QCOMPARE(shown.isWatching(), false);

    // The next print that goes through takes any notice away.
    f.place(Screen::WheelGame, 4);
    f.board(Screen::WheelGame).betCommand().press();
    f.replyTo(kPlayBet, ticketReply(QStringLiteral("T-2")));
    // The first ticket is not printed again once the printer is back: the only job sent is that of
    // the second sale.
    QCOMPARE(printer.sentJobs(), 1);
    QCOMPARE(shown.text(), QString());
}

// A balance error empties the board and takes over the server's balance, but the refused stakes
// are still kept as the previous bet.
void TestTicketPurchase::balanceErrorOffersTheBoardForRepeat() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame);
    f.place(Screen::WheelGame, 3, 6);  // 60
    f.board(Screen::WheelGame).betCommand().press();
    f.replyTo(kPlayBet, QJsonObject{{QStringLiteral("status"), false},
                                    {QStringLiteral("msg"), QStringLiteral("balance error")},
                                    {QStringLiteral("balance"), 50}});
    BettingBoard& board = f.board(Screen::WheelGame);
    QCOMPARE(board.totalBet(), Points());
    QCOMPARE(board.balance(), Points::whole(50));
    QCOMPARE(board.previousTotal(), Points::whole(60));
    // 50 does not cover the refused 60.
    QVERIFY(!board.repeatCommand().shown.isShown());
}

// The refusal brings a credit of 500 while 30 is still on the board, so the balance is 500 - 30 =
// 470. The stakes stay charged through the draw and are released at the reset, which brings the
// balance back to 500.
void TestTicketPurchase::reelRefusalKeepsTheStakes() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::ReelGame, 300 - 30);
    // The round is entered 270 seconds into its 300, so 30 remain: enough to buy by hand and get
    // the refusal before the draw is fetched at 5.
    f.place(Screen::ReelGame, 2, 3);
    f.board(Screen::ReelGame).betCommand().press();
    f.replyTo(kPlayBet, QJsonObject{{QStringLiteral("status"), false},
                                    {QStringLiteral("msg"), QStringLiteral("closed")},
                                    {QStringLiteral("credit"), 500}});
    GameRound& round = f.round(Screen::ReelGame);
    QCOMPARE(round.board().totalBet(), Points::whole(30));
    QCOMPARE(round.balance(), Points::whole(470));
    QVERIFY(!round.isBettingOpen());
    // The draw's credit replaces the credit; the board is given back at the reset.
    f.runTo(Screen::ReelGame, 5);
    f.replyTo(kDrawBet, drawReply(Screen::ReelGame, 3, 0, 500));
    QCOMPARE(round.balance(), Points::whole(470));
    // Eight seconds of fake time carry the round past its end and the reset.
    f.fakes.scheduler.advance(8000);
    QCOMPARE(round.board().totalBet(), Points());
    QCOMPARE(round.balance(), Points::whole(500));
}

// Both the clock and a late accepted ticket can ask for the draw's result. Answering the ticket at
// 6 must not fetch it yet, and passing 5 must fetch it once.
void TestTicketPurchase::lateReelTicketFetchesTheResult() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::ReelGame, 300 - 12);
    f.place(Screen::ReelGame, 2);
    f.board(Screen::ReelGame).betCommand().press();
    f.runTo(Screen::ReelGame, 6);
    f.replyTo(kPlayBet, ticketReply());
    QCOMPARE(f.countOf(kDrawBet), 0);
    f.runTo(Screen::ReelGame, 4);
    // Fetched at 5 by the clock; an accepted ticket with 5 or fewer left does not send twice.
    QCOMPARE(f.countOf(kDrawBet), 1);
}

// The wheel and the horse race buy at 10 seconds left when printing is off; the reel buys at 11
// when auto-bet is on, whatever the print setting. The rows that expect no purchase use the same
// second, so they show that the setting and not the time held it back.
void TestTicketPurchase::automaticPurchase_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<bool>("printOn");
    QTest::addColumn<bool>("autoBet");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("purchases");
    QTest::newRow("wheel, print off: bought at 10")
        << int(Screen::WheelGame) << false << false << 10 << 1;
    QTest::newRow("wheel, print on: stays on the board")
        << int(Screen::WheelGame) << true << false << 10 << 0;
    QTest::newRow("horse race, print off, auto-bet on: at 10")
        << int(Screen::HorseRaceGame) << false << true << 10 << 1;
    QTest::newRow("horse race, print on, auto-bet on: not bought")
        << int(Screen::HorseRaceGame) << true << true << 10 << 0;
    QTest::newRow("reel, auto-bet on: at 11") << int(Screen::ReelGame) << true << true << 11 << 1;
    QTest::newRow("reel, auto-bet off: not bought")
        << int(Screen::ReelGame) << false << false << 11 << 0;
}

void TestTicketPurchase::automaticPurchase() {
    QFETCH(int, game);
    QFETCH(bool, printOn);
    QFETCH(bool, autoBet);
    QFETCH(int, second);
    QFETCH(int, purchases);
    const Screen screen = Screen(game);
    ShellFixture f;
    f.toLobby();
    f.shell->settings().printEnabled = printOn;
    f.shell->settings().autoBetEnabled = autoBet;
    // Enters with 15 seconds left in whichever game it is, which leaves time to place a chip
    // before the earliest automatic purchase at 11.
    f.toGame(screen, GameProfile::forScreen(screen)->roundSeconds - 15);
    f.place(screen, 4);
    // Stops one second early to show that nothing is bought too soon, then steps onto the second
    // itself, and at 6 checks that no purchase followed or was repeated.
    f.runTo(screen, second + 1);
    QCOMPARE(f.countOf(kPlayBet), 0);
    f.runTo(screen, second);
    QCOMPARE(f.countOf(kPlayBet), purchases);
    f.runTo(screen, 6);
    QCOMPARE(f.countOf(kPlayBet), purchases);
}

// Advance pricing buys the same board for several draws, one ticket at a time: each accepted reply
// sends the next request. The terminal must meanwhile hold back the stakes of the draws not yet
// bought.
void TestTicketPurchase::advanceChain() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::ReelGame, 60);
    GameRound& round = f.round(Screen::ReelGame);
    BettingBoard& board = round.board();
    board.chip(4).press();  // 50
    f.place(Screen::ReelGame, 5);
    const QStringList draws{QStringLiteral("2026-03-05 10:27:00"),
                            QStringLiteral("2026-03-05 10:32:00"),
                            QStringLiteral("2026-03-05 10:37:00")};
    QVERIFY(board.setAdvancePricing(draws));
    // All three draws are charged to the balance as soon as the pricing is set: 900 - 3 * 50 =
    // 750.
    QCOMPARE(round.balance(), Points::whole(750));
    board.betCommand().press();
    double credit = 900;
    // Each pass checks the request that is out and then answers it, which puts out the next one.
    // The field checks must therefore come before the reply.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(f.countOf(kPlayBet), i + 1);
        QCOMPARE(field(f, "total_bet"), QStringLiteral("50"));
        QCOMPARE(field(f, "advanceVarbl"), QStringLiteral("2"));
        QCOMPARE(field(f, "advance_draw"), draws.at(i));
        QCOMPARE(field(f, "bet_values"), QStringLiteral("[0,0,0,0,0,50,0,0,0,0,0,0]"));
        // The server's credit before this ticket, less its stake.
        QCOMPARE(field(f, "current_balance"), QString::number(credit - 50));
        // Chips placed meanwhile cannot reach the chain: betting is closed.
        QVERIFY(!board.areControlsArmed());
        credit -= 50;
        f.replyTo(kPlayBet, ticketReply(QStringLiteral("A-%1").arg(i), credit));
        QCOMPARE(round.credit(), Points::fromDouble(credit));
        // The credit falls with each ticket while the balance stands still. After the first reply
        // the credit is 850 with two draws open, 850 - 100 = 750; after the last it is 750 with
        // none open.
        QCOMPARE(round.balance(), Points::fromDouble(credit - 50 * (2 - i)));
    }
    QCOMPARE(f.countOf(kPlayBet), 3);
    QCOMPARE(f.fakes.printer.sentJobs(), 3);
    QCOMPARE(board.totalBet(), Points());
    // When the last ticket is in, the board leaves advance pricing by itself and opens for a
    // normal bet.
    QCOMPARE(board.advanceMode(), BettingBoard::AdvanceMode::Normal);
    QVERIFY(round.isBettingOpen());
    QCOMPARE(round.balance(), Points::whole(750));
}

// The first ticket of two is sold and printed, then the second request fails. The game closes, and
// the sale already made must stand: one print job and a credit of 900 - 10 = 890.
void TestTicketPurchase::advanceChainBrokenMidway() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::ReelGame, 60);
    BettingBoard& board = f.board(Screen::ReelGame);
    f.place(Screen::ReelGame, 0);
    QVERIFY(board.setAdvancePricing(
        {QStringLiteral("2026-03-05 10:27:00"), QStringLiteral("2026-03-05 10:32:00")}));
    board.betCommand().press();
    f.replyTo(kPlayBet, ticketReply(QStringLiteral("A-1"), 890));
    QCOMPARE(f.countOf(kPlayBet), 2);
    f.fakes.transport.fail(f.lastOf(kPlayBet));
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    QCOMPARE(f.fakes.printer.sentJobs(), 1);
    // The lobby shows the server's last credit: the unbought draw is not charged.
    QCOMPARE(f.shell->session().balancePoints, Points::whole(890));
}

// The clock's purchase at 11 seconds must start the same chain as the bet command: two draws at 20
// each go out as separate tickets, the second after the first is answered.
void TestTicketPurchase::reelAutomaticPurchaseInAdvancePricing() {
    ShellFixture f;
    f.toLobby();
    f.shell->settings().autoBetEnabled = true;
    f.toGame(Screen::ReelGame, 300 - 15);
    BettingBoard& board = f.board(Screen::ReelGame);
    f.place(Screen::ReelGame, 1, 2);
    QVERIFY(board.setAdvancePricing(
        {QStringLiteral("2026-03-05 10:27:00"), QStringLiteral("2026-03-05 10:32:00")}));
    f.runTo(Screen::ReelGame, 11);
    QCOMPARE(f.countOf(kPlayBet), 1);
    // One draw's stake per ticket, the advance way.
    QCOMPARE(field(f, "total_bet"), QStringLiteral("20"));
    QCOMPARE(field(f, "advanceVarbl"), QStringLiteral("2"));
    f.replyTo(kPlayBet, ticketReply(QStringLiteral("A-1"), 880));
    QCOMPARE(f.countOf(kPlayBet), 2);
    QCOMPARE(field(f, "advance_draw"), QStringLiteral("2026-03-05 10:32:00"));
}

// The purchase is still unanswered when its round ends. The late ticket must clear the board
// without reopening it during the presentation and without charging the stake again.
void TestTicketPurchase::replyAfterTheRoundEndedKeepsTheDrawClosed() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame, 120 - 13);
    GameRound& round = f.round(Screen::WheelGame);
    f.place(Screen::WheelGame, 3);
    f.board(Screen::WheelGame).betCommand().press();
    f.runTo(Screen::WheelGame, 5);
    // The draw is answered before the purchase is, and its credit of 880 becomes the basis for the
    // balance.
    f.replyTo(kDrawBet, drawReply(Screen::WheelGame, 3, 0, 880));
    f.fakes.scheduler.advance(5000);  // the round ends: the draw is presented
    // The clock has started again at the wheel's full 120 seconds, so the purchase reply below
    // belongs to a round that is over.
    QCOMPARE(round.timeRemaining(), 120);
    f.replyTo(kPlayBet, ticketReply());
    QVERIFY(!round.isBettingOpen());
    QCOMPARE(round.board().totalBet(), Points());
    // The draw's credit came after the request: it counts the ticket already.
    QCOMPARE(round.balance(), Points::whole(880));
    // The presentation ends and opens the board.
    f.fakes.scheduler.advance(2000);
    QVERIFY(round.isBettingOpen());
}

// At 5 seconds the horse race hands back stakes that were not bought. Stakes whose purchase is
// still out must stay, since the reply may say that they were sold.
void TestTicketPurchase::horseRaceRefundLeavesAPurchaseInFlight() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::HorseRaceGame, 180 - 12);
    GameRound& round = f.round(Screen::HorseRaceGame);
    f.place(Screen::HorseRaceGame, 0, 2);
    // Printing is still on in this first half, so the automatic purchase at 10 did not happen and
    // the stakes are simply lying on the board.
    f.runTo(Screen::HorseRaceGame, 6);
    // Without a purchase out, the stakes go back at 5.
    f.runTo(Screen::HorseRaceGame, 5);
    QCOMPARE(round.board().totalBet(), Points());
    QCOMPARE(round.balance(), Points::whole(900));

    // Leaves and enters again for a second round with the same 12 seconds left and the same
    // stakes, so that the purchase is the difference between the two halves.
    f.game(Screen::HorseRaceGame).close().press();
    f.toGame(Screen::HorseRaceGame, 180 - 12);
    f.place(Screen::HorseRaceGame, 0, 2);
    f.shell->settings().printEnabled = false;
    f.runTo(Screen::HorseRaceGame, 10);  // bought automatically
    QVERIFY(round.buySend());
    f.runTo(Screen::HorseRaceGame, 5);
    // No refund at 5 this time. The accepted reply then clears the board and charges 20 once, to
    // 880.
    QCOMPARE(round.board().totalBet(), Points::whole(20));
    f.replyTo(kPlayBet, ticketReply());
    QCOMPARE(round.board().totalBet(), Points());
    QCOMPARE(round.balance(), Points::whole(880));
}

// Leaving a game during a purchase would separate the reply from its round, so close and the
// switch icons do nothing until the request is answered or the hold is ended.
void TestTicketPurchase::closeAndSwitchHeldWhileARequestIsOut() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame);
    GameScreenModel& game = f.game(Screen::WheelGame);
    f.place(Screen::WheelGame, 3);
    f.board(Screen::WheelGame).betCommand().press();
    game.close().press();
    QCOMPARE(f.shell->currentScreen(), Screen::WheelGame);
    f.replyTo(kPlayBet, ticketReply());
    QVERIFY(game.isBettingOpen());

    // A ticket operation's hold works the same way, switch icons included.
    GameRound& round = f.round(Screen::WheelGame);
    // beginHold() returns a token, and endHold() needs that same token to release the hold.
    const quint64 hold = round.beginHold();
    // A switch that got through would show as another start request, even if the screen had not
    // changed yet, so the count is compared along with the screen.
    const int starts = f.countOf(QStringLiteral("/game/startgame"));
    game.switchIcon(Screen::ReelGame).press();
    game.close().press();
    QCOMPARE(f.shell->currentScreen(), Screen::WheelGame);
    QCOMPARE(f.countOf(QStringLiteral("/game/startgame")), starts);
    round.endHold(hold);
    // The same press now works, which shows that the hold was what stopped it before.
    game.close().press();
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
}

// A purchase that got no reply may have been sold: the game closes as for any failure, and the
// lobby says so with the game and the time until the operator dismisses it.
void TestTicketPurchase::lostPurchaseIsTold() {
    ShellFixture f;
    f.toLobby();
    f.shell->settings().printEnabled = false;
    // The notice belongs to the shell and not to a game, so this one reference serves for all the
    // games entered below.
    OutcomeNotice& notice = f.shell->outcomeNotice();
    QVERIFY(!notice.visibility().isShown());
    QVERIFY(!notice.dismiss().isArmed());

    // Refused by the certificate check: nothing left the terminal, nothing to tell.
    f.toGame(Screen::WheelGame);
    f.place(Screen::WheelGame, 3);
    f.board(Screen::WheelGame).betCommand().press();
    // The kind of failure decides: a security error raises no notice, while the plain failure used
    // further down does.
    f.fakes.transport.fail(f.lastOf(kPlayBet), RequestOutcome::Kind::SecurityError);
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    QVERIFY(!notice.visibility().isShown());

    // The clock is set before the purchase because the notice carries the time of day.
    f.fakes.wallClock.set(QDateTime(QDate(2026, 12, 24), QTime(22, 41, 9)));
    f.toGame(Screen::WheelGame);
    f.place(Screen::WheelGame, 3);
    f.board(Screen::WheelGame).betCommand().press();
    f.fakes.transport.fail(f.lastOf(kPlayBet));
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    QVERIFY(notice.visibility().isShown());
    QCOMPARE(notice.text().text(),
             QStringLiteral("ROTAVO PRO, 22:41:09: The last ticket may have been sold: check the "
                            "game history before selling it again"));

    // Another game's lost sale joins it, newest first; a sale that is answered changes nothing.
    f.fakes.wallClock.set(QDateTime(QDate(2026, 12, 24), QTime(22, 45, 0)));
    f.toGame(Screen::ReelGame);
    f.place(Screen::ReelGame, 2);
    f.board(Screen::ReelGame).betCommand().press();
    f.fakes.transport.fail(f.lastOf(kPlayBet));
    f.toGame(Screen::HorseRaceGame);
    f.place(Screen::HorseRaceGame, 2, 2);
    f.board(Screen::HorseRaceGame).betCommand().press();
    f.fakes.transport.replyText(f.lastOf(kPlayBet),
                                QStringLiteral(R"({"status":true,"unique_id":"T-1"})"));
    // Still two outcomes after the accepted horse race ticket: an answered sale neither adds an
    // entry nor clears the older ones.
    QCOMPARE(notice.outcomes().size(), 2);
    QVERIFY(notice.text().text().startsWith(QStringLiteral("VANTOLI, 22:45:00: The last ticket")));
    QVERIFY(notice.text().text().contains(QStringLiteral("\nROTAVO PRO, 22:41:09: ")));

    // It stays on every screen until dismissed.
    f.game(Screen::HorseRaceGame).close().press();
    QVERIFY(notice.visibility().isShown());
    // One press removes both outcomes together, and the command is disarmed again once nothing is
    // left to dismiss.
    notice.dismiss().press();
    QVERIFY(!notice.visibility().isShown());
    QVERIFY(notice.outcomes().isEmpty());
    QVERIFY(!notice.dismiss().isArmed());
}

// Runs the tests with a core application and no GUI. The moc file has to be included because the
// class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestTicketPurchase)
#include "tst_ticketpurchase.moc"
