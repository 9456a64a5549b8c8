// Bad tokens, bad fields and bad requests are refused and change nothing; no input brings the
// server down; injected faults behave as the command line asks.
#include <chrono>

#include "api_support.hpp"

namespace velmora::testing {
namespace {

// Sends faulty requests to a real server process and compares the player's credit and ticket count
// before and after. The fixture starts one server for the whole suite and logs in anew before each
// test, so credit and tickets carry over from one test to the next and are compared with a
// snapshot, not with fixed amounts. The Faults tests below do not use the fixture: each starts its
// own servers, because fault options are given on the command line and hold for the life of the
// process. Field errors are reported as status false in an HTTP 200 reply, protocol errors as HTTP
// status codes.
class Refusals : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The limit of 4096 bytes is what the 5000 byte body in the protocol test runs into. The
        // 100 points cover the one good purchase of 30 that the suite makes.
        server_ = new ServerProcess({"--user", "kim:pw-kim:100", "--round-elapsed", "5:0",
                                     "--round-elapsed", "16:0", "--round-elapsed", "32:0",
                                     "--max-body", "4096"});
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override { t_ = login(server_->port(), "kim", "pw-kim"); }

    // Credit and ticket count, which no refused request may change.
    std::pair<double, std::size_t> state() {
        std::size_t tickets = 0;
        // Tickets are counted over all the games, so one booked under a different game than the
        // request named would show too.
        for (const auto& g : games())
            tickets += t_.summary(g.id).at("game_id").size();
        return {number(t_.credit()), tickets};
    }

