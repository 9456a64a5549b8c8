/*
 * Runs the terminal's own screens offscreen, from login through the lobby to the game shells, and
 * checks both directions: presses on drawn items reach the models, and changes in the models show
 * in the items. TerminalFixture supplies the window, a fake transport whose requests are answered
 * or failed by hand, and a fake scheduler that moves the round's clock. A screen changes only
 * after the matching reply, so most steps are a press, a look at the request, a reply, and a look
 * at the current view. Some tests also render an image and count pixels near a theme colour.
 */
#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QSignalSpy>

#include "GuiTestSupport.h"
#include "ShellFixture.h"
#include "TerminalFixture.h"
#include "app/BalanceReportModel.h"
#include "app/ChangePasswordModel.h"
#include "app/TicketLookup.h"
#include "app/ui/BalanceReportPage.h"
#include "app/ui/ChangePasswordPanel.h"
#include "app/ui/GameCardItem.h"
#include "app/ui/GameShellView.h"
#include "app/ui/LobbyView.h"
#include "app/ui/LoginView.h"
#include "app/ui/TerminalWindow.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "engine/OutcomeNotice.h"
#include "games/ui/RoundDisplays.h"
#include "games/ui/RoundStatusView.h"
#include "pages/DateEntry.h"
#include "pages/ui/CalendarPopupItem.h"
#include "pages/ui/DateFieldItem.h"
#include "ui/ArtworkCache.h"
#include "ui/ButtonItem.h"
#include "ui/IconButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/Motion.h"
#include "ui/NoticeItem.h"
#include "ui/RowListItem.h"
#include "ui/SpinnerItem.h"
#include "ui/TextInputItem.h"
#include "ui/Theme.h"
#include "ui/TimeBarItem.h"
#include "ui/ToggleItem.h"

using namespace velmora;
using namespace velmora::test;

// Each test builds its own fixture, so they can run alone or in any order. The exception is
// ArtworkCache::shared(), which lives as long as the program; the test that uses it therefore
// looks for named files and does not compare the whole set held.
class TestScreens : public QObject {
    Q_OBJECT
private slots:
    void everyScreenRenders_data();
    void everyScreenRenders();
    void loginPressesReachTheModel();
    void loginShowsActivityWhileWaiting();
    void lobbyIconSendsItsGamesStart();
    void changePasswordPanelOpensAndCloses();
    void balanceReportShowsRowsAndPaging();
    void calendarPicksAndApplies();
    void gameShellSwitchIconsFollowBetting();
    void gameCentreShowsTheRound_data();
    void gameCentreShowsTheRound();
    void wheelClockTurnsRedAsBettingCloses();
    void closeButtonEndsTheProgram();
    void lostOutcomeNoticeOnEveryScreen();
    void artworkOfTheScreensLeftIsDropped();
};

// The state string does two jobs: its beginning chooses the path through the test, and the whole
// of it names the rendered image. A new row needs the lobby or game prefix to leave the login
// screen; plain "login" matches no branch and renders what the fixture starts with.
void TestScreens::everyScreenRenders_data() {
    QTest::addColumn<QString>("state");
    QTest::newRow("login") << QStringLiteral("login");
    QTest::newRow("login, update offered") << QStringLiteral("login-update");
    QTest::newRow("lobby") << QStringLiteral("lobby");
    QTest::newRow("lobby, change password") << QStringLiteral("lobby-password");
    QTest::newRow("lobby, balance report") << QStringLiteral("lobby-report");
    QTest::newRow("lobby, balance report calendar") << QStringLiteral("lobby-calendar");
    QTest::newRow("wheel game shell") << QStringLiteral("game-wheel");
    QTest::newRow("horse race game shell") << QStringLiteral("game-horse");
    QTest::newRow("reel game shell") << QStringLiteral("game-reel");
    QTest::newRow("loading page of a switch") << QStringLiteral("game-loading");
    QTest::newRow("horse race board with stakes") << QStringLiteral("game-horse-staked");
    QTest::newRow("reel board with stakes") << QStringLiteral("game-reel-staked");
}

