#include "tickets/PrinterNotice.h"

#include <limits>

#include "tickets/TicketPrinter.h"

namespace velmora {

PrinterNotice::PrinterNotice(Scheduler& scheduler, PrintService& service, QObject* parent)
    : TextValue(parent), m_scheduler(scheduler), m_service(service) {}

void PrinterNotice::show(const PrintOutcome& outcome) {
    setText(outcome.notice, outcome.notice.isEmpty() ? MessageTone::Plain : MessageTone::Warning);
    // Only a queue that refused can recover by itself; a failed job waits for the next print.
    if (!outcome.notice.isEmpty() && outcome.queue != PrintQueueStatus::State::Ready)
        watch();
    else
        m_recheck.cancel();
}

void PrinterNotice::reset() {
    m_recheck.cancel();
    clear();
}

void PrinterNotice::watch() {
    m_recheck = m_scheduler.repeat(kRecheckInterval, std::numeric_limits<int>::max(),
                                   [this](int) { recheck(); });
}

void PrinterNotice::recheck() {
    if (m_service.queueStatus().state == PrintQueueStatus::State::Ready)
        reset();
}

}  // namespace velmora
