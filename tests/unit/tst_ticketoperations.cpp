/*
 * Tests the four operations on sold tickets (reprint, claim, claim all and cancel) from the
 * request sent to what the reply changes on screen, in the balance and on paper. TicketFixture
 * enters one game with 40 points on its board and empties the transport's record, so request
 * counts start at zero. A test then starts an operation, answers or fails its request by hand, and
 * reads the history line, round messages, balance and fake printer. Most of the tests are
 * data-driven, because the games differ in reply field names, in where a message appears and in
 * how the balance is written. The later tests cover failures, replies that come too late, one
 * operation blocking the next, and the history page's buttons.
 */
#include <QSignalSpy>
#include <QTest>

#include "ShellFixture.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "engine/GameRoundState.h"
#include "engine/TicketOperations.h"
#include "tickets/TicketPrinter.h"

using namespace velmora;
using namespace velmora::test;

// The test data tables hold these enums as column types, and Qt Test stores and fetches cells by
// metatype. The macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(velmora::Screen)
Q_DECLARE_METATYPE(velmora::TicketOperations::Kind)

namespace {

using Kind = TicketOperations::Kind;

const QString kTicket = QStringLiteral("5T000123");

// Cancel is the default branch here and in TicketFixture::start, so a kind added later would be
// taken for a cancel in both until it gets its own case.
QString pathOf(Kind kind) {
    switch (kind) {
        case Kind::Reprint:
            return QStringLiteral("/game/printbet");
        case Kind::Claim:
            return QStringLiteral("/game/claimbet");
        case Kind::ClaimAll:
            return QStringLiteral("/game/claimallbet");
        default:
            return QStringLiteral("/game/deletebet");
    }
}

// Builds a success reply: status as a JSON boolean plus the given fields. With no fields it is
// just a status of true. A field is inserted over one of the same name, so a later insert of
// status can turn the reply into a refusal, as reprintReplies does.
QJsonObject accepted(std::initializer_list<std::pair<QString, QJsonValue>> fields = {}) {
    QJsonObject reply{{QStringLiteral("status"), true}};
    for (const auto& [key, value] : fields)
        reply.insert(key, value);
    return reply;
}

// A bet array of the game's size with 10 points on its first position.
QJsonArray betsOf(Screen game) {
    // The first entry is there from the start and zeros fill the rest: a game of 12 positions
    // would get 10 followed by eleven zeros. The sum stays 10, which is the total that
    // reprintReplies sends along with it.
    QJsonArray bets{10};
    while (bets.size() < GameProfile::forScreen(game)->positionCount)
        bets.append(0);
    return bets;
}

// Every body line of a drawing, in order.
QStringList linesOf(const Drawing& drawing) {
    // Joining the blocks lets a test look for a line without knowing which text block of the
    // ticket it was laid out in.
    QStringList lines;
    for (const TextLines& block : drawing.textLines)
        lines += block.lines;
    return lines;
}

// A shell whose client keeps the channel each screen asks for; the test enters one game with 40
// points placed on its board.
struct TicketFixture : ShellFixture {
    TicketFixture() {
        // The shell is replaced before anything is entered, so the lobby, the session and the game
        // all belong to the shell with these settings. With them the reel's requests go out over
        // https and those of the other games over http, as requestsCarryTheirFields expects.
        shell = std::make_unique<Shell>(fakes.platform(),
                                        ClientSettings{QStringLiteral("games.test"), true});
    }
    GameScreenModel& f(Screen game) { return shell->game(game); }
    TicketOperations& ops(Screen game) { return shell->game(game).ticketOperations(); }
    GameRound& round(Screen game) { return f(game).round(); }

    // Credit 900 from the start reply, 40 on the board: balance 860.
    void enterWithForty(Screen game) {
        // Four chips of 10 on positions 0 to 3 make the 40. The info line and the transport's
        // record are cleared last, because entering the game and placing chips may leave traces in
        // both; after this call a test can expect an empty line and a request count of zero.
        toLobby();
        toGame(game);
        BettingBoard& board = round(game).board();
        board.selectChip(Points::whole(10));
        for (int position = 0; position < 4; ++position)
            board.placeChip(position);
        QCOMPARE(round(game).board().totalBet(), Points::whole(40));
        round(game).messages().infoLine.clear();
        fakes.transport.clear();
    }

    // Returns what the operation returns: true when its request went out, false when it was turned
    // down because another one is still waiting. The ticket plays no part in a claim all.
    bool start(Screen game, Kind kind, const QString& ticket = kTicket) {
        switch (kind) {
            case Kind::Reprint:
                return ops(game).reprintTicket(ticket);
            case Kind::Claim:
                return ops(game).claimTicket(ticket);
            case Kind::ClaimAll:
                return ops(game).claimAllTickets();
            default:
                return ops(game).cancelTicket(ticket);
        }
    }
    // Requests of the four operations; a print also asks for the clock's sync.
    int ticketRequests() const {
        int count = 0;
        for (Kind kind : {Kind::Reprint, Kind::Claim, Kind::ClaimAll, Kind::Cancel})
            count += fakes.transport.countOf(pathOf(kind));
        return count;
    }
    // The text, not the number, because the format belongs to the game: 860 points read 860.00 on
    // the wheel and the horse race, and 860 on the reel.
    QString balanceText(Screen game) { return round(game).board().balanceText().text(); }
};

}  // namespace

// Qt Test runs a slot once for each row of the _data slot with the same name, and the test body
// builds a new TicketFixture each time, so no row sees what another one left behind.
class TestTicketOperations : public QObject {
    Q_OBJECT
private slots:
    void requestsCarryTheirFields_data();
    void requestsCarryTheirFields();
    void claimReplies_data();
    void claimReplies();
    void claimTicketTakesEachGamesFields_data();
    void claimTicketTakesEachGamesFields();
    void reelClaimPopupShowsForTwoSeconds_data();
    void reelClaimPopupShowsForTwoSeconds();
    void claimAllReplies_data();
    void claimAllReplies();
    void cancelReplies_data();
    void cancelReplies();
    void reprintReplies_data();
    void reprintReplies();
    void successRefetchesTheHistory_data();
    void successRefetchesTheHistory();
    void transportFailures_data();
    void transportFailures();
    void replyThatIsNotJsonClosesTheGame_data();
    void replyThatIsNotJsonClosesTheGame();
    void replyAfterTheScreenChangedIsDropped();
    void reprintReplyAfterASwitchIsDropped();
    void oneOperationAtATime_data();
    void oneOperationAtATime();
    void holdsCloseAndSwitchWhileOut_data();
    void holdsCloseAndSwitchWhileOut();
    void printFailureKeepsTheOperationsMessage_data();
    void printFailureKeepsTheOperationsMessage();
    void historyButtonsFollowBettingAndTheSelection();
};

