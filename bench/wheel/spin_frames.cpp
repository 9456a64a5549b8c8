// Frame time of the wheel screen in the terminal's window at 1366 x 768 with software rendering:
// first the whole stage repainted at rest, then every display frame of five spins as the terminal
// paints them (the frame's step, then the repaint of what changed), in one run. Prints medians,
// 99th percentiles and the frames over one 60 Hz period. Run under Xvfb or
// QT_QPA_PLATFORM=offscreen; the round runs on the test fakes, so no server is needed.

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <vector>

#include "ShellFixture.h"
#include "app/ui/TerminalWindow.h"
#include "games/wheel/WheelGame.h"
#include "games/wheel/ui/TurningArtworkItem.h"
#include "games/wheel/ui/WheelItem.h"
#include "ui/Stage.h"

using namespace velmora;
using namespace velmora::test;

namespace {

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
    QRect lastArea;
    qint64 pixels = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            const QRegion region = static_cast<QPaintEvent*>(event)->region();
            lastArea = region.boundingRect();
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
    wheel::WheelGame& game = f.shell->wheelGame();
    TerminalWindow window(*f.shell, Stage::Mode::Windowed);
    Stage& stage = window.stage();
    f.toLobby();
    f.toGame(Screen::WheelGame, 20);
    // Stakes on every number, so each pile shows chips.
    for (int n = 0; n < 10; ++n)
        f.place(Screen::WheelGame, n, 1 + n % 4);
    stage.resize(1366, 768);
    stage.show();
    wheel::WheelItem* wheelItem = nullptr;
    const QList<QGraphicsItem*> items = stage.stageScene()->items();
    for (QGraphicsItem* item : items) {
        if (auto* found = dynamic_cast<wheel::WheelItem*>(item))
            wheelItem = found;
    }
    if (!wheelItem) {
        QTextStream(stderr) << "no wheel on the stage\n";
        return 1;
    }
    PaintCounter counter;
    stage.viewport()->installEventFilter(&counter);
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        stage.viewport()->repaint();  // warm the artwork cache
    }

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
    qint64 spinPixels = 0;
    qint64 restPixels = 0;
    const qint64 pixelsBefore = counter.pixels;
    for (int round = 0; round < 5; ++round) {
        wheel::WheelDrawResult result;
        result.winNumber = (round * 7) % 10;
        result.bonus = round % 2 ? 3 : 1;
        game.spin().startSpin(result);
        QApplication::processEvents();
        qint64 frame = 0;
        while (game.spin().isSpinning()) {
            ++frame;
            const int paintsBefore = counter.paints;
            clock.start();
            f.fakes.frames.frame(Millis(frame * 1000 / 60));
            for (int i = 0; i < 10 && counter.paints == paintsBefore; ++i)
                QApplication::processEvents();
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            if (counter.paints == paintsBefore)
                ++unpainted;
            spinning.push_back(ms);
            if (ms > 1000.0 / 60.0)
                ++missed;
        }
        // The stop's own animations (glow, centre result, the strip's slide and marker) run out
        // untimed: the next spin comes a round later.
        const qint64 pixelsSpun = counter.pixels;
        for (int i = 0; i < 180; ++i) {
            ++frame;
            f.fakes.frames.frame(Millis(frame * 1000 / 60));
            QApplication::processEvents();
        }
        game.spin().resetDisplays();
        game.spin().hideResultDisplays();
        QApplication::processEvents();
        restPixels += counter.pixels - pixelsSpun;
    }
    spinPixels = counter.pixels - pixelsBefore - restPixels;

    const Figures a = figures(still);
    const Figures b = figures(spinning);
    QTextStream out(stdout);
    out << "static full-stage repaint: median " << a.median << " ms, p99 " << a.p99 << " ms, worst "
        << a.worst << " ms (" << still.size() << " repaints)\n";
    out << "spin frame:                median " << b.median << " ms, p99 " << b.p99 << " ms, worst "
        << b.worst << " ms (" << spinning.size() << " frames, " << unpainted
        << " without a repaint)\n";
    out << "p99 ratio spin/static: " << b.p99 / a.p99 << " (target at most 1.5)\n";
    out << "frames over 16.7 ms: " << missed << "\n";
    out << "repainted per spin frame: "
        << double(spinPixels) / double(std::max<size_t>(1, spinning.size())) / 1000.0 << " kpx of "
        << 1366 * 768 / 1000 << " kpx\n";
    out << "wheel face renders: " << wheelItem->face()->renders() << " (" << items.size()
        << " items on the stage)\n";
    return 0;
}
