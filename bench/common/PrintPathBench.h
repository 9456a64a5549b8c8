#pragma once

// The print path against a plain PDF writer, in alternating runs of one process: what the ticket
// and the report benches share. Header-only, since only benches that link the platform use it.
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <functional>

#include "BenchReport.h"
#include "platform/Drawing.h"
#include "platform/qt/QtPrintService.h"
#include "tickets/TicketPrinter.h"

namespace velmora::bench {

struct PrintPathBench {
    QString what;       // "ticket", "report": names the files and the failures
    QString p99Figure;  // the table's figure names
    QString medianFigure;
    double medianTargetMs = 0;
    std::function<PrintOutcome(int run)> printThroughThePath;
    std::function<Drawing(int run)> drawing;  // the same drawing, for the plain writer
};

// Runs runs + 5 alternating rounds (the first five warm fonts and caches up), checks that every
// print-out was written into printFolder, and reports the spreads and the ratio.
inline int runPrintPathBench(Report& report, const PrintPathBench& bench, int runs,
                             const QString& printFolder, const QString& plainFolder) {
    QDir().mkpath(plainFolder);
    std::vector<double> printPath, writer;
    QElapsedTimer timer;
    for (int i = 0; i < runs + 5; ++i) {
        timer.start();
        const PrintOutcome outcome = bench.printThroughThePath(i);
        const double printed = double(timer.nsecsElapsed()) / 1e6;
        if (!outcome.printed) {
            report.fail(QStringLiteral("a %1 did not print: ").arg(bench.what) + outcome.notice);
            return report.exitCode();
        }

        // The reference: the same drawing, laid out and painted by a plain PDF writer into a file.
        timer.start();
        {
            const Drawing drawing = bench.drawing(i);
            QPdfWriter pdf(plainFolder + QStringLiteral("/%1-%2.pdf").arg(bench.what).arg(i));
            pdf.setResolution(1200);
            const QSizeF page(226, 400);
            pdf.setPageSize(QPageSize(page, QPageSize::Point));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
            QPainter painter(&pdf);
            paintDrawing(painter, pdf, drawing, 0, page);
        }
        const double written = double(timer.nsecsElapsed()) / 1e6;
        if (i < 5)
            continue;
        printPath.push_back(printed);
        writer.push_back(written);
    }
    const int files =
        int(QDir(printFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size());
    if (files != runs + 5)
        report.fail(
            QStringLiteral("%1 %2 files written of %3").arg(files).arg(bench.what).arg(runs + 5));
    const Spread p = spreadOf(printPath);
    const Spread w = spreadOf(writer);
    report.note(QStringLiteral("plain PDF writer median"), w.median, QStringLiteral("ms"));
    report.note(bench.p99Figure, p.p99, QStringLiteral("ms"));
    report.note(QStringLiteral("print path / plain writer"), p.median / std::max(1e-9, w.median),
                QStringLiteral("x"));
    report.atMost(bench.medianFigure, p.median, bench.medianTargetMs, QStringLiteral("ms"));
    return report.exitCode();
}

}  // namespace velmora::bench
