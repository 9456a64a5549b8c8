/*
 * Checks how the claim box of a game screen turns a typed or scanned ticket id into a claim
 * request. The box depends on two other parts of the same screen: the round, which opens and
 * closes betting, and the ticket operations, which allow one request at a time. The tests change
 * the state of those two, then press Claim or submit, and look at the requests sent and at what is
 * left in the input. Requests stay pending until a test answers them, which is how the busy state
 * is held.
 */
#include <QTest>

#include "ShellFixture.h"
#include "engine/ClaimBox.h"
#include "engine/GameRound.h"
#include "engine/TicketOperations.h"

using namespace velmora;
using namespace velmora::test;

// Lets Screen values travel through QVariant, which addColumn and QFETCH rely on. The macro
// specialises a template of Qt, so it stands outside any namespace.
Q_DECLARE_METATYPE(velmora::Screen)

namespace {

// The claim boxes and ticket operations of the shell's game screens, over fakes.
struct ClaimFixture : ShellFixture {
    ClaimBox& box(Screen game) { return shell->game(game).claimBox(); }
    TicketOperations& ops(Screen game) { return shell->game(game).ticketOperations(); }
    GameRound& round(Screen game) { return shell->game(game).round(); }
    // Goes through the lobby, then drops the requests made on the way, so tests can compare
    // request counts with absolute numbers such as 0 or 1.
    void enter(Screen game) {
        toLobby();
        toGame(game);
        fakes.transport.clear();
    }
    int claims() const { return fakes.transport.countOf(QStringLiteral("/game/claimbet")); }
};

}  // namespace

class TestClaimBox : public QObject {
    Q_OBJECT
private slots:
    void emptyClaimAsksForTheTicket_data();
    void emptyClaimAsksForTheTicket();
    void claimAndEnterSendTheTypedTicket_data();
    void claimAndEnterSendTheTypedTicket();
    void answersOnlyWhileBettingIsOpenAndNothingIsOut();
    void reelHintHidesOnPressAndReturnsAfterAnEmptyClaim();
    void entryEmptiesTheInput();
};

void TestClaimBox::emptyClaimAsksForTheTicket_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<QString>("typed");
    // True when the prompt belongs on the info line, false when it belongs in the message box. The
    // test also checks that the other place stays untouched.
    QTest::addColumn<bool>("onInfoLine");
    QTest::newRow("wheel: info line") << Screen::WheelGame << "" << true;
    QTest::newRow("horse race: message box") << Screen::HorseRaceGame << "" << false;
    QTest::newRow("reel: info line") << Screen::ReelGame << "" << true;
    // Three blanks must be treated like no input at all, so the id is trimmed before the check for
    // empty.
    QTest::newRow("blanks only count as empty") << Screen::WheelGame << "   " << true;
}

void TestClaimBox::emptyClaimAsksForTheTicket() {
    QFETCH(Screen, game);
    QFETCH(QString, typed);
    QFETCH(bool, onInfoLine);
    ClaimFixture f;
    f.enter(game);
    RoundMessages& messages = f.round(game).messages();
    // Entering the game may leave text here. Clearing it first means that any text found later was
    // written by the claim.
    messages.infoLine.clear();
    // Only the difference counts, because the box may have been shown before. An equal count means
    // not shown, one more means shown exactly once.
    const quint64 boxShows = messages.box.shows();
    f.box(game).ticketId().setText(typed);
    f.box(game).claim().press();
    QCOMPARE(f.fakes.transport.count(), 0);
    if (onInfoLine) {
        QCOMPARE(messages.infoLine.text(), ClaimBox::kSpecifyTicket);
        QCOMPARE(messages.box.shows(), boxShows);
    } else {
        QCOMPARE(messages.box.text(), ClaimBox::kSpecifyTicket);
        QCOMPARE(messages.box.shows(), boxShows + 1);
        QCOMPARE(messages.infoLine.text(), QString());
    }
}

void TestClaimBox::claimAndEnterSendTheTypedTicket_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("typed");
    QTest::newRow("wheel, Claim button") << Screen::WheelGame << false << "5T0042";
    QTest::newRow("wheel, Enter as a scanner sends it") << Screen::WheelGame << true << "5T0042";
    QTest::newRow("horse race, Enter") << Screen::HorseRaceGame << true << "5T0042";
    QTest::newRow("reel, Claim button") << Screen::ReelGame << false << "5T0042";
    // The typed text is one character longer than the id expected in the request, so trimming
    // applies to what is sent as well.
    QTest::newRow("a scanner's trailing blank is not part of the id")
        << Screen::ReelGame << true << "5T0042 ";
}

