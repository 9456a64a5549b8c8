/*
 * Drives the whole shell through a fake transport and scheduler and checks both the wording and
 * the tone of the messages a player sees. One table-driven test stages a situation per row on a
 * fresh fixture, reads the resulting line and compares it with the row. The other two tests follow
 * a single wheel round over time, checking that a message gives way once it no longer holds. Steps
 * depend on their order: the lobby comes before a game, and a request must be out before its reply
 * is handed in.
 */
#include <QTest>

#include "ShellFixture.h"
#include "app/ChangePasswordModel.h"
#include "engine/ClaimBox.h"
#include "engine/TicketOperations.h"

using namespace velmora;
using namespace velmora::test;

// Lets the type travel through the QVariant-based test columns. The macro specialises a Qt
// template, so it must stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(velmora::MessageTone)

namespace {

// Each value selects a branch of the switch in toneFollowsTheMeaning. A new value needs both a
// data row and a branch; without the branch the shown text stays empty and the comparison fails.
enum class Case {
    LoginWaits,
    LoginRefused,
    LoginNetworkError,
    PasswordsDiffer,
    PasswordChanged,
    WheelTicketAccepted,
    WheelBettingClosed,
    ReelLastChance,
    HorseRaceBettingClosed,
    ReelClaimRefused,
    WheelClaimPaid,
    EmptyClaimBox,
};

}  // namespace

// Placed after the unnamed namespace closes because the macro needs global scope, and after the
// enum because it needs the complete type.
Q_DECLARE_METATYPE(Case)

// Every message line carries what its text means, so each screen colours it alike: refusals and
// errors red, acceptances green, warnings amber, information cyan. The texts stay as they are.
class TestMessageTones : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with the slot below by the _data suffix, so the two must be renamed
    // together.
    void toneFollowsTheMeaning_data();
    void toneFollowsTheMeaning();
    void noMoreBetsGoesWhenBettingReopens();
    void topUpBannerGivesWay();
};

void TestMessageTones::toneFollowsTheMeaning_data() {
    // Column names and types must match the QFETCH calls in the test exactly, or the fetch fails
    // at run time.
    QTest::addColumn<Case>("scenario");
    QTest::addColumn<QString>("text");
    QTest::addColumn<MessageTone>("tone");
    // The comparison is exact, so the trailing space belongs to the expected text.
    QTest::newRow("login waits") << Case::LoginWaits << "Loading ... " << MessageTone::Info;
    // For the two refusals the text column is also an input: the test puts it in the server's
    // reply and expects the same words back on screen.
    QTest::newRow("login refused") << Case::LoginRefused << "Wrong password" << MessageTone::Error;
    QTest::newRow("login network error")
        << Case::LoginNetworkError << "Network Error!!!" << MessageTone::Error;
    QTest::newRow("new passwords differ")
        << Case::PasswordsDiffer << "Password Not Matching!" << MessageTone::Error;
    QTest::newRow("password changed")
        << Case::PasswordChanged << "PassWord Changed Successfully" << MessageTone::Positive;
    QTest::newRow("wheel ticket accepted")
        << Case::WheelTicketAccepted << "Your Bet has been Accepted with id : T-5"
        << MessageTone::Positive;
    // The wheel's closing text ends in a full stop and the horse race's does not; both rows hold
    // the exact form.
    QTest::newRow("wheel betting closed")
        << Case::WheelBettingClosed << "No More Bets." << MessageTone::Error;
    QTest::newRow("reel last chance")
        << Case::ReelLastChance << "Last Chance" << MessageTone::Warning;
    QTest::newRow("horse race betting closed")
        << Case::HorseRaceBettingClosed << "No More Bets" << MessageTone::Error;
    QTest::newRow("reel claim refused")
        << Case::ReelClaimRefused << "Ticket not found" << MessageTone::Error;
    QTest::newRow("wheel claim paid")
        << Case::WheelClaimPaid << "Win Added Successfully" << MessageTone::Positive;
    QTest::newRow("empty claim box")
        << Case::EmptyClaimBox << "Specify your ticket id" << MessageTone::Warning;
}

