/*
 * Tries one server reply, intact or damaged, on a terminal with a fake transport and virtual time,
 * and aborts the process when the terminal's state stops making sense. runReply builds a fresh
 * fixture, drives it to the request its target stands for, answers with the given bytes, lets time
 * pass and then acts as the operator once more. Targets that need a running round go through
 * runGameReply and runOn, which checks the screen second by second while later requests get
 * well-formed answers. seedReplies supplies the well-formed bodies that mutations start from, and
 * the target lists say how many game indexes each target takes.
 */
#include "ReplyFuzzing.h"

#include <QJsonDocument>
#include <cstdlib>

#include "ShellFixture.h"
#include "app/BalanceReportModel.h"
#include "app/ChangePasswordModel.h"
#include "engine/ClaimBox.h"
#include "engine/TicketOperations.h"
#include "games/reel/AdvanceDrawsPage.h"
#include "games/reel/ReelGame.h"
#include "net/Reply.h"

namespace velmora::fuzz {

using namespace velmora::test;

namespace {

// The order matches the names in addTargetRows, so a row labelled "horse race" really runs index
// 1. Reordering one list without the other would mislabel the rows.
constexpr Screen kGames[] = {Screen::WheelGame, Screen::HorseRaceGame, Screen::ReelGame};

const QString kPlayBet = QStringLiteral("/game/playbet");
const QString kDrawBet = QStringLiteral("/game/drawbet");
const QString kUpdateTime = QStringLiteral("/game/updatetime");
const QString kTicket = QStringLiteral("5T000123");

// Virtual time after a game screen's reply: two rounds of the wheel, more than two of the horse
// race, more than one of the reel.
constexpr int kRunOnSeconds = 400;

// runReply sets it before it builds the fixture, so a failure during setup is reported with its
// reply too. Being a single global, it allows one run at a time in a process.
QByteArray g_body;  // the reply being tried, for the report of a failure

// Used both for broken invariants and for a fixture that did not get where it should. It ends the
// whole process, so later rows do not run. The report holds at most 300 bytes of the body and
// stops earlier at a zero byte, because %s ends there.
void require(bool condition, const char* what) {
    if (!condition) {
        qCritical("reply fuzzing: %s after the reply %s", what, g_body.left(300).constData());
        std::abort();
    }
}

QByteArray text(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Accepts any index, since callers pass gameIndex + 1 and the closing-time rows use 3 to 5. Index
// 4 gives 4 % 3 = 1, the horse race; -1 gives (-1 + 3) % 3 = 2, the reel, where a plain remainder
// would be negative.
Screen gameAt(int index) {
    return kGames[((index % 3) + 3) % 3];
}

// The screen must be one of kGames, because the profile found for it is dereferenced unchecked.
const GameProfile& profileOf(Screen game) {
    return *GameProfile::forScreen(game);
}

void reachLobby(ShellFixture& f) {
    f.start();
    f.pressLogin();
    f.fakes.transport.reply(-1, acceptedLogin());
    require(f.shell->currentScreen() == Screen::Lobby, "the fixture did not reach the lobby");
}

// Into the game gametime seconds into its round, with 40 points unbought on the board.
void reachGameWithForty(ShellFixture& f, Screen game, int gametime) {
    // The fake transport delivers a reply inside the call, so each screen check can follow its
    // reply directly without advancing the clock.
    reachLobby(f);
    f.lobby().gameIcon(game).press();
    f.fakes.transport.reply(-1, startReply(game, gametime));
    require(f.shell->currentScreen() == game, "the fixture did not reach the game");
    BettingBoard& board = f.board(game);
    board.selectChip(Points::whole(10));
    // One chip of 10 on each of positions 0 to 3 makes the 40 that the check below expects.
    for (int position = 0; position < 4; ++position)
        board.placeChip(position);
    require(board.totalBet() == Points::whole(40), "the fixture could not place 40 points");
}

// Demands that the request exists and is still open. Without these checks a scenario that no
// longer sends its request would pass without having tried the reply on anything.
void replyToLast(ShellFixture& f, const QString& path, const QString& body) {
    const int index = f.lastOf(path);
    require(index >= 0, "the fixture's request was not sent");
    require(!f.fakes.transport.request(index).answered, "the fixture's request was answered");
    f.fakes.transport.replyText(index, body);
}

// Decodes with the terminal's own Reply class. A mutated body that does not decode, or has another
// status, counts as not accepted, and the caller then asks for no printed ticket.
bool isAccepted(const QString& body) {
    const std::optional<Reply> reply = Reply::decode(body);
    return reply && reply->status() == Reply::Status::True;
}

// Nothing lost: a sold, claimed or cancelled ticket whose print is on comes out of the printer,
// or the printer's notice says it did not.
void requirePrintedOrNoticed(ShellFixture& f, Screen game, int jobsBefore) {
    // Nothing is asked when the reply moved the terminal off this game or when printing is off, as
    // the closing-time purchase sets it.
    if (f.shell->currentScreen() != game || !f.shell->settings().printEnabled)
        return;
    // Attempts are compared, not finished jobs, so a print that was started and then failed still
    // counts as tried. For this to work the caller must read jobsBefore before it delivers the
    // reply.
    require(f.fakes.printer.startAttempts > jobsBefore ||
                !f.round(game).printerNotice().text().isEmpty(),
            "an accepted ticket was neither printed nor noticed");
}

// --- What must hold on a game screen whatever the server said.

bool isDigits(QStringView text) {
    // An empty text is no number, which lets the callers reject forms such as "-" or "12." without
    // a test of their own. Only the ASCII digits pass, so "nan", "inf" and "1e+20" fail.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// A money text of the game: "-12.50" with two decimals, "-13" with none.
bool isMoney(const QString& text, const GameProfile& profile) {
    QStringView rest(text);
    if (rest.startsWith(u'-'))
        rest = rest.mid(1);
    if (profile.moneyDecimals <= 0)
        return isDigits(rest);
    // With "12.50" the dot is at 2 and 5 - 2 - 1 = 2 digits follow it. A dot at 0, as in ".50", is
    // refused, and so is a missing dot, where indexOf gives -1.
    const qsizetype dot = rest.indexOf(u'.');
    return dot > 0 && isDigits(rest.left(dot)) && rest.size() - dot - 1 == 2 &&
           isDigits(rest.mid(dot + 1));
}

// An amount in its shortest form, as the win pop-ups show it: "150", "12.5", "-3.25".
bool isShortestAmount(const QString& text) {
    QStringView rest(text);
    if (rest.startsWith(u'-'))
        rest = rest.mid(1);
    const qsizetype dot = rest.indexOf(u'.');
    if (dot < 0)
        return isDigits(rest);
    // One or two decimals pass: "12.5" has 4 - 2 - 1 = 1. "12." fails because isDigits refuses the
    // empty rest.
    return isDigits(rest.left(dot)) && rest.size() - dot - 1 <= 2 && isDigits(rest.mid(dot + 1));
}

// A clock text the game can show: within its round, in its own form.
bool isClockText(const QString& text, const GameProfile& profile) {
    // The profile's own text for zero shows which form the game uses: a single character means
    // plain seconds, anything longer means minutes, a separator and seconds. The limit of three
    // digits is applied before the text is converted.
    if (profile.formatClock(0).size() <= 1) {  // plain seconds
        if (!isDigits(text) || text.size() > 3)
            return false;
        return text.toInt() <= profile.roundSeconds;
    }
    const QString sample = profile.formatClock(0);
    // Two digits on either side leave size - 4 characters for the separator: "00:00" gives 5 - 4 =
    // 1, the colon, and "00 : 00" gives 3, the colon with its spaces.
    const QString separator = sample.mid(2, sample.size() - 4);
    if (text.size() != sample.size() || QStringView(text).mid(2, separator.size()) != separator)
        return false;
    const QStringView minutes = QStringView(text).left(2);
    const QStringView seconds = QStringView(text).right(2);
    if (!isDigits(minutes) || !isDigits(seconds) || seconds.toInt() > 59)
        return false;
    // The upper bound is inclusive, so a full round may be shown. In a round of 120 seconds
    // "02:00" passes and "02:01", being 121, fails.
    return minutes.toInt() * 60 + seconds.toInt() <= profile.roundSeconds;
}

// Only reads, so it can run after each second without disturbing the round. Much of it compares
// one amount kept in several places: the round, the session, the board and the round status have
// to agree after whatever reply came in.
void checkGameScreen(ShellFixture& f, Screen game) {
    GameRound& round = f.round(game);
    const GameProfile& profile = round.profile();
    BettingBoard& board = round.board();
    for (const BetPosition& position : board.positions())
        require(position.value >= Points(), "a stake on the board is below 0");
    require(board.totalBet() >= Points(), "the board holds less than nothing");
    // The balance is the server's credit less the tickets it does not count yet and what the
    // board holds unbought, never counted twice.
    require(round.balance() == round.money().serverBalance() - board.unbought(),
            "the balance is not the credit less the tickets and the board");
    // Stakes already bought stay in the total but must not be taken off the balance again. With 40
    // on the board the unbought part may be anything from 0 to 40.
    require(board.unbought() >= Points() && board.unbought() <= board.totalBet(),
            "the board's unbought stakes are not a share of what it holds");
    require(f.shell->session().balancePoints == round.balance(),
            "the session's balance is not the round's");
    const QString shown = profile.formatMoney(round.balance());
    require(board.balanceText().text() == shown, "the board shows another balance");
    require(f.game(game).roundStatus().balance().text() == shown,
            "the round status shows another balance");
    // The comparisons above pass as long as the views agree, even on a text that is no amount, so
    // the form is checked separately.
    require(isMoney(shown, profile), "the balance is not shown as a number");
    require(isMoney(board.totalBetText().text(), profile), "the total bet is not a number");
    require(isMoney(board.totalWinText().text(), profile), "the total win is not a number");
    require(isClockText(round.clockText().text(), profile), "the clock shows no clock text");
    require(isClockText(f.game(game).roundStatus().clock().text(), profile),
            "the round status shows no clock text");
    // The amount is checked only while the pop-up is shown; a hidden one makes no promise about
    // its text.
    if (round.winPopup().isShown())
        require(isShortestAmount(round.winPopupAmount().text()), "the win pop-up shows no amount");
    TicketOperations& operations = f.shell->game(game).ticketOperations();
    if (operations.claimPopup().isShown())
        require(isMoney(operations.claimPopupAmount().text(), profile),
                "the claim pop-up shows no amount");
}

void checkScreen(ShellFixture& f) {
    const Screen screen = f.shell->currentScreen();
    // Login and the lobby have no round to check. Without a default case, compilers can warn when
    // a Screen value is added and not handled here; a value outside the enum reaches the failure
    // below.
    switch (screen) {
        case Screen::Login:
        case Screen::Lobby:
            return;
        case Screen::WheelGame:
        case Screen::HorseRaceGame:
        case Screen::ReelGame:
            checkGameScreen(f, screen);
            return;
    }
    require(false, "the terminal shows none of its five screens");
}

// A well-behaved server from here on: results and tickets as asked, time syncs never answered
// (a sync may come back late or not at all).
void answerPendingRequests(ShellFixture& f) {
    FakeTransport& transport = f.fakes.transport;
    int answers = 0;
    // The count is read again on each pass, so a request sent in response to one of these replies
    // is answered in the same call. A chain of purchases therefore finishes within one second of
    // virtual time.
    for (int i = 0; i < transport.count(); ++i) {
        if (transport.request(i).answered)
            continue;
        const QString path = transport.request(i).path();
        const QString gameId = transport.request(i).field(QStringLiteral("game_id"));
        // A request whose game_id matches no profile is treated as the wheel's.
        Screen game = Screen::WheelGame;
        for (const Screen candidate : kGames) {
            if (profileOf(candidate).gameId == gameId)
                game = candidate;
        }
        if (path == kDrawBet)
            transport.reply(i, drawReply(game, 3, 0, 880));
        else if (path == kPlayBet)
            transport.reply(i, ticketReply(QStringLiteral("T-%1").arg(i), 860));
        else
            continue;
        // Only draw results and purchases count here; the other open requests are passed over
        // again on each call. The 50th answer within one call fails the run, which stops a
        // terminal that keeps sending a new request for each reply.
        require(++answers < 50, "requests follow each other without end");
    }
}

// Time goes on for two rounds or so after the reply; every second the screen must make sense.
// A game shown the whole time must reopen its board at some point and keep its clock running.
void runOn(ShellFixture& f) {
    // The state right after the reply is checked before any time passes, since the first tick
    // could already cover up a wrong value.
    checkScreen(f);
    const Screen start = f.shell->currentScreen();
    // Tells an uninterrupted stay from leaving the game and entering it again, which the screen
    // alone would not show.
    const VisitId visit = f.shell->currentVisit();
    bool openedLate = false;
    for (int second = 0; second < kRunOnSeconds; ++second) {
        // Time moves first and the requests it caused are answered next, so the check afterwards
        // sees a settled screen.
        f.fakes.scheduler.advance(1000);
        answerPendingRequests(f);
        checkScreen(f);
        // Counts answered and open requests of the whole run. 5000 in 400 seconds is 12.5 a
        // second, a rate that only a request loop should reach.
        require(f.fakes.transport.count() < 5000, "requests without end");
        const Screen now = f.shell->currentScreen();
        // An open board counts only from second 200 on. Earlier it may simply still be open from
        // the round in which the reply arrived, which says nothing about the game recovering.
        if (second >= kRunOnSeconds / 2 && now != Screen::Login && now != Screen::Lobby &&
            f.round(now).isBettingOpen())
            openedLate = true;
    }
    // What follows holds only for a game that stayed on screen throughout. A reply may rightly
    // send the operator elsewhere, and then the checks made each second have to do.
    if (start == Screen::Login || start == Screen::Lobby || !f.shell->isCurrent(visit))
        return;
    GameRound& round = f.round(start);
    require(round.isClockRunning(), "the round clock stopped on a shown game");
    require(!round.spinPending(), "the clock stands at zero though results come");
    // Only the instant of a round's completion shows the last round's zero.
    require(round.clockText().text() == round.profile().formatClock(round.timeRemaining()) ||
                round.timeRemaining() == round.profile().roundSeconds,
            "the clock does not show the time remaining");
    require(openedLate, "the board never reopened");
}

// Each case brings a game to the moment at which its request is open and then delivers the reply.
// All of them share runOn at the end, so the effects on later rounds are examined as well.
void runGameReply(ShellFixture& f, Target target, int gameIndex, const QString& reply) {
    const Screen game = gameAt(gameIndex);
    const GameProfile& profile = profileOf(game);
    switch (target) {
        case Target::Purchase: {
            const int jobs = f.fakes.printer.startAttempts;
            // Indexes 0 to 2 press the bet button and 3 to 5 wait for the automatic purchase: 4 /
            // 3 = 1 is odd, so index 4 is the automatic one on the horse race.
            if ((gameIndex / 3) % 2 == 0) {
                reachGameWithForty(f, game, 20);
                f.board(game).betCommand().press();
            } else {
                // Bought automatically as betting closes; the reply comes 4 s before the draw,
                // when the result is being fetched.
                reachLobby(f);
                f.shell->settings().printEnabled = false;
                // Both settings are made in the lobby, so they are in place before the game opens
                // with 30 seconds left and its betting closes.
                f.shell->settings().autoBetEnabled = true;
                f.lobby().gameIcon(game).press();
                f.fakes.transport.reply(-1, startReply(game, profile.roundSeconds - 30));
                require(f.shell->currentScreen() == game, "the fixture did not reach the game");
                f.place(game, 2, 4);
                f.runTo(game, 4);
            }
            replyToLast(f, kPlayBet, reply);
            if (isAccepted(reply))
                requirePrintedOrNoticed(f, game, jobs);
            break;
        }
        case Target::AdvancePurchase: {
            // Three draws bought one after the other; the game index picks the hostile link.
            reachGameWithForty(f, Screen::ReelGame, 60);
            BettingBoard& board = f.board(Screen::ReelGame);
            require(board.setAdvancePricing({QStringLiteral("2026-03-05 10:27:00"),
                                             QStringLiteral("2026-03-05 10:32:00"),
                                             QStringLiteral("2026-03-05 10:37:00")}),
                    "the fixture could not price three draws");
            board.betCommand().press();
            // The links before this one are accepted, because the next purchase is sent only after
            // the previous one succeeds. For link 2, A-0 is answered with 860 and A-1 with 860 -
            // 40 = 820, and then the tried reply arrives.
            const int hostileLink = ((gameIndex % 3) + 3) % 3;
            for (int link = 0; link < hostileLink; ++link)
                replyToLast(f, kPlayBet,
                            QString::fromUtf8(text(
                                ticketReply(QStringLiteral("A-%1").arg(link), 860 - 40 * link))));
            replyToLast(f, kPlayBet, reply);
            break;
        }
        case Target::AdvanceList: {
            // The list's reply, then the next twenty draws of it priced and bought.
            reachGameWithForty(f, Screen::ReelGame, 60);
            reel::AdvanceDrawsPage& page = f.presentations().reel().advanceDraws();
            page.advanceButton().press();
            replyToLast(f, QStringLiteral("/game/advancedraw"), reply);
            // Eight characters are enough for a text such as "10:32 PM". A longer one would mean
            // that unsplit text from the reply got into the row.
            for (const reel::AdvanceDrawsPage::Row& row : page.rows())
                require(row.timeText.size() <= 8, "a row's time is longer than its two parts");
            page.quickPick(4).press();
            page.advancePricing().press();
            // Nothing demands a purchase here, since a damaged list may leave no draws to buy. If
            // purchases are sent, answerPendingRequests accepts them during runOn.
            f.board(Screen::ReelGame).betCommand().press();
            break;
        }
        case Target::DrawResult:
            // The round is entered 30 seconds before its draw and run to 5, by which time the
            // result request must be open.
            reachGameWithForty(f, game, profile.roundSeconds - 30);
            f.runTo(game, 5);
            replyToLast(f, kDrawBet, reply);
            break;
        case Target::LateDrawResult:
            reachGameWithForty(f, game, profile.roundSeconds - 30);
            f.runTo(game, 5);
            f.fakes.scheduler.advance(8000);  // the round ends without its result
            replyToLast(f, kDrawBet, reply);
            break;
        case Target::TimeSync:
            // Entered with 40 seconds left and run to 25, so the sync request goes out in between
            // and its reply meets a clock at 25.
            reachGameWithForty(f, game, profile.roundSeconds - 40);
            f.runTo(game, 25);
            replyToLast(f, kUpdateTime, reply);
            break;
        case Target::Claim: {
            reachGameWithForty(f, game, 20);
            ClaimBox& box = f.shell->game(game).claimBox();
            box.ticketId().setText(kTicket);
            box.claim().press();
            // Read after the press but before the reply, so only a print caused by the reply
            // raises the count.
            const int jobs = f.fakes.printer.startAttempts;
            replyToLast(f, QStringLiteral("/game/claimbet"), reply);
            if (isAccepted(reply))
                requirePrintedOrNoticed(f, game, jobs);
            break;
        }
        case Target::Reprint:
        case Target::Cancel:
        case Target::ClaimAll: {
            reachGameWithForty(f, game, 20);
            // Set directly, so no history list has to be fetched and no row chosen first.
            f.shell->selectedTicket() = kTicket;
            TicketOperations& operations = f.shell->game(game).ticketOperations();
            const int jobs = f.fakes.printer.startAttempts;
            if (target == Target::Reprint) {
                operations.historyReprint().press();
                replyToLast(f, QStringLiteral("/game/printbet"), reply);
                if (isAccepted(reply))
                    requirePrintedOrNoticed(f, game, jobs);
            } else if (target == Target::Cancel) {
                operations.historyCancel().press();
                replyToLast(f, QStringLiteral("/game/deletebet"), reply);
                if (isAccepted(reply))
                    requirePrintedOrNoticed(f, game, jobs);
            } else {
                // No print is demanded after this one; its accepted seed holds only a status and a
                // credit and names no ticket.
                operations.historyClaimAll().press();
                replyToLast(f, QStringLiteral("/game/claimallbet"), reply);
            }
            break;
        }
        default:
            break;
    }
    runOn(f);
}

// --- Seeds.

QJsonObject object(std::initializer_list<std::pair<QString, QJsonValue>> fields) {
    QJsonObject reply;
    // A key given twice keeps the later value, as insert replaces the earlier one.
    for (const auto& [key, value] : fields)
        reply.insert(key, value);
    return reply;
}

// Gives four seeds for each game: an accepted ticket, an "Expired" refusal and two refusals that
// depend on the game. The "balance error" one carries a balance of 50 and a credit of 40, so the
// two fields can be told apart.
QList<QByteArray> purchaseSeeds(Screen game) {
    const QJsonObject refused = refusal(QStringLiteral("msg"), QStringLiteral("Draw closed"));
    QJsonObject balanceError = refusal(QStringLiteral("msg"), QStringLiteral("balance error"));
    balanceError.insert(QStringLiteral("balance"), 50);
    balanceError.insert(QStringLiteral("credit"), 40);
    QJsonObject reelRefusal = refused;
    reelRefusal.insert(QStringLiteral("credit"), 500);
    QList<QByteArray> seeds{text(ticketReply(QStringLiteral("T-1001"), 860)),
                            text(refusal(QStringLiteral("msg"), QStringLiteral("Expired")))};
    if (game == Screen::ReelGame)
        seeds << text(reelRefusal)
              << text(refusal(QStringLiteral("msg"), QStringLiteral("win_exists")));
    else
        seeds << text(balanceError) << text(refused);
    return seeds;
}

// Covers a draw without a win, one with a win, a text status in place of the boolean, and a
// refusal. The 1030 of the winning reply is the 880 of the first plus its 150.
QList<QByteArray> drawSeeds(Screen game) {
    return {text(drawReply(game, 3, 0, 880)), text(drawReply(game, 7, 150, 1030, 2)),
            text(QJsonObject{{QStringLiteral("status"), QStringLiteral("wait")}}),
            text(refusal(QStringLiteral("msg"), QStringLiteral("fail")))};
}

// The values are seconds into the round, and the reply arrives with 25 left. So round - 20 moves
// the clock on to 20, round - 30 lies behind it, and round - 3 jumps to 3. The last value, 8
// seconds before the end, is sent as a string, so both JSON forms are tried.
QList<QByteArray> syncSeeds(Screen game) {
    const int round = profileOf(game).roundSeconds;
    const auto seconds = [](const QJsonValue& value) {
        return text(
            QJsonObject{{QStringLiteral("status"), true}, {QStringLiteral("seconds"), value}});
    };
    // Forward over 20, left alone, over 11, 10 and 5 at once, past the round's end.
    return {seconds(round - 20), seconds(round - 30), seconds(round - 3), seconds(round + 5),
            seconds(QString::number(round - 8))};
}

QList<QByteArray> ticketSeeds(Target target) {
    const QJsonObject refused = refusal(QStringLiteral("msg"), QStringLiteral("Already Claimed"));
    switch (target) {
        // The look-alike fields differ on purpose of telling them apart: total_won is 25 but
        // totalwon is 99, and draw_time and drawtime are two minutes apart. Making them equal
        // would hide which one was read.
        case Target::Claim:
            return {
                text(object({{QStringLiteral("status"), true},
                             {QStringLiteral("credit"), 1000},
                             {QStringLiteral("usercredit"), 1000},
                             {QStringLiteral("unique_id"), kTicket},
                             {QStringLiteral("total_won"), 25},
                             {QStringLiteral("totalwon"), 99},
                             {QStringLiteral("draw_time"), QStringLiteral("2026-03-05 10:22:00")},
                             {QStringLiteral("drawtime"), QStringLiteral("2026-03-05 10:24:00")},
                             {QStringLiteral("bet_time"), QStringLiteral("10:25:01")},
                             {QStringLiteral("bettime"), QStringLiteral("10:27:09")},
                             {QStringLiteral("bet_gameplay"), 77},
                             {QStringLiteral("total_bet"), QStringLiteral("40.00")}})),
                text(refused)};
        case Target::Reprint:
            return {
                text(object({{QStringLiteral("status"), true},
                             {QStringLiteral("unique_id"), kTicket},
                             {QStringLiteral("playdetails"), QJsonArray{0, 0, 0, 20}},
                             {QStringLiteral("drawtime"), QStringLiteral("2026-03-05 10:22:00")},
                             {QStringLiteral("draw_time"), QStringLiteral("2026-03-05 10:22:00")},
                             {QStringLiteral("bettime"), QStringLiteral("2026-03-05 10:20:41")},
                             {QStringLiteral("bet_time"), QStringLiteral("2026-03-05 10:20:41")},
                             {QStringLiteral("totalbet"), 20},
                             {QStringLiteral("total_bet"), 20}})),
                text(refusal(QStringLiteral("msg"), QStringLiteral("Not found")))};
        case Target::Cancel:
            return {
                text(object({{QStringLiteral("status"), true},
                             {QStringLiteral("newcredit"), 1000},
                             {QStringLiteral("usercredit"), 1000},
                             {QStringLiteral("horserace_bets"), QJsonArray{QStringLiteral("4")}},
                             {QStringLiteral("unique_id"), kTicket},
                             {QStringLiteral("drawtime"), QStringLiteral("2026-03-05 10:22:00")},
                             {QStringLiteral("canceltime"), QStringLiteral("10:21:30")},
                             {QStringLiteral("totalbet"), 20},
                             {QStringLiteral("cancel_gamepaly"), 77}})),
                text(refusal(QStringLiteral("msg"), QStringLiteral("Too late")))};
        // Serves ClaimAll, the one remaining target that seedReplies sends here.
        default:
            return {
                text(object({{QStringLiteral("status"), true}, {QStringLiteral("credit"), 1000}})),
                text(refusal(QStringLiteral("msg"), QStringLiteral("No Tickets")))};
    }
}

}  // namespace

// The number is how many game indexes to run, 1 where the request does not depend on a game. These
// five must stay before Purchase in the enum, because runReply compares against it to choose how
// time passes.
QList<TargetInfo> shellTargets() {
    return {{Target::Login, "login", 1},
            {Target::StartFromLobby, "start from lobby", 3},
            {Target::Switch, "switch", 3},
            {Target::PasswordChange, "password change", 1},
            {Target::BalanceReport, "balance report", 1}};
}

// For the advance chain the index is the link that gets the reply, not a game; both advance
// targets run on the reel whatever the index.
QList<TargetInfo> roundTargets() {
    return {{Target::Purchase, "purchase", 6},  // 3 to 5: bought as betting closes
            {Target::AdvancePurchase, "advance chain link", 3},
            {Target::AdvanceList, "advance draw list", 1},
            {Target::DrawResult, "draw result", 3},
            {Target::LateDrawResult, "late draw result", 3},
            {Target::TimeSync, "time sync", 3}};
}

QList<TargetInfo> ticketTargets() {
    return {{Target::Claim, "claim box", 3},
            {Target::Reprint, "reprint", 3},
            {Target::Cancel, "cancel", 3},
            {Target::ClaimAll, "claim all", 3}};
}

// Each call builds a new fixture, so the outcome depends only on the target, the index and the
// body, and a failure can be repeated from those three.
void runReply(Target target, int gameIndex, const QByteArray& body) {
    const Screen game = gameAt(gameIndex);
    const Screen other = gameAt(gameIndex + 1);
    g_body = body;
    ShellFixture f;
    // The reel presents its own draw, as in the terminal; the wheel's spin would wait for frames
    // that this run does not deliver.
    f.presentations({Game::Reel});
    // Bytes that are not valid UTF-8 become replacement characters, so a damaged body still
    // reaches the terminal as text.
    const QString reply = QString::fromUtf8(body);
    switch (target) {
        case Target::Login:
            f.start();
            f.pressLogin();
            f.fakes.transport.replyText(-1, reply);
            break;
        case Target::StartFromLobby:
            reachLobby(f);
            f.lobby().gameIcon(game).press();
            f.fakes.transport.replyText(-1, reply);
            break;
        case Target::Switch:
            reachLobby(f);
            f.lobby().gameIcon(game).press();
            f.fakes.transport.reply(-1, startReply(game));
            require(f.shell->currentScreen() == game, "the fixture did not reach the game");
            // The reply answers the request for the other game while the first is still shown. For
            // index 2 the other one is gameAt(3), the wheel again.
            f.game(game).switchIcon(other).press();
            f.fakes.transport.replyText(-1, reply);
            break;
        case Target::PasswordChange: {
            reachLobby(f);
            ChangePasswordModel& panel = f.lobby().changePassword();
            panel.openButton().press();
            panel.currentPassword().setText(QStringLiteral("old"));
            panel.newPassword().setText(QStringLiteral("new"));
            panel.confirmPassword().setText(QStringLiteral("new"));
            panel.changeButton().press();
            f.fakes.transport.replyText(-1, reply);
            break;
        }
        case Target::BalanceReport:
            reachLobby(f);
            f.lobby().balanceReport().openButton().press();
            f.fakes.transport.replyText(-1, reply);
            break;
        default:
            // Runs the clock on itself, against a well-behaved server.
            runGameReply(f, target, gameIndex, reply);
            break;
    }
    // Relies on the enum order: the game targets have already had their 400 seconds in runOn. Here
    // the same span passes in one jump, with no request answered and a single check at the end.
    if (target < Target::Purchase) {
        // Time goes on: clocks seeded by the reply tick and finish without harm.
        f.fakes.scheduler.advance(400'000);
        checkScreen(f);
    }

    // The terminal stays usable: from wherever the reply left it, the operator can still act.
    switch (f.shell->currentScreen()) {
        case Screen::Login:
            // A newer build on offer leaves only the update link; otherwise Login answers again.
            if (f.login().updateLinkShown().isShown())
                break;
            // An unarmed button would ignore the press, leaving the operator stuck, so it is
            // checked before the login is tried again.
            require(f.login().loginButton().isArmed(), "Login no longer answers");
            f.pressLogin();
            f.fakes.transport.reply(-1, acceptedLogin());
            require(f.shell->currentScreen() == Screen::Lobby, "no way back to the lobby");
            break;
        case Screen::Lobby:
            // Starts the game after the one the target used, so a refusal for one game must not
            // keep another from opening.
            f.lobby().gameIcon(other).press();
            f.fakes.transport.reply(-1, startReply(other));
            require(f.shell->currentScreen() == other, "the lobby no longer starts a game");
            break;
        default:
            f.game(f.shell->currentScreen()).close().press();
            require(f.shell->currentScreen() == Screen::Lobby, "the game does not close");
            break;
    }
}

// A target that is run needs at least one seed, because runMutations picks them with i %
// seeds.size(). The order matters too: together with the fixed mutator seed it decides which
// mutations a row tries.
QList<QByteArray> seedReplies(Target target, int gameIndex) {
    const Screen game = gameAt(gameIndex);
    const Screen other = gameAt(gameIndex + 1);
    switch (target) {
        case Target::Login:
            return {text(acceptedLogin()), text(acceptedLogin(5.3)),
                    text(refusal(QStringLiteral("message"), QStringLiteral("Invalid login")))};
        case Target::StartFromLobby:
            return {text(startReply(game)),
                    text(refusal(QStringLiteral("message"), QStringLiteral("Game blocked")))};
        case Target::Switch:
            // Holds the start reply of the game being switched to, not of the one on screen.
            return {text(startReply(other)),
                    text(refusal(QStringLiteral("message"), QStringLiteral("User blocked")))};
        case Target::PasswordChange:
            return {text(QJsonObject{{QStringLiteral("status"), true}}),
                    text(refusal(QStringLiteral("msg"), QStringLiteral("Wrong password")))};
        case Target::BalanceReport: {
            const QJsonArray dates{QStringLiteral("2026-03-05 10:00:00"),
                                   QStringLiteral("2026-03-04 09:00:00")};
            // The lists run in parallel, one entry per row: the second row is a debit of 25.5
            // leaving 1074.5. A mutation that shortens one list makes their lengths differ. This
            // is the target's only seed, so its mutations all start here.
            return {text(QJsonObject{{QStringLiteral("status"), true},
                                     {QStringLiteral("current_page"), 1},
                                     {QStringLiteral("total_pages"), 3},
                                     {QStringLiteral("total_transc_act"), 120},
                                     {QStringLiteral("credit_dt"), dates},
                                     {QStringLiteral("credit_from"),
                                      QJsonArray{QStringLiteral("admin"), QStringLiteral("shop")}},
                                     {QStringLiteral("type"), QJsonArray{QStringLiteral("credit"),
                                                                         QStringLiteral("debit")}},
                                     {QStringLiteral("credit_amount"), QJsonArray{100, 25.5}},
                                     {QStringLiteral("balance"), QJsonArray{1100, 1074.5}}})};
        }
        case Target::Purchase:
            return purchaseSeeds(game);
        case Target::AdvanceList: {
            // Three forms of a draw time: with seconds, with a third part "PM", and without
            // seconds. The second seed below has an empty list and its credit as a string.
            const QJsonArray draws{QStringLiteral("2026-03-05 10:27:00"),
                                   QStringLiteral("2026-03-05 10:32:00 PM"),
                                   QStringLiteral("2026-03-05 10:37")};
            return {text(object({{QStringLiteral("status"), true},
                                 {QStringLiteral("pellorin_advance_draw"), draws},
                                 {QStringLiteral("usercredit"), 1000}})),
                    text(object({{QStringLiteral("status"), true},
                                 {QStringLiteral("pellorin_advance_draw"), QJsonArray{}},
                                 {QStringLiteral("usercredit"), QStringLiteral("12.5")}})),
                    text(refusal(QStringLiteral("msg"), QStringLiteral("No draws")))};
        }
        case Target::AdvancePurchase:
            // 780 is what the third link leaves in runGameReply's count: 860 - 2 * 40.
            return {text(ticketReply(QStringLiteral("A-9"), 780)),
                    text(refusal(QStringLiteral("msg"), QStringLiteral("Draw closed"))),
                    text(refusal(QStringLiteral("msg"), QStringLiteral("Expired")))};
        // Both take the same bodies; only the moment of arrival differs, before the draw or after
        // the round has ended.
        case Target::DrawResult:
        case Target::LateDrawResult:
            return drawSeeds(game);
        case Target::TimeSync:
            return syncSeeds(game);
        case Target::Claim:
        case Target::Reprint:
        case Target::Cancel:
        case Target::ClaimAll:
            return ticketSeeds(target);
    }
    return {};
}

}  // namespace velmora::fuzz
