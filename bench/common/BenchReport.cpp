/*
 * Turns raw samples and process counters into figures, and figures into verdict lines on standard
 * output. The checks format their columns, hand them to line() and raise a failure count on a
 * miss. That count alone decides the exit code, so one miss fails the whole run, while notes print
 * without touching it.
 */
#include "BenchReport.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace velmora::bench {

// Takes the samples by value, so sorting leaves the caller's order alone. No samples give zeros
// and a count of 0.
Spread spreadOf(std::vector<double> samples) {
    Spread s;
    if (samples.empty())
        return s;
    std::sort(samples.begin(), samples.end());
    s.count = int(samples.size());
    s.median = samples[samples.size() / 2];
    // 250 samples give index 247; with 100 or fewer this is the last one, so p99 then equals
    // worst.
    s.p99 = samples[std::min(samples.size() - 1, size_t(double(samples.size()) * 0.99))];
    s.worst = samples.back();
    return s;
}

qint64 processCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

qint64 wallNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

qint64 residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

Report::Report(QString bench) : m_bench(std::move(bench)), m_out(stdout) {}

void Report::line(const QString& figure, const QString& value, const QString& reference,
                  const QString& target, const QString& verdict) {
    // Tab-separated, so scripts/bench can lay the lines of every benchmark out as one table.
    m_out << "RESULT\t" << m_bench << '\t' << figure << '\t' << value << '\t' << reference << '\t'
          << target << '\t' << verdict << '\n';
    // Empties the stream's own buffer, so a finished line is not held back behind text printed by
    // other means.
    m_out.flush();
}

static QString number(double value) {
    // Larger values get fewer decimals: 250.0, 16.70, 0.1250. Negative values get four.
    return QString::number(value, 'f', value >= 100 ? 1 : (value >= 1 ? 2 : 4));
}

bool Report::ratio(const QString& figure, double value, double reference, double limit,
                   const QString& unit) {
    // A NaN in either figure makes this false, which fails the check and avoids the division
    // below. Otherwise the limit is inclusive: 12 against 10 with limit 1.25 passes, as 12 <=
    // 12.5.
    const bool measured = reference > 0 && value >= 0;
    const bool ok = measured && value <= reference * limit;
    if (!ok)
        ++m_failures;
    line(figure, number(value) + QLatin1Char(' ') + unit,
         measured ? number(reference) + QLatin1Char(' ') + unit + QStringLiteral(" (ratio ") +
                        number(value / reference) + QLatin1Char(')')
                  : QStringLiteral("none measured"),
         QStringLiteral("ratio <= ") + number(limit),
         ok ? QStringLiteral("pass") : QStringLiteral("FAIL"));
    return ok;
}

bool Report::atMost(const QString& figure, double value, double limit, const QString& unit) {
    // A figure below zero passes (memory given back); one that is no number was not measured.
    const bool ok = std::isfinite(value) && value <= limit;
    if (!ok)
        ++m_failures;
    line(figure, number(value) + QLatin1Char(' ') + unit, QStringLiteral("-"),
         QStringLiteral("<= ") + number(limit) + QLatin1Char(' ') + unit,
         ok ? QStringLiteral("pass") : QStringLiteral("FAIL"));
    return ok;
}

void Report::note(const QString& figure, double value, const QString& unit) {
    line(figure, number(value) + QLatin1Char(' ') + unit, QStringLiteral("-"), QStringLiteral("-"),
         QStringLiteral("-"));
}

void Report::fail(const QString& why) {
    // Counted like a missed target, so the exit code is 1 even when every bound held.
    ++m_failures;
    line(QStringLiteral("run"), why, QStringLiteral("-"), QStringLiteral("reached"),
         QStringLiteral("FAIL"));
}

}  // namespace velmora::bench
