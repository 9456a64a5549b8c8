// The horse-race screen on a stage: presses on a horse, a group and the eraser reach the board,
// and the screen draws the board, the race at its phases and the result board.
#include <QApplication>
#include <QSignalSpy>

#include "GuiTestSupport.h"
#include "ShellFixture.h"
#include "app/GameScreenModel.h"
#include "app/ui/GameShellView.h"
#include "app/ui/TerminalWindow.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "engine/GameSettings.h"
#include "games/horserace/HorseRace.h"
#include "games/horserace/ui/HorseRaceScreenView.h"
#include "games/horserace/ui/RaceViewItem.h"
#include "games/ui/SettingsPageItem.h"
#include "ui/ButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/PanelItem.h"
#include "ui/Theme.h"
#include "ui/ToggleItem.h"

using namespace velmora;
using namespace velmora::test;
using namespace velmora::horserace;

namespace {

constexpr Screen kHorse = Screen::HorseRaceGame;

// The view holds on to the race of the base's presentations. Bases are built before members and
// destroyed after them, so the race outlives the stage and its scene. The view goes into the
// scene, which owns it from then on. Entering the lobby and the game comes last, so the view is
// already there to show the greeting on entry.
struct HorseScreenFixture : ShellFixture {
    HorseRace& race = presentations().horseRace();
    Stage stage{Stage::Mode::Windowed};
    HorseRaceScreenView* view = nullptr;

    HorseScreenFixture() {
        view = new HorseRaceScreenView(race, game(Screen::HorseRaceGame).roundStatus(),
                                       game(Screen::HorseRaceGame).claimBox());
        stage.stageScene()->addItem(view);
        stage.resize(1366, 768);
        stage.show();
        toLobby();
        toGame(kHorse, 100);
    }
    BettingBoard& horseBoard() { return board(kHorse); }
    template <typename T = QGraphicsObject>
    T* item(const QString& name) {
        // Callers use the result without a null check, so this warning is what tells which name
        // was missing when a test stops here.
        T* found = findItem<T>(view, name);
        if (!found)
            qWarning() << "no item" << name;
        return found;
    }
    // Takes the board's index, counted from zero, while item names count from one: "horse 7" is
    // stakeOn(6).
    Points stakeOn(int horse) { return horseBoard().positions().at(horse).value; }
    // Moves only the frame clock, to an absolute time. Timed steps wait on fakes.scheduler, which
    // a test has to advance separately.
    void frameAt(Millis t) { fakes.frames.frame(t); }
};

}  // namespace

// Each slot builds a fixture of its own, so stakes, settings and clock positions do not carry over
// from one test to the next.
class TestHorseRaceScreen : public QObject {
    Q_OBJECT
private slots:
    void pressOnAHorseAGroupAndTheEraser();
    void infoAndSettingsFollowBetting();
    void closedBettingLeavesControlsResting();
    void messageBoxShowsForAMomentThenFades();
    void screenDrawsEveryPhase();
    void terminalShowsTheRaceOnTheShellsRound();
};

void TestHorseRaceScreen::pressOnAHorseAGroupAndTheEraser() {
    HorseScreenFixture f;
    clickOn(f.stage, f.item(QStringLiteral("chip 50")));
    QCOMPARE(f.horseBoard().coinValue(), Points::whole(50));
    QGraphicsObject* seven = f.item(QStringLiteral("horse 7"));
    // With the 50 chip chosen, two left presses stack to 100 and one right press takes a single
    // chip off, leaving 50.
    clickOn(f.stage, seven);
    clickOn(f.stage, seven);
    QCOMPARE(f.stakeOn(6), Points::whole(100));
    clickOn(f.stage, seven, Qt::RightButton);
    QCOMPARE(f.stakeOn(6), Points::whole(50));

    // Red: one chip on each odd number.
    clickOn(f.stage, f.item(QStringLiteral("group Red")));
    // Odd numbers sit at even indexes. Index 6 already held 50 and so reaches 100, the other even
    // indexes go from 0 to 50, and odd indexes stay at 0.
    for (int horse = 0; horse < 12; ++horse)
        QCOMPARE(f.stakeOn(horse), Points::whole(horse == 6 ? 100 : horse % 2 == 0 ? 50 : 0));

    // The eraser: a left press now takes the last chip off.
    ButtonItem* eraser = f.item<ButtonItem>(QStringLiteral("brush"));
    clickOn(f.stage, eraser);
    QVERIFY(f.horseBoard().brushMode());
    QVERIFY(eraser->isLit());
    // Horse 7 holds two chips, so one press leaves 50; horse 1 holds one and drops to zero.
    clickOn(f.stage, seven);
    QCOMPARE(f.stakeOn(6), Points::whole(50));
    clickOn(f.stage, f.item(QStringLiteral("horse 1")));
    QCOMPARE(f.stakeOn(0), Points());
    // Leaving the eraser brings back the chip chosen before it: the next press on horse 1 adds 50
    // without a new choice of chip.
    clickOn(f.stage, eraser);
    QVERIFY(!f.horseBoard().brushMode());
    clickOn(f.stage, f.item(QStringLiteral("horse 1")));
    QCOMPARE(f.stakeOn(0), Points::whole(50));
}

