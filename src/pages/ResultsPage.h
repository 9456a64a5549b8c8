#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "base/Controls.h"
#include "pages/DateEntry.h"
#include "pages/InfoPagesContext.h"

namespace velmora {

struct RequestOutcome;

// The draws of one day: a date field, "VIEW" and the list of draw times and results.
class ResultsPage : public QObject {
    Q_OBJECT
public:
    struct Row {
        QString drawTime;
        QString result;
        QString bonus;  // the reel's bonus text; empty in the other games
        bool operator==(const Row&) const = default;
    };

    // loading: the panel's indicator, or null where the page has none (the reel).
    ResultsPage(InfoPagesContext& context, Visibility* loading, std::function<void()> closePickers,
                QObject* parent = nullptr);

    Visibility& page() { return m_page; }
    DateEntry& date() { return m_date; }
    Action& viewButton() { return m_view; }
    Action& closeButton() { return m_close; }  // the reel's own
    TextValue& message() { return m_message; }
    const QList<Row>& rows() const { return m_rows; }
    // The reel shows a draw's bonus in a column of its own.
    bool hasBonusColumn() const;

    void setUp(VisitId visit);
    // The reel's opening: shown, emptied, the day in the field asked for.
    void open();
    void requestResults(const QString& dateText);
    void clear();

signals:
    void rowsChanged();

private:
    void handle(quint64 serial, const RequestOutcome& outcome);
    void setRows(QList<Row> rows);
    void setLoading(bool shown);

    InfoPagesContext& m_context;
    Visibility* m_loading;
    std::function<void()> m_closePickers;
    VisitId m_visit = 0;
    quint64 m_serial = 0;
    Visibility m_page;
    DateEntry m_date;
    Action m_view;
    Action m_close;
    TextValue m_message;
    QList<Row> m_rows;
};

}  // namespace velmora
