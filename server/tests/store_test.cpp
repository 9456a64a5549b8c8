// The hashing queue's bounds and order, and the checkpoint thread under failures and readers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "checkpointer.hpp"
#include "database.hpp"
#include "hash_queue.hpp"
#include "write_queue.hpp"

namespace velmora {
namespace {

using namespace std::chrono_literals;

// Polls from the calling thread and returns as soon as the predicate holds. The predicate runs
// before the deadline is looked at, so it is tried at least once even with a limit of zero. It
// gets no lock from here: one that reads data shared with a worker has to take the mutex itself.
template <typename Pred>
bool eventually(Pred pred, std::chrono::milliseconds limit = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

TEST(HashQueue, BoundsTheWaitingJobsInAllAndPerKeyAndRunsThemInOrder) {
    HashQueue queue(1, 3, 2);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> blocking{false};
    std::mutex m;
    std::vector<char> ran;
    auto job = [&](char name) {
        return [&, name] {
            std::lock_guard lock(m);
            ran.push_back(name);
        };
    };
    ASSERT_TRUE(queue.submit(0, [&] {
        blocking = true;
        released.wait();
    }));
    // The blocking job must have left the waiting line before the bounds are counted. Were it
    // still waiting, it would take one of the three places and 'd' would be refused.
    ASSERT_TRUE(eventually([&] { return blocking.load(); }));
    EXPECT_TRUE(queue.submit(1, job('a')));
    EXPECT_TRUE(queue.submit(1, job('b')));
    // Only two of the three places are taken here, so this refusal can come only from the bound
    // per key.
    EXPECT_FALSE(queue.submit(1, job('c')));  // key 1 has its two
    EXPECT_TRUE(queue.submit(2, job('d')));
    // Key 3 has nothing waiting, so here it is the bound on the whole queue that refuses.
    EXPECT_FALSE(queue.submit(3, job('e')));  // three wait: the queue is full
    release.set_value();
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(m);
        return ran.size() == 3;
    }));
    // The order is that of submission across both keys, and the refused 'c' and 'e' left nothing
    // behind that ran later.
    EXPECT_EQ(ran, (std::vector<char>{'a', 'b', 'd'}));
    // Room again once they ran, and a throwing job does not end the thread.
    EXPECT_TRUE(queue.submit(1, [] { throw std::runtime_error("hash failed"); }));
    EXPECT_TRUE(queue.submit(1, job('g')));
    // The throwing job records nothing, so the fourth entry can only be 'g', run after the
    // exception.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(m);
        return ran.size() == 4;
    }));
}

TEST(Checkpointer, AFailedCheckpointIsTriedAgainAtTheNextTick) {
    std::atomic<int> calls{0};
    std::atomic<bool> diskFull{true};
    Checkpointer::Settings settings;
    settings.interval = 5ms;
    Checkpointer checkpointer(
        [&](CheckpointMode) {
            ++calls;
            if (diskFull)
                throw DatabaseError("database or disk is full");
            return CheckpointResult{false, 10, 10};
        },
        settings);
    // Three failures, not one, show that the thread goes on ticking after an exception.
    ASSERT_TRUE(eventually([&] { return checkpointer.failures() >= 3; }));
    diskFull = false;
    const int before = calls;
    EXPECT_TRUE(eventually([&] { return calls > before + 3; }));  // still ticking, now clean
    // A call that read diskFull just before it was cleared may still fail after the flag changes.
    // Waiting for more than three further calls lets that failure be counted before this sample,
    // so the count must then stay still for 30 ms, about six ticks.
    const long failures = checkpointer.failures();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(checkpointer.failures(), failures);
}

