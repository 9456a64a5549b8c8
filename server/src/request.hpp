#pragma once

// What every part of the game service shares: the request as the endpoints see it, the ways
// they refuse, the context they run in and the texts of dates, amounts and stakes.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "form.hpp"
#include "games.hpp"
#include "money.hpp"

namespace velmora {

class Database;
class GameClock;
class Store;
struct Options;

using json = nlohmann::json;

// A refusal: the request is answered with status false and changes nothing.
struct Refusal {
    std::string text;
    json extra = json::object();
    std::chrono::milliseconds holdFor{0};
};

// A request that is not well formed at the protocol level (HTTP 400).
struct BadRequest {
    std::string text;
};

inline constexpr std::int64_t kSessionSeconds = 24 * 3600;
inline constexpr std::size_t kMaxFieldBytes = 256;

struct User {
    std::int64_t id = 0;
    std::string name;
};

struct Request {
    std::string_view path;
    FormFields query;
    FormFields form;
    User user;                       // the session's, once authenticated
    const GameSpec* game = nullptr;  // `game_id`'s, for the endpoints of a game
    std::int64_t now = 0;
    Database* db = nullptr;  // the reader or, for writes, the writer

    const std::string* find(std::string_view name) const {
        const auto it = form.find(name);
        return it == form.end() ? nullptr : &it->second;
    }
    // A present field of bounded size; refusals name the field so a developer sees the fault.
    const std::string& need(std::string_view name) const {
        const std::string* v = find(name);
        if (!v)
            throw Refusal{"Missing field " + std::string(name)};
        if (v->size() > kMaxFieldBytes && name != "bet_values") {
            throw Refusal{"Field too long: " + std::string(name)};
        }
        return *v;
    }
    int choice(std::string_view name, int low, int high) const {
        const std::string& v = need(name);
        if (v.size() != 1 || v[0] < '0' + low || v[0] > '0' + high) {
            throw Refusal{"Invalid " + std::string(name)};
        }
        return v[0] - '0';
    }
};

// The slow part of a request, run on a hashing thread: it holds no reader and takes the
// writer's turn itself for its write. `key` is the user whose share of the queue it uses.
struct HashJob {
    std::int64_t key = 0;
    std::function<json()> work;
};

struct Blocks {
    std::set<std::string, std::less<>> users;
    std::set<std::string, std::less<>> games;
};

// What the parts of the service run on.
struct ServiceContext {
    const Options& options;
    const GameClock& clock;
    Store& store;
    const Blocks& blocks;
};

std::string nowText(std::int64_t at);
// The day of a date-time text: "YYYY-MM-DD".
inline std::string dayOf(const std::string& dateTime) {
    return dateTime.substr(0, 10);
}
json moneyList(const std::vector<Cents>& values);
std::vector<Cents> betsFromText(const std::string& text);
std::string betsToText(const std::vector<Cents>& bets);
// "YYYY-MM-DD hh:mm:ss" in local time to Unix seconds.
std::optional<std::int64_t> parseDateTime(std::string_view text);
bool printable(std::string_view text);

}  // namespace velmora
