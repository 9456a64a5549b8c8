// The production scheduler's repeating timer beside a plain repeating QTimer, both on one real
// event loop at the same interval, each tick measured against the monotonic clock the scheduler
// reads:
//
//   lateness of tick n = (time the tick's callback ran) - (start + n x interval)
//
// Drift is judged on every tick, not on the last one alone: the least-squares slope of lateness
// against time, carried over a 300 s round, plus the 99th percentile of lateness (the wake-up
// error any single tick may carry). Exits 1 when the scheduler's figure is 10 ms or more, or when
// it missed ticks.
//
//   bench_clock_drift [--interval MS] [--ticks N] [--load]
//
// With --load a 16 ms precise timer spends 6 ms of busy work on the same thread, as a draw's
// frames would.
#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchReport.h"
#include "platform/qt/MonotonicClock.h"
#include "platform/qt/QtScheduler.h"

using namespace velmora;

namespace {

struct Options {
    int intervalMs = 100;
    int ticks = 300;
    bool load = false;
};

Options parse(const QStringList& args) {
    Options options;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1StringView("--interval") && i + 1 < args.size())
            options.intervalMs = std::max(1, args.at(++i).toInt());
        else if (arg == QLatin1StringView("--ticks") && i + 1 < args.size())
            options.ticks = std::max(10, args.at(++i).toInt());
        else if (arg == QLatin1StringView("--load"))
            options.load = true;
    }
    return options;
}

void spin(qint64 ns) {
    const qint64 until = monotonicNs() + ns;
    while (monotonicNs() < until) {
    }
}

struct Drift {
    double slopeMsPerRound = 0;  // lateness gained over 300 s, from the fit
    double p99Ms = 0;
    double worstMs = 0;
    double roundMs() const { return std::max(0.0, slopeMsPerRound) + p99Ms; }
};

// Lateness samples are (due time in ns since start, lateness in ns).
Drift driftOf(const std::vector<std::pair<qint64, qint64>>& samples) {
    Drift d;
    const double n = double(samples.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    std::vector<double> lateMs;
    for (const auto& [due, late] : samples) {
        const double x = double(due) / 1e9;
        const double y = double(late) / 1e6;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
        lateMs.push_back(y);
    }
    const double denominator = n * sxx - sx * sx;
    d.slopeMsPerRound = denominator > 0 ? (n * sxy - sx * sy) / denominator * 300.0 : 0;
    const bench::Spread s = bench::spreadOf(lateMs);
    d.p99Ms = s.p99;
    d.worstMs = s.worst;
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options = parse(app.arguments());
    bench::Report report(QStringLiteral("clock"));

    QTimer frames;
    if (options.load) {
        frames.setTimerType(Qt::PreciseTimer);
        frames.setInterval(16);
        QObject::connect(&frames, &QTimer::timeout, &app, [] { spin(6'000'000); });
        frames.start();
    }

    const qint64 intervalNs = qint64(options.intervalMs) * 1'000'000;
    std::vector<std::pair<qint64, qint64>> scheduled, plain;
    QtScheduler scheduler;
    const qint64 startNs = monotonicNs();
    int running = 2;
    const auto finished = [&] {
        if (--running == 0)
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
    };
    TimerHandle timer = scheduler.repeat(
        Millis(options.intervalMs), options.ticks,
        [&](int tick) {
            const qint64 due = tick * intervalNs;
            scheduled.emplace_back(due, monotonicNs() - (startNs + due));
        },
        finished);
    QTimer reference;
    reference.setInterval(options.intervalMs);
    int plainTicks = 0;
    QObject::connect(&reference, &QTimer::timeout, &app, [&] {
        const qint64 due = ++plainTicks * intervalNs;
        plain.emplace_back(due, monotonicNs() - (startNs + due));
        if (plainTicks == options.ticks) {
            reference.stop();
            finished();
        }
    });
    reference.start();
    app.exec();

    if (int(scheduled.size()) != options.ticks)
        report.fail(
            QStringLiteral("%1 of %2 ticks fired").arg(scheduled.size()).arg(options.ticks));
    const Drift s = driftOf(scheduled);
    const Drift p = driftOf(plain);
    std::printf("interval %d ms, %d ticks each%s\n", options.intervalMs, options.ticks,
                options.load ? ", 6 ms of work every 16 ms on the same thread" : ", idle loop");
    const QString suffix = options.load ? QStringLiteral(" (busy loop)") : QString();
    report.note(QStringLiteral("plain timer drift over a 300 s round") + suffix, p.roundMs(),
                QStringLiteral("ms"));
    report.note(QStringLiteral("scheduler lateness p99") + suffix, s.p99Ms, QStringLiteral("ms"));
    report.note(QStringLiteral("scheduler lateness gained per 300 s") + suffix, s.slopeMsPerRound,
                QStringLiteral("ms"));
    report.atMost(QStringLiteral("round clock drift over a 300 s round") + suffix, s.roundMs(), 10,
                  QStringLiteral("ms"));
    return report.exitCode();
}
