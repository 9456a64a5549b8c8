// The ticket print path as the terminal runs it for a purchase: the ticket printer over the Qt
// print service in PDF-folder mode (queue check, job, page, the PDF file written and renamed),
// against a plain PDF writer painting the same drawing into a file, in alternating runs of one
// process. Prints medians and 95th percentiles; exits 1 when the print path's median is over
// 10 ms, or a ticket was not written.
//   bench_ticket_render [RUNS]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>

#include "BenchReport.h"
#include "base/GameProfile.h"
#include "platform/qt/QtPrintService.h"
#include "tickets/TicketLayout.h"
#include "tickets/TicketPrinter.h"

using namespace velmora;
using namespace velmora::bench;

namespace {

QJsonArray wheelBets() {
    QJsonArray bets;
    for (int i = 0; i < 10; ++i)
        bets.append(i % 3 == 0 ? 0 : 10 * (i + 1));
    return bets;
}

QJsonValue ticketId(int serial) {
    return QJsonValue(QStringLiteral("5TKT%1").arg(serial, 8, 10, QLatin1Char('0')));
}

const QJsonValue kDrawTime(QStringLiteral("2026-03-05 10:22:00"));
const QJsonValue kTicketTime(QStringLiteral("2026-03-05 10:20:31"));
const QJsonValue kTotal(QStringLiteral("150.00"));

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.print.info=false"));
    const int runs = argc > 1 ? std::max(10, atoi(argv[1])) : 200;
    Report report(QStringLiteral("ticket"));
    QTemporaryDir folder;
    const QString tickets = folder.filePath(QStringLiteral("tickets"));
    const QString plain = folder.filePath(QStringLiteral("plain"));
    QDir().mkpath(plain);

    QtPrintService service(QString(), tickets);
    TicketPrinter printer(service);
    const GameProfile& wheel = GameProfile::wheel();

    std::vector<double> printPath, writer;
    QElapsedTimer timer;
    for (int i = 0; i < runs + 5; ++i) {
        timer.start();
        const PrintOutcome outcome =
            printer.printPurchasedTicket(wheel, QStringLiteral("operator1"), 4711 + i, ticketId(i),
                                         wheelBets(), kDrawTime, kTicketTime, kTotal);
        const double printed = double(timer.nsecsElapsed()) / 1e6;
        if (!outcome.printed) {
            report.fail(QStringLiteral("a ticket did not print: ") + outcome.notice);
            return report.exitCode();
        }

        // The reference: the same drawing, laid out and painted by a plain PDF writer into a file.
        timer.start();
        {
            const Drawing drawing =
                TicketLayout::purchased(wheel, QStringLiteral("operator1"),
                                        QString::number(4711 + i), ticketId(i), wheelBets(),
                                        kDrawTime, kTicketTime, kTotal)
                    .value();
            QPdfWriter pdf(plain + QStringLiteral("/ticket-%1.pdf").arg(i));
            pdf.setResolution(1200);
            const QSizeF page(226, 400);
            pdf.setPageSize(QPageSize(page, QPageSize::Point));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
            QPainter painter(&pdf);
            paintDrawing(painter, pdf, drawing, 0, page);
        }
        const double written = double(timer.nsecsElapsed()) / 1e6;
        if (i < 5)
            continue;  // warm-up: fonts and caches
        printPath.push_back(printed);
        writer.push_back(written);
    }
    const int files = int(QDir(tickets).entryList({QStringLiteral("*.pdf")}, QDir::Files).size());
    if (files != runs + 5)
        report.fail(QStringLiteral("%1 ticket files written of %2").arg(files).arg(runs + 5));
    const Spread p = spreadOf(printPath);
    const Spread w = spreadOf(writer);
    report.note(QStringLiteral("plain PDF writer median"), w.median, QStringLiteral("ms"));
    report.note(QStringLiteral("print path p99"), p.p99, QStringLiteral("ms"));
    report.note(QStringLiteral("print path / plain writer"), p.median / std::max(1e-9, w.median),
                QStringLiteral("x"));
    report.atMost(QStringLiteral("ticket print path median"), p.median, 10.0, QStringLiteral("ms"));
    return report.exitCode();
}
