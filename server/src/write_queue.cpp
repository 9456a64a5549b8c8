/*
 * Moves jobs from the calling threads to one writing thread. submit() and wake() change the queue
 * and flags under mutex_ and signal ready_; loop() takes a batch out, releases mutex_ and calls
 * runBatch(), which holds writerTurn_ while it works on the database. The thread doesn't hold both
 * mutexes at once, so submitting never waits for a transaction.
 */
#include "write_queue.hpp"

#include <pthread.h>

#include <iostream>
#include <vector>

#include "database.hpp"

namespace velmora {

namespace {

ServiceReply failed() {
    return {500, R"({"status":false,"msg":"Server error"})"};
}

}  // namespace

WriteQueue::WriteQueue(Database& writer, std::mutex& writerTurn, std::function<bool()> beforeBatch)
    : writer_(writer), writerTurn_(writerTurn), beforeBatch_(std::move(beforeBatch)) {
    // Started in the body, when every member the loop uses has been built.
    thread_ = std::thread([this] { loop(); });
}

// A batch already running is finished and answered before join() returns. It must not be called
// from a job or its reply callback, as the thread would then join itself.
WriteQueue::~WriteQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    thread_.join();
}

void WriteQueue::submit(Work work, Done done) {
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back({std::move(work), std::move(done)});
    }
    ready_.notify_one();
}

void WriteQueue::wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    ready_.notify_one();
}

void WriteQueue::loop() {
    pthread_setname_np(pthread_self(), "velmora-write");
    std::unique_lock lock(mutex_);
    for (;;) {
        ready_.wait(lock, [this] { return stopping_ || woken_ || !waiting_.empty(); });
        if (stopping_)
            return;
        // If the last batch with jobs ended 2 ms ago, 3 waiting jobs are held for up to 1 ms, or
        // until 256 wait; after 10 ms of quiet they start at once. The wait releases mutex_, so
        // more can be submitted.
        if (!waiting_.empty() && waiting_.size() < kBatchLimit &&
            std::chrono::steady_clock::now() - lastBatchEnd_ < kBusySpell) {
            ready_.wait_for(lock, kGather,
                            [this] { return stopping_ || waiting_.size() >= kBatchLimit; });
            if (stopping_)
                return;
        }
        std::deque<Job> batch;
        while (!waiting_.empty() && batch.size() < kBatchLimit) {
            batch.push_back(std::move(waiting_.front()));
            waiting_.pop_front();
        }
        // Cleared before the batch runs, so that a wake() arriving during it is kept for the next
        // round.
        woken_ = false;
        lock.unlock();
        const bool more = runBatch(batch);
        lock.lock();
        woken_ = woken_ || more;
        if (!batch.empty())
            lastBatchEnd_ = std::chrono::steady_clock::now();
    }
}

bool WriteQueue::runBatch(std::deque<Job>& jobs) {
    std::vector<ServiceReply> replies;
    replies.reserve(jobs.size());
    bool more = false;
    {
        std::lock_guard turn(writerTurn_);
        const auto turnStart = std::chrono::steady_clock::now();
        // An exception here is logged and leaves `more` false; the waiting jobs still run.
        try {
            if (beforeBatch_)
                more = beforeBatch_();
        } catch (const std::exception& e) {
            std::cerr << "velmora-server: " << e.what() << '\n';
        }
        if (!jobs.empty()) {
            try {
                Database::Transaction batch(writer_);
                for (auto& job : jobs) {
                    // A failure that ended the whole transaction (SQLite rolls back by itself
                    // on a full disk, say) leaves the rest unrun: run alone, they would commit
                    // on their own while the batch is answered as failed.
                    replies.push_back(writer_.inTransaction() ? job.work() : failed());
                }
                batch.commit();
            } catch (const std::exception& e) {
                std::cerr << "velmora-server: a batch of " << jobs.size()
                          << " writes was not committed: " << e.what() << '\n';
                // Replaces the replies gathered so far too: if the third of 5 jobs throws, all 5
                // are answered as failed.
                replies.assign(jobs.size(), failed());
            }
        }
        const auto held = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - turnStart);
        if (held > longestTurn_.load())
            longestTurn_.store(held);  // this thread alone stores it
        ++turns_;
    }
    // The writer's turn is released by now, so slow callbacks don't hold up its other users.
    for (std::size_t i = 0; i < jobs.size(); ++i)
        jobs[i].done(std::move(replies[i]));
    return more;
}

}  // namespace velmora
