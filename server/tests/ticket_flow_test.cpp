// Credit and ticket states stay consistent through buy, draw, claim, claim all, cancel and the
// reports, and survive a restart.
#include <signal.h>

#include <algorithm>

#include "api_support.hpp"

namespace velmora::testing {
namespace {

// Uses local time, and the reports are asked for the day in this form.
std::string today() {
    char buf[16];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

// Returns -1 for an id that is not listed. Passed on to at(), that turns into a huge index and
// throws, so a missing ticket fails the test instead of matching another one.
int indexOf(const json& list, const std::string& id) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == id)
            return static_cast<int>(i);
    }
    return -1;
}

TEST(TicketFlow, WheelCreditFollowsBuyDrawClaimAndAutoClaim) {
    auto args = roundsEndingIn(9);
    args.insert(args.end(), {"--user", "ann:pw-ann:1000"});
    ServerProcess server(args);
    Terminal t = login(server.port(), "ann", "pw-ann");
    // The round is noted before buying, so that the wait below is for the draw these tickets
    // belong to.
    const std::int64_t round = t.start("5").at("gameplay");

    const json manual = t.buy("5", fullBoard("5", 1), 1);
    const json automatic = t.buy("5", fullBoard("5", 1), 2);
    // The full boards cost 10 points each and this ticket 2.5, which leaves 1000 - 22.5 = 977.5.
    // The last argument tells a ticket claimed by hand (1) from one claimed at the draw (2).
    const json single = t.buy("5", {0, 0, 0, 2.5, 0, 0, 0, 0, 0, 0}, 1);
    ASSERT_EQ(manual.at("status"), true) << manual.dump();
    EXPECT_EQ(number(single.at("balance")), 977.5);
    EXPECT_EQ(number(t.credit()), 977.5);

    // Before the draw: pending, no result, and no claim.
    json summary = t.summary("5");
    EXPECT_EQ(summary.at("ticket_status"), json({"PENDING", "PENDING", "PENDING"}));
    EXPECT_EQ(summary.at("result"), json({"", "", ""}));
    const json early = t.ticketOp("/game/claimbet", "5", manual.at("unique_id"));
    EXPECT_EQ(early.at("status"), false);
    EXPECT_EQ(number(t.credit()), 977.5);

    const json drawn = t.waitForDraw("5", round);
    const int winner = drawn.at("win_number");
    const double bonus = drawn.at("gamebonus");
    // A full board covers all ten numbers, so it wins whatever is drawn and the test needs no
    // fixed result. Just the single ticket depends on the winner: with a bonus of 1 the wins come
    // to 18, or to 18 + 22.5 = 40.5 when 3 is drawn.
    const double fullWin = 9 * bonus;  // one point on the winning number, paid 9 x bonus
    const double singleWin = winner == 3 ? 2.5 * 9 * bonus : 0;
    EXPECT_EQ(number(drawn.at("win_amount")), 2 * fullWin + singleWin);
    // Only the auto-claimed ticket is paid at the draw.
    EXPECT_EQ(number(drawn.at("usercredit")), 977.5 + fullWin);
    EXPECT_EQ(drawn.at("singleprohistory").at(0), winner);

    summary = t.summary("5");
    const json& ids = summary.at("game_id");
    // Looks a ticket up by its id, so these checks do not depend on the order of the list. The
    // lambda refers to summary and ids, so it reads the version fetched after the draw.
    const auto status = [&](const json& ticket) {
        return summary.at("ticket_status").at(indexOf(ids, ticket.at("unique_id")));
    };
    EXPECT_EQ(status(manual), "PENDING");  // won, waiting for its claim
    EXPECT_EQ(status(automatic), "DONE");
    // A win on this ticket also waits, because it was bought to be claimed by hand.
    EXPECT_EQ(status(single), singleWin > 0 ? "PENDING" : "NO WIN");
    EXPECT_EQ(summary.at("result").at(0), winner);
    // The second argument asks for unclaimed wins only: the manual full board, and the single
    // ticket if it won.
    const json unclaimed = t.summary("5", 2);
    EXPECT_EQ(unclaimed.at("game_id").size(), singleWin > 0 ? 2u : 1u);

    // A drawn ticket can no longer be cancelled.
    EXPECT_EQ(t.ticketOp("/game/deletebet", "5", manual.at("unique_id")).at("status"), false);

    const json claim = t.ticketOp("/game/claimbet", "5", manual.at("unique_id"));
    ASSERT_EQ(claim.at("status"), true) << claim.dump();
    EXPECT_EQ(number(claim.at("total_won")), fullWin);
    // The automatic win was paid at the draw and this one comes on top: with a bonus of 1 the
    // credit is 977.5 + 18 = 995.5.
    EXPECT_EQ(number(claim.at("credit")), 977.5 + 2 * fullWin);
    EXPECT_EQ(claim.at("bet_gameplay"), round);
    const json again = t.ticketOp("/game/claimbet", "5", manual.at("unique_id"));
    EXPECT_EQ(again.at("status"), false);
    EXPECT_EQ(again.at("msg"), "Ticket already claimed");
    // The draw has already paid this ticket, so claiming it by hand must not pay it a second time.
    const json automaticClaim = t.ticketOp("/game/claimbet", "5", automatic.at("unique_id"));
    EXPECT_EQ(automaticClaim.at("status"), false);

    const json all =
        t.call("/game/claimallbet", form({{"uid", t.uidText()}, {"game_id", "5"}, {"dev", "2"}}));
    // The single ticket is the only one that can still be open here. When it did not win there is
    // nothing to claim, and the call answers false.
    EXPECT_EQ(all.at("status"), singleWin > 0);
    const double finalCredit = 977.5 + 2 * fullWin + singleWin;
    EXPECT_EQ(number(t.credit()), finalCredit);

    const json account =
        t.call("/game/account", form({{"game_id", "5"}, {"dt1", today()}, {"dt2", today()}}));
    EXPECT_EQ(number(account.at("play_point")), 22.5);
    EXPECT_EQ(number(account.at("win_point")), 2 * fullWin + singleWin);
    EXPECT_EQ(number(account.at("claim_point")), 2 * fullWin + singleWin);
    // Nothing is left unclaimed, whichever number was drawn, since the call above took the last
    // possible win.
    EXPECT_EQ(number(account.at("unclaim_point")), 0);

    // The ledger: opening credit, three bets, the paid wins; its newest balance is the credit.
    const json ledger = t.call("/game/transaction", form({{"dt1", today()}, {"dt2", today()}}), 1);
    const std::size_t rows = ledger.at("credit_dt").size();
    EXPECT_EQ(ledger.at("total_transc_act"), rows);
    // Six rows, or seven when 3 is drawn.
    EXPECT_EQ(rows, 1u + 3u + 2u + (singleWin > 0 ? 1u : 0u));
    EXPECT_EQ(number(ledger.at("balance").at(0)), finalCredit);
    double sum = 0;
    for (const auto& a : ledger.at("credit_amount"))
        sum += number(a);
    // Bets are booked as negative amounts and the opening credit as a row of its own, so all the
    // amounts added up have to give the current credit.
    EXPECT_EQ(sum, finalCredit);

    const json report = t.call("/game/gamesreport",
                               form({{"report_type", "0"}, {"dt1", today()}, {"dt2", today()}}));
    EXPECT_EQ(number(report.at("net_play_point")), 22.5);
    EXPECT_EQ(number(report.at("play_point_gameid_5")), 22.5);
    // A game that was not played still has its field in the report, with zero.
    EXPECT_EQ(number(report.at("play_point_gameid_16")), 0);
}

