/*
 * Drives a running server over HTTP as a terminal would. login() gives a Terminal with its
 * connection, token and user id, and the Terminal's methods build a form and pass it through
 * call(), which adds the token, checks status and content type, and parses the reply. A refusal by
 * the server comes back as JSON for the test to judge.
 */
#include "api_support.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace velmora::testing {

const std::vector<GameInfo>& games() {
    // Built once and kept until the program ends, so the references that game() returns stay
    // valid.
    static const std::vector<GameInfo> all{
        {"5", 120, 10, 9}, {"16", 180, 12, 11}, {"32", 300, 12, 11}};
    return all;
}

const GameInfo& game(const std::string& id) {
    for (const auto& g : games()) {
        if (g.id == id)
            return g;
    }
    throw std::invalid_argument("no game " + id);
}

// Gives the server's start arguments that place each game the same number of seconds before its
// round's end: a round of 120 seconds with 10 left becomes 110 elapsed. The value shouldn't exceed
// the shortest round, or the elapsed time turns negative.
std::vector<std::string> roundsEndingIn(int secondsBeforeEnd) {
    std::vector<std::string> args;
    for (const auto& g : games()) {
        args.push_back("--round-elapsed");
        std::string value = g.id;
        value.append(":").append(std::to_string(g.roundSeconds - secondsBeforeEnd));
        args.push_back(value);
    }
    return args;
}

// A page of 0 or less is left out of the query; page 2 gives path?page=2&api_token= and the token.
// The checks don't stop the test, and a body that isn't JSON throws from the parse.
json Terminal::call(const std::string& path, const std::string& body, int page) {
    std::string target = path + "?";
    if (page > 0)
        target += "page=" + std::to_string(page) + "&";
    target += "api_token=" + token;
    const HttpReply reply = client->post(target, body);
    EXPECT_EQ(reply.status, 200) << path << ": " << reply.body;
    EXPECT_EQ(reply.headers.count("content-type") ? reply.headers.at("content-type") : "",
              "application/json");
    return json::parse(reply.body);
}

json Terminal::start(const std::string& gameId) {
    return call("/game/startgame", form({{"uid", uidText()}, {"game_id", gameId}}));
}

// Reads the balance by starting game 5, whichever game the test plays.
json Terminal::credit() {
    return start("5").at("usercredit");
}

json Terminal::buy(const std::string& gameId, const std::vector<double>& stakes, int printStat,
                   const std::string& advanceDraw, int advanceMode) {
    double total = 0;
    bool house = true;
    for (double s : stakes) {
        total += s;
        // Stays true only while each stake is above 0, so one empty position makes it false.
        house = house && s > 0;
    }
    char totalText[64];
    // %g drops trailing zeros, so 12.50 is sent as 12.5. It keeps six significant digits: totals
    // must fit in those to equal the sum of the stakes on the server.
    std::snprintf(totalText, sizeof totalText, "%g", total);
    std::string body = form({{"uid", uidText()},
                             {"game_id", gameId},
                             {"dev", "2"},
                             {"print_stat", std::to_string(printStat)},
                             {"bet_values", betText(stakes)},
                             {"current_balance", "0"},
                             {"total_bet", totalText},
                             {"house", house ? "true" : "false"}});
    // The server asks for these two fields for the reel. The default text is no full date and
    // time, which does no harm in mode 1, where it isn't parsed.
    if (gameId == "32") {
        body.append("&").append(
            form({{"advance_draw", advanceDraw.empty() ? "11:05:00" : advanceDraw},
                  {"advanceVarbl", std::to_string(advanceMode)}}));
    }
    return call("/game/playbet", body);
}

json Terminal::draw(const std::string& gameId) {
    return call("/game/drawbet", form({{"uid", uidText()}, {"game_id", gameId}, {"dev", "2"}}));
}

// Asks every 200 ms until the reply's gameplay is above `round`: for 7 it takes 8 or later. The
// deadline is tested after a request, so even a timeout of 0 asks once. On timeout the test is
// marked failed and the last reply returned, which may be a refusal without the expected fields.
json Terminal::waitForDraw(const std::string& gameId, std::int64_t round, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        json reply = draw(gameId);
        if (reply.at("status") == true && reply.at("gameplay").get<std::int64_t>() > round) {
            return reply;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "no draw of round " << round << ": " << reply.dump();
            return reply;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

json Terminal::ticketOp(const std::string& path, const std::string& gameId,
                        const std::string& uniqueId) {
    return call(
        path,
        form({{"uid", uidText()}, {"game_id", gameId}, {"dev", "2"}, {"unique_id", uniqueId}}));
}

// Asks for today alone, by local time. A test that buys before midnight and calls this after it
// asks for the new day.
json Terminal::summary(const std::string& gameId, int unclaimed, int all, int page) {
    char today[16];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(today, sizeof today, "%Y-%m-%d", &tm);
    return call("/game/gamesummary",
                form({{"game_id", gameId},
                      {"dt1", today},
                      {"dt2", today},
                      {"all", std::to_string(all)},
                      {"unclaimed", std::to_string(unclaimed)}}),
                page);
}

// A refused login marks the test failed but still returns a Terminal, with token and uid unset, so
// later calls go out without a valid token.
Terminal login(std::uint16_t port, const std::string& user, const std::string& password, bool tls) {
    Terminal t;
    t.client = std::make_unique<TestClient>("127.0.0.1", port, ClientOptions{tls, "", "", 10000});
    const HttpReply reply =
        t.client->post("/game/gamelogin?0.5127", form({{"username", user},
                                                       {"password", password},
                                                       {"store_id", "k1700000000000q7"},
                                                       {"dev", "2"}}));
    EXPECT_EQ(reply.status, 200);
    const json j = json::parse(reply.body);
    EXPECT_EQ(j.at("status"), true) << reply.body;
    if (j.at("status") == true) {
        t.token = j.at("api_token");
        t.uid = j.at("userid");
    }
    return t;
}

std::string betText(const std::vector<double>& stakes) {
    json a = json::array();
    for (double s : stakes) {
        // A whole stake is written as an integer, since a double would print with a decimal part:
        // 2 and 0.5 give [2,0.5], not [2.0,0.5].
        if (s == static_cast<long long>(s)) {
            a.push_back(static_cast<long long>(s));
        } else {
            a.push_back(s);
        }
    }
    return a.dump();
}

std::vector<double> fullBoard(const std::string& gameId, double stake) {
    return std::vector<double>(static_cast<std::size_t>(game(gameId).positions), stake);
}

// A value that isn't a number fails the test and yields -1e300, far from any real amount, so that
// comparisons go on without an exception.
double number(const json& value) {
    EXPECT_TRUE(value.is_number()) << value.dump();
    return value.is_number() ? value.get<double>() : -1e300;
}

}  // namespace velmora::testing
