#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace velmora {

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

// A prepared statement from the connection's cache; reset and unbound when released.
class Row {
public:
    explicit Row(sqlite3_stmt* stmt) : stmt_(stmt) {}
    std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    double real(int col) const { return sqlite3_column_double(stmt_, col); }
    std::string text(int col) const;
    bool isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

private:
    sqlite3_stmt* stmt_;
};

class Database {
public:
    enum class Mode { ReadWrite, ReadOnly };
    // ReadOnly opens a reader of an existing database (WAL lets readers run beside the writer).
    // A database file made here is readable by its owner only, and so are its log and
    // shared-memory files, which SQLite creates with the database file's mode.
    explicit Database(const std::string& path, Mode mode = Mode::ReadWrite);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(const char* sql);
    void setBusyTimeout(std::chrono::milliseconds wait);
    // While the file is locked, tries again every `step`, up to `limit` in all.
    void setBusyRetry(std::chrono::microseconds step, std::chrono::milliseconds limit);

    // Runs a statement with bound parameters; `onRow` sees each result row.
    template <typename F, typename... Args>
    void query(std::string_view sql, F&& onRow, const Args&... args) {
        sqlite3_stmt* stmt = prepare(sql);
        Releaser release{stmt};
        int index = 1;
        (bindOne(stmt, index++, args), ...);
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                onRow(Row(stmt));
            } else if (rc == SQLITE_DONE) {
                break;
            } else {
                fail("step");
            }
        }
    }

    template <typename... Args>
    void run(std::string_view sql, const Args&... args) {
        query(
            sql, [](const Row&) {}, args...);
    }

    template <typename... Args>
    std::optional<std::int64_t> scalar(std::string_view sql, const Args&... args) {
        std::optional<std::int64_t> out;
        query(
            sql,
            [&](const Row& r) {
                if (!r.isNull(0))
                    out = r.integer(0);
            },
            args...);
        return out;
    }

    std::int64_t lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
    bool inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }
    int changes() const { return sqlite3_changes(db_); }

    // Commits on commit(), rolls back otherwise: a throw anywhere leaves nothing half-written.
    // Inside another transaction it is a savepoint of it: commit() keeps its changes for the
    // outer one to commit, and a throw undoes only its own.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        void commit();

    private:
        Database& db_;
        bool nested_;
        bool done_ = false;
    };

    // One snapshot for every query of a request on a reader: it sees whole transactions only.
    class ReadTransaction {
    public:
        explicit ReadTransaction(Database& db);
        ~ReadTransaction();

    private:
        Database& db_;
    };

private:
    struct Releaser {
        sqlite3_stmt* stmt;
        ~Releaser() {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    };

    sqlite3_stmt* prepare(std::string_view sql);
    [[noreturn]] void fail(const char* what) const;

    static void bindOne(sqlite3_stmt* s, int i, std::int64_t v) { sqlite3_bind_int64(s, i, v); }
    static void bindOne(sqlite3_stmt* s, int i, int v) { sqlite3_bind_int64(s, i, v); }
    static void bindOne(sqlite3_stmt* s, int i, double v) { sqlite3_bind_double(s, i, v); }
    static void bindOne(sqlite3_stmt* s, int i, std::nullptr_t) { sqlite3_bind_null(s, i); }
    static void bindOne(sqlite3_stmt* s, int i, std::string_view v) {
        sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    static void bindOne(sqlite3_stmt* s, int i, const std::string& v) {
        bindOne(s, i, std::string_view(v));
    }
    static void bindOne(sqlite3_stmt* s, int i, const char* v) {
        bindOne(s, i, std::string_view(v));
    }
    static void bindOne(sqlite3_stmt* s, int i, const SqlValue& v) {
        std::visit([&](const auto& x) { bindOne(s, i, x); }, v);
    }

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
    struct BusyRetry {
        std::chrono::microseconds step;
        std::chrono::milliseconds limit;
    } busyRetry_{};
};

}  // namespace velmora