void TestTicketOperations::requestsCarryTheirFields_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("scheme");
    // The plain literals for the scheme become QString cells, so they match the column's declared
    // type.
    QTest::newRow("wheel reprint") << Screen::WheelGame << Kind::Reprint << "http";
    QTest::newRow("wheel claim") << Screen::WheelGame << Kind::Claim << "http";
    QTest::newRow("horse race claim all") << Screen::HorseRaceGame << Kind::ClaimAll << "http";
    QTest::newRow("horse race cancel") << Screen::HorseRaceGame << Kind::Cancel << "http";
    QTest::newRow("reel reprint is secure") << Screen::ReelGame << Kind::Reprint << "https";
    QTest::newRow("reel claim is secure") << Screen::ReelGame << Kind::Claim << "https";
    QTest::newRow("reel claim all is secure") << Screen::ReelGame << Kind::ClaimAll << "https";
    QTest::newRow("reel cancel is secure") << Screen::ReelGame << Kind::Cancel << "https";
}

void TestTicketOperations::requestsCarryTheirFields() {
    QFETCH(Screen, game);
    QFETCH(Kind, kind);
    QFETCH(QString, scheme);
    TicketFixture f;
    f.enterWithForty(game);
    QVERIFY(f.start(game, kind));
    // Exactly one request, counted from the record that enterWithForty emptied. An extra request
    // sent along with the operation would fail here.
    QCOMPARE(f.fakes.transport.count(), 1);
    const FakeTransport::Request& request = f.fakes.transport.last();
    QCOMPARE(request.path(), pathOf(kind));
    QCOMPARE(request.url.scheme(), scheme);
    QCOMPARE(request.queryValue(QStringLiteral("api_token")), kToken);
    QCOMPARE(request.field(QStringLiteral("uid")), QStringLiteral("42"));
    QCOMPARE(request.field(QStringLiteral("game_id")), GameProfile::forScreen(game)->gameId);
    QCOMPARE(request.field(QStringLiteral("dev")), QStringLiteral("2"));
    // A claim all must leave the ticket field out altogether; sending it empty would still fail
    // this check.
    QCOMPARE(request.hasField(QStringLiteral("unique_id")), kind != Kind::ClaimAll);
    if (kind != Kind::ClaimAll)
        QCOMPARE(request.field(QStringLiteral("unique_id")), kTicket);
}

void TestTicketOperations::claimReplies_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("infoLine");
    QTest::addColumn<QString>("messageBox");
    QTest::addColumn<QString>("dynamicBanner");
    QTest::addColumn<QString>("balance");
    // The messages come from the class's own constants, so a change of wording there needs no
    // change in the tables.
    const QString won = TicketOperations::kWinAdded;
    const QJsonObject refused = refusal(QStringLiteral("msg"), QStringLiteral("Already Claimed"));
    const QString r = QStringLiteral("Already Claimed");

    // The expected balance is the credit in the reply minus the 40 on the board, so 1000 gives
    // 960. Where the reply has no credit under the name the game reads, the 900 from the start
    // reply stays in force and the balance remains 860, although the win message still appears.
    QTest::newRow("wheel accepted: credit minus the board")
        << Screen::WheelGame << accepted({{QStringLiteral("credit"), 1000}}) << won << won << ""
        << won << "960.00";
    QTest::newRow("wheel does not read the reel's credit key")
        << Screen::WheelGame << accepted({{QStringLiteral("usercredit"), 1000}}) << won << won << ""
        << won << "860.00";
    // The credit comes as text here and as a number in the wheel's row; both must give 960.00.
    QTest::newRow("horse race accepted: message box")
        << Screen::HorseRaceGame << accepted({{QStringLiteral("credit"), QStringLiteral("1000")}})
        << won << "" << won << ""
        << "960.00";
    QTest::newRow("reel accepted: usercredit, no decimals")
        << Screen::ReelGame << accepted({{QStringLiteral("usercredit"), 1000}}) << won << won << ""
        << ""
        << "960";
    QTest::newRow("reel does not read the wheel's credit key")
        << Screen::ReelGame << accepted({{QStringLiteral("credit"), 1000}}) << won << won << ""
        << ""
        << "860";
    QTest::newRow("wheel refused: its msg, no banner")
        << Screen::WheelGame << refused << r << r << ""
        << ""
        << "860.00";
    QTest::newRow("horse race refused: message box")
        << Screen::HorseRaceGame << refused << r << "" << r << ""
        << "860.00";
    QTest::newRow("reel refused: info line") << Screen::ReelGame << refused << r << r << ""
                                             << ""
                                             << "860";
    // The status must be the JSON boolean. With the text "true" the reply counts as refused: its
    // msg is shown and the credit of 1000 beside it is ignored, so the balance stays at 860.00.
    QTest::newRow("a status of text true is no success")
        << Screen::WheelGame
        << QJsonObject{{QStringLiteral("status"), QStringLiteral("true")},
                       {QStringLiteral("msg"), r},
                       {QStringLiteral("credit"), 1000}}
        << r << r << ""
        << ""
        << "860.00";
}

