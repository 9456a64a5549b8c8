// Paint cost of the terminal beside a bare Qt program of its shape (bench/common/BareStage), in one
// run, 1366 x 768, software rendering. Run under Xvfb (scripts/bench starts one).
//
//   - a full-stage repaint of every game screen against the bare program's full repaint, the two
//     timed in alternating blocks so a change in the machine's load falls on both;
//   - every display frame of five wheel spins with the stop's animations after each (the centre
//     result, the glow, the strip's slide), a frame timed from its step to the end of its repaint,
//     against the bare program's full repaint; frames over one 60 Hz period;
//   - CPU time of the whole process per repainted pixel over those frames against the bare
//     program's turning picture;
//   - the spin frames' p99 beside the still wheel screen's full repaint, with the frames that drew
//     the wheel's motion blur counted (none is a run that did not reach what it measures).
//
// The rounds run on the test fakes, so no server is needed. Exits 1 when a target is missed or a
// screen, the wheel or its spin was not reached.
#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <memory>
#include <vector>

#include "BareStage.h"
#include "BenchReport.h"
#include "ShellFixture.h"
#include "app/ui/TerminalWindow.h"
#include "games/wheel/WheelGame.h"
#include "games/wheel/ui/TurningArtworkItem.h"
#include "games/wheel/ui/WheelItem.h"
#include "ui/ArtworkCache.h"
#include "ui/Stage.h"

using namespace velmora;
using namespace velmora::test;
using namespace velmora::bench;

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kProfileRepaints = 1000;

// Counts the paints of a viewport and the pixels they cover.
class PaintCounter : public QObject {
public:
    int paints = 0;
    qint64 pixels = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += qint64(r.width()) * r.height();
        }
        return false;
    }
};

// A terminal window over a shell on the test fakes, on one screen with stakes on the board.
struct Terminal {
    ShellFixture f;
    TerminalWindow window{*f.shell, f.presentations(), Stage::Mode::Windowed};

    explicit Terminal(Screen screen) {
        f.toLobby();
        if (screen != Screen::Lobby) {
            f.toGame(screen, 20);
            const int positions = int(f.board(screen).positions().size());
            for (int n = 0; n < positions; ++n)
                f.place(screen, n, 1 + n % 4);
        }
        window.stage().resize(1366, 768);
        window.stage().show();
    }
    bool reached(Screen screen) const { return f.shell->currentScreen() == screen; }
    QWidget* viewport() { return window.stage().viewport(); }
};

void warm(QWidget* viewport) {
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        viewport->repaint();
    }
}

void timeRepaints(QWidget* viewport, int count, std::vector<double>& into) {
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        viewport->repaint();
        into.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
}

// Full repaints of both, in alternating blocks.
void timeBoth(QWidget* bare, QWidget* terminal, std::vector<double>& bareMs,
              std::vector<double>& terminalMs) {
    for (int block = 0; block < 10; ++block) {
        timeRepaints(bare, 30, bareMs);
        timeRepaints(terminal, 30, terminalMs);
    }
}

QString screenName(Screen screen) {
    switch (screen) {
        case Screen::WheelGame:
            return QStringLiteral("wheel");
        case Screen::HorseRaceGame:
            return QStringLiteral("horse race");
        case Screen::ReelGame:
            return QStringLiteral("reel");
        case Screen::Lobby:
            return QStringLiteral("lobby");
        case Screen::Login:
            break;
    }
    return QStringLiteral("login");
}

struct FrameRun {
    std::vector<double> ms;
    qint64 cpuNs = 0;
    qint64 pixels = 0;
    int unpainted = 0;
    int missed() const {
        return int(std::count_if(ms.begin(), ms.end(), [](double m) { return m > kFrameMs; }));
    }
};

