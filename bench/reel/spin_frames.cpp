// Frame time of the reel screen in the terminal's window at 1366 x 768 with software rendering:
// every display frame of five three-second spins as the terminal paints them (the frame's step,
// then the repaint of what changed), against a full-stage repaint of a second terminal window that
// stands on the reel screen at rest. The two alternate in blocks of 30 frames in the same run, so
// that the machine's load falls on both; a spin frame over one 60 Hz period is set beside the
// still window's misses in its block. RESULT lines for scripts/bench; exits 1 when the spin's p99
// is above 1.5 times the still window's, a frame is missed that the reference's misses in its
// block do not explain, or the reel screen was not reached. Run under Xvfb or
// QT_QPA_PLATFORM=offscreen; the round runs on the test fakes, so no server is needed.

#include <QApplication>

#include "BenchReport.h"
#include "FrameTiming.h"
#include "ShellFixture.h"
#include "app/ui/TerminalWindow.h"
#include "games/reel/ReelGame.h"
#include "ui/Stage.h"

using namespace velmora;
using namespace velmora::test;
using namespace velmora::bench;

namespace {

constexpr int kSpinFrames = 180;  // three seconds at 60 Hz

// A terminal window over a shell on the test fakes, on the reel screen with a stake on every
// picture, so each shows its pile.
struct ReelTerminal {
    ShellFixture f;
    TerminalWindow window{*f.shell, f.presentations(), Stage::Mode::Windowed};
    Stage& stage = window.stage();
    PaintCounter counter;

    ReelTerminal() {
        f.toLobby();
        f.toGame(Screen::ReelGame, 20);
        for (int n = 0; n < 12; ++n)
            f.place(Screen::ReelGame, n, 1 + n % 4);
        stage.resize(1366, 768);
        stage.show();
        stage.viewport()->installEventFilter(&counter);
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            stage.viewport()->repaint();  // warm the artwork cache
        }
    }
    bool reached() const { return f.shell->currentScreen() == Screen::ReelGame; }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Report report(QStringLiteral("reel"));
    ReelTerminal still;
    ReelTerminal terminal;
    if (!still.reached() || !terminal.reached()) {
        report.fail(QStringLiteral("reel screen not reached"));
        return report.exitCode();
    }
    reel::ReelGame& game = terminal.f.presentations().reel();

    AlternatingFrames frames(1);
    const auto stillBlock = [&] {
        for (int i = 0; i < frames.blockFrames(); ++i)
            frames.addReference(0, timeRepaint(still.stage.viewport()));
        frames.endBlock();
    };
    const qint64 pixelsBefore = terminal.counter.pixels;
    qint64 frame = 0;
    for (int round = 0; round < 5; ++round) {
        // The spin as startReel runs it: the first ten badges mixed, the strip from its first step.
        for (int slot = 0; slot < 10; ++slot)
            game.strip().setBonusBadge(slot, slot + 1);
        game.strip().spin();
        QApplication::processEvents();
        for (int i = 0; i < kSpinFrames; ++i) {
            if (i == 60) {
                for (int slot = 0; slot < 10; ++slot)
                    game.strip().setBonusBadge(slot, 1);
            }
            const FrameSample sample =
                timeFrame([&] { terminal.f.fakes.frames.frame(Millis(++frame * 1000 / 60)); },
                          terminal.counter);
            if (frames.addMeasured(sample))
                stillBlock();
        }
        game.strip().restOn((round * 5) % 12);
        QApplication::processEvents();
    }
    if (frames.blockFrames() > 0)
        stillBlock();
    const qint64 spinPixels = terminal.counter.pixels - pixelsBefore;

    if (frames.unpainted() > 0)
        report.fail(QStringLiteral("%1 spin frames without a repaint").arg(frames.unpainted()));
    const Spread a = spreadOf(frames.referenceMs(0));
    const Spread b = spreadOf(frames.measuredMs());
    report.note(QStringLiteral("static full-stage repaint median"), a.median, QStringLiteral("ms"));
    report.note(QStringLiteral("spin frame median"), b.median, QStringLiteral("ms"));
    report.ratio(QStringLiteral("spin frame p99"), b.p99, a.p99, 1.5, QStringLiteral("ms"));
    frames.reportMisses(report, QStringLiteral("spin"));
    report.note(QStringLiteral("worst spin frame"), b.worst, QStringLiteral("ms"));
    report.note(QStringLiteral("repainted per spin frame"),
                double(spinPixels) / double(std::max(1, frames.size())) / 1000.0,
                QStringLiteral("kpx"));
    return report.exitCode();
}
