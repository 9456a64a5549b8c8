#pragma once

#include "base/Controls.h"
#include "platform/PrintService.h"
#include "platform/Scheduler.h"

namespace velmora {

struct PrintOutcome;

// The printer's notice of a game screen. A print's outcome sets it; it goes once a later print
// goes through, or once the queue that refused is ready again (checked now and then while the
// notice is up), so a mended printer never leaves a stale warning over later tickets.
class PrinterNotice : public TextValue {
    Q_OBJECT
public:
    static constexpr Millis kRecheckInterval{2000};

    PrinterNotice(Scheduler& scheduler, PrintService& service, QObject* parent = nullptr);

    void show(const PrintOutcome& outcome);
    // Clears the notice and stops watching the queue.
    void reset();
    // Stops watching the queue; the text stays (the screen is being left).
    void stopWatching() { m_recheck.cancel(); }
    bool isWatching() const { return m_recheck.isActive(); }

private:
    void watch();
    void recheck();

    Scheduler& m_scheduler;
    PrintService& m_service;
    TimerHandle m_recheck;
};

}  // namespace velmora
