// Resident memory of the terminal on the wheel screen over 100 whole rounds. The terminal's window
// shows the wheel screen and paints every frame; the rounds run on the test fakes in virtual time,
// compressed: each round's clock jumps through its quiet seconds a second at a time, the spin's
// 181 frames run at 60 Hz and the rest, the win pop-up and the strip's slide at ten frames a
// second, each frame painted. Frame times wander as a real display's do (a seeded jitter of a few
// milliseconds), so an animated item meets new sizes from round to round as it would in a shop.
// Every round buys a ticket on all ten numbers (printed to the fake printer) and wins. Compares the
// resident size after the first tenth of the rounds (at least 5) with the end: exits 1 on growth
// over 1 MB, or when a round did not turn the wheel or open betting again. Run under Xvfb or
// QT_QPA_PLATFORM=offscreen. ROUNDS=N (default 100, at least 20).

#include <malloc.h>
#include <QAbstractAnimation>
#include <QApplication>
#include <QFile>
#include <QGraphicsObject>
#include <QRandomGenerator>
#include <QTextStream>

#include "BenchReport.h"

#include "ShellFixture.h"
#include "app/ui/TerminalWindow.h"
#include "games/wheel/WheelGame.h"
#include "ui/Stage.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// VmRSS of /proc/self/status, in kB. With trimmed, the heap's free pages go back to the system
// first, so what remains is memory in use rather than the allocator's spare room.
qint64 residentKb(bool trimmed = false) {
    if (trimmed)
        malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The fakes record every request, print and sound; a real terminal keeps none of them, so
    // each round ends by emptying those records.
    ShellFixture f;
    wheel::WheelGame& game = f.presentations().wheel();
    TerminalWindow window(*f.shell, f.presentations(), Stage::Mode::Windowed);
    window.stage().resize(1366, 768);
    window.stage().show();
    f.toLobby();
    f.toGame(Screen::WheelGame, 20);
    GameRound& round = f.round(Screen::WheelGame);
    BettingBoard& board = round.board();

    QTextStream out(stdout);
    bench::Report report(QStringLiteral("rounds"));
    QRandomGenerator jitter(13);
    // Outside a running event loop objects released with deleteLater() (a finished fade) stay
    // until deferred deletions are sent; the terminal's own loop sends them as it goes.
    const auto settle = [] {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    qint64 frameTime = 0;
    // Time and frames together, each frame painted: at 60 Hz through the spin, ten a second
    // through the calmer animations around it (their states follow the frame time, not a count).
    const auto frames = [&](int count, qint64 stepMs = 0) {
        for (int i = 0; i < count; ++i) {
            const qint64 next = frameTime + (stepMs > 0 ? stepMs : 16) + jitter.bounded(4);
            f.fakes.scheduler.advance(Millis(next - frameTime));
            frameTime = next;
            f.fakes.frames.frame(Millis(frameTime));
            settle();
        }
    };
    const auto seconds = [&](int count) {
        for (int i = 0; i < count; ++i) {
            f.fakes.scheduler.advance(Millis(1000));
            frameTime += 1000;
            settle();
        }
    };

    qint64 at1 = 0;
    qint64 atSettled = 0;
    int bought = 0;
    int requests = 0;
    int won = 0;
    const int rounds = qEnvironmentVariableIsSet("ROUNDS")
                           ? std::max(20, qEnvironmentVariableIntValue("ROUNDS"))
                           : 100;
    // The first rounds fill the caches every round needs; growth counts from here.
    const int settled = std::max(5, rounds / 10);
    qint64 trimmedSettled = 0;
    // NO_TICKETS=1: rounds without a purchase, to tell the ticket's share of any growth.
    const bool buy = !qEnvironmentVariableIsSet("NO_TICKETS");
    for (int n = 1; n <= rounds; ++n) {
        if (buy && round.isBettingOpen() && round.timeRemaining() > 12) {
            board.group(0).press();
            board.group(1).press();
            board.betCommand().press();
            frames(2);
            f.replyTo(QStringLiteral("/game/playbet"),
                      ticketReply(QStringLiteral("T-") + QString::number(n), 5000));
            frames(5, 100);
            ++bought;
        }
        f.runTo(Screen::WheelGame, 6);
        seconds(1);  // the fetch at 5 s
        f.replyTo(QStringLiteral("/game/drawbet"),
                  drawReply(Screen::WheelGame, n % 10, 90, 5000 + n, n % 4 == 0 ? 3 : 1));
        seconds(4);
        for (int i = 0; i < 30 && !game.spin().isSpinning(); ++i)
            frames(1, 100);  // to the round's end
        if (!game.spin().isSpinning()) {
            report.fail(QStringLiteral("round %1: the wheel did not turn").arg(n));
            return report.exitCode();
        }
        while (game.spin().isSpinning())
            frames(1);
        frames(25, 100);  // the rest before the win, the strip's slide
        if (round.winPopup().isShown())
            ++won;
        frames(45, 100);  // the pop-up, then the board opens again
        if (!round.isBettingOpen()) {
            report.fail(QStringLiteral("round %1: betting did not open again").arg(n));
            return report.exitCode();
        }
        requests += f.fakes.transport.count();
        f.fakes.transport.clear();
        f.fakes.printer.jobs.clear();
        f.fakes.sounds.plays.clear();
        if (n == 1)
            at1 = residentKb();
        if (n == settled) {
            atSettled = residentKb();
            trimmedSettled = residentKb(true);
        }
    }
    const qint64 at100 = residentKb();
    // Animations still held by the stage's items: a fade that never ends keeps its object.
    int animations = 0;
    const QList<QGraphicsItem*> items = window.stage().stageScene()->items();
    for (QGraphicsItem* item : items) {
        if (QGraphicsObject* object = item->toGraphicsObject())
            animations +=
                int(object->findChildren<QAbstractAnimation*>(Qt::FindDirectChildrenOnly).size());
    }
    const qint64 trimmed100 = residentKb(true);
    out << rounds << " rounds (" << bought << " tickets, " << won << " win pop-ups), " << requests
        << " requests; " << animations << " animations held by items\n";
    out << "with the heap's free pages returned: after round " << settled << ": "
        << trimmedSettled / 1024.0 << " MB, at the end: " << trimmed100 / 1024.0 << " MB\n";
    if (bought == 0 || won == 0)
        report.fail(QStringLiteral("no ticket bought or no win shown"));
    if (at1 < 0 || atSettled < 0 || at100 < 0)
        report.fail(QStringLiteral("the resident size could not be read"));
    report.note(QStringLiteral("resident after round 1"), at1 / 1024.0, QStringLiteral("MB"));
    report.note(QStringLiteral("resident after round %1").arg(settled), atSettled / 1024.0,
                QStringLiteral("MB"));
    report.atMost(QStringLiteral("resident after %1 rounds").arg(rounds), at100 / 1024.0, 80,
                  QStringLiteral("MB"));
    report.atMost(QStringLiteral("growth from round %1 to %2").arg(settled).arg(rounds),
                  (at100 - atSettled) / 1024.0, 1.0, QStringLiteral("MB"));
    return report.exitCode();
}
