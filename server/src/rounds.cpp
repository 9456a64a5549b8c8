/*
 * Draws each game's rounds when they fall due, settles their tickets in bounded transactions, and
 * answers the round requests. Progress is kept twice: the draws table marks a draw settled with
 * its last ticket, and lastDrawn_ and settling_ follow in memory after the commit. recoverUndrawn
 * has to run before the first step, which could otherwise pass over old rounds that still have
 * tickets. From then on settle or settleStep moves each game forward round by round. The endpoints
 * read through the request's own database handle and show settled draws only.
 */
#include "rounds.hpp"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <random>

#include "database.hpp"
#include "draws.hpp"
#include "game_clock.hpp"
#include "options.hpp"
#include "store.hpp"
#include "tickets.hpp"

namespace velmora {

// seed_ reads options_, so options_ has to stay declared before it. Without a configured seed, a
// 32-bit random value is repeated in both halves of the 64-bit one: 5 becomes 0x0000000500000005.
Rounds::Rounds(const ServiceContext& context)
    : options_(context.options),
      clock_(context.clock),
      store_(context.store),
      blocks_(context.blocks),
      writer_(context.store.writer()),
      seed_(options_.seed ? *options_.seed : std::random_device{}() * 0x100000001ull) {
    // Every key is inserted here, so later lookups with at() find their entry and never change the
    // shape of the maps. drawDue depends on that, because it reads lastDrawn_ without a lock.
    for (const auto& g : allGames()) {
        lastDrawn_[g.id] = 0;
        settling_[g.id] = std::nullopt;
    }
}

// Both queries only collect round numbers, and settling starts after they end, since it writes the
// tables they read. The second query skips rounds that have a draw, so no round is listed twice.
void Rounds::recoverUndrawn() {
    for (const auto& g : allGames()) {
        const std::int64_t due = dueRound(g, clock_.now());
        // A draw whose settlement a stopped server left half done goes on from the tickets
        // still unsettled: each step committed its tickets with their payments, so none is
        // paid twice and none is left out.
        std::vector<std::int64_t> rounds;
        writer_.query(
            "SELECT round FROM draws WHERE game_id = ? AND settled = 0 ORDER BY round",
            [&](const Row& row) { rounds.push_back(row.integer(0)); }, g.id);
        // Tickets of rounds that ended while the server was down are settled at start.
        writer_.query(
            "SELECT DISTINCT t.round FROM tickets t WHERE t.game_id = ? AND t.drawn = 0 "
            "AND t.status = 'PENDING' AND t.round <= ? AND NOT EXISTS "
            "(SELECT 1 FROM draws d WHERE d.game_id = t.game_id AND d.round = t.round)",
            [&](const Row& row) { rounds.push_back(row.integer(0)); }, g.id, due);
        for (auto round : rounds)
            settleWhole(g, round);
        // Draws beyond the due round are not counted. With no draw at all the value lies
        // kHistoryLength below the due round, so the steps that follow fill exactly one full
        // history.
        lastDrawn_[g.id] =
            writer_
                .scalar("SELECT MAX(round) FROM draws WHERE game_id = ? AND round <= ?", g.id, due)
                .value_or(due - kHistoryLength);
    }
}

// A round becomes due kCloseLead seconds before its end. If a round lasted 120 seconds, it would
// be due from second 114 on, and at second 113 the round before it would still be the due one.
std::int64_t Rounds::dueRound(const GameSpec& g, std::int64_t now) const {
    const auto round = clock_.roundAt(g, now);
    return clock_.elapsedAt(g, now) >= g.roundSeconds - kCloseLead ? round : round - 1;
}

// Sales move to the next round at the moment the running one becomes due, so a round on sale never
// has a due draw.
std::int64_t Rounds::saleRound(const GameSpec& g, std::int64_t now) const {
    return dueRound(g, now) + 1;
}

void Rounds::settle() {
    std::lock_guard lock(store_.writerTurn());
    // The clock is read after the turn is obtained, so a round that became due during the wait is
    // included.
    ensureAllDrawn(clock_.now());
}

// The time stays fixed through the loop, so the due rounds do not grow while it runs and it ends
// once they are settled.
void Rounds::ensureAllDrawn(std::int64_t now) {
    while (settleStep(now)) {
    }
}

// Games are served in the order of allGames: one with work left takes the step, and those after it
// wait for a later call. The return value covers all games, and a half-settled draw still counts,
// because lastDrawn_ stays below its round.
bool Rounds::settleStep(std::int64_t now) {
    for (const auto& g : allGames()) {
        if (stepGame(g, now))
            return drawDue(now);
    }
    return false;
}

bool Rounds::stepGame(const GameSpec& g, std::int64_t now) {
    std::optional<Settling>& current = settling_.at(g.id);
    std::atomic<std::int64_t>& last = lastDrawn_.at(g.id);
    const std::int64_t due = dueRound(g, now);
    // A settlement in progress goes on even if lastDrawn_ alone would say that nothing is due.
    if (!current && last.load() >= due)
        return false;
    const auto started = std::chrono::steady_clock::now();
    // The step's state is kept only once its transaction is committed: a step that fails is
    // done again from where the last one ended.
    std::optional<Settling> next = current;
    bool finished = false;
    Database::Transaction t(writer_);
    // With last at 100, due at 200 and a history of 30, the next round is max(101, 171) = 171, and
    // rounds 101 to 170 get no draw. With last at 199 it is simply 200.
    if (!next) {
        // Rounds long past without any ticket only feed the history: keep the newest of them.
        const std::int64_t round = std::max(last.load() + 1, due - kHistoryLength + 1);
        next = openDraw(g, round);
        // The table already has this round as settled, so only the counter in memory moves on. It
        // still counts as a step done.
        if (!next) {
            t.commit();
            last.store(round);
            return true;
        }
    }
    // The first batch shares the transaction that made the draw, so a round with few tickets is
    // drawn and settled in one commit.
    finished = settleBatch(g, *next);
    t.commit();
    // Measured after the commit, so the time includes writing the transaction out.
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    if (took >= std::chrono::milliseconds(250)) {
        std::cerr << "velmora-server: a settlement step of game " << g.id << " round "
                  << next->round << " took " << took.count() << " ms\n";
    }
    if (finished) {
        current.reset();
        // After the commit: a reader that sees it finds the settled draw in its snapshot.
        last.store(next->round);
    } else {
        current = next;
    }
    return true;
}

bool Rounds::drawDue(std::int64_t now) const {
    for (const auto& g : allGames()) {
        if (lastDrawn_.at(g.id).load() < dueRound(g, now))
            return true;
    }
    return false;
}

// A stored result is reused and never drawn again. Its cursor starts at user 0 and ticket 0, which
// is enough to resume: tickets settled earlier have drawn = 1 and the batch query passes over
// them.
std::optional<Rounds::Settling> Rounds::openDraw(const GameSpec& g, std::int64_t round) {
    std::optional<Settling> s;
    bool settled = false;
    writer_.query(
        "SELECT result, bonus, settled FROM draws WHERE game_id = ? AND round = ?",
        [&](const Row& row) {
            settled = row.integer(2) != 0;
            s = Settling{round, static_cast<int>(row.integer(0)), static_cast<int>(row.integer(1))};
        },
        g.id, round);
    if (settled)
        return std::nullopt;
    if (s)
        return s;
    const DrawOutcome outcome = drawRound(seed_, g, round);
    const std::string drawTime = nowText(clock_.roundEnd(g, round));
    // Draws without horse targets store an empty text in the race column, which is not valid JSON,
    // so only the horse race may parse it.
    json race = nullptr;
    if (!outcome.horseTargets.empty())
        race = outcome.horseTargets;
    // Kept unsettled until its last ticket is: until then the draw reply says "wait", so that
    // the credit it gives holds the auto-claimed wins.
    writer_.run(
        "INSERT INTO draws(game_id, round, result, bonus, draw_time, race, settled) "
        "VALUES (?, ?, ?, ?, ?, ?, 0)",
        g.id, round, outcome.winner, outcome.bonus, drawTime,
        race.is_null() ? std::string() : race.dump());
    return Settling{round, outcome.winner, outcome.bonus};
}

bool Rounds::settleBatch(const GameSpec& g, Settling& s) {
    // A ticket wins its stake on the drawn position times the payout and the bonus, and loses
    // without one; the next tickets of the round's index, in one statement.
    const std::string position = "$[" + std::to_string(s.result) + "]";
    const std::string at = nowText(clock_.now());
    struct Paid {
        std::int64_t id, user;
        Cents win;
        std::string uniqueId;
    };
    std::vector<Paid> paid;
    // The wins and the paid wins, by the user and the day each ticket was bought.
    std::map<std::pair<std::int64_t, std::string>, std::pair<Cents, Cents>> days;
    int settled = 0;
    // For result 1 the path is $[1]; bets of [0, 50] with payout 9 and bonus 2 win 50 * 18 = 900.
    // With auto-claim the ticket becomes DONE with 900 claimed; without it, it stays PENDING with
    // drawn = 1, which marks a win not yet claimed. A bets array too short for the position gives
    // NULL, which COALESCE turns into no win. Cancelled tickets fail the PENDING test and stay
    // untouched.
    writer_.query(
        "UPDATE tickets SET drawn = 1, win = COALESCE(json_extract(bets, ?1), 0) * ?2, "
        "claimed = CASE WHEN auto_claim != 0 THEN COALESCE(json_extract(bets, ?1), 0) * ?2 "
        "ELSE 0 END, "
        "status = CASE WHEN COALESCE(json_extract(bets, ?1), 0) = 0 THEN 'NO WIN' "
        "WHEN auto_claim != 0 THEN 'DONE' ELSE 'PENDING' END, "
        "settle_time = CASE WHEN auto_claim != 0 AND COALESCE(json_extract(bets, ?1), 0) != 0 "
        "THEN ?3 ELSE '' END "
        "WHERE id IN (SELECT id FROM tickets WHERE game_id = ?4 AND round = ?5 AND "
        "(user_id, id) > (?6, ?7) AND drawn = 0 AND status = 'PENDING' "
        "ORDER BY user_id, id LIMIT ?8) "
        "RETURNING id, user_id, claimed, unique_id, win, bet_time",
        [&](const Row& row) {
            ++settled;
            const std::int64_t id = row.integer(0), user = row.integer(1);
            // SQLite does not promise the order of RETURNING rows, so the cursor takes the largest
            // (user, ticket) pair seen. Taking the last row instead could move it back.
            if (std::tie(user, id) > std::tie(s.user, s.ticket)) {
                s.user = user;
                s.ticket = id;
            }
            if (row.integer(2) > 0)
                paid.push_back({id, user, row.integer(2), row.text(3)});
            // Wins are added to the day of the purchase, not of the settlement, so they join the
            // ticket's stake in the same ticket_days row.
            if (row.integer(4) > 0) {
                auto& [win, claimed] = days[{user, dayOf(row.text(5))}];
                win += row.integer(4);
                claimed += row.integer(2);
            }
        },
        position, static_cast<std::int64_t>(g.payout) * s.bonus, at, g.id, s.round, s.user,
        s.ticket, kSettleBatch);
    // Auto-claimed wins: a ledger row each, in ticket order, and one credit change per user.
    std::sort(paid.begin(), paid.end(), [](const Paid& a, const Paid& b) { return a.id < b.id; });
    // The running balance is read once per user and then kept here. A credit of 500 with wins of
    // 200 and 300 gives ledger balances of 700 and 1000 and a single update to 1000. This holds
    // only while nothing else changes the credit within the transaction.
    std::map<std::int64_t, Cents> balances;
    for (const auto& p : paid) {
        auto [it, first] = balances.try_emplace(p.user, 0);
        if (first)
            it->second = credit(writer_, p.user);
        it->second += p.win;
        store_.addLedgerRow(p.user, at, "Ticket " + p.uniqueId, "Auto claim", p.win, it->second,
                            p.id);
    }
    for (const auto& [user, balance] : balances)
        writer_.run("UPDATE users SET credit = ? WHERE id = ?", balance, user);
    // The ticket count and stake are passed as 0, because they were counted at the purchase.
    for (const auto& [key, sums] : days)
        store_.addToDay(key.first, g.id, key.second, 0, 0, sums.first, sums.second);
    // A full batch may have more behind it. A round of exactly 1000 tickets therefore takes a
    // second step, which finds none and marks the draw settled.
    if (settled == kSettleBatch)
        return false;
    writer_.run("UPDATE draws SET settled = 1 WHERE game_id = ? AND round = ?", g.id, s.round);
    return true;
}

// The draw is committed before any ticket is settled. If a later batch throws, the row keeps
// settled = 0 and the next recoverUndrawn picks the round up again.
void Rounds::settleWhole(const GameSpec& g, std::int64_t round) {
    std::optional<Settling> s;
    {
        Database::Transaction t(writer_);
        s = openDraw(g, round);
        t.commit();
    }
    if (!s)
        return;
    for (bool finished = false; !finished;) {
        Database::Transaction t(writer_);
        finished = settleBatch(g, *s);
        t.commit();
    }
}

// Fills three arrays of equal length, newest round first, where one index means one draw. Returns
// the newest result, or 0 when there is no settled draw, so callers cannot tell that case from a
// drawn 0.
json Rounds::history(Database& db, const GameSpec& g, std::int64_t upToRound, json& results,
                     json& times, json& bonuses) {
    results = json::array();
    times = json::array();
    bonuses = json::array();
    db.query(
        "SELECT result, draw_time, bonus FROM draws WHERE game_id = ? AND round <= ? "
        "AND settled = 1 ORDER BY round DESC LIMIT ?",
        [&](const Row& row) {
            results.push_back(row.integer(0));
            times.push_back(row.text(1));
            bonuses.push_back(row.integer(2));
        },
        g.id, upToRound, kHistoryLength);
    return results.empty() ? json(0) : results.front();
}

json Rounds::startGame(Request& r) {
    Database& db = *r.db;
    const GameSpec& g = *r.game;
    if (blocks_.users.count(r.user.name))
        throw Refusal{"User blocked"};
    if (blocks_.games.count(g.code))
        throw Refusal{"Game blocked"};
    // This is the running round even after its sales have closed, unlike dueRound and saleRound.
    // Round and elapsed seconds both come from r.now, so they agree with each other.
    const std::int64_t round = clock_.roundAt(g, r.now);
    json reply{{"status", true},
               {"message", ""},
               {"usercredit", moneyJson(credit(db, r.user.id))},
               {"gametime", clock_.elapsedAt(g, r.now)},
               {"gameplay", round}};
    // The history stops before the current round, whose draw the terminal presents itself.
    json results, times, bonuses;
    const json last = history(db, g, round - 1, results, times, bonuses);
    const std::string next = nowText(clock_.roundEnd(g, round));
    // The same values go out under different keys for each kind of game, so a new kind needs a
    // case of its own here and in drawBet.
    switch (g.kind) {
        case GameKind::Wheel:
            reply["singleprowinposition"] = last;
            reply["singleprohistory"] = results;
            reply["singleprobonus_history"] = bonuses;
            reply["singlepro_history_time"] = times;
            reply["singlepronextdraw"] = next;
            break;
        case GameKind::HorseRace:
            reply["horserace_win_position"] = last;
            reply["horserace_history"] = results;
            reply["horserace_history_bonus"] = bonuses;
            reply["horserace_history_time"] = times;
            reply["horserace_bets"] = horseBets(db, r.user.id, g, round);
            reply["horserace_next_draw"] = next;
            break;
        case GameKind::Reel:
            reply["vantoliwinposition"] = last;
            reply["vantolihistory"] = results;
            reply["vantolibonus_history"] = bonuses;
            reply["vantolitime_history"] = times;
            reply["vantolinextdraw"] = next;
            break;
    }
    return reply;
}

// The seconds count up from the start of the round, as gametime does in startGame; they are not
// the time left.
json Rounds::updateTime(Request& r) {
    const GameSpec& g = *r.game;
    return {{"status", true}, {"seconds", clock_.elapsedAt(g, r.now)}};
}

json Rounds::drawBet(Request& r) {
    Database& db = *r.db;
    const GameSpec& g = *r.game;
    const std::int64_t round = dueRound(g, r.now);
    // Holds back the first replies on purpose, counted per user, game and round: with waitReplies
    // at 2, two requests get "wait" and the third goes on to the draw.
    if (options_.faults.waitReplies > 0) {
        std::lock_guard lock(waitsMutex_);
        if (waitsGiven_.size() > 100000)
            waitsGiven_.clear();  // old draws only
        int& given = waitsGiven_[{r.user.id, g.id, round}];
        if (given < options_.faults.waitReplies) {
            ++given;
            return {{"status", "wait"}, {"msg", "wait"}};
        }
    }
    // A result of -1 means no settled row was found, since positions start at 0.
    int result = -1, bonus = 1;
    std::string race;
    db.query(
        "SELECT result, bonus, race FROM draws WHERE game_id = ? AND round = ? AND settled = 1",
        [&](const Row& row) {
            result = static_cast<int>(row.integer(0));
            bonus = static_cast<int>(row.integer(1));
            race = row.text(2);
        },
        g.id, round);
    if (result < 0)
        return {{"status", "wait"}, {"msg", "wait"}};
    // The user's wins of the round: every live ticket wins its stake on the drawn position,
    // and the round's stakes are kept summed per user, so no ticket is read.
    Cents won = 0;
    // Uses the same formula as settleBatch, and the two must change together. The amount includes
    // wins still to be claimed, while usercredit holds only those already paid. Without a stakes
    // row, or with one too short for the position, it stays 0.
    db.query(
        "SELECT bets FROM round_stakes WHERE user_id = ? AND game_id = ? AND round = ?",
        [&](const Row& row) {
            const auto stakes = betsFromText(row.text(0));
            if (static_cast<std::size_t>(result) < stakes.size())
                won = stakes[static_cast<std::size_t>(result)] * g.payout * bonus;
        },
        r.user.id, g.id, round);
    json reply{{"status", true},
               {"msg", ""},
               {"usercredit", moneyJson(credit(db, r.user.id))},
               {"win_number", result},
               {"gameplay", round + 1}};
    json results, times, bonuses;
    // Unlike in startGame, the history includes the round just drawn. The returned newest result
    // is not needed, as it is already known.
    history(db, g, round, results, times, bonuses);
    const std::string next = nowText(clock_.roundEnd(g, round + 1));
    switch (g.kind) {
        case GameKind::Wheel:
        // The keys are not those of startGame: the wheel's times are singleprohistory_time here
        // and singlepro_history_time there. Both spellings are part of the replies.
        case GameKind::Reel: {
            const bool wheel = g.kind == GameKind::Wheel;
            reply["next_draw"] = next;
            reply["gamebonus"] = bonus;
            reply["win_amount"] = moneyJson(won);
            reply[wheel ? "singleprohistory" : "vantolihistory"] = results;
            reply[wheel ? "singleprohistory_time" : "vantolihistory_time"] = times;
            reply[wheel ? "singleprohistory_bonus" : "vantolihistory_bonus"] = bonuses;
            break;
        }
        case GameKind::HorseRace:
            reply["horserace_next_draw"] = next;
            reply["horserace_bonus"] = bonus;
            reply["horserace_winAmount"] = moneyJson(won);
            reply["horserace_history"] = results;
            reply["horserace_history_time"] = times;
            reply["horserace_history_bonus"] = bonuses;
            reply["horserace_position"] = json::parse(race);
            break;
    }
    return reply;
}

json Rounds::advanceDraw(Request& r) {
    Database& db = *r.db;
    const GameSpec& g = *r.game;
    if (g.kind != GameKind::Reel)
        throw Refusal{"Advance draws are sold for Vantoli only"};
    json draws = json::array();
    // The list starts with the round on sale, so no round whose sales have closed is offered. The
    // times are the ends of the rounds, not the earlier moments when they are drawn.
    const std::int64_t first = saleRound(g, r.now);
    for (int k = 0; k < kAdvanceDraws; ++k)
        draws.push_back(nowText(clock_.roundEnd(g, first + k)));
    return {{"status", true},
            {"pellorin_advance_draw", draws},
            {"usercredit", moneyJson(credit(db, r.user.id))}};
}

json Rounds::gameDraws(Request& r) {
    Database& db = *r.db;
    const GameSpec& g = *r.game;
    const auto day = parseDate(r.need("dt"));
    if (!day)
        throw Refusal{"Invalid date"};
    // The bounds are compared as text and form a half-open range: from the date itself up to, but
    // not including, the next date. This needs draw_time to begin with the date in the same form.
    const std::string from = dateText(*day);
    const std::string to = dateText(addDays(*day, 1));
    json data = json::array();
    db.query(
        "SELECT draw_time, result, bonus FROM draws WHERE game_id = ? AND round <= ? AND "
        "draw_time >= ? AND draw_time < ? AND settled = 1 ORDER BY round DESC",
        [&](const Row& row) {
            data.push_back({{"drawtime", row.text(0)},
                            {"result", row.integer(1)},
                            {"double_bonus", row.integer(2)}});
        },
        g.id, dueRound(g, r.now), from, to);
    return {{"status", true}, {"data", data}};
}

}  // namespace velmora
