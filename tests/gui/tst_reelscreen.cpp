// The reel screen offscreen: presses on its pictures, chips, groups, commands, page buttons and
// pages reach the models, and the terminal's window draws the reel's draw from the shell's round.
#include <QApplication>

#include "GuiTestSupport.h"
#include "ShellFixture.h"
#include "app/GameScreenModel.h"
#include "app/ui/GameShellView.h"
#include "app/ui/TerminalWindow.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "engine/GameSettings.h"
#include "engine/ui/ClaimBoxItem.h"
#include "games/reel/ReelGame.h"
#include "games/reel/ui/AdvanceDrawsPageItem.h"
#include "games/reel/ui/ReelPictureItem.h"
#include "games/reel/ui/ReelScreenView.h"
#include "games/reel/ui/ReelWindowItem.h"
#include "games/ui/RoundDisplays.h"
#include "games/ui/SettingsPageItem.h"
#include "ui/ArtworkItem.h"
#include "ui/ButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/PanelItem.h"
#include "ui/TextInputItem.h"
#include "ui/ToggleItem.h"

using namespace velmora;
using namespace velmora::test;
using namespace velmora::reel;

namespace {

constexpr Screen kReel = Screen::ReelGame;

// The reel screen in the terminal's window, entered from the lobby with 240 s of the round left.
struct ReelScreenFixture : ShellFixture {
    // Held by the derived fixture, so it is destroyed before the shell and presentations it was
    // built on.
    std::unique_ptr<TerminalWindow> window;
    // Points into the window and owns nothing. It is null when the window does not show a game
    // shell or the shell holds another game's view, so a test can check it before use.
    ReelScreenView* view = nullptr;

    // gametime counts the seconds of the round already gone. With 300 s to a round, the default 60
    // leaves 240, and 280 leaves 20.
    explicit ReelScreenFixture(int gametime = 60) {
        presentations().reel();
        window = std::make_unique<TerminalWindow>(*shell, presentations(), Stage::Mode::Windowed);
        window->stage().resize(1366, 768);
        window->stage().show();
        toLobby();
        toGame(kReel, gametime);
        auto* shellView = qobject_cast<GameShellView*>(window->currentView());
        view = shellView ? qobject_cast<ReelScreenView*>(shellView->gameView()) : nullptr;
    }
    Stage& stage() { return window->stage(); }
    ReelGame& game() { return presentations().reel(); }
    BettingBoard& reelBoard() { return board(kReel); }
    // The search starts at the reel view, not at the shell around it. A missing name is logged,
    // since callers use the pointer at once and a null alone would not tell which item was meant.
    template <typename T = QGraphicsObject>
    T* item(const QString& name) {
        T* found = findItem<T>(view, name);
        if (!found)
            qWarning() << "no item" << name;
        return found;
    }
    void click(const QString& name, Qt::MouseButton button = Qt::LeftButton) {
        clickOn(stage(), item(name), button);
    }
};

}  // namespace

class TestReelScreen : public QObject {
    Q_OBJECT
private slots:
    void boardPressesReachTheBoard();
    void advanceDrawsThroughThePage();
    void advanceListSaysWhyItIsEmpty();
    void pageButtonsAndSettingsFollowBetting();
    void claimPopupShowsThePaidPoints();
    void rulesShowOnEntryOnly();
    void terminalDrawsTheReelsDraw();
};

void TestReelScreen::boardPressesReachTheBoard() {
    ReelScreenFixture f;
    QVERIFY(f.view);
    f.click(QStringLiteral("chip 50"));
    QCOMPARE(f.reelBoard().coinValue(), Points::whole(50));
    // Pictures count from 1 and board positions from 0, so picture 3 is position 2. Each left
    // press lays the chosen chip, 2 x 50 = 100, and a right press takes one back, leaving 50.
    auto* three = f.item<ReelPictureItem>(QStringLiteral("picture 3"));
    clickOn(f.stage(), three);
    clickOn(f.stage(), three);
    QCOMPARE(f.reelBoard().positions().at(2).value, Points::whole(100));
    QCOMPARE(three->stakeText(), QStringLiteral("100"));
    clickOn(f.stage(), three, Qt::RightButton);
    QCOMPARE(f.reelBoard().positions().at(2).value, Points::whole(50));
    // A pile is the stake broken into chips, largest first: 1000 + 500 + 100 + 50 + 10 = 1660.
    QCOMPARE(ReelPictureItem::pileOf(1660), (QList<int>{1000, 500, 100, 50, 10}));

    // Row 2 is positions 6 to 11, each taking one chip: 6 x 50 = 300, plus the 50 still on picture
    // 3 makes 350. The balance label already takes the stakes off before the bet is sent: 900 -
    // 350 = 550.
    f.click(QStringLiteral("ROW 2"));
    for (int i = 6; i < 12; ++i)
        QCOMPARE(f.reelBoard().positions().at(i).value, Points::whole(50));
    QCOMPARE(f.item<LabelItem>(QStringLiteral("totalBet"))->text(), QStringLiteral("350"));
    QCOMPARE(f.item<LabelItem>(QStringLiteral("balance"))->text(), QStringLiteral("550"));
    f.click(QStringLiteral("BET"));
    QCOMPARE(f.countOf(QStringLiteral("/game/playbet")), 1);
}

