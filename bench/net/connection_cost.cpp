// The price of sending sales, claims and cancels on a connection of their own: the time of one
// request on a fresh connection against one on a kept-alive connection (the reference), over plain
// HTTP and TLS, against the stand-in server on loopback. Rounds alternate the four kinds so that
// both sides of each ratio see the same machine.
//
//   bench_connection_cost [--rounds N]
//
// Target: a fresh TLS request at most 10 ms slower than a kept-alive one (median), so a Bet press
// still answers at once on a shop's line; exits 1 when missed.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "StandInServer.h"
#include "platform/qt/NetworkTransport.h"

using namespace velmora;

namespace {

constexpr double kTargetAddedMs = 10.0;

struct Kind {
    const char* name;
    bool tls;
    Connection connection;
    std::vector<double> ms;
};

// One request, timed from post() to its outcome.
bool timedPost(NetworkTransport& transport, const QUrl& url, const QByteArray& body,
               Connection connection, double* ms, QString* reply) {
    bool done = false;
    RequestOutcome result;
    QEventLoop loop;  // woken by the outcome itself, so no polling step is measured
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    transport.post(url, body, connection, [&done, &result, &loop](RequestOutcome outcome) {
        result = std::move(outcome);
        done = true;
        loop.quit();
    });
    loop.exec();
    if (!done)
        return false;
    *ms = double(timer.nsecsElapsed()) / 1e6;
    if (reply)
        *reply = result.body;
    return result.completed();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rounds = 200;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1StringView("--rounds"))
            rounds = std::max(10, args.at(i + 1).toInt());
    }

    test::StandInServer server;
    QString error;
    if (!server.start(error, {QStringLiteral("--user"), QStringLiteral("bench:bench1234:1000")})) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    NetworkTransport transport({server.certificate()}, 10000);
    const QString base = server.base();

    double ms = 0;
    QString reply;
    const QUrl login(QStringLiteral("http://") + base + QStringLiteral("/game/gamelogin?0.5"));
    if (!timedPost(transport, login, "username=bench&password=bench1234&store_id=a1b2&dev=2",
                   Connection::Pooled, &ms, &reply)) {
        std::fprintf(stderr, "login failed\n");
        return 2;
    }
    const QString token = QJsonDocument::fromJson(reply.toUtf8())
                              .object()
                              .value(QLatin1StringView("api_token"))
                              .toString();
    // The clock request: as cheap as a request gets, so the connection's own cost shows.
    const QString pathAndQuery = QStringLiteral("/game/updatetime?api_token=") + token;
    const QByteArray body = "game_id=5";

    std::vector<Kind> kinds = {{"plain, kept-alive", false, Connection::Pooled, {}},
                               {"plain, fresh", false, Connection::Fresh, {}},
                               {"TLS, kept-alive", true, Connection::Pooled, {}},
                               {"TLS, fresh", true, Connection::Fresh, {}}};
    for (Kind& kind : kinds) {  // warm up: first connections, TLS session set-up
        const QUrl url((kind.tls ? QStringLiteral("https://") : QStringLiteral("http://")) + base +
                       pathAndQuery);
        for (int i = 0; i < 5; ++i)
            timedPost(transport, url, body, kind.connection, &ms, nullptr);
    }
    for (int round = 0; round < rounds; ++round) {
        for (Kind& kind : kinds) {
            const QUrl url((kind.tls ? QStringLiteral("https://") : QStringLiteral("http://")) +
                           base + pathAndQuery);
            if (!timedPost(transport, url, body, kind.connection, &ms, nullptr)) {
                std::fprintf(stderr, "%s: request failed\n", kind.name);
                return 2;
            }
            kind.ms.push_back(ms);
        }
    }

    std::printf("%d rounds of one request each, stand-in server on loopback\n", rounds);
    for (const Kind& kind : kinds)
        std::printf("  %-18s median %7.3f ms\n", kind.name, median(kind.ms));
    const double plainAdded = median(kinds[1].ms) - median(kinds[0].ms);
    const double tlsAdded = median(kinds[3].ms) - median(kinds[2].ms);
    std::printf("fresh over kept-alive: plain +%.3f ms (x%.2f), TLS +%.3f ms (x%.2f)\n", plainAdded,
                median(kinds[1].ms) / median(kinds[0].ms), tlsAdded,
                median(kinds[3].ms) / median(kinds[2].ms));
    const bool met = tlsAdded <= kTargetAddedMs;
    std::printf("target: TLS fresh at most +%.0f ms: %s\n", kTargetAddedMs, met ? "met" : "MISSED");
    return met ? 0 : 1;
}
