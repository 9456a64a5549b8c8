#pragma once

#include <QLoggingCategory>
#include <QSizeF>
#include <QString>
#include <memory>

#include "platform/Drawing.h"

Q_DECLARE_LOGGING_CATEGORY(lcPrint)

namespace velmora {

// One print job, started without a dialog. Destroying a job that was not sent abandons it.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    // The printable area of a page, in points.
    virtual QSizeF pageSize() const = 0;
    // Adds a page showing the drawing's slice [top, top + page height), one page wide. False when
    // the page could not be added; the job is then worth nothing.
    virtual bool addPage(const Drawing& drawing, qreal top) = 0;
    // Hands the pages to the printer or the file; false when that failed.
    virtual bool send() = 0;
};

// The state of the queue a job would go to, read before printing.
struct PrintQueueStatus {
    enum class State {
        Ready,     // prints now
        Stopped,   // paused or halted by an error: a job sent now would wait for who knows how long
        Refusing,  // not accepting jobs: a job sent now would be dropped
        None,      // no printer at all
    };
    State state = State::None;
    QString printer;  // name of the printer or the PDF folder; for logs
    friend bool operator==(const PrintQueueStatus&, const PrintQueueStatus&) = default;
};

class PrintService {
public:
    virtual ~PrintService() = default;
    virtual PrintQueueStatus queueStatus() const = 0;
    // A job on the configured printer, or nothing when no job could start.
    virtual std::unique_ptr<PrintJob> startJob() = 0;
};

}  // namespace velmora