    static ServerProcess* server_;
    Terminal t_;
};
ServerProcess* Refusals::server_ = nullptr;

TEST_F(Refusals, BadPurchaseFieldsAreRefusedAndChangeNothing) {
    const auto before = state();
    // Stakes of 10 and 20 add up to the total_bet of 30 in the base request. Cases that change the
    // stakes have to keep or adjust that total, or they would be refused for the mismatch instead.
    const std::string good = "[0,0,0,10,0,0,0,20,0,0]";
    struct Bad {
        const char* name;
        std::vector<std::pair<std::string, std::string>> fields;
    };
    // Builds a complete valid purchase and replaces just the named fields, so each case differs
    // from an accepted request only in what it tests. Every key passed in must be one of the eight
    // listed, because the lookup result is used without a check for a missing key.
    const auto base = [&](std::vector<std::pair<std::string, std::string>> changes) {
        std::vector<std::pair<std::string, std::string>> f{
            {"uid", t_.uidText()}, {"game_id", "5"},     {"dev", "2"},
            {"print_stat", "1"},   {"bet_values", good}, {"current_balance", "70"},
            {"total_bet", "30"},   {"house", "false"}};
        for (auto& [k, v] : changes) {
            auto it = std::find_if(f.begin(), f.end(), [&](auto& p) { return p.first == k; });
            // The marker removes the field altogether, which is a different case from sending it
            // empty.
            if (v == "<drop>") {
                f.erase(it);
            } else {
                it->second = v;
            }
        }
        return f;
    };
    // The sums are kept right where the stake itself is the subject: 40 - 10 is 30, and 10.005 +
    // 19.995 is 30. The absurd stake and the one of 5000.01 carry a total_bet of their own for the
    // same reason. The last case has the twelve stakes game 32 takes, so that only its advance
    // fields are lacking.
    const std::vector<Bad> cases{
        {"other uid", base({{"uid", "999"}})},
        {"unknown game", base({{"game_id", "7"}})},
        {"nine stakes", base({{"bet_values", "[0,0,0,10,0,0,0,20,0]"}})},
        {"negative stake", base({{"bet_values", "[0,0,0,40,0,0,0,-10,0,0]"}})},
        {"absurd stake",
         base({{"bet_values", "[0,0,0,1e9,0,0,0,0,0,0]"}, {"total_bet", "1000000000"}})},
        {"over the position limit",
         base({{"bet_values", "[0,0,0,5000.01,0,0,0,0,0,0]"}, {"total_bet", "5000.01"}})},
        {"text stake", base({{"bet_values", "[0,0,0,\"10\",0,0,0,20,0,0]"}})},
        {"three decimals", base({{"bet_values", "[0,0,0,10.005,0,0,0,19.995,0,0]"}})},
        {"not json", base({{"bet_values", "[0,0,"}})},
        {"an object", base({{"bet_values", "{\"3\":10}"}})},
        {"total mismatch", base({{"total_bet", "31"}})},
        {"empty board", base({{"bet_values", "[0,0,0,0,0,0,0,0,0,0]"}, {"total_bet", "0"}})},
        {"below one point",
         base({{"bet_values", "[0,0,0,0.5,0,0,0,0,0,0]"}, {"total_bet", "0.5"}})},
        {"print_stat 3", base({{"print_stat", "3"}})},
        {"house yes", base({{"house", "yes"}})},
        {"balance text", base({{"current_balance", "lots"}})},
        {"no dev", base({{"dev", "<drop>"}})},
        {"no bet_values", base({{"bet_values", "<drop>"}})},
        {"reel without advance fields",
         base({{"game_id", "32"}, {"bet_values", "[0,0,0,10,0,0,0,20,0,0,0,0]"}})},
    };
    // Each pair is encoded by itself and joined with &, which keeps the order of the vector. The
    // checks are EXPECTs, so one wrongly accepted case does not hide the ones after it.
    for (const auto& c : cases) {
        std::string body;
        for (const auto& [k, v] : c.fields)
            body += (body.empty() ? "" : "&") + form({{k, v}});
        const json reply = t_.call("/game/playbet", body);
        EXPECT_EQ(reply.at("status"), false) << c.name << ": " << reply.dump();
        EXPECT_TRUE(reply.at("msg").is_string()) << c.name;
    }
    // One comparison after the loop covers every case, since any booking among them would have
    // moved the credit or the ticket count.
    EXPECT_EQ(state(), before);
    // The same request with good fields is accepted: the refusals were the fields' doing.
    std::string body;
    for (const auto& [k, v] : base({}))
        body += (body.empty() ? "" : "&") + form({{k, v}});
    EXPECT_EQ(t_.call("/game/playbet", body).at("status"), true);
}

TEST_F(Refusals, EveryEndpointButLoginWantsAValidToken) {
    const auto before = state();
    const std::vector<std::string> paths{
        "/game/startgame",   "/game/updatetime",     "/game/playbet",     "/game/drawbet",
        "/game/printbet",    "/game/claimbet",       "/game/claimallbet", "/game/deletebet",
        "/game/gamedraws",   "/game/gamesummary",    "/game/account",     "/game/gamesreport",
        "/game/advancedraw", "/game/passwordchange", "/game/transaction"};
    // The body carries the correct old password, so a password change that ignored the token would
    // go through, and the login at the end of the test would then fail.
    const std::string body = form({{"uid", t_.uidText()},
                                   {"game_id", "5"},
                                   {"dev", "2"},
                                   {"password", "taken-over"},
                                   {"oldpassword", "pw-kim"}});
    TestClient c("127.0.0.1", server_->port());
    for (const auto& path : paths) {
        // The queries cover a missing, an empty and an unknown token, and the real token with one
        // character added or its first one cut off. The last two would get through if only a part
        // of the token were compared.
        for (const std::string& query : std::vector<std::string>{
                 "", "?api_token=", "?api_token=deadbeef", "?page=1&api_token=" + t_.token + "x",
                 "?page=1&api_token=" + t_.token.substr(1)}) {
            const HttpReply reply = c.post(path + query, body);
            ASSERT_EQ(reply.status, 200) << path;
            const json j = json::parse(reply.body);
            EXPECT_EQ(j.at("status"), false) << path << query;
            // Endpoints name the text either msg or message, so the second key is the fallback for
            // the first.
            EXPECT_EQ(j.value("msg", j.value("message", "")), "Expired") << path << query;
        }
    }
    EXPECT_EQ(state(), before);
    login(server_->port(), "kim", "pw-kim");  // the password is unchanged
}

// Mostly keeps the other fields plausible while one is bad: a game that does not exist, a game id
// with a trailing space, a ticket id that is unknown, holds SQL or runs to 300 digits, a day or
// month that is not in the calendar. The password case sends the right old password, so the
// refusal is due to the new one.
TEST_F(Refusals, BadFieldsOnTheOtherEndpoints) {
    const auto before = state();
    const std::string uid = t_.uidText();
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/game/startgame", form({{"uid", uid}, {"game_id", "6"}})},
        {"/game/startgame", form({{"uid", uid}})},
        {"/game/updatetime", form({{"game_id", "5 "}})},
        {"/game/drawbet", form({{"uid", uid}, {"game_id", "5"}})},
        {"/game/claimbet",
         form({{"uid", uid}, {"game_id", "5"}, {"unique_id", "1"}, {"dev", "2"}})},
        {"/game/claimbet",
         form({{"uid", uid}, {"game_id", "5"}, {"unique_id", "' OR 1=1 --"}, {"dev", "2"}})},
        {"/game/deletebet",
         form(
             {{"uid", uid}, {"game_id", "5"}, {"dev", "2"}, {"unique_id", std::string(300, '9')}})},
        {"/game/gamedraws", form({{"game_id", "5"}, {"dt", "2024/02/30"}})},
        {"/game/gamesummary", form({{"game_id", "5"},
                                    {"dt1", "x"},
                                    {"dt2", "2024-01-01"},
                                    {"all", "1"},
                                    {"unclaimed", "1"}})},
        {"/game/gamesummary", form({{"game_id", "5"},
                                    {"dt1", "2024-01-01"},
                                    {"dt2", "2024-01-01"},
                                    {"all", "0"},
                                    {"unclaimed", "1"}})},
        {"/game/account", form({{"game_id", "5"}, {"dt1", ""}, {"dt2", ""}})},
        {"/game/gamesreport", form({{"report_type", "3"}, {"dt1", "--"}, {"dt2", "--"}})},
        {"/game/passwordchange", form({{"password", "abc"}, {"oldpassword", "pw-kim"}})},
        {"/game/transaction", form({{"dt1", "2024-13-01"}, {"dt2", ""}})},
    };
    for (const auto& [path, body] : cases) {
        const json reply = t_.call(path, body);
        EXPECT_EQ(reply.at("status"), false) << path << " " << body << ": " << reply.dump();
    }
    // Empty dates are allowed here, although the account report above is refused for them.
    const json page = t_.call("/game/transaction", form({{"dt1", ""}, {"dt2", ""}}), 0);
    EXPECT_EQ(page.at("status"), true);  // no page given: the first
    TestClient c("127.0.0.1", server_->port());
    // The page number is written into the query by hand to send a negative one.
    const HttpReply badPage =
        c.post("/game/transaction?page=-1&api_token=" + t_.token, form({{"dt1", ""}, {"dt2", ""}}));
    EXPECT_EQ(json::parse(badPage.body).at("status"), false);
    EXPECT_EQ(state(), before);
}

