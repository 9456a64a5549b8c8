#pragma once

// Display frames timed beside their references' frames in alternating blocks (ABAB...: a block of
// the program's frames, then a block of each reference's) within the same stretch of time, so that
// a change in the machine's load falls on both. A block (30 frames, half a second of display) is
// short enough for that, and long enough that each side keeps its caches warm within it as it
// would running alone. A frame over one 60 Hz period is set beside the references' frames of its
// block: when a reference missed too, the machine is shown to be the cause, and the report says so
// instead of counting it silently.
#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <vector>

#include "BenchReport.h"

class QWidget;

namespace velmora::bench {

constexpr double kFramePeriodMs = 1000.0 / 60.0;

// Counts the paints of a viewport and the pixels they cover.
class PaintCounter : public QObject {
public:
    int paints = 0;
    qint64 pixels = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct FrameSample {
    double ms = 0;     // wall time
    qint64 cpuNs = 0;  // CPU time of the whole process over the frame
    bool painted = true;
};

// Runs step and then events until the counted viewport painted (at most ten rounds of events).
template <typename Step>
FrameSample timeFrame(Step step, PaintCounter& counter) {
    const int before = counter.paints;
    const qint64 cpu = processCpuNs();
    QElapsedTimer clock;
    clock.start();
    step();
    for (int i = 0; i < 10 && counter.paints == before; ++i)
        QApplication::processEvents();
    FrameSample sample;
    sample.ms = double(clock.nsecsElapsed()) / 1e6;
    sample.cpuNs = processCpuNs() - cpu;
    sample.painted = counter.paints != before;
    return sample;
}
// A full repaint of the viewport.
FrameSample timeRepaint(QWidget* viewport);

class AlternatingFrames {
public:
    static constexpr int kBlock = 30;

    explicit AlternatingFrames(int references) : m_reference(size_t(references)) {}

    // A frame of the program measured; true when its block is full and the references' blocks are
    // due.
    bool addMeasured(const FrameSample& sample);
    // The references' frames of the current block: as many of each as the program's.
    int blockFrames() const { return m_inBlock; }
    void addReference(int slot, const FrameSample& sample);
    // Closes the current block.
    void endBlock();

    std::vector<double> measuredMs() const;
    std::vector<double> referenceMs(int slot) const;
    qint64 measuredCpuNs() const;
    qint64 referenceCpuNs(int slot) const;
    int size() const { return int(m_measured.size()); }
    int unpainted() const;

    struct Misses {
        int measured = 0;   // frames of the program over one period
        int explained = 0;  // of those, in a block where a reference missed too
        int reference = 0;  // the references' own frames over one period
    };
    Misses misses() const;

    // The misses: every one listed with its block and CPU time, the references' own count, and the
    // figure with a target (0): the misses the references' misses in the same block do not
    // explain.
    bool reportMisses(Report& report, const QString& what) const;

private:
    struct Timed {
        FrameSample sample;
        int block = 0;
    };
    std::vector<Timed> m_measured;
    std::vector<std::vector<Timed>> m_reference;
    int m_block = 0;
    int m_inBlock = 0;
};

}  // namespace velmora::bench
