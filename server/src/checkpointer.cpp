/*
 * Moves SQLite's write-ahead log back into the database from a thread of its own. At each interval
 * a passive checkpoint runs, followed by a restarting one when the log is long or a restart is
 * due; stopping ends with a truncating one. The work goes through step_, so the timing logic does
 * not depend on a database file. mutex_ guards the stop flag and the counters and is not held
 * while a step runs.
 */
#include "checkpointer.hpp"

#include <pthread.h>

#include <iostream>
#include <memory>

#include "database.hpp"

namespace velmora {

CheckpointResult checkpoint(Database& db, CheckpointMode mode) {
    const char* sql = mode == CheckpointMode::Passive   ? "PRAGMA wal_checkpoint(PASSIVE)"
                      : mode == CheckpointMode::Restart ? "PRAGMA wal_checkpoint(RESTART)"
                                                        : "PRAGMA wal_checkpoint(TRUNCATE)";
    CheckpointResult result;
    db.query(sql, [&](const Row& row) {
        result = {row.integer(0) != 0, row.integer(1), row.integer(2)};
    });
    return result;
}

namespace {

// A connection of its own, opened again after a failure: a fault may have spoilt the old one.
Checkpointer::Step fileStep(std::string path, std::chrono::milliseconds restartWait) {
    // std::function needs a copyable callable, which a unique_ptr capture would prevent. The
    // shared holder lets all copies of the step use one connection.
    auto db = std::make_shared<std::unique_ptr<Database>>();
    return [path = std::move(path), restartWait, db](CheckpointMode mode) {
        // The first step opens the connection, so it happens on the checkpoint thread and a failed
        // open is handled like a failed checkpoint.
        if (!*db) {
            *db = std::make_unique<Database>(path);
            // Readers leave within moments: ask again often rather than sleep in long steps.
            (*db)->setBusyRetry(std::chrono::microseconds(200), restartWait);
        }
        try {
            return checkpoint(**db, mode);
        } catch (...) {
            db->reset();
            throw;
        }
    };
}

}  // namespace

Checkpointer::Checkpointer(std::string dbPath, Settings settings)
    : Checkpointer(fileStep(std::move(dbPath), settings.restartWait), settings) {}

Checkpointer::Checkpointer(Step step, Settings settings)
    : step_(std::move(step)), settings_(settings) {
    // Started in the body, when step_ and settings_ are already set, because loop() uses them at
    // once.
    thread_ = std::thread([this] { loop(); });
}

Checkpointer::~Checkpointer() {
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the loop's test
        // of it and its sleep. The join then waits for a running tick and the final checkpoint.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

long Checkpointer::failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

long Checkpointer::restarts() const {
    std::lock_guard lock(mutex_);
    return restarts_;
}

void Checkpointer::loop() {
    pthread_setname_np(pthread_self(), "velmora-ckpt");
    auto lastRestart = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    // wait_for returns the flag: false after a full interval, which runs a tick, and true on
    // stopping, even when the flag was set during a tick.
    while (!wake_.wait_for(lock, settings_.interval, [&] { return stopping_; })) {
        // tick() locks the same mutex for its counters, and std::mutex cannot be locked twice by
        // one thread.
        lock.unlock();
        tick(lastRestart);
        lock.lock();
    }
    lock.unlock();
    try {
        // An exception leaving the thread would end the process, so a failure here is only
        // reported.
        step_(CheckpointMode::Truncate);
    } catch (const std::exception& e) {
        std::cerr << "velmora-server: checkpoint at stop: " << e.what() << '\n';
    }
}

void Checkpointer::tick(std::chrono::steady_clock::time_point& lastRestart) {
    try {
        // The passive pass copies what it can without waiting for readers or writers, leaving less
        // to do while the restart holds writers up.
        const CheckpointResult passive = step_(CheckpointMode::Passive);
        const auto now = std::chrono::steady_clock::now();
        // With a limit of 1000 pages, a log of 1200 restarts at once, one of 300 waits until
        // restartEvery has passed, and an empty one is left alone.
        if (passive.logPages > settings_.restartAbovePages ||
            (passive.logPages > 0 && now - lastRestart >= settings_.restartEvery)) {
            // Stays empty when no writer mutex is configured; otherwise it also releases the turn
            // if the step throws.
            std::unique_lock<std::mutex> turn;
            if (settings_.writerTurn)
                turn = std::unique_lock(*settings_.writerTurn);
            // Timed from after the turn is won, so waiting for another writer does not count as a
            // slow checkpoint.
            const auto started = std::chrono::steady_clock::now();
            const CheckpointResult restart = step_(CheckpointMode::Restart);
            if (turn)
                turn.unlock();
            // Writers wait for a restarting checkpoint: one that is slow is worth knowing about.
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - started);
            if (took >= std::chrono::milliseconds(250)) {
                std::cerr << "velmora-server: a restarting checkpoint of " << passive.logPages
                          << " pages (" << passive.copiedPages << " copied before) took "
                          << took.count() << " ms\n";
            }
            // A busy result leaves lastRestart as it was, so a restart that was due is tried again
            // at the next tick.
            if (!restart.busy) {
                lastRestart = now;
                std::lock_guard lock(mutex_);
                ++restarts_;
            }
        }
    } catch (const std::exception& e) {
        {
            std::lock_guard lock(mutex_);
            ++failures_;
        }
        std::cerr << "velmora-server: checkpoint failed (tried again in "
                  << settings_.interval.count() << " ms): " << e.what() << '\n';
    }
}

}  // namespace velmora