void TestClaimBox::claimAndEnterSendTheTypedTicket() {
    QFETCH(Screen, game);
    QFETCH(bool, enter);
    QFETCH(QString, typed);
    ClaimFixture f;
    f.enter(game);
    ClaimBox& box = f.box(game);
    box.ticketId().setText(typed);
    // submit() stands for the Enter key and press() for the button. Both must give the same
    // request and the same state afterwards.
    if (enter)
        box.submit();
    else
        box.claim().press();
    QCOMPARE(f.claims(), 1);
    QCOMPARE(f.fakes.transport.last().field(QStringLiteral("unique_id")), QStringLiteral("5T0042"));
    // The input is emptied on sending, before any reply, which leaves it ready for the next scan.
    QCOMPARE(box.ticketId().text(), QString());
    QCOMPARE(f.ops(game).pending(), TicketOperations::Kind::Claim);
}

void TestClaimBox::answersOnlyWhileBettingIsOpenAndNothingIsOut() {
    ClaimFixture f;
    f.enter(Screen::WheelGame);
    ClaimBox& box = f.box(Screen::WheelGame);
    QVERIFY(box.claim().isArmed());

    f.round(Screen::WheelGame).disableBetting();
    QVERIFY(!box.claim().isArmed());
    box.ticketId().setText(QStringLiteral("5T1"));
    // The Enter path has to respect the closed round by itself, since it does not go through the
    // disarmed button.
    box.submit();
    QCOMPARE(f.claims(), 0);
    QCOMPARE(box.ticketId().text(), QStringLiteral("5T1"));  // kept for when betting reopens

    f.round(Screen::WheelGame).enableBetting(false);
    QVERIFY(box.claim().isArmed());
    // Another operation out: the box waits for it, the typed id stays.
    QVERIFY(f.ops(Screen::WheelGame).reprintTicket(QStringLiteral("5T9")));
    // Betting is open again, so the pending reprint alone keeps the button disarmed.
    QVERIFY(!box.claim().isArmed());
    box.submit();
    QCOMPARE(f.claims(), 0);
    QCOMPARE(box.ticketId().text(), QStringLiteral("5T1"));
    // A refusal also ends the operation, which frees the box just as a success would.
    f.fakes.transport.reply(-1, refusal(QStringLiteral("msg"), QStringLiteral("no")));
    QVERIFY(box.claim().isArmed());
    // The id 5T1 survived both blocked attempts and is now sent without being typed again.
    box.submit();
    QCOMPARE(f.claims(), 1);
    // A second scan while the first claim is out sends nothing and keeps what was scanned.
    box.ticketId().setText(QStringLiteral("5T2"));
    box.submit();
    QCOMPARE(f.claims(), 1);
    QCOMPARE(box.ticketId().text(), QStringLiteral("5T2"));
}

void TestClaimBox::reelHintHidesOnPressAndReturnsAfterAnEmptyClaim() {
    ClaimFixture f;
    f.enter(Screen::ReelGame);
    ClaimBox& box = f.box(Screen::ReelGame);
    QVERIFY(box.hint().isShown());
    box.inputPressed();
    QVERIFY(!box.hint().isShown());
    // Nothing was typed, so the claim is an empty one and the hint comes back.
    box.claim().press();
    QVERIFY(box.hint().isShown());
    // Typed without a press first (a scanner): the hint gives way to the text.
    box.ticketId().setText(QStringLiteral("5"));
    QVERIFY(!box.hint().isShown());

    // The other games have no hint.
    f.game(Screen::ReelGame).close().press();
    f.toGame(Screen::WheelGame);
    ClaimBox& wheel = f.box(Screen::WheelGame);
    QVERIFY(!wheel.hint().isShown());
    // An empty claim brings the hint back on the reel game, so the same press is tried here to
    // show that it stays hidden.
    wheel.claim().press();
    QVERIFY(!wheel.hint().isShown());
}

void TestClaimBox::entryEmptiesTheInput() {
    ClaimFixture f;
    f.enter(Screen::ReelGame);
    ClaimBox& box = f.box(Screen::ReelGame);
    box.ticketId().setText(QStringLiteral("5T7"));
    f.game(Screen::ReelGame).close().press();
    // The box is the same screen's box as before, so the id left behind at closing has to be
    // removed on entry.
    f.toGame(Screen::ReelGame);
    QCOMPARE(box.ticketId().text(), QString());
    QVERIFY(box.hint().isShown());
}

QTEST_GUILESS_MAIN(TestClaimBox)
#include "tst_claimbox.moc"
