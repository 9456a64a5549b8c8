#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "base/Points.h"

namespace velmora {

// The logged-in user's record, one for the whole program. Names follow the server's fields.
struct Session {
    // Kept across a return to the login screen until the next login overwrites them.
    std::optional<QString> userName;
    std::optional<QString> gameUser;
    std::optional<qint64> uid;
    std::optional<QStringList> blockedGames;

    // Back to these defaults each time the login screen is entered.
    QString api;
    Points balancePoints;
    qint64 gameCount = 0;
    QString nextDrawTime;
    QString welcomeMessage;
    QString updatedBuild;
    QString storeId;

    void resetForLogin() {
        api.clear();
        balancePoints = Points();
        gameCount = 0;
        nextDrawTime.clear();
        welcomeMessage.clear();
        updatedBuild.clear();
        storeId.clear();
    }
};

// Terminal constants, set again each time the login screen is entered.
inline const QString kVersionNo = QStringLiteral("5.3");
inline const QString kDeviceType = QStringLiteral("2");

// Program-wide settings flags; defaults restored on each login screen entry.
struct SettingsFlags {
    bool muteSound = false;
    bool autoClaimEnabled = true;
    bool printEnabled = true;
    bool printCanceled = true;
    bool printClaimed = true;
    bool autoBetEnabled = false;
};

// One paging state shared by every paged list.
struct PagingState {
    int currentPage = 1;
    int totalPages = 1;
    int totalSummaryAct = 1;
    void reset() { *this = PagingState(); }
};

// Today's date as captured on entering the login screen; not refreshed while logged in.
struct TodayState {
    QDateTime today;
    QString currentDay;    // "03"
    QString currentMonth;  // "11"
};

}  // namespace velmora
