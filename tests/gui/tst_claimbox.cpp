/*
 * Drives a claim box with mouse and keyboard events on a shown stage and checks both what it
 * displays and which claim requests reach the fake transport. The fixture enters a game first and
 * then puts a new ClaimBoxItem over that game's ClaimBox, so a test can act on the item and read
 * the result from the model. Keys are sent to the stage's viewport, so the input has to be clicked
 * before typing.
 */
#include <QLineEdit>
#include <QTest>

#include "GuiTestSupport.h"
#include "ShellFixture.h"
#include "engine/ClaimBox.h"
#include "engine/GameRound.h"
#include "engine/TicketOperations.h"
#include "engine/ui/ClaimBoxItem.h"
#include "ui/ButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/TextInputItem.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The reel screen's claim box on a shown stage, over a shell on fakes.
struct ClaimBoxFixture : ShellFixture {
    ClaimBox* box = nullptr;
    Stage stage{Stage::Mode::Windowed};
    // The scene owns the item once it is added. The stage is a member here and is destroyed before
    // the ShellFixture base, so the shell outlives it.
    ClaimBoxItem* item = nullptr;

    explicit ClaimBoxFixture(Screen game = Screen::ReelGame) {
        box = &shell->game(game).claimBox();
        toLobby();
        toGame(game);
        // Drops the requests made on the way into the game, so counts and last() concern the
        // test's own actions.
        fakes.transport.clear();
        item = new ClaimBoxItem(*box, 480);
        item->setPos(600, 640);
        stage.stageScene()->addItem(item);
        stage.present();
        if (!QTest::qWaitForWindowExposed(&stage))
            qWarning("the stage was not exposed");
    }
    int claims() const { return fakes.transport.countOf(QStringLiteral("/game/claimbet")); }
};

}  // namespace

class TestClaimBoxView : public QObject {
    Q_OBJECT
private slots:
    void scannedIdThenEnterClaims();
    void emptyClaimPressAsksAndShowsTheHintAgain();
    void buttonDoesNotAnswerWhileBettingIsClosed();
};

void TestClaimBoxView::scannedIdThenEnterClaims() {
    ClaimBoxFixture f;
    QVERIFY(f.item->hint()->isVisible());
    QCOMPARE(f.item->input()->lineEdit()->placeholderText(), QString());  // the hint says it
    clickOn(f.stage, f.item->input());
    QVERIFY(!f.item->hint()->isVisible());
    // A scanner is a keyboard: the id's characters, then Enter.
    QTest::keyClicks(f.stage.viewport(), QStringLiteral("32T0042"));
    QCOMPARE(f.box->ticketId().text(), QStringLiteral("32T0042"));
    QTest::keyClick(f.stage.viewport(), Qt::Key_Return);
    QCOMPARE(f.claims(), 1);
    QCOMPARE(f.fakes.transport.last().field(QStringLiteral("unique_id")),
             QStringLiteral("32T0042"));
    // The field empties on sending; the test has given no reply to the claim.
    QCOMPARE(f.item->input()->lineEdit()->text(), QString());
    grabStage(f.stage, QStringLiteral("claimbox-after-scan"));
}

void TestClaimBoxView::emptyClaimPressAsksAndShowsTheHintAgain() {
    ClaimBoxFixture f;
    clickOn(f.stage, f.item->input());
    QVERIFY(!f.item->hint()->isVisible());
    clickOn(f.stage, f.item->claimButton());
    QCOMPARE(f.claims(), 0);
    // The refusal is shown on the round's info line, and no request goes out.
    QCOMPARE(f.game(Screen::ReelGame).round().messages().infoLine.text(), ClaimBox::kSpecifyTicket);
    QVERIFY(f.item->hint()->isVisible());
    grabStage(f.stage, QStringLiteral("claimbox-hint"));
}

void TestClaimBoxView::buttonDoesNotAnswerWhileBettingIsClosed() {
    ClaimBoxFixture f(Screen::WheelGame);
    QVERIFY(!f.item->hint()->isVisible());
    // On the wheel screen the prompt is the line edit's placeholder instead of the separate hint.
    QCOMPARE(f.item->input()->lineEdit()->placeholderText(), QStringLiteral("Ticket id"));
    // Closing betting disarms the button but leaves the field open for typing. Enter and a click
    // then both send nothing, and the typed id stays, unlike after a claim that is sent.
    f.game(Screen::WheelGame).round().disableBetting();
    QVERIFY(!f.item->claimButton()->isArmed());
    clickOn(f.stage, f.item->input());
    QTest::keyClicks(f.stage.viewport(), QStringLiteral("5T1"));
    QTest::keyClick(f.stage.viewport(), Qt::Key_Return);
    clickOn(f.stage, f.item->claimButton());
    QCOMPARE(f.claims(), 0);
    QCOMPARE(f.box->ticketId().text(), QStringLiteral("5T1"));
}

VELMORA_GUI_TEST_MAIN(TestClaimBoxView)
#include "tst_claimbox.moc"