TEST_F(Refusals, ProtocolFaultsGetHttpErrorsAndTheServerLivesOn) {
    TestClient c("127.0.0.1", server_->port());
    EXPECT_EQ(c.post("/game/startgame?api_token=" + t_.token, std::string(5000, 'a')).status, 413);
    // The path is looked up before the token is checked: the token x is not valid either, yet the
    // answer is 404 and not an Expired reply.
    EXPECT_EQ(c.post("/game/nothing?api_token=x", "").status, 404);
    EXPECT_EQ(c.raw("GET /game/startgame HTTP/1.1\r\nHost: x\r\n\r\n").status, 405);
    // %zz is not a percent escape, since z is no hex digit. The form cannot be decoded, so this is
    // an HTTP error and not a refusal with status false.
    EXPECT_EQ(c.post("/game/startgame?api_token=" + t_.token, "uid=%zz&game_id=5").status, 400);
    // A key given twice is rejected as a whole, so the server never has to choose between game 5
    // and game 16.
    EXPECT_EQ(c.post("/game/startgame?api_token=" + t_.token, "game_id=5&game_id=16").status, 400);
    // The single header of 10000 bytes is over the header limit, which is separate from the body
    // limit and has its own status code.
    EXPECT_EQ(c.raw("POST /game/startgame HTTP/1.1\r\nHost: x\r\nX-Big: " +
                    std::string(10000, 'h') + "\r\nContent-Length: 0\r\n\r\n")
                  .status,
              431);
    c.close();
    // Garbage instead of HTTP, and a TLS record that is not a handshake: the connection ends.
    for (const std::string& garbage :
         std::vector<std::string>{std::string("\x00\x01\x02 not http at all\r\n\r\n", 24),
                                  std::string("\x16\x03\x01\x00\x05hello")}) {
        // Each piece of garbage needs a new connection because the server ends the one it came on.
        // The client speaks plain TCP and gives up after 2000 ms.
        TestClient g("127.0.0.1", server_->port(), ClientOptions{false, "", "", 2000});
        EXPECT_THROW(g.raw(garbage), TransportError);
    }
    // Login needs its fields.
    EXPECT_EQ(json::parse(c.post("/game/gamelogin?0.2", "username=kim").body).at("status"), false);
    EXPECT_EQ(number(t_.credit()), number(t_.credit()));  // still serving
}