void TestScreens::everyScreenRenders() {
    QFETCH(QString, state);
    TerminalFixture f;
    QImage blankLogin;
    if (state == QStringLiteral("login-update")) {
        f.pressLogin();
        // A login accepted with 5.4 brings up the update link, where the same reply without it
        // leads on to the lobby.
        f.fakes.transport.reply(-1, acceptedLogin(QStringLiteral("5.4")));
        QVERIFY(f.item<ButtonItem>(QStringLiteral("updateLink"))->isVisible());
    } else if (state.startsWith(QStringLiteral("lobby"))) {
        f.toLobby();
        if (state == QStringLiteral("lobby-password")) {
            f.lobby().changePassword().openButton().press();
            // The message is set straight on the model, so that the picture shows the panel with
            // its line filled and no passwords need typing.
            f.lobby().changePassword().message().setText(ChangePasswordModel::kNotMatching);
        } else if (state != QStringLiteral("lobby")) {
            // Report and calendar share this branch: both need the page open and answered, and the
            // calendar then drops down over the filled list.
            f.report().openButton().press();
            f.fakes.transport.reply(-1, transactions(6, 1, 3, 120));
            if (state == QStringLiteral("lobby-calendar"))
                f.report().fromDate().picker().toggleDropDown();
        }
    } else if (state.startsWith(QStringLiteral("game"))) {
        f.toLobby();
        // The tests are by prefix, so "game-horse-staked" opens the horse race as "game-horse"
        // does. "game-wheel" and "game-loading" match neither prefix and fall through to the
        // wheel.
        const Screen game = state.startsWith(QStringLiteral("game-horse"))  ? Screen::HorseRaceGame
                            : state.startsWith(QStringLiteral("game-reel")) ? Screen::ReelGame
                                                                            : Screen::WheelGame;
        f.toGame(game);
        if (state == QStringLiteral("game-loading"))
            f.game(game).loadingPage().show();
        if (state.endsWith(QStringLiteral("-staked"))) {
            // Position 4 is pressed twice and so holds two chips of 50, which puts a larger stake
            // beside a single one; the group press then stakes several positions at once.
            BettingBoard& board = f.game(game).round().board();
            board.selectChip(Points::whole(50));
            board.placeChip(0);
            board.placeChip(4);
            board.placeChip(4);
            board.pressGroup(1);
        }
    }
    settle();

    const QImage image = f.render(state);
    QCOMPARE(image.size(), QSize(1366, 768));
    QVERIFY(!isBlank(image));
    // Not only background: somewhere there is light text or a gold control.
    bool bright = false;
    // Every second pixel of every second row is enough to find text or a control, and !bright in
    // both conditions ends the two loops at the first hit. qGray() weighs the channels into 0 to
    // 255, so white gives 255 and passes.
    for (int y = 0; y < image.height() && !bright; y += 2) {
        for (int x = 0; x < image.width() && !bright; x += 2)
            bright = qGray(image.pixel(x, y)) > 200;
    }
    QVERIFY(bright);
}

void TestScreens::loginPressesReachTheModel() {
    TerminalFixture f;
    auto* view = qobject_cast<LoginView*>(f.window->currentView());
    QVERIFY(view);
    // Keys are sent to the viewport and go to the item with the focus, so each field is clicked
    // before its text is typed.
    f.click(view->userNameInput());
    QTest::keyClicks(f.stage().viewport(), QStringLiteral("shop7"));
    f.click(view->passwordInput());
    QTest::keyClicks(f.stage().viewport(), kPassword);
    QCOMPARE(f.login().userName().text(), QStringLiteral("shop7"));

    f.click(view->rememberToggle());
    QVERIFY(f.login().remember().isOn());

    f.click(view->loginButton());
    QCOMPARE(f.fakes.transport.countOf(QStringLiteral("/game/gamelogin")), 1);
    QCOMPARE(f.fakes.transport.last().field(QStringLiteral("username")), QStringLiteral("shop7"));
    // The model emptied the password; the field shows it, and the disarmed button does nothing.
    QCOMPARE(view->passwordInput()->lineEdit()->text(), QString());
    QCOMPARE(view->messageLine()->text(), LoginModel::kLoading);
    QCOMPARE(view->messageLine()->color(), theme::information());
    f.click(view->loginButton());
    QCOMPARE(f.fakes.transport.countOf(QStringLiteral("/game/gamelogin")), 1);

    // A refusal reads as one, in the error red; the next try waits in the information cyan.
    f.fakes.transport.fail(-1);
    QCOMPARE(view->messageLine()->text(), QStringLiteral("Network Error!!!"));
    QCOMPARE(view->messageLine()->color(), theme::error());
    // The first try emptied the password, so it has to be filled again before the button will send
    // a second login.
    f.login().password().setText(kPassword);
    f.click(view->loginButton());
    QCOMPARE(view->messageLine()->color(), theme::information());

    f.fakes.transport.reply(-1, acceptedLogin());
    QVERIFY(qobject_cast<LobbyView*>(f.window->currentView()));
    // The login view is hidden and not deleted when the screen changes, so the pointer taken at
    // the start can still be used here.
    QVERIFY(!view->isVisible());
}