void TestTicketOperations::claimReplies() {
    QFETCH(Screen, game);
    QFETCH(QJsonObject, reply);
    QFETCH(QString, history);
    QFETCH(QString, infoLine);
    QFETCH(QString, messageBox);
    QFETCH(QString, dynamicBanner);
    QFETCH(QString, balance);
    TicketFixture f;
    f.enterWithForty(game);
    const RoundMessages& messages = f.round(game).messages();
    // Read after the game was entered, so that a box shown on the way in does not count towards
    // the claim.
    const quint64 boxShows = messages.box.shows();
    QVERIFY(f.ops(game).claimTicket(kTicket));
    // The index -1 means the latest request, which here is the claim.
    f.fakes.transport.reply(-1, reply);

    QCOMPARE(f.shell->currentScreen(), game);
    QCOMPARE(f.ops(game).historyMessage().text(), history);
    QCOMPARE(messages.infoLine.text(), infoLine);
    // An empty cell means that the box was not shown again. Its text is not checked then, since it
    // could be left from an earlier message.
    if (messageBox.isEmpty()) {
        QCOMPARE(messages.box.shows(), boxShows);
    } else {
        QCOMPARE(messages.box.text(), messageBox);
        QCOMPARE(messages.box.shows(), boxShows + 1);  // its appear animation plays
    }
    // An empty cell rules out just the dynamic state; the banner may be in any other.
    if (dynamicBanner.isEmpty()) {
        QVERIFY(messages.banner.state() != BannerState::Dynamic);
    } else {
        QCOMPARE(messages.banner.state(), BannerState::Dynamic);
        QCOMPARE(messages.banner.line(), dynamicBanner);
    }
    QCOMPARE(f.balanceText(game), balance);
    // A claim changes the credit and leaves the stakes alone. Were the board cleared, the balance
    // would read 1000 and not 960.
    QCOMPARE(f.round(game).board().totalBet(), Points::whole(40));
    QVERIFY(!f.ops(game).isBusy());
}

void TestTicketOperations::claimTicketTakesEachGamesFields_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<bool>("printClaimed");
    QTest::addColumn<QStringList>("expectedLines");
    const QStringList wheel{QStringLiteral(" CLAIM POINTS :25"),
                            QStringLiteral(" DRAW TIME:2026-03-05 10:22:00"),
                            QStringLiteral(" PLAY POINTS:40"), QStringLiteral(" 10:25:01")};
    const QStringList others{QStringLiteral(" CLAIM POINTS :99"),
                             QStringLiteral(" DRAW TIME:2026-03-05 10:24:00"),
                             QStringLiteral(" PLAY POINTS:40"), QStringLiteral(" 10:27:09")};
    // The rows share one reply that holds both spellings with different values, so a wrong field
    // name shows up in the printed line: the wheel must print 25 points and a draw at 10:22:00,
    // the other two games 99 points and a draw at 10:24:00.
    QTest::newRow("wheel: total_won, draw_time, bet_time") << Screen::WheelGame << true << wheel;
    QTest::newRow("horse race: totalwon, drawtime, bettime")
        << Screen::HorseRaceGame << true << others;
    QTest::newRow("reel: totalwon, drawtime, bettime") << Screen::ReelGame << true << others;
    QTest::newRow("claim printing off prints nothing")
        << Screen::WheelGame << false << QStringList();
}

void TestTicketOperations::claimTicketTakesEachGamesFields() {
    QFETCH(Screen, game);
    QFETCH(bool, printClaimed);
    QFETCH(QStringList, expectedLines);
    TicketFixture f;
    f.enterWithForty(game);
    f.shell->settings().printClaimed = printClaimed;
    // Both spellings in one reply: each game must read its own.
    QVERIFY(f.ops(game).claimTicket(kTicket));
    // The play points must print as 40, so the 77 sent as bet_gameplay must not end up in that
    // line.
    f.fakes.transport.reply(
        -1, accepted({{QStringLiteral("credit"), 1000},
                      {QStringLiteral("usercredit"), 1000},
                      {QStringLiteral("unique_id"), kTicket},
                      {QStringLiteral("total_won"), 25},
                      {QStringLiteral("totalwon"), 99},
                      {QStringLiteral("draw_time"), QStringLiteral("2026-03-05 10:22:00")},
                      {QStringLiteral("drawtime"), QStringLiteral("2026-03-05 10:24:00")},
                      {QStringLiteral("bet_time"), QStringLiteral("10:25:01")},
                      {QStringLiteral("bettime"), QStringLiteral("10:27:09")},
                      {QStringLiteral("bet_gameplay"), 77},
                      {QStringLiteral("total_bet"), QStringLiteral("40.00")}}));
    QCOMPARE(f.ops(game).historyMessage().text(), TicketOperations::kWinAdded);
    // The empty list marks the row with claim printing off. The test has to stop there, because
    // there is no job whose pages could be read.
    if (expectedLines.isEmpty()) {
        QCOMPARE(f.fakes.printer.sentJobs(), 0);
        return;
    }
    QCOMPARE(f.fakes.printer.sentJobs(), 1);
    const QStringList lines = linesOf(f.fakes.printer.lastJob().pages.first().drawing);
    // Each line is looked for on its own, so other lines on the ticket and their order are left
    // open. On a failure the whole ticket is put into the message, with its lines parted by bars.
    for (const QString& expected : expectedLines)
        QVERIFY2(lines.contains(expected), qPrintable(lines.join(QLatin1Char('|'))));
    QVERIFY(lines.contains(QStringLiteral(" TICKET ID : ") + kTicket));
}

void TestTicketOperations::reelClaimPopupShowsForTwoSeconds_data() {
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("amount");
    QTest::newRow("accepted: its won points")
        << accepted({{QStringLiteral("usercredit"), 1000}, {QStringLiteral("totalwon"), 25}})
        << "25";
    // This reply carries no won amount, so the popup must fall back to 0 and still appear.
    QTest::newRow("refused: none won")
        << refusal(QStringLiteral("msg"), QStringLiteral("No win")) << "0";
}

void TestTicketOperations::reelClaimPopupShowsForTwoSeconds() {
    QFETCH(QJsonObject, reply);
    QFETCH(QString, amount);
    TicketFixture f;
    f.enterWithForty(Screen::ReelGame);
    TicketOperations& ops = f.ops(Screen::ReelGame);
    QVERIFY(ops.claimTicket(kTicket));
    // The popup belongs to the reply; sending the claim must not bring it up.
    QVERIFY(!ops.claimPopup().isShown());
    f.fakes.transport.reply(-1, reply);
    QVERIFY(ops.claimPopup().isShown());
    QCOMPARE(ops.claimPopupAmount().text(), amount);
    // The two seconds run on the fake scheduler. After 1999 ms the popup is still there, and the
    // next millisecond, the 2000th, takes it away, so a timer that is one step short or long
    // fails.
    f.fakes.scheduler.advance(1999);
    QVERIFY(ops.claimPopup().isShown());
    f.fakes.scheduler.advance(1);
    QVERIFY(!ops.claimPopup().isShown());
}

