// Runs the production scheduler's repeating timer on a real event loop and measures every tick
// against the monotonic clock the scheduler itself reads.
//
//   bench_clock_drift [--interval MS] [--ticks N] [--load]
//
// lateness of tick n = (time the tick callback ran) - (start + n x interval), where start is read
// just before repeat() is called; drift = the lateness of the last tick. With --load a 16 ms
// precise timer spends 6 ms of busy work on the same thread, as a draw's frames would.
#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/qt/MonotonicClock.h"
#include "platform/qt/QtScheduler.h"

using namespace velmora;

namespace {

struct Options {
    int intervalMs = 1000;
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
            options.ticks = std::max(1, args.at(++i).toInt());
        else if (arg == QLatin1StringView("--load"))
            options.load = true;
    }
    return options;
}

double quantileMs(std::vector<qint64> sortedNs, double q) {
    const size_t index = std::min(sortedNs.size() - 1, size_t(q * double(sortedNs.size())));
    return double(sortedNs.at(index)) / 1e6;
}

void spin(qint64 ns) {
    const qint64 until = monotonicNs() + ns;
    while (monotonicNs() < until) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options = parse(app.arguments());

    QtScheduler scheduler;
    QTimer frames;
    if (options.load) {
        frames.setTimerType(Qt::PreciseTimer);
        frames.setInterval(16);
        QObject::connect(&frames, &QTimer::timeout, &app, [] { spin(6'000'000); });
        frames.start();
    }

    std::vector<qint64> lateness;
    lateness.reserve(size_t(options.ticks));
    const qint64 intervalNs = qint64(options.intervalMs) * 1'000'000;
    const qint64 startNs = monotonicNs();
    TimerHandle timer = scheduler.repeat(
        Millis(options.intervalMs), options.ticks,
        [&](int tick) { lateness.push_back(monotonicNs() - (startNs + tick * intervalNs)); },
        [&app] { QTimer::singleShot(0, &app, &QCoreApplication::quit); });
    app.exec();

    if (lateness.empty()) {
        std::printf("no tick fired\n");
        return 1;
    }
    const qint64 drift = lateness.back();
    std::vector<qint64> sorted = lateness;
    std::sort(sorted.begin(), sorted.end());
    const double roundTicks = 300'000.0 / options.intervalMs;
    std::printf("interval %d ms, %zu ticks (%.1f s)%s\n", options.intervalMs, lateness.size(),
                double(lateness.size()) * options.intervalMs / 1000.0,
                options.load ? ", 6 ms of work every 16 ms on the same thread" : ", idle loop");
    std::printf("lateness per tick: min %.3f ms, median %.3f ms, p99 %.3f ms, max %.3f ms\n",
                double(sorted.front()) / 1e6, quantileMs(sorted, 0.5), quantileMs(sorted, 0.99),
                double(sorted.back()) / 1e6);
    std::printf("drift of the last tick against start + n x interval: %.3f ms\n",
                double(drift) / 1e6);
    // Ticks are due at absolute deadlines, so errors do not add up: a tick is as late as its own
    // wake-up, whatever came before. A 300 s round ends within the worst lateness seen.
    const auto half = lateness.begin() + qsizetype(lateness.size() / 2);
    const qint64 firstHalfMax =
        half == lateness.begin() ? 0 : *std::max_element(lateness.begin(), half);
    const qint64 secondHalfMax = *std::max_element(half, lateness.end());
    std::printf(
        "worst lateness, first half %.3f ms, second half %.3f ms (growth would show "
        "here)\n",
        double(firstHalfMax) / 1e6, double(secondHalfMax) / 1e6);
    std::printf(
        "a 300 s round at this interval is %.0f ticks; its last tick is expected within "
        "%.3f ms (the worst lateness seen)\n",
        roundTicks, double(sorted.back()) / 1e6);
    return 0;
}
