#pragma once

// What every benchmark shares: spreads of timed samples, the process's CPU time, and a report whose
// RESULT lines scripts/bench gathers into one table. A benchmark exits with report.exitCode(): not
// zero when a target was missed or when the run never reached the state it measures.
#include <QString>
#include <QTextStream>
#include <vector>

namespace velmora::bench {

struct Spread {
    double median = 0;
    double p99 = 0;
    double worst = 0;
    int count = 0;
};

Spread spreadOf(std::vector<double> samples);

// CPU time of the whole process, every thread included (the raster engine's pool works on its own
// threads), in nanoseconds.
qint64 processCpuNs();

// Wall time on the monotonic clock, in nanoseconds.
qint64 wallNs();

// VmRSS of this process, in kB; -1 when unreadable.
qint64 residentKb();

class Report {
public:
    explicit Report(QString bench);

    // A figure against its reference measured in the same run: passes when value <= reference x
    // limit. The reference must be above zero or the run measured nothing.
    bool ratio(const QString& figure, double value, double reference, double limit,
               const QString& unit);
    // A figure against a fixed bound; a negative figure passes, so a figure that could not be
    // measured must be reported with fail() instead.
    bool atMost(const QString& figure, double value, double limit, const QString& unit);
    // A figure shown in the table without a target of its own.
    void note(const QString& figure, double value, const QString& unit);
    // The run did not reach what it measures.
    void fail(const QString& why);

    bool passed() const { return m_failures == 0; }
    int exitCode() const { return m_failures == 0 ? 0 : 1; }

private:
    void line(const QString& figure, const QString& value, const QString& reference,
              const QString& target, const QString& verdict);

    QString m_bench;
    int m_failures = 0;
    QTextStream m_out;
};

}  // namespace velmora::bench