void TestTicketOperations::claimAllReplies_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("infoLine");
    QTest::addColumn<QString>("messageBox");
    QTest::addColumn<QString>("balance");
    const QString won = TicketOperations::kWinAdded;
    // One accepted reply serves the three games, because a claim all reads credit in each of them.
    // The reel differs from its single claim here, which reads usercredit. The balance is again
    // 1000 minus the 40 on the board.
    const QJsonObject credit = accepted({{QStringLiteral("credit"), 1000}});
    const QJsonObject refused = refusal(QStringLiteral("msg"), QStringLiteral("No Tickets"));
    const QString r = QStringLiteral("No Tickets");
    QTest::newRow("wheel accepted") << Screen::WheelGame << credit << won << ""
                                    << ""
                                    << "960.00";
    QTest::newRow("horse race accepted: also its box")
        << Screen::HorseRaceGame << credit << won << "" << won << "960.00";
    QTest::newRow("reel accepted: credit, not usercredit")
        << Screen::ReelGame << credit << won << ""
        << ""
        << "960";
    QTest::newRow("wheel refused: info line too") << Screen::WheelGame << refused << r << r << ""
                                                  << "860.00";
    // The horse race puts the refusal of a single claim into its message box, but that of a claim
    // all on the history line alone.
    QTest::newRow("horse race refused: history line only")
        << Screen::HorseRaceGame << refused << r << ""
        << ""
        << "860.00";
    QTest::newRow("reel refused: info line too") << Screen::ReelGame << refused << r << r << ""
                                                 << "860";
}

void TestTicketOperations::claimAllReplies() {
    QFETCH(Screen, game);
    QFETCH(QJsonObject, reply);
    QFETCH(QString, history);
    QFETCH(QString, infoLine);
    QFETCH(QString, messageBox);
    QFETCH(QString, balance);
    TicketFixture f;
    f.enterWithForty(game);
    // Claim printing is switched on so that the missing print at the end is due to the claim all
    // itself and not to the setting.
    f.shell->settings().printClaimed = true;
    const RoundMessages& messages = f.round(game).messages();
    const quint64 boxShows = messages.box.shows();
    QVERIFY(f.ops(game).claimAllTickets());
    f.fakes.transport.reply(-1, reply);
    QCOMPARE(f.ops(game).historyMessage().text(), history);
    QCOMPARE(messages.infoLine.text(), infoLine);
    // The expected count goes up by one where the row names a box text and stays the same where it
    // does not.
    QCOMPARE(messages.box.shows(), boxShows + (messageBox.isEmpty() ? 0 : 1));
    if (!messageBox.isEmpty())
        QCOMPARE(messages.box.text(), messageBox);
    QCOMPARE(f.balanceText(game), balance);
    // Paying out many tickets at once prints none of them.
    QCOMPARE(f.fakes.printer.startAttempts, 0);
}

void TestTicketOperations::cancelReplies_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<bool>("printCanceled");
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("infoLine");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<int>("prints");
    const QString ok = TicketOperations::kCancelled;
    const QString failed = TicketOperations::kCancelFailed;
    // The wheel and the reel take the new credit from newcredit, the horse race from usercredit.
    // Either way 1000 less the 40 on the board leaves 960.
    const QJsonObject newcredit = accepted({{QStringLiteral("newcredit"), 1000}});
    const QJsonObject usercredit =
        accepted({{QStringLiteral("usercredit"), 1000},
                  {QStringLiteral("horserace_bets"), QJsonArray{QStringLiteral("4")}}});
    const QJsonObject refused = refusal(QStringLiteral("msg"), QStringLiteral("Too late"));
    QTest::newRow("wheel: newcredit, printed") << Screen::WheelGame << newcredit << true << ok << ""
                                               << "960.00" << 1;
    QTest::newRow("wheel: print on cancel off")
        << Screen::WheelGame << newcredit << false << ok << ""
        << "960.00" << 0;
    QTest::newRow("horse race: usercredit")
        << Screen::HorseRaceGame << usercredit << true << ok << ""
        << "960.00" << 1;
    // The cancel still counts as done and is printed; just the balance stays at 860.00, since the
    // reply has no credit that this game reads.
    QTest::newRow("horse race does not read newcredit")
        << Screen::HorseRaceGame << newcredit << true << ok << ""
        << "860.00" << 1;
    QTest::newRow("reel: newcredit") << Screen::ReelGame << newcredit << true << ok << ""
                                     << "960" << 1;
    // A refused cancel shows the class's own failure text and not the msg of the reply, which
    // would read "Too late".
    QTest::newRow("wheel refused: info line too")
        << Screen::WheelGame << refused << true << failed << failed << "860.00" << 0;
    QTest::newRow("horse race refused: history line only")
        << Screen::HorseRaceGame << refused << true << failed << ""
        << "860.00" << 0;
    QTest::newRow("reel refused: info line too")
        << Screen::ReelGame << refused << true << failed << failed << "860" << 0;
}

void TestTicketOperations::cancelReplies() {
    QFETCH(Screen, game);
    QFETCH(QJsonObject, reply);
    QFETCH(bool, printCanceled);
    QFETCH(QString, history);
    QFETCH(QString, infoLine);
    QFETCH(QString, balance);
    QFETCH(int, prints);
    TicketFixture f;
    f.enterWithForty(game);
    f.shell->settings().printCanceled = printCanceled;
    // Kept for the rows whose reply has no horserace_bets: for them the list must come out of the
    // cancel unchanged. A reply that has the field replaces the list as a whole, here with the
    // single entry 4.
    const QStringList horseBetsBefore = f.shell->game(game).roundState().horseBets;
    QVERIFY(f.ops(game).cancelTicket(kTicket));
    f.fakes.transport.reply(-1, reply);
    QCOMPARE(f.ops(game).historyMessage().text(), history);
    QCOMPARE(f.round(game).messages().infoLine.text(), infoLine);
    QCOMPARE(f.balanceText(game), balance);
    // The printer gets a job when the cancel was accepted and printing on cancel is on. A refusal
    // prints nothing even with the setting on.
    QCOMPARE(f.fakes.printer.sentJobs(), prints);
    if (reply.contains(QStringLiteral("horserace_bets")))
        QCOMPARE(f.shell->game(game).roundState().horseBets, QStringList{QStringLiteral("4")});
    else
        QCOMPARE(f.shell->game(game).roundState().horseBets, horseBetsBefore);
}

