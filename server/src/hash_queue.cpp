/*
 * Runs submitted jobs on worker threads: submit() counts a job under its key and queues it, and a
 * worker takes it from the front, runs it unlocked and lowers the count. One mutex guards the
 * queue, the counts and the stop flag.
 */
#include "hash_queue.hpp"

#include <pthread.h>

#include <exception>
#include <iostream>

namespace velmora {

HashQueue::HashQueue(int threads, std::size_t limit, std::size_t perKeyLimit)
    : limit_(limit), perKeyLimit_(perKeyLimit) {
    for (int i = 0; i < std::max(1, threads); ++i)
        threads_.emplace_back([this] { work(); });
}

HashQueue::~HashQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        t.join();
}

bool HashQueue::submit(std::int64_t key, std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // Looking the key up creates a zero count, so a refusal takes it out again; otherwise
        // refused keys would pile up in the map.
        std::size_t& mine = perKey_[key];
        if (stopping_ || waiting_.size() >= limit_ || mine >= perKeyLimit_) {
            if (mine == 0)
                perKey_.erase(key);
            return false;
        }
        ++mine;
        waiting_.emplace_back(key, std::move(job));
    }
    wake_.notify_one();
    return true;
}

void HashQueue::work() {
    pthread_setname_np(pthread_self(), "velmora-hash");  // its CPU is told apart in the figures
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        // Stopping wins over waiting jobs, which is how they end up dropped.
        if (stopping_)
            return;
        auto [key, job] = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            std::cerr << "velmora-server: " << e.what() << '\n';
        }
        job = nullptr;  // its captures go before the next job
        lock.lock();
        if (--perKey_[key] == 0)
            perKey_.erase(key);
    }
}

}  // namespace velmora
