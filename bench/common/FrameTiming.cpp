/*
 * Times forced repaints and judges late frames against reference frames taken close to them in
 * time. Measured and reference samples are stored with the number of the current block, and that
 * shared number is what later pairs them. The caller adds measured frames until the block is full,
 * adds the references, and then calls endBlock(); references added after that call would count for
 * the next block. A late frame is held against the measured side only if no reference in its block
 * was late.
 */
#include "FrameTiming.h"

#include <QPaintEvent>
#include <QWidget>
#include <algorithm>

namespace velmora::bench {

bool PaintCounter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        ++paints;
        // Sums the rectangles of the exposed region, not its bounding box: 100 x 50 and 20 x 20
        // give 5400 pixels.
        for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
            pixels += qint64(r.width()) * r.height();
    }
    // The event is only observed; returning true would swallow it and the widget would never
    // paint.
    return false;
}

// repaint() paints before it returns, unlike update(), so both clocks span the painting itself. On
// a hidden widget it paints nothing and the sample times an almost empty call.
FrameSample timeRepaint(QWidget* viewport) {
    const qint64 cpu = processCpuNs();
    QElapsedTimer clock;
    clock.start();
    viewport->repaint();
    FrameSample sample;
    sample.ms = double(clock.nsecsElapsed()) / 1e6;
    sample.cpuNs = processCpuNs() - cpu;
    return sample;
}

bool AlternatingFrames::addMeasured(const FrameSample& sample) {
    m_measured.push_back({sample, m_block});
    // True tells the caller that the block is full; the block stays open until endBlock().
    return ++m_inBlock >= kBlock;
}

void AlternatingFrames::addReference(int slot, const FrameSample& sample) {
    // at() throws on a slot out of range, and a negative slot becomes a huge index that throws
    // too.
    m_reference.at(size_t(slot)).push_back({sample, m_block});
}

void AlternatingFrames::endBlock() {
    ++m_block;
    m_inBlock = 0;
}

namespace {

std::vector<double> wallMs(const auto& timed) {
    std::vector<double> ms;
    ms.reserve(timed.size());
    for (const auto& t : timed)
        ms.push_back(t.sample.ms);
    return ms;
}

qint64 cpuNs(const auto& timed) {
    qint64 ns = 0;
    for (const auto& t : timed)
        ns += t.sample.cpuNs;
    return ns;
}

bool overPeriod(const FrameSample& s) {
    return s.ms > kFramePeriodMs;
}

}  // namespace

std::vector<double> AlternatingFrames::measuredMs() const {
    return wallMs(m_measured);
}

std::vector<double> AlternatingFrames::referenceMs(int slot) const {
    return wallMs(m_reference.at(size_t(slot)));
}

qint64 AlternatingFrames::measuredCpuNs() const {
    return cpuNs(m_measured);
}

qint64 AlternatingFrames::referenceCpuNs(int slot) const {
    return cpuNs(m_reference.at(size_t(slot)));
}

int AlternatingFrames::unpainted() const {
    return int(std::count_if(m_measured.begin(), m_measured.end(),
                             [](const Timed& t) { return !t.sample.painted; }));
}

AlternatingFrames::Misses AlternatingFrames::misses() const {
    // One entry more than the blocks ended, because the open block may already hold samples. The
    // references must be tallied first, since the loop over the measured frames reads these
    // counts. With two late measured frames and one late reference in block 3, both frames count
    // as explained.
    std::vector<int> referenceMissesIn(size_t(m_block + 1), 0);
    Misses m;
    for (const std::vector<Timed>& reference : m_reference) {
        for (const Timed& t : reference) {
            if (overPeriod(t.sample)) {
                ++referenceMissesIn[size_t(t.block)];
                ++m.reference;
            }
        }
    }
    for (const Timed& t : m_measured) {
        if (!overPeriod(t.sample))
            continue;
        ++m.measured;
        if (referenceMissesIn[size_t(t.block)] > 0)
            ++m.explained;
    }
    return m;
}

bool AlternatingFrames::reportMisses(Report& report, const QString& what) const {
    for (size_t i = 0; i < m_measured.size(); ++i) {
        const Timed& t = m_measured[i];
        if (!overPeriod(t.sample))
            continue;
        int referenceMissed = 0;
        for (const std::vector<Timed>& reference : m_reference)
            referenceMissed +=
                int(std::count_if(reference.begin(), reference.end(), [&](const Timed& r) {
                    return r.block == t.block && overPeriod(r.sample);
                }));
        report.note(what + QStringLiteral(" frame %1 over 16.7 ms (CPU %2 ms; the references "
                                          "missed %3 in its block: %4)")
                               .arg(i)
                               .arg(double(t.sample.cpuNs) / 1e6, 0, 'f', 2)
                               .arg(referenceMissed)
                               .arg(referenceMissed > 0 ? QStringLiteral("the machine's")
                                                        : QStringLiteral("its own")),
                    t.sample.ms, QStringLiteral("ms"));
    }
    const Misses m = misses();
    report.note(QStringLiteral("reference frames over 16.7 ms beside ") + what, m.reference,
                QStringLiteral("frames"));
    report.note(what + QStringLiteral(" frames over 16.7 ms where a reference missed too"),
                m.explained, QStringLiteral("frames"));
    // Only late frames without a late reference in their block can fail the run: 5 late with 3
    // explained leaves 2, above the limit of 0.
    return report.atMost(what + QStringLiteral(" frames over 16.7 ms of ") +
                             QString::number(size()) + QStringLiteral(", besides those"),
                         m.measured - m.explained, 0, QStringLiteral("frames"));
}

}  // namespace velmora::bench
