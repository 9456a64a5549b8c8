/*
 * Drives the plain betting board with real mouse and key events and checks both what the board
 * model holds and what its items show. Each test builds its own BoardFixture, which brings a
 * windowed terminal over fakes from the lobby into one game. Presses travel from the stage's
 * viewport through the items to the round's board and settings; requests end in a fake transport,
 * which the tests read or answer. Round time moves when a test advances the fake scheduler, while
 * fades and long presses need real waiting.
 */
#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QJsonArray>
#include <QJsonDocument>

#include "GuiTestSupport.h"
#include "LogCapture.h"
#include "ShellFixture.h"
#include "app/ui/GameShellView.h"
#include "app/ui/TerminalWindow.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "engine/GameSettings.h"
#include "engine/ui/ClaimBoxItem.h"
#include "games/ui/BoardButtonItem.h"
#include "games/ui/ChipItem.h"
#include "games/ui/PlainBoardView.h"
#include "games/ui/PositionItem.h"
#include "games/ui/RoundStatusView.h"
#include "ui/ButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/PanelItem.h"
#include "ui/TextInputItem.h"
#include "ui/Theme.h"
#include "ui/ToggleItem.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// A game screen of the terminal's window over a shell on fakes, betting open.
struct BoardFixture : ShellFixture {
    // Made in the constructor from the base's shell. As a member of the derived struct it is
    // destroyed before the ShellFixture base, so the shell outlives the window built on it.
    std::unique_ptr<TerminalWindow> window;
    Screen screen = Screen::HorseRaceGame;

    // gametime is the number of seconds of the round already gone on entry: 160 in the 180 s horse
    // race leaves 20. The window has to exist before the first wait, because stage() dereferences
    // it.
    explicit BoardFixture(Screen game, int gametime = 20) : screen(game) {
        window = std::make_unique<TerminalWindow>(*shell, presentations(), Stage::Mode::Windowed);
        toLobby();
        // A stage that is not exposed in time gives a warning and the test goes on, so a later
        // failure to hit an item has its cause in the log.
        if (!QTest::qWaitForWindowExposed(&stage()))
            qWarning("the stage was not exposed");
        toGame(game, gametime);
    }
    Stage& stage() { return window->stage(); }
    GameShellView* shellView() { return qobject_cast<GameShellView*>(window->currentView()); }
    // The game's plain board. A game with a view of its own (the wheel) gets one put in its
    // place, so the board's behaviour is seen on every profile.
    PlainBoardView* view() {
        // Null while some other kind of view is current; view() then returns null too, and the
        // tests that check it stop there.
        GameShellView* shellView = this->shellView();
        if (!shellView)
            return nullptr;
        // The swap happens on the first call only. After that the cast succeeds and the same board
        // comes back, so pointers a test took from it earlier stay meaningful. A test interested
        // in the game's original view must look at it before calling view().
        if (!qobject_cast<PlainBoardView*>(shellView->gameView())) {
            GameScreenModel& model = game(screen);
            shellView->setGameView(new PlainBoardView(PlainBoardView::Models{
                model.round(), model.roundStatus(), model.claimBox(), model.ticketOperations()}));
        }
        return qobject_cast<PlainBoardView*>(shellView->gameView());
    }
    GameRound& round() { return game(screen).round(); }
    BettingBoard& board() { return round().board(); }
    const GameProfile& profile() { return *GameProfile::forScreen(screen); }
    // Gives -1 for a value the game has no chip for, so callers pass only values from the
    // profile's list.
    int chipIndex(int value) { return int(profile().chipValues.indexOf(value)); }
    Points stake(int index) { return board().positions().at(index).value; }

    // A failed QVERIFY returns from this helper alone: the failure is recorded, but the calling
    // test carries on with its next line.
    void click(QGraphicsItem* target, Qt::MouseButton button = Qt::LeftButton) {
        QVERIFY(target);
        QVERIFY(target->isVisible());
        clickOn(stage(), target, button);
    }
};

Points whole(int points) {
    return Points::whole(points);
}

}  // namespace

