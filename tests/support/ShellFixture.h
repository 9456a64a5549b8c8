#pragma once

// A shell on fakes, with the replies the tests of the shell's screens send back.

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStringList>
#include <QTest>
#include <memory>

#include "FakePlatform.h"
#include "app/GameScreenModel.h"
#include "app/LobbyModel.h"
#include "app/LoginModel.h"
#include "app/Shell.h"
#include "engine/GameProfile.h"

namespace velmora::test {

inline const QString kPassword = QStringLiteral("s3cret-pw");
inline const QString kToken = QStringLiteral("tok-98765-xyz");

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
    const GameProfile& profile = *GameProfile::forScreen(game);
    const auto& keys = profile.startKeys;
    QJsonObject reply{{QStringLiteral("status"), true},
                      {QStringLiteral("usercredit"), credit},
                      {QStringLiteral("gametime"), gametime},
                      {QStringLiteral("gameplay"), 77},
                      {QString(keys.winPosition), 3},
                      {QString(keys.history), QJsonArray{3, 7, 1}},
                      {QString(keys.bonusHistory), QJsonArray{1, 2, 1}},
                      {QString(keys.timeHistory), QJsonArray{QStringLiteral("10:18")}},
                      {QString(keys.nextDraw), QStringLiteral("2026-03-05 10:22:00")}};
    if (!keys.horseBets.isEmpty())
        reply.insert(QString(keys.horseBets), QJsonArray{2, 5});
    return reply;
}

inline QJsonObject refusal(const QString& key, const QString& text) {
    return QJsonObject{{QStringLiteral("status"), false}, {key, text}};
}

// Collects every log line, with every velmora category at debug level, while it lives.
class LogCapture {
public:
    LogCapture() {
        s_lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("velmora.*=true"));
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    const QStringList& lines() const { return s_lines; }
    bool contains(const QString& text) const {
        for (const QString& line : s_lines) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        s_lines.append(QString::fromLatin1(context.category ? context.category : "") +
                       QStringLiteral(": ") + message);
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

struct ShellFixture {
    TestPlatform fakes;
    std::unique_ptr<Shell> shell;

    ShellFixture() {
        shell = std::make_unique<Shell>(fakes.platform(),
                                        ClientSettings{QStringLiteral("games.test"), false});
    }

    LoginModel& login() { return shell->login(); }
    LobbyModel& lobby() { return shell->lobby(); }
    GameScreenModel& game(Screen screen) { return shell->game(screen); }

    void start() {
        shell->start();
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
        fakes.transport.reply(-1, acceptedLogin());
        QCOMPARE(shell->currentScreen(), Screen::Lobby);
    }

    // From the lobby into a game screen.
    void toGame(Screen game, int gametime = 20) {
        lobby().gameIcon(game).press();
        fakes.transport.reply(-1, startReply(game, gametime));
        QCOMPARE(shell->currentScreen(), game);
    }
};

}  // namespace velmora::test
