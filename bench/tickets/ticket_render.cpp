// Builds one purchased ticket drawing (layout and barcode) and paints it at printer resolution,
// many times; prints the median and the 95th percentile of each step in milliseconds.
#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>

#include "base/GameProfile.h"
#include "platform/qt/QtPrintService.h"
#include "tickets/TicketLayout.h"

using namespace velmora;

namespace {

// Picks an existing sample without interpolating: 300 values at 0.5 give sorted index 150. The
// clamp keeps p = 1 on the last element. The list must not be empty, which main() ensures with at
// least 10 runs.
double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, size_t(p * double(values.size()))));
}

// The serial changes the ticket number and ID from pass to pass: 7 gives 4718 and 5TKT00000007.
// The bets and times stay the same, so passes remain comparable.
Drawing buildTicket(int serial) {
    QJsonArray bets;
    // Every third stake is zero, giving 0, 20, 30, 0, 50, 60, 0, 80, 90, 0.
    for (int i = 0; i < 10; ++i)
        bets.append(i % 3 == 0 ? 0 : 10 * (i + 1));
    return TicketLayout::purchased(
               GameProfile::wheel(), QStringLiteral("operator1"), QString::number(4711 + serial),
               QJsonValue(QStringLiteral("5TKT%1").arg(serial, 8, 10, QLatin1Char('0'))), bets,
               QJsonValue(QStringLiteral("2026-03-05 10:22:00")),
               QJsonValue(QStringLiteral("2026-03-05 10:20:31")),
               QJsonValue(QStringLiteral("150.00")))
        .value();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // An argument that isn't a number parses as 0 and so becomes 10 runs.
    const int runs = argc > 1 ? std::max(10, atoi(argv[1])) : 300;
    constexpr int kDpi = 300;     // a receipt printer's resolution
    const QSizeF page(226, 400);  // an 80 mm roll, in points

    std::vector<double> build, image, pdf, total;
    QElapsedTimer timer;
    for (int i = 0; i < runs + 5; ++i) {
        timer.start();
        const Drawing drawing = buildTicket(i);
        const double built = timer.nsecsElapsed() / 1e6;

        timer.start();
        // Points to pixels at 72 points per inch: 226 x 400 becomes 942 x 1667 after rounding.
        QImage raster((page * kDpi / 72.0).toSize(), QImage::Format_Grayscale8);
        // Makes the image report about 300 dpi (11811 dots per metre) instead of the screen's
        // default resolution.
        raster.setDotsPerMeterX(int(kDpi / 0.0254));
        raster.setDotsPerMeterY(int(kDpi / 0.0254));
        // A new QImage holds uninitialised pixels.
        raster.fill(Qt::white);
        {
            // The inner scope ends the painter before the clock is read.
            QPainter painter(&raster);
            paintDrawing(painter, raster, drawing, 0, page);
        }
        const double painted = timer.nsecsElapsed() / 1e6;

        timer.start();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            // Leaving this scope destroys the painter first and then the writer, so the time
            // includes finishing the PDF in the buffer.
            QPdfWriter writer(&buffer);
            writer.setResolution(1200);
            writer.setPageSize(QPageSize(page, QPageSize::Point));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
            QPainter painter(&writer);
            paintDrawing(painter, writer, drawing, 0, page);
        }
        const double written = timer.nsecsElapsed() / 1e6;
        // Five extra passes run in full and are dropped, which leaves exactly the requested number
        // of samples.
        if (i < 5)
            continue;  // warm-up: font loading and caches
        build.push_back(built);
        image.push_back(painted);
        pdf.push_back(written);
        // Summed per pass, so the percentiles below describe whole tickets. The PDF time isn't
        // part of it.
        total.push_back(built + painted);
    }
    std::printf("runs %d\n", runs);
    std::printf("layout + barcode        median %.3f ms  p95 %.3f ms\n", percentile(build, 0.5),
                percentile(build, 0.95));
    std::printf("paint, %d dpi image    median %.3f ms  p95 %.3f ms\n", kDpi,
                percentile(image, 0.5), percentile(image, 0.95));
    std::printf("paint, 1200 dpi PDF     median %.3f ms  p95 %.3f ms\n", percentile(pdf, 0.5),
                percentile(pdf, 0.95));
    std::printf("build + paint (image)   median %.3f ms  p95 %.3f ms  (target under 20 ms)\n",
                percentile(total, 0.5), percentile(total, 0.95));
    // The 20 ms target is only printed; a slower result doesn't change the exit status.
    return 0;
}
