/*
 * Builds server replies as JSON and drives a whole Shell through login, lobby and games on fakes,
 * in virtual time. toLobby() and toGame() press a control, which makes the shell post a request to
 * the fake transport, and answer it at once with a reply builder. toLobby() includes start();
 * toGame() continues from the lobby. The ticket and draw replies use 10:22, the next draw named by
 * the start reply, so the three can follow one another in a test.
 */
#pragma once

// A shell on fakes, with the replies the tests of the shell's screens send back.

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStringList>
#include <QTest>
#include <memory>

#include "FakePlatform.h"
#include "LogCapture.h"
#include "RoundFixture.h"
#include "app/GamePresentations.h"
#include "app/GameScreenModel.h"
#include "app/LobbyModel.h"
#include "app/LoginModel.h"
#include "app/Shell.h"
#include "base/GameProfile.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"

namespace velmora::test {

inline const QString kPassword = QStringLiteral("s3cret-pw");
inline const QString kToken = QStringLiteral("tok-98765-xyz");

// version is a QJsonValue so a test can send text, a number or null. The credit goes out as text
// here, while startReply() and drawReply() send a number.
inline QJsonObject acceptedLogin(const QJsonValue& version = QStringLiteral("5.3")) {
    return QJsonObject{{QStringLiteral("status"), true},
                       {QStringLiteral("gameversion"), version},
                       {QStringLiteral("userid"), 42},
                       {QStringLiteral("usercredit"), QStringLiteral("1500.5")},
                       {QStringLiteral("api_token"), kToken},
                       {QStringLiteral("username"), QStringLiteral("Shop 7")},
                       {QStringLiteral("blockedgames"), QJsonArray{QStringLiteral("16")}},
                       {QStringLiteral("welcome_message"), QStringLiteral("Welcome back")},
                       {QStringLiteral("updatedBuild_name"), QStringLiteral("velmora-5.4")}};
}

// An accepted start reply of the game, gametime seconds into its round.
inline QJsonObject startReply(Screen game, int gametime = 20, double credit = 900) {
    // game must be a screen with a profile, as the result is dereferenced at once. The profile
    // supplies the key names that differ between games.
    const GameProfile& profile = *GameProfile::forScreen(game);
    const auto& keys = profile.startKeys;
    // The three lists run in parallel, newest first: entry 0 is number 3 with bonus 1 at 10:18,
    // and it matches the win position.
    QJsonObject reply{
        {QStringLiteral("status"), true},
        {QStringLiteral("usercredit"), credit},
        {QStringLiteral("gametime"), gametime},
        {QStringLiteral("gameplay"), 77},
        {QString(keys.winPosition), 3},
        {QString(keys.history), QJsonArray{3, 7, 1}},
        {QString(keys.bonusHistory), QJsonArray{1, 2, 1}},
        {QString(keys.timeHistory),
         QJsonArray{QStringLiteral("2026-03-05 10:18:00"), QStringLiteral("2026-03-05 10:16:00"),
                    QStringLiteral("2026-03-05 10:14:00")}},
        {QString(keys.nextDraw), QStringLiteral("2026-03-05 10:22:00")}};
    // Without this check a game with no horseBets key would get a field with an empty name.
    if (!keys.horseBets.isEmpty())
        reply.insert(QString(keys.horseBets), QJsonArray{2, 5});
    return reply;
}

// An accepted draw result of the game: win number, the terminal's win and its credit after it.
inline QJsonObject drawReply(Screen game, int win = 3, double winAmount = 0, double credit = 880,
                             int bonus = 1) {
    const bool horse = game == Screen::HorseRaceGame;
    const auto key = [horse](const char* plain, const char* horseKey) {
        return QString::fromLatin1(horse ? horseKey : plain);
    };
    const char* history = game == Screen::WheelGame ? "singleprohistory"
                          : horse                   ? "horserace_history"
                                                    : "vantolihistory";
    const QString h = QString::fromLatin1(history);
    // Follows on from the default start reply: gameplay goes from 77 to 78, and win and bonus go
    // in front of the earlier numbers 3, 7, 1 and bonuses 1, 2, 1. credit is sent as given;
    // winAmount is not added to it.
    QJsonObject reply{
        {QStringLiteral("status"), true},
        {QStringLiteral("usercredit"), credit},
        {QStringLiteral("win_number"), win},
        {QStringLiteral("gameplay"), 78},
        {key("next_draw", "horserace_next_draw"), QStringLiteral("2026-03-05 10:24:00")},
        {key("gamebonus", "horserace_bonus"), bonus},
        {key("win_amount", "horserace_winAmount"), winAmount},
        {h, QJsonArray{win, 3, 7, 1}},
        {h + QStringLiteral("_time"),
         QJsonArray{QStringLiteral("2026-03-05 10:22:00"), QStringLiteral("2026-03-05 10:20:00"),
                    QStringLiteral("2026-03-05 10:18:00"), QStringLiteral("2026-03-05 10:16:00")}},
        {h + QStringLiteral("_bonus"), QJsonArray{bonus, 1, 2, 1}}};
    if (horse)
        reply.insert(QStringLiteral("horserace_position"), raceTargets());
    return reply;
}

// An accepted purchase.
inline QJsonObject ticketReply(const QString& id = QStringLiteral("T-1001"), double credit = 0) {
    // The stake is fixed: totalbet is 20 whatever the test placed, and horse_bets is sent for
    // every game.
    return QJsonObject{{QStringLiteral("status"), true},
                       {QStringLiteral("unique_id"), id},
                       {QStringLiteral("playdetails"), QJsonArray{0, 0, 0, 20}},
                       {QStringLiteral("drawtime"), QStringLiteral("2026-03-05 10:22:00")},
                       {QStringLiteral("bettime"), QStringLiteral("2026-03-05 10:20:41")},
                       {QStringLiteral("totalbet"), 20},
                       {QStringLiteral("credit"), credit},
                       {QStringLiteral("horse_bets"), QJsonArray{0, 20}}};
}

inline QJsonObject refusal(const QString& key, const QString& text) {
    return QJsonObject{{QStringLiteral("status"), false}, {key, text}};
}

// Member order matters: the shell uses the fakes and the presentations use the shell, so
// destruction must run in reverse, presentations first and fakes last.
struct ShellFixture {
    TestPlatform fakes;
    std::unique_ptr<Shell> shell;

