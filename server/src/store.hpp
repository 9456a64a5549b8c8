#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "checkpointer.hpp"
#include "database.hpp"
#include "money.hpp"

namespace velmora {

class GameClock;

// The SQLite file behind the service: its one writing connection, taken in turn; a pool of read
// connections, each request reading in a snapshot of its own beside the writer (WAL); the
// schema and its migrations; the credit and its ledger; the checkpoints.
class Store {
public:
    Store(std::string path, const GameClock& clock);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The writer, for use while holding writerTurn() once serving.
    Database& writer() { return writer_; }
    std::mutex& writerTurn() { return turn_; }

    // A read connection for one request: an idle one, or a new one when all are in use, so
    // that there are as many as requests ever read at once.
    class ReaderLease {
    public:
        explicit ReaderLease(Store& store);
        ~ReaderLease();
        ReaderLease(const ReaderLease&) = delete;
        ReaderLease& operator=(const ReaderLease&) = delete;
        Database& db() { return *db_; }

    private:
        Store& store_;
        std::unique_ptr<Database> db_;
    };

    // Moves the credit by `delta` with its ledger row; on the writer, inside a transaction.
    void changeCredit(std::int64_t userId, Cents delta, std::string_view source,
                      std::string_view type, std::int64_t ticketId);
    // The ledger row alone, for a caller that sets the credit to `balance` itself.
    void addLedgerRow(std::int64_t userId, std::string_view at, std::string_view source,
                      std::string_view type, Cents amount, Cents balance, std::int64_t ticketId);
    // Adds to the totals of a user's tickets of one game bought on `day` (YYYY-MM-DD): their
    // count, stakes (cancelled tickets taken out), wins and paid wins. Kept at every purchase,
    // cancel, settlement and claim, so that a report reads a row a day, not every ticket.
    void addToDay(std::int64_t userId, int gameId, std::string_view day, std::int64_t tickets,
                  Cents play, Cents win, Cents claimed);
    // Checkpoints from now on run on a thread of their own; call once the start-up writes are
    // done.
    void startCheckpoints();

private:
    void migrate();

    std::string path_;
    const GameClock& clock_;
    std::mutex turn_;
    Database writer_;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<Database>> readers_;
    std::unique_ptr<Checkpointer> checkpointer_;
};

Cents credit(Database& db, std::int64_t userId);

}  // namespace velmora