void TestReelScreen::advanceDrawsThroughThePage() {
    ReelScreenFixture f;
    f.place(kReel, 0);  // 10
    AdvanceDrawsPageItem* page = f.view->advancePage();
    QVERIFY(!page->isVisible());
    f.click(QStringLiteral("ADVANCE"));
    QVERIFY(page->isVisible());
    QCOMPARE(f.countOf(QStringLiteral("/game/advancedraw")), 1);
    QJsonArray draws;
    // Twelve draws five minutes apart: 5 * i padded to two digits gives the minutes, from 11:00 to
    // 11:55.
    for (int i = 0; i < 12; ++i)
        draws.append(QStringLiteral("2026-03-05 11:%1:00").arg(5 * i, 2, 10, QLatin1Char('0')));
    f.replyTo(QStringLiteral("/game/advancedraw"),
              QJsonObject{{QStringLiteral("status"), true},
                          {QStringLiteral("pellorin_advance_draw"), draws},
                          {QStringLiteral("usercredit"), 900}});

    // A press on the third row ticks its draw; the quick pick of 2 takes the first two instead.
    AdvanceDrawRowsItem* rows = page->rowsItem();
    // The click needs a point, not an item: the third row's centre is mapped from the rows item to
    // the scene and from there to the viewport, which is where mouse events go in.
    QTest::mouseClick(f.stage().viewport(), Qt::LeftButton, Qt::NoModifier,
                      f.stage().mapFromScene(rows->mapToScene(rows->rowCentre(2))));
    QCOMPARE(f.game().advanceDraws().selection(),
             QStringList{QStringLiteral("2026-03-05 11:10:00")});
    QCOMPARE(f.item<LabelItem>(QStringLiteral("advanceCount"))->text(), QStringLiteral("1"));
    clickOn(f.stage(), page->quickPickButton(0));
    QCOMPARE(f.game().advanceDraws().selection().size(), 2);

    clickOn(f.stage(), page->advanceButton());
    QVERIFY(!page->isVisible());
    QCOMPARE(f.reelBoard().advanceMode(), BettingBoard::AdvanceMode::Advance);
    // The stake counts once for each chosen draw: 10 x 2 = 20. The request then carries the count
    // 2, and its advance_draw field reads as the first of the two draws.
    QCOMPARE(f.item<LabelItem>(QStringLiteral("totalBet"))->text(), QStringLiteral("20"));
    f.click(QStringLiteral("BET"));
    QCOMPARE(f.fakes.transport.last().field(QStringLiteral("advanceVarbl")), QStringLiteral("2"));
    QCOMPARE(f.fakes.transport.last().field(QStringLiteral("advance_draw")),
             QStringLiteral("2026-03-05 11:00:00"));
}

// The empty list tells loading, a failure and a day without draws apart.
void TestReelScreen::advanceListSaysWhyItIsEmpty() {
    ReelScreenFixture f;
    AdvanceDrawsPageItem* page = f.view->advancePage();
    // Reads the list afresh at each call and asks for the texts of the rows item, so that the
    // page's title or buttons do not mix with the one line expected.
    const auto listTexts = [&f, page] {
        QStringList texts;
        for (const DrawnText& text :
             textsDrawn(*f.stage().stageScene(), QRectF(0, 0, 1366, 768), {page->rowsItem()}))
            texts.append(text.text);
        return texts;
    };
    f.click(QStringLiteral("ADVANCE"));
    QCOMPARE(listTexts(), QStringList{QStringLiteral("Loading the draws on sale…")});
    f.fakes.transport.fail(f.lastOf(QStringLiteral("/game/advancedraw")));
    QCOMPARE(listTexts(), QStringList{FailureText::kNetworkError});

    f.click(QStringLiteral("ADVANCE"));  // closes the page
    // Opening the page again asks for the list again, which gives the reply below a request to
    // answer.
    f.click(QStringLiteral("ADVANCE"));
    f.replyTo(QStringLiteral("/game/advancedraw"),
              QJsonObject{{QStringLiteral("status"), true},
                          {QStringLiteral("pellorin_advance_draw"), QJsonArray()},
                          {QStringLiteral("usercredit"), 900}});
    QCOMPARE(listTexts(), QStringList{QStringLiteral("No draws on sale")});
}

