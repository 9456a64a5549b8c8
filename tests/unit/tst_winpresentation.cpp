// The win presentation on its own, with the round's hooks as plain values: the pop-up per game
// with and without a bonus, its cue and its time, no win, the delayed show, steps of a visit that
// has ended, and the horse race's win and restart. Then through a round without a shell: what each
// game's profile decides at the round's end and at the first result request.
#include <QTest>

#include "RoundFixture.h"
#include "engine/RoundMessages.h"
#include "engine/WinPresentation.h"

using namespace velmora;
using namespace velmora::test;

Q_DECLARE_METATYPE(QList<velmora::DrawEnding>)

namespace {

using Endings = QList<DrawEnding>;

// One call of the popupOpened hook. The defaulted equality lets a test compare the whole list at
// once, so a surplus call fails it just as a wrong amount or flag does.
struct Opened {
    Points amount;
    bool bonus = false;
    bool operator==(const Opened&) const = default;
};

// Builds the presentation from plain members. They are declared before win because members are
// initialised in declaration order and win's context and hooks reach into them; on destruction win
// goes first. The hooks and the visit guard capture this, so a rig has to stay where it was
// constructed and must not be copied or moved.
struct WinRig {
    explicit WinRig(Screen game)
        : profile(*GameProfile::forScreen(game)),
          win(WinPresentation::Context{.profile = profile,
                                       .scheduler = fakes.scheduler,
                                       .visits = VisitGuard(
                                           [this](VisitId v) { return shown && v == visit; }),
                                       .sounds = fakes.sounds,
                                       .banner = banner,
                                       .result = result},
              WinPresentation::Hooks{
                  .shown = [this] { return shown; },
                  .popupOpened =
                      [this](Points amount, bool bonus) {
                          opened.append({amount, bonus});
                      },
                  .ended = [this](DrawEnding ending) { endings.append(ending); }}) {
        win.setUp(visit);
    }

    // Fills the result in place, after the presentation was built on it, so the tests can also see
    // what the presentation writes back. The win number 3 differs from the -1 of a cleared result,
    // which makes a reset visible.
    void draw(double amount, int bonus = 1) {
        result.winNumber = 3;
        result.bonus = bonus;
        result.winAmount = Points::fromDouble(amount);
    }
    // Leaves the screen and enters it again, as the game screen's close and set-up do.
    void reenter() {
        // The order matters: the screen counts as left while stop() runs, and the visit number has
        // moved on before setUp() gets it. A step begun in visit 1 then finds visit 2 current and
        // fails the guard, although shown is true again.
        shown = false;
        win.stop();
        shown = true;
        ++visit;
        win.setUp(visit);
    }
    // Gives the number of plays, not just yes or no, so a banner started twice would read 2 and
    // fail a row that expects 1. In another state it gives 0, whatever has been played.
    int youWins() const { return banner.state() == BannerState::YouWin ? int(banner.plays()) : 0; }

    TestPlatform fakes;
    const GameProfile& profile;
    MessageBanner banner;
    DrawResult result;
    bool shown = true;
    VisitId visit = 1;
    QList<Opened> opened;
    Endings endings;
    WinPresentation win;
};

}  // namespace

// Qt Test runs the private slots in the order of declaration and pairs a test with its rows by
// name: showWin_data() feeds showWin(). Renaming one without the other leaves the test without its
// data.
class TestWinPresentation : public QObject {
    Q_OBJECT
private slots:
    void showWin_data();
    void showWin();
    void showWinAfter_data();
    void showWinAfter();
    void popupEndingOfALeftScreen_data();
    void popupEndingOfALeftScreen();
    void raceWin_data();
    void raceWin();
    void raceRestart();
    void roundEndWithoutAResult_data();
    void roundEndWithoutAResult();
    void stakesAtTheFirstResult_data();
    void stakesAtTheFirstResult();
};