void TestHorseRaceScreen::infoAndSettingsFollowBetting() {
    HorseScreenFixture f;
    QSignalSpy asked(&f.race, &HorseRace::infoRequested);
    ButtonItem* info = f.view->infoButton();
    QVERIFY(info->isLit());
    clickOn(f.stage, info);
    QCOMPARE(asked.count(), 1);
    clickOn(f.stage, f.view->settingsButton());
    QVERIFY(f.view->settingsPage()->isVisible());
    clickOn(f.stage, f.view->settingsPage()->autoBetToggle());
    QVERIFY(f.shell->settings().autoBetEnabled);
    QVERIFY(!f.item(QStringLiteral("BET"))->isVisible());
    // The settings page stays open after the first press, so the same toggle can be pressed again;
    // BET is hidden only while auto bet is on.
    clickOn(f.stage, f.view->settingsPage()->autoBetToggle());
    QVERIFY(f.item(QStringLiteral("BET"))->isVisible());
    f.runTo(kHorse, 10);
    QVERIFY(!f.view->settingsPage()->isVisible());
    QVERIFY(!info->isLit());
    // The click is still sent to the unlit button. The spy's count has to stay at the 1 reached
    // while betting was open.
    clickOn(f.stage, info);
    QCOMPARE(asked.count(), 1);
}

void TestHorseRaceScreen::closedBettingLeavesControlsResting() {
    HorseScreenFixture f;
    QGraphicsObject* two = f.item(QStringLiteral("horse 2"));
    clickOn(f.stage, two);
    // No chip was chosen here, so this also fixes the starting coin value at 10.
    QCOMPARE(f.stakeOn(1), Points::whole(10));
    f.runTo(kHorse, 10);  // betting closes
    QVERIFY(!f.round(kHorse).isBettingOpen());
    // Polled, since the dimming may still be under way when betting has just closed.
    QTRY_COMPARE(two->opacity(), theme::kDisabledOpacity);
    QTRY_COMPARE(f.item(QStringLiteral("chip 100"))->opacity(), theme::kDisabledOpacity);
    // The next three presses try a new chip, a new stake and a removal. Coin, empty horse and
    // stake must each come out as they were.
    const Points coin = f.horseBoard().coinValue();
    clickOn(f.stage, f.item(QStringLiteral("chip 100")));
    clickOn(f.stage, f.item(QStringLiteral("horse 3")));
    clickOn(f.stage, two, Qt::RightButton);
    QCOMPARE(f.horseBoard().coinValue(), coin);
    QCOMPARE(f.stakeOn(2), Points());
    QCOMPARE(f.stakeOn(1), Points::whole(10));
}

void TestHorseRaceScreen::messageBoxShowsForAMomentThenFades() {
    HorseScreenFixture f;
    PanelItem* box = f.view->messageBox();
    auto* text = f.item<LabelItem>(QStringLiteral("messageBoxText"));
    // The greeting on entry passes.
    QVERIFY(box->isVisible());
    QCOMPARE(text->text(), QStringLiteral("Place Your Bets"));
    // The macro keeps the event loop running while it polls, which gives the fade time to finish.
    QTRY_VERIFY(!box->isVisible());
    // A chip the balance does not cover: the board refuses it in the message box.
    f.horseBoard().selectChip(Points::whole(1000));
    clickOn(f.stage, f.item(QStringLiteral("horse 5")));
    QCOMPARE(f.stakeOn(4), Points());
    QVERIFY(box->isVisible());
    QCOMPARE(text->text(), QStringLiteral("Not enough balance"));
    QTRY_VERIFY(!box->isVisible());
    // The same text again plays again.
    clickOn(f.stage, f.item(QStringLiteral("horse 5")));
    // A box that reacted only to a changed text would stay hidden here. Full opacity shows that
    // the message starts afresh and does not resume the earlier fade.
    QVERIFY(box->isVisible());
    QCOMPARE(box->opacity(), 1.0);
}

