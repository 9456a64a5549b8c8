#pragma once

#include <QJsonObject>
#include <QList>
#include <QUrl>
#include <QUrlQuery>

#include "platform/Transport.h"

namespace velmora::test {

// Records every request; the test answers each one when it likes (late, never, out of order), with
// a body, a failure or text that is not JSON.
class FakeTransport : public Transport {
public:
    struct Request {
        QUrl url;
        QByteArray body;
        Connection connection = Connection::Pooled;
        std::function<void(RequestOutcome)> onOutcome;
        bool answered = false;

        QString path() const { return url.path(); }
        // A form field of the body, decoded; empty when absent.
        QString field(const QString& name) const;
        bool hasField(const QString& name) const;
        QString queryValue(const QString& key) const;
    };

    void post(const QUrl& url, const QByteArray& formBody, Connection connection,
              std::function<void(RequestOutcome)> onOutcome) override;

    int count() const { return int(m_requests.size()); }
    Request& request(int index) { return m_requests[index]; }
    Request& last() { return m_requests.last(); }
    // Requests to one path, e.g. "/game/startgame".
    QList<int> indexesOf(const QString& path) const;
    int countOf(const QString& path) const { return int(indexesOf(path).size()); }
    void clear() { m_requests.clear(); }

    // Answers request index (negative counts from the end: -1 is the last).
    void reply(int index, const QJsonObject& body);
    void replyText(int index, const QString& body);
    void fail(int index, RequestOutcome::Kind kind = RequestOutcome::Kind::NetworkError);
    void answer(int index, RequestOutcome outcome);

private:
    Request& at(int index);
    QList<Request> m_requests;
};

}  // namespace velmora::test
