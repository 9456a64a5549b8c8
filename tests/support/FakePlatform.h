#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QUrl>
#include <deque>

#include "FakeScheduler.h"
#include "FakeTransport.h"
#include "platform/FrameClock.h"
#include "platform/KeepAwake.h"
#include "platform/Platform.h"
#include "platform/PrintService.h"
#include "platform/Random.h"
#include "platform/RecordStore.h"
#include "platform/SecretStore.h"
#include "platform/SoundBoard.h"
#include "platform/UrlOpener.h"
#include "platform/WallClock.h"

namespace velmora::test {

// Frames on demand: frame(t) calls every listener with frame time t.
class FakeFrameClock : public FrameClock {
public:
    TimerHandle onFrame(std::function<void(Millis)> step) override;
    void frame(Millis frameTime);
    int listeners() const;

private:
    struct Listener;
    QList<std::shared_ptr<Listener>> m_listeners;
};

class FakeWallClock : public WallClock {
public:
    FakeWallClock() : m_now(QDateTime(QDate(2026, 3, 5), QTime(10, 20, 30))) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& now) { m_now = now; }

private:
    QDateTime m_now;
};

class MemoryRecordStore : public RecordStore {
public:
    std::optional<QJsonObject> read(const QString& name) const override;
    bool write(const QString& name, const QJsonObject& record) override;
    int writes(const QString& name) const { return m_writes.value(name); }
    void setWritable(bool writable) { m_writable = writable; }

private:
    QHash<QString, QJsonObject> m_records;
    QHash<QString, int> m_writes;
    bool m_writable = true;
};

// Answers at once by default; with setDeferred(true) jobs wait for flush(), as a real keyring's do.
class MemorySecretStore : public SecretStore {
public:
    void read(const QString& key, std::function<void(Result, const QString&)> onDone) override;
    void write(const QString& key, const QString& secret,
               std::function<void(Result)> onDone = {}) override;
    void remove(const QString& key, std::function<void(Result)> onDone = {}) override;

    void setAvailable(bool available) { m_available = available; }
    void setDeferred(bool deferred) { m_deferred = deferred; }
    void flush();
    std::optional<QString> stored(const QString& key) const;
    void put(const QString& key, const QString& secret) { m_secrets.insert(key, secret); }
    // Reads, writes and removals asked for so far (each would load and ask the keyring).
    int requests() const { return m_requests; }

private:
    void run(std::function<void()> job);
    QHash<QString, QString> m_secrets;
    std::deque<std::function<void()>> m_pending;
    bool m_available = true;
    bool m_deferred = false;
    int m_requests = 0;
};

class FakeSoundBoard : public SoundBoard {
public:
    struct Play {
        SoundRole role;
        int repeats;
    };
    void load(const QList<SoundRole>& roles) override { loads.append(roles); }
    void stopAll() override { ++stopAllCount; }
    int playsOf(SoundRole role) const;

    QList<Play> plays;
    QList<QList<SoundRole>> loads;
    int stopAllCount = 0;

protected:
    void playSound(SoundRole role, int repeats) override { plays.append({role, repeats}); }
};

class FakeUrlOpener : public UrlOpener {
public:
    void open(const QUrl& url) override { opened.append(url); }
    QList<QUrl> opened;
};

class FakeKeepAwake : public KeepAwake {
public:
    void hold() override { ++holds; }
    int holds = 0;
};

// Fractions and whole numbers from queues the test fills; when a queue runs dry, 0.5 and 0.
class FakeRandom : public Random {
public:
    double fraction() override;
    int bounded(int bound) override;
    std::deque<double> fractions;
    std::deque<int> numbers;  // taken modulo the bound
};

// Records every job with its pages; can refuse to start a job, report a paused queue, or fail to
// add a page or to send.
class FakePrintService : public PrintService {
public:
    struct Page {
        Drawing drawing;
        qreal top = 0;
    };
    struct Job {
        QSizeF pageSize;
        QList<Page> pages;
        bool sent = false;
        bool released = false;
    };

    PrintQueueStatus queueStatus() const override { return status; }
    std::unique_ptr<PrintJob> startJob() override;

    // Sent jobs only.
    int sentJobs() const;
    const Job& lastJob() const { return jobs.last(); }

    PrintQueueStatus status{PrintQueueStatus::State::Ready, QStringLiteral("fake")};
    bool refuseJobs = false;
    bool failPages = false;
    bool failSend = false;
    QSizeF pageSize{226, 800};  // an 80 mm roll: long pages
    int startAttempts = 0;
    QList<Job> jobs;  // every started job, in order
};

// Every seam faked, bundled for a test.
struct TestPlatform {
    FakeScheduler scheduler;
    FakeFrameClock frames;
    FakeWallClock wallClock;
    FakeTransport transport;
    MemoryRecordStore records;
    MemorySecretStore secrets;
    FakeSoundBoard sounds;
    FakeUrlOpener urls;
    FakeKeepAwake keepAwake;
    FakeRandom random;
    FakePrintService printer;

    // realPrinter: a real print service in place of the fake (a test against a real queue).
    Platform platform(PrintService* realPrinter = nullptr) {
        return Platform{scheduler,
                        frames,
                        wallClock,
                        transport,
                        records,
                        secrets,
                        sounds,
                        urls,
                        keepAwake,
                        random,
                        realPrinter ? *realPrinter : printer};
    }
};

}  // namespace velmora::test