// QTest runs the private slots in the order declared, and runs a slot once for each row of the
// slot of the same name ending in _data. No fixture is kept in the class, so no stakes or settings
// pass from one test to the next.
class TestPlainBoard : public QObject {
    Q_OBJECT
private slots:
    void everyGameGetsItsBoard_data();
    void everyGameGetsItsBoard();
    void pressesReachTheBoard_data();
    void pressesReachTheBoard();
    void rightAndLongPressRemove_data();
    void rightAndLongPressRemove();
    void shortPressOrDragAwayDoNotRemove();
    void closedBettingLeavesControlsResting();
    void commandsLightAsTheModelSays();
    void togglesReachTheSettings();
    void claimBoxClaimsTheTypedTicket();
    void reelClaimPopupShowsThePaidPoints();
    void clockTurnsRedWithTheRound();
    void messageBoxShowsForAMomentThenFades();
    void entryBannerShowsOnEntryOnly();
    void rendersEveryStateWithoutWarnings_data();
    void rendersEveryStateWithoutWarnings();
};

void TestPlainBoard::everyGameGetsItsBoard_data() {
    // The screen travels through the table as an int and is cast back in the test. The chips,
    // groups and randoms columns are counts, so each one is also the first index that must have no
    // item.
    QTest::addColumn<int>("game");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<int>("chips");
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("randoms");
    QTest::addColumn<bool>("brush");
    QTest::addColumn<bool>("plainInTerminal");
    QTest::newRow("wheel: numbers from 0, a view of its own")
        << int(Screen::WheelGame) << QStringList{QStringLiteral("0"), QStringLiteral("9")} << 7 << 2
        << 4 << false << false;
    QTest::newRow("horse race: horses from 1, a view of its own")
        << int(Screen::HorseRaceGame) << QStringList{QStringLiteral("1"), QStringLiteral("12")} << 6
        << 4 << 4 << true << false;
    QTest::newRow("reel: pictures from 1, a view of its own")
        << int(Screen::ReelGame) << QStringList{QStringLiteral("1"), QStringLiteral("12")} << 8 << 4
        << 0 << true << false;
}

void TestPlainBoard::everyGameGetsItsBoard() {
    QFETCH(int, game);
    QFETCH(QStringList, numbers);
    QFETCH(int, chips);
    QFETCH(int, groups);
    QFETCH(int, randoms);
    QFETCH(bool, brush);
    QFETCH(bool, plainInTerminal);
    // Braces are needed here: with parentheses the line would declare a function taking a Screen
    // called game. The same holds for the other fixtures made from a fetched game.
    BoardFixture f{Screen(game)};
    // The terminal puts the game's view in the centre, in place of the round status.
    QVERIFY(f.shellView()->gameView());
    QVERIFY(f.shellView()->gameView()->isVisible());
    QVERIFY(!f.shellView()->roundStatus()->isVisible());
    // Has to be checked before f.view(), which puts a plain board in the place of any other game
    // view and would make this true for every row.
    QCOMPARE(qobject_cast<PlainBoardView*>(f.shellView()->gameView()) != nullptr, plainInTerminal);

    PlainBoardView* view = f.view();
    QVERIFY(view);
    QVERIFY(view->isVisible());

    // The count comes from the profile and the end numbers from the table, so a board that starts
    // at the wrong number fails even when it has the right number of tiles.
    QCOMPARE(view->positionItemCount(), f.profile().positionCount);
    QCOMPARE(view->positionItem(0)->number(), numbers.first());
    QCOMPARE(view->positionItem(view->positionItemCount() - 1)->number(), numbers.last());
    for (int i = 0; i < chips; ++i)
        QVERIFY(view->chipItem(i));
    // The index just past the end must give null, which shows that there are no more chips than
    // the table says; the groups and randoms below are bounded in the same way.
    QVERIFY(!view->chipItem(chips));
    for (int i = 0; i < groups; ++i)
        QVERIFY(view->groupButton(i));
    QVERIFY(!view->groupButton(groups));
    QVERIFY(!view->randomButton(randoms));
    QCOMPARE(view->brushButton() != nullptr, brush);

    // Every tile stays a finger's width and inside the stage.
    for (int i = 0; i < view->positionItemCount(); ++i) {
        // Mapped to the scene, where the canvas bounds are given, so the size and the position are
        // judged after any placing or scaling by the parents.
        const QRectF rect =
            view->positionItem(i)->mapRectToScene(view->positionItem(i)->visualRect());
        QVERIFY(rect.width() >= theme::kMinHit && rect.height() >= theme::kMinHit);
        QVERIFY(QRectF(0, 0, theme::kCanvasWidth, theme::kCanvasHeight).contains(rect));
    }
    // The chip selected on entry shows it.
    QVERIFY(view->chipItem(f.chipIndex(10))->isSelected());
}