// One display frame: the step, then events until its repaint is done.
template <typename Step>
double timedFrame(Step step, PaintCounter& counter, FrameRun& run, bool mustPaint) {
    const int before = counter.paints;
    QElapsedTimer clock;
    clock.start();
    step();
    for (int i = 0; i < 10 && counter.paints == before; ++i)
        QApplication::processEvents();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (mustPaint && counter.paints == before)
        ++run.unpainted;
    run.ms.push_back(ms);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // For a profiler (perf stat, callgrind --toggle-collect=QGraphicsView::paintEvent*): --profile
    // SCREEN only repaints that screen (bare, lobby, wheel, horse race, reel) and measures nothing.
    const QStringList args = QCoreApplication::arguments();
    const qsizetype profileAt = args.indexOf(QStringLiteral("--profile"));
    if (profileAt > 0 && profileAt + 1 < args.size()) {
        const QString which = args.at(profileAt + 1);
        if (which == QLatin1String("bare")) {
            BareStage bare;
            bare.view().resize(1366, 768);
            bare.view().show();
            warm(bare.view().viewport());
            for (int i = 0; i < kProfileRepaints; ++i)
                bare.view().viewport()->repaint();
            return 0;
        }
        for (Screen screen :
             {Screen::Lobby, Screen::WheelGame, Screen::HorseRaceGame, Screen::ReelGame}) {
            if (screenName(screen) != which)
                continue;
            Terminal terminal(screen);
            warm(terminal.viewport());
            for (int i = 0; i < kProfileRepaints; ++i)
                terminal.viewport()->repaint();
            return terminal.reached(screen) ? 0 : 1;
        }
        return 2;
    }
    Report report(QStringLiteral("paint"));

    BareStage bare;
    bare.view().resize(1366, 768);
    bare.view().show();
    QWidget* bareViewport = bare.view().viewport();
    warm(bareViewport);

    std::vector<double> bareAll;
    Spread wheelStill;
    for (Screen screen :
         {Screen::Lobby, Screen::WheelGame, Screen::HorseRaceGame, Screen::ReelGame}) {
        Terminal terminal(screen);
        if (!terminal.reached(screen)) {
            report.fail(screenName(screen) + QStringLiteral(" screen not reached"));
            continue;
        }
        warm(terminal.viewport());
        std::vector<double> bareMs, terminalMs;
        timeBoth(bareViewport, terminal.viewport(), bareMs, terminalMs);
        bareAll.insert(bareAll.end(), bareMs.begin(), bareMs.end());
        const Spread b = spreadOf(bareMs);
        const Spread t = spreadOf(terminalMs);
        if (screen == Screen::WheelGame)
            wheelStill = t;
        const QString name = screenName(screen) + QStringLiteral(" full repaint median");
        if (screen == Screen::Lobby)
            report.note(name, t.median, QStringLiteral("ms"));
        else
            report.ratio(name, t.median, b.median, 1.5, QStringLiteral("ms"));
    }
    const Spread bareFull = spreadOf(bareAll);
    report.note(QStringLiteral("artwork cache after every screen"),
                ArtworkCache::shared().kilobytes() / 1024.0, QStringLiteral("MB"));

    // The bare program's turning picture: the plain way to turn a wheel, a frame a step.
    PaintCounter bareCounter;
    bareViewport->installEventFilter(&bareCounter);
    FrameRun bareSpin;
    {
        const qint64 pixels = bareCounter.pixels;
        const qint64 cpu = processCpuNs();
        for (int frame = 1; frame <= 900; ++frame) {
            timedFrame([&] { bare.wheel().setRotation(frame * 7.3); }, bareCounter, bareSpin, true);
        }
        bareSpin.cpuNs = processCpuNs() - cpu;
        bareSpin.pixels = bareCounter.pixels - pixels;
    }

    Terminal terminal(Screen::WheelGame);
    wheel::WheelGame& game = terminal.f.presentations().wheel();
    wheel::WheelItem* wheelItem = nullptr;
    for (QGraphicsItem* item : terminal.window.stage().stageScene()->items()) {
        if (auto* found = dynamic_cast<wheel::WheelItem*>(item))
            wheelItem = found;
    }
    if (!terminal.reached(Screen::WheelGame) || !wheelItem) {
        report.fail(QStringLiteral("no wheel on the stage"));
        return report.exitCode();
    }
    PaintCounter counter;
    terminal.viewport()->installEventFilter(&counter);
    warm(terminal.viewport());

    FrameRun spin;
    FrameRun spinOnly;
    qint64 frame = 0;
    const auto step = [&] { terminal.f.fakes.frames.frame(Millis(++frame * 1000 / 60)); };
    const qint64 pixels = counter.pixels;
    const int blurredBefore = wheelItem->face()->blurredPaints();
    const qint64 cpu = processCpuNs();
    int spins = 0;
    for (int round = 0; round < 5; ++round) {
        wheel::WheelDrawResult result;
        result.winNumber = (round * 7) % 10;
        result.bonus = round % 2 ? 3 : 1;
        game.spin().startSpin(result);
        QApplication::processEvents();
        if (game.spin().isSpinning())
            ++spins;
        while (game.spin().isSpinning())
            spinOnly.ms.push_back(timedFrame(step, counter, spin, true));
        // The stop's own animations: the centre result's pop, the glow, the highlight's flashes.
        for (int i = 0; i < 180; ++i)
            timedFrame(step, counter, spin, false);
        game.spin().resetDisplays();
        game.spin().hideResultDisplays();
        QApplication::processEvents();
    }
    spin.cpuNs = processCpuNs() - cpu;
    spin.pixels = counter.pixels - pixels;
    const int blurred = wheelItem->face()->blurredPaints() - blurredBefore;

    if (spins != 5)
        report.fail(QStringLiteral("the wheel turned in %1 of 5 spins").arg(spins));
    if (spin.unpainted > int(spinOnly.ms.size()) / 20)
        report.fail(QStringLiteral("%1 spin frames without a repaint").arg(spin.unpainted));

    const Spread frames = spreadOf(spin.ms);
    report.note(QStringLiteral("bare full repaint p99"), bareFull.p99, QStringLiteral("ms"));
    report.ratio(QStringLiteral("spin frame p99 (with the stop)"), frames.p99, bareFull.p99, 1.5,
                 QStringLiteral("ms"));
    report.note(QStringLiteral("spin frame median (with the stop)"), frames.median,
                QStringLiteral("ms"));
    // The spin's fast part draws the wheel's motion blur; beside the still wheel screen's own full
    // repaint in the same run.
    if (blurred == 0)
        report.fail(QStringLiteral("no spin frame drew the motion blur"));
    report.note(QStringLiteral("spin frames with the motion blur"), blurred,
                QStringLiteral("frames"));
    report.ratio(QStringLiteral("spin frame p99 beside the still wheel screen's"), frames.p99,
                 wheelStill.p99, 1.5, QStringLiteral("ms"));
    // Frames over 60 Hz: none is the aim; the bare program's own misses in the same run are the
    // allowance the machine's load takes.
    report.note(QStringLiteral("bare spin frames over 16.7 ms"), bareSpin.missed(),
                QStringLiteral("frames"));
    report.atMost(QStringLiteral("spin frames over 16.7 ms of ") + QString::number(spin.ms.size()),
                  spin.missed(), bareSpin.missed(), QStringLiteral("frames"));
    const double barePerPixel =
        double(bareSpin.cpuNs) / double(std::max<qint64>(1, bareSpin.pixels));
    const double perPixel = double(spin.cpuNs) / double(std::max<qint64>(1, spin.pixels));
    report.ratio(QStringLiteral("spin CPU per repainted pixel"), perPixel, barePerPixel, 2.0,
                 QStringLiteral("ns/px"));
    report.note(QStringLiteral("spin repainted per frame"),
                double(spin.pixels) / double(std::max<size_t>(1, spin.ms.size())) / 1000.0,
                QStringLiteral("kpx"));
    report.note(QStringLiteral("spin CPU per frame"),
                double(spin.cpuNs) / 1e6 / double(std::max<size_t>(1, spin.ms.size())),
                QStringLiteral("ms"));
    return report.exitCode();
}
