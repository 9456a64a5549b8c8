// Frame time of the horse race in the terminal's window at 1366 x 768 with software rendering:
// first the whole stage repainted at rest with the race on it, then every display frame of three
// races as the terminal paints them (the frame's clock and scoreboard steps, then the repaint of
// what changed), from the gates' opening through the finish and the photo to the race's end, in
// one run. Then the CPU time and resident memory over 100 whole races (RACES=N for fewer).
// RESULT lines for scripts/bench; exits 1 when the p99 ratio is above 1.5, a frame is missed, the
// memory reaches 80 MB or grows by 1 MB or more from race 10 to the last, or the race was not
// reached. Run under Xvfb or QT_QPA_PLATFORM=offscreen; the rounds run on the test fakes, so no
// server is needed.

#include <malloc.h>
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

#include "BenchReport.h"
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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Report report(QStringLiteral("horse race"));
    ShellFixture f;
    HorseRace& race = f.presentations().horseRace();
    TerminalWindow window(*f.shell, f.presentations(), Stage::Mode::Windowed);
    Stage& stage = window.stage();
    stage.resize(1366, 768);
    stage.show();
    f.toLobby();
    f.toGame(kHorse, 20);
    GameRound& round = f.round(kHorse);
    PaintCounter counter;
    stage.viewport()->installEventFilter(&counter);
    const auto settle = [] {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    qint64 frameTime = 0;
    int frameIndex = 0;
    // One display frame: the clock's share of time (the scoreboard's 10 ms steps), the frame, and
    // the repaint it causes; timed from the frame's start to its paint.
    const auto frame = [&]() {
        ++frameIndex;
        const qint64 next = frameIndex * 1000 / 60;
        const int paintsBefore = counter.paints;
        QElapsedTimer clock;
        clock.start();
        f.fakes.scheduler.advance(Millis(next - frameTime));
        frameTime = next;
        f.fakes.frames.frame(Millis(frameTime));
        for (int i = 0; i < 10 && counter.paints == paintsBefore; ++i)
            QApplication::processEvents();
        return double(clock.nsecsElapsed()) / 1e6;
    };
    // One round from the board to the race's intro, with a ticket on every horse.
    const auto toTheRace = [&](int n) {
        if (round.isBettingOpen() && round.timeRemaining() > 12) {
            round.board().group(0).press();
            round.board().group(1).press();
            round.board().betCommand().press();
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
    };
    const auto clearRecords = [&] {
        f.fakes.transport.clear();
        f.fakes.printer.jobs.clear();
        f.fakes.sounds.plays.clear();
    };

    // The static reference: the whole stage with the race up, at its gates.
    toTheRace(1);
    for (int i = 0; i < 100000 && race.phase() != RacePhase::Running; ++i)
        frame();
    if (race.phase() != RacePhase::Running) {
        report.fail(QStringLiteral("the race never started"));
        return report.exitCode();
    }
    settle();
    for (int i = 0; i < 20; ++i)
        stage.viewport()->repaint();  // warm the artwork cache
    std::vector<double> still;
    for (int i = 0; i < 300; ++i) {
        QElapsedTimer clock;
        clock.start();
        stage.viewport()->repaint();
        still.push_back(double(clock.nsecsElapsed()) / 1e6);
    }

    std::vector<double> racing;
    double snapshotMs = 0;
    int missed = 0;
    qint64 racePixels = 0;
    for (int n = 1; n <= 3; ++n) {
        if (n > 1) {
            toTheRace(n);
            while (race.phase() != RacePhase::Running)
                frame();
        }
        const qint64 pixelsBefore = counter.pixels;
        const quint64 photosBefore = race.photosTaken();
        const size_t framesBefore = racing.size();
        while (race.phase() != RacePhase::ResultBoard) {
            const double ms = frame();
            racing.push_back(ms);
            if (race.photosTaken() != photosBefore && snapshotMs == 0)
                snapshotMs = ms;
            if (ms > 1000.0 / 60.0)
                ++missed;
        }
        racePixels += (counter.pixels - pixelsBefore) / qint64(racing.size() - framesBefore);
        while (!round.isBettingOpen())
            frame();
        clearRecords();
    }
    const Spread a = spreadOf(still);
    const Spread b = spreadOf(racing);
    report.note(QStringLiteral("static full-stage repaint median"), a.median, QStringLiteral("ms"));
    report.note(QStringLiteral("race frame median"), b.median, QStringLiteral("ms"));
    report.ratio(QStringLiteral("race frame p99"), b.p99, a.p99, 1.5, QStringLiteral("ms"));
    report.atMost(QStringLiteral("race frames over 16.7 ms of ") + QString::number(racing.size()),
                  missed, 0, QStringLiteral("frames"));
    report.note(QStringLiteral("worst race frame"), b.worst, QStringLiteral("ms"));
    report.note(QStringLiteral("the photo's frame"), snapshotMs, QStringLiteral("ms"));
    report.note(QStringLiteral("repainted per race frame"), double(racePixels) / 3 / 1000.0,
                QStringLiteral("kpx"));

    // Memory over 100 races: frames at 60 Hz through each run, ten a second around it.
    const int races =
        qEnvironmentVariableIntValue("RACES") > 0 ? qEnvironmentVariableIntValue("RACES") : 100;
    qint64 at10 = 0;
    const qint64 cpuBefore = processCpuNs();
    const qint64 wallBefore = wallNs();
    for (int n = 4; n < 4 + races; ++n) {
        toTheRace(n);
        while (race.phase() != RacePhase::ResultBoard)
            frame();
        while (!round.isBettingOpen()) {
            f.fakes.scheduler.advance(Millis(100));
            frameTime += 100;
            frameIndex = int(frameTime * 60 / 1000);
            f.fakes.frames.frame(Millis(frameTime));
            settle();
        }
        settle();
        clearRecords();
        if (n == 4 + 9)
            at10 = trimmedResidentKb();
    }
    const double cpuMs = double(processCpuNs() - cpuBefore) / 1e6;
    const double wallMs = double(wallNs() - wallBefore) / 1e6;
    const qint64 atEnd = trimmedResidentKb();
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
    // A shrink counts as no growth.
    report.atMost(QStringLiteral("resident growth from race 10"),
                  std::max<qint64>(0, atEnd - at10) / 1024.0, 0.99, QStringLiteral("MB"));
    return report.exitCode();
}
