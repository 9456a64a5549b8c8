#include "platform/qt/QtPrintService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <QTextOption>

#include "platform/qt/CupsQueue.h"

namespace velmora {

namespace {

QFont fontOf(const PrintFont& style) {
    QFont font(style.family);
    font.setPointSizeF(style.pointSize);
    font.setBold(style.bold);
    // Kerning and hinting would move glyphs off the positions the layout gives them.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// QTextOption reads tab positions in a unit of its own (a nominal screen pixel scaled by the
// device's resolution), which differs from device pixels on a printer. Measure how far one unit
// takes a tab on this device, once per resolution, so stops land where they are asked.
qreal tabUnitInDevicePixels(const QFont& font, QPaintDevice& device) {
    static QHash<int, qreal> measured;
    const int dpi = device.logicalDpiX();
    const auto found = measured.constFind(dpi);
    if (found != measured.constEnd())
        return *found;
    constexpr qreal kProbe = 1000;
    QTextLayout probe(QStringLiteral("\tx"), font, &device);
    QTextOption option;
    option.setTabs({QTextOption::Tab(kProbe, QTextOption::LeftTab)});
    option.setWrapMode(QTextOption::NoWrap);
    probe.setTextOption(option);
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLineWidth(kProbe * 100);
    probe.endLayout();
    const qreal unit = line.isValid() ? line.cursorToX(1) / kProbe : 0;
    const qreal result = unit > 0 ? unit : dpi / 96.0;
    measured.insert(dpi, result);
    return result;
}

void paintLines(QPainter& painter, QPaintDevice& device, const TextLines& block, qreal scale) {
    const QFont font = fontOf(block.font);
    const qreal tabUnit = tabUnitInDevicePixels(font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setAlignment(Qt::AlignLeft);
    QList<QTextOption::Tab> tabs;
    for (const qreal stop : block.tabStops)
        tabs.append(QTextOption::Tab(stop * scale / tabUnit, QTextOption::LeftTab));
    option.setTabs(tabs);
    for (int i = 0; i < block.lines.size(); ++i) {
        if (block.lines.at(i).isEmpty())
            continue;
        QTextLayout layout(block.lines.at(i), font, &device);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            layout.endLayout();
            continue;
        }
        line.setLineWidth(block.maxWidth * scale);
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        const QPointF baseline(block.origin.x() * scale, block.baseline(i) * scale);
        layout.draw(&painter, baseline - QPointF(0, line.ascent()));
    }
}

QRectF scaled(const QRectF& rect, qreal scale) {
    return QRectF(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale);
}

class QtPrintJob : public PrintJob {
public:
    // On paper: the service's printer, set up once for its queue and lent to each job in turn;
    // queue is asked about the job once it is handed over.
    QtPrintJob(QPrinter& printer, QString queue)
        : m_device(printer), m_printer(&printer), m_queue(std::move(queue)) {}
    // Into the PDF folder: a PDF writer of its own (no printer system involved) writing partFile,
    // renamed to pdfFile once sent.
    QtPrintJob(std::unique_ptr<QPdfWriter> writer, QString partFile, QString pdfFile)
        : m_device(*writer),
          m_writer(std::move(writer)),
          m_partFile(std::move(partFile)),
          m_pdfFile(std::move(pdfFile)) {}

    ~QtPrintJob() override {
        if (m_painter.isActive()) {
            // Not sent: abandon what was begun.
            if (m_printer)
                m_printer->abort();
            m_painter.end();
        }
        if (!m_sent && !m_partFile.isEmpty())
            QFile::remove(m_partFile);
    }

    bool begin() { return m_painter.begin(&m_device); }

    QSizeF pageSize() const override {
        return m_device.pageLayout().paintRect(QPageLayout::Point).size();
    }

    bool addPage(const Drawing& drawing, qreal top) override {
        if (!m_painter.isActive())
            return false;
        if (m_pages > 0 && !m_device.newPage())
            return false;
        ++m_pages;
        paintDrawing(m_painter, m_device, drawing, top, pageSize());
        return true;
    }

    bool send() override {
        if (!m_painter.isActive())
            return false;
        if (!m_painter.end())
            return false;
        if (m_printer && (m_printer->printerState() == QPrinter::Error ||
                          m_printer->printerState() == QPrinter::Aborted)) {
            return false;
        }
        if (!m_partFile.isEmpty()) {
            m_writer.reset();  // closes the file
            if (!QFile::rename(m_partFile, m_pdfFile)) {
                qCWarning(lcPrint).noquote() << "could not write" << m_pdfFile;
                return false;
            }
            qCInfo(lcPrint).noquote() << "wrote" << m_pdfFile;
        } else if (!m_queue.isEmpty()) {
            // QPainter::end() reports success even when the scheduler refused the job: ask it.
            switch (cups::jobFate(m_queue, m_printer->docName())) {
                case cups::JobFate::Queued:
                    break;
                case cups::JobFate::Missing:
                    qCWarning(lcPrint).noquote() << "queue" << m_queue << "holds no such job";
                    return false;
                case cups::JobFate::Failed:
                    qCWarning(lcPrint).noquote() << "queue" << m_queue << "stopped the job";
                    return false;
            }
        }
        m_sent = true;
        return true;
    }

private:
    QPagedPaintDevice& m_device;
    QPrinter* m_printer = nullptr;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    QString m_partFile;
    QString m_pdfFile;
    QString m_queue;
    int m_pages = 0;
    bool m_sent = false;
};

QPrinterInfo printerFor(const QString& name) {
    return name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
}

}  // namespace

void paintDrawing(QPainter& painter, QPaintDevice& device, const Drawing& whole, qreal top,
                  QSizeF pageSize) {
    const Drawing drawing = whole.slice(top, pageSize.height());
    const qreal scale = device.logicalDpiX() / 72.0;
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), pageSize * scale));
    painter.translate(0, -top * scale);
    painter.setPen(Qt::black);
    for (const TextBox& box : drawing.textBoxes) {
        painter.setFont(fontOf(box.font));
        painter.drawText(scaled(box.box, scale), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         box.text);
    }
    for (const TextLines& block : drawing.textLines)
        paintLines(painter, device, block, scale);
    for (const QRectF& bar : drawing.bars)
        painter.fillRect(scaled(bar, scale), Qt::black);
    painter.restore();
}

