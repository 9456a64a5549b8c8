// The all-games report of a month as the terminal prints it: the print-out laid out from the kept
// report and sent through the ticket printer over the Qt print service in PDF-folder mode, against
// a plain PDF writer painting the same drawing into a file, in alternating runs of one process.
// Prints medians and 99th percentiles; exits 1 when the print path's median is over 50 ms, or a
// report was not written.
//   bench_report_print [RUNS]
#include <QApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include "PrintPathBench.h"
#include "platform/qt/QtPrintService.h"
#include "tickets/ReportLayout.h"
#include "tickets/TicketPrinter.h"

using namespace velmora;
using namespace velmora::bench;

namespace {

// A month of three games: thirty days of takings, as the server totals them per game.
GamesReport monthReport() {
    GamesReport report;
    report.fromDate = QStringLiteral("01-03-2026");
    report.toDate = QStringLiteral("30-03-2026");
    const QStringList names{QStringLiteral("Rotavo Pro"), QStringLiteral("Horse Race"),
                            QStringLiteral("Vantoli")};
    for (int g = 0; g < names.size(); ++g) {
        GameReportRow row;
        row.serial = g + 1;
        row.name = names.at(g).toUpper();
        row.shortCode = ReportLayout::shortNameOf(names.at(g));
        for (int day = 0; day < 30; ++day) {
            const Points sold = Points::fromHundredths(123456 + 997 * day * (g + 1));
            const Points won = Points::fromHundredths(61728 + 513 * day * (g + 1));
            row.play += sold;
            row.win += won;
            row.cash += sold - Points::fromHundredths(40000);
            row.commission += Points::fromHundredths(sold.hundredths() * 5 / 100);
        }
        row.ntp = row.play - row.win - row.commission;
        report.totals.play += row.play;
        report.totals.win += row.win;
        report.totals.cash += row.cash;
        report.totals.commission += row.commission;
        report.totals.ntp += row.ntp;
        report.rows.append(row);
    }
    return report;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.print.info=false"));
    const int runs = argc > 1 ? std::max(10, atoi(argv[1])) : 200;
    Report report(QStringLiteral("report"));
    QTemporaryDir folder;
    const QString reports = folder.filePath(QStringLiteral("reports"));
    const QString plain = folder.filePath(QStringLiteral("plain"));

    QtPrintService service(QString(), reports);
    TicketPrinter printer(service);
    const GamesReport month = monthReport();

    const PrintPathBench bench{
        QStringLiteral("report"),
        QStringLiteral("report print path p99"),
        QStringLiteral("all-games report print median"),
        50.0,
        [&](int) {
            return printer.printDrawing(
                ReportLayout::allGamesReport(QStringLiteral("operator1"), month));
        },
        [&](int) { return ReportLayout::allGamesReport(QStringLiteral("operator1"), month); }};
    return runPrintPathBench(report, bench, runs, reports, plain);
}
