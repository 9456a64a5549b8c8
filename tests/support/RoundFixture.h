#pragma once

// One game's round on fakes, without a shell or a login: the round, its ticket operations and the
// narrow context they take. The game's screen counts as shown while `shown` is true.

#include <QJsonArray>
#include <QJsonObject>
#include <memory>
#include <optional>

#include "FakePlatform.h"
#include "base/GameProfile.h"
#include "base/Session.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "engine/GameRoundState.h"
#include "engine/TicketOperations.h"
#include "net/ServerClient.h"
#include "tickets/TicketPrinter.h"

namespace velmora::test {

// The horse race's race data: five track targets for each of the twelve horses.
inline QJsonArray raceTargets() {
    QJsonArray race;
    for (int i = 0; i < 12; ++i)
        race.append(QJsonArray{900, 700, 500, 300, 150});
    return race;
}

inline QJsonObject acceptedTicket(const QString& id) {
    return QJsonObject{{QStringLiteral("status"), true}, {QStringLiteral("unique_id"), id}};
}

// A draw result of the game with two history entries, the newest the drawn one.
inline QJsonObject drawResult(Screen game, double credit, int win = 3, double winAmount = 0) {
    const bool horse = game == Screen::HorseRaceGame;
    const QString prefix = game == Screen::WheelGame ? QStringLiteral("singleprohistory")
                           : horse                   ? QStringLiteral("horserace_history")
                                                     : QStringLiteral("vantolihistory");
    QJsonObject reply{
        {QStringLiteral("status"), true},
        {QStringLiteral("usercredit"), credit},
        {QStringLiteral("win_number"), win},
        {QStringLiteral("gameplay"), 78},
        {horse ? QStringLiteral("horserace_next_draw") : QStringLiteral("next_draw"),
         QStringLiteral("2026-03-05 10:24:00")},
        {horse ? QStringLiteral("horserace_winAmount") : QStringLiteral("win_amount"), winAmount},
        {prefix, QJsonArray{win, 1}},
        {prefix + QStringLiteral("_time"),
         QJsonArray{QStringLiteral("2026-03-05 10:22:00"), QStringLiteral("2026-03-05 10:20:00")}},
        {prefix + QStringLiteral("_bonus"), QJsonArray{1, 1}}};
    if (horse)
        reply.insert(QStringLiteral("horserace_position"), raceTargets());
    return reply;
}

struct RoundFixture {
    TestPlatform fakes;
    Session session;
    SettingsFlags settings;
    ServerClient client{fakes.transport, fakes.random, session,
                        ClientSettings{QStringLiteral("games.test"), false}};
    TicketPrinter printer{fakes.printer};
    GameRoundState state;
    VisitId visit = 0;
    bool shown = false;
    std::optional<QString> selectedTicket;
    std::unique_ptr<GameRound> round;
    std::unique_ptr<TicketOperations> operations;
    int closes = 0;  // the round closed its screen (to the lobby or the login screen)

    explicit RoundFixture(Screen game) {
        session.uid = 42;
        session.api = QStringLiteral("tok-1");
        state.isShown = [this] { return shown; };
        const RoundContext context =
            contextWith(VisitGuard([this](VisitId v) { return shown && v == visit; }));
        round = std::make_unique<GameRound>(context, *GameProfile::forScreen(game));
        operations = std::make_unique<TicketOperations>(context, selectedTicket, *round);
        QObject::connect(round.get(), &GameRound::closeRequested, [this] { close(); });
        QObject::connect(round.get(), &GameRound::loginRequired, [this] { close(); });
    }

    // The context a round part takes, made of these fakes, with a visit rule of the test's own.
    RoundContext contextWith(VisitGuard visits) {
        return RoundContext{session,       settings,         client,       printer,
                            fakes.printer, fakes.scheduler,  fakes.sounds, fakes.random,
                            state,         std::move(visits)};
    }

    const GameProfile& profile() const { return round->profile(); }
    BettingBoard& board() { return round->board(); }

    // Enters the game's screen as a start reply would: the credit, `gametime` seconds into the
    // round.
    void enter(int gametime = 20, double credit = 900) {
        session.balancePoints = Points::fromDouble(credit);
        state.nextDrawTime = QStringLiteral("10:22:00");
        state.startClock(fakes.scheduler, profile().roundSeconds - gametime);
        shown = true;
        ++visit;
        round->setUp(visit);
        operations->setUp(visit);
    }
    // The close sequence's share of the round, as the game screen runs it.
    void close() {
        if (!shown)
            return;
        ++closes;
        round->leaveFrames();
        round->leavePages();
        state.stopClock();
        round->stopTimers();
        operations->leave();
        shown = false;
    }

    void place(int position, int count = 1) {
        for (int i = 0; i < count; ++i)
            board().position(position).press();
    }
    void selectChip(int value) {
        const QList<int>& chips = profile().chipValues;
        board().chip(int(chips.indexOf(value))).press();
    }
    void bet() { board().betCommand().press(); }
    // Moves virtual time to the tick that shows `remaining` seconds.
    void runTo(int remaining) {
        const int now = round->timeRemaining();
        if (now > remaining)
            fakes.scheduler.advance(Millis(1000 * (now - remaining)));
    }

    int countOf(const QString& path) const { return fakes.transport.countOf(path); }
    int lastOf(const QString& path) const {
        const QList<int> indexes = fakes.transport.indexesOf(path);
        return indexes.isEmpty() ? -1 : indexes.last();
    }
    QString fieldOf(int request, const char* name) {
        return fakes.transport.request(request).field(QString::fromLatin1(name));
    }
    void reply(int request, const QJsonObject& body) { fakes.transport.reply(request, body); }
    QString balanceText() { return board().balanceText().text(); }
};

}  // namespace velmora::test
