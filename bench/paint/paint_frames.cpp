// Paint cost of the terminal beside a bare Qt program of its shape (bench/common/BareStage), in one
// run, 1366 x 768, software rendering. Run under Xvfb (scripts/bench starts one).
//
//   - a full-stage repaint of every game screen against the bare program's full repaint, the two
//     timed in alternating blocks so a change in the machine's load falls on both;
//   - every display frame of five wheel spins with the stop's animations after each (the centre
//     result, the glow, the highlight's flashes), a frame timed from its step to the end of its
//     repaint. Each frame is followed by the references' frames, so all see the same load: a full
//     repaint of the bare program, a frame of its turning picture, and a full repaint of a still
//     wheel screen. The spin's p99 against the bare program's full repaint p99 and the still
//     screen's; frames over one 60 Hz period, set beside the references' misses in the same block;
//   - CPU time of the whole process per repainted pixel over the spin's frames against the bare
//     program's turning picture;
//   - the p99 of each part of the spin (blurred, sharp, the stop), with the frames that drew the
//     wheel's motion blur counted (none is a run that did not reach what it measures).
//
// The rounds run on the test fakes, so no server is needed. Exits 1 when a target is missed or a
// screen, the wheel or its spin was not reached.
#include <QApplication>
#include <QElapsedTimer>
#include <memory>
#include <vector>

#include "BareStage.h"
#include "BenchReport.h"
#include "FrameTiming.h"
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

// Where a frame of the spin falls: the fast turn with the motion blur, the slow sharp turn, or the
// stop's animations after the wheel rests.
enum class SpinPart { Blurred, Sharp, Stop };

struct SpinRun {
    explicit SpinRun(int references) : frames(references) {}
    AlternatingFrames frames;
    std::vector<SpinPart> parts;
    int spins = 0;
    int blurredPaints = 0;
};

// Five spins onto different numbers, each with 180 frames of the stop's animations after it. After
// each block of them, references(frames, run) adds as many frames of each reference and closes the
// block.
template <typename References>
SpinRun runSpins(Terminal& terminal, wheel::WheelItem& wheelItem, PaintCounter& counter,
                 int referenceCount, References references) {
    wheel::WheelGame& game = terminal.f.presentations().wheel();
    SpinRun run(referenceCount);
    const auto add = [&](const FrameSample& sample, SpinPart part) {
        run.parts.push_back(part);
        if (run.frames.addMeasured(sample))
            references(run.frames);
    };
    qint64 frame = 0;
    const auto step = [&] { terminal.f.fakes.frames.frame(Millis(++frame * 1000 / 60)); };
    const int blurredBefore = wheelItem.face()->blurredPaints();
    for (int round = 0; round < 5; ++round) {
        wheel::WheelDrawResult result;
        result.winNumber = (round * 7) % 10;
        result.bonus = round % 2 ? 3 : 1;
        game.spin().startSpin(result);
        QApplication::processEvents();
        if (game.spin().isSpinning())
            ++run.spins;
        while (game.spin().isSpinning()) {
            const SpinPart part =
                game.spin().motionBlur() > 0 ? SpinPart::Blurred : SpinPart::Sharp;
            add(timeFrame(step, counter), part);
        }
        // The stop's own animations: the centre result's pop, the glow, the highlight's flashes.
        for (int i = 0; i < 180; ++i) {
            FrameSample sample = timeFrame(step, counter);
            sample.painted = true;  // a frame of the stop may have nothing left to move
            add(sample, SpinPart::Stop);
        }
        game.spin().resetDisplays();
        game.spin().hideResultDisplays();
        QApplication::processEvents();
    }
    if (run.frames.blockFrames() > 0)
        references(run.frames);
    run.blurredPaints = wheelItem.face()->blurredPaints() - blurredBefore;
    return run;
}

std::vector<double> partMs(const SpinRun& run, SpinPart part) {
    const std::vector<double> all = run.frames.measuredMs();
    std::vector<double> ms;
    for (size_t i = 0; i < all.size(); ++i) {
        if (run.parts[i] == part)
            ms.push_back(all[i]);
    }
    return ms;
}

