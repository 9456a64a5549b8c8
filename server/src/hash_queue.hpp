#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora {

// Slow work (password hashing) on threads of its own, in a bounded queue: at most `limit` jobs
// wait, and at most `perKeyLimit` jobs of one key (a user) wait or run, so that one account's
// storm of attempts fills neither the queue nor the threads for everyone else. Jobs of a key run
// in the order they came. Thread safe. Jobs still waiting at destruction are dropped unrun.
class HashQueue {
public:
    HashQueue(int threads, std::size_t limit, std::size_t perKeyLimit);
    ~HashQueue();
    HashQueue(const HashQueue&) = delete;
    HashQueue& operator=(const HashQueue&) = delete;

    // False, and the job is dropped, when the queue or the key's share of it is full.
    bool submit(std::int64_t key, std::function<void()> job);

private:
    void work();

    const std::size_t limit_;
    const std::size_t perKeyLimit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<std::int64_t, std::function<void()>>> waiting_;
    std::map<std::int64_t, std::size_t> perKey_;  // waiting or running
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace velmora
