#pragma once

#include <QSizeF>
#include <QString>
#include <memory>

#include "platform/PrintService.h"

QT_BEGIN_NAMESPACE
class QPainter;
class QPaintDevice;
class QPrinter;
QT_END_NAMESPACE

namespace velmora {

// Prints on a real queue with no dialog: the system's default printer, or the one named by the
// `printer` setting. With a PDF folder set, every print-out becomes a PDF file there instead
// (a shop without a printer; our tests).
class QtPrintService : public PrintService {
public:
    QtPrintService(QString printerName, QString pdfFolder);
    ~QtPrintService() override;

    PrintQueueStatus queueStatus() const override;
    std::unique_ptr<PrintJob> startJob() override;

    const QString& pdfFolder() const { return m_pdfFolder; }

private:
    QString nextPdfName();

    QString m_printerName;
    QString m_pdfFolder;
    std::unique_ptr<QPrinter> m_printer;  // the queue's, reused by every job on it
    int m_serial = 0;
};

// Paints the slice [top, top + page height) of a drawing onto a painter whose device draws at
// `device`'s resolution, origin at the page's top left. Clipped to the page.
void paintDrawing(QPainter& painter, QPaintDevice& device, const Drawing& drawing, qreal top,
                  QSizeF pageSize);

}  // namespace velmora