void TestPlainBoard::pressesReachTheBoard_data() {
    QTest::addColumn<int>("game");
    // What the balance label reads once two chips of 50 lie on the first tile. The text differs by
    // game because one shows decimals and the other does not.
    QTest::addColumn<QString>("balanceAfterTwo");
    QTest::addColumn<bool>("groupRightPressRemoves");
    QTest::newRow("horse race") << int(Screen::HorseRaceGame) << QStringLiteral("800.00") << false;
    QTest::newRow("reel") << int(Screen::ReelGame) << QStringLiteral("800") << true;
}

void TestPlainBoard::pressesReachTheBoard() {
    QFETCH(int, game);
    QFETCH(QString, balanceAfterTwo);
    QFETCH(bool, groupRightPressRemoves);
    BoardFixture f{Screen(game)};
    PlainBoardView* view = f.view();
    QVERIFY(view);
    QVERIFY(f.round().isBettingOpen());

    // A chip.
    ChipItem* fifty = view->chipItem(f.chipIndex(50));
    f.click(fifty);
    QCOMPARE(f.board().coinValue(), whole(50));
    QVERIFY(fifty->isSelected());
    QVERIFY(!view->chipItem(f.chipIndex(10))->isSelected());

    // A position: left presses place, a right press takes the last chip off.
    PositionItem* first = view->positionItem(0);
    f.click(first);
    f.click(first);
    // Two presses at 50 make 100. The model, the tile's text and the balance label are each
    // checked, since a press could reach the board without the view following it.
    QCOMPARE(f.stake(0), whole(100));
    QCOMPARE(first->stakeText(), QStringLiteral("100"));
    QVERIFY(first->holdsStake());
    QCOMPARE(findItem<LabelItem>(view, QStringLiteral("balance"))->text(), balanceAfterTwo);
    f.click(first, Qt::RightButton);
    QCOMPARE(f.stake(0), whole(50));
    f.click(first, Qt::RightButton);
    QCOMPARE(f.stake(0), Points());
    // An emptied tile shows no text at all rather than a zero.
    QCOMPARE(first->stakeText(), QString());
    QVERIFY(!first->holdsStake());

    // A group: one chip on each member.
    const QList<int> members = f.profile().groups.first().positions;
    f.click(view->groupButton(0));
    // Positions outside the group must stay at zero, so a press that spills onto a neighbour fails
    // as well.
    for (int i = 0; i < f.profile().positionCount; ++i)
        QCOMPARE(f.stake(i), members.contains(i) ? whole(50) : Points());
    QCOMPARE(findItem<LabelItem>(view, QStringLiteral("totalBet"))->text(),
             f.profile().formatMoney(whole(50) * members.size()));

    // A right press on a group takes one chip off each member where the game has that.
    f.click(view->groupButton(0), Qt::RightButton);
    // Where the right press takes chips off, the board is empty here and the group is pressed
    // again. Both rows therefore reach the bet below with 50 on each member.
    QCOMPARE(f.board().stakes(), groupRightPressRemoves ? Points() : whole(50) * members.size());
    if (groupRightPressRemoves)
        f.click(view->groupButton(0));

    // Bet sends the board as it stands.
    const int before = f.fakes.transport.countOf(QStringLiteral("/game/playbet"));
    f.click(view->betButton());
    QCOMPARE(f.fakes.transport.countOf(QStringLiteral("/game/playbet")), before + 1);
    const FakeTransport::Request& request = f.fakes.transport.last();
    QCOMPARE(request.field(QStringLiteral("game_id")), f.profile().gameId);
    // The stakes travel as a JSON array written into one text field, with an entry for every
    // position: tiles without a stake are sent as 0, not left out.
    const QJsonArray bets =
        QJsonDocument::fromJson(request.field(QStringLiteral("bet_values")).toUtf8()).array();
    QCOMPARE(bets.size(), f.profile().positionCount);
    for (int i = 0; i < int(bets.size()); ++i)
        QCOMPARE(bets.at(i).toDouble(), members.contains(i) ? 50.0 : 0.0);
    // Compared as optionals, so a total that cannot be parsed comes out empty and fails the check
    // instead of being read as a number.
    QCOMPARE(Points::fromText(request.field(QStringLiteral("total_bet"))),
             std::optional<Points>(whole(50) * members.size()));

    // While the purchase is out the board does not answer.
    QVERIFY(!f.round().isBettingOpen());
    // The fake transport has not been given a reply, so the purchase is still open. Position 0
    // belongs to the first group and holds 50; a press that got through would make it 100.
    f.click(first);
    QCOMPARE(f.stake(0), whole(50));
}

