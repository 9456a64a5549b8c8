#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "base/Controls.h"
#include "pages/DateEntry.h"
#include "pages/InfoPagesContext.h"

namespace velmora {

class BetDetails;
class Reply;
struct RequestOutcome;

// The terminal's tickets of one game over a range of days, one server page at a time, with the
// operations on them: reprint, claim, cancel, bet details and claim all.
class HistoryPage : public QObject {
    Q_OBJECT
public:
    // What the page was opened for. The wheel and the horse race list their history or their
    // unclaimed tickets; the reel lists for reprinting or for cancelling.
    enum class View { GameHistory, Unclaimed, ReprintList, CancelList };
    Q_ENUM(View)

    // A ticket's status, coloured on its row.
    enum class Status { Other, Pending, NoWin, Done, Cancelled };
    Q_ENUM(Status)

    struct Row {
        QString ticketId;
        QStringList texts;  // the columns of the game, in order
        Status status = Status::Other;
    };

    HistoryPage(InfoPagesContext& context, Visibility* loading, std::function<void()> closePickers,
                BetDetails& details, QObject* parent = nullptr);

    Visibility& page() { return m_page; }
    View view() const { return m_view; }
    DateEntry& fromDate() { return m_from; }
    DateEntry& toDate() { return m_to; }
    Action& viewButton() { return m_viewButton; }
    Action& refreshButton() { return m_refresh; }
    Action& detailsButton() { return m_details; }
    Action& closeButton() { return m_close; }  // the reel's own
    Toggle& previousButton() { return m_previous; }
    Toggle& nextButton() { return m_next; }
    TextValue& pageText() { return m_pageText; }
    // The message line, shared with the ticket operations that write their outcomes into it.
    TextValue& message();
    // The reel's column label over the row action: print for reprinting, cancel for cancelling.
    Visibility& printLabel() { return m_printLabel; }
    Visibility& cancelLabel() { return m_cancelLabel; }

    // Column headings of the game's rows.
    QStringList headings() const;
    const QList<Row>& rows() const { return m_rows; }
    int selectedRow() const { return m_selected; }

    void setUp(VisitId visit);
    // Opens the page for a view: page 1, both dates today, the list asked for.
    void open(View view);
    // "VIEW" and "REFRESH": page 1 of the dates in the fields.
    void viewHistory();
    void requestHistory();
    void previousPage();
    void nextPage();
    void clear();

    // A press on a row (wheel and horse race): highlights it and asks for its bet details.
    void selectRow(int row);
    // The reel's row buttons: Print in the reprint view, Cancel in the cancel view, Details.
    void printRow(int row);
    void cancelRow(int row);
    void detailsOfRow(int row);

    static Status statusOf(const QString& text);
    // The status colour as 0xRRGGBB; none for Other, which keeps the row's colour.
    static std::optional<quint32> statusRgb(Status status);

    // The row texts of entry i of a reply, for this page's game.
    Row rowOf(const Reply& reply, qsizetype i) const;

signals:
    void rowsChanged();
    void selectionChanged(int row);

private:
    void rememberDates();
    void handle(quint64 serial, const RequestOutcome& outcome);
    void setRows(QList<Row> rows);
    void setSelected(int row);
    void updatePagingButtons();
    bool hasPanel() const;
    QString rowTicket(int row) const;

    InfoPagesContext& m_context;
    Visibility* m_loading;
    std::function<void()> m_closePickers;
    BetDetails& m_betDetails;
    VisitId m_visit = 0;
    quint64 m_serial = 0;
    View m_view = View::GameHistory;
    QString m_dt1;  // the range of the list shown, kept for paging through it
    QString m_dt2;
    Visibility m_page;
    DateEntry m_from;
    DateEntry m_to;
    Action m_viewButton;
    Action m_refresh;
    Action m_details;
    Action m_close;
    Toggle m_previous;
    Toggle m_next;
    TextValue m_pageText;
    Visibility m_printLabel;
    Visibility m_cancelLabel;
    QList<Row> m_rows;
    int m_selected = -1;
};

}  // namespace velmora