void TestWinPresentation::showWin_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("bonus");
    QTest::addColumn<QString>("shownAmount");  // empty: no pop-up
    QTest::addColumn<int>("youWins");          // the wheel's banner state
    QTest::addColumn<int>("resultSounds");     // the reel's sound
    QTest::addColumn<int>("popupMs");
    const int wheel = int(Screen::WheelGame);
    const int reel = int(Screen::ReelGame);
    QTest::newRow("wheel 150: banner, 4 s") << wheel << 150.0 << 1 << "150" << 1 << 0 << 4000;
    // The amount stays 150, not 450: the bonus only changes the flag given to popupOpened and does
    // not multiply what is shown.
    QTest::newRow("wheel 150 with a bonus of 3") << wheel << 150.0 << 3 << "150" << 1 << 0 << 4000;
    QTest::newRow("wheel 12.5: a plain number") << wheel << 12.5 << 1 << "12.5" << 1 << 0 << 4000;
    QTest::newRow("wheel, no win: ended at once") << wheel << 0.0 << 1 << "" << 0 << 0 << 0;
    QTest::newRow("wheel, no win with a bonus") << wheel << 0.0 << 5 << "" << 0 << 0 << 0;
    QTest::newRow("wheel, below 0 is no win") << wheel << -5.0 << 1 << "" << 0 << 0 << 0;
    QTest::newRow("reel 40: result sound, 5 s") << reel << 40.0 << 1 << "40" << 0 << 1 << 5000;
    QTest::newRow("reel 110 with a bonus of 2") << reel << 110.0 << 2 << "110" << 0 << 1 << 5000;
    QTest::newRow("reel, no win") << reel << 0.0 << 1 << "" << 0 << 0 << 0;
}

void TestWinPresentation::showWin() {
    QFETCH(int, game);
    QFETCH(double, amount);
    QFETCH(int, bonus);
    QFETCH(QString, shownAmount);
    QFETCH(int, youWins);
    QFETCH(int, resultSounds);
    QFETCH(int, popupMs);
    WinRig rig{Screen(game)};
    rig.draw(amount, bonus);
    rig.win.showWin();
    // Checked before any time passes: the banner or the sound has to start within showWin()
    // itself.
    QCOMPARE(rig.youWins(), youWins);
    QCOMPARE(rig.fakes.sounds.playsOf(SoundRole::Result), resultSounds);
    if (shownAmount.isEmpty()) {
        QVERIFY(!rig.win.popup().isShown());
        QVERIFY(rig.opened.isEmpty());
        // Without a win the ending is reported within the call, and no timer may remain that could
        // report a second one later.
        QCOMPARE(rig.endings, Endings{DrawEnding::NoWin});
        QCOMPARE(rig.fakes.scheduler.activeTimers(), 0);
        return;
    }
    QVERIFY(rig.win.popup().isShown());
    QCOMPARE(rig.win.popupAmount().text(), shownAmount);
    // A bonus of 1 is the plain case and gives false; 2 or 3 gives true.
    QCOMPARE(rig.opened, (QList<Opened>{{Points::fromDouble(amount), bonus > 1}}));
    QVERIFY(rig.endings.isEmpty());
    // Stops one millisecond short, then takes the last one. For the wheel that is 3999 and 4000,
    // so a pop-up that closes early fails as surely as one that closes late.
    rig.fakes.scheduler.advance(popupMs - 1);
    QVERIFY(rig.win.popup().isShown());
    QVERIFY(rig.endings.isEmpty());
    rig.fakes.scheduler.advance(1);
    QVERIFY(!rig.win.popup().isShown());
    QVERIFY(rig.win.popupAmount().text().isEmpty());
    // Shown once: the result keeps no win for a later look at it.
    QCOMPARE(rig.result.winAmount, Points());
    QCOMPARE(rig.endings, Endings{DrawEnding::WinShown});
}

void TestWinPresentation::showWinAfter_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<int>("popups");
    QTest::newRow("nothing: shown after the delay") << "nothing" << 1;
    QTest::newRow("the screen left") << "left" << 0;
    QTest::newRow("left and entered again") << "reentered" << 0;
    QTest::newRow("asked again: one pop-up") << "again" << 1;
}