// The status is the text "wait" for the first three draw requests and the boolean true from the
// fourth on, so a client has to tell the two types apart.
TEST(Faults, WaitRepliesComeBeforeTheResult) {
    ServerProcess server({"--user", "lu:pw-lu:10", "--fault-wait", "3"});
    Terminal t = login(server.port(), "lu", "pw-lu");
    for (int i = 0; i < 3; ++i) {
        const json wait = t.draw("5");
        EXPECT_EQ(wait.at("status"), "wait") << wait.dump();
    }
    EXPECT_EQ(t.draw("5").at("status"), true);
    EXPECT_EQ(t.draw("16").at("status"), "wait");  // counted per game
}

// The reply is lost after the commit: the purchase is booked and the win paid although the
// terminal heard nothing, over plain HTTP and TLS alike.
TEST(Faults, DropAfterCommitsTheRequestButSendsNoReply) {
    // Each transport gets a new server, so the request count and the player's 100 points start
    // afresh.
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "TLS" : "plain");
        auto args = roundsEndingIn(9);
        // Every second request on the two named paths loses its reply; login, start, summary and
        // credit are not counted. In order: purchase 1 is answered, purchase 2 lost, purchase 3
        // answered, claim 4 lost, claim 5 answered. Another purchase or claim in between would
        // shift which one is lost.
        args.insert(args.end(),
                    {"--user", "vi:pw-vi:100", "--fault-drop-after", "2", "--fault-path",
                     "/game/playbet", "--fault-path", "/game/claimbet"});
        ServerProcess server(args);
        Terminal t = login(server.port(), "vi", "pw-vi", tls);
        const std::int64_t round = t.start("5").at("gameplay");
        // A full board of ten numbers at one point costs 10, so the credit goes from 100 to 90.
        // The lost purchase takes it to 80 unseen, and the third reply says 70.
        EXPECT_EQ(number(t.buy("5", fullBoard("5", 1)).at("balance")), 90);
        EXPECT_THROW(t.buy("5", fullBoard("5", 1)), TransportError);
        // The next purchase sees the lost one's debit; the connection was opened once more.
        EXPECT_EQ(number(t.buy("5", fullBoard("5", 1)).at("balance")), 70);
        const json tickets = t.summary("5");
        ASSERT_EQ(tickets.at("game_id").size(), 3u) << tickets.dump();

        // The fourth faulted request, a claim, is lost too: it was paid all the same, once.
        const double bonus = t.waitForDraw("5", round).at("gamebonus");
        // Read after the draw and just before the claim, so that the claim is the only thing that
        // can change it.
        const double credit = number(t.credit());
        const json first = tickets.at("game_id").at(0);
        EXPECT_THROW(t.ticketOp("/game/claimbet", "5", first), TransportError);
        // The board has one point on the drawn number, which pays 9 times the bonus. A win paid
        // twice would show as 18 times.
        EXPECT_EQ(number(t.credit()), credit + 9 * bonus);
        // This fifth request is answered, and its refusal shows that the lost claim was committed.
        const json again = t.ticketOp("/game/claimbet", "5", first);
        EXPECT_EQ(again.at("msg"), "Ticket already claimed") << again.dump();
        // One connection at first, one after the lost purchase and one after the lost claim.
        EXPECT_EQ(t.client->connects(), 3);
    }
}