void TestTicketOperations::reprintReplies_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<bool>("printEnabled");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("history");
    QTest::addColumn<int>("prints");
    const QString ok = TicketOperations::kReprinted;
    QTest::newRow("wheel, printing on") << Screen::WheelGame << true << true << ok << 1;
    // With printing off, the wheel and the reel show no message even though the server accepted
    // the reprint, because no ticket came out. The horse race does not look at this setting, so
    // its row prints and reports success.
    QTest::newRow("wheel, printing off: nothing at all")
        << Screen::WheelGame << false << true << "" << 0;
    QTest::newRow("reel, printing off: nothing at all")
        << Screen::ReelGame << false << true << "" << 0;
    QTest::newRow("reel, printing on") << Screen::ReelGame << true << true << ok << 1;
    QTest::newRow("horse race prints with printing off")
        << Screen::HorseRaceGame << false << true << ok << 1;
    QTest::newRow("refused") << Screen::WheelGame << true << false
                             << TicketOperations::kReprintFailed << 0;
    QTest::newRow("horse race refused")
        << Screen::HorseRaceGame << true << false << TicketOperations::kReprintFailed << 0;
}

void TestTicketOperations::reprintReplies() {
    QFETCH(Screen, game);
    QFETCH(bool, printEnabled);
    QFETCH(bool, accept);
    QFETCH(QString, history);
    QFETCH(int, prints);
    TicketFixture f;
    f.enterWithForty(game);
    f.shell->settings().printEnabled = printEnabled;
    // The reply has no game number, so finding 4711 on the ticket proves that it was taken from
    // the session.
    f.shell->session().gameCount = 4711;
    // The wheel writes draw_time, bet_time and total_bet with underscores; the other two games
    // leave them out. The reply holds just the spelling of the game under test.
    const bool wheel = game == Screen::WheelGame;
    QVERIFY(f.ops(game).reprintTicket(kTicket));
    QJsonObject reply =
        accepted({{QStringLiteral("unique_id"), kTicket},
                  {QStringLiteral("playdetails"), betsOf(game)},
                  {wheel ? QStringLiteral("draw_time") : QStringLiteral("drawtime"),
                   QStringLiteral("2026-03-05 10:22:00")},
                  {wheel ? QStringLiteral("bet_time") : QStringLiteral("bettime"),
                   QStringLiteral("2026-03-05 10:20:31")},
                  {wheel ? QStringLiteral("total_bet") : QStringLiteral("totalbet"), 10}});
    // Overwrites the true that accepted() put in, so a refused row differs from an accepted one in
    // its status alone and still has the data for a ticket.
    reply.insert(QStringLiteral("status"), accept);
    f.fakes.transport.reply(-1, reply);
    QCOMPARE(f.ops(game).historyMessage().text(), history);
    QCOMPARE(f.fakes.printer.sentJobs(), prints);
    // A reprint moves no points, so the balance is 860 in each row, written in the game's own
    // format.
    QCOMPARE(f.balanceText(game),
             game == Screen::ReelGame ? QStringLiteral("860") : QStringLiteral("860.00"));
    if (prints == 0)
        return;
    // The ticket again, from this game's own field names; the game number is today's.
    const QStringList lines = linesOf(f.fakes.printer.lastJob().pages.first().drawing);
    // The labels differ from those of a claim ticket in case and spacing, so the strings in
    // claimTicketTakesEachGamesFields cannot be reused here.
    QVERIFY(lines.contains(QStringLiteral(" Ticket ID   : ") + kTicket));
    QVERIFY(lines.contains(QStringLiteral(" Draw Time   : 2026-03-05 10:22:00")));
    QVERIFY(lines.contains(QStringLiteral(" Ticket Time : 2026-03-05 10:20:31")));
    QVERIFY(lines.contains(QStringLiteral(" Total Point : 10")));
    QVERIFY(lines.contains(QStringLiteral(" Game ID     : 4711")));
}

void TestTicketOperations::successRefetchesTheHistory_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("refetches");
    // An accepted claim, claim all or cancel refetches the history once. A refusal does not, and
    // neither does an accepted reprint.
    QTest::newRow("claim accepted") << Kind::Claim << true << 1;
    QTest::newRow("claim refused") << Kind::Claim << false << 0;
    QTest::newRow("claim all accepted") << Kind::ClaimAll << true << 1;
    QTest::newRow("cancel accepted") << Kind::Cancel << true << 1;
    QTest::newRow("cancel refused") << Kind::Cancel << false << 0;
    QTest::newRow("reprint accepted") << Kind::Reprint << true << 0;
}

void TestTicketOperations::successRefetchesTheHistory() {
    QFETCH(Kind, kind);
    QFETCH(bool, accept);
    QFETCH(int, refetches);
    TicketFixture f;
    f.enterWithForty(Screen::WheelGame);
    int fetched = 0;
    // The callback just counts its calls, so the test needs no history page and no further reply.
    f.ops(Screen::WheelGame).setHistoryRefetch([&fetched] { ++fetched; });
    QVERIFY(f.start(Screen::WheelGame, kind));
    // The reply holds nothing but the status, so the refetch cannot depend on a credit or a
    // message being there.
    f.fakes.transport.reply(-1, QJsonObject{{QStringLiteral("status"), accept}});
    QCOMPARE(fetched, refetches);
}

