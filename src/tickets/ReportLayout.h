#pragma once

#include <QList>
#include <QString>

#include "base/Points.h"
#include "platform/Drawing.h"

namespace velmora {

struct GameProfile;

// The last sales report of one game that the server sent, kept for printing it. An empty from
// date means that no report is kept.
struct SalesReport {
    QString fromDate;  // "05/03/2013 00:00:00"
    QString toDate;
    Points salePoint;
    Points winPoint;
    Points claimPoint;
    Points commissionPoint;
    Points ntpPoint;

    bool isEmpty() const { return fromDate.isEmpty(); }
    friend bool operator==(const SalesReport&, const SalesReport&) = default;
};

// One game's column of the all-games report.
struct GameReportRow {
    int serial = 0;     // 1, 2, 3 in the report's order
    QString name;       // the server's game name, upper case
    QString shortCode;  // the column heading of the print-out; empty for a name we do not know
    Points play;
    Points win;
    Points cash;
    Points commission;
    Points ntp;
    friend bool operator==(const GameReportRow&, const GameReportRow&) = default;
};

// The figures of every game with their totals and the range the server used. The rows, the totals
// and the dates of one reply stay together, so a print-out never mixes two replies.
struct GamesReport {
    QString fromDate;  // "01-12-2026", as the server sent it
    QString toDate;
    QList<GameReportRow> rows;
    GameReportRow totals;  // serial, name and short code unused

    bool isEmpty() const { return rows.isEmpty(); }
    friend bool operator==(const GamesReport&, const GamesReport&) = default;
};

// The printed reports as drawings in page points.
namespace ReportLayout {

// The short column heading of a server game name; empty for a name not in the table.
QString shortNameOf(const QString& serverGameName);

Drawing salesReport(const GameProfile& game, const QString& gameUser, const SalesReport& report);
Drawing allGamesReport(const QString& gameUser, const GamesReport& report);

}  // namespace ReportLayout

}  // namespace velmora