void TestPlainBoard::rightAndLongPressRemove_data() {
    QTest::addColumn<int>("game");
    QTest::newRow("horse race") << int(Screen::HorseRaceGame);
    QTest::newRow("reel") << int(Screen::ReelGame);
}

void TestPlainBoard::rightAndLongPressRemove() {
    QFETCH(int, game);
    BoardFixture f{Screen(game)};
    PositionItem* tile = f.view()->positionItem(3);
    f.click(tile);
    f.board().selectChip(whole(50));
    f.click(tile);
    f.click(tile);
    // 10 from the chip selected on entry, then 50 twice. Mixing the values shows the order of
    // removal: 110, 60, 10, then nothing. Taking the oldest chip first would leave 100 after the
    // first removal.
    QCOMPARE(f.stake(3), whole(110));

    // A long press takes the last chip off and its release places nothing.
    longPressOn(f.stage(), tile);
    QCOMPARE(f.stake(3), whole(60));
    QVERIFY(!tile->isPressed());
    // A right press takes the one before, on the press itself.
    const QPoint at = viewPointOf(f.stage(), tile);
    QTest::mousePress(f.stage().viewport(), Qt::RightButton, Qt::NoModifier, at);
    // Read between press and release, because a right press acts at once. The same check after the
    // release shows that letting go does not take a second chip.
    QCOMPARE(f.stake(3), whole(10));
    QTest::mouseRelease(f.stage().viewport(), Qt::RightButton, Qt::NoModifier, at);
    QCOMPARE(f.stake(3), whole(10));
    // Another long press empties it; one more on the empty tile does nothing at all.
    longPressOn(f.stage(), tile);
    QCOMPARE(f.stake(3), Points());
    longPressOn(f.stage(), tile);
    QCOMPARE(f.board().stakes(), Points());
    QCOMPARE(tile->stakeText(), QString());
}

