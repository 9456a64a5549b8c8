#include "database.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace velmora {

std::string Row::text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)))
             : std::string();
}

namespace {

// Before the first connection: SQLite's count of its memory takes a lock shared by every
// connection at each allocation, which the network threads would queue on.
void configureOnce() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}

}  // namespace

Database::Database(const std::string& path, Mode mode) {
    configureOnce();
    if (mode == Mode::ReadWrite) {
        // Credit, tickets and session digests: nobody else's to read.
        const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
        } else if (errno != EEXIST) {
            throw DatabaseError("cannot create database " + path + ": " + std::strerror(errno));
        }
    }
    const int flags =
        mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    if (mode == Mode::ReadOnly)
        return;  // the writer has set the journal mode; it belongs to the file
    exec("PRAGMA journal_mode=WAL");
    // WAL with NORMAL keeps every committed transaction whole across a crash; only the last
    // moments before a power loss may be lost, never half of one.
    exec("PRAGMA synchronous=NORMAL");
    exec("PRAGMA foreign_keys=ON");
    // A log that has been restarted is cut back to this size rather than kept at its largest.
    exec("PRAGMA journal_size_limit=16777216");
}

void Database::setBusyTimeout(std::chrono::milliseconds wait) {
    sqlite3_busy_timeout(db_, static_cast<int>(wait.count()));
}

void Database::setBusyRetry(std::chrono::microseconds step, std::chrono::milliseconds limit) {
    busyRetry_ = {step, limit};
    sqlite3_busy_handler(
        db_,
        [](void* self, int tries) -> int {
            const BusyRetry& retry = static_cast<Database*>(self)->busyRetry_;
            if (retry.step * tries >= retry.limit)
                return 0;
            std::this_thread::sleep_for(retry.step);
            return 1;
        },
        this);
}

Database::~Database() {
    for (auto& [sql, stmt] : statements_)
        sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

void Database::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

sqlite3_stmt* Database::prepare(std::string_view sql) {
    if (auto it = statements_.find(sql); it != statements_.end())
        return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt, nullptr) != SQLITE_OK) {
        fail("prepare");
    }
    statements_.emplace(std::string(sql), stmt);
    return stmt;
}

void Database::fail(const char* what) const {
    throw DatabaseError(std::string("database ") + what + ": " + sqlite3_errmsg(db_));
}

// Transactions begin and end through the connection's prepared statements: every request has
// one, and parsing its BEGIN and COMMIT again each time was a tenth of a request's work.
Database::Transaction::Transaction(Database& db) : db_(db), nested_(db.inTransaction()) {
    db_.run(nested_ ? "SAVEPOINT part" : "BEGIN IMMEDIATE");
}

Database::Transaction::~Transaction() {
    if (done_)
        return;
    try {
        if (!nested_) {
            db_.run("ROLLBACK");
        } else if (db_.inTransaction()) {  // a failing statement may have ended it all
            db_.run("ROLLBACK TO part");
            db_.run("RELEASE part");
        }
    } catch (...) {
    }
}

void Database::Transaction::commit() {
    db_.run(nested_ ? "RELEASE part" : "COMMIT");
    done_ = true;
}

Database::ReadTransaction::ReadTransaction(Database& db) : db_(db) {
    db_.run("BEGIN");
}

Database::ReadTransaction::~ReadTransaction() {
    try {
        db_.run("COMMIT");  // nothing was written: this only ends the snapshot
    } catch (...) {
        try {
            db_.run("ROLLBACK");
        } catch (...) {
        }
    }
}

}  // namespace velmora