TEST(Checkpointer, RestartsTheLogWhenItGrowsPastItsBoundOrItsTime) {
    // Each case reports the same log size at every checkpoint. With a bound of 1000 pages, 10
    // pages and an hour to go restart nothing, 5000 pages restart by size, and 10 pages with a
    // period of 0 s restart by time. An empty log is left alone even when its time has come.
    struct Case {
        const char* name;
        std::int64_t logPages;
        std::chrono::seconds every;
        bool restarts;
    };
    for (const Case& c :
         {Case{"small log, not due", 10, 3600s, false},
          Case{"log past its bound", 5000, 3600s, true}, Case{"small log, due", 10, 0s, true},
          Case{"empty log, due", 0, 0s, false}}) {
        // The mutex and the list are declared outside the block because the callback still uses
        // them while the checkpointer is being destroyed.
        std::mutex m;
        std::vector<CheckpointMode> modes;
        Checkpointer::Settings settings;
        settings.interval = 5ms;
        settings.restartAbovePages = 1000;
        settings.restartEvery = c.every;
        {
            Checkpointer checkpointer(
                [&](CheckpointMode mode) {
                    std::lock_guard lock(m);
                    modes.push_back(mode);
                    return CheckpointResult{false, c.logPages, c.logPages};
                },
                settings);
            ASSERT_TRUE(eventually([&] {
                std::lock_guard lock(m);
                return modes.size() >= 6;
            }));
            // Read before the checkpointer is destroyed, so the truncating checkpoint made at stop
            // plays no part in the count.
            EXPECT_EQ(checkpointer.restarts() > 0, c.restarts) << c.name;
        }
        // The first checkpoint is passive even where a restart is already due. The list is read
        // without the lock because the checkpointer is gone by now.
        EXPECT_EQ(modes.front(), CheckpointMode::Passive) << c.name;
        EXPECT_EQ(modes.back(), CheckpointMode::Truncate) << c.name;  // at stop
    }
}

// Readers that always overlap keep a passive checkpoint from ever letting the log start again;
// the restarting one keeps it bounded, on a real database file.
TEST(Checkpointer, KeepsTheLogBoundedUnderReadersThatNeverPause) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("velmora-checkpoint-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "wal.db").string();
    {
        Database writer(path);
        // SQLite's own automatic checkpoint is turned off, so the size of the log depends on the
        // Checkpointer alone.
        writer.exec("PRAGMA wal_autocheckpoint=0");
        writer.exec("CREATE TABLE t(x BLOB)");
        std::atomic<bool> stop{false};
        std::vector<std::thread> readers;
        for (int i = 0; i < 3; ++i) {
            // Each thread opens a connection of its own and takes a new snapshot as soon as the
            // last one ends. With three of them, some snapshot is nearly always open.
            readers.emplace_back([&] {
                Database reader(path, Database::Mode::ReadOnly);
                while (!stop) {
                    Database::ReadTransaction snapshot(reader);
                    reader.scalar("SELECT COUNT(*) FROM t");
                }
            });
        }
        Checkpointer::Settings settings;
        settings.interval = 10ms;
        // At SQLite's default page size of 4096 bytes this is 256 KB, far below the 4 MB the test
        // allows, which leaves room for the log to grow while a restart waits for readers.
        settings.restartAbovePages = 64;
        long largest = 0;
        {
            Checkpointer checkpointer(path, settings);
            // About 16 MB of log, in short transactions that leave the writer's lock free
            // between them, as requests do.
            for (int i = 0; i < 2000; ++i) {
                writer.run("INSERT INTO t VALUES (zeroblob(4000))");
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                // The peak is what counts: the file can be smaller at a later sample than it was
                // at an earlier one.
                largest = std::max<long>(
                    largest, static_cast<long>(std::filesystem::file_size(path + "-wal")));
            }
            EXPECT_GT(checkpointer.restarts(), 0);
        }
        // The readers are stopped only after the checkpointer has been destroyed, so its last
        // checkpoint also has to get along with them. They are joined before the writer closes and
        // the folder is removed.
        stop = true;
        for (auto& t : readers)
            t.join();
        EXPECT_LT(largest, 4 * 1024 * 1024) << "the log grew to " << largest << " bytes";
    }
    std::filesystem::remove_all(folder);
}

// A database file of its own with one table, removed at the end.
struct ScratchDatabase {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmora-writes-" + std::to_string(::getpid()));
    // Built from folder, so it has to stay declared after it: members are initialized in the order
    // of their declaration.
    std::string path = (folder / "writes.db").string();
    ScratchDatabase() {
        std::filesystem::create_directories(folder);
        Database db(path);
        // The delete empties a table left by an earlier run that had the same process id.
        db.exec("CREATE TABLE IF NOT EXISTS t(x INTEGER); DELETE FROM t;");
    }
    ~ScratchDatabase() { std::filesystem::remove_all(folder); }
    // Opens a new connection for each call, so it sees only committed rows and none of the
    // writer's open transaction. The tests below rely on this to tell when a commit happened.
    std::vector<std::int64_t> rows() {
        Database reader(path, Database::Mode::ReadOnly);
        std::vector<std::int64_t> out;
        reader.query("SELECT x FROM t ORDER BY x",
                     [&](const Row& r) { out.push_back(r.integer(0)); });
        return out;
    }
};