void TestScreens::loginShowsActivityWhileWaiting() {
    TerminalFixture f;
    auto* waiting = f.item<SpinnerItem>(QStringLiteral("waiting"));
    QVERIFY(waiting);
    QVERIFY(!waiting->isVisible());
    f.pressLogin();
    QVERIFY(waiting->isVisible());
    QVERIFY(waiting->isRunning());
    // Beside the message line, inside the sign-in panel.
    auto* message = f.item<LabelItem>(QStringLiteral("message"));
    // The two items have coordinates of their own, so both rectangles are taken to the scene
    // before they are compared.
    const QRectF turning = waiting->mapRectToScene(waiting->boundingRect());
    QVERIFY(message->mapRectToScene(message->boundingRect()).intersects(turning));
    f.fakes.transport.fail(-1, RequestOutcome::Kind::NetworkError);
    QVERIFY(!waiting->isVisible());
    QVERIFY(!waiting->isRunning());
}

void TestScreens::lobbyIconSendsItsGamesStart() {
    // Declared ahead of the fixture, so the scale is in force before the lobby is built and until
    // after it is gone.
    const motion::ScopedScale realMotion(1);  // the welcome at its own length, to be seen playing
    TerminalFixture f;
    f.toLobby();
    auto* view = qobject_cast<LobbyView*>(f.window->currentView());
    QVERIFY(view);
    QCOMPARE(f.item<LabelItem>(QStringLiteral("userName"))->text(), QStringLiteral("shop7"));
    QCOMPARE(f.item<LabelItem>(QStringLiteral("balance"))->text(), QStringLiteral("1500.5"));
    QCOMPARE(f.item<LabelItem>(QStringLiteral("welcome"))->text(), QStringLiteral("Welcome back"));

    f.click(view->gameCard(Screen::HorseRaceGame));
    QCOMPARE(f.fakes.transport.countOf(QStringLiteral("/game/startgame")), 1);
    QCOMPARE(f.fakes.transport.last().field(QStringLiteral("game_id")), QStringLiteral("16"));
    f.fakes.transport.reply(-1, startReply(Screen::HorseRaceGame));
    QCOMPARE(f.shell->currentScreen(), Screen::HorseRaceGame);
    QVERIFY(qobject_cast<GameShellView*>(f.window->currentView()));
    QCOMPARE(f.item<LabelItem>(QStringLiteral("gameNumber"))->text(), QStringLiteral("77"));

    // Its close button returns to the lobby, which plays its welcome again.
    f.click(f.item<IconButtonItem>(QStringLiteral("close")));
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    // The same LobbyView object comes back. It is not built anew, so its welcome has to be started
    // again on return.
    QCOMPARE(f.window->currentView(), view);
    QVERIFY(view->isWelcomePlaying());
}