void TestTicketOperations::transportFailures_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<RequestOutcome::Kind>("failure");
    QTest::addColumn<bool>("closes");
    // A network failure may come after the server carried the request out: the operator is told.
    // A security refusal never let it leave.
    QTest::addColumn<bool>("told");
    using Failure = RequestOutcome::Kind;
    // In these row names "nothing shown" is about the history line and the message box; whether
    // the outcome notice appears is the told column. A failed reprint does not raise the notice,
    // even after a network error.
    QTest::newRow("reprint, network: nothing shown")
        << Kind::Reprint << Failure::NetworkError << false << false;
    QTest::newRow("cancel, network: nothing shown")
        << Kind::Cancel << Failure::NetworkError << false << true;
    QTest::newRow("cancel, security: nothing shown")
        << Kind::Cancel << Failure::SecurityError << false << false;
    // Both kinds of failure close the game on a claim. They differ in the notice: a network error
    // leaves the outcome open and is told, a security error is not.
    QTest::newRow("claim, network: closes") << Kind::Claim << Failure::NetworkError << true << true;
    QTest::newRow("claim, security: closes")
        << Kind::Claim << Failure::SecurityError << true << false;
    QTest::newRow("claim all, network: closes")
        << Kind::ClaimAll << Failure::NetworkError << true << true;
}

void TestTicketOperations::transportFailures() {
    QFETCH(Kind, kind);
    QFETCH(RequestOutcome::Kind, failure);
    QFETCH(bool, closes);
    QFETCH(bool, told);
    TicketFixture f;
    f.enterWithForty(Screen::HorseRaceGame);
    TicketOperations& ops = f.ops(Screen::HorseRaceGame);
    const quint64 boxShows = f.round(Screen::HorseRaceGame).messages().box.shows();
    // The minute and second have one digit each, so the notice must pad them: 21, 7 and 5 become
    // 21:07:05. The clock is set after the game was entered, so the time cannot come from the
    // start of the session.
    const QDateTime sentAt(QDate(2026, 12, 24), QTime(21, 7, 5));
    f.fakes.wallClock.set(sentAt);
    QVERIFY(f.start(Screen::HorseRaceGame, kind));
    f.fakes.transport.fail(-1, failure);
    // A failure has to free the operation just as a reply does, or the next one would be turned
    // down.
    QVERIFY(!ops.isBusy());

    OutcomeNotice& notice = f.shell->outcomeNotice();
    QCOMPARE(notice.visibility().isShown(), told);
    if (told) {
        QCOMPARE(notice.outcomes().size(), 1);
        const UncertainOutcome& outcome = notice.outcomes().first();
        // The last branch stands for cancel alone, because the reprint row expects no notice and
        // does not get this far.
        QCOMPARE(outcome.operation, kind == Kind::Claim      ? UncertainOperation::Claim
                                    : kind == Kind::ClaimAll ? UncertainOperation::ClaimAll
                                                             : UncertainOperation::Cancel);
        QCOMPARE(outcome.game, Screen::HorseRaceGame);
        QCOMPARE(outcome.at, sentAt);
        QVERIFY2(notice.text().text().startsWith(QStringLiteral("HORSE RACE, 21:07:05: The last ")),
                 qPrintable(notice.text().text()));
    }
    // The checks below are about a game still on screen, so the rows that close it end here.
    if (closes) {
        QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
        return;
    }
    QCOMPARE(f.shell->currentScreen(), Screen::HorseRaceGame);
    QCOMPARE(ops.historyMessage().text(), QString());
    QCOMPARE(f.round(Screen::HorseRaceGame).messages().box.shows(), boxShows);
    // The operator may simply try again.
    QVERIFY(f.start(Screen::HorseRaceGame, kind));
}

void TestTicketOperations::replyThatIsNotJsonClosesTheGame_data() {
    QTest::addColumn<Kind>("kind");
    QTest::newRow("reprint") << Kind::Reprint;
    QTest::newRow("claim") << Kind::Claim;
    QTest::newRow("claim all") << Kind::ClaimAll;
    QTest::newRow("cancel") << Kind::Cancel;
}

// Here an answer did arrive but cannot be read, and each of the four kinds then closes the game.
// That is stricter than a transport failure, after which a reprint or a cancel stays on its
// screen. Nothing may be printed from such a reply.
void TestTicketOperations::replyThatIsNotJsonClosesTheGame() {
    QFETCH(Kind, kind);
    TicketFixture f;
    f.enterWithForty(Screen::ReelGame);
    QVERIFY(f.start(Screen::ReelGame, kind));
    f.fakes.transport.replyText(-1, QStringLiteral("<html>502 Bad Gateway</html>"));
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    QCOMPARE(f.fakes.printer.startAttempts, 0);
}

void TestTicketOperations::replyAfterTheScreenChangedIsDropped() {
    TicketFixture f;
    f.enterWithForty(Screen::WheelGame);
    QVERIFY(f.ops(Screen::WheelGame).claimTicket(kTicket));
    // The index is kept because opening the next game sends further requests, after which -1 would
    // no longer mean the claim.
    const int claim = f.fakes.transport.count() - 1;
    // A failure inside the game closes it while the claim is out; the operator opens another.
    f.game(Screen::WheelGame).closeGame(QString());
    f.toGame(Screen::HorseRaceGame);
    // The balance and the box count are read once the horse race is open, so any later change in
    // them must come from the late reply.
    const QString horseBalance = f.balanceText(Screen::HorseRaceGame);
    const quint64 boxShows = f.round(Screen::HorseRaceGame).messages().box.shows();

    // This is a full success reply with a credit of 5000, far from the 900 the games start with,
    // so a trace of it in the balance would be easy to see.
    f.fakes.transport.reply(
        claim, accepted({{QStringLiteral("credit"), 5000}, {QStringLiteral("total_won"), 25}}));
    QCOMPARE(f.shell->currentScreen(), Screen::HorseRaceGame);
    QCOMPARE(f.ops(Screen::WheelGame).historyMessage().text(), QString());
    QCOMPARE(f.balanceText(Screen::HorseRaceGame), horseBalance);
    QCOMPARE(f.round(Screen::HorseRaceGame).messages().box.shows(), boxShows);
    QCOMPARE(f.fakes.printer.startAttempts, 0);
    // The session belongs to the shell and not to one game, so it is checked apart from the
    // board's balance text.
    QVERIFY(f.shell->session().balancePoints != Points::whole(5000));

    // Back on the wheel, nothing is still waiting for that reply.
    f.game(Screen::HorseRaceGame).close().press();
    f.toGame(Screen::WheelGame);
    // Closing the game must have released the claim, since its dropped reply could not. Otherwise
    // the wheel would stay busy and turn down each later operation.
    QVERIFY(!f.ops(Screen::WheelGame).isBusy());
    QVERIFY(f.ops(Screen::WheelGame).claimTicket(kTicket));
}

