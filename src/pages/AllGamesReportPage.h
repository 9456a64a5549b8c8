#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "base/Controls.h"
#include "pages/DateEntry.h"
#include "pages/ReportPagesContext.h"
#include "tickets/ReportLayout.h"

namespace velmora {

class DatePickerModel;
class Reply;
struct RequestOutcome;

// Every game's figures side by side for today, this week, this month or a range, with their
// totals, opened by the report icon of a game screen. Each game screen has its own.
class AllGamesReportPage : public QObject {
    Q_OBJECT
public:
    enum class ReportType { TodayOrRange = 0, Weekly = 1, Monthly = 2 };
    Q_ENUM(ReportType)

    explicit AllGamesReportPage(ReportPagesContext& context, QObject* parent = nullptr);

    Visibility& page() { return m_page; }
    Action& openButton() { return m_open; }  // the screen's report icon
    Action& todayButton() { return m_today; }
    Action& weeklyButton() { return m_weekly; }
    Action& monthlyButton() { return m_monthly; }
    Action& viewButton() { return m_view; }
    Action& printButton() { return m_print; }
    Action& closeButton() { return m_close; }
    DateEntry& fromDate() { return m_from; }
    DateEntry& toDate() { return m_to; }
    TextValue& message() { return m_message; }
    ReportType reportType() const { return m_type; }
    // What the page lists now: emptied while a request is out.
    const QList<GameReportRow>& rows() const { return m_rows; }
    const std::optional<GameReportRow>& totals() const { return m_totals; }
    // The last report received: what Print prints.
    const GamesReport& kept() const { return m_kept; }
    QList<DatePickerModel*> pickers() { return {&m_from.picker(), &m_to.picker()}; }

    // The report's games in display order.
    static const QStringList& gameIdsList();

    void setUp(VisitId visit);
    void open();
    void chooseType(ReportType type);
    void view();
    void print();
    void requestAllGamesReport();

signals:
    void rowsChanged();

private:
    void handle(quint64 serial, const RequestOutcome& outcome);
    std::optional<GamesReport> decode(const Reply& reply) const;
    void fail(const QString& why);
    void setList(QList<GameReportRow> rows, std::optional<GameReportRow> totals);
    void followBetting(bool open);
    void closePickers();

    ReportPagesContext& m_context;
    VisitId m_visit = 0;
    quint64 m_serial = 0;
    ReportType m_type = ReportType::TodayOrRange;
    Visibility m_page;
    Action m_open;
    Action m_today;
    Action m_weekly;
    Action m_monthly;
    Action m_view;
    Action m_print;
    Action m_close;
    DateEntry m_from;
    DateEntry m_to;
    TextValue m_message;
    bool m_failureShown = false;
    QList<GameReportRow> m_rows;
    std::optional<GameReportRow> m_totals;
    GamesReport m_kept;
};

}  // namespace velmora