void TestScreens::changePasswordPanelOpensAndCloses() {
    TerminalFixture f;
    f.toLobby();
    auto* view = qobject_cast<LobbyView*>(f.window->currentView());
    ChangePasswordPanel* panel = view->changePasswordPanel();
    QVERIFY(!panel->isVisible());
    f.click(f.item<ButtonItem>(QStringLiteral("changePassword")));
    QVERIFY(panel->isVisible());

    f.click(panel->currentInput());
    QTest::keyClicks(f.stage().viewport(), QStringLiteral("old"));
    f.click(panel->newInput());
    QTest::keyClicks(f.stage().viewport(), QStringLiteral("new1"));
    f.click(panel->confirmInput());
    // Differs from "new1" in one character, so the model must refuse the change by itself.
    QTest::keyClicks(f.stage().viewport(), QStringLiteral("new2"));
    f.click(panel->changeButton());
    // Different new passwords: the model empties all three, and the fields show it.
    QCOMPARE(f.lobby().changePassword().message().text(), ChangePasswordModel::kNotMatching);
    QCOMPARE(panel->currentInput()->lineEdit()->text(), QString());
    QCOMPARE(panel->confirmInput()->lineEdit()->text(), QString());

    // The panel is modal: a game card under the dimmed lobby does not answer.
    clickOn(f.stage(), view->gameCard(Screen::WheelGame));
    // Reaching the lobby sends no startgame, so a count of 0 proves that the card got nothing; a
    // count compared with an earlier one is not needed.
    QCOMPARE(f.fakes.transport.countOf(QStringLiteral("/game/startgame")), 0);

    f.click(findItem<IconButtonItem>(panel, QStringLiteral("closePanel")));
    QVERIFY(!panel->isVisible());
}

void TestScreens::balanceReportShowsRowsAndPaging() {
    TerminalFixture f;
    f.toLobby();
    auto* view = qobject_cast<LobbyView*>(f.window->currentView());
    BalanceReportPage* page = view->balanceReportPage();
    f.click(f.item<ButtonItem>(QStringLiteral("balanceReport")));
    QVERIFY(page->isVisible());
    QCOMPARE(f.fakes.transport.countOf(QStringLiteral("/game/transaction")), 1);
    // Until the first reply the page cannot know whether more follow, so Next stays dark. On page
    // 1 Next then lights up and Previous does not.
    QVERIFY(!page->nextButton()->isLit());

    f.fakes.transport.reply(-1, transactions(3, 1, 3, 120));
    QCOMPARE(page->list()->rowCount(), 3);
    QCOMPARE(page->list()->cell(0, 1), QStringLiteral("Head office"));
    QCOMPARE(page->list()->cell(2, 4), QStringLiteral("1800"));
    QVERIFY(page->nextButton()->isLit());
    QVERIFY(!page->previousButton()->isLit());

    f.click(page->nextButton());
    QCOMPARE(f.fakes.transport.countOf(QStringLiteral("/game/transaction")), 2);
    QCOMPARE(page->list()->rowCount(), 0);  // the list empties while the next page comes
    // The number moves on with the press and does not wait for the reply, unlike the rows.
    QCOMPARE(findItem<LabelItem>(page, QStringLiteral("pageNumber"))->text(), QStringLiteral("2"));

    f.click(findItem<IconButtonItem>(page, QStringLiteral("closePage")));
    QVERIFY(!page->isVisible());
}

void TestScreens::calendarPicksAndApplies() {
    TerminalFixture f;
    f.toLobby();
    auto* view = qobject_cast<LobbyView*>(f.window->currentView());
    BalanceReportPage* page = view->balanceReportPage();
    f.report().openButton().press();
    DateFieldItem* from = page->fromField();
    QCOMPARE(from->textLabel()->text(), QString());  // opening the page empties the dates

    f.click(from->calendarButton());
    CalendarPopupItem* calendar = from->calendar();
    QVERIFY(calendar->isVisible());
    // It drops down below its field.
    QVERIFY(calendar->mapToScene(0, 0).y() >= from->mapToScene(0, DateFieldItem::kHeight).y());

    DatePickerModel& picker = f.report().fromDate().picker();
    // The month shown depends on the fixture's date, so the day to pick is worked out from it. The
    // 1st exists in every month, and its text must begin with "01/" whatever the month is.
    const QDate month = picker.shownMonth();
    const QDate first(month.year(), month.month(), 1);
    // The days have no items to click, only rectangles: the centre of the day's cell is mapped
    // from the calendar to the scene and on to the viewport.
    QTest::mouseClick(
        f.stage().viewport(), Qt::LeftButton, Qt::NoModifier,
        f.stage().mapFromScene(calendar->mapToScene(calendar->cellRect(first).center())));
    QCOMPARE(picker.selectedDate(), first);
    QCOMPARE(from->textLabel()->text(), f.report().fromDate().display(first));
    QVERIFY(from->textLabel()->text().startsWith(QStringLiteral("01/")));

    // The arrows page through the months; Apply keeps the pick and closes the calendar.
    f.click(findItem<IconButtonItem>(calendar, QStringLiteral("nextMonth")));
    // shownMonth() is itself the first day of the month shown, so it can be compared with whole
    // dates. addMonths() also carries December into January.
    QCOMPARE(picker.shownMonth(), first.addMonths(1));
    f.click(findItem<IconButtonItem>(calendar, QStringLiteral("previousMonth")));
    QCOMPARE(picker.shownMonth(), first);
    f.click(findItem<ButtonItem>(calendar, QStringLiteral("apply")));
    QVERIFY(!calendar->isVisible());
    QCOMPARE(picker.lastApplied(), first);

    // Close after another pick: the text keeps the pick, the calendar reopens at the applied date.
    f.click(from->calendarButton());
    // The 2nd is in the same month as the 1st, so its cell is on the page already shown.
    const QDate second = first.addDays(1);
    QTest::mouseClick(
        f.stage().viewport(), Qt::LeftButton, Qt::NoModifier,
        f.stage().mapFromScene(calendar->mapToScene(calendar->cellRect(second).center())));
    QCOMPARE(from->textLabel()->text(), f.report().fromDate().display(second));
    f.click(findItem<ButtonItem>(calendar, QStringLiteral("close")));
    QVERIFY(!calendar->isVisible());
    QCOMPARE(from->textLabel()->text(), f.report().fromDate().display(second));
    // Text and picker part here on purpose: the field goes on showing the 2nd, which was picked,
    // while the picker is back at the 1st, the last date applied.
    QCOMPARE(picker.selectedDate(), first);
}

