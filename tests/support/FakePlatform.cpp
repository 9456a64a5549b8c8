/*
 * Stands in for the platform in tests, with everything held in memory and driven by the test.
 * Frames come when frame() is called, and callbacks of the secret store run at once or, when
 * deferred, wait for flush(). Random values are taken from queues the test fills, with fixed
 * fallbacks once they are empty. Print jobs write what happens to them into the service's own
 * list, where it can still be read after a job object is gone.
 */
#include "FakePlatform.h"

namespace velmora::test {

// Owned jointly by the clock's list and the control in the caller's handle, so either may let go
// first.
struct FakeFrameClock::Listener {
    std::function<void(Millis)> step;
    bool active = true;
};

namespace {
class ListenerControl : public TimerHandle::Control {
public:
    explicit ListenerControl(std::shared_ptr<bool> active) : m_active(std::move(active)) {}
    // Only clears the flag; the clock drops the listener itself at the end of its next frame.
    void cancel() override { *m_active = false; }
    bool isActive() const override { return *m_active; }

private:
    std::shared_ptr<bool> m_active;
};
}  // namespace

TimerHandle FakeFrameClock::onFrame(std::function<void(Millis)> step) {
    auto listener = std::make_shared<Listener>();
    listener->step = std::move(step);
    m_listeners.append(listener);
    // The control shares the listener's flag through an aliasing pointer.
    return TimerHandle(
        std::make_unique<ListenerControl>(std::shared_ptr<bool>(listener, &listener->active)));
}

void FakeFrameClock::frame(Millis frameTime) {
    // Walking a copy means a listener added by a step first runs on the next frame. The flag is
    // read just before each call, so one cancelled by an earlier step is skipped within the same
    // frame.
    const auto current = m_listeners;  // a step may add or cancel listeners
    for (const auto& listener : current) {
        if (listener->active)
            listener->step(frameTime);
    }
    m_listeners.removeIf([](const auto& listener) { return !listener->active; });
}

// Cancelled listeners can linger in the list until the next frame, so the flags are counted, not
// the entries.
int FakeFrameClock::listeners() const {
    int n = 0;
    for (const auto& listener : m_listeners)
        n += listener->active ? 1 : 0;
    return n;
}

std::optional<QJsonObject> MemoryRecordStore::read(const QString& name) const {
    const auto found = m_records.constFind(name);
    if (found == m_records.constEnd())
        return std::nullopt;
    return *found;
}

bool MemoryRecordStore::write(const QString& name, const QJsonObject& record) {
    if (!m_writable)
        return false;
    m_records.insert(name, record);
    // Counts only writes that were accepted; a refused one has returned above.
    m_writes[name] += 1;
    return true;
}

// The request is counted when it is made, even if its job waits for flush().
void MemorySecretStore::run(std::function<void()> job) {
    ++m_requests;
    if (m_deferred)
        m_pending.push_back(std::move(job));
    else
        job();
}

void MemorySecretStore::flush() {
    while (!m_pending.empty()) {
        // The job is taken off the queue before it runs, so it may queue another, which this same
        // loop then picks up.
        auto job = std::move(m_pending.front());
        m_pending.pop_front();
        job();
    }
}

void MemorySecretStore::read(const QString& key,
                             std::function<void(Result, const QString&)> onDone) {
    // Availability and contents are looked up when the job runs, so a change made before flush()
    // shows in the result. The callback is called without a check here and must be set; write()
    // and remove() accept an empty one.
    run([this, key, onDone] {
        if (!m_available)
            return onDone(Result::Unavailable, QString());
        const auto found = m_secrets.constFind(key);
        if (found == m_secrets.constEnd())
            return onDone(Result::NotFound, QString());
        onDone(Result::Ok, *found);
    });
}

void MemorySecretStore::write(const QString& key, const QString& secret,
                              std::function<void(Result)> onDone) {
    run([this, key, secret, onDone] {
        const Result result = m_available ? Result::Ok : Result::Unavailable;
        if (m_available)
            m_secrets.insert(key, secret);
        if (onDone)
            onDone(result);
    });
}

void MemorySecretStore::remove(const QString& key, std::function<void(Result)> onDone) {
    run([this, key, onDone] {
        Result result = Result::Unavailable;
        if (m_available)
            result = m_secrets.remove(key) ? Result::Ok : Result::NotFound;
        if (onDone)
            onDone(result);
    });
}

// Looks straight into the store, without counting a request and even while it is unavailable.
std::optional<QString> MemorySecretStore::stored(const QString& key) const {
    const auto found = m_secrets.constFind(key);
    if (found == m_secrets.constEnd())
        return std::nullopt;
    return *found;
}

int FakeSoundBoard::playsOf(SoundRole role) const {
    int n = 0;
    for (const Play& play : plays)
        n += play.role == role ? 1 : 0;
    return n;
}

double FakeRandom::fraction() {
    if (fractions.empty())
        return 0.5;
    const double value = fractions.front();
    fractions.pop_front();
    return value;
}

int FakeRandom::bounded(int bound) {
    // An unusable bound gives 0 and leaves the queued number for the next call.
    if (numbers.empty() || bound <= 0)
        return 0;
    const int value = numbers.front();
    numbers.pop_front();
    // The remainder of a negative number is negative in C++, so the bound is added before the
    // second one: with a bound of 5, -1 becomes 4 and 7 becomes 2.
    return ((value % bound) + bound) % bound;
}

namespace {
// Refers to its record by index because a later startJob() may move the list's elements. The
// service has to outlive the job, whose destructor still marks the record as released.
class FakePrintJob : public PrintJob {
public:
    FakePrintJob(FakePrintService& service, qsizetype index) : m_service(service), m_index(index) {}
    ~FakePrintJob() override { job().released = true; }
    QSizeF pageSize() const override { return m_service.jobs.at(m_index).pageSize; }
    bool addPage(const Drawing& drawing, qreal top) override {
        if (m_service.failPages)
            return false;
        job().pages.append({drawing, top});
        return true;
    }
    bool send() override {
        if (m_service.failSend)
            return false;
        job().sent = true;
        return true;
    }

private:
    FakePrintService::Job& job() { return m_service.jobs[m_index]; }
    FakePrintService& m_service;
    qsizetype m_index;
};
}  // namespace

std::unique_ptr<PrintJob> FakePrintService::startJob() {
    // Refused attempts count as well, so a test can tell a refusal from no attempt at all.
    ++startAttempts;
    if (refuseJobs)
        return nullptr;
    jobs.append(Job{pageSize, {}, false, false});
    return std::make_unique<FakePrintJob>(*this, jobs.size() - 1);
}

int FakePrintService::sentJobs() const {
    int n = 0;
    for (const Job& job : jobs)
        n += job.sent ? 1 : 0;
    return n;
}

}  // namespace velmora::test
