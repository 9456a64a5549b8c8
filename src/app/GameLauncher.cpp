/*
 * Asks the server to start a game and turns the reply into either a seeded game screen or a
 * message saying why nothing opened. The game, origin and visit of a press travel with its
 * request, so a late reply can be checked against what is on screen by then. An accepted reply
 * fills the session and the round state before the game screen is entered, because the screen's
 * set-up reads them. An unreadable reply or a blocked user leads to the login screen, other
 * failures to the lobby's message line.
 */
#include "app/GameLauncher.h"

#include <QJsonArray>
#include <algorithm>

#include "app/GameScreenModel.h"
#include "app/LobbyModel.h"
#include "app/LoginModel.h"
#include "base/GameProfile.h"
#include "base/LeaveReason.h"
#include "net/Reply.h"

namespace velmora {

namespace {

// A history list as texts; a missing list is an empty history.
QStringList texts(const Reply& reply, QLatin1StringView key) {
    QStringList result;
    if (key.isEmpty())
        return result;
    const std::optional<QJsonArray> list = reply.list(key);
    if (!list)
        return result;
    for (const QJsonValue& value : *list)
        result.append(Reply::displayText(value));
    return result;
}

// A history list as texts; nothing when it is missing.
std::optional<QStringList> historyList(const Reply& reply, QLatin1StringView key) {
    // Keeps an absent list apart from an empty one: the first gives nullopt, the second an empty
    // QStringList.
    if (key.isEmpty() || !reply.list(key))
        return std::nullopt;
    return texts(reply, key);
}

}  // namespace

void GameLauncher::startGame(Screen game, Origin origin) {
    const GameProfile* profile = GameProfile::forScreen(game);
    if (!profile)
        return;
    const Press press{++m_lastSerial, game, origin, m_shell.currentVisit()};
    // Compared in stillWanted: after a press on one game and then on another, the first game's
    // reply is dropped even if it arrives last.
    m_lastGame = game;

    const FormFields fields =
        FormFields::forGame(Endpoint::StartGame, m_shell.session(), profile->gameId);
    m_shell.client().post(Endpoint::StartGame, isSecureFor(Endpoint::StartGame, profile->gameId),
                          std::nullopt, fields,
                          [this, press](const RequestOutcome& outcome) { handle(press, outcome); });
    qCDebug(lcApp) << "start requested for game" << profile->gameId << "press" << press.serial;
}

bool GameLauncher::stillWanted(const Press& press) const {
    if (press.game != m_lastGame || !m_shell.isCurrent(press.visit))
        return false;
    const Screen shown = m_shell.currentScreen();
    if (press.origin == Origin::Lobby)
        return shown == Screen::Lobby;
    // During a switch the old game's screen stays current under its loading page, so that page
    // tells a pending switch from a game in play.
    return isGameScreen(shown) && m_shell.game(shown).loadingPage().isShown();
}

void GameLauncher::handle(const Press& press, const RequestOutcome& outcome) {
    if (!stillWanted(press)) {
        qCDebug(lcApp) << "start reply of press" << press.serial << "dropped";
        return;
    }
    const QString& name = GameProfile::forScreen(press.game)->displayName;
    const std::optional<Reply> reply = readReply(outcome, [this, &press, &name](ReplyFault fault) {
        // Without a reply the operator may simply press again, but is told why nothing opened.
        if (fault == ReplyFault::NoReply)
            refuse(press, FailureText::kNetworkError);
        else
            m_shell.enterScreen(Screen::Login, leaveReasonText(LeaveReason::StartUnreadable, name));
    });
    if (!reply)
        return;
    switch (reply->status()) {
        case Reply::Status::True:
            if (!seed(press.game, *reply)) {
                m_shell.enterScreen(Screen::Login,
                                    leaveReasonText(LeaveReason::StartUnreadable, name));
                return;
            }
            m_shell.enterScreen(press.game);
            return;
        case Reply::Status::False: {
            const QString message = reply->text(QStringLiteral("message")).value_or(QString());
            // A blocked user is sent back to login. A blocked game is reported as a failed
            // connection, and any other refusal in the server's own words.
            if (message == kUserBlocked)
                m_shell.enterScreen(Screen::Login, leaveReasonText(LeaveReason::UserBlocked, name));
            else if (message == kGameBlocked)
                refuse(press, kCouldNotConnect);
            else
                refuse(press, message);
            return;
        }
        default:
            refuse(press, leaveReasonText(LeaveReason::StartUnanswered, name));
            return;
    }
}

bool GameLauncher::seed(Screen game, const Reply& reply) {
    const GameProfile& profile = *GameProfile::forScreen(game);
    const GameProfile::StartReplyKeys& keys = profile.startKeys;

    const std::optional<Points> credit = reply.points(QStringLiteral("usercredit"));
    const std::optional<qint64> gametime = reply.integer(QStringLiteral("gametime"));
    const std::optional<QString> nextDraw = reply.text(keys.nextDraw);
    // Required values are checked before the first write, so a rejected reply leaves session and
    // round as they were. The draw time is cut out from position 11: with an entry length of 8 the
    // text needs at least 19 characters, and those at 11 to 18 are kept.
    if (!credit || !gametime || !nextDraw ||
        nextDraw->size() < 11 + profile.nextDrawLengthOnEntry())
        return false;

    Session& session = m_shell.session();
    session.balancePoints = *credit;
    session.gameCount = reply.integer(QStringLiteral("gameplay")).value_or(0);
    session.nextDrawTime = nextDraw->mid(11, profile.nextDrawLengthOnEntry());

    GameRoundState& round = m_shell.game(game).roundState();
    round.nextDrawTime = session.nextDrawTime;
    round.lastResult = reply.text(keys.winPosition);
    round.setHistory(historyList(reply, keys.history), historyList(reply, keys.timeHistory),
                     historyList(reply, keys.bonusHistory));
    round.setHorseBets(texts(reply, keys.horseBets));
    // Elapsed seconds are held within the round. With roundSeconds at 60, a gametime of 45 starts
    // the clock at 15, 75 counts as 60 and starts it at 0, and -5 counts as 0 and starts it at 60.
    const qint64 elapsed = std::clamp<qint64>(*gametime, 0, profile.roundSeconds);
    round.startClock(m_shell.platform().scheduler, int(profile.roundSeconds - elapsed));
    return true;
}

// A switch has already closed its old game, so a refusal must enter the lobby. The text is set
// after that entry because the lobby's set-up clears the message line.
void GameLauncher::refuse(const Press& press, const QString& text) {
    if (press.origin == Origin::Switch)
        m_shell.enterScreen(Screen::Lobby);
    m_shell.lobby().message().setText(text, MessageTone::Error);
}

}  // namespace velmora