void TestTicketOperations::reprintReplyAfterASwitchIsDropped() {
    TicketFixture f;
    f.enterWithForty(Screen::WheelGame);
    QVERIFY(f.ops(Screen::WheelGame).reprintTicket(kTicket));
    // The switch sends a start request of its own, so the reprint needs its index kept for the
    // late reply.
    const int reprint = f.fakes.transport.count() - 1;
    // A reprint does not hold the screen: the switch goes ahead.
    f.game(Screen::WheelGame).switchIcon(Screen::ReelGame).press();
    f.fakes.transport.reply(-1, startReply(Screen::ReelGame));
    QCOMPARE(f.shell->currentScreen(), Screen::ReelGame);
    // The reply carries a ticket number and bets of the right size, so that it is dropped for
    // coming late and not for lacking data. Neither the game that asked nor the one now on screen
    // may show a message.
    f.fakes.transport.reply(reprint,
                            accepted({{QStringLiteral("unique_id"), kTicket},
                                      {QStringLiteral("playdetails"), betsOf(Screen::WheelGame)}}));
    QCOMPARE(f.fakes.printer.startAttempts, 0);
    QCOMPARE(f.ops(Screen::WheelGame).historyMessage().text(), QString());
    QCOMPARE(f.ops(Screen::ReelGame).historyMessage().text(), QString());
}

void TestTicketOperations::oneOperationAtATime_data() {
    QTest::addColumn<Kind>("first");
    QTest::addColumn<Kind>("second");
    // The first row repeats the same kind; the others pair different kinds, so the block must
    // apply across operations and not to each one by itself.
    QTest::newRow("cancel pressed twice") << Kind::Cancel << Kind::Cancel;
    QTest::newRow("claim during a reprint") << Kind::Reprint << Kind::Claim;
    QTest::newRow("reprint during a claim") << Kind::Claim << Kind::Reprint;
    QTest::newRow("claim all during a claim") << Kind::Claim << Kind::ClaimAll;
    QTest::newRow("cancel during a claim all") << Kind::ClaimAll << Kind::Cancel;
}

void TestTicketOperations::oneOperationAtATime() {
    QFETCH(Kind, first);
    QFETCH(Kind, second);
    TicketFixture f;
    f.enterWithForty(Screen::WheelGame);
    TicketOperations& ops = f.ops(Screen::WheelGame);
    // Counts the changes of the busy state. Two are expected by the end of the first operation:
    // one when the request goes out and one when the reply comes. The second start, turned down in
    // between, must not add any.
    QSignalSpy busy(&ops, &TicketOperations::busyChanged);
    QVERIFY(f.start(Screen::WheelGame, first));
    QCOMPARE(ops.pending(), first);
    // The second call names another ticket, so it is turned down because an operation is out and
    // not because the ticket is the same.
    QVERIFY(!f.start(Screen::WheelGame, second, QStringLiteral("5T000999")));
    QCOMPARE(f.ticketRequests(), 1);

    // The one reply decides what is shown: a cancel that went through is not reported failed.
    f.fakes.transport.reply(
        -1, accepted({{QStringLiteral("newcredit"), 1000}, {QStringLiteral("credit"), 1000}}));
    QCOMPARE(f.ticketRequests(), 1);
    QVERIFY(ops.historyMessage().text() != TicketOperations::kCancelFailed);
    QCOMPARE(busy.count(), 2);
    QVERIFY(f.start(Screen::WheelGame, second));
    QCOMPARE(f.ticketRequests(), 2);
    // There are two requests in total. With the same kind twice both have this path; with
    // different kinds just the second one does.
    QCOMPARE(f.fakes.transport.countOf(pathOf(second)), first == second ? 2 : 1);
}

void TestTicketOperations::holdsCloseAndSwitchWhileOut_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("holds");
    QTest::newRow("claim holds") << Kind::Claim << true;
    QTest::newRow("claim all holds") << Kind::ClaimAll << true;
    QTest::newRow("cancel holds") << Kind::Cancel << true;
    QTest::newRow("reprint does not hold") << Kind::Reprint << false;
}

void TestTicketOperations::holdsCloseAndSwitchWhileOut() {
    QFETCH(Kind, kind);
    QFETCH(bool, holds);
    TicketFixture f;
    f.enterWithForty(Screen::WheelGame);
    GameScreenModel& screen = f.game(Screen::WheelGame);
    QVERIFY(f.start(Screen::WheelGame, kind));
    // The operations that can change points hold the round until their reply; a reprint does not,
    // so its row closes the game at once and ends there.
    QCOMPARE(f.round(Screen::WheelGame).isHeld(), holds);
    if (!holds) {
        screen.close().press();
        QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
        return;
    }
    // Betting closing and opening again (as pages and the clock do) re-arms the close and switch
    // controls; the hold stays until the reply.
    f.round(Screen::WheelGame).disableBetting();
    f.round(Screen::WheelGame).enableBetting(false);
    // The icon is armed and yet the press below does nothing, which shows that the hold is
    // separate from the arming. A version relying on disarmed controls alone would let the
    // operator leave here with the operation still out.
    QVERIFY(screen.switchIcon(Screen::HorseRaceGame).isArmed());
    screen.close().press();
    screen.switchIcon(Screen::HorseRaceGame).press();
    QCOMPARE(f.shell->currentScreen(), Screen::WheelGame);
    // The record was emptied on entering, so any start request would come from the switch that
    // must not happen.
    QCOMPARE(f.fakes.transport.countOf(QStringLiteral("/game/startgame")), 0);

    // A refusal has to lift the hold as well as a success does, or the operator could not leave
    // the game.
    f.fakes.transport.reply(-1, refusal(QStringLiteral("msg"), QStringLiteral("No")));
    QVERIFY(!f.round(Screen::WheelGame).isHeld());
    screen.close().press();
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
}