// A draw settles its whole round at once: every auto-claimed win gets its own ledger row with
// the balance after it, per user; manual wins wait; the history counts what it lists.
TEST(TicketFlow, ADrawPaysEveryAutoClaimWithItsLedgerRowAndTheHistoryCountsItsTickets) {
    auto args = roundsEndingIn(9);
    args.insert(args.end(), {"--user", "ed:pw-ed:1000", "--user", "flo:pw-flo:500"});
    ServerProcess server(args);
    Terminal ed = login(server.port(), "ed", "pw-ed");
    Terminal flo = login(server.port(), "flo", "pw-flo");
    const std::int64_t round = ed.start("5").at("gameplay");
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(ed.buy("5", fullBoard("5", 1), 2).at("status"), true);
        // Flo's tickets alternate, so two of her wins are paid at the draw and two wait for a
        // claim. Each of her boards costs 20 points.
        ASSERT_EQ(flo.buy("5", fullBoard("5", 2), i % 2 == 0 ? 2 : 1).at("status"), true);
    }
    // This ticket would have been paid automatically. It is cancelled before the draw, so the sums
    // below would be too high by one win if the draw still paid it.
    const json cancelled = ed.buy("5", fullBoard("5", 1), 2);
    ASSERT_EQ(ed.ticketOp("/game/deletebet", "5", cancelled.at("unique_id")).at("status"), true);
    // Claimed by hand and on a single number, so it may add to the amount won but not to the
    // credit at the draw.
    ASSERT_EQ(ed.buy("5", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1.5}, 1).at("status"), true);
    // Four full boards, the cancelled ticket and the single one make six.
    EXPECT_EQ(ed.summary("5").at("total_summary_act"), 6);  // the cancelled one is listed too
    EXPECT_EQ(flo.summary("5").at("total_summary_act"), 4);

    const json drawn = ed.waitForDraw("5", round);
    const int winner = drawn.at("win_number");
    const double bonus = drawn.at("gamebonus");
    const double small = winner == 9 ? 1.5 * 9 * bonus : 0;
    EXPECT_EQ(number(drawn.at("win_amount")), 4 * 9 * bonus + small);
    // Ed's stakes are 40 and 1.5, the cancelled one having been returned. With a bonus of 1 his
    // four boards pay 36, which gives 994.5; a win on 9 stays out of the credit until it is
    // claimed.
    EXPECT_EQ(number(drawn.at("usercredit")), 1000 - 40 - 1.5 + 4 * 9 * bonus);
    const json floDrawn = flo.waitForDraw("5", round);
    // The amount won counts all four of Flo's boards, the credit just the two paid at the draw.
    // With a bonus of 1 that is 72 won, and 500 - 80 + 36 = 456 in credit.
    EXPECT_EQ(number(floDrawn.at("win_amount")), 4 * 18 * bonus);
    EXPECT_EQ(number(floDrawn.at("usercredit")), 500 - 80 + 2 * 18 * bonus);

    const std::string day = today();
    for (Terminal* t : {&ed, &flo}) {
        const json ledger = t->call("/game/transaction", form({{"dt1", day}, {"dt2", day}}), 1);
        const json& types = ledger.at("type");
        const json& amounts = ledger.at("credit_amount");
        const json& balances = ledger.at("balance");
        // One row per paid ticket, not one sum per user, and no row for wins that still wait.
        EXPECT_EQ(std::count(types.begin(), types.end(), "Auto claim"), t == &ed ? 4 : 2);
        // Newest first: every row's balance is the one below it plus its own amount.
        for (std::size_t i = 0; i + 1 < balances.size(); ++i) {
            EXPECT_DOUBLE_EQ(number(balances.at(i)),
                             number(balances.at(i + 1)) + number(amounts.at(i)))
                << ledger.dump();
        }
        // The chain above proves only that the rows fit each other. This ties the newest of them
        // to the credit the server reports.
        EXPECT_EQ(number(balances.at(0)), number(t->credit()));
    }
    // Flo's two manual wins wait for their claim, and the unclaimed list counts just them.
    const json unclaimed = flo.summary("5", 2);
    EXPECT_EQ(unclaimed.at("total_summary_act"), 2);
    EXPECT_EQ(unclaimed.at("ticket_status"), json({"PENDING", "PENDING"}));
    // A range without any of them counts none.
    const json yesterday = ed.call("/game/gamesummary", form({{"game_id", "5"},
                                                              {"dt1", "2001-02-03"},
                                                              {"dt2", "2001-02-03"},
                                                              {"all", "1"},
                                                              {"unclaimed", "1"}}));
    // The total has to follow the date range just as the list does, not count the user's tickets
    // of other days.
    EXPECT_EQ(yesterday.at("total_summary_act"), 0);
    EXPECT_EQ(yesterday.at("game_id").size(), 0u);
}

