#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace velmora {

class Database;

// What one checkpoint found: the log's length and how much of it is in the database file,
// in pages, and whether readers kept it from finishing.
struct CheckpointResult {
    bool busy = false;
    std::int64_t logPages = 0;
    std::int64_t copiedPages = 0;
};

enum class CheckpointMode { Passive, Restart, Truncate };

// One checkpoint of the write-ahead log on `db`; throws DatabaseError when it fails.
CheckpointResult checkpoint(Database& db, CheckpointMode mode);

// Moves the write-ahead log into the database file on a thread and a connection of its own, so
// that no request waits for it. Every tick a passive checkpoint copies what it can beside the
// readers; when the log has grown past `restartAbovePages`, or `restartEvery` has passed, a
// restarting one waits briefly for the readers to leave the log, so that the writer starts it
// from the beginning again and it stays bounded however busy the readers are. An error (a full
// disk, say) is logged and the work tried again at the next tick, on a new connection.
class Checkpointer {
public:
    struct Settings {
        std::chrono::milliseconds interval{1000};
        std::int64_t restartAbovePages = 1024;  // 4 MB of 4 kB pages
        std::chrono::seconds restartEvery{30};
        std::chrono::milliseconds restartWait{50};  // for readers; writers wait meanwhile
        // Held while a restarting checkpoint runs, so that the writer waits for it on this
        // lock (and goes on the moment it ends) rather than in SQLite's sleeps.
        std::mutex* writerTurn = nullptr;
    };
    // Runs one checkpoint of the given mode; the default opens `dbPath`. Tests give their own.
    using Step = std::function<CheckpointResult(CheckpointMode)>;

    Checkpointer(std::string dbPath, Settings settings);
    Checkpointer(Step step, Settings settings);
    // Stops the thread after a last truncating checkpoint.
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    long failures() const;
    long restarts() const;

private:
    void loop();
    void tick(std::chrono::steady_clock::time_point& lastRestart);

    Step step_;
    Settings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    long failures_ = 0;
    long restarts_ = 0;
    std::thread thread_;
};

}  // namespace velmora
