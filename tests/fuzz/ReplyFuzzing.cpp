#include "ReplyFuzzing.h"

#include <QJsonDocument>
#include <cstdlib>

#include "ShellFixture.h"
#include "app/BalanceReportModel.h"
#include "app/ChangePasswordModel.h"

namespace velmora::fuzz {

using namespace velmora::test;

namespace {

constexpr Screen kGames[] = {Screen::WheelGame, Screen::HorseRaceGame, Screen::ReelGame};

QByteArray g_body;  // the reply being tried, for the report of a failure

void require(bool condition, const char* what) {
    if (!condition) {
        qCritical("reply fuzzing: %s after the reply %s", what, g_body.left(300).constData());
        std::abort();
    }
}

QByteArray text(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void reachLobby(ShellFixture& f) {
    f.start();
    f.pressLogin();
    f.fakes.transport.reply(-1, acceptedLogin());
    require(f.shell->currentScreen() == Screen::Lobby, "the fixture did not reach the lobby");
}

}  // namespace

void runReply(Target target, int gameIndex, const QByteArray& body) {
    const Screen game = kGames[((gameIndex % 3) + 3) % 3];
    const Screen other = kGames[(((gameIndex + 1) % 3) + 3) % 3];
    g_body = body;
    ShellFixture f;
    const QString reply = QString::fromUtf8(body);
    switch (target) {
        case Target::Login:
            f.start();
            f.pressLogin();
            f.fakes.transport.replyText(-1, reply);
            break;
        case Target::StartFromLobby:
            reachLobby(f);
            f.lobby().gameIcon(game).press();
            f.fakes.transport.replyText(-1, reply);
            break;
        case Target::Switch:
            reachLobby(f);
            f.lobby().gameIcon(game).press();
            f.fakes.transport.reply(-1, startReply(game));
            require(f.shell->currentScreen() == game, "the fixture did not reach the game");
            f.game(game).switchIcon(other).press();
            f.fakes.transport.replyText(-1, reply);
            break;
        case Target::PasswordChange: {
            reachLobby(f);
            ChangePasswordModel& panel = f.lobby().changePassword();
            panel.openButton().press();
            panel.currentPassword().setText(QStringLiteral("old"));
            panel.newPassword().setText(QStringLiteral("new"));
            panel.confirmPassword().setText(QStringLiteral("new"));
            panel.changeButton().press();
            f.fakes.transport.replyText(-1, reply);
            break;
        }
        case Target::BalanceReport:
            reachLobby(f);
            f.lobby().balanceReport().openButton().press();
            f.fakes.transport.replyText(-1, reply);
            break;
    }
    // Time goes on: clocks seeded by the reply tick and finish without harm.
    f.fakes.scheduler.advance(400'000);

    // The terminal stays usable: from wherever the reply left it, the operator can still act.
    switch (f.shell->currentScreen()) {
        case Screen::Login:
            // A newer build on offer leaves only the update link; otherwise Login answers again.
            if (f.login().updateLinkShown().isShown())
                break;
            require(f.login().loginButton().isArmed(), "Login no longer answers");
            f.pressLogin();
            f.fakes.transport.reply(-1, acceptedLogin());
            require(f.shell->currentScreen() == Screen::Lobby, "no way back to the lobby");
            break;
        case Screen::Lobby:
            f.lobby().gameIcon(other).press();
            f.fakes.transport.reply(-1, startReply(other));
            require(f.shell->currentScreen() == other, "the lobby no longer starts a game");
            break;
        default:
            f.game(f.shell->currentScreen()).close().press();
            require(f.shell->currentScreen() == Screen::Lobby, "the game does not close");
            break;
    }
}

QList<QByteArray> seedReplies(Target target, int gameIndex) {
    const Screen game = kGames[((gameIndex % 3) + 3) % 3];
    const Screen other = kGames[(((gameIndex + 1) % 3) + 3) % 3];
    switch (target) {
        case Target::Login:
            return {text(acceptedLogin()), text(acceptedLogin(5.3)),
                    text(refusal(QStringLiteral("message"), QStringLiteral("Invalid login")))};
        case Target::StartFromLobby:
            return {text(startReply(game)),
                    text(refusal(QStringLiteral("message"), QStringLiteral("Game blocked")))};
        case Target::Switch:
            return {text(startReply(other)),
                    text(refusal(QStringLiteral("message"), QStringLiteral("User blocked")))};
        case Target::PasswordChange:
            return {text(QJsonObject{{QStringLiteral("status"), true}}),
                    text(refusal(QStringLiteral("msg"), QStringLiteral("Wrong password")))};
        case Target::BalanceReport: {
            const QJsonArray dates{QStringLiteral("2026-03-05 10:00:00"),
                                   QStringLiteral("2026-03-04 09:00:00")};
            return {text(QJsonObject{{QStringLiteral("status"), true},
                                     {QStringLiteral("current_page"), 1},
                                     {QStringLiteral("total_pages"), 3},
                                     {QStringLiteral("total_transc_act"), 120},
                                     {QStringLiteral("credit_dt"), dates},
                                     {QStringLiteral("credit_from"),
                                      QJsonArray{QStringLiteral("admin"), QStringLiteral("shop")}},
                                     {QStringLiteral("type"), QJsonArray{QStringLiteral("credit"),
                                                                         QStringLiteral("debit")}},
                                     {QStringLiteral("credit_amount"), QJsonArray{100, 25.5}},
                                     {QStringLiteral("balance"), QJsonArray{1100, 1074.5}}})};
        }
    }
    return {};
}

}  // namespace velmora::fuzz
