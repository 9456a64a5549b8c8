/*
 * Settles who a caller is, seeds the configured users and splits login and password change into
 * two halves. The first half reads and refuses through the request's own connection; the returned
 * job does the slow hashing and then writes through writer_ while holding store_.writerTurn().
 * Sessions are stored by the digest of their token, so the plain token leaves only in the login
 * reply. Durations passed to loginTook come back as the wait of a refusal for an unknown name.
 */
#include "accounts.hpp"

#include <array>
#include <random>

#include "database.hpp"
#include "game_clock.hpp"
#include "options.hpp"
#include "password.hpp"
#include "store.hpp"

namespace velmora {

// A ring of 32 login durations shared between threads. The constructor fills every slot, so
// sample() has a usable time to draw before the first login has finished.
class Accounts::LoginTimes {
public:
    // Seeded with one hash's time, so that the first unknown user waits about as long too.
    explicit LoginTimes(std::chrono::steady_clock::duration first) { times_.fill(first); }
    // The slot is next_ modulo 32: the first 32 calls replace the seed, and the 33rd, with next_
    // at 32, lands on slot 0 again and drops the oldest time.
    void add(std::chrono::steady_clock::duration d) {
        std::lock_guard lock(mutex_);
        times_[next_++ % times_.size()] = d;
    }
    // One of the recent times picked at random: the holds spread as the real times do.
    std::chrono::milliseconds sample() {
        // The lock covers random_ as well as the times, because each draw changes the generator's
        // state.
        std::lock_guard lock(mutex_);
        const auto d = times_[random_() % times_.size()];
        // The cast drops the fraction, so 82.9 ms becomes a wait of 82 ms.
        return std::chrono::duration_cast<std::chrono::milliseconds>(d);
    }

private:
    std::mutex mutex_;
    std::array<std::chrono::steady_clock::duration, 32> times_{};
    std::size_t next_ = 0;
    std::minstd_rand random_{std::random_device{}()};
};

Accounts::Accounts(const ServiceContext& context)
    : options_(context.options),
      clock_(context.clock),
      store_(context.store),
      blocks_(context.blocks),
      writer_(context.store.writer()) {
    // One real hash is timed on this machine and its result dropped, so construction takes as long
    // as a hash does.
    const auto hashStart = std::chrono::steady_clock::now();
    hashPassword("velmora-no-such-user");
    loginTimes_ = std::make_unique<LoginTimes>(std::chrono::steady_clock::now() - hashStart);
}

// Defined here because unique_ptr needs the complete LoginTimes to delete it, and the header only
// declares that class.
Accounts::~Accounts() = default;

bool Accounts::submit(std::int64_t key, std::function<void()> job) {
    return hashQueue_.submit(key, std::move(job));
}

void Accounts::loginTook(std::chrono::steady_clock::duration d) {
    loginTimes_->add(d);
}

void Accounts::seedUsers() {
    const auto now = clock_.now();
    for (const auto& u : options_.users) {
        // Hashed before the transaction opens, so the slow part does not keep a write transaction
        // waiting.
        const PasswordHash h = hashPassword(u.password);
        Database::Transaction t(writer_);
        const auto existing = writer_.scalar("SELECT id FROM users WHERE name = ?", u.name);
        if (existing) {
            // The command line names the demo login, so its password holds at every start.
            writer_.run("UPDATE users SET salt = ?, hash = ?, iterations = ? WHERE id = ?", h.salt,
                        h.hash, h.iterations, *existing);
        } else {
            writer_.run(
                "INSERT INTO users(name, salt, hash, iterations, credit, created_at) "
                "VALUES (?, ?, ?, ?, 0, ?)",
                u.name, h.salt, h.hash, h.iterations, nowText(now));
            // A new user starts at 0 and gets the opening sum through changeCredit, inside the
            // transaction that inserts the row. A user who already exists keeps their credit: a
            // restart resets the password, not the balance. lastInsertId() has to be read before
            // another insert replaces it.
            store_.changeCredit(writer_.lastInsertId(), u.credit, "System", "Opening credit", 0);
        }
        t.commit();
    }
}

void Accounts::authenticate(Request& r) {
    Database& db = *r.db;
    const auto it = r.query.find("api_token");
    // An unknown or stale token reads as an ended session, which sends the terminal back to
    // its login screen.
    if (it == r.query.end() || it->second.empty() || it->second.size() > 128) {
        throw Refusal{"Expired"};
    }
    // The table holds digests only, so the token is digested the same way before the lookup.
    const std::string digest = tokenDigest(it->second);
    bool found = false;
    // The expiry test is strict: a session with expires_at 5000 is accepted at 4999 and refused at
    // 5000. The cleanup in login uses the same boundary.
    db.query(
        "SELECT u.id, u.name FROM sessions s JOIN users u ON u.id = s.user_id "
        "WHERE s.token_digest = ? AND s.expires_at > ?",
        [&](const Row& row) {
            r.user = {row.integer(0), row.text(1)};
            found = true;
        },
        digest, r.now);
    if (!found)
        throw Refusal{"Expired"};
}

HashJob Accounts::login(Request& r) {
    Database& db = *r.db;
    const std::string& name = r.need("username");
    const std::string& storeId = r.need("store_id");
    // The value is not used here; asking for it now puts its check ahead of the lookup and the
    // queue.
    r.need("password");
    if (storeId.size() > 64 || !printable(storeId))
        throw Refusal{"Invalid store_id"};

    // When no row matches, user.id stays 0, which the test below takes as an unknown name.
    // SQLite's automatically assigned row ids start at 1.
    User user;
    PasswordHash stored;
    db.query(
        "SELECT id, name, salt, hash, iterations FROM users WHERE name = ?",
        [&](const Row& row) {
            user = {row.integer(0), row.text(1)};
            stored = {row.text(2), row.text(3), static_cast<int>(row.integer(4))};
        },
        name);
    // An unknown name costs no hash, so a storm of them holds up no real login; its refusal
    // waits as long as a recent known user's login took, so that timing does not tell them
    // apart, and the wait holds no thread.
    if (user.id == 0)
        throw Refusal{"Invalid username or password", json::object(), loginTimes_->sample()};

    // The job runs later on a hashing thread, so it copies the values it needs and uses neither
    // the request nor its connection.
    return {user.id, [this, user, stored, password = r.need("password"), storeId] {
                if (!verifyPassword(password, stored))
                    throw Refusal{"Invalid username or password"};
                const std::string token = randomToken();
                // Taken only after the password is verified and the token made, so other writers
                // do not wait for a hash.
                std::lock_guard lock(store_.writerTurn());
                // Read after the wait for the turn, so time spent in the queue does not shorten
                // the session.
                const auto now = clock_.now();
                Database::Transaction t(writer_);
                // Every successful login clears the expired sessions of all users, not just this
                // one's.
                writer_.run("DELETE FROM sessions WHERE expires_at <= ?", now);
                writer_.run(
                    "INSERT INTO sessions(token_digest, user_id, store_id, expires_at) "
                    "VALUES (?, ?, ?, ?)",
                    tokenDigest(token), user.id, storeId, now + kSessionSeconds);
                const Cents balance = credit(writer_, user.id);
                t.commit();
                return json{{"status", true},
                            {"message", "Login successful"},
                            {"gameversion", options_.versionReply},
                            {"userid", user.id},
                            {"usercredit", moneyJson(balance)},
                            {"api_token", token},
                            {"username", user.name},
                            {"blockedgames", json(std::vector<std::string>(blocks_.games.begin(),
                                                                           blocks_.games.end()))},
                            {"welcome_message", "Welcome " + user.name + ", good luck!"},
                            {"updatedBuild_name", options_.updateBuild}};
            }};
}

// Needs a request that authenticate() has accepted: it relies on r.user.id and on the api_token in
// the query, whose at() throws when the key is absent.
HashJob Accounts::passwordChange(Request& r) {
    Database& db = *r.db;
    const std::string& next = r.need("password");
    const std::string& old = r.need("oldpassword");
    if (next.size() < 4)
        throw Refusal{"The new password needs at least 4 characters"};
    PasswordHash stored;
    db.query(
        "SELECT salt, hash, iterations FROM users WHERE id = ?",
        [&](const Row& row) {
            stored = {row.text(0), row.text(1), static_cast<int>(row.integer(2))};
        },
        r.user.id);
    // This digest marks the one session that survives the change.
    const std::string session = tokenDigest(r.query.at("api_token"));
    return {r.user.id, [this, userId = r.user.id, stored, old, next, session] {
                if (!verifyPassword(old, stored))
                    throw Refusal{"Old password is wrong"};
                const PasswordHash h = hashPassword(next);
                // Both hashes, the check of the old password and the making of the new one, are
                // finished before the writer's turn is taken.
                std::lock_guard lock(store_.writerTurn());
                Database::Transaction t(writer_);
                // Only over the password just checked: a change made meanwhile means `old`
                // is stale.
                writer_.run(
                    "UPDATE users SET salt = ?, hash = ?, iterations = ? WHERE id = ? AND "
                    "salt = ? AND hash = ?",
                    h.salt, h.hash, h.iterations, userId, stored.salt, stored.hash);
                // If two changes from the same old password are queued together, both pass
                // verifyPassword. The first replaces salt and hash, so the second's WHERE matches
                // no row and it is refused instead of overwriting the newer password.
                if (writer_.changes() == 0)
                    throw Refusal{"Old password is wrong"};
                // Whoever knew the old password is logged out everywhere but here.
                writer_.run("DELETE FROM sessions WHERE user_id = ? AND token_digest != ?", userId,
                            session);
                // The new password and the logout of the other sessions take effect together.
                t.commit();
                return json{{"status", true}, {"msg", "Password changed"}};
            }};
}

}  // namespace velmora