// Writes a row in a transaction of its own, as an endpoint does; refuses (after writing) when
// asked to.
WriteQueue::Work insertRow(Database& db, std::int64_t x, bool refuse = false) {
    return [&db, x, refuse]() -> ServiceReply {
        try {
            Database::Transaction t(db);
            db.run("INSERT INTO t VALUES (?)", x);
            // Thrown after the insert so that there is a row to undo: the transaction is left
            // without a commit. The refusal is still answered with status 200, which keeps it
            // apart from a 500 given by the queue.
            if (refuse)
                throw std::runtime_error("refused");
            t.commit();
            return {200, "wrote " + std::to_string(x)};
        } catch (const std::exception&) {
            return {200, "refused " + std::to_string(x)};
        }
    };
}

TEST(WriteQueue, EachRequestOfABatchKeepsOrUndoesItsOwnChangesAndHearsOnlyAfterTheCommit) {
    ScratchDatabase scratch;
    Database writer(scratch.path);
    std::mutex turn;
    std::mutex m;
    std::vector<std::string> replies;
    std::vector<std::vector<std::int64_t>> seen;  // what a reader saw when each reply came
    auto done = [&](ServiceReply reply) {
        // The table is read before the reply is recorded, so each entry of seen shows what was
        // committed at the moment its reply arrived.
        std::vector<std::int64_t> rows = scratch.rows();
        std::lock_guard lock(m);
        replies.push_back(reply.body);
        seen.push_back(std::move(rows));
    };
    {
        WriteQueue queue(writer, turn, nullptr);
        {
            // The first request waits for the writer's turn; the three after it come meanwhile
            // and go into one batch.
            std::lock_guard held(turn);
            queue.submit(insertRow(writer, 1), done);
            // Gives the queue time to take the first request alone. Without the pause it could
            // join the other three in one batch, and its reader would then see 1, 2 and 4 instead
            // of just 1.
            std::this_thread::sleep_for(20ms);
            queue.submit(insertRow(writer, 2), done);
            queue.submit(insertRow(writer, 3, true), done);
            queue.submit(insertRow(writer, 4), done);
        }
        ASSERT_TRUE(eventually([&] {
            std::lock_guard lock(m);
            return replies.size() == 4;
        }));
    }
    EXPECT_EQ(replies, (std::vector<std::string>{"wrote 1", "wrote 2", "refused 3", "wrote 4"}));
    EXPECT_EQ(scratch.rows(), (std::vector<std::int64_t>{1, 2, 4}));
    // Every reply of the second batch came after all of it was committed.
    EXPECT_EQ(seen[0], (std::vector<std::int64_t>{1}));
    // The reply for row 2 already sees row 4, which was written after it in the same batch, so no
    // reply went out between the writes.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(seen[i], (std::vector<std::int64_t>{1, 2, 4})) << i;
}

TEST(WriteQueue, ABatchWhoseTransactionEndsUnderItIsAnsweredAsFailedAndKeepsNothing) {
    ScratchDatabase scratch;
    Database writer(scratch.path);
    std::mutex turn;
    std::mutex m;
    std::vector<int> statuses;
    std::atomic<bool> lastRan{false};
    auto done = [&](ServiceReply reply) {
        std::lock_guard lock(m);
        statuses.push_back(reply.status);
    };
    {
        WriteQueue queue(writer, turn, nullptr);
        {
            std::lock_guard held(turn);
            // This request forms a batch of its own, and its 200 shows that the later failure does
            // not reach back to it.
            queue.submit([] { return ServiceReply{200, "first batch"}; }, done);
            std::this_thread::sleep_for(20ms);
            queue.submit(insertRow(writer, 1), done);
            // What SQLite does by itself on some failures (a full disk): the whole transaction
            // is rolled back under the request.
            queue.submit(
                [&] {
                    // Ends the transaction around the whole batch, and with it goes the row that
                    // the request before had already written.
                    writer.exec("ROLLBACK");
                    return ServiceReply{200, "rolled back"};
                },
                done);
            queue.submit(
                [&] {
                    lastRan = true;  // alone, it would commit on its own
                    return insertRow(writer, 3)();
                },
                done);
        }
        ASSERT_TRUE(eventually([&] {
            std::lock_guard lock(m);
            return statuses.size() == 4;
        }));
    }
    // The second and third requests both returned 200 themselves. The queue replaces those replies
    // with 500 because the changes behind them were not kept, and it answers the last one the same
    // way without running it.
    EXPECT_EQ(statuses, (std::vector<int>{200, 500, 500, 500}));
    EXPECT_FALSE(lastRan);
    EXPECT_TRUE(scratch.rows().empty());
}

}  // namespace
}  // namespace velmora
