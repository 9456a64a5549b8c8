// Frame time of the reel screen in the terminal's window at 1366 x 768 with software rendering:
// first the whole stage repainted at rest, then every display frame of five three-second spins as
// the terminal paints them (the frame's step, then the repaint of what changed), in one run.
// Prints medians, 99th percentiles and the frames over one 60 Hz period, and exits non-zero when
// the spin's p99 is above 1.5 times the static repaint's or a frame misses its period. Run under
// Xvfb or QT_QPA_PLATFORM=offscreen; the round runs on the test fakes, so no server is needed.

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <vector>

#include "ShellFixture.h"
#include "app/ui/TerminalWindow.h"
#include "games/reel/ReelGame.h"
#include "games/reel/ui/ReelWindowItem.h"
#include "ui/Stage.h"

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr double kTargetRatio = 1.5;
constexpr double kPeriodMs = 1000.0 / 60.0;
constexpr int kSpinFrames = 180;  // three seconds at 60 Hz

struct Figures {
    double median = 0;
    double p99 = 0;
    double worst = 0;
};

Figures figures(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    Figures f;
    f.median = ms[ms.size() / 2];
    f.p99 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
    f.worst = ms.back();
    return f;
}

// Counts the paints of the stage's viewport, so a frame is timed until its repaint is done.
class PaintCounter : public QObject {
public:
    int paints = 0;
    qint64 pixels = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            const QRegion region = static_cast<QPaintEvent*>(event)->region();
            for (const QRect& r : region)
                pixels += qint64(r.width()) * r.height();
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ShellFixture f;
    reel::ReelGame& game = f.presentations().reel();
    TerminalWindow window(*f.shell, f.presentations(), Stage::Mode::Windowed);
    Stage& stage = window.stage();
    f.toLobby();
    f.toGame(Screen::ReelGame, 20);
    // Stakes on every picture, so each shows its pile.
    for (int n = 0; n < 12; ++n)
        f.place(Screen::ReelGame, n, 1 + n % 4);
    stage.resize(1366, 768);
    stage.show();
    PaintCounter counter;
    stage.viewport()->installEventFilter(&counter);
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        stage.viewport()->repaint();  // warm the artwork cache
    }
    const int items = int(stage.stageScene()->items().size());

    QElapsedTimer clock;
    std::vector<double> still;
    for (int i = 0; i < 300; ++i) {
        clock.start();
        stage.viewport()->repaint();
        still.push_back(double(clock.nsecsElapsed()) / 1e6);
    }

    std::vector<double> spinning;
    int missed = 0;
    int unpainted = 0;
    const qint64 pixelsBefore = counter.pixels;
    qint64 frame = 0;
    for (int round = 0; round < 5; ++round) {
        // The spin as startReel runs it: the first ten badges mixed, the strip from its first step.
        for (int slot = 0; slot < 10; ++slot)
            game.strip().setBonusBadge(slot, slot + 1);
        game.strip().spin();
        QApplication::processEvents();
        for (int i = 0; i < kSpinFrames; ++i) {
            ++frame;
            if (i == 60) {
                for (int slot = 0; slot < 10; ++slot)
                    game.strip().setBonusBadge(slot, 1);
            }
            const int paintsBefore = counter.paints;
            clock.start();
            f.fakes.frames.frame(Millis(frame * 1000 / 60));
            for (int k = 0; k < 10 && counter.paints == paintsBefore; ++k)
                QApplication::processEvents();
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            if (counter.paints == paintsBefore)
                ++unpainted;
            spinning.push_back(ms);
            if (ms > kPeriodMs)
                ++missed;
        }
        game.strip().restOn((round * 5) % 12);
        QApplication::processEvents();
    }
    const qint64 spinPixels = counter.pixels - pixelsBefore;

    const Figures a = figures(still);
    const Figures b = figures(spinning);
    const double ratio = b.p99 / a.p99;
    QTextStream out(stdout);
    out << "static full-stage repaint: median " << a.median << " ms, p99 " << a.p99 << " ms, worst "
        << a.worst << " ms (" << still.size() << " repaints, " << items << " items)\n";
    out << "spin frame:                median " << b.median << " ms, p99 " << b.p99 << " ms, worst "
        << b.worst << " ms (" << spinning.size() << " frames, " << unpainted
        << " without a repaint)\n";
    out << "p99 ratio spin/static: " << ratio << " (target at most " << kTargetRatio << ")\n";
    out << "frames over 16.7 ms: " << missed << " (target 0)\n";
    out << "repainted per spin frame: "
        << double(spinPixels) / double(std::max<size_t>(1, spinning.size())) / 1000.0 << " kpx of "
        << 1366 * 768 / 1000 << " kpx\n";
    if (ratio > kTargetRatio || missed > 0 || unpainted > 0) {
        out << "MISSED the target\n";
        return 1;
    }
    return 0;
}
