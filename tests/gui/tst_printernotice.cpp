/*
 * Drives the terminal's window to a game screen and checks that a printer fault is told there
 * after a bet, stays uncovered, and goes once printing works again. drawnNotice() reduces what the
 * screen shows to one string, so a single comparison tells a hidden notice from a missing or
 * covered one. The first test uses the fixture's fake printer on three games, the second a CUPS
 * queue on the wheel. Both set the fault before the bet is placed, and later move the fake
 * scheduler on by one recheck interval.
 */
#include <QApplication>

#include "CupsTestQueue.h"
#include "GuiTestSupport.h"
#include "ShellFixture.h"
#include "app/ui/GameShellView.h"
#include "app/ui/TerminalWindow.h"
#include "engine/GameRound.h"
#include "engine/ui/PrinterNoticeItem.h"
#include "platform/qt/QtPrintService.h"
#include "tickets/PrinterNotice.h"
#include "tickets/TicketPrinter.h"
#include "ui/Theme.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The printer notice as the game screen shown draws it: visible, with its text, and the item
// at the top of the scene over its middle (no pop-up or page covers it).
QString drawnNotice(TerminalWindow& window) {
    auto* shellView = qobject_cast<GameShellView*>(window.currentView());
    // Failures come back as marked texts, not as an empty string: empty means a hidden notice and
    // would pass the checks that expect none.
    if (!shellView)
        return QStringLiteral("<no game screen>");
    auto* item = findItem<PrinterNoticeItem>(shellView, QStringLiteral("printerNotice"));
    if (!item)
        return QStringLiteral("<no notice item>");
    if (!item->isVisible())
        return QString();
    const QPointF middle = item->mapToScene(item->boundingRect().center());
    // items() lists the topmost item first. A direct child of the notice counts as the notice,
    // since its middle can be covered by its own parts.
    const QList<QGraphicsItem*> above = window.stage().scene()->items(middle);
    if (above.isEmpty() || (above.first() != item && above.first()->parentItem() != item))
        return QStringLiteral("<covered>");
    return item->text();
}

}  // namespace

class TestPrinterNotice : public QObject {
    Q_OBJECT

private slots:
    void everyGameScreenDrawsIt_data();
    void everyGameScreenDrawsIt();
    void wheelScreenShowsARealQueuesFault_data();
    void wheelScreenShowsARealQueuesFault();
};

void TestPrinterNotice::everyGameScreenDrawsIt_data() {
    QTest::addColumn<Screen>("game");
    QTest::newRow("wheel") << Screen::WheelGame;
    QTest::newRow("horse race") << Screen::HorseRaceGame;
    QTest::newRow("reel") << Screen::ReelGame;
}

void TestPrinterNotice::everyGameScreenDrawsIt() {
    QFETCH(Screen, game);
    ShellFixture f;
    TerminalWindow window(*f.shell, f.presentations(), Stage::Mode::Windowed);
    window.stage().show();
    f.toLobby();
    f.toGame(game, 20);
    QCOMPARE(drawnNotice(window), QString());

    f.fakes.printer.status.state = PrintQueueStatus::State::Stopped;
    f.place(game, 3);
    f.board(game).betCommand().press();
    f.replyTo(QStringLiteral("/game/playbet"), ticketReply(QStringLiteral("T-7")));
    QCOMPARE(drawnNotice(window), TicketPrinter::stoppedNotice());

    // Pop-ups of the game open over the centre, never over the header's notice.
    f.round(game).winPopupAmount().setText(QStringLiteral("150"));
    f.round(game).winPopup().show();
    f.round(game).messages().lowBalancePopup.show();
    QApplication::processEvents();
    QCOMPARE(drawnNotice(window), TicketPrinter::stoppedNotice());

    // Painted in the warning colour where it stands.
    const QImage image = grabStage(window.stage(), QStringLiteral("printer-notice"));
    auto* item = findItem<PrinterNoticeItem>(window.currentView(), QStringLiteral("printerNotice"));
    // Scene coordinates serve as pixel positions below, which needs an image of one pixel per
    // scene unit. bottom() and right() lie inside a QRect, hence the <= in the loops.
    const QRect area = item->mapRectToScene(item->boundingRect()).toRect();
    int amber = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The condition adds 0 or 1 per pixel. Each channel may be off by up to 23, which
            // leaves room for blended text edges.
            amber += qAbs(c.red() - theme::warning().red()) < 24 &&
                     qAbs(c.green() - theme::warning().green()) < 24 &&
                     qAbs(c.blue() - theme::warning().blue()) < 24;
        }
    }
    QVERIFY2(amber > 100, qPrintable(QString::number(amber)));

    f.fakes.printer.status.state = PrintQueueStatus::State::Ready;
    f.fakes.scheduler.advance(PrinterNotice::kRecheckInterval);
    QCOMPARE(drawnNotice(window), QString());
}

void TestPrinterNotice::wheelScreenShowsARealQueuesFault_data() {
    QTest::addColumn<bool>("rejecting");  // or stopped
    QTest::newRow("queue refusing jobs") << true;
    QTest::newRow("stopped queue") << false;
}

// The real print path against the test run's CUPS, on a queue of this test's own.
void TestPrinterNotice::wheelScreenShowsARealQueuesFault() {
    QFETCH(bool, rejecting);
    // The order of these declarations matters. They are destroyed in reverse, so the window goes
    // before the shell it shows, and the service outlives the fixture that holds its address.
    CupsTestQueue queue;
    VELMORA_REQUIRE_CUPS_QUEUE(queue);
    QtPrintService service(queue.name(), QString());
    ShellFixture f(&service);
    TerminalWindow window(*f.shell, f.presentations(), Stage::Mode::Windowed);
    window.stage().show();
    f.toLobby();
    f.toGame(Screen::WheelGame, 20);
    QVERIFY(rejecting ? queue.reject() : queue.stop());

    f.place(Screen::WheelGame, 3);
    f.board(Screen::WheelGame).betCommand().press();
    f.replyTo(QStringLiteral("/game/playbet"), ticketReply(QStringLiteral("T-8")));
    QCOMPARE(f.round(Screen::WheelGame).messages().banner.state(), BannerState::BetAccepted);
    QCOMPARE(drawnNotice(window),
             rejecting ? TicketPrinter::refusingNotice() : TicketPrinter::stoppedNotice());
    // CUPS would print a waiting job as soon as the queue resumes, so the failed print must leave
    // none behind.
    QCOMPARE(queue.pendingJobs(), QString());

    // Recovered: the notice goes at the next check, with no print in between.
    QVERIFY(rejecting ? queue.accept() : queue.resume());
    f.fakes.scheduler.advance(PrinterNotice::kRecheckInterval);
    QCOMPARE(drawnNotice(window), QString());
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
VELMORA_GUI_TEST_MAIN(TestPrinterNotice)
#include "tst_printernotice.moc"