void TestWinPresentation::showWinAfter() {
    QFETCH(QString, meanwhile);
    QFETCH(int, popups);
    WinRig rig{Screen::WheelGame};
    rig.draw(150);
    rig.win.showWinAfter(Millis(2000));
    rig.fakes.scheduler.advance(1999);
    QVERIFY(!rig.win.popup().isShown());
    // Here only the flag falls and stop() is not called, so the check made when the delay runs out
    // has to hold the pop-up back. The re-entry below goes through stop() and setUp(), and there
    // the old request must not show in the new visit.
    if (meanwhile == QLatin1StringView("left"))
        rig.shown = false;
    else if (meanwhile == QLatin1StringView("reentered"))
        rig.reenter();
    else if (meanwhile == QLatin1StringView("again"))
        rig.win.showWinAfter(Millis(2000));
    rig.fakes.scheduler.advance(1);
    if (meanwhile == QLatin1StringView("again")) {
        // The later request replaces the earlier: its own delay counts.
        QVERIFY(rig.opened.isEmpty());
        // The second request was made at 1999 ms, so it is due at 3999. The step to 2000 passed
        // the first request's time without a pop-up, and 1999 more reaches the second's.
        rig.fakes.scheduler.advance(1999);
    }
    QCOMPARE(rig.opened.size(), popups);
    QCOMPARE(rig.win.popup().isShown(), popups > 0);
}

void TestWinPresentation::popupEndingOfALeftScreen_data() {
    QTest::addColumn<bool>("reentered");
    QTest::newRow("left") << false;
    QTest::newRow("left and entered again") << true;
}

// Leaves the reel's pop-up 2 s into its 5 s, then runs well past its end, to see that the closing
// step does nothing for a visit that is over.
void TestWinPresentation::popupEndingOfALeftScreen() {
    QFETCH(bool, reentered);
    WinRig rig{Screen::ReelGame};
    rig.draw(40);
    rig.win.showWin();
    QVERIFY(rig.win.popup().isShown());
    rig.fakes.scheduler.advance(2000);
    if (reentered) {
        rig.reenter();
        // The new visit starts without the old pop-up.
        QVERIFY(!rig.win.popup().isShown());
        QVERIFY(rig.win.popupAmount().text().isEmpty());
    } else {
        rig.shown = false;
    }
    rig.fakes.scheduler.advance(10000);
    // No board comes back for a screen that is gone, nor twice for the new visit.
    QVERIFY(rig.endings.isEmpty());
    // The amount is cleared by the pop-up's regular ending, which did not run here. Neither
    // leaving nor entering again clears it.
    QCOMPARE(rig.result.winAmount, Points::whole(40));
}

void TestWinPresentation::raceWin_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("shownAmount");  // empty: no pop-up
    QTest::newRow("180: two decimals, as the race's money") << 180.0 << "180.00";
    QTest::newRow("12.5") << 12.5 << "12.50";
    QTest::newRow("no win") << 0.0 << "";
}

void TestWinPresentation::raceWin() {
    QFETCH(double, amount);
    QFETCH(QString, shownAmount);
    WinRig rig{Screen::HorseRaceGame};
    // The bonus of 2 is there to show that the race's pop-up does not pass through popupOpened,
    // even with a bonus.
    rig.draw(amount, 2);
    // While the screen is not shown the call does nothing, and the same call works once it is
    // shown.
    rig.shown = false;
    rig.win.showRaceWin();
    QVERIFY(!rig.win.popup().isShown());
    rig.shown = true;
    rig.win.showRaceWin();
    QCOMPARE(rig.win.popup().isShown(), !shownAmount.isEmpty());
    QCOMPARE(rig.win.popupAmount().text(), shownAmount);
    // On the race's own board: no cue of the round's, no timer; the race's next start closes it.
    QVERIFY(rig.opened.isEmpty());
    QCOMPARE(rig.banner.plays(), quint64(0));
    QVERIFY(rig.fakes.sounds.plays.isEmpty());
    QCOMPARE(rig.fakes.scheduler.activeTimers(), 0);
    QVERIFY(rig.endings.isEmpty());
    // Runs for the row without a win too, so closing with no pop-up open has to be harmless.
    // Closing reports no ending; the race reports its own through finishRace().
    rig.win.closePopup();
    QVERIFY(!rig.win.popup().isShown());
    QVERIFY(rig.win.popupAmount().text().isEmpty());
    QVERIFY(rig.endings.isEmpty());
}