wheel::WheelItem* wheelOf(Terminal& terminal) {
    for (QGraphicsItem* item : terminal.window.stage().stageScene()->items()) {
        if (auto* found = dynamic_cast<wheel::WheelItem*>(item))
            return found;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // For a profiler (perf stat, callgrind --toggle-collect=QGraphicsView::paintEvent*): --profile
    // SCREEN only repaints that screen (bare, lobby, wheel, horse race, reel), or runs the wheel's
    // spins with their stops (spin), and measures nothing.
    const QStringList args = QCoreApplication::arguments();
    const qsizetype profileAt = args.indexOf(QStringLiteral("--profile"));
    if (profileAt > 0 && profileAt + 1 < args.size()) {
        const QString which = args.at(profileAt + 1);
        if (which == QLatin1String("spin")) {
            Terminal terminal(Screen::WheelGame);
            wheel::WheelItem* wheelItem = wheelOf(terminal);
            if (!terminal.reached(Screen::WheelGame) || !wheelItem)
                return 1;
            PaintCounter counter;
            terminal.viewport()->installEventFilter(&counter);
            warm(terminal.viewport());
            const SpinRun run = runSpins(terminal, *wheelItem, counter, 0,
                                         [](AlternatingFrames& frames) { frames.endBlock(); });
            return run.spins == 5 ? 0 : 1;
        }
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
        const Spread b = spreadOf(bareMs);
        const Spread t = spreadOf(terminalMs);
        const QString name = screenName(screen) + QStringLiteral(" full repaint median");
        if (screen == Screen::Lobby)
            report.note(name, t.median, QStringLiteral("ms"));
        else
            report.ratio(name, t.median, b.median, 1.5, QStringLiteral("ms"));
    }
    report.note(QStringLiteral("artwork cache after every screen"),
                ArtworkCache::shared().kilobytes() / 1024.0, QStringLiteral("MB"));

    // The spin in blocks, each followed by as many frames of each reference: full repaints of the
    // bare program (slot 0), frames of its turning picture (slot 1) and full repaints of a still
    // wheel screen (slot 2).
    Terminal still(Screen::WheelGame);
    Terminal terminal(Screen::WheelGame);
    wheel::WheelItem* wheelItem = wheelOf(terminal);
    if (!terminal.reached(Screen::WheelGame) || !still.reached(Screen::WheelGame) || !wheelItem) {
        report.fail(QStringLiteral("no wheel on the stage"));
        return report.exitCode();
    }
    warm(still.viewport());
    PaintCounter bareCounter;
    bareViewport->installEventFilter(&bareCounter);
    PaintCounter counter;
    terminal.viewport()->installEventFilter(&counter);
    warm(terminal.viewport());

    int bareFrame = 0;
    qint64 bareTurnPixels = 0;
    const auto references = [&](AlternatingFrames& frames) {
        const int count = frames.blockFrames();
        for (int i = 0; i < count; ++i)
            frames.addReference(0, timeRepaint(bareViewport));
        for (int i = 0; i < count; ++i) {
            const qint64 pixels = bareCounter.pixels;
            ++bareFrame;
            frames.addReference(
                1, timeFrame([&] { bare.wheel().setRotation(bareFrame * 7.3); }, bareCounter));
            bareTurnPixels += bareCounter.pixels - pixels;
        }
        for (int i = 0; i < count; ++i)
            frames.addReference(2, timeRepaint(still.viewport()));
        frames.endBlock();
    };
    const qint64 pixels = counter.pixels;
    const SpinRun run = runSpins(terminal, *wheelItem, counter, 3, references);
    const qint64 spinPixels = counter.pixels - pixels;
    const AlternatingFrames& frames = run.frames;

    if (run.spins != 5)
        report.fail(QStringLiteral("the wheel turned in %1 of 5 spins").arg(run.spins));
    const int turning =
        int(partMs(run, SpinPart::Blurred).size() + partMs(run, SpinPart::Sharp).size());
    if (frames.unpainted() > turning / 20)
        report.fail(QStringLiteral("%1 spin frames without a repaint").arg(frames.unpainted()));

    const Spread spin = spreadOf(frames.measuredMs());
    const Spread bareRepaint = spreadOf(frames.referenceMs(0));
    const Spread stillRepaint = spreadOf(frames.referenceMs(2));
    report.note(QStringLiteral("bare full repaint p99, beside the spin"), bareRepaint.p99,
                QStringLiteral("ms"));
    report.ratio(QStringLiteral("spin frame p99 (with the stop)"), spin.p99, bareRepaint.p99, 1.5,
                 QStringLiteral("ms"));
    report.note(QStringLiteral("spin frame median (with the stop)"), spin.median,
                QStringLiteral("ms"));
    report.ratio(QStringLiteral("spin frame p99 beside the still wheel screen's"), spin.p99,
                 stillRepaint.p99, 1.5, QStringLiteral("ms"));
    // Where the frames cost: the fast turn draws the wheel's motion blur.
    if (run.blurredPaints == 0)
        report.fail(QStringLiteral("no spin frame drew the motion blur"));
    report.note(QStringLiteral("spin frames with the motion blur"), run.blurredPaints,
                QStringLiteral("frames"));
    const std::pair<SpinPart, QString> parts[] = {
        {SpinPart::Blurred, QStringLiteral("blurred turn")},
        {SpinPart::Sharp, QStringLiteral("sharp turn")},
        {SpinPart::Stop, QStringLiteral("stop")}};
    for (const auto& [part, name] : parts) {
        const Spread s = spreadOf(partMs(run, part));
        report.note(name + QStringLiteral(" frame median"), s.median, QStringLiteral("ms"));
        report.note(name + QStringLiteral(" frame p99 (%1 frames)").arg(s.count), s.p99,
                    QStringLiteral("ms"));
        report.note(name + QStringLiteral(" frame, worst"), s.worst, QStringLiteral("ms"));
    }
    // Frames over 60 Hz: none is the aim.
    frames.reportMisses(report, QStringLiteral("spin"));

    const double barePerPixel =
        double(frames.referenceCpuNs(1)) / double(std::max<qint64>(1, bareTurnPixels));
    const double perPixel =
        double(frames.measuredCpuNs()) / double(std::max<qint64>(1, spinPixels));
    report.ratio(QStringLiteral("spin CPU per repainted pixel"), perPixel, barePerPixel, 2.0,
                 QStringLiteral("ns/px"));
    report.note(QStringLiteral("spin repainted per frame"),
                double(spinPixels) / double(std::max(1, frames.size())) / 1000.0,
                QStringLiteral("kpx"));
    report.note(QStringLiteral("spin CPU per frame"),
                double(frames.measuredCpuNs()) / 1e6 / double(std::max(1, frames.size())),
                QStringLiteral("ms"));
    return report.exitCode();
}