void TestScreens::gameShellSwitchIconsFollowBetting() {
    TerminalFixture f;
    f.toLobby();
    f.toGame(Screen::WheelGame);
    auto* view = qobject_cast<GameShellView*>(f.window->currentView());
    QVERIFY(view);
    IconButtonItem* toReel = view->switchIcon(Screen::ReelGame);
    QVERIFY(toReel);
    QVERIFY(view->switchIcon(Screen::HorseRaceGame));
    // A game's own screen has no icon for itself, so switchIcon() gives null for the wheel and an
    // item for the two others.
    QVERIFY(!view->switchIcon(Screen::WheelGame));

    f.game(Screen::WheelGame).setBettingOpen(false);
    // While betting is closed the press must send nothing. The count stays at 1, the start sent
    // from the lobby, and goes to 2 after betting reopens.
    f.click(toReel);
    QCOMPARE(f.fakes.transport.countOf(QStringLiteral("/game/startgame")), 1);  // the lobby's only

    f.game(Screen::WheelGame).setBettingOpen(true);
    f.click(toReel);
    QCOMPARE(f.fakes.transport.countOf(QStringLiteral("/game/startgame")), 2);
    // The wheel's screen stays current behind its loading page until the start is answered; only
    // the reply brings the reel's screen, which is a view of its own.
    QVERIFY(view->loadingPage()->isVisible());
    f.fakes.transport.reply(-1, startReply(Screen::ReelGame));
    QCOMPARE(f.shell->currentScreen(), Screen::ReelGame);
    QVERIFY(f.window->currentView() != view);
}

void TestScreens::gameCentreShowsTheRound_data() {
    // The clock texts follow from 20 s gone at entry and one more in the test. The wheel's round
    // of 120 s leaves 99, drawn as 01 : 39; the horse race's 180 leaves 159, drawn as bare
    // seconds; the reel's 300 leaves 279, drawn as 04:39. The balance has two decimals except on
    // the reel.
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QString>("balance");
    QTest::newRow("wheel") << int(Screen::WheelGame) << "01 : 39"
                           << "900.00";
    QTest::newRow("horse race") << int(Screen::HorseRaceGame) << "159"
                                << "900.00";
    QTest::newRow("reel") << int(Screen::ReelGame) << "04:39"
                          << "900";
}

