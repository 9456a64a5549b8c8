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

namespace velmora {
namespace {

using namespace std::chrono_literals;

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
    ASSERT_TRUE(eventually([&] { return blocking.load(); }));
    EXPECT_TRUE(queue.submit(1, job('a')));
    EXPECT_TRUE(queue.submit(1, job('b')));
    EXPECT_FALSE(queue.submit(1, job('c')));  // key 1 has its two
    EXPECT_TRUE(queue.submit(2, job('d')));
    EXPECT_FALSE(queue.submit(3, job('e')));  // three wait: the queue is full
    release.set_value();
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(m);
        return ran.size() == 3;
    }));
    EXPECT_EQ(ran, (std::vector<char>{'a', 'b', 'd'}));
    // Room again once they ran, and a throwing job does not end the thread.
    EXPECT_TRUE(queue.submit(1, [] { throw std::runtime_error("hash failed"); }));
    EXPECT_TRUE(queue.submit(1, job('g')));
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
    ASSERT_TRUE(eventually([&] { return checkpointer.failures() >= 3; }));
    diskFull = false;
    const int before = calls;
    EXPECT_TRUE(eventually([&] { return calls > before + 3; }));  // still ticking, now clean
    const long failures = checkpointer.failures();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(checkpointer.failures(), failures);
}

TEST(Checkpointer, RestartsTheLogWhenItGrowsPastItsBoundOrItsTime) {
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
            EXPECT_EQ(checkpointer.restarts() > 0, c.restarts) << c.name;
        }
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
        writer.exec("PRAGMA wal_autocheckpoint=0");
        writer.exec("CREATE TABLE t(x BLOB)");
        std::atomic<bool> stop{false};
        std::vector<std::thread> readers;
        for (int i = 0; i < 3; ++i) {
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
        settings.restartAbovePages = 64;
        long largest = 0;
        {
            Checkpointer checkpointer(path, settings);
            // About 16 MB of log, in short transactions that leave the writer's lock free
            // between them, as requests do.
            for (int i = 0; i < 2000; ++i) {
                writer.run("INSERT INTO t VALUES (zeroblob(4000))");
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                largest = std::max<long>(
                    largest, static_cast<long>(std::filesystem::file_size(path + "-wal")));
            }
            EXPECT_GT(checkpointer.restarts(), 0);
        }
        stop = true;
        for (auto& t : readers)
            t.join();
        EXPECT_LT(largest, 4 * 1024 * 1024) << "the log grew to " << largest << " bytes";
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velmora