QtPrintService::QtPrintService(QString printerName, QString pdfFolder)
    : m_printerName(std::move(printerName)), m_pdfFolder(std::move(pdfFolder)) {}

QtPrintService::~QtPrintService() = default;

PrintQueueStatus QtPrintService::queueStatus() const {
    if (!m_pdfFolder.isEmpty()) {
        // A folder not made yet is made by the first print, under its nearest existing parent.
        QFileInfo folder(QFileInfo(m_pdfFolder).absoluteFilePath());
        while (!folder.exists() && !folder.isRoot())
            folder = QFileInfo(folder.absolutePath());
        const bool usable = folder.isDir() && folder.isWritable();
        return {usable ? PrintQueueStatus::State::Ready : PrintQueueStatus::State::None,
                m_pdfFolder};
    }
    const cups::QueueState queue = cups::queueState(m_printerName);
    if (!queue.found) {
        return {PrintQueueStatus::State::None,
                m_printerName.isEmpty() ? QStringLiteral("(default printer)") : m_printerName};
    }
    if (!queue.accepting)
        return {PrintQueueStatus::State::Refusing, queue.name};
    if (queue.stopped)
        return {PrintQueueStatus::State::Stopped, queue.name};
    return {PrintQueueStatus::State::Ready, queue.name};
}

QString QtPrintService::nextPdfName() {
    const QDir folder(m_pdfFolder);
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    for (;;) {
        const QString name = QStringLiteral("ticket-%1-%2.pdf").arg(stamp).arg(++m_serial);
        if (!folder.exists(name) && !folder.exists(QLatin1Char('.') + name + u".part"))
            return folder.filePath(name);
    }
}

std::unique_ptr<PrintJob> QtPrintService::startJob() {
    // A title of its own, so the job can be found in the queue once it is handed over.
    const QString title = QStringLiteral("Velmora ticket %1-%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(++m_serial);
    const QString creator = QStringLiteral("Velmora Terminal");
    std::unique_ptr<QtPrintJob> job;
    if (!m_pdfFolder.isEmpty()) {
        if (!QDir().mkpath(m_pdfFolder)) {
            qCWarning(lcPrint).noquote() << "PDF folder" << m_pdfFolder << "cannot be made";
            return nullptr;
        }
        const QString pdfFile = nextPdfName();
        const QFileInfo target(pdfFile);
        // Written under a hidden name and renamed once complete, so nobody picks up half a file.
        const QString partFile =
            target.dir().filePath(QLatin1Char('.') + target.fileName() + u".part");
        // Owner-only from the first byte, since a ticket's id is all a claim takes: the writer
        // fills the file made here and keeps its mode.
        QFile part(partFile);
        if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            !part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            qCWarning(lcPrint).noquote() << "cannot write" << partFile;
            return nullptr;
        }
        part.close();
        // The page a printer's PDF output has: A4, the whole of it printable, at 1200 dpi.
        auto writer = std::make_unique<QPdfWriter>(partFile);
        writer->setResolution(1200);
        writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer->setTitle(title);
        writer->setCreator(creator);
        job = std::make_unique<QtPrintJob>(std::move(writer), partFile, pdfFile);
    } else {
        const QPrinterInfo info = printerFor(m_printerName);
        if (info.isNull()) {
            qCWarning(lcPrint).noquote()
                << "no printer"
                << (m_printerName.isEmpty() ? QStringLiteral("is the default") : m_printerName);
            return nullptr;
        }
        // Set up once per printer: a QPrinter asks the printer system for the queue's options
        // and page sizes as it is made. A new default printer gets a QPrinter of its own.
        if (!m_printer || m_printer->printerName() != info.printerName())
            m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        m_printer->setDocName(title);
        m_printer->setCreator(creator);
        job = std::make_unique<QtPrintJob>(*m_printer, info.printerName());
    }
    if (!job->begin()) {
        qCWarning(lcPrint) << "the print job did not start";
        return nullptr;
    }
    return job;
}

}  // namespace velmora