void TestScreens::gameCentreShowsTheRound() {
    QFETCH(int, game);
    QFETCH(QString, clock);
    QFETCH(QString, balance);
    TerminalFixture f;
    f.toLobby();
    f.toGame(Screen(game), 20);
    // One tick after entry, so the clock is seen to run and does not just repeat the time it was
    // set to.
    f.fakes.scheduler.advance(1000);
    auto* view = qobject_cast<GameShellView*>(f.window->currentView());
    QVERIFY(view && view->roundStatus());
    view->setGameView(nullptr);  // the round status, as a game without a view of its own shows it
    QVERIFY(view->roundStatus()->isVisible());
    auto* clockLabel = f.item<LabelItem>(QStringLiteral("roundClock"));
    auto* balanceLabel = f.item<LabelItem>(QStringLiteral("balance"));
    auto* nextDrawLabel = f.item<LabelItem>(QStringLiteral("nextDraw"));
    QVERIFY(clockLabel && balanceLabel && nextDrawLabel);
    QCOMPARE(clockLabel->text(), clock);
    QCOMPARE(balanceLabel->text(), balance);
    QCOMPARE(nextDrawLabel->text(), f.shell->game(Screen(game)).roundState().nextDrawTime);
    HistoryStripItem* strip = view->roundStatus()->historyStrip();
    QCOMPARE(strip->chipCount(), 3);

    const QImage image = f.render(QStringLiteral("centre-%1").arg(game));
    // The clock's figures in light text, the balance in gold, and the chips' light numbers.
    QVERIFY(pixelsNear(image, QRect(48, 176, 600, 192), theme::textPrimary()) > 2000);
    QVERIFY(pixelsNear(image, QRect(960, 128, 360, 80), theme::gold()) > 500);
    const QRect chips = strip->mapRectToScene(strip->boundingRect()).toRect();
    QVERIFY(pixelsNear(image, chips, theme::textPrimary()) > 100);
}

void TestScreens::wheelClockTurnsRedAsBettingCloses() {
    TerminalFixture f;
    f.toLobby();
    // The wheel's round lasts 120 s: 120 - 98 = 22.
    f.toGame(Screen::WheelGame, 98);  // 22 s left
    // The round status, as a game without a view of its own shows it.
    qobject_cast<GameShellView*>(f.window->currentView())->setGameView(nullptr);
    auto* clock = f.item<LabelItem>(QStringLiteral("roundClock"));
    auto* bar = f.item<TimeBarItem>(QStringLiteral("timeBar"));
    QVERIFY(clock && bar);
    QCOMPARE(clock->color(), theme::textPrimary());
    QCOMPARE(bar->fillColour(), RoundClockItem::barColour(ClockColour::White));
    // 22 - 2 = 20 s left, where the clock is still in its ordinary colour. Another 11 s leave 9,
    // and by then it must be red; the test leaves open where in between it turns.
    f.fakes.scheduler.advance(2000);
    QCOMPARE(clock->text(), QStringLiteral("00 : 20"));
    // The round's one clock rule: the warning has no colour of its own.
    QCOMPARE(clock->color(), theme::textPrimary());
    f.fakes.scheduler.advance(11000);
    QCOMPARE(clock->text(), QStringLiteral("00 : 09"));
    QCOMPARE(clock->color(), theme::closingRed());
    // Its bar in the same colour, as every game screen draws it.
    QCOMPARE(bar->fillColour(), RoundClockItem::barColour(ClockColour::Red));
    const QImage image = f.render(QStringLiteral("wheel-closing"));
    QVERIFY(pixelsNear(image, QRect(48, 176, 600, 192), theme::closingRed()) > 2000);
}

void TestScreens::closeButtonEndsTheProgram() {
    TerminalFixture f;
    // The spy has to exist before the click, since it records only the signals sent while it is
    // connected.
    QSignalSpy quit(f.window.get(), &TerminalWindow::quitRequested);
    f.click(f.item<IconButtonItem>(QStringLiteral("close")));
    QCOMPARE(quit.count(), 1);
    QVERIFY(!f.stage().isVisible());
}

