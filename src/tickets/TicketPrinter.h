#pragma once

#include <QJsonValue>
#include <QString>
#include <functional>

#include "platform/Drawing.h"
#include "platform/PrintService.h"

namespace velmora {

struct GameProfile;

struct PrintOutcome {
    bool printed = false;  // the job was taken by the queue
    QString notice;        // short operator text when something is wrong; empty when all is well
    // The queue's state at the print: what "the printer is back" means for the notice.
    PrintQueueStatus::State queue = PrintQueueStatus::State::Ready;
};

// Turns ticket data into paper. One per program, owned by the shell. A print never throws and
// never disturbs its caller: a fault abandons that print and comes back as a notice.
class TicketPrinter {
public:
    explicit TicketPrinter(PrintService& service);

    // Called once a job has started and before its pages are added.
    void setJobStartedHook(std::function<void()> hook);

    // Values come straight from server replies: texts print as received, numbers in shortest form.
    PrintOutcome printPurchasedTicket(const GameProfile& game, const QString& userName,
                                      qint64 gameNumber, const QJsonValue& ticketId,
                                      const QJsonValue& bets, const QJsonValue& drawTime,
                                      const QJsonValue& ticketTime, const QJsonValue& totalPoints);
    PrintOutcome printCancelTicket(const GameProfile& game, const QString& userName,
                                   const QJsonValue& ticketId, const QJsonValue& drawTime,
                                   const QJsonValue& cancelTime, const QJsonValue& totalPoints,
                                   const QJsonValue& gameNumber);
    PrintOutcome printClaimTicket(const GameProfile& game, const QString& userName,
                                  const QJsonValue& ticketId, const QJsonValue& wonPoints,
                                  const QJsonValue& drawTime, const QJsonValue& claimTime,
                                  const QJsonValue& gameNumber, const QJsonValue& playedPoints);
    // The one print path, for tickets and reports alike.
    PrintOutcome printDrawing(const Drawing& drawing);

    // Operator notices.
    static QString notAvailableNotice();
    static QString stoppedNotice();
    static QString refusingNotice();
    static QString failedNotice();

private:
    PrintService& m_service;
    std::function<void()> m_jobStarted;
};

}  // namespace velmora
