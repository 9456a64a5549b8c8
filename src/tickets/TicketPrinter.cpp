/*
 * Prints tickets and other drawings through the print service. The ticket methods have
 * TicketLayout turn server values into a Drawing and pass it to printDrawing, which reads the
 * queue's state, starts a job, runs the hook, adds the pages from top to bottom and sends the job.
 * Any step that fails ends the print there with a PrintOutcome holding a short operator notice,
 * while the details go to the log.
 */
#include "tickets/TicketPrinter.h"

#include <cmath>

#include "base/GameProfile.h"
#include "platform/PrintService.h"
#include "tickets/TicketLayout.h"

namespace velmora {

namespace {

// Wording for the log only. With no default case, a compiler that checks enum switches can point
// out a state added later.
QString stateName(PrintQueueStatus::State state) {
    switch (state) {
        case PrintQueueStatus::State::Ready:
            return QStringLiteral("ready");
        case PrintQueueStatus::State::Stopped:
            return QStringLiteral("stopped");
        case PrintQueueStatus::State::Refusing:
            return QStringLiteral("not accepting jobs");
        case PrintQueueStatus::State::None:
            break;
    }
    return QStringLiteral("not available");
}

// Pages must reach from the page origin down to the drawing's lowest element; a page taller than
// the drawing takes it whole.
int pageCount(const Drawing& drawing, qreal pageHeight) {
    const qreal bottom = drawing.bottom();
    if (bottom <= pageHeight)
        return 1;
    // A started page counts whole: a drawing 700 points deep on pages of 300 gives 2.33, so 3
    // pages. The height must be above zero, which printDrawing checks before it calls.
    return int(std::ceil(bottom / pageHeight));
}

// Pages beyond this mean a broken page size or drawing, not a long report.
constexpr int kMaxPages = 500;

}  // namespace

// Only a reference is kept, so the service must outlive the printer.
TicketPrinter::TicketPrinter(PrintService& service) : m_service(service) {}

void TicketPrinter::setJobStartedHook(std::function<void()> hook) {
    m_jobStarted = std::move(hook);
}

QString TicketPrinter::notAvailableNotice() {
    return QStringLiteral("Printer not available");
}

QString TicketPrinter::stoppedNotice() {
    return QStringLiteral("Printer paused: ticket not printed");
}

QString TicketPrinter::refusingNotice() {
    return QStringLiteral("Printer refuses jobs: ticket not printed");
}

// Shared by unreadable bets, an unusable page size, too many pages, a page that could not be added
// and a failed send; the log tells them apart.
QString TicketPrinter::failedNotice() {
    return QStringLiteral("Ticket not printed");
}

PrintOutcome TicketPrinter::printPurchasedTicket(const GameProfile& game, const QString& userName,
                                                 qint64 gameNumber, const QJsonValue& ticketId,
                                                 const QJsonValue& bets, const QJsonValue& drawTime,
                                                 const QJsonValue& ticketTime,
                                                 const QJsonValue& totalPoints) {
    QString fault;
    const auto drawing =
        TicketLayout::purchased(game, userName, QString::number(gameNumber), ticketId, bets,
                                drawTime, ticketTime, totalPoints, &fault);
    // Unreadable bets end the print before the queue is even asked, so the outcome's queue field
    // keeps its default, Ready.
    if (!drawing) {
        qCWarning(lcPrint).noquote()
            << "ticket" << TicketLayout::textOf(ticketId) << "not printed:" << fault;
        return {false, failedNotice()};
    }
    // A missing barcode is only logged: the ticket still prints, and the outcome does not mention
    // it.
    if (drawing->bars.isEmpty()) {
        qCWarning(lcPrint).noquote() << "ticket" << TicketLayout::textOf(ticketId)
                                     << "printed without a barcode: its id cannot be encoded";
    }
    return printDrawing(*drawing);
}

PrintOutcome TicketPrinter::printCancelTicket(const GameProfile& game, const QString& userName,
                                              const QJsonValue& ticketId,
                                              const QJsonValue& drawTime,
                                              const QJsonValue& cancelTime,
                                              const QJsonValue& totalPoints,
                                              const QJsonValue& gameNumber) {
    // Unlike purchased, the cancel and claim layouts return a plain Drawing, so there is no layout
    // fault to handle here.
    return printDrawing(TicketLayout::cancel(game, userName, ticketId, drawTime, cancelTime,
                                             totalPoints, gameNumber));
}

PrintOutcome TicketPrinter::printClaimTicket(
    const GameProfile& game, const QString& userName, const QJsonValue& ticketId,
    const QJsonValue& wonPoints, const QJsonValue& drawTime, const QJsonValue& claimTime,
    const QJsonValue& gameNumber, const QJsonValue& playedPoints) {
    return printDrawing(TicketLayout::claim(game, userName, ticketId, wonPoints, drawTime,
                                            claimTime, gameNumber, playedPoints));
}

PrintOutcome TicketPrinter::printDrawing(const Drawing& drawing) {
    // Read once: this snapshot decides whether a job is tried and supplies the printer's name for
    // the later log lines.
    const PrintQueueStatus status = m_service.queueStatus();
    if (status.state != PrintQueueStatus::State::Ready) {
        qCWarning(lcPrint).noquote()
            << "printer" << status.printer << "is" << stateName(status.state);
    }
    // A stopped queue would hold the ticket until after its draw, a refusing one would drop it:
    // neither gets a job, and the operator is told which it is.
    switch (status.state) {
        case PrintQueueStatus::State::Stopped:
            return {false, stoppedNotice(), status.state};
        case PrintQueueStatus::State::Refusing:
            return {false, refusingNotice(), status.state};
        case PrintQueueStatus::State::Ready:
        // None is logged above but still goes on to startJob, whose null result then gives the
        // "not available" notice.
        case PrintQueueStatus::State::None:
            break;
    }
    std::unique_ptr<PrintJob> job = m_service.startJob();
    if (!job) {
        qCWarning(lcPrint).noquote() << "no print job started on" << status.printer;
        return {false, notAvailableNotice(), status.state};
    }
    // Calling an empty std::function throws, hence the test. The hook has already run if the print
    // is abandoned further down.
    if (m_jobStarted)
        m_jobStarted();

    const QSizeF page = job->pageSize();
    // Written as negated comparisons so that a NaN size is refused too, as well as zero and
    // negative ones; the height is a divisor in pageCount.
    if (!(page.height() > 0) || !(page.width() > 0)) {
        qCWarning(lcPrint) << "print abandoned: the printer reports a page of" << page;
        return {false, failedNotice()};
    }
    const int pages = pageCount(drawing, page.height());
    if (pages > kMaxPages) {
        qCWarning(lcPrint) << "print abandoned:" << pages << "pages of" << page.height()
                           << "points";
        return {false, failedNotice()};
    }
    for (int k = 0; k < pages; ++k) {
        // Each page gets the whole drawing and its own offset into it: with pages of 300 points
        // the offsets are 0, 300 and 600.
        if (!job->addPage(drawing, k * page.height())) {
            qCWarning(lcPrint) << "print abandoned: page" << k + 1 << "of" << pages
                               << "could not be added";
            // Returning here destroys the job through its unique_ptr without send having been
            // called.
            return {false, failedNotice()};
        }
    }
    const bool sent = job->send();
    job.reset();  // released once sent
    if (!sent) {
        qCWarning(lcPrint).noquote() << "print job on" << status.printer << "was not sent";
        return {false, failedNotice()};
    }
    qCInfo(lcPrint).noquote() << pages << (pages == 1 ? "page" : "pages") << "taken by"
                              << status.printer;
    return {true, {}};
}

}  // namespace velmora
