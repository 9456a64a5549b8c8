/*
 * Builds the JSON replies for the ticket history, the totals per game and the credit ledger. Each
 * method first reads and checks its fields, throwing Refusal for a bad one, and then queries
 * through the request's database handle. Totals come from the daily rows by way of takingsOf,
 * while the lists are read a page at a time. Amounts stay in whole hundredths during the
 * arithmetic and pass through moneyJson on their way into the reply. The lists go out as parallel
 * arrays, where one index stands for one row.
 */
#include "reports.hpp"

#include <algorithm>

#include "database.hpp"
#include "game_clock.hpp"
#include "options.hpp"

namespace velmora {

namespace {

// Rounds up, with one page even for an empty list: 0 and 50 rows give 1, 51 rows give 2.
std::int64_t pageCount(std::int64_t rows) {
    return std::max<std::int64_t>(1, (rows + Reports::kPageRows - 1) / Reports::kPageRows);
}

int pageOf(const FormFields& query) {
    const auto it = query.find("page");
    if (it == query.end())
        return 1;
    const std::string& v = it->second;
    // Digits only and at most six of them, so stoi below can neither throw nor overflow.
    if (v.empty() || v.size() > 6 ||
        !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        throw Refusal{"Invalid page"};
    }
    const int page = std::stoi(v);
    // Zero passes the digit test but would give a negative offset. A page past the last one is not
    // refused and yields empty lists.
    if (page < 1)
        throw Refusal{"Invalid page"};
    return page;
}

// A bound of a date range: required ones must be dates, optional ones may also be empty.
std::string dateBound(const std::string& text, const char* name, bool optional) {
    // An empty result means "no bound"; the caller puts its own default in its place.
    if (optional && (text.empty() || text == "--"))
        return {};
    const auto d = parseDate(text);
    if (!d)
        throw Refusal{std::string("Invalid ") + name};
    return dateText(*d);
}

}  // namespace

namespace {

struct Takings {
    Cents play = 0, win = 0, claim = 0;
};

// Stakes, wins and paid wins of the user's tickets of one game bought between two dates
// (YYYY-MM-DD, both included); cancelled tickets do not count. They are kept per day as the
// tickets are bought, cancelled, settled and claimed, so a report reads a row a day.
Takings takingsOf(Database& db, std::int64_t userId, int gameId, const std::string& from,
                  const std::string& to) {
    Takings s;
    // SUM over no rows is NULL, which COALESCE turns into zero, so a game without tickets in the
    // range reports zeros.
    db.query(
        "SELECT COALESCE(SUM(play), 0), COALESCE(SUM(win), 0), COALESCE(SUM(claimed), 0) "
        "FROM ticket_days WHERE user_id = ?1 AND game_id = ?2 AND day >= ?3 AND day <= ?4",
        [&](const Row& row) {
            s = {row.integer(0), row.integer(1), row.integer(2)};
        },
        userId, gameId, from, to);
    return s;
}

}  // namespace

Reports::Reports(const ServiceContext& context) : options_(context.options) {}

json Reports::gameSummary(Request& r) {
    Database& db = *r.db;
    const GameSpec& g = *r.game;
    const int page = pageOf(r.query);
    // For both switches 1 is off and 2 is on.
    const int all = r.choice("all", 1, 2);
    const int unclaimed = r.choice("unclaimed", 1, 2);
    // Both dates must be present and valid even when all is 2, although they are then replaced.
    std::string from = dateBound(r.need("dt1"), "dt1", false);
    std::string to = dateBound(r.need("dt2"), "dt2", false);
    if (all == 2) {
        // "All" lifts the date range: every ticket of the game, newest first.
        from = "0000-00-00";
        to = "9999-99-99";
    }
    // Times are compared as text. '~' sorts after digits, spaces and colons, so the upper bound
    // takes in the whole last day: for a bound ending in "-05", a time of "-05 23:59:59" sorts
    // below "-05~" and one of "-06 00:00:00" above it. Unclaimed tickets are those drawn with a
    // win and still pending.
    const std::string where =
        " WHERE t.user_id = ?1 AND t.game_id = ?2 AND t.bet_time >= ?3 AND t.bet_time < ?4 || '~'" +
        std::string(unclaimed == 2 ? " AND t.drawn = 1 AND t.status = 'PENDING' AND t.win > 0"
                                   : "");
    // The left join keeps tickets whose round has no draw row; an inner join would drop them from
    // the list.
    const std::string filter =
        " FROM tickets t LEFT JOIN draws d ON d.game_id = t.game_id AND d.round = t.round" + where;
    // The whole list is counted from the tickets of each day, the unclaimed one (short) from its
    // own index; every ticket has at most one draw, so neither needs the join.
    const std::int64_t rows =
        unclaimed == 2
            ? db.scalar("SELECT COUNT(*) FROM tickets t" + where, r.user.id, g.id, from, to)
                  .value_or(0)
            : db.scalar(
                    "SELECT COALESCE(SUM(tickets), 0) FROM ticket_days WHERE user_id = ?1 "
                    "AND game_id = ?2 AND day >= ?3 AND day <= ?4",
                    r.user.id, g.id, from, to)
                  .value_or(0);
    json ids = json::array(), plays = json::array(), play = json::array(), win = json::array(),
         result = json::array(), bonus = json::array(), drawTimes = json::array(),
         ticketTimes = json::array(), start = json::array(), end = json::array(),
         endPoint = json::array(), status = json::array(), claimPoint = json::array();
    // The callback reads columns by position, so this select list and the indexes below must
    // change together. The id settles the order of tickets with equal times, which keeps page
    // borders stable. Page 3 skips the first 100 rows.
    db.query(
        "SELECT t.unique_id, t.round, t.total, t.win, t.drawn, d.result, d.bonus, t.draw_time, "
        "t.bet_time, t.start_credit, t.status, t.claimed" +
            filter + " ORDER BY t.bet_time DESC, t.id DESC LIMIT ?5 OFFSET ?6",
        [&](const Row& row) {
            // Column 5 is null when the join found no draw. Without both the flag and the draw,
            // the result goes out as empty text and the bonus as 1.
            const bool drawn = row.integer(4) != 0 && !row.isNull(5);
            const Cents total = row.integer(2);
            const Cents won = row.integer(3);
            const Cents startCredit = row.integer(9);
            ids.push_back(row.text(0));
            plays.push_back(row.integer(1));
            play.push_back(moneyJson(total));
            win.push_back(moneyJson(won));
            result.push_back(drawn ? json(row.integer(5)) : json(""));
            bonus.push_back(drawn ? row.integer(6) : 1);
            drawTimes.push_back(row.text(7));
            ticketTimes.push_back(row.text(8));
            start.push_back(moneyJson(startCredit));
            // Credit after the purchase, then with the win added: a start of 10000, a stake of 500
            // and a win of 1800 give 9500 and 11300, sent as 95 and 113.
            end.push_back(moneyJson(startCredit - total));
            endPoint.push_back(moneyJson(startCredit - total + won));
            status.push_back(row.text(10));
            claimPoint.push_back(moneyJson(row.integer(11)));
        },
        r.user.id, g.id, from, to, kPageRows, static_cast<std::int64_t>(page - 1) * kPageRows);
    json reply{{"status", true},
               {"current_page", page},
               {"total_pages", pageCount(rows)},
               {"total_summary_act", rows},
               {"game_id", ids},
               {"game_play", plays},
               {"play", play},
               {"win", win},
               {"result", result},
               {"double_bonus", bonus},
               {"draw_time", drawTimes},
               {"ticket_time", ticketTimes}};
    // The arrays are filled for every kind of game; only those that belong to this kind go into
    // the reply.
    if (g.kind == GameKind::Reel) {
        reply["claim_point"] = claimPoint;
    } else {
        reply["start_point"] = start;
        reply["end"] = end;
        reply["end_point"] = endPoint;
        reply["ticket_status"] = status;
    }
    return reply;
}

json Reports::account(Request& r) {
    Database& db = *r.db;
    const GameSpec& g = *r.game;
    const std::string from = dateBound(r.need("dt1"), "dt1", false);
    const std::string to = dateBound(r.need("dt2"), "dt2", false);
    const Takings s = takingsOf(db, r.user.id, g.id, from, to);
    // Integer division drops anything below a hundredth: 5 percent of 1250 gives 62, not 62.5.
    const Cents commission = s.play * options_.commissionPercent / 100;
    // With 10000 played, 4000 won and a commission of 500, ntp_point is 5500 hundredths, sent as
    // 55.
    json reply{{"status", true},
               {"from_date", from + " 00:00:00"},
               {"to_date", to + " 23:59:59"},
               {"play_point", moneyJson(s.play)},
               {"win_point", moneyJson(s.win)},
               {"claim_point", moneyJson(s.claim)},
               {"commission_point", moneyJson(commission)},
               {"ntp_point", moneyJson(s.play - s.win - commission)}};
    if (g.kind != GameKind::Reel) {
        reply["name"] = r.user.name;
        reply["unclaim_point"] = moneyJson(s.win - s.claim);
        // Subtracts only the wins already claimed, so it exceeds ntp_point by exactly
        // unclaim_point.
        reply["end_point"] = moneyJson(s.play - s.claim - commission);
    }
    return reply;
}

json Reports::gamesReport(Request& r) {
    Database& db = *r.db;
    const int type = r.choice("report_type", 0, 2);
    const CivilDate today = localDate(r.now);
    CivilDate from = today, to = today;
    // Type 0 takes the range from the request, 1 starts at the current week and 2 at the first of
    // the month; the last two end today. For type 0 both fields must be present but may be empty,
    // and each empty one falls back to today on its own.
    if (type == 0) {
        const std::string a = dateBound(r.need("dt1"), "dt1", true);
        const std::string b = dateBound(r.need("dt2"), "dt2", true);
        // The text was just written from a valid date by dateBound, so the result is dereferenced
        // without a check.
        if (!a.empty())
            from = *parseDate(a);
        if (!b.empty())
            to = *parseDate(b);
    } else if (type == 1) {
        from = addDays(today, -weekdayMondayFirst(today));
    } else {
        from = {today.year, today.month, 1};
    }
    const std::string fromText = dateText(from), toText = dateText(to);
    // Noon lies well away from both midnights, so a day made an hour longer or shorter by a clock
    // change still shows its own date.
    json reply{{"status", true},
               {"from_date", dayFirstDateText(localMidnight(from) + 12 * 3600)},
               {"to_date", dayFirstDateText(localMidnight(to) + 12 * 3600)}};
    Takings net;
    Cents netCommission = 0;
    // Games without tickets are listed too, with zeros. The code becomes part of each key, as in
    // play_point_gameid_16.
    for (const auto& g : allGames()) {
        const Takings s = takingsOf(db, r.user.id, g.id, fromText, toText);
        const Cents commission = s.play * options_.commissionPercent / 100;
        const std::string id(g.code);
        reply["game_name_gameid_" + id] = g.name;
        reply["play_point_gameid_" + id] = moneyJson(s.play);
        reply["win_point_gameid_" + id] = moneyJson(s.win);
        reply["cash_point_gameid_" + id] = moneyJson(s.play - s.claim);
        reply["commission_point_gameid_" + id] = moneyJson(commission);
        reply["ntp_point_gameid_" + id] = moneyJson(s.play - s.win - commission);
        net.play += s.play;
        net.win += s.win;
        net.claim += s.claim;
        // Adds the commissions as already rounded, so the net figure equals the sum of the lines
        // above. At 5 percent, two games of 1250 give 62 + 62 = 124, while 5 percent of 2500 would
        // be 125.
        netCommission += commission;
    }
    reply["net_play_point"] = moneyJson(net.play);
    reply["net_win_point"] = moneyJson(net.win);
    reply["net_cash_point"] = moneyJson(net.play - net.claim);
    reply["net_commission_point"] = moneyJson(netCommission);
    reply["net_ntp_point"] = moneyJson(net.play - net.win - netCommission);
    return reply;
}

json Reports::transactions(Request& r) {
    Database& db = *r.db;
    const int page = pageOf(r.query);
    std::string from = dateBound(r.need("dt1"), "dt1", true);
    std::string to = dateBound(r.need("dt2"), "dt2", true);
    // An open end becomes a text that sorts before or after every date with a four-digit year, so
    // one query serves all cases.
    if (from.empty())
        from = "0000-00-00";
    if (to.empty())
        to = "9999-99-99";
    // The count and the list share this filter, so total_pages fits the rows that can be fetched.
    const char* filter = " FROM ledger WHERE user_id = ?1 AND at >= ?2 AND at < ?3 || '~'";
    const std::int64_t rows =
        db.scalar(std::string("SELECT COUNT(*)") + filter, r.user.id, from, to).value_or(0);
    json at = json::array(), source = json::array(), type = json::array(), amount = json::array(),
         balance = json::array();
    // Newest first, with the id ordering entries that have the same time.
    db.query(
        std::string("SELECT at, source, type, amount, balance") + filter +
            " ORDER BY at DESC, id DESC LIMIT ?4 OFFSET ?5",
        [&](const Row& row) {
            at.push_back(row.text(0));
            source.push_back(row.text(1));
            type.push_back(row.text(2));
            amount.push_back(moneyJson(row.integer(3)));
            balance.push_back(moneyJson(row.integer(4)));
        },
        r.user.id, from, to, kPageRows, static_cast<std::int64_t>(page - 1) * kPageRows);
    return {{"status", true},
            {"current_page", page},
            {"total_pages", pageCount(rows)},
            {"total_transc_act", rows},
            {"credit_dt", at},
            {"credit_from", source},
            {"type", type},
            {"credit_amount", amount},
            {"balance", balance}};
}

}  // namespace velmora