void TestWinPresentation::raceRestart() {
    WinRig rig{Screen::HorseRaceGame};
    rig.draw(50, 2);
    // Off screen, finishRace() must neither report nor clear: the win number is still 3
    // afterwards. Only the second call, on screen, resets the result and reports the restart,
    // once.
    rig.shown = false;
    rig.win.finishRace();
    QVERIFY(rig.endings.isEmpty());
    QCOMPARE(rig.result.winNumber, 3);
    rig.shown = true;
    rig.win.finishRace();
    QCOMPARE(rig.endings, Endings{DrawEnding::RaceRestart});
    QCOMPARE(rig.result.winNumber, -1);
    QCOMPARE(rig.result.bonus, 1);
    QCOMPARE(rig.result.winAmount, Points());
    QVERIFY(rig.opened.isEmpty());
    QCOMPARE(rig.banner.plays(), quint64(0));
    QVERIFY(rig.fakes.sounds.plays.isEmpty());
}

void TestWinPresentation::roundEndWithoutAResult_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("clockAfter");  // two ticks into the next round
    QTest::addColumn<bool>("closes");
    QTest::newRow("wheel: stands at zero, waiting") << int(Screen::WheelGame) << "00 : 00" << false;
    QTest::newRow("reel: stands at zero, waiting") << int(Screen::ReelGame) << "00:00" << false;
    QTest::newRow("horse race: starts anyway, closes at its checkpoint")
        << int(Screen::HorseRaceGame) << "" << true;
}

void TestWinPresentation::roundEndWithoutAResult() {
    QFETCH(int, game);
    QFETCH(QString, clockAfter);
    QFETCH(bool, closes);
    RoundFixture f{Screen(game)};
    // Enters with 8 s left. The 8000 ms below bring the round to zero and the other 2000 are two
    // ticks of the next one, with no result having arrived.
    f.enter(f.profile().roundSeconds - 8);
    f.fakes.scheduler.advance(8000 + 2000);
    QCOMPARE(f.closes, closes ? 1 : 0);
    if (closes)
        return;
    QVERIFY(f.round->spinPending());
    // The count runs on beneath the standing clock text: two ticks are already gone from the new
    // round although the text still shows zero.
    QCOMPARE(f.round->timeRemaining(), f.profile().roundSeconds - 2);
    QCOMPARE(f.round->clockText().text(), clockAfter);
    // The late result presents at once, and the clock runs again from the next tick.
    f.reply(f.lastOf(QStringLiteral("/game/drawbet")), drawResult(Screen(game), 880));
    QVERIFY(!f.round->spinPending());
    f.fakes.scheduler.advance(1000);
    // The waiting time is not given back: two ticks before the reply and one after it make
    // roundSeconds - 3.
    QCOMPARE(f.round->clockText().text(), f.profile().formatClock(f.profile().roundSeconds - 3));
}

void TestWinPresentation::stakesAtTheFirstResult_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<bool>("purchaseOut");
    QTest::addColumn<int>("totalAfter");
    QTest::addColumn<int>("balanceAfter");
    // A credit of 900, 20 on the board.
    QTest::newRow("horse race: unbought stakes go back")
        << int(Screen::HorseRaceGame) << false << 0 << 900;
    // With a purchase under way the stakes stay on the board and the balance stays at 900 - 20 =
    // 880. Giving them back here would return points the purchase is using.
    QTest::newRow("horse race: a purchase's stakes are the server's")
        << int(Screen::HorseRaceGame) << true << 20 << 880;
    QTest::newRow("wheel: left until the draw resets the board")
        << int(Screen::WheelGame) << false << 20 << 880;
    QTest::newRow("reel: left too") << int(Screen::ReelGame) << false << 20 << 880;
}

void TestWinPresentation::stakesAtTheFirstResult() {
    QFETCH(int, game);
    QFETCH(bool, purchaseOut);
    QFETCH(int, totalAfter);
    QFETCH(int, balanceAfter);
    RoundFixture f{Screen(game)};
    f.settings.printEnabled = !purchaseOut;  // print off: bought at the close
    f.enter(f.profile().roundSeconds - 30, 900);
    f.place(0, 2);
    // One second before the request, each row must still have its 20 on the board. A total of 0
    // after the next step can then only come from the step from 6 to 5.
    f.runTo(6);
    QCOMPARE(f.round->buySend(), purchaseOut);
    QCOMPARE(f.board().totalBet(), Points::whole(20));
    f.runTo(5);
    QCOMPARE(f.board().totalBet(), Points::whole(totalAfter));
    QCOMPARE(f.round->balance(), Points::whole(balanceAfter));
}

// Runs the tests on a QCoreApplication, without a GUI. The moc include below is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestWinPresentation)
#include "tst_winpresentation.moc"