void TestPlainBoard::shortPressOrDragAwayDoNotRemove() {
    BoardFixture f(Screen::HorseRaceGame);
    PositionItem* tile = f.view()->positionItem(0);
    // A press shorter than the long press places, as a click does.
    f.click(tile);
    QCOMPARE(f.stake(0), whole(10));
    // Held long but moved off the tile first: neither placed nor removed.
    const QPoint at = viewPointOf(f.stage(), tile);
    // The release point lies 120 view pixels below the middle of another tile.
    const QPoint away = viewPointOf(f.stage(), f.view()->positionItem(6)) + QPoint(0, 120);
    QTest::mousePress(f.stage().viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Built by hand so that the event says the left button is still held: a move has no button of
    // its own, and the held ones go in the buttons argument.
    QMouseEvent move(QEvent::MouseMove, away, f.stage().viewport()->mapToGlobal(away), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.stage().viewport(), &move);
    // Three times the long press in real time, so a timer that the move had not cancelled would
    // have fired by now and taken the chip off.
    QTest::qWait(int(3 * ControlItem::longPressDuration().count()));
    QTest::mouseRelease(f.stage().viewport(), Qt::LeftButton, Qt::NoModifier, away);
    QCOMPARE(f.stake(0), whole(10));
    // The total is checked too, since the release could otherwise have put a chip on some other
    // tile unnoticed.
    QCOMPARE(f.board().stakes(), whole(10));
}

void TestPlainBoard::closedBettingLeavesControlsResting() {
    BoardFixture f(Screen::HorseRaceGame, 160);  // 20 s left
    PlainBoardView* view = f.view();
    f.click(view->positionItem(1));
    QCOMPARE(f.stake(1), whole(10));
    f.fakes.scheduler.advance(10000);  // 10 s left: betting closes
    QVERIFY(!f.round().isBettingOpen());
    // Polled because the dimming may take a moment to reach its final opacity after betting
    // closes. Waiting here also means the presses below meet controls that have come to rest.
    QTRY_COMPARE(view->positionItem(1)->opacity(), theme::kDisabledOpacity);
    QTRY_COMPARE(view->chipItem(0)->opacity(), theme::kDisabledOpacity);
    QTRY_COMPARE(view->soundToggle()->opacity(), theme::kDisabledOpacity);
    // Kept so that the press on the 100 chip can be shown to change nothing: the chip value must
    // be the same afterwards, and tile 2 must stay empty.
    const Points coin = f.board().coinValue();
    f.click(view->chipItem(f.chipIndex(100)));
    f.click(view->positionItem(2));
    f.click(view->positionItem(1), Qt::RightButton);
    QCOMPARE(f.board().coinValue(), coin);
    QCOMPARE(f.stake(2), Points());
}

void TestPlainBoard::commandsLightAsTheModelSays() {
    // The horse race's commands show their active states; the reel's are lit while they answer.
    {
        BoardFixture f(Screen::HorseRaceGame);
        PlainBoardView* view = f.view();
        QVERIFY(!view->betButton()->isLit());
        QVERIFY(!view->doubleButton()->isLit());
        // One chip of 10 is enough to light all three commands. Double then makes it 20, and Clear
        // takes the stakes and its own light away.
        f.click(view->positionItem(0));
        QVERIFY(view->betButton()->isLit());
        QVERIFY(view->doubleButton()->isLit());
        QVERIFY(view->clearButton()->isLit());
        f.click(view->doubleButton());
        QCOMPARE(f.stake(0), whole(20));
        f.click(view->clearButton());
        QCOMPARE(f.board().stakes(), Points());
        QVERIFY(!view->clearButton()->isLit());
    }
    {
        BoardFixture f(Screen::ReelGame);
        PlainBoardView* view = f.view();
        QVERIFY(view->betButton()->isVisible());
        // Lit with nothing staked, unlike the horse race's Bet above, which waits for a first
        // chip.
        QVERIFY(view->betButton()->isLit());
        QVERIFY(!view->repeatButton()->isVisible());  // nothing bought yet to repeat
        f.click(view->positionItem(0));
        f.click(view->doubleButton());
        QCOMPARE(f.stake(0), whole(20));
        // Auto-bet hides Bet, as the settings say.
        f.round().settings().pageAutoBet().press();
        QVERIFY(!view->betButton()->isVisible());
        // A second press turns auto-bet off again, and Bet must come back without the view being
        // rebuilt.
        f.round().settings().pageAutoBet().press();
        QVERIFY(view->betButton()->isVisible());
    }
}

void TestPlainBoard::togglesReachTheSettings() {
    BoardFixture f(Screen::ReelGame);
    PlainBoardView* view = f.view();
    QVERIFY(view->printToggle()->isOn());
    QVERIFY(!view->soundToggle()->isOn());  // the reel's is a mute button: off while sound plays
    // Each toggle is followed both ways: into the shell's settings and back into the state that
    // the button shows.
    f.click(view->printToggle());
    QVERIFY(!f.shell->settings().printEnabled);
    QVERIFY(!view->printToggle()->isOn());
    f.click(view->soundToggle());
    QVERIFY(f.shell->settings().muteSound);
    QVERIFY(view->soundToggle()->isOn());
    f.click(view->autoClaimToggle());
    QVERIFY(!f.shell->settings().autoClaimEnabled);
}

void TestPlainBoard::claimBoxClaimsTheTypedTicket() {
    BoardFixture f{Screen::HorseRaceGame};
    ClaimBoxItem* box = f.view()->claimBox();
    QVERIFY(box);
    // The click comes first to give the input the keyboard focus: the keys are sent to the
    // viewport, and the scene hands them to whichever item has focus.
    f.click(box->input());
    QTest::keyClicks(f.stage().viewport(), QStringLiteral("16T0815"));
    f.click(box->claimButton());
    QCOMPARE(f.fakes.transport.countOf(QStringLiteral("/game/claimbet")), 1);
    QCOMPARE(f.fakes.transport.last().field(QStringLiteral("unique_id")),
             QStringLiteral("16T0815"));
}

void TestPlainBoard::reelClaimPopupShowsThePaidPoints() {
    BoardFixture f{Screen::ReelGame};
    PanelItem* popup = f.view()->claimPopup();
    QVERIFY(popup);
    QVERIFY(!popup->isVisible());
    ClaimBoxItem* box = f.view()->claimBox();
    f.click(box->input());
    QTest::keyClicks(f.stage().viewport(), QStringLiteral("32T77"));
    f.click(box->claimButton());
    // The popup takes its figure from totalwon, 110, and not from usercredit, which is given a
    // different value so that a mix-up would show.
    f.fakes.transport.reply(-1, QJsonObject{{QStringLiteral("status"), true},
                                            {QStringLiteral("usercredit"), 1200},
                                            {QStringLiteral("totalwon"), 110}});
    QTRY_VERIFY(popup->isVisible());
    LabelItem* amount = nullptr;
    // The amount has no accessor, so it is found by object name among the popup's direct children.
    // Items that are not graphics objects give null in toGraphicsObject(), and qobject_cast passes
    // that null on.
    for (QGraphicsItem* child : popup->childItems()) {
        auto* label = qobject_cast<LabelItem*>(child->toGraphicsObject());
        if (label && label->objectName() == QStringLiteral("claimAmount"))
            amount = label;
    }
    QVERIFY(amount);
    QCOMPARE(amount->text(), QStringLiteral("110"));
    // Advancing the fake clock ends the popup's time on show; the polling after it leaves room for
    // a fade that runs in real time.
    f.fakes.scheduler.advance(2000);
    QTRY_VERIFY(!popup->isVisible());
}

void TestPlainBoard::clockTurnsRedWithTheRound() {
    // Of a 120 s round 98 s are gone. One second more leaves 21, still in the normal colour; the
    // next 13 leave 8, which is red and reads 00 : 08.
    BoardFixture f(Screen::WheelGame, 98);  // 22 s left
    LabelItem* clock = f.view()->clockLabel();
    f.fakes.scheduler.advance(1000);
    QCOMPARE(clock->text(), f.round().clockText().text());
    QCOMPARE(clock->color(), theme::textPrimary());
    f.fakes.scheduler.advance(13000);
    QCOMPARE(f.round().clockColour(), GameRound::ClockColour::Red);
    QCOMPARE(clock->color(), theme::closingRed());
    QCOMPARE(clock->text(), QStringLiteral("00 : 08"));
}

void TestPlainBoard::messageBoxShowsForAMomentThenFades() {
    BoardFixture f(Screen::HorseRaceGame);
    PlainBoardView* view = f.view();
    QVERIFY(!view->messageBox()->isVisible());
    // A chip the balance does not cover: the board refuses it in the message box.
    f.board().selectChip(whole(1000));
    f.click(view->positionItem(4));
    QCOMPARE(f.stake(4), Points());
    QVERIFY(view->messageBox()->isVisible());
    QCOMPARE(view->messageBoxText()->text(), QStringLiteral("Not enough balance"));
    // Waits in real time for the box to go; the fake scheduler is not moved in this test.
    QTRY_VERIFY(!view->messageBox()->isVisible());
    // The same text again plays again.
    f.click(view->positionItem(4));
    QVERIFY(view->messageBox()->isVisible());
    // Checked without waiting: after a fade the opacity must be back at full as soon as the box
    // shows again, even though its text has not changed.
    QCOMPARE(view->messageBox()->opacity(), 1.0);
}

void TestPlainBoard::entryBannerShowsOnEntryOnly() {
    BoardFixture reel{Screen::ReelGame};
    QVERIFY(reel.view()->entryBanner()->isVisible());
    grabStage(reel.stage(), QStringLiteral("plainboard-reel-entry"));
    // The length comes from the profile, so the test follows the game's own setting. The horse
    // race below must show no banner even right after entry.
    reel.fakes.scheduler.advance(reel.profile().entryBannerMs);
    QTRY_VERIFY(!reel.view()->entryBanner()->isVisible());

    BoardFixture horse{Screen::HorseRaceGame};
    QVERIFY(!horse.view()->entryBanner()->isVisible());
}

void TestPlainBoard::rendersEveryStateWithoutWarnings_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("state");
    const QList<QPair<Screen, QString>> games{{Screen::WheelGame, QStringLiteral("wheel")},
                                              {Screen::HorseRaceGame, QStringLiteral("horse")},
                                              {Screen::ReelGame, QStringLiteral("reel")}};
    const QStringList states{QStringLiteral("open"),    QStringLiteral("staked"),
                             QStringLiteral("closed"),  QStringLiteral("win"),
                             QStringLiteral("message"), QStringLiteral("notice")};
    // Three games by six states give 18 rows, and the two added below make 20. Each name starts
    // with the game's word, which the test takes up again to name its picture.
    for (const auto& [game, name] : games) {
        for (const QString& state : states) {
            const QString row = name % QLatin1Char(' ') % state;
            QTest::newRow(row.toLatin1().constData()) << int(game) << state;
        }
    }
    QTest::newRow("wheel low balance") << int(Screen::WheelGame) << QStringLiteral("lowbalance");
    // The eraser needs a game with a brush button: the wheel has none, and its brushButton() is
    // null.
    QTest::newRow("horse race eraser on") << int(Screen::HorseRaceGame) << QStringLiteral("brush");
}

