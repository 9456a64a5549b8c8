#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "service_reply.hpp"

namespace velmora {

class Database;

// The requests that write, run on a thread of their own in batches: whatever has come in while
// the last batch ran goes into one transaction, each request in a savepoint of its own (its
// refusal undoes only its own changes), and every reply of the batch is sent once the batch has
// committed. So the network threads never wait for the writer, and the log gains one commit
// (and each page changed once) per batch rather than per request. When the commit fails, every
// request of the batch is answered as failed: nothing of it was written.
class WriteQueue {
public:
    // Runs inside the batch's transaction, on the writer; a refusal is its own reply.
    using Work = std::function<ServiceReply()>;
    using Done = std::function<void(ServiceReply)>;

    static constexpr std::size_t kBatchLimit = 256;
    // While writes come in one after another, a batch waits this long for more before it starts:
    // a page that several of them change goes into the log once.
    static constexpr std::chrono::microseconds kGather{1000};
    static constexpr std::chrono::milliseconds kBusySpell{5};

    // `beforeBatch` runs first in each batch, holding the writer's turn, outside its transaction.
    // It returns whether it has more to do: then another batch follows at once, so that long
    // work done in bounded steps takes turns with the requests.
    WriteQueue(Database& writer, std::mutex& writerTurn, std::function<bool()> beforeBatch);
    // Requests still waiting are dropped unanswered and unrun.
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    void submit(Work work, Done done);
    // A batch without requests: `beforeBatch` alone, soon, on the writer's thread.
    void wake();

    // The longest time one batch held the writer's turn, `beforeBatch` included, and how many
    // batches ran: what a write may have to wait for.
    std::chrono::microseconds longestTurn() const { return longestTurn_.load(); }
    std::int64_t turns() const { return turns_.load(); }

private:
    struct Job {
        Work work;
        Done done;
    };
    void loop();
    // Returns whether `beforeBatch` has more to do.
    bool runBatch(std::deque<Job>& jobs);

    Database& writer_;
    std::mutex& writerTurn_;
    std::function<bool()> beforeBatch_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Job> waiting_;
    bool woken_ = false;
    std::chrono::steady_clock::time_point lastBatchEnd_{};
    bool stopping_ = false;
    std::atomic<std::chrono::microseconds> longestTurn_{std::chrono::microseconds(0)};
    std::atomic<std::int64_t> turns_{0};
    std::thread thread_;
};

}  // namespace velmora
