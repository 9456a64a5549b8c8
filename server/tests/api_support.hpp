#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server_process.hpp"
#include "test_client.hpp"

namespace velmora::testing {

using nlohmann::json;

struct GameInfo {
    std::string id;
    int roundSeconds;
    int positions;
    int payout;
};
const std::vector<GameInfo>& games();
const GameInfo& game(const std::string& id);

// The arguments that put every game's round `secondsBeforeEnd` before its end at start.
std::vector<std::string> roundsEndingIn(int secondsBeforeEnd);

// A logged-in terminal: its connection, token and user id.
struct Terminal {
    std::unique_ptr<TestClient> client;
    std::string token;
    std::int64_t uid = 0;
    std::string uidText() const { return std::to_string(uid); }

    // Posts a form with the token in the query (page first when given) and decodes the reply.
    json call(const std::string& path, const std::string& body, int page = 0);
    json start(const std::string& gameId);
    json credit();  // the credit as the login-free start reply of the wheel reports it
    json buy(const std::string& gameId, const std::vector<double>& stakes, int printStat = 1,
             const std::string& advanceDraw = "", int advanceMode = 1);
    json draw(const std::string& gameId);
    // Asks for the draw until the round `round` is drawn (its reply names round + 1).
    json waitForDraw(const std::string& gameId, std::int64_t round, int timeoutMs = 15000);
    json ticketOp(const std::string& path, const std::string& gameId, const std::string& uniqueId);
    json summary(const std::string& gameId, int unclaimed = 1, int all = 2, int page = 1);
};

Terminal login(std::uint16_t port, const std::string& user, const std::string& password,
               bool tls = false);
std::string betText(const std::vector<double>& stakes);
std::vector<double> fullBoard(const std::string& gameId, double stake = 1);
double number(const json& value);  // a JSON number as double; fails the test otherwise

}  // namespace velmora::testing
