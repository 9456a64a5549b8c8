/*
 * Builds the two printed reports as drawings. salesReport() sets a header box and a brand box,
 * with fonts and wording chosen by the game's screen, above a block of caption lines;
 * allGamesReport() puts everything into a single tabbed block with one column a game and a total.
 * Both go through bodyLines(), which takes its line pitch from TicketLayout, so a change of pitch
 * there moves the reports too.
 */
#include "tickets/ReportLayout.h"

#include "base/GameProfile.h"
#include "tickets/TicketLayout.h"

namespace velmora::ReportLayout {

namespace {

constexpr qreal kLeft = 20;
constexpr qreal kTextBoxSide = 100;
// The all-games report has no text boxes; its brand and note are the first lines of the block,
// which therefore has a baseline of its own.
constexpr qreal kAllGamesFirstBaseline = 60;

struct SalesReportTexts {
    PrintFont headerFont;
    PrintFont brandFont;
    PrintFont bodyFont;
    QString header;
    QString brand;
};

// The three sets are built on the first call and live until the program ends, so the returned
// reference stays valid. A screen other than the horse race and the reel gets the wheel's texts.
const SalesReportTexts& salesTextsFor(const GameProfile& game) {
    const QString arial = QStringLiteral("Arial");
    const QString calibri = QStringLiteral("Calibri");
    static const SalesReportTexts wheel{{arial, 7, false},
                                        {arial, 12, true},
                                        {arial, 8, false},
                                        QStringLiteral("For Amusement Only"),
                                        QStringLiteral("VELMORA")};
    static const SalesReportTexts horseRace{{arial, 7, false},
                                            {arial, 12, true},
                                            {arial, 8, false},
                                            QStringLiteral("For Amusement Only"),
                                            QStringLiteral("Velmora")};
    static const SalesReportTexts reel{{calibri, 6, false},
                                       {calibri, 12, true},
                                       {calibri, 8, false},
                                       QStringLiteral("For Amusement Only,No Real Money!"),
                                       QStringLiteral("VELMORA")};
    switch (game.screen) {
        case Screen::HorseRaceGame:
            return horseRace;
        case Screen::ReelGame:
            return reel;
        default:
            return wheel;
    }
}

TextLines bodyLines(qreal firstBaseline, const PrintFont& font, QList<qreal> tabStops,
                    QStringList lines) {
    TextLines block;
    block.origin = QPointF(kLeft, firstBaseline);
    block.pitch = TicketLayout::kLinePitch;
    block.tabStops = std::move(tabStops);
    block.font = font;
    block.lines = std::move(lines);
    return block;
}

// One figure line of the all-games report: its caption, each game's value, then the total.
QString figureLine(const QString& caption, const GamesReport& report,
                   Points GameReportRow::*figure) {
    // The member pointer picks the same figure from each row and from the totals, which are taken
    // as given and not summed here. Play values of 120, 80 and 0 with a total of 200 give Play,
    // 120, 80, 0 and 200, parted by tabs.
    QString line = caption;
    for (const GameReportRow& row : report.rows)
        line += u'\t' + (row.*figure).toFixed(0);
    return line + u'\t' + (report.totals.*figure).toShortest();
}

}  // namespace

QString shortNameOf(const QString& serverGameName) {
    struct Entry {
        QLatin1StringView name;
        QLatin1StringView code;
    };
    static constexpr Entry kShortNames[] = {
        {QLatin1StringView("Rotavo Pro"), QLatin1StringView("RP")},
        {QLatin1StringView("Horse Race"), QLatin1StringView("HR")},
        {QLatin1StringView("Vantoli"), QLatin1StringView("VT")},
    };
    // The whole trimmed name must match, whatever its case: " horse race " gives HR, while "Horse
    // Race 2" gives an empty string.
    const QString name = serverGameName.trimmed();
    for (const Entry& entry : kShortNames) {
        if (name.compare(entry.name, Qt::CaseInsensitive) == 0)
            return QString(entry.code);
    }
    return QString();
}

// report.isEmpty() is not tested here: an empty report still yields a full drawing with a blank
// from date, so the decision to print lies with the caller.
Drawing salesReport(const GameProfile& game, const QString& gameUser, const SalesReport& report) {
    const SalesReportTexts& texts = salesTextsFor(game);
    Drawing drawing;
    drawing.textBoxes.append(
        TextBox{QRectF(kLeft, 10, kTextBoxSide, kTextBoxSide), texts.headerFont, texts.header});
    drawing.textBoxes.append(
        TextBox{QRectF(kLeft, 20, kTextBoxSide, kTextBoxSide), texts.brandFont, texts.brand});
    // The captions hold no tabs, and their blanks are part of the printed text.
    drawing.textLines.append(
        bodyLines(TicketLayout::kFirstBaseline, texts.bodyFont, TicketLayout::bodyTabStops(),
                  {
                      QStringLiteral("    RETAILER SALE REPORT "),
                      QStringLiteral("Retailer Name : ") + gameUser,
                      QStringLiteral(" From Date   : ") + report.fromDate,
                      QStringLiteral(" To Date     : ") + report.toDate,
                      QStringLiteral(" Sale Point  : ") + report.salePoint.toShortest(),
                      QStringLiteral(" Win Point   : ") + report.winPoint.toShortest(),
                      QStringLiteral(" Claim Point : ") + report.claimPoint.toShortest(),
                      QStringLiteral(" Commi Point : ") + report.commissionPoint.toShortest(),
                      QStringLiteral(" NTP Point   :") + report.ntpPoint.toShortest(),
                  }));
    return drawing;
}

Drawing allGamesReport(const QString& gameUser, const GamesReport& report) {
    QString headings = QStringLiteral(" ");
    // Each row adds its tab even when the short code is empty, so the headings stay in step with
    // the figures below.
    for (const GameReportRow& row : report.rows)
        headings += u'\t' + row.shortCode;
    headings += QStringLiteral("\tTOT");

    Drawing drawing;
    // The stops are fixed at 30 apart, while the number of columns follows report.rows; three
    // games and the total use four tabs a line.
    drawing.textLines.append(bodyLines(
        kAllGamesFirstBaseline, PrintFont{QStringLiteral("Arial"), 9, true}, {1, 31, 61, 91, 121},
        {
            QStringLiteral("             VELMORA "),
            QStringLiteral("  For Amusement Only "),
            QStringLiteral("   User     : ") + gameUser,
            QStringLiteral("   From Date: ") + report.fromDate,
            QStringLiteral("   To Date  : ") + report.toDate,
            headings,
            figureLine(QStringLiteral("Play"), report, &GameReportRow::play),
            figureLine(QStringLiteral("Win"), report, &GameReportRow::win),
            figureLine(QStringLiteral("Cash"), report, &GameReportRow::cash),
            figureLine(QStringLiteral("Comm"), report, &GameReportRow::commission),
            figureLine(QStringLiteral("NTP"), report, &GameReportRow::ntp),
        }));
    return drawing;
}

}  // namespace velmora::ReportLayout
