// The ticket print path as the terminal runs it for a purchase: the ticket printer over the Qt
// print service in PDF-folder mode (queue check, job, page, the PDF file written and renamed),
// against a plain PDF writer painting the same drawing into a file, in alternating runs of one
// process. Prints medians and 95th percentiles; exits 1 when the print path's median is over
// 10 ms, or a ticket was not written.
//   bench_ticket_render [RUNS]
#include <QApplication>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include "PrintPathBench.h"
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

    QtPrintService service(QString(), tickets);
    TicketPrinter printer(service);
    const GameProfile& wheel = GameProfile::wheel();

    const PrintPathBench bench{
        QStringLiteral("ticket"),
        QStringLiteral("print path p99"),
        QStringLiteral("ticket print path median"),
        10.0,
        [&](int i) {
            return printer.printPurchasedTicket(wheel, QStringLiteral("operator1"), 4711 + i,
                                                ticketId(i), wheelBets(), kDrawTime, kTicketTime,
                                                kTotal);
        },
        [&](int i) {
            return TicketLayout::purchased(wheel, QStringLiteral("operator1"),
                                           QString::number(4711 + i), ticketId(i), wheelBets(),
                                           kDrawTime, kTicketTime, kTotal)
                .value();
        }};
    return runPrintPathBench(report, bench, runs, tickets, plain);
}