    explicit ShellFixture(PrintService* realPrinter = nullptr) {
        // Only builds the shell; start() is a separate step. A realPrinter must outlive the
        // fixture, and it takes the place of fakes.printer, which then records no jobs from the
        // shell.
        shell = std::make_unique<Shell>(fakes.platform(realPrinter),
                                        ClientSettings{QStringLiteral("games.test"), false});
    }

    // The games' own presentations attached as the terminal attaches them, made on first use for
    // the games that first use names (all three by default); until then every round presents
    // plainly.
    std::unique_ptr<GamePresentations> attachedPresentations;
    GamePresentations& presentations(std::initializer_list<Game> games = {
                                         Game::Wheel, Game::HorseRace, Game::Reel}) {
        // After presentations({Game::Wheel}), a plain presentations() still returns the wheel
        // alone.
        if (!attachedPresentations)
            attachedPresentations = std::make_unique<GamePresentations>(*shell, games);
        return *attachedPresentations;
    }

    LoginModel& login() { return shell->login(); }
    LobbyModel& lobby() { return shell->lobby(); }
    GameScreenModel& game(Screen screen) { return shell->game(screen); }

    void start() {
        shell->start();
        // Fires the zero-delay timers set during start(), which would otherwise wait for the next
        // advance().
        fakes.scheduler.runDue();
    }

    // Types a login and presses Login; the request is the transport's last.
    void pressLogin(const QString& user = QStringLiteral("shop7"),
                    const QString& password = kPassword, bool remember = false) {
        login().userName().setText(user);
        login().password().setText(password);
        login().remember().setOn(remember);
        login().loginButton().press();
    }

    // From program start to the lobby.
    void toLobby(bool remember = false) {
        start();
        pressLogin(QStringLiteral("shop7"), kPassword, remember);
        // The press must already have posted the login request, since -1 answers the newest one
        // and no time passes in between.
        fakes.transport.reply(-1, acceptedLogin());
        // On failure QCOMPARE returns from this helper only, so the helper must be void and the
        // calling test runs on.
        QCOMPARE(shell->currentScreen(), Screen::Lobby);
    }

    GameRound& round(Screen screen) { return shell->game(screen).round(); }
    BettingBoard& board(Screen screen) { return round(screen).board(); }

    // The requests to a path so far, and the last of them.
    int countOf(const QString& path) const { return fakes.transport.countOf(path); }
    int lastOf(const QString& path) const {
        const QList<int> indexes = fakes.transport.indexesOf(path);
        return indexes.isEmpty() ? -1 : indexes.last();
    }
    // Answers the newest request to the path, even if others were posted since; the path must have
    // been requested before.
    void replyTo(const QString& path, const QJsonObject& body) {
        fakes.transport.reply(lastOf(path), body);
    }

    // Places count chips of the selected value on a position.
    void place(Screen screen, int position, int count = 1) {
        for (int i = 0; i < count; ++i)
            board(screen).position(position).press();
    }

    // Moves virtual time to the tick that shows `remaining` seconds.
    void runTo(Screen screen, int remaining) {
        // From 100 to 95 this advances 5 * 1000 ms, which takes in five one-second ticks wherever
        // in a second it starts. A count already at or below the goal moves nothing.
        const int now = round(screen).timeRemaining();
        if (now > remaining)
            fakes.scheduler.advance(Millis(1000 * (now - remaining)));
    }

    // From the lobby into a game screen.
    void toGame(Screen game, int gametime = 20) {
        lobby().gameIcon(game).press();
        // gametime is time elapsed, so a larger value leaves less of the round to play.
        fakes.transport.reply(-1, startReply(game, gametime));
        QCOMPARE(shell->currentScreen(), game);
    }
};

}  // namespace velmora::test