void TestReelScreen::pageButtonsAndSettingsFollowBetting() {
    ReelScreenFixture f;
    const QStringList names{QStringLiteral("INFO"),     QStringLiteral("CANCEL"),
                            QStringLiteral("REPRINT"),  QStringLiteral("REPORT"),
                            QStringLiteral("RESULTS"),  QStringLiteral("DRAWS"),
                            QStringLiteral("SETTINGS"), QStringLiteral("ADVANCE")};
    for (const QString& name : names)
        QVERIFY2(f.view->button(name) && f.view->button(name)->isArmed(), qPrintable(name));

    f.click(QStringLiteral("SETTINGS"));
    SettingsPageItem* settings = f.view->settingsPage();
    QVERIFY(settings->isVisible());
    // The page's sound toggle mutes; the mute button on the screen follows.
    clickOn(f.stage(), settings->soundToggle());
    QVERIFY(f.shell->settings().muteSound);
    // The button is on while the sound is muted, so isOn() goes with muteSound and not with its
    // opposite.
    QVERIFY(f.round(kReel).settings().soundButton().isOn());

    // With 10 s left betting is closed: the open settings page goes by itself and the eight
    // buttons are disarmed. The first loop has checked them for null, so the next one calls
    // isArmed() directly.
    f.runTo(kReel, 10);
    QVERIFY(!settings->isVisible());
    for (const QString& name : names)
        QVERIFY2(!f.view->button(name)->isArmed(), qPrintable(name));
    // The second close button answers whatever the round.
    f.click(QStringLiteral("EXIT"));
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
}

void TestReelScreen::claimPopupShowsThePaidPoints() {
    ReelScreenFixture f;
    auto* popup = f.item<PanelItem>(QStringLiteral("claimPopup"));
    QVERIFY(popup);
    QVERIFY(!popup->isVisible());
    auto* box = f.item<ClaimBoxItem>(QStringLiteral("claimBox"));
    // The click gives the claim field the keyboard focus. The keys are sent to the viewport and
    // would not reach the field without it.
    clickOn(f.stage(), box->input());
    QTest::keyClicks(f.stage().viewport(), QStringLiteral("32T77"));
    clickOn(f.stage(), box->claimButton());
    // The popup must show totalwon, 110, and not the new credit of 1200.
    f.replyTo(QStringLiteral("/game/claimbet"), QJsonObject{{QStringLiteral("status"), true},
                                                            {QStringLiteral("usercredit"), 1200},
                                                            {QStringLiteral("totalwon"), 110}});
    // QTRY_VERIFY keeps the event loop running until the condition holds or its time is up. The
    // 2000 ms before the popup closes are on the fake scheduler, so the test does not wait them
    // out.
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(f.item<LabelItem>(QStringLiteral("claimAmount"))->text(), QStringLiteral("110"));
    f.fakes.scheduler.advance(2000);
    QTRY_VERIFY(!popup->isVisible());
}

void TestReelScreen::rulesShowOnEntryOnly() {
    ReelScreenFixture f;
    auto* rules = f.item<PanelItem>(QStringLiteral("rulesBox"));
    QVERIFY(rules->isVisible());
    f.fakes.scheduler.advance(GameProfile::forScreen(kReel)->entryBannerMs);
    QTRY_VERIFY(!rules->isVisible());
}

void TestReelScreen::terminalDrawsTheReelsDraw() {
    ReelScreenFixture f(280);  // 20 s left
    QVERIFY(f.view);
    ReelWindowItem* window = f.view->reelWindow();
    QCOMPARE(f.game().strip().step(), reelStops.at(3));  // the start reply's last result
    QVERIFY(f.item<PanelItem>(QStringLiteral("rulesBox"))->isVisible());
    QCOMPARE(f.item<LabelItem>(QStringLiteral("liveClock"))->text(),
             QStringLiteral(" 10:20:30 AM"));
    QVERIFY(!isBlank(grabStage(f.stage(), QStringLiteral("reel-entry"))));

    f.runTo(kReel, 5);
    // The result comes in before the round is over: number 8, with 40 won and a balance of 940.
    // The strip must spin at the round's end, one second after runTo(kReel, 1).
    f.replyTo(QStringLiteral("/game/drawbet"), drawReply(kReel, 8, 40, 940, 3));
    f.runTo(kReel, 1);
    f.fakes.scheduler.advance(1000);  // the round's end
    QVERIFY(f.game().strip().isSpinning());
    QVERIFY(window->isVisible());
    // The spin is moved by frames, not by the scheduler: twenty of them 16 ms apart, the last at
    // 320 ms, leave the strip at step 20.
    for (int i = 1; i <= 20; ++i)
        f.fakes.frames.frame(Millis(16 * i));
    QCOMPARE(f.game().strip().step(), 20);
    // The stop hangs on the scheduler: with no further frame the strip must still land on the stop
    // of result 8.
    f.fakes.scheduler.advance(3000);
    QCOMPARE(f.game().strip().step(), reelStops.at(8));
    ArtworkItem* highlight = f.view->winHighlight();
    QVERIFY(highlight->isVisible());
    QCOMPARE(highlight->pos(), f.view->picture(8)->pos());
    QVERIFY(f.view->winPopup()->isVisible());
    QCOMPARE(f.view->winPopup()->amountText(), QStringLiteral("40"));
    QCOMPARE(f.item<LabelItem>(QStringLiteral("totalWin"))->text(), QStringLiteral("40"));
    QVERIFY(!isBlank(grabStage(f.stage(), QStringLiteral("reel-stopped"))));
}

VELMORA_GUI_TEST_MAIN(TestReelScreen)
#include "tst_reelscreen.moc"
