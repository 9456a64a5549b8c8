/*
 * Turns the command line into an Options value or a single error message. parseOptions walks the
 * arguments once, pairs each option except help with the argument after it, checks the value on
 * the spot and stops at the first one it refuses. Defaults that depend on other options are filled
 * in after the loop, so the order of --db and --data-dir does not matter. Repeatable options add
 * to lists or maps, while a repeated single option replaces its earlier value.
 */
#include "options.hpp"

#include <charconv>
#include <cstdlib>

#include "games.hpp"

namespace velmora {

namespace {

// Succeeds only when the whole text is one number that fits T. from_chars stops at the first
// foreign character, so ptr must have reached the end: "80x" fails, and so does 70000 for a 16-bit
// port. A failed call may still have written to out, as "80x" leaves 80 there.
template <typename T>
bool toNumber(const std::string& text, T& out) {
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

std::string defaultDataDir() {
    // A variable that is set but empty counts as unset, hence the second test on its first
    // character. With neither variable the folder is relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/velmora-server";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/velmora-server";
    }
    return "velmora-server-data";
}

// "GAME:VALUE" with a known game code.
template <typename T>
bool gameValue(const std::string& text, std::string& game, T& value) {
    // Splits at the first colon and leaves the rest to toNumber, so "5:10:3" fails. The game is
    // written even when the check then fails, so callers must use it only after success.
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    game = text.substr(0, colon);
    return findGame(game) && toNumber(text.substr(colon + 1), value);
}

}  // namespace

// Defaults and limits are written out by hand in this text, so a change to Options or to the
// checks in parseOptions has to be repeated here.
std::string usageText() {
    return R"(Usage: velmora-server [options]

A stand-in game server for the Velmora terminal. Plain HTTP and TLS are served on the same port.

  --listen HOST:PORT       address to listen on (default 127.0.0.1:8480; port 0 picks a free
                           port, printed at start)
  --db PATH                SQLite database file (default <data dir>/velmora-server.db)
  --data-dir DIR           folder for the generated certificate and the default database
                           (default $XDG_DATA_HOME/velmora-server)
  --cert FILE --key FILE   PEM certificate chain and private key for TLS; without them a
                           self-signed pair is generated in the data folder at first start
  --user NAME:PASSWORD:CREDIT
                           demo user (repeatable); created with CREDIT points when missing,
                           its password set to PASSWORD at every start
  --block-user NAME        refuse games to this user ("User blocked"; repeatable)
  --block-game GAME        refuse this game to everyone ("Game blocked"; 5, 16 or 32; repeatable)
  --clock-offset GAME:SECONDS
                           shift the game's round clock by SECONDS
  --round-elapsed GAME:SECONDS
                           start with SECONDS already elapsed in the game's current round
  --seed N                 seed of the draw results (default: random)
  --version-reply TEXT     version named in the login reply (default 5.3)
  --update-build NAME      build name offered for download in the login reply
  --commission PERCENT     retailer commission in the reports (default 5)
  --max-body BYTES         largest request body accepted; larger ones get 413 (default 16384)
  --threads N              network threads (default 4)

Fault injection, for tests:
  --fault-delay MS         delay every reply by MS milliseconds
  --fault-wait N           answer the first N draw requests of each user and draw with "wait"
  --fault-drop N           close the connection without a reply on every Nth request
  --fault-drop-after N     handle every Nth request (its changes committed), then close the
                           connection without a reply
  --fault-malformed N      send a body that is not JSON on every Nth request
  --fault-status CODE[:N]  reply with HTTP status CODE on every (Nth) request
  --fault-path PATH        apply delay, drop, drop-after, malformed and status faults only to PATH
                           (repeatable; default: every path)

  --help                   show this text
)";
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    Options o;
    // A refusal carries no options at all, so nothing parsed before the bad argument reaches the
    // caller.
    auto bad = [](std::string message) { return ParsedOptions{std::nullopt, std::move(message)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help takes no value, so it must come before the check for one. Parsing goes on
        // afterwards, and a bad argument later in the line still gives an error.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        // This comes before the name is looked at, so an unknown option in last place is reported
        // as lacking a value.
        if (i + 1 >= args.size())
            return bad("missing value after " + arg);
        // Moves i onto the value, so the loop's own increment lands on the next option. A value is
        // taken as it stands, even when it starts with dashes.
        const std::string& value = args[++i];
        if (arg == "--listen") {
            // Searching from the right leaves colons in the host alone: "::1:8480" splits into
            // "::1" and 8480.
            const auto colon = value.rfind(':');
            if (colon == std::string::npos || colon == 0)
                return bad("--listen wants HOST:PORT");
            o.host = value.substr(0, colon);
            if (!toNumber(value.substr(colon + 1), o.port))
                return bad("bad port in --listen");
        } else if (arg == "--db") {
            // Requests read on connections of their own, so the database must be a file.
            if (value == ":memory:" || value.rfind("file:", 0) == 0)
                return bad("--db wants the path of a database file");
            o.dbPath = value;
        } else if (arg == "--data-dir") {
            o.dataDir = value;
        } else if (arg == "--cert") {
            o.certFile = value;
        } else if (arg == "--key") {
            o.keyFile = value;
        } else if (arg == "--user") {
            // Only the first and last colons separate, so the password may hold colons:
            // "demo:a:b:50" gives the name demo, the password a:b and the credit 50. With a single
            // colon both searches meet at the same place and the value is refused.
            const auto first = value.find(':');
            const auto last = value.rfind(':');
            if (first == std::string::npos || first == last || first == 0) {
                return bad("--user wants NAME:PASSWORD:CREDIT");
            }
            DemoUser user{value.substr(0, first), value.substr(first + 1, last - first - 1), 0};
            // The credit is stored in hundredths, so 12.5 becomes 1250; more than two decimals are
            // refused.
            const auto credit = parseCents(value.substr(last + 1));
            if (!credit || *credit < 0)
                return bad("bad credit in --user " + user.name);
            if (user.password.empty())
                return bad("empty password in --user " + user.name);
            user.credit = *credit;
            o.users.push_back(std::move(user));
        } else if (arg == "--block-user") {
            o.blockedUsers.push_back(value);
        } else if (arg == "--block-game") {
            if (!findGame(value))
                return bad("unknown game in --block-game: " + value);
            o.blockedGames.push_back(value);
        } else if (arg == "--clock-offset") {
            std::string game;
            std::int64_t seconds = 0;
            if (!gameValue(value, game, seconds))
                return bad("--clock-offset wants GAME:SECONDS");
            // One offset is kept per game, and a later one for the same game replaces it. Negative
            // seconds are accepted here, unlike in --round-elapsed.
            o.clockOffsets[game] = seconds;
        } else if (arg == "--round-elapsed") {
            std::string game;
            int seconds = 0;
            // The order of these tests matters: gameValue has found the game by the time
            // findGame's result is dereferenced. The upper bound is exclusive, so a round of 60
            // seconds would accept 0 to 59.
            if (!gameValue(value, game, seconds) || seconds < 0 ||
                seconds >= findGame(game)->roundSeconds) {
                return bad("--round-elapsed wants GAME:SECONDS within the round");
            }
            o.startElapsed[game] = seconds;
        } else if (arg == "--seed") {
            // Parsed into a plain integer first, because o.seed is an optional that from_chars
            // cannot fill. Without the option it stays unset, which differs from a seed of 0.
            std::uint64_t seed = 0;
            if (!toNumber(value, seed))
                return bad("bad --seed");
            o.seed = seed;
        } else if (arg == "--version-reply") {
            o.versionReply = value;
        } else if (arg == "--update-build") {
            o.updateBuild = value;
        } else if (arg == "--commission") {
            if (!toNumber(value, o.commissionPercent) || o.commissionPercent < 0 ||
                o.commissionPercent > 100) {
                return bad("bad --commission");
            }
        } else if (arg == "--max-body") {
            // The field is unsigned and from_chars takes no minus sign for such types, so "-1" is
            // refused instead of wrapping to a huge limit.
            if (!toNumber(value, o.maxBodyBytes) || o.maxBodyBytes < 256) {
                return bad("bad --max-body (at least 256)");
            }
        } else if (arg == "--threads") {
            if (!toNumber(value, o.threads) || o.threads < 1 || o.threads > 64) {
                return bad("bad --threads");
            }
        } else if (arg == "--fault-delay") {
            // Zero is accepted for the delay and the wait count, where it equals the default.
            if (!toNumber(value, o.faults.delayMs) || o.faults.delayMs < 0) {
                return bad("bad --fault-delay");
            }
        } else if (arg == "--fault-wait") {
            if (!toNumber(value, o.faults.waitReplies) || o.faults.waitReplies < 0) {
                return bad("bad --fault-wait");
            }
        } else if (arg == "--fault-drop") {
            // The "every Nth" options start at 1; the field holds 0 only when the option is left
            // out.
            if (!toNumber(value, o.faults.dropEvery) || o.faults.dropEvery < 1) {
                return bad("bad --fault-drop");
            }
        } else if (arg == "--fault-drop-after") {
            if (!toNumber(value, o.faults.dropAfterEvery) || o.faults.dropAfterEvery < 1) {
                return bad("bad --fault-drop-after");
            }
        } else if (arg == "--fault-malformed") {
            if (!toNumber(value, o.faults.malformedEvery) || o.faults.malformedEvery < 1) {
                return bad("bad --fault-malformed");
            }
        } else if (arg == "--fault-status") {
            // Without a colon, substr takes the whole text and errorEvery keeps the 1 set here, so
            // "503" applies to every matching request. "503:3" sets the status to 503 and
            // errorEvery to 3.
            const auto colon = value.find(':');
            o.faults.errorEvery = 1;
            if (!toNumber(value.substr(0, colon), o.faults.errorStatus) ||
                o.faults.errorStatus < 100 || o.faults.errorStatus > 599 ||
                (colon != std::string::npos &&
                 (!toNumber(value.substr(colon + 1), o.faults.errorEvery) ||
                  o.faults.errorEvery < 1))) {
                return bad("--fault-status wants CODE or CODE:N");
            }
        } else if (arg == "--fault-path") {
            o.faults.paths.push_back(value);
        } else {
            return bad("unknown option " + arg);
        }
    }
    // The two tests differ exactly when one file was given without the other.
    if (o.certFile.empty() != o.keyFile.empty())
        return bad("--cert and --key go together");
    // The folder has to be settled before the database path, which is built from it. An empty
    // value given on the command line gets the default too.
    if (o.dataDir.empty())
        o.dataDir = defaultDataDir();
    if (o.dbPath.empty())
        o.dbPath = o.dataDir + "/velmora-server.db";
    return {std::move(o), {}};
}

}  // namespace velmora
