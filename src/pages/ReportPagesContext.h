#pragma once

#include <functional>

#include "base/Controls.h"
#include "base/Session.h"

namespace velmora {

struct Drawing;
struct GameProfile;
struct PrintOutcome;
struct SalesReport;
class ServerClient;
using VisitId = quint64;

// What the report pages of one game screen need from around them.
struct ReportPagesContext {
    const GameProfile& profile;
    ServerClient& client;
    const Session& session;
    const TodayState& today;
    // The last sales report received on the game screen shown, kept for printing; one for the
    // program, emptied on entering the login screen and each game screen.
    SalesReport& salesReport;
    // Shown while betting is open: the report icon answers only then.
    Visibility& bettingControls;
    // The visit shown now; a reply acts only in the visit its request was sent in.
    std::function<VisitId()> currentVisit;
    // The one print path; it brings the game's clock in step and shows the printer's notice on
    // the game screen.
    std::function<PrintOutcome(const Drawing&)> print;
};

// Texts the report pages share.
namespace ReportTexts {
inline const QString kSelectFrom = QStringLiteral("Select From date to find report");
inline const QString kSelectTo = QStringLiteral("Select To date to find report");
inline const QString kNothingToPrint = QStringLiteral("No report to print yet");
inline const QString kPrinted = QStringLiteral("Report sent to the printer");
}  // namespace ReportTexts

}  // namespace velmora
