/*
 * Turns a terminal's request into ticket rows and the money that follows them, and builds the JSON
 * reply. Purchase, claim and cancel open a transaction on writer_ and change the ticket, the
 * credit with its ledger row and the day's totals together; purchase and cancel also move the
 * stake sums of the round. Their statements go through r.db, so r.db must be that same writing
 * connection for the transaction to cover them. A ticket is inserted as PENDING and becomes DONE
 * when a claim pays it or CANCELLED when it is taken back, while its draw is marked apart from
 * that, in drawn.
 */
#include "tickets.hpp"

#include <map>

#include "database.hpp"
#include "game_clock.hpp"
#include "password.hpp"
#include "rounds.hpp"
#include "store.hpp"

namespace velmora {

namespace {

// One row of tickets as read at that moment; later updates don't show in it. A winning ticket can
// be drawn and still PENDING: that pair, with win above 0, is what a claim looks for. A claim sets
// claimed to the whole win, so a value above 0 means paid.
struct TicketRow {
    std::int64_t id = 0;
    std::string uniqueId;
    std::int64_t round = 0;
    std::vector<Cents> bets;
    Cents total = 0;
    Cents startCredit = 0;
    std::string status;
    Cents win = 0;
    Cents claimed = 0;
    bool drawn = false;
    std::string betTime;
    std::string drawTime;
    std::string settleTime;
};

// Matches the ticket number together with the user and the game, so another user's ticket, or one
// of another game, looks the same as a number that doesn't exist: null.
std::unique_ptr<TicketRow> findTicket(Database& db, std::int64_t userId, const GameSpec& g,
                                      std::string_view uniqueId) {
    std::unique_ptr<TicketRow> t;
    db.query(
        "SELECT id, unique_id, round, bets, total, start_credit, status, win, claimed, drawn, "
        "bet_time, draw_time, settle_time FROM tickets WHERE unique_id = ? AND user_id = ? AND "
        "game_id = ?",
        [&](const Row& row) {
            // The columns are read by position, so the indexes here must follow the order of the
            // SELECT list.
            t = std::make_unique<TicketRow>();
            t->id = row.integer(0);
            t->uniqueId = row.text(1);
            t->round = row.integer(2);
            t->bets = betsFromText(row.text(3));
            t->total = row.integer(4);
            t->startCredit = row.integer(5);
            t->status = row.text(6);
            t->win = row.integer(7);
            t->claimed = row.integer(8);
            t->drawn = row.integer(9) != 0;
            t->betTime = row.text(10);
            t->drawTime = row.text(11);
            t->settleTime = row.text(12);
        },
        uniqueId, userId, g.id);
    return t;
}

}  // namespace

// Binds references only: the clock, store, blocks and rounds must outlive this object.
Tickets::Tickets(const ServiceContext& context, const Rounds& rounds)
    : clock_(context.clock),
      store_(context.store),
      blocks_(context.blocks),
      rounds_(rounds),
      writer_(context.store.writer()) {}

// Reads the stored sums, changes them in memory and writes the whole row back, so it must run
// inside the caller's transaction or a concurrent change could be lost. Stored sums 100, 0, 200
// with stakes 0, 50, 0 become 100, 50, 200 for sign 1, and sign -1 with the same stakes brings
// them back.
void Tickets::addStakes(std::int64_t userId, const GameSpec& g, std::int64_t round,
                        const std::vector<Cents>& bets, int sign) {
    // Stands for the sums when the user has no row for this round yet.
    std::vector<Cents> sum(static_cast<std::size_t>(g.positions), 0);
    writer_.query(
        "SELECT bets FROM round_stakes WHERE user_id = ? AND game_id = ? AND round = ?",
        [&](const Row& row) { sum = betsFromText(row.text(0)); }, userId, g.id, round);
    // A stored list shorter than the ticket's is padded with zeros, so that the loop stays in
    // bounds; a longer one keeps its tail.
    sum.resize(std::max(sum.size(), bets.size()), 0);
    for (std::size_t i = 0; i < bets.size(); ++i)
        sum[i] += sign * bets[i];
    writer_.run(
        "INSERT OR REPLACE INTO round_stakes(user_id, game_id, round, bets) VALUES (?, ?, ?, ?)",
        userId, g.id, round, betsToText(sum));
}

// Gives one sum for each of the game's positions, whatever the length of the stored list: missing
// entries count as 0 and extra ones are left out. A round without a row gives zeros.
json horseBets(Database& db, std::int64_t userId, const GameSpec& g, std::int64_t round) {
    std::vector<Cents> sums(static_cast<std::size_t>(g.positions), 0);
    db.query(
        "SELECT bets FROM round_stakes WHERE user_id = ? AND game_id = ? AND round = ?",
        [&](const Row& row) {
            const auto bets = betsFromText(row.text(0));
            for (std::size_t i = 0; i < sums.size() && i < bets.size(); ++i)
                sums[i] = bets[i];
        },
        userId, g.id, round);
    return moneyList(sums);
}

// Checks the form of the request, then picks the round, then the blocks, and opens the transaction
// last, so that a malformed request doesn't reach the writer's transaction.
json Tickets::playBet(Request& r) {
    Database& db = *r.db;
    const GameSpec& g = *r.game;
    const bool reel = g.kind == GameKind::Reel;
    const int printStat = r.choice("print_stat", 1, 2);
    const std::string& house = r.need("house");
    if (house != "true" && house != "false")
        throw Refusal{"Invalid house"};
    // Only the form of the client's balance is checked here; the stakes are compared with the
    // credit read from the database further down.
    if (!parseLooseCents(r.need("current_balance")))
        throw Refusal{"Invalid current_balance"};
    const auto total = parseCents(r.need("total_bet"));
    if (!total)
        throw Refusal{"Invalid total_bet"};

    const std::string& betText = r.need("bet_values");
    // The length is bounded before parsing, so that an oversized text costs no parse.
    if (betText.size() > 1024)
        throw Refusal{"Invalid bet_values"};
    // With exceptions off, text that isn't JSON yields a discarded value, which is no array and so
    // gets the same refusal as a wrong number of stakes.
    const json betJson = json::parse(betText, nullptr, false);
    if (!betJson.is_array() || betJson.size() != static_cast<std::size_t>(g.positions)) {
        throw Refusal{"Invalid bet_values"};
    }
    std::vector<Cents> bets;
    Cents sum = 0;
    // Each stake may be 0 but not negative: a negative one could offset others and lower the sum
    // that is debited.
    for (const auto& v : betJson) {
        const auto cents = centsFromJson(v);
        if (!cents || *cents < 0 || *cents > g.positionLimit)
            throw Refusal{"Invalid bet_values"};
        bets.push_back(*cents);
        sum += *cents;
    }
    // Sums are in cents, so 100 is the minimum of 1: stakes of 50 and 49 are refused, 50 and 50
    // pass.
    if (sum < 100)
        throw Refusal{"Bet must be 1 or more"};
    if (sum != *total)
        throw Refusal{"total_bet does not match bet_values"};

    // The round now on sale, kept for games other than the reel and for the reel's mode 1.
    std::int64_t round = rounds_.saleRound(g, r.now);
    if (reel) {
        const int mode = r.choice("advanceVarbl", 1, 2);
        // Asked for in both modes, but parsed only in mode 2.
        const std::string& drawText = r.need("advance_draw");
        if (mode == 2) {
            const auto at = parseDateTime(drawText);
            if (!at)
                throw Refusal{"Invalid advance_draw"};
            // A draw is named by the moment its round ends. Asking for the round one unit earlier
            // finds the round that closes then: for an end at 1000 it looks up 999. The comparison
            // with roundEnd then refuses a time that falls inside a round.
            const std::int64_t wanted = clock_.roundAt(g, *at - 1);
            if (clock_.roundEnd(g, wanted) != *at)
                throw Refusal{"No draw at advance_draw"};
            // The draw named is already made: its winner exists, so it is not for sale.
            if (wanted < round)
                throw Refusal{"win_exists", {{"credit", moneyJson(credit(db, r.user.id))}}};
            // With round 50 on sale, the rounds open to purchase run from 50 to 50 + kAdvanceDraws
            // - 1.
            if (wanted >= round + Rounds::kAdvanceDraws)
                throw Refusal{"Draw not on sale yet"};
            round = wanted;
        }
    }
    // The reel's replies carry the balance under another key than the other games', in refusals as
    // well as in the accepted reply.
    const char* balanceKey = reel ? "credit" : "balance";
    if (blocks_.users.count(r.user.name)) {
        throw Refusal{"User blocked", {{balanceKey, moneyJson(credit(db, r.user.id))}}};
    }
    if (blocks_.games.count(g.code)) {
        throw Refusal{"Game blocked", {{balanceKey, moneyJson(credit(db, r.user.id))}}};
    }
    const std::string betTime = nowText(r.now);
    const std::string drawTime = nowText(clock_.roundEnd(g, round));
    // The check and the debit in one transaction: no other purchase can spend the credit seen.
    Database::Transaction t(writer_);
    const Cents before = credit(db, r.user.id);
    if (sum > before)
        throw Refusal{"balance error", {{balanceKey, moneyJson(before)}}};
    std::string uniqueId;
    // The number is tested inside the transaction, so no other writer can take it between this
    // check and the insert; a number in use leads to another draw.
    do {
        uniqueId = randomDigits(12);
    } while (db.scalar("SELECT 1 FROM tickets WHERE unique_id = ?", uniqueId));
    // start_credit keeps the credit from before the debit: with 5000 in credit and stakes of 300
    // the row holds 5000.
    db.run(
        "INSERT INTO tickets(unique_id, user_id, game_id, round, bets, total, start_credit, "
        "status, auto_claim, bet_time, draw_time, dev) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, 'PENDING', ?, ?, ?, ?)",
        uniqueId, r.user.id, g.id, round, betsToText(bets), sum, before, printStat == 2 ? 1 : 0,
        betTime, drawTime, r.need("dev"));
    // Must be read before the calls below, since the ledger row they add is an insert too and
    // would replace the last id.
    const std::int64_t ticketId = db.lastInsertId();
    // The day is taken from the stored bet time, and claim and cancel take it from there as well,
    // so that all three reach the same row of totals.
    store_.addToDay(r.user.id, g.id, dayOf(betTime), 1, sum, 0, 0);
    store_.changeCredit(r.user.id, -sum, std::string(g.name) + " ticket " + uniqueId, "Bet",
                        ticketId);
    addStakes(r.user.id, g, round, bets, 1);
    t.commit();

    json reply{{"status", true},
               {"msg", "Bet accepted"},
               {"unique_id", uniqueId},
               {"playdetails", moneyList(bets)},
               {"drawtime", drawTime},
               {"bettime", betTime},
               {"totalbet", moneyJson(sum)}};
    // Computed from the credit seen inside the transaction, so it is the balance this purchase
    // left even if another change has come since.
    reply[balanceKey] = moneyJson(before - sum);
    // Read after addStakes(), so the sums include this ticket.
    if (g.kind == GameKind::HorseRace)
        reply["horse_bets"] = horseBets(db, r.user.id, g, round);
    return reply;
}

// Changes nothing and opens no transaction, so a read connection is enough for it.
json Tickets::printBet(Request& r) {
    Database& db = *r.db;
    const GameSpec& g = *r.game;
    const auto t = findTicket(db, r.user.id, g, r.need("unique_id"));
    if (!t)
        throw Refusal{"Invalid ticket id"};
    // Stays -1 while the ticket isn't drawn, and also when it is marked drawn but no result is
    // found for its round.
    int winPosition = -1;
    if (t->drawn) {
        winPosition = static_cast<int>(
            db.scalar("SELECT result FROM draws WHERE game_id = ? AND round = ?", g.id, t->round)
                .value_or(-1));
    }
    const json details = moneyList(t->bets);
    json reply{{"status", true}, {"unique_id", t->uniqueId}, {"playdetails", details}};
    // The key names differ by game and the terminals read them as spelled. The wheel gets the
    // stakes under two keys, and the reel gets neither winning position nor win amount.
    switch (g.kind) {
        case GameKind::Wheel:
            reply["draw_time"] = t->drawTime;
            reply["bet_time"] = t->betTime;
            reply["total_bet"] = moneyJson(t->total);
            reply["play_details"] = details;
            reply["win_position"] = winPosition;
            reply["win_amount"] = moneyJson(t->win);
            break;
        case GameKind::HorseRace:
            reply["drawtime"] = t->drawTime;
            reply["bettime"] = t->betTime;
            reply["totalbet"] = moneyJson(t->total);
            reply["winposition"] = winPosition;
            reply["winamount"] = moneyJson(t->win);
            break;
        case GameKind::Reel:
            reply["drawtime"] = t->drawTime;
            reply["bettime"] = t->betTime;
            reply["totalbet"] = moneyJson(t->total);
            break;
    }
    return reply;
}

// Pays one ticket. The checks run from the most general to the most specific, so the refusal names
// the first reason that holds.
json Tickets::claimBet(Request& r) {
    Database& db = *r.db;
    const GameSpec& g = *r.game;
    const std::string& uniqueId = r.need("unique_id");
    const bool reel = g.kind == GameKind::Reel;
    // A refused reel claim still carries a won amount, of 0.
    const json refusalExtra = reel ? json{{"totalwon", 0}} : json::object();
    Database::Transaction tx(writer_);  // the checks and the payment see the same ticket
    const auto t = findTicket(db, r.user.id, g, uniqueId);
    if (!t)
        throw Refusal{"Invalid ticket id", refusalExtra};
    if (t->status == "CANCELLED")
        throw Refusal{"Ticket is cancelled", refusalExtra};
    // Tested before the win, so that an undrawn ticket is answered as undeclared whatever its win
    // holds.
    if (!t->drawn)
        throw Refusal{"Result not declared yet", refusalExtra};
    if (t->win == 0)
        throw Refusal{"No win on this ticket", refusalExtra};
    // Guards against paying twice: claimed is set in the same transaction as the credit, so a
    // second claim finds it above 0.
    if (t->claimed > 0)
        throw Refusal{"Ticket already claimed", refusalExtra};

    const std::string claimTime = nowText(r.now);
    db.run("UPDATE tickets SET status = 'DONE', claimed = win, settle_time = ? WHERE id = ?",
           claimTime, t->id);
    // The payment is added to the day the ticket was bought, not the day of the claim. Count,
    // stakes and win are passed as 0 because this call adds only the paid part.
    store_.addToDay(r.user.id, g.id, dayOf(t->betTime), 0, 0, 0, t->win);
    store_.changeCredit(r.user.id, t->win, "Ticket " + t->uniqueId, "Claim", t->id);
    // Read after the credit has moved and before the commit, so the reply shows the balance with
    // this win in it.
    const Cents balance = credit(db, r.user.id);
    tx.commit();

    json reply{{"status", true},
               {"msg", "Win Added Successfully"},
               {"unique_id", t->uniqueId},
               {"bet_gameplay", t->round},
               {"total_bet", moneyJson(t->total)}};
    // The claim ticket prints its bet-time field as the time of the claim.
    if (g.kind == GameKind::Wheel) {
        reply["credit"] = moneyJson(balance);
        reply["total_won"] = moneyJson(t->win);
        reply["draw_time"] = t->drawTime;
        reply["bet_time"] = claimTime;
    } else {
        reply[reel ? "usercredit" : "credit"] = moneyJson(balance);
        reply["totalwon"] = moneyJson(t->win);
        reply["drawtime"] = t->drawTime;
        reply["bettime"] = claimTime;
    }
    return reply;
}

// Pays the user's unclaimed wins in one game, all or none: a failure at one ticket keeps the whole
// set from being committed.
json Tickets::claimAllBet(Request& r) {
    Database& db = *r.db;
    const GameSpec& g = *r.game;
    struct Win {
        std::int64_t id;
        Cents win;
        std::string uniqueId;
        std::string betTime;
    };
    std::vector<Win> wins;
    Database::Transaction tx(writer_);
    // INDEXED BY makes SQLite refuse the statement when it can't use tickets_unclaimed, rather
    // than fall back to another plan, so a change to the index or to this WHERE must be checked
    // against the other. The rows are gathered first, so the updates below don't alter what a
    // running query is reading.
    db.query(
        "SELECT id, win, unique_id, bet_time FROM tickets INDEXED BY tickets_unclaimed "
        "WHERE user_id = ? AND game_id = ? AND drawn = 1 AND status = 'PENDING' AND win > 0 "
        "ORDER BY id",
        [&](const Row& row) {
            wins.push_back({row.integer(0), row.integer(1), row.text(2), row.text(3)});
        },
        r.user.id, g.id);
    if (wins.empty())
        throw Refusal{"No winning tickets to claim"};
    const std::string at = nowText(r.now);
    // Groups the payments by purchase day. Wins of 500 and 200 from one day and 300 from the next
    // make three ledger rows but two changes to the totals, 700 and 300.
    std::map<std::string, Cents> paidByDay;
    for (const auto& w : wins) {
        db.run("UPDATE tickets SET status = 'DONE', claimed = win, settle_time = ? WHERE id = ?",
               at, w.id);
        paidByDay[dayOf(w.betTime)] += w.win;
        store_.changeCredit(r.user.id, w.win, "Ticket " + w.uniqueId, "Claim", w.id);
    }
    for (const auto& [day, paid] : paidByDay)
        store_.addToDay(r.user.id, g.id, day, 0, 0, 0, paid);
    const Cents balance = credit(db, r.user.id);
    tx.commit();
    return {{"status", true}, {"msg", "Win Added Successfully"}, {"credit", moneyJson(balance)}};
}

// Takes a ticket back and returns its full stake. The checks share the transaction with the
// refund, so a second cancel finds the status already changed and is refused.
json Tickets::deleteBet(Request& r) {
    Database& db = *r.db;
    const GameSpec& g = *r.game;
    Database::Transaction tx(writer_);
    const auto t = findTicket(db, r.user.id, g, r.need("unique_id"));
    if (!t)
        throw Refusal{"Invalid ticket id"};
    if (t->status == "CANCELLED")
        throw Refusal{"Ticket already cancelled"};
    // A ticket can be taken back only while its draw is still on sale.
    if (t->drawn || t->round < rounds_.saleRound(g, r.now))
        throw Refusal{"Too late to cancel"};

    const std::string at = nowText(r.now);
    db.run("UPDATE tickets SET status = 'CANCELLED', settle_time = ? WHERE id = ?", at, t->id);
    // Takes out exactly the stakes stored on the ticket, in its own round, which for an advance
    // draw may be later than the one on sale.
    addStakes(r.user.id, g, t->round, t->bets, -1);
    // Only the stakes leave the day's totals; the ticket stays in the count. A ticket of 300
    // passes 0 tickets and -300.
    store_.addToDay(r.user.id, g.id, dayOf(t->betTime), 0, -t->total, 0, 0);
    store_.changeCredit(r.user.id, t->total, "Ticket " + t->uniqueId, "Cancel", t->id);
    const Cents balance = credit(db, r.user.id);
    tx.commit();

    json reply{{"status", true},
               {"msg", "Ticket cancelled"},
               {"unique_id", t->uniqueId},
               {"drawtime", t->drawTime},
               {"canceltime", at},
               {"tickettime", t->betTime},
               {"totalbet", moneyJson(t->total)},
               {"cancel_gamepaly", t->round}};
    if (g.kind == GameKind::HorseRace) {
        reply["usercredit"] = moneyJson(balance);
        // Read after the stakes were taken back, so the sums no longer hold this ticket.
        reply["horserace_bets"] = horseBets(db, r.user.id, g, t->round);
    } else {
        reply["newcredit"] = moneyJson(balance);
    }
    return reply;
}

}  // namespace velmora
