#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "base/Controls.h"
#include "pages/InfoPagesContext.h"

namespace velmora {

class Reply;
struct RequestOutcome;

// The stakes of one ticket, position by position, and the win on the winning position: a window
// over the history page. Nothing is printed.
class BetDetails : public QObject {
    Q_OBJECT
public:
    struct Row {
        QString position;
        QString stake;
        QString won;  // empty but on the winning position; the reel has none
        bool operator==(const Row&) const = default;
    };

    explicit BetDetails(InfoPagesContext& context, QObject* parent = nullptr);

    Visibility& window() { return m_window; }
    Action& closeButton() { return m_close; }
    const QList<Row>& rows() const { return m_rows; }

    void setUp(VisitId visit);
    void requestBetDetails(const QString& ticketId);
    void clear();

    static constexpr QLatin1StringView kWheelPrefix{"Singles : "};

signals:
    void rowsChanged();

private:
    void handle(quint64 serial, const RequestOutcome& outcome);
    std::optional<QList<Row>> rowsOf(const Reply& reply) const;
    void setRows(QList<Row> rows);

    InfoPagesContext& m_context;
    VisitId m_visit = 0;
    quint64 m_serial = 0;
    Visibility m_window;
    Action m_close;
    QList<Row> m_rows;
};

}  // namespace velmora