TEST(TicketFlow, CancelGivesTheStakeBackOnceAndOnlyBeforeTheDraw) {
    ServerProcess server(
        {"--user", "bo:pw-bo:500", "--user", "cy:pw-cy:50", "--round-elapsed", "16:0"});
    Terminal t = login(server.port(), "bo", "pw-bo");
    // This ticket costs 30 and the next one 5, so the credit goes from 500 to 465.
    const json a = t.buy("16", {0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20});
    const json b = t.buy("16", {0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The reply adds up the user's tickets place by place: 10 + 5 = 15 on the second place, while
    // the 20 on the last comes from the first ticket alone.
    EXPECT_EQ(b.at("horse_bets"), json({0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20}));
    EXPECT_EQ(t.start("16").at("horserace_bets"), b.at("horse_bets"));
    EXPECT_EQ(number(t.credit()), 465);

    const json cancel = t.ticketOp("/game/deletebet", "16", a.at("unique_id"));
    ASSERT_EQ(cancel.at("status"), true) << cancel.dump();
    // The 30 points of the cancelled ticket come back to the 465, and the totals for the board
    // below keep just the 5 of the other ticket.
    EXPECT_EQ(number(cancel.at("usercredit")), 495);
    EXPECT_EQ(number(cancel.at("totalbet")), 30);
    EXPECT_EQ(cancel.at("horserace_bets"), json({0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // A second cancel and a claim of the cancelled ticket are both refused, and the credit read
    // after them shows that neither paid anything.
    EXPECT_EQ(t.ticketOp("/game/deletebet", "16", a.at("unique_id")).at("status"), false);
    EXPECT_EQ(t.ticketOp("/game/claimbet", "16", a.at("unique_id")).at("status"), false);
    EXPECT_EQ(number(t.credit()), 495);
    const json summary = t.summary("16");
    // The newest ticket comes first, so the cancelled one, bought earlier, is second.
    EXPECT_EQ(summary.at("ticket_status"), json({"PENDING", "CANCELLED"}));
    // Another user's ticket is not found for them.
    Terminal cy = login(server.port(), "cy", "pw-cy");
    EXPECT_EQ(cy.ticketOp("/game/printbet", "16", b.at("unique_id")).at("status"), false);
    EXPECT_EQ(cy.ticketOp("/game/deletebet", "16", b.at("unique_id")).at("status"), false);
    // Both credits are read again because a cancel by the wrong user could have paid either of
    // them.
    EXPECT_EQ(number(t.credit()), 495);
    EXPECT_EQ(number(cy.credit()), 50);
}

TEST(TicketFlow, ClaimAllPaysEveryWinOfTheGameAtOnce) {
    auto args = roundsEndingIn(9);
    args.insert(args.end(), {"--user", "di:pw-di:100"});
    ServerProcess server(args);
    Terminal t = login(server.port(), "di", "pw-di");
    const std::int64_t round = t.start("32").at("gameplay");
    t.buy("32", fullBoard("32", 1));
    // The two boards cost 12 and 24 points, which leaves 64 of the 100.
    t.buy("32", fullBoard("32", 2));
    // Before the draw there is no win yet, so claiming everything must be refused.
    EXPECT_EQ(
        t.call("/game/claimallbet", form({{"uid", t.uidText()}, {"game_id", "32"}, {"dev", "2"}}))
            .at("status"),
        false);
    const json drawn = t.waitForDraw("32", round);
    const double bonus = drawn.at("gamebonus");
    // Each board wins on one place, with 1 and 2 points there, and a point pays 11 times the
    // bonus.
    EXPECT_EQ(number(drawn.at("win_amount")), 3 * 11 * bonus);
    // Neither ticket is claimed automatically, so the draw leaves the credit as it was after
    // buying.
    EXPECT_EQ(number(drawn.at("usercredit")), 64);
    const json all =
        t.call("/game/claimallbet", form({{"uid", t.uidText()}, {"game_id", "32"}, {"dev", "2"}}));
    ASSERT_EQ(all.at("status"), true) << all.dump();
    // Both wins arrive in one call: with a bonus of 1 the credit is 64 + 33 = 97.
    EXPECT_EQ(number(all.at("credit")), 64 + 33 * bonus);
    EXPECT_EQ(t.summary("32", 2).at("game_id").size(), 0u);
    const json summary = t.summary("32");
    // Newest first: the board with 2 points on each place comes before the one with 1.
    EXPECT_EQ(summary.at("claim_point"), json({22 * bonus, 11 * bonus}));
}

TEST(TicketFlow, AdvanceDrawsBookTheNamedLaterDraw) {
    ServerProcess server({"--user", "ed:pw-ed:100", "--round-elapsed", "32:0"});
    Terminal t = login(server.port(), "ed", "pw-ed");
    const json list =
        t.call("/game/advancedraw", form({{"uid", t.uidText()}, {"game_id", "32"}, {"dev", "2"}}));
    const json& draws = list.at("pellorin_advance_draw");
    ASSERT_GE(draws.size(), 20u);
    // The third draw on the list is named, so a server that ignored the choice and booked the
    // current draw would be caught by the time in its reply.
    const json bought = t.buy("32", fullBoard("32", 1), 1, draws.at(2), 2);
    ASSERT_EQ(bought.at("status"), true) << bought.dump();
    EXPECT_EQ(bought.at("drawtime"), draws.at(2));
    // A board of 12 points is charged when it is bought, not when its later draw comes.
    EXPECT_EQ(number(bought.at("credit")), 88);
    // A draw already made is no longer on sale.
    const std::string past = t.start("32").at("vantolitime_history").at(0);
    const json late = t.buy("32", fullBoard("32", 1), 1, past, 2);
    EXPECT_EQ(late.at("status"), false);
    EXPECT_EQ(late.at("msg"), "win_exists");
    EXPECT_EQ(number(late.at("credit")), 88);
    // The hour 25 exists in no day, so this time can match no draw. The ticket is refused and the
    // credit stays at 88.
    const json nowhere = t.buy("32", fullBoard("32", 1), 1, "2020-01-01 25:00:00", 2);
    EXPECT_EQ(nowhere.at("status"), false);
    EXPECT_EQ(number(t.credit()), 88);
    // Advance draws belong to the reel game only.
    EXPECT_EQ(
        t.call("/game/advancedraw", form({{"uid", t.uidText()}, {"game_id", "5"}, {"dev", "2"}}))
            .at("status"),
        false);
}

TEST(TicketFlow, BalanceErrorChargesNothing) {
    ServerProcess server(
        {"--user", "fa:pw-fa:20", "--round-elapsed", "5:0", "--round-elapsed", "32:0"});
    Terminal t = login(server.port(), "fa", "pw-fa");
    // One hundredth above the credit is enough to be refused. The other end of the bound is tried
    // below, where a stake of exactly 20 is accepted and leaves 0.
    const json refused = t.buy("5", {0, 0, 0, 0, 0, 0, 0, 0, 0, 20.01});
    EXPECT_EQ(refused.at("status"), false);
    EXPECT_EQ(refused.at("msg"), "balance error");
    EXPECT_EQ(number(refused.at("balance")), 20);
    // This board costs 24 points. The reel game is tested apart because its reply carries the
    // remaining amount in "credit" and not in "balance".
    const json reel = t.buy("32", fullBoard("32", 2));
    EXPECT_EQ(reel.at("msg"), "balance error");
    EXPECT_EQ(number(reel.at("credit")), 20);
    // A refused bet leaves no ticket in the list either.
    EXPECT_EQ(t.summary("5").at("game_id").size(), 0u);
    EXPECT_EQ(t.buy("5", {0, 0, 0, 0, 0, 0, 0, 0, 0, 20}).at("status"), true);
    EXPECT_EQ(number(t.credit()), 0);
}

TEST(TicketFlow, EverythingSurvivesARestart) {
    ServerProcess first({"--user", "gu:pw-gu:300", "--round-elapsed", "16:0"});
    Terminal t = login(first.port(), "gu", "pw-gu");
    const json bought = t.buy("16", fullBoard("16", 5));
    const std::string folder = first.stopAndKeepFolder();

    // The same user is passed with another credit, to show that the option does not touch an
    // account that already exists. This second process owns the folder now and removes it at the
    // end.
    ServerProcess second({"--user", "gu:pw-gu:999"}, folder);
    // Only the connection is replaced, because the new server listens on another port. The rest of
    // the terminal, its login included, is used as it was.
    t.client = std::make_unique<TestClient>("127.0.0.1", second.port());
    // The session, the credit (not reset by --user) and the ticket are all still there.
    EXPECT_EQ(number(t.credit()), 240);
    const json summary = t.summary("16");
    EXPECT_EQ(summary.at("game_id"), json({bought.at("unique_id")}));
    EXPECT_EQ(t.ticketOp("/game/printbet", "16", bought.at("unique_id")).at("playdetails"),
              bought.at("playdetails"));
}

// Commits do not wait for the disk (WAL, synchronous=NORMAL), but each is in the log before its
// reply: a server killed outright the moment it answered loses no sale, cancel or ledger row.
TEST(TicketFlow, EveryAnsweredSaleSurvivesTheServerBeingKilled) {
    ServerProcess first({"--user", "hal:pw-hal:500", "--round-elapsed", "5:0"});
    Terminal t = login(first.port(), "hal", "pw-hal");
    std::vector<std::string> ids;
    for (int i = 0; i < 5; ++i) {
        const json bought = t.buy("5", fullBoard("5", 1));
        ASSERT_EQ(bought.at("status"), true) << bought.dump();
        ids.push_back(bought.at("unique_id"));
    }
    // The last ticket is cancelled so that a refund is among the answered changes as well.
    ASSERT_EQ(t.ticketOp("/game/deletebet", "5", ids.back()).at("status"), true);
    ::kill(first.pid(), SIGKILL);
    // The process is already dead. The call still waits for it, so it is gone before the second
    // server opens the same database.
    const std::string folder = first.stopAndKeepFolder();

    ServerProcess second({"--user", "hal:pw-hal:500"}, folder);
    t.client = std::make_unique<TestClient>("127.0.0.1", second.port());
    // Five boards of 10 points and one refund: 500 - 50 + 10 = 460.
    EXPECT_EQ(number(t.credit()), 460);
    // The cancelled ticket stays in the list, so all five are counted.
    EXPECT_EQ(t.summary("5").at("total_summary_act"), 5);
    const std::string day = today();
    const json ledger = t.call("/game/transaction", form({{"dt1", day}, {"dt2", day}}), 1);
    // The opening credit, five bets and the refund. An eighth row would mean that the restart had
    // booked the opening credit again.
    EXPECT_EQ(ledger.at("total_transc_act"), 1 + 5 + 1);
    EXPECT_EQ(number(ledger.at("balance").at(0)), 460);
}

TEST(TicketFlow, PasswordChangeNeedsTheOldPassword) {
    ServerProcess server({"--user", "hu:first-pw:10"});
    Terminal t = login(server.port(), "hu", "first-pw");
    // The new password is the same in both attempts, so the wrong old one is the only reason for
    // the refusal.
    const json wrong =
        t.call("/game/passwordchange", form({{"password", "second-pw"}, {"oldpassword", "nope"}}));
    EXPECT_EQ(wrong.at("status"), false);
    const json ok = t.call("/game/passwordchange",
                           form({{"password", "second-pw"}, {"oldpassword", "first-pw"}}));
    EXPECT_EQ(ok.at("status"), true);
    TestClient c("127.0.0.1", server.port());
    // Posts the login form directly, so that the reply to a refused login can be read as well.
    const auto attempt = [&](const std::string& pw) {
        return json::parse(
            c.post("/game/gamelogin?0.1",
                   form({{"username", "hu"}, {"password", pw}, {"store_id", "s"}, {"dev", "2"}}))
                .body);
    };
    // The old password has to stop working, not merely be joined by the new one.
    const json old = attempt("first-pw");
    EXPECT_EQ(old.at("status"), false);
    EXPECT_EQ(old.at("message"), "Invalid username or password");
    EXPECT_EQ(attempt("second-pw").at("status"), true);
}

TEST(TicketFlow, BlockedUsersAndGamesAreRefusedAtStart) {
    ServerProcess server({"--user", "iv:pw-iv:10", "--user", "jo:pw-jo:10", "--block-user", "jo",
                          "--block-game", "16", "--version-reply", "5.4"});
    Terminal iv = login(server.port(), "iv", "pw-iv");
    const json blockedGame = iv.start("16");
    EXPECT_EQ(blockedGame.at("status"), false);
    EXPECT_EQ(blockedGame.at("message"), "Game blocked");
    // Blocking one game leaves the others open to the same user.
    EXPECT_EQ(iv.start("5").at("status"), true);
    // A blocked user can still log in; the refusal comes when a game is started.
    Terminal jo = login(server.port(), "jo", "pw-jo");
    EXPECT_EQ(jo.start("5").at("message"), "User blocked");

    TestClient c("127.0.0.1", server.port());
    const json j = json::parse(
        c.post("/game/gamelogin?0.9",
               form({{"username", "iv"}, {"password", "pw-iv"}, {"store_id", "s"}, {"dev", "2"}}))
            .body);
    // The login reply already names the blocked games, so a terminal can know of them before it
    // tries to start one.
    EXPECT_EQ(j.at("blockedgames"), json({"16"}));
    EXPECT_EQ(j.at("gameversion"), "5.4");
}

}  // namespace
}  // namespace velmora::testing