void TestPlainBoard::rendersEveryStateWithoutWarnings() {
    QFETCH(int, game);
    QFETCH(QString, state);
    // A view that paints or binds wrongly tends to print a warning.
    LogCapture capture{QString()};
    BoardFixture f{Screen(game)};
    PlainBoardView* view = f.view();
    QVERIFY(view);
    f.fakes.scheduler.advance(f.profile().entryBannerMs);  // past the reel's entry banner
    BettingBoard& board = f.board();
    // Every state but "open" starts from stakes: 50 on position 0, 100 on position 1, and one more
    // chip on each member of the first group.
    if (state != QStringLiteral("open")) {
        board.selectChip(whole(50));
        board.placeChip(0);
        board.placeChip(1);
        board.placeChip(1);
        board.pressGroup(0);
    }
    if (state == QStringLiteral("closed")) {
        // 20 s were gone on entry, so this leaves 9 s, less any time already spent on the entry
        // banner. In the 180 s horse race it skips 151 s.
        f.fakes.scheduler.advance(1000 * (f.profile().roundSeconds - 20 - 9));
    } else if (state == QStringLiteral("win")) {
        // The amount and the popup are set on the model directly, so the picture needs no draw and
        // no winning ticket.
        f.round().winPopupAmount().setText(QStringLiteral("150"));
        f.round().winPopup().show();
    } else if (state == QStringLiteral("message")) {
        f.round().messages().box.show(QStringLiteral("Maximum bet amount reached"));
        f.round().messages().infoLine.setText(QStringLiteral("Place your chips."));
    } else if (state == QStringLiteral("notice")) {
        f.round().printerNotice().setText(QStringLiteral("Printer paused: the ticket waits"));
        f.round().messages().infoLine.setText(
            QStringLiteral("Your Bet has been Accepted with id : 4471200"));
    } else if (state == QStringLiteral("lowbalance")) {
        // Three chips of 500 ask for 1500 on top of the stakes already down. The popup is checked
        // at once, so the picture below is sure to be of this state.
        board.selectChip(whole(500));
        for (int i = 0; i < 3; ++i)
            board.placeChip(5);
        QVERIFY(view->lowBalancePopup()->isVisible());
    } else if (state == QStringLiteral("brush")) {
        board.brush().press();
        QVERIFY(view->brushButton()->isLit());
    }
    settle();

    // The picture is named from the first word of the row and the state: "horse race eraser on"
    // gives plainboard-horse-brush.
    const QImage image = grabStage(
        f.stage(),
        QStringLiteral("plainboard-%1-%2")
            .arg(QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), 0, 0),
                 state));
    QCOMPARE(image.size(), QSize(1366, 768));
    QVERIFY(!isBlank(image));
    // The captured warnings are joined into the failure message, so a failing row shows what was
    // printed.
    QVERIFY2(capture.warnings().isEmpty(), qPrintable(capture.warnings().join(QLatin1Char('\n'))));
    // The fade-in must be practically over by the time the picture is taken; otherwise it would
    // show a half-transparent popup.
    if (state == QStringLiteral("win"))
        QVERIFY(view->winPopup()->isVisible() && view->winPopup()->opacity() > 0.99);
}

// The test class is declared in this .cpp with Q_OBJECT, so the generated moc code is included
// after it, where the class definition is visible.
VELMORA_GUI_TEST_MAIN(TestPlainBoard)
#include "tst_plainboard.moc"
