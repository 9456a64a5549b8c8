/*
 * Keeps posted requests in order and sends nothing; a request's callback runs when the test
 * answers it. The reply and failure helpers build a RequestOutcome and go through answer(), which
 * marks the request and calls its handler before returning.
 */
#include "FakeTransport.h"

#include <QJsonDocument>

namespace velmora::test {

namespace {
QUrlQuery formQuery(const QByteArray& body) {
    // Form bodies use the query syntax; '+' never stands for a blank in our bodies.
    return QUrlQuery(QString::fromUtf8(body));
}
}  // namespace

QString FakeTransport::Request::field(const QString& name) const {
    return formQuery(body).queryItemValue(name, QUrl::FullyDecoded);
}

// Tells a field sent empty from one not sent; field() returns an empty string for both.
bool FakeTransport::Request::hasField(const QString& name) const {
    return formQuery(body).hasQueryItem(name);
}

QString FakeTransport::Request::queryValue(const QString& key) const {
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

void FakeTransport::post(const QUrl& url, const QByteArray& formBody, Connection connection,
                         std::function<void(RequestOutcome)> onOutcome) {
    m_requests.append(Request{url, formBody, connection, std::move(onOutcome), false});
}

QList<int> FakeTransport::indexesOf(const QString& path) const {
    QList<int> found;
    for (int i = 0; i < m_requests.size(); ++i) {
        if (m_requests[i].url.path() == path)
            found.append(i);
    }
    return found;
}

// The index must lie within the list: with three requests, -1 gives 3 - 1 = 2, the last, and -3
// the first.
FakeTransport::Request& FakeTransport::at(int index) {
    return index < 0 ? m_requests[m_requests.size() + index] : m_requests[index];
}

void FakeTransport::answer(int index, RequestOutcome outcome) {
    Request& request = at(index);
    Q_ASSERT_X(!request.answered, "FakeTransport", "each request has exactly one outcome");
    request.answered = true;
    // Copied out because a post from the handler appends to m_requests, which can move the stored
    // request and its function while it runs.
    auto handler = request.onOutcome;  // the handler may post more requests
    if (handler)
        handler(std::move(outcome));
}

void FakeTransport::reply(int index, const QJsonObject& body) {
    answer(index, RequestOutcome::completedWith(
                      QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact))));
}

void FakeTransport::replyText(int index, const QString& body) {
    answer(index, RequestOutcome::completedWith(body));
}

void FakeTransport::fail(int index, RequestOutcome::Kind kind) {
    answer(index, RequestOutcome{kind, {}});
}

}  // namespace velmora::test