TEST(Faults, DropsStatusesMalformedBodiesAndDelays) {
    {
        ServerProcess server({"--fault-drop", "1", "--fault-path", "/game/updatetime"});
        TestClient c("127.0.0.1", server.port());
        // Written as try and catch because a closed connection and a time limit must be told
        // apart. The timeout handler comes first so that a timeout cannot end up in the general
        // handler, where the test passes.
        try {
            c.post("/game/updatetime?api_token=x", "game_id=5");
            ADD_FAILURE() << "a reply came";
        } catch (const TransportTimeout&) {
            ADD_FAILURE() << "a closed connection read as the client's time limit";
        } catch (const TransportError&) {
        }
        // The token is not valid, but that is reported in the body, so the HTTP status is still
        // 200.
        EXPECT_EQ(c.post("/game/startgame?api_token=x", "").status, 200);  // other paths untouched
    }
    {
        // 503:2 answers every second request with 503, so the first one goes through.
        ServerProcess server({"--fault-status", "503:2"});
        TestClient c("127.0.0.1", server.port());
        EXPECT_EQ(c.post("/game/updatetime?api_token=x", "game_id=5").status, 200);
        EXPECT_EQ(c.post("/game/updatetime?api_token=x", "game_id=5").status, 503);
    }
    {
        ServerProcess server({"--fault-malformed", "1"});
        TestClient c("127.0.0.1", server.port());
        // The HTTP status stays 200 and only the body is spoilt, so a client notices it no earlier
        // than when it parses the JSON.
        const HttpReply reply = c.post("/game/updatetime?api_token=x", "game_id=5");
        EXPECT_EQ(reply.status, 200);
        EXPECT_THROW(json::parse(reply.body), json::parse_error);
    }
    {
        ServerProcess server({"--fault-delay", "400"});
        TestClient c("127.0.0.1", server.port());
        // The steady clock is used because it never jumps when the system time is set.
        const auto start = std::chrono::steady_clock::now();
        c.post("/game/updatetime?api_token=x", "game_id=5");
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
        // A client that stops waiting first says so, over plain HTTP and TLS.
        for (const bool tls : {false, true}) {
            // The limit of 150 ms is well under the delay of 400 ms, so the client gives up first.
            // The error must be the timeout type and not the general one.
            TestClient impatient("127.0.0.1", server.port(), ClientOptions{tls, "", "", 150});
            EXPECT_THROW(impatient.post("/game/updatetime?api_token=x", "game_id=5"),
                         TransportTimeout)
                << tls;
        }
    }
}

}  // namespace
}  // namespace velmora::testing
