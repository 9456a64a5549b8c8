// Frame time of the horse race in the terminal's window at 1366 x 768 with software rendering:
// every display frame of three races as the terminal paints them (the frame's clock and scoreboard
// steps, then the repaint of what changed), from the gates' opening through the finish and the
// photo to the race's end, against a full-stage repaint of a second terminal window that stands
// with its race at the gates. The two alternate in blocks of 30 frames in the same run, so that
// the machine's load falls on both; a race frame over one 60 Hz period is set beside the still
// window's misses in its block. Before those, with the first window alone, the CPU time and
// resident memory over 100 whole races (RACES=N for fewer). RESULT lines for scripts/bench; exits 1
// when the p99 ratio is above 1.5, a frame is missed that the reference's misses in its block do
// not explain, the memory reaches 80 MB or grows by 1 MB or more from race 10 to the last, or the
// race was not reached. Run under Xvfb or QT_QPA_PLATFORM=offscreen; the rounds run on the test
// fakes, so no server is needed.

#include <malloc.h>
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

#include "BenchReport.h"
#include "FrameTiming.h"
#include "ShellFixture.h"
#include "app/ui/TerminalWindow.h"
#include "games/horserace/HorseRace.h"
#include "ui/Stage.h"

using namespace velmora;
using namespace velmora::test;
using namespace velmora::horserace;
using namespace velmora::bench;

namespace {

constexpr Screen kHorse = Screen::HorseRaceGame;

qint64 trimmedResidentKb() {
    malloc_trim(0);  // what the allocator merely keeps for later is no growth
    return residentKb();
}

// A result with a field that spreads out and bunches up again.
QJsonObject raceResult(int n) {
    QJsonObject reply = drawReply(kHorse, n % 12, 60, 5000 + n, n % 3 == 0 ? 2 : 1);
    QJsonArray course;
    for (int i = 0; i < 12; ++i) {
        const int k = (i * 7 + n) % 12;
        course.append(QJsonArray{940 - 11 * k, 760 - (k * 37) % 90, 560 - (k * 53) % 120,
                                 380 - (k * 29) % 100, 240 - (k * 41) % 110 + 20});
    }
    reply.insert(QStringLiteral("horserace_position"), course);
    return reply;
}

void settle() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A terminal window over a shell on the test fakes, on the horse-race screen.
struct RaceTerminal {
    ShellFixture f;
    HorseRace& race = f.presentations().horseRace();
    TerminalWindow window{*f.shell, f.presentations(), Stage::Mode::Windowed};
    Stage& stage = window.stage();
    GameRound* round = nullptr;
    PaintCounter counter;
    qint64 frameTime = 0;
    int frameIndex = 0;

    RaceTerminal() {
        stage.resize(1366, 768);
        stage.show();
        f.toLobby();
        f.toGame(kHorse, 20);
        round = &f.round(kHorse);
        stage.viewport()->installEventFilter(&counter);
    }
    bool reached() const { return f.shell->currentScreen() == kHorse; }