void TestMessageTones::toneFollowsTheMeaning() {
    QFETCH(Case, scenario);
    QFETCH(QString, text);
    QFETCH(MessageTone, tone);
    ShellFixture f;
    const QString playBet = QStringLiteral("/game/playbet");
    QString shown;
    // No row expects Plain, so a branch that reads nothing cannot pass by accident.
    MessageTone shownTone = MessageTone::Plain;
    const auto read = [&](const TextValue& value) {
        shown = value.text();
        shownTone = value.tone();
    };
    switch (scenario) {
        case Case::LoginWaits:
        case Case::LoginRefused:
        case Case::LoginNetworkError:
            // The waiting case gives no reply, so its message is read while the login request is
            // still unanswered.
            f.start();
            f.pressLogin();
            if (scenario == Case::LoginRefused)
                f.fakes.transport.reply(-1, refusal(QStringLiteral("message"), text));
            else if (scenario == Case::LoginNetworkError)
                f.fakes.transport.fail(-1, RequestOutcome::Kind::NetworkError);
            read(f.login().message());
            break;
        case Case::PasswordsDiffer:
        case Case::PasswordChanged: {
            f.toLobby();
            ChangePasswordModel& panel = f.lobby().changePassword();
            panel.openButton().press();
            panel.currentPassword().setText(QStringLiteral("old"));
            panel.newPassword().setText(QStringLiteral("new-1"));
            // "new-1" against "new-2" must be refused without any server reply, since only the
            // matching case is answered below.
            panel.confirmPassword().setText(scenario == Case::PasswordsDiffer
                                                ? QStringLiteral("new-2")
                                                : QStringLiteral("new-1"));
            panel.changeButton().press();
            if (scenario == Case::PasswordChanged)
                f.fakes.transport.reply(-1, QJsonObject{{QStringLiteral("status"), true}});
            read(panel.message());
            break;
        }
        case Case::WheelTicketAccepted:
            f.toLobby();
            f.toGame(Screen::WheelGame);
            f.place(Screen::WheelGame, 3);
            f.board(Screen::WheelGame).betCommand().press();
            // The id in this reply is the one the row expects at the end of its text, so T-5 must
            // change in both places.
            f.replyTo(playBet, ticketReply(QStringLiteral("T-5")));
            read(f.round(Screen::WheelGame).messages().infoLine);
            break;
        case Case::WheelBettingClosed:
            f.toLobby();
            f.toGame(Screen::WheelGame);
            // By 9 the wheel has closed betting, whereas at 15 topUpBannerGivesWay still finds the
            // last chance banner.
            f.runTo(Screen::WheelGame, 9);
            read(f.round(Screen::WheelGame).messages().infoLine);
            break;
        case Case::ReelLastChance:
            f.toLobby();
            f.toGame(Screen::ReelGame, 270);
            f.runTo(Screen::ReelGame, 20);
            read(f.round(Screen::ReelGame).messages().infoLine);
            break;
        case Case::HorseRaceBettingClosed: {
            f.toLobby();
            f.toGame(Screen::HorseRaceGame);
            f.runTo(Screen::HorseRaceGame, 9);
            // The horse race announces closing in its message box rather than on the info line, so
            // text and tone are copied here without the helper.
            const MessageBox& box = f.round(Screen::HorseRaceGame).messages().box;
            shown = box.text();
            shownTone = box.tone();
            break;
        }
        case Case::ReelClaimRefused:
        case Case::WheelClaimPaid: {
            const Screen game =
                scenario == Case::ReelClaimRefused ? Screen::ReelGame : Screen::WheelGame;
            f.toLobby();
            f.toGame(game);
            f.shell->game(game).ticketOperations().claimTicket(QStringLiteral("T-1"));
            if (scenario == Case::ReelClaimRefused)
                f.fakes.transport.reply(-1, refusal(QStringLiteral("msg"), text));
            else
                f.fakes.transport.reply(-1, QJsonObject{{QStringLiteral("status"), true},
                                                        {QStringLiteral("credit"), 1000}});
            // The history page's line and the game's own line say the same, in the same tone.
            QCOMPARE(f.shell->game(game).ticketOperations().historyMessage().tone(), tone);
            // Only the tone of the history line is compared above; the wording is checked on the
            // game's own line.
            read(f.round(game).messages().infoLine);
            break;
        }
        case Case::EmptyClaimBox:
            f.toLobby();
            f.toGame(Screen::ReelGame);
            // Claim is pressed with no id entered and no reply is supplied, so the warning has to
            // come from the terminal itself.
            f.shell->game(Screen::ReelGame).claimBox().claim().press();
            read(f.round(Screen::ReelGame).messages().infoLine);
            break;
    }
    // QCOMPARE returns on failure, so a wrong text hides whether the tone was right too.
    QCOMPARE(shown, text);
    QCOMPARE(shownTone, tone);
}