// The notice of a sale or claim left without a reply is drawn by the lobby and by every game
// screen, and its Dismiss button reaches the model.
void TestScreens::lostOutcomeNoticeOnEveryScreen() {
    TerminalFixture f;
    f.toLobby();
    f.shell->settings().printEnabled = false;
    OutcomeNotice& notice = f.shell->outcomeNotice();
    auto* lobby = qobject_cast<LobbyView*>(f.window->currentView());
    QVERIFY(lobby && lobby->outcomeNotice());
    QVERIFY(!lobby->outcomeNotice()->isVisible());

    f.toGame(Screen::WheelGame);
    f.place(Screen::WheelGame, 3);
    f.board(Screen::WheelGame).betCommand().press();
    // The bet is found by its path, as other requests may have gone out since. Failing it leaves
    // open whether the ticket was sold, which is the case the notice is for, and the terminal
    // falls back to the lobby.
    f.fakes.transport.fail(f.fakes.transport.indexesOf(QStringLiteral("/game/playbet")).last());
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    QCOMPARE(f.window->currentView(), lobby);
    QVERIFY(lobby->outcomeNotice()->isVisible());
    QCOMPARE(lobby->outcomeNotice()->textLabel()->text(), notice.text().text());
    QVERIFY(f.item<LabelItem>(QStringLiteral("noticeText"))
                ->text()
                .contains(QStringLiteral("The last ticket may have been sold")));
    QVERIFY(!isBlank(f.render(QStringLiteral("lobby-outcome-notice"))));

    // The notice belongs to the shell and not to one screen, so it must follow into each game with
    // the same text. Closing the game at the end of each pass brings the lobby back, from where
    // the next toGame() starts.
    for (const GameProfile* profile : GameProfile::all()) {
        f.toGame(profile->screen);
        auto* view = qobject_cast<GameShellView*>(f.window->currentView());
        QVERIFY(view && view->outcomeNotice());
        QVERIFY2(view->outcomeNotice()->isVisible(), qPrintable(profile->displayName));
        QCOMPARE(view->outcomeNotice()->textLabel()->text(), notice.text().text());
        f.render(QStringLiteral("game-outcome-notice-") + profile->gameId);
        f.game(profile->screen).close().press();
    }

    // Its second button leads to the game's tickets of today.
    f.click(f.item<ButtonItem>(QStringLiteral("noticeAction")));
    // The lookup waits for the wheel, the game of the lost bet, although the loop has since opened
    // the other games. Its start is requested here but not answered, so the lobby stays current.
    QCOMPARE(f.shell->ticketLookup().pending(), Screen::WheelGame);
    QCOMPARE(f.fakes.transport.last().path(), QStringLiteral("/game/startgame"));

    // The lobby's own button is still there to press, since following the notice to the tickets
    // does not dismiss it.
    f.click(f.item<ButtonItem>(QStringLiteral("noticeDismiss")));
    QVERIFY(!notice.visibility().isShown());
    QVERIFY(!lobby->outcomeNotice()->isVisible());
}

void TestScreens::artworkOfTheScreensLeftIsDropped() {
    const QString backdrop = QStringLiteral(":/assets/backgrounds/stage.svg");
    const QString loginArt = QStringLiteral(":/assets/brand/login-games.svg");
    const QString cardArt = QStringLiteral(":/assets/games/horse.svg");
    TerminalFixture f;
    QWidget* viewport = f.stage().viewport();
    const QImage firstLogin = f.render(QStringLiteral("login-first"));
    // repaint() paints at once, where update() would leave it to the event loop. The cache learns
    // from such a frame which files the screen uses, so it must come before the cache is read.
    viewport->repaint();
    QSet<QString> held = ArtworkCache::shared().filesHeld();
    QVERIFY(held.contains(backdrop) && held.contains(loginArt));

    f.pressLogin();
    f.fakes.transport.reply(-1, acceptedLogin());
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    // Only a frame of the whole viewport tells what the shown screen draws.
    viewport->repaint(QRect(0, 0, 40, 40));
    QVERIFY(ArtworkCache::shared().filesHeld().contains(loginArt));
    viewport->repaint();
    held = ArtworkCache::shared().filesHeld();
    // The backdrop is drawn by both screens and must survive the change, while the login picture
    // goes with the screen that used it.
    QVERIFY(held.contains(backdrop) && held.contains(cardArt));
    QVERIFY(!held.contains(loginArt));

    // Back at the login screen its artwork is drawn again, and the lobby's goes.
    f.shell->enterScreen(Screen::Login);
    viewport->repaint();
    held = ArtworkCache::shared().filesHeld();
    QVERIFY(held.contains(backdrop) && held.contains(loginArt));
    QVERIFY(!held.contains(cardArt));
    // Drawn again, it looks as it did.
    QCOMPARE(f.render(QStringLiteral("login-again")), firstLogin);
}

VELMORA_GUI_TEST_MAIN(TestScreens)
#include "tst_screens.moc"
