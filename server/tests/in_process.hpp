#pragma once

// The game service in the test's own process, on a database in a temporary folder and a clock
// the test moves: for figures of the database that the wire does not show, and for states a
// stopped server leaves behind.
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "database.hpp"
#include "game_clock.hpp"
#include "game_service.hpp"
#include "options.hpp"

namespace velmora::testing {

using json = nlohmann::json;

class InProcess {
public:
    // A wheel, horse race and reel round all start at this time.
    static constexpr std::int64_t kRoundStart = 1'800'000'000 / 3600 * 3600;

    InProcess() {
        folder_ = std::filesystem::temp_directory_path() / "velmora-inprocess-XXXXXX";
        if (!mkdtemp(folder_.data()))
            throw std::runtime_error("mkdtemp failed");
        options.dbPath = folder_ + "/server.db";
        options.seed = 7;
        options.users.push_back({"ann", "pw-ann", 100'000'000});
    }
    ~InProcess() {
        service.reset();
        std::filesystem::remove_all(folder_);
    }
    InProcess(const InProcess&) = delete;
    InProcess& operator=(const InProcess&) = delete;

    // (Re)starts the service on the same database; the last one stops first.
    void start() {
        service.reset();
        service = std::make_unique<GameService>(options, GameClock([this] { return now.load(); }));
        const json reply =
            call("/game/gamelogin?0.1", "username=ann&password=pw-ann&store_id=s&dev=2");
        if (reply.at("status") != true)
            throw std::runtime_error("login: " + reply.dump());
        token = reply.at("api_token");
        uid = std::to_string(reply.at("userid").get<long>());
    }
    void stop() { service.reset(); }

    json call(const std::string& path, const std::string& body) {
        const std::string target =
            token.empty()
                ? path
                : path + (path.find('?') == std::string::npos ? "?" : "&") + "api_token=" + token;
        const ServiceReply reply = service->handle("POST", target, body);
        return json::parse(reply.body);
    }
    std::string betBody(const std::string& game, const std::vector<int>& points, bool autoClaim) {
        json bets = json::array();
        int total = 0;
        for (int p : points) {
            bets.push_back(p);
            total += p;
        }
        std::string body = "uid=" + uid + "&game_id=" + game +
                           "&dev=2&print_stat=" + (autoClaim ? "2" : "1") +
                           "&bet_values=" + bets.dump() +
                           "&current_balance=1&total_bet=" + std::to_string(total) + "&house=false";
        if (game == "32")
            body += "&advance_draw=x&advanceVarbl=1";
        return body;
    }
    // Buys `count` tickets at once: they reach the writer together, in its batches.
    std::vector<json> buyMany(int count, const std::string& game, const std::vector<int>& points,
                              bool autoClaim) {
        const std::string target = "/game/playbet?api_token=" + token;
        const std::string body = betBody(game, points, autoClaim);
        std::vector<std::promise<ServiceReply>> promises(static_cast<std::size_t>(count));
        for (auto& p : promises)
            service->handle("POST", target, body,
                            [&p](ServiceReply r) { p.set_value(std::move(r)); });
        std::vector<json> out;
        for (auto& p : promises)
            out.push_back(json::parse(p.get_future().get().body));
        return out;
    }
    // The draw reply of the game's due round, once the draw is made and settled.
    json drawn(const std::string& game) {
        for (int i = 0; i < 2000; ++i) {
            json reply = call("/game/drawbet", "uid=" + uid + "&game_id=" + game + "&dev=2");
            if (reply.at("status") != "wait")
                return reply;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        throw std::runtime_error("the draw was not made");
    }
    std::int64_t scalar(const std::string& sql) {
        Database db(options.dbPath, Database::Mode::ReadOnly);
        return db.scalar(sql).value_or(-1);
    }

    Options options;
    std::atomic<std::int64_t> now{kRoundStart};
    std::unique_ptr<GameService> service;
    std::string token, uid;

private:
    std::string folder_;
};

}  // namespace velmora::testing