void TestHorseRaceScreen::screenDrawsEveryPhase() {
    HorseScreenFixture f;
    f.place(kHorse, 2, 3);
    f.place(kHorse, 9);
    settle();
    // Kept for comparison with the picture taken during the race.
    const QImage betting = grabStage(f.stage, QStringLiteral("horse-betting"));
    QVERIFY(!isBlank(betting));
    QVERIFY(!f.view->raceView()->isVisible());

    f.runTo(kHorse, 5);
    QJsonObject result = drawReply(kHorse, 8, 120, 1000, 3);
    QJsonArray course;
    // Twelve rows, one per horse, of five falling values. Row 0 is 950, 780, 560, 380, 260; row 3
    // is 911, 759, 521, 293, 247. The remainders keep the columns apart: the first stays within
    // 807 to 950 and the second within 691 to 780, so each row falls whatever the horse.
    for (int i = 0; i < 12; ++i)
        course.append(QJsonArray{950 - 13 * i, 780 - (i * 37) % 90, 560 - (i * 53) % 120,
                                 380 - (i * 29) % 100, 260 - (i * 41) % 110});
    result.insert(QStringLiteral("horserace_position"), course);
    f.replyTo(QStringLiteral("/game/drawbet"), result);
    f.runTo(kHorse, 1);
    // Two clocks run from here on: the scheduler carries the timed steps and the frames carry the
    // drawing. They are moved by hand in turn, and moving one does not move the other.
    f.fakes.scheduler.advance(1000);
    Millis t(50000);
    f.frameAt(t);
    f.fakes.scheduler.advance(1500);
    f.frameAt(t += Millis(1500));
    QVERIFY(f.view->raceView()->isVisible());
    grabStage(f.stage, QStringLiteral("horse-intro"));
    f.fakes.scheduler.advance(1500);
    f.frameAt(t += Millis(1500));
    QCOMPARE(f.race.phase(), RacePhase::Running);
    const Millis start = t;
    // 500 frames cover 8000 ms of race, while the scheduler moves only 5000 ms; the race must
    // still look different from the betting stage.
    for (int ms = 16; ms <= 8000; ms += 16) {
        f.frameAt(start + Millis(ms));
        f.fakes.scheduler.advance(10);
    }
    const QImage running = grabStage(f.stage, QStringLiteral("horse-running"));
    QVERIFY(running != betting);
    // The scheduler stands still in this loop, so frames alone bring the race to its end.
    for (int ms = 8016; f.race.phase() == RacePhase::Running; ms += 16)
        f.frameAt(start + Millis(ms));
    f.frameAt(start + Millis(18300));
    grabStage(f.stage, QStringLiteral("horse-finish"));
    f.fakes.scheduler.advance(HorseRace::kFinishToPhoto);
    QVERIFY(!f.view->raceView()->photo().isNull());
    QCOMPARE(f.view->raceView()->photo().size(), QSize(410, 230));
    QVERIFY(!isBlank(f.view->raceView()->photo()));  // the stage as shown, not an empty frame
    // Two waits are passed in one step, since nothing between them is checked; the result board is
    // due at the end of the second.
    f.fakes.scheduler.advance(HorseRace::kPhotoToComplete + HorseRace::kCompleteToBoard);
    QVERIFY(f.view->raceView()->resultBoard()->isVisible());
    QVERIFY(f.view->raceView()->photoArea()->isVisible());
    settle();
    grabStage(f.stage, QStringLiteral("horse-result"));
    f.fakes.scheduler.advance(HorseRace::kBoardToRestart);
    QVERIFY(!f.view->raceView()->isVisible());
    grabStage(f.stage, QStringLiteral("horse-after"));
}

void TestHorseRaceScreen::terminalShowsTheRaceOnTheShellsRound() {
    ShellFixture f;
    TerminalWindow window(*f.shell, f.presentations(), Stage::Mode::Windowed);
    window.stage().resize(1366, 768);
    window.stage().show();
    f.toLobby();
    f.toGame(kHorse, 100);
    // Read only after the game is entered, because the current view depends on the screen the
    // shell is on.
    auto* shellView = qobject_cast<GameShellView*>(window.currentView());
    QVERIFY(shellView);
    auto* view = qobject_cast<HorseRaceScreenView*>(shellView->gameView());
    QVERIFY(view);
    // Compares addresses: the race must run on the shell's own round object, not on another round
    // with equal values.
    QCOMPARE(&f.presentations().horseRace().round(), &f.round(kHorse));
    settle();
    QVERIFY(!isBlank(grabStage(window.stage(), QStringLiteral("horse-terminal"))));

    // The shell's round runs the race on this view.
    f.runTo(kHorse, 5);
    f.replyTo(QStringLiteral("/game/drawbet"), drawReply(kHorse, 2, 0));
    f.runTo(kHorse, 1);
    f.fakes.scheduler.advance(1000);
    QVERIFY(view->raceView()->isVisible());
    f.fakes.scheduler.advance(HorseRace::kIntro);
    // Frame times start from zero here, and the last is 16 * 599 = 9584 ms, at which the race must
    // still be running.
    for (int i = 0; i < 600; ++i)
        f.fakes.frames.frame(Millis(16 * i));
    QCOMPARE(f.presentations().horseRace().phase(), RacePhase::Running);
    grabStage(window.stage(), QStringLiteral("horse-terminal-race"));
}

VELMORA_GUI_TEST_MAIN(TestHorseRaceScreen)
#include "tst_horseracescreen.moc"
