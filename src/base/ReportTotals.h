#pragma once

#include <QString>

#include "base/Points.h"

namespace velmora {

// The totals and dates of the last sales report shown, kept for printing it. Empty texts and zero
// amounts on entering the login screen and each game screen.
struct ReportTotals {
    QString name;
    QString fromDate;
    QString toDate;
    Points playPoint;
    Points winPoint;
    Points claimPoint;
    Points unclaimPoint;
    Points commissionPoint;
    Points ntpPoint;
    Points endPoint;

    void reset() { *this = ReportTotals(); }
};

}  // namespace velmora