void TestTicketOperations::printFailureKeepsTheOperationsMessage_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("notice");
    // The variable holds the notice for a printer that takes no job, not an empty text. The paused
    // rows expect the stopped notice in its place.
    const QString none = TicketPrinter::notAvailableNotice();
    QTest::newRow("wheel claim, no printer")
        << Screen::WheelGame << Kind::Claim << false << TicketOperations::kWinAdded << none;
    QTest::newRow("reel cancel, no printer")
        << Screen::ReelGame << Kind::Cancel << false << TicketOperations::kCancelled << none;
    // An accepted claim or cancel has happened on the server, so its message stays whatever the
    // printer does. For a reprint the paper is the whole result, so the wheel keeps its history
    // line empty when none came out. The horse race reports its reprint all the same.
    QTest::newRow("horse race reprint, no printer: reported anyway")
        << Screen::HorseRaceGame << Kind::Reprint << false << TicketOperations::kReprinted << none;
    QTest::newRow("wheel reprint, no printer: no success over no paper")
        << Screen::WheelGame << Kind::Reprint << false << "" << none;
    QTest::newRow("wheel reprint, paused queue: no job, no success")
        << Screen::WheelGame << Kind::Reprint << true << "" << TicketPrinter::stoppedNotice();
    QTest::newRow("horse race claim, paused queue")
        << Screen::HorseRaceGame << Kind::Claim << true << TicketOperations::kWinAdded
        << TicketPrinter::stoppedNotice();
}

void TestTicketOperations::printFailureKeepsTheOperationsMessage() {
    QFETCH(Screen, game);
    QFETCH(Kind, kind);
    QFETCH(bool, paused);
    QFETCH(QString, history);
    QFETCH(QString, notice);
    TicketFixture f;
    f.enterWithForty(game);
    // There are two ways to fail: a stopped queue, seen in its status, or a printer that refuses
    // the job. Each row sets one of them.
    if (paused)
        f.fakes.printer.status.state = PrintQueueStatus::State::Stopped;
    else
        f.fakes.printer.refuseJobs = true;
    // Capturing starts before the operation, so what is logged on sending, on the reply and on
    // printing is covered.
    LogCapture log;
    QVERIFY(f.start(game, kind));
    // This one reply has the credit and won fields of each game and kind in the table, so that the
    // rows differ in the printer's state and not in missing data.
    f.fakes.transport.reply(-1, accepted({{QStringLiteral("unique_id"), kTicket},
                                          {QStringLiteral("credit"), 1000},
                                          {QStringLiteral("newcredit"), 1000},
                                          {QStringLiteral("usercredit"), 1000},
                                          {QStringLiteral("playdetails"), betsOf(game)},
                                          {QStringLiteral("total_won"), 25},
                                          {QStringLiteral("totalwon"), 25}}));
    QCOMPARE(f.shell->currentScreen(), game);
    QCOMPARE(f.ops(game).historyMessage().text(), history);
    QCOMPARE(f.round(game).printerNotice().text(), notice);
    QVERIFY(log.contains(notice));
    // The api token travels in the request's address, so a log line that wrote the address out
    // would show it. No captured line may contain it.
    for (const QString& line : log.lines())
        QVERIFY2(!line.contains(kToken), qPrintable(line));

    // The next print that goes through takes the notice away.
    f.fakes.printer.refuseJobs = false;
    // Both faults are undone whichever one the row had set, so the same operation can now print.
    f.fakes.printer.status.state = PrintQueueStatus::State::Ready;
    QVERIFY(f.start(game, kind));
    f.fakes.transport.reply(-1, accepted({{QStringLiteral("unique_id"), kTicket},
                                          {QStringLiteral("playdetails"), betsOf(game)}}));
    // The notice outlives the failed operation and is cleared by a print that works.
    QCOMPARE(f.round(game).printerNotice().text(), QString());
}

void TestTicketOperations::historyButtonsFollowBettingAndTheSelection() {
    TicketFixture f;
    f.enterWithForty(Screen::WheelGame);
    TicketOperations& ops = f.ops(Screen::WheelGame);
    // Betting is open and nothing is out, so the four buttons are armed, although no ticket is
    // selected yet.
    QVERIFY(ops.historyReprint().isArmed());
    QVERIFY(ops.historyClaim().isArmed());
    QVERIFY(ops.historyCancel().isArmed());
    QVERIFY(ops.historyClaimAll().isArmed());

    // No selected row: nothing is sent and the message line keeps its text.
    ops.historyMessage().setText(QStringLiteral("earlier"));
    ops.historyCancel().press();
    QCOMPARE(f.fakes.transport.count(), 0);
    QCOMPARE(ops.historyMessage().text(), QStringLiteral("earlier"));

    f.shell->selectedTicket() = kTicket;
    ops.historyCancel().press();
    // The count is still 1, so the press without a selection sent nothing, not even later.
    QCOMPARE(f.fakes.transport.count(), 1);
    QCOMPARE(f.fakes.transport.last().field(QStringLiteral("unique_id")), kTicket);
    // Sending clears the line before any reply, so an old message cannot be taken for the result
    // of the new operation.
    QCOMPARE(ops.historyMessage().text(), QString());
    // While the cancel is out the other buttons are disarmed too, and its reply arms them again.
    QVERIFY(!ops.historyReprint().isArmed());
    QVERIFY(!ops.historyClaimAll().isArmed());
    f.fakes.transport.reply(-1, accepted({{QStringLiteral("newcredit"), 900}}));
    QVERIFY(ops.historyReprint().isArmed());

    // Betting closed: only the reprint still answers.
    f.round(Screen::WheelGame).disableBetting();
    QVERIFY(ops.historyReprint().isArmed());
    QVERIFY(!ops.historyClaim().isArmed());
    QVERIFY(!ops.historyCancel().isArmed());
    QVERIFY(!ops.historyClaimAll().isArmed());
    // The ticket is still selected after the cancel, so this press has one to send, and it goes
    // out with betting closed.
    ops.historyReprint().press();
    QCOMPARE(f.fakes.transport.last().path(), QStringLiteral("/game/printbet"));
}

// Runs the slots on a core application without a window system. The moc file is included because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTicketOperations)
#include "tst_ticketoperations.moc"
