#pragma once

#include <QJsonValue>
#include <QString>
#include <functional>

#include "platform/Drawing.h"

namespace velmora {

class PrintService;
struct GameProfile;

struct PrintOutcome {
    bool printed = false;  // a job was sent (possibly held in a paused queue)
    QString notice;        // short operator text when something is wrong; empty when all is well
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
    static QString pausedNotice();
    static QString failedNotice();

private:
    PrintService& m_service;
    std::function<void()> m_jobStarted;
};

}  // namespace velmora
