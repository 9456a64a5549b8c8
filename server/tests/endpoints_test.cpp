// Every endpoint of every game answers with exactly its keys, in the types the terminal reads,
// over plain HTTP and over TLS on the same port.
#include <regex>
#include <set>

#include "api_support.hpp"

namespace velmora::testing {
namespace {

// Runs one session per game and transport against a server process of its own: log in, start, buy,
// print, wait for the draw, claim, cancel, then the reports and a password change. Tables of key
// and type pairs drive the checks: `with` joins a common part to a game's own keys, and
// `expectKeys` compares the reply with the result, asking `hasType` about each value. The steps
// share one user and the tickets bought on the way, so their order matters: claims need the
// awaited draw, the summary counts the earlier purchases, and the password changes last.
enum class T { Bool, Int, Num, Str, DateTime, IntList, NumList, StrList, TimeList, List };

// Checks the shape only: "2030-99-99 99:99:99" passes, while a date without a time, or with text
// after it, fails because `regex_match` must cover the whole string. The `is_string` test goes
// first since `get<std::string>` throws on other types.
bool isDateTime(const json& v) {
    static const std::regex pattern(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
    return v.is_string() && std::regex_match(v.get<std::string>(), pattern);
}

// Int takes 5 but not 5.0; Num takes both. The typed lists need an array whose elements all pass,
// so an empty array passes too, and a test that needs entries must check the size itself. List
// looks at no element, for arrays whose contents are mixed or checked elsewhere.
bool hasType(const json& v, T t) {
    auto all = [&](auto pred) { return v.is_array() && std::all_of(v.begin(), v.end(), pred); };
    switch (t) {
        case T::Bool:
            return v.is_boolean();
        case T::Int:
            return v.is_number_integer();
        case T::Num:
            return v.is_number();
        case T::Str:
            return v.is_string();
        case T::DateTime:
            return isDateTime(v);
        case T::IntList:
            return all([](const json& e) { return e.is_number_integer(); });
        case T::NumList:
            return all([](const json& e) { return e.is_number(); });
        case T::StrList:
            return all([](const json& e) { return e.is_string(); });
        case T::TimeList:
            return all([](const json& e) { return isDateTime(e); });
        case T::List:
            return v.is_array();
    }
    // Every enumerator returns inside the switch; this line gives the function a result for a
    // value outside the enum. A new enumerator without its own case would end here and fail each
    // check that uses it.
    return false;
}

using Keys = std::vector<std::pair<std::string, T>>;

// The reply holds exactly these keys, each of its type.
void expectKeys(const json& reply, const Keys& keys, const std::string& what) {
    // Adds the endpoint's label and the first 400 characters of the reply to each failure reported
    // below, since many calls share these checks.
    SCOPED_TRACE(what + ": " + reply.dump().substr(0, 400));
    ASSERT_TRUE(reply.is_object());
    std::set<std::string> expected;
    for (const auto& [key, type] : keys) {
        expected.insert(key);
        // A missing key has to stop the function here, because `reply.at(key)` on the next line
        // would throw. The ASSERT returns from this function only, so the calling test carries on
        // with its next step. A wrong type is an EXPECT, so the remaining keys are still checked.
        ASSERT_TRUE(reply.contains(key)) << "missing " << key;
        EXPECT_TRUE(hasType(reply.at(key), type)) << key << " = " << reply.at(key).dump();
    }
    std::set<std::string> actual;
    for (const auto& item : reply.items())
        actual.insert(item.key());
    // Missing keys have already ended the function, so a difference here means that the reply has
    // a key the table lacks.
    EXPECT_EQ(actual, expected);
}

// Takes `base` by value, so the common table stays as it is and can be extended again for another
// game.
Keys with(Keys base, const Keys& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

struct Case {
    std::string game;
    bool tls;
};

// googletest finds this overload through the namespace of `Case` and uses it to print the
// parameter, as in "game 16 over TLS".
void PrintTo(const Case& c, std::ostream* os) {
    *os << "game " << c.game << (c.tls ? " over TLS" : "");
}

class Catalogue : public ::testing::TestWithParam<Case> {};

TEST_P(Catalogue, EveryEndpointCarriesItsKeys) {
    const auto [gameId, tls] = GetParam();
    // The three ids used below set exactly one flag each. Most key tables test `wheel` and `horse`
    // and leave the reel as the last branch, so a fourth game would silently get the reel's keys.
    const bool wheel = gameId == "5", horse = gameId == "16", reel = gameId == "32";
    const GameInfo& g = game(gameId);
    // The round ends 9 s after start, so a ticket bought now is drawn in about 3 s.
    auto args = roundsEndingIn(9);
    args.insert(args.end(), {"--user", "ann:secret-1:1000", "--seed", "3"});
    ServerProcess server(args);

    // Declared outside the block because the whole test uses it, while the raw client inside is
    // closed at the block's end.
    Terminal t;
    {
        // The login reply, read before the helper keeps only the token.
        TestClient c("127.0.0.1", server.port(), ClientOptions{tls, "", "", 10000});
        const json j = json::parse(c.post("/game/gamelogin?0.31", form({{"username", "ann"},
                                                                        {"password", "secret-1"},
                                                                        {"store_id", "a1b2"},
                                                                        {"dev", "2"}}))
                                       .body);
        expectKeys(j,
                   {{"status", T::Bool},
                    {"message", T::Str},
                    {"gameversion", T::Str},
                    {"userid", T::Int},
                    {"usercredit", T::Num},
                    {"api_token", T::Str},
                    {"username", T::Str},
                    {"blockedgames", T::StrList},
                    {"welcome_message", T::Str},
                    {"updatedBuild_name", T::Str}},
                   "login");
        EXPECT_EQ(j.at("gameversion"), "5.3");
        // This second login supplies the token for all later calls; the first reply is only
        // checked for its keys, types and version.
        t = login(server.port(), "ann", "secret-1", tls);
    }

    const Keys startCommon{{"status", T::Bool},
                           {"message", T::Str},
                           {"usercredit", T::Num},
                           {"gametime", T::Int},
                           {"gameplay", T::Int}};
    // Key names are spelled out for each game because no prefix rule yields them: the wheel has
    // `singlepro_history_time`, the reel `vantolitime_history`.
    const Keys startKeys = wheel   ? with(startCommon, {{"singleprowinposition", T::Int},
                                                        {"singleprohistory", T::IntList},
                                                        {"singleprobonus_history", T::IntList},
                                                        {"singlepro_history_time", T::TimeList},
                                                        {"singlepronextdraw", T::DateTime}})
                           : horse ? with(startCommon, {{"horserace_win_position", T::Int},
                                                        {"horserace_history", T::IntList},
                                                        {"horserace_history_bonus", T::IntList},
                                                        {"horserace_history_time", T::TimeList},
                                                        {"horserace_bets", T::NumList},
                                                        {"horserace_next_draw", T::DateTime}})
                                   : with(startCommon, {{"vantoliwinposition", T::Int},
                                                        {"vantolihistory", T::IntList},
                                                        {"vantolibonus_history", T::IntList},
                                                        {"vantolitime_history", T::TimeList},
                                                        {"vantolinextdraw", T::DateTime}});
    const json start = t.start(gameId);
    expectKeys(start, startKeys, "startgame");
    // `gametime` counts the seconds already gone in the round, not those left. A round of 100 s
    // would begin at 91 here, so 90 to 99 pass, with one second of slack at the low end. Should
    // the server start and both logins take longer than the 9 s, the next round would have begun
    // and the check would fail.
    EXPECT_GE(start.at("gametime").get<int>(), g.roundSeconds - 10);
    EXPECT_LT(start.at("gametime").get<int>(), g.roundSeconds);
    const std::int64_t round = start.at("gameplay");

    const json time = t.call("/game/updatetime", form({{"game_id", gameId}}));
    expectKeys(time, {{"status", T::Bool}, {"seconds", T::Int}}, "updatetime");

    // Two full boards: every position staked, so both tickets win whatever is drawn.
    const Keys buyCommon{{"status", T::Bool},       {"msg", T::Str},
                         {"unique_id", T::Str},     {"playdetails", T::NumList},
                         {"drawtime", T::DateTime}, {"bettime", T::DateTime},
                         {"totalbet", T::Num}};
    // The credit after the purchase is called `balance` for the wheel and the horse race, but
    // `credit` for the reel.
    const Keys buyKeys = wheel ? with(buyCommon, {{"balance", T::Num}})
                         : horse
                             ? with(buyCommon, {{"balance", T::Num}, {"horse_bets", T::NumList}})
                             : with(buyCommon, {{"credit", T::Num}});
    const json bought = t.buy(gameId, fullBoard(gameId, 2));
    expectKeys(bought, buyKeys, "playbet");
    EXPECT_EQ(bought.at("playdetails").size(), static_cast<std::size_t>(g.positions));
    // This ticket is not claimed by its id, so `claimallbet` still has a winning ticket to pay
    // later. It also counts in the summary.
    t.buy(gameId, fullBoard(gameId, 1));
    const std::string ticket = bought.at("unique_id");

    const Keys printCommon{{"status", T::Bool}, {"unique_id", T::Str}, {"playdetails", T::NumList}};
    // The wheel's reply has to carry both `playdetails` and `play_details`. Its win fields are
    // checked by type alone, as the ticket is printed before the test waits for the draw.
    const Keys printKeys =
        wheel   ? with(printCommon, {{"draw_time", T::DateTime},
                                     {"bet_time", T::DateTime},
                                     {"total_bet", T::Num},
                                     {"play_details", T::NumList},
                                     {"win_position", T::Int},
                                     {"win_amount", T::Num}})
        : horse ? with(printCommon, {{"drawtime", T::DateTime},
                                     {"bettime", T::DateTime},
                                     {"totalbet", T::Num},
                                     {"winposition", T::Int},
                                     {"winamount", T::Num}})
                : with(printCommon,
                       {{"drawtime", T::DateTime}, {"bettime", T::DateTime}, {"totalbet", T::Num}});
    expectKeys(t.ticketOp("/game/printbet", gameId, ticket), printKeys, "printbet");

    const Keys drawCommon{{"status", T::Bool},
                          {"msg", T::Str},
                          {"usercredit", T::Num},
                          {"win_number", T::Int},
                          {"gameplay", T::Int}};
    // The wheel and the reel share this layout except for the prefix of three history keys; the
    // horse race has names of its own.
    const Keys drawKeys =
        horse ? with(drawCommon, {{"horserace_next_draw", T::DateTime},
                                  {"horserace_bonus", T::Int},
                                  {"horserace_winAmount", T::Num},
                                  {"horserace_history", T::IntList},
                                  {"horserace_history_time", T::TimeList},
                                  {"horserace_history_bonus", T::IntList},
                                  {"horserace_position", T::List}})
              : with(drawCommon,
                     {{"next_draw", T::DateTime},
                      {"gamebonus", T::Int},
                      {"win_amount", T::Num},
                      {wheel ? "singleprohistory" : "vantolihistory", T::IntList},
                      {wheel ? "singleprohistory_time" : "vantolihistory_time", T::TimeList},
                      {wheel ? "singleprohistory_bonus" : "vantolihistory_bonus", T::IntList}});
    // Blocks until the round of both tickets is drawn, 15 s at most by default. The claims below
    // depend on it.
    const json drawn = t.waitForDraw(gameId, round);
    expectKeys(drawn, drawKeys, "drawbet");
    EXPECT_EQ(drawn.at("gameplay").get<std::int64_t>(), round + 1);
    if (horse) {
        const json& race = drawn.at("horserace_position");
        // The sizes are asserted before any indexing, since `at` throws beyond the end.
        ASSERT_EQ(race.size(), 12u);
        for (const auto& lane : race) {
            ASSERT_EQ(lane.size(), 5u);
            EXPECT_TRUE(hasType(lane, T::IntList));
        }
        // `win_number` serves as a zero-based row index: with 3, the fifth value of the fourth row
        // must be 100.
        EXPECT_EQ(race.at(drawn.at("win_number").get<std::size_t>()).at(4), 100);
    }

    const Keys claimCommon{{"status", T::Bool},
                           {"msg", T::Str},
                           {"unique_id", T::Str},
                           {"bet_gameplay", T::Int},
                           {"total_bet", T::Num}};
    // The wheel writes `total_won`, the others `totalwon`, and only the reel reports the credit as
    // `usercredit`.
    const Keys claimKeys = wheel ? with(claimCommon, {{"credit", T::Num},
                                                      {"total_won", T::Num},
                                                      {"draw_time", T::DateTime},
                                                      {"bet_time", T::DateTime}})
                                 : with(claimCommon, {{reel ? "usercredit" : "credit", T::Num},
                                                      {"totalwon", T::Num},
                                                      {"drawtime", T::DateTime},
                                                      {"bettime", T::DateTime}});
    // The claim by id goes before `claimallbet`, so that each of the two calls has a ticket of its
    // own to pay.
    expectKeys(t.ticketOp("/game/claimbet", gameId, ticket), claimKeys, "claimbet");
    expectKeys(t.call("/game/claimallbet",
                      form({{"uid", t.uidText()}, {"game_id", gameId}, {"dev", "2"}})),
               {{"status", T::Bool}, {"msg", T::Str}, {"credit", T::Num}}, "claimallbet");

    // The next round is on sale for a whole round now: a ticket of it can be cancelled.
    const json later = t.buy(gameId, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const Keys cancelCommon{{"status", T::Bool},         {"msg", T::Str},
                            {"unique_id", T::Str},       {"drawtime", T::DateTime},
                            {"canceltime", T::DateTime}, {"tickettime", T::DateTime},
                            {"totalbet", T::Num},        {"cancel_gamepaly", T::Int}};
    const Keys cancelKeys =
        horse ? with(cancelCommon, {{"usercredit", T::Num}, {"horserace_bets", T::NumList}})
              : with(cancelCommon, {{"newcredit", T::Num}});
    // Either branch ends with one ticket bought and cancelled, because the refused board adds
    // none. The summary count below relies on that.
    if (wheel) {
        // The wheel board has ten positions: that twelve-entry board was refused.
        EXPECT_EQ(later.at("status"), false);
        const json wheelTicket = t.buy(gameId, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        expectKeys(t.ticketOp("/game/deletebet", gameId, wheelTicket.at("unique_id")), cancelKeys,
                   "deletebet");
    } else {
        expectKeys(t.ticketOp("/game/deletebet", gameId, later.at("unique_id")), cancelKeys,
                   "deletebet");
    }

    char today[16], todaySlash[16];
    // Both date texts come from one reading of the clock, so they name the same day even around
    // midnight. `gamedraws` is sent the form with slashes, `account` the one with dashes.
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(today, sizeof today, "%Y-%m-%d", &tm);
    std::strftime(todaySlash, sizeof todaySlash, "%Y/%m/%d", &tm);
    const json draws = t.call("/game/gamedraws", form({{"game_id", gameId}, {"dt", todaySlash}}));
    expectKeys(draws, {{"status", T::Bool}, {"data", T::List}}, "gamedraws");
    for (const auto& d : draws.at("data")) {
        expectKeys(d, {{"drawtime", T::DateTime}, {"result", T::Int}, {"double_bonus", T::Int}},
                   "gamedraws row");
    }

    const Keys summaryCommon{
        {"status", T::Bool},           {"current_page", T::Int},   {"total_pages", T::Int},
        {"total_summary_act", T::Int}, {"game_id", T::StrList},    {"game_play", T::IntList},
        {"play", T::NumList},          {"win", T::NumList},        {"result", T::List},
        {"double_bonus", T::IntList},  {"draw_time", T::TimeList}, {"ticket_time", T::TimeList}};
    const Keys summaryKeys = reel ? with(summaryCommon, {{"claim_point", T::NumList}})
                                  : with(summaryCommon, {{"start_point", T::NumList},
                                                         {"end", T::NumList},
                                                         {"end_point", T::NumList},
                                                         {"ticket_status", T::StrList}});
    const json summary = t.summary(gameId, 1, 1);
    expectKeys(summary, summaryKeys, "gamesummary");
    // The arrays are parallel, one entry per ticket, so each must be as long as `game_id`; the
    // scalar keys are skipped.
    for (const auto& [key, type] : summaryKeys) {
        if (summary.at(key).is_array()) {
            EXPECT_EQ(summary.at(key).size(), summary.at("game_id").size()) << key;
        }
    }
    // Two full boards and the cancelled ticket make three: a cancelled ticket keeps its row.
    EXPECT_EQ(summary.at("game_id").size(), 3u);

    const Keys accountCommon{{"status", T::Bool},          {"from_date", T::DateTime},
                             {"to_date", T::DateTime},     {"play_point", T::Num},
                             {"win_point", T::Num},        {"claim_point", T::Num},
                             {"commission_point", T::Num}, {"ntp_point", T::Num}};
    expectKeys(t.call("/game/account", form({{"game_id", gameId}, {"dt1", today}, {"dt2", today}})),
               reel ? accountCommon
                    : with(accountCommon,
                           {{"name", T::Str}, {"unclaim_point", T::Num}, {"end_point", T::Num}}),
               "account");

    Keys reportKeys{{"status", T::Bool},
                    {"from_date", T::Str},
                    {"to_date", T::Str},
                    {"net_play_point", T::Num},
                    {"net_win_point", T::Num},
                    {"net_cash_point", T::Num},
                    {"net_commission_point", T::Num},
                    {"net_ntp_point", T::Num}};
    // The report covers every game whichever one is under test, so each adds six keys, such as
    // `game_name_gameid_5` and `play_point_gameid_5`.
    for (const auto& other : games()) {
        reportKeys.push_back({"game_name_gameid_" + other.id, T::Str});
        for (const char* k :
             {"play_point", "win_point", "cash_point", "commission_point", "ntp_point"}) {
            reportKeys.push_back({std::string(k) + "_gameid_" + other.id, T::Num});
        }
    }
    const json report =
        t.call("/game/gamesreport", form({{"report_type", "1"}, {"dt1", "--"}, {"dt2", "--"}}));
    expectKeys(report, reportKeys, "gamesreport");
    // The report's dates are typed Str because they put the year last and carry no time, as in
    // 31-12-2030, which DateTime would reject.
    EXPECT_TRUE(std::regex_match(report.at("to_date").get<std::string>(),
                                 std::regex(R"(\d{2}-\d{2}-\d{4})")));

    if (reel) {
        const json adv = t.call("/game/advancedraw",
                                form({{"uid", t.uidText()}, {"game_id", gameId}, {"dev", "2"}}));
        expectKeys(
            adv,
            {{"status", T::Bool}, {"pellorin_advance_draw", T::TimeList}, {"usercredit", T::Num}},
            "advancedraw");
        // The type check accepts an empty list, so the number of draw times offered needs its own
        // test.
        EXPECT_GE(adv.at("pellorin_advance_draw").size(), 20u);
    }

    expectKeys(t.call("/game/transaction", form({{"dt1", ""}, {"dt2", ""}}), 1),
               {{"status", T::Bool},
                {"current_page", T::Int},
                {"total_pages", T::Int},
                {"total_transc_act", T::Int},
                {"credit_dt", T::TimeList},
                {"credit_from", T::StrList},
                {"type", T::StrList},
                {"credit_amount", T::NumList},
                {"balance", T::NumList}},
               "transaction");
    expectKeys(t.call("/game/passwordchange",
                      form({{"password", "secret-2"}, {"oldpassword", "secret-1"}})),
               {{"status", T::Bool}, {"msg", T::Str}}, "passwordchange");
}

INSTANTIATE_TEST_SUITE_P(, Catalogue,
                         ::testing::Values(Case{"5", false}, Case{"16", false}, Case{"32", false},
                                           Case{"5", true}, Case{"16", true}, Case{"32", true}),
                         [](const auto& info) {
                             // Test names must be unique and without spaces or punctuation; these
                             // come out as `PlainGame5` or `TlsGame16`.
                             return std::string(info.param.tls ? "Tls" : "Plain") + "Game" +
                                    info.param.game;
                         });

}  // namespace
}  // namespace velmora::testing