// The wheel's info line said "No More Bets." as the round closed; when betting reopens in the
// next round it says nothing rather than the opposite of what the screen does.
void TestMessageTones::noMoreBetsGoesWhenBettingReopens() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame);
    GameRound& round = f.round(Screen::WheelGame);
    f.runTo(Screen::WheelGame, 9);
    QCOMPARE(round.messages().infoLine.text(), QStringLiteral("No More Bets."));
    f.runTo(Screen::WheelGame, 5);
    f.replyTo(QStringLiteral("/game/drawbet"), drawReply(Screen::WheelGame, 4, 0));
    // Stops at the first step that finds betting open. The limit of 30 steps keeps a round that
    // never reopens from hanging the test; the check after the loop then fails instead.
    for (int s = 0; s < 30 && !round.isBettingOpen(); ++s)
        f.fakes.scheduler.advance(1000);
    QVERIFY(round.isBettingOpen());
    QCOMPARE(round.messages().infoLine.text(), QString());
    QCOMPARE(round.messages().banner.state(), BannerState::PlaceChip);

    // Any other text stays when betting reopens: only the closing text is wrong then.
    round.messages().infoLine.setText(QStringLiteral("Win Added Successfully"),
                                      MessageTone::Positive);
    // Closes and reopens betting directly, without the clock. Neither call may replace the text,
    // or the last comparison fails.
    round.disableBetting();
    round.enableBetting(false);
    QCOMPARE(round.messages().infoLine.text(), QStringLiteral("Win Added Successfully"));
}

// "TOP UP YOUR BALANCE" asks for something; once the pop-up is dismissed or the board changes,
// the betting banner is back.
void TestMessageTones::topUpBannerGivesWay() {
    ShellFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame);  // 900 of credit, 100 s left
    BettingBoard& board = f.board(Screen::WheelGame);
    RoundMessages& messages = f.round(Screen::WheelGame).messages();
    // With 900 of credit one chip of 500 fits and a second does not, as two would need 1000.
    board.selectChip(Points::whole(500));
    f.place(Screen::WheelGame, 3);
    f.place(Screen::WheelGame, 4);  // 400 left: refused
    QCOMPARE(messages.banner.state(), BannerState::TopUp);
    QVERIFY(messages.lowBalancePopup.isShown());

    // Dismissing the pop-up leaves the chip on position 3, which is why the next placement on 4 is
    // refused again.
    messages.lowBalanceOk.press();
    QVERIFY(!messages.lowBalancePopup.isShown());
    QCOMPARE(messages.banner.state(), BannerState::PlaceChip);

    // Refused again, then the board changes: a chip taken off.
    f.place(Screen::WheelGame, 4);
    QCOMPARE(messages.banner.state(), BannerState::TopUp);
    // The pop-up is not dismissed this time, so the board change alone must bring the banner back.
    // A total of zero also shows that the refused chips were never added.
    board.position(3).remove.press();
    QCOMPARE(board.totalBet(), Points());
    QCOMPARE(messages.banner.state(), BannerState::PlaceChip);

    // In the last chance seconds the betting banner is the last chance one.
    f.place(Screen::WheelGame, 3);
    f.runTo(Screen::WheelGame, 15);
    // Position 3 holds 500 again, so this chip meets the same 400 left, now late in the round but
    // with betting still open.
    f.place(Screen::WheelGame, 4);
    QCOMPARE(messages.banner.state(), BannerState::TopUp);
    // The banner must be worked out from the round's present stage: restoring a fixed PlaceChip
    // would pass the earlier checks and fail here.
    messages.lowBalanceOk.press();
    QCOMPARE(messages.banner.state(), BannerState::LastChance);
}

// Runs the tests on a QCoreApplication, without a GUI. The moc include after it is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestMessageTones)
#include "tst_messagetones.moc"