    // One display frame: the clock's share of time (the scoreboard's 10 ms steps), the frame, and
    // the repaint it causes; timed from the frame's start to its paint.
    FrameSample frame() {
        ++frameIndex;
        const qint64 next = frameIndex * 1000 / 60;
        return timeFrame(
            [&] {
                f.fakes.scheduler.advance(Millis(next - frameTime));
                frameTime = next;
                f.fakes.frames.frame(Millis(frameTime));
            },
            counter);
    }
    // One round from the board to the race's intro, with a ticket on every horse.
    void toTheRace(int n) {
        if (round->isBettingOpen() && round->timeRemaining() > 12) {
            round->board().group(0).press();
            round->board().group(1).press();
            round->board().betCommand().press();
            f.replyTo(QStringLiteral("/game/playbet"),
                      ticketReply(QStringLiteral("T-") + QString::number(n), 5000));
        }
        f.runTo(kHorse, 5);
        f.replyTo(QStringLiteral("/game/drawbet"), raceResult(n));
        f.runTo(kHorse, 1);
        f.fakes.scheduler.advance(Millis(1000));
        frameTime = f.fakes.scheduler.now().count();
        frameIndex = int(frameTime * 60 / 1000);
        settle();
    }
    // Through the intro to the gates' opening; false when the race never started.
    bool toTheGates() {
        for (int i = 0; i < 100000 && race.phase() != RacePhase::Running; ++i)
            frame();
        return race.phase() == RacePhase::Running;
    }
    void clearRecords() {
        f.fakes.transport.clear();
        f.fakes.printer.jobs.clear();
        f.fakes.sounds.plays.clear();
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Report report(QStringLiteral("horse race"));
    RaceTerminal terminal;
    terminal.toTheRace(1);
    if (!terminal.reached() || !terminal.toTheGates()) {
        report.fail(QStringLiteral("the race never started"));
        return report.exitCode();
    }
    HorseRace& race = terminal.race;
    GameRound& round = *terminal.round;

    // Memory over 100 races, with this window alone: frames at 60 Hz through each run, ten a
    // second around it.
    const int races =
        qEnvironmentVariableIntValue("RACES") > 0 ? qEnvironmentVariableIntValue("RACES") : 100;
    qint64 at10 = 0;
    const qint64 cpuBefore = processCpuNs();
    const qint64 wallBefore = wallNs();
    for (int n = 1; n <= races; ++n) {
        if (n > 1)
            terminal.toTheRace(n);
        while (race.phase() != RacePhase::ResultBoard)
            terminal.frame();
        while (!round.isBettingOpen()) {
            terminal.f.fakes.scheduler.advance(Millis(100));
            terminal.frameTime += 100;
            terminal.frameIndex = int(terminal.frameTime * 60 / 1000);
            terminal.f.fakes.frames.frame(Millis(terminal.frameTime));
            settle();
        }
        settle();
        terminal.clearRecords();
        if (n == 10)
            at10 = trimmedResidentKb();
    }
    const double cpuMs = double(processCpuNs() - cpuBefore) / 1e6;
    const double wallMs = double(wallNs() - wallBefore) / 1e6;
    const qint64 atEnd = trimmedResidentKb();

    // The frames, against the static reference: a second window with its race up, standing at
    // its gates. Three races with the fields of the first three (the field repeats every 12).
    RaceTerminal still;
    still.toTheRace(1);
    if (!still.reached() || !still.toTheGates()) {
        report.fail(QStringLiteral("the reference's race never started"));
        return report.exitCode();
    }
    settle();
    for (int i = 0; i < 20; ++i)
        still.stage.viewport()->repaint();  // warm the artwork cache
    const int first = (races / 12 + 1) * 12;
    AlternatingFrames frames(1);
    const auto stillBlock = [&] {
        for (int i = 0; i < frames.blockFrames(); ++i)
            frames.addReference(0, timeRepaint(still.stage.viewport()));
        frames.endBlock();
    };
    double snapshotMs = 0;
    qint64 racePixels = 0;
    for (int n = first + 1; n <= first + 3; ++n) {
        terminal.toTheRace(n);
        if (!terminal.toTheGates()) {
            report.fail(QStringLiteral("the race never started"));
            return report.exitCode();
        }
        const qint64 pixelsBefore = terminal.counter.pixels;
        const quint64 photosBefore = race.photosTaken();
        const int framesBefore = frames.size();
        while (race.phase() != RacePhase::ResultBoard) {
            const FrameSample sample = terminal.frame();
            if (race.photosTaken() != photosBefore && snapshotMs == 0)
                snapshotMs = sample.ms;
            if (frames.addMeasured(sample))
                stillBlock();
        }
        if (frames.blockFrames() > 0)
            stillBlock();
        racePixels +=
            (terminal.counter.pixels - pixelsBefore) / qint64(frames.size() - framesBefore);
        while (!round.isBettingOpen())
            terminal.frame();
        terminal.clearRecords();
    }
    const Spread a = spreadOf(frames.referenceMs(0));
    const Spread b = spreadOf(frames.measuredMs());
    report.note(QStringLiteral("static full-stage repaint median"), a.median, QStringLiteral("ms"));
    report.note(QStringLiteral("race frame median"), b.median, QStringLiteral("ms"));
    report.ratio(QStringLiteral("race frame p99"), b.p99, a.p99, 1.5, QStringLiteral("ms"));
    frames.reportMisses(report, QStringLiteral("race"));
    report.note(QStringLiteral("worst race frame"), b.worst, QStringLiteral("ms"));
    report.note(QStringLiteral("the photo's frame"), snapshotMs, QStringLiteral("ms"));
    report.note(QStringLiteral("repainted per race frame"), double(racePixels) / 3 / 1000.0,
                QStringLiteral("kpx"));

    // The races run on virtual time as fast as they paint: CPU per race, and its share of the
    // wall time those races took.
    report.note(
        QStringLiteral("CPU per race (") + QString::number(races) + QStringLiteral(" races)"),
        cpuMs / races, QStringLiteral("ms"));
    report.note(QStringLiteral("CPU over the races' wall time"), 100 * cpuMs / qMax(1.0, wallMs),
                QStringLiteral("%"));
    report.atMost(
        QStringLiteral("resident after ") + QString::number(races) + QStringLiteral(" races"),
        atEnd / 1024.0, 80, QStringLiteral("MB"));
    if (at10 < 0 || atEnd < 0)
        report.fail(QStringLiteral("the resident size could not be read"));
    report.atMost(QStringLiteral("resident growth from race 10"), (atEnd - at10) / 1024.0, 0.99,
                  QStringLiteral("MB"));
    return report.exitCode();
}
