/*
 * Tests the settings toggles of the three games, which sit over one shared set of flags: a press
 * writes the flag, and the screen's own controls are brought in line with it. Another screen picks
 * up the change when it is entered, because entry copies the flags into its looks and then arms
 * the on-screen toggles. Most tests use a small stand-alone setup with a fake sound board; the
 * last one runs the whole shell, because it needs the round clock to close betting. The data
 * tables record where the games differ, such as which controls exist and whether a lit sound
 * button means sound or mute.
 */
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "FakePlatform.h"
#include "ShellFixture.h"
#include "base/GameProfile.h"
#include "base/Session.h"
#include "engine/GameSettings.h"
#include "engine/RoundMessages.h"

using namespace velmora;
using velmora::test::FakeSoundBoard;

namespace {

// The values index GameProfile::all() as well as the arrays in Terminal, so their order must match
// the order of the profiles. They are separate from the Screen values used by the shell test at
// the end.
enum Game { Wheel, Horse, Reel };

// Reads the shared profile without copying it; the index must be one of the three Game values.
const GameProfile& profileOf(int game) {
    return *GameProfile::all().at(game);
}

// The three screens over one set of program-wide flags, as the shell holds them.
struct Terminal {
    // The mute source captures this object's address, so a Terminal has to stay where it was
    // built. Each game's messages are created before its settings, which are given a reference to
    // them, while flags and sounds are shared by all three.
    Terminal() {
        sounds.setMuteSource([this] { return flags.muteSound; });
        for (int game : {Wheel, Horse, Reel}) {
            messages[game] = std::make_unique<RoundMessages>();
            screens[game] =
                std::make_unique<GameSettings>(profileOf(game), flags, sounds, *messages[game]);
        }
    }
    // Entering a game screen: the looks come from the flags and the on-screen toggles answer.
    GameSettings& enter(int game) {
        // Looks are set before the toggles are armed, so a press finds them already matching the
        // flags. Calling this again for the same game stands for a new visit: the screen object is
        // kept and only brought up to date.
        screens[game]->syncFromFlags();
        screens[game]->armOnScreenToggles();
        return *screens[game];
    }

    // Members are destroyed in reverse order, so the screens go first, while the flags, sounds and
    // messages they were built with still exist. Keep the screens last.
    SettingsFlags flags;
    FakeSoundBoard sounds;
    std::unique_ptr<RoundMessages> messages[3];
    std::unique_ptr<GameSettings> screens[3];
};

// Lets the data tables name a control by text. The name must match exactly, as whatever is not
// matched above ends at the history "all" toggle. Games without a given control still return a
// toggle, which reads off and ignores presses.
Toggle& control(GameSettings& settings, const QString& name) {
    if (name == u"sound")
        return settings.soundButton();
    if (name == u"print")
        return settings.printButton();
    if (name == u"autoclaim")
        return settings.autoClaimButton();
    if (name == u"page sound")
        return settings.pageSound();
    if (name == u"page print")
        return settings.pagePrint();
    if (name == u"page autoclaim")
        return settings.pageAutoClaim();
    if (name == u"page autobet")
        return settings.pageAutoBet();
    if (name == u"page cancel")
        return settings.pagePrintOnCancel();
    if (name == u"page claim")
        return settings.pagePrintOnClaim();
    if (name == u"history cancel")
        return settings.historyPrintOnCancel();
    if (name == u"history claim")
        return settings.historyPrintOnClaim();
    return settings.historyAll();
}

// Each game's controls in a fixed order, with their looks; absent controls read off.
QList<bool> looks(GameSettings& settings) {
    // The order of names below is also the order of the expected lists in defaultLooks_data: three
    // on-screen controls, six on the settings page, three in the history. Change both together.
    QList<bool> on;
    for (const char* name : {"sound", "print", "autoclaim", "page sound", "page print",
                             "page autoclaim", "page autobet", "page cancel", "page claim",
                             "history cancel", "history claim", "history all"})
        on.append(control(settings, QString::fromLatin1(name)).isOn());
    return on;
}

}  // namespace

class TestGameSettings : public QObject {
    Q_OBJECT

private slots:
    void defaultLooks_data();
    void defaultLooks();
    void muteInWheelSeenInTheOthers();
    void soundControls_data();
    void soundControls();
    void printAndAutoClaimSetBothCopies_data();
    void printAndAutoClaimSetBothCopies();
    void printOffInReelSeenByWheel();
    void autoClaimBannerOnlyInWheel_data();
    void autoClaimBannerOnlyInWheel();
    void autoBetHidesBet_data();
    void autoBetHidesBet();
    void ticketPrintToggles_data();
    void ticketPrintToggles();
    void historyAllToggle();
    void onScreenTogglesAnswerOnlyWhileArmed();
    void defaultsBackAfterReset();
    void settingsPageOpensWhileBettingIsOpen_data();
    void settingsPageOpensWhileBettingIsOpen();
};

void TestGameSettings::defaultLooks_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QList<bool>>("expected");
    // sound print claim | page: sound print claim bet cancel claim | history: cancel claim all
    QTest::newRow("wheel: mute button off")
        << int(Wheel) << QList<bool>{false, true,  true,  false, false, false,
                                     false, false, false, true,  true,  false};
    // Here a lit button means that sound is on, the opposite of the wheel and the reel game, so
    // the same unmuted flag gives true.
    QTest::newRow("horse race: sound button on")
        << int(Horse)
        << QList<bool>{true, true, true, true, true, true, false, true, true, true, true, false};
    // The first and fourth values differ although both show the same flag: the on-screen button
    // lights for mute, the page toggle lights for sound.
    QTest::newRow("reel: mute button off, no history toggles")
        << int(Reel)
        << QList<bool>{false, true, true, true, true, true, false, true, true, false, false, false};
}

void TestGameSettings::defaultLooks() {
    QFETCH(int, game);
    QFETCH(QList<bool>, expected);
    Terminal terminal;
    QCOMPARE(looks(terminal.enter(game)), expected);
    // Only the wheel lacks the settings page and only the reel game lacks the history toggles,
    // which explains the runs of false in the rows above.
    QCOMPARE(terminal.screens[game]->hasSettingsPage(), game != Wheel);
    QCOMPARE(terminal.screens[game]->hasHistoryToggles(), game != Reel);
}

void TestGameSettings::muteInWheelSeenInTheOthers() {
    Terminal terminal;
    GameSettings& wheel = terminal.enter(Wheel);
    wheel.soundButton().press();
    QVERIFY(terminal.flags.muteSound);
    // On the wheel a lit button means muted.
    QVERIFY(wheel.soundButton().isOn());

    GameSettings& horse = terminal.enter(Horse);
    // The horse race reads the same flag the other way round, so muting turns both of its sound
    // controls off.
    QVERIFY(!horse.soundButton().isOn());
    QVERIFY(!horse.pageSound().isOn());

    GameSettings& reel = terminal.enter(Reel);
    // The reel game has one control of each kind: the button on for mute, the page toggle off for
    // no sound.
    QVERIFY(reel.soundButton().isOn());
    QVERIFY(!reel.pageSound().isOn());

    // And nothing plays anywhere while muted.
    terminal.sounds.play(SoundRole::Coin);
    // The board asks the mute source set up in Terminal, so the flag alone keeps the sound from
    // being recorded as played.
    QVERIFY(terminal.sounds.plays.isEmpty());
}

void TestGameSettings::soundControls_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<bool>("mutedBefore");
    QTest::addColumn<bool>("buttonAfter");  // the on-screen sound button's look
    QTest::addColumn<bool>("pageAfter");    // the settings page's sound toggle
    QTest::addColumn<int>("stops");         // every playing sound stopped on muting

    const QString button = QStringLiteral("sound");
    const QString page = QStringLiteral("page sound");
    // The page column stays false in both wheel rows, as there is no page toggle to follow the
    // flag.
    QTest::newRow("wheel mutes") << int(Wheel) << button << false << true << false << 1;
    QTest::newRow("wheel unmutes") << int(Wheel) << button << true << false << false << 0;
    QTest::newRow("horse button mutes") << int(Horse) << button << false << false << false << 1;
    QTest::newRow("horse button unmutes") << int(Horse) << button << true << true << true << 0;
    QTest::newRow("horse page mutes") << int(Horse) << page << false << false << false << 1;
    QTest::newRow("horse page unmutes") << int(Horse) << page << true << true << true << 0;
    // In the reel rows the two looks are opposites after every press, whichever control was
    // pressed; in the horse race rows they are equal.
    QTest::newRow("reel mute button mutes") << int(Reel) << button << false << true << false << 1;
    QTest::newRow("reel mute button unmutes") << int(Reel) << button << true << false << true << 0;
    QTest::newRow("reel page mutes") << int(Reel) << page << false << true << false << 1;
    QTest::newRow("reel page unmutes") << int(Reel) << page << true << false << true << 0;
}

void TestGameSettings::soundControls() {
    QFETCH(int, game);
    QFETCH(QString, pressed);
    QFETCH(bool, mutedBefore);
    QFETCH(bool, buttonAfter);
    QFETCH(bool, pageAfter);
    QFETCH(int, stops);
    Terminal terminal;
    // Set before entry, because entry is what copies the flag into the looks.
    terminal.flags.muteSound = mutedBefore;
    GameSettings& settings = terminal.enter(game);
    // Created after entry, so that only signals caused by the press are counted.
    QSignalSpy changed(&settings, &GameSettings::changed);

    control(settings, pressed).press();

    QCOMPARE(terminal.flags.muteSound, !mutedBefore);
    QCOMPARE(settings.soundButton().isOn(), buttonAfter);
    QCOMPARE(settings.pageSound().isOn(), pageAfter);
    // Muting stops what is playing once; unmuting stops nothing.
    QCOMPARE(terminal.sounds.stopAllCount, stops);
    // One press gives one signal, even where two controls change their look.
    QCOMPARE(changed.count(), 1);
}

// Each row names the control to press and its twin on the other side, so both directions are
// covered: screen to page and page to screen.
void TestGameSettings::printAndAutoClaimSetBothCopies_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("copy");
    QTest::newRow("horse print on screen")
        << int(Horse) << QStringLiteral("print") << QStringLiteral("page print");
    QTest::newRow("horse print on page")
        << int(Horse) << QStringLiteral("page print") << QStringLiteral("print");
    QTest::newRow("reel auto-claim on screen")
        << int(Reel) << QStringLiteral("autoclaim") << QStringLiteral("page autoclaim");
    QTest::newRow("reel auto-claim on page")
        << int(Reel) << QStringLiteral("page autoclaim") << QStringLiteral("autoclaim");
}

void TestGameSettings::printAndAutoClaimSetBothCopies() {
    QFETCH(int, game);
    QFETCH(QString, pressed);
    QFETCH(QString, copy);
    Terminal terminal;
    GameSettings& settings = terminal.enter(game);
    control(settings, pressed).press();
    // Both settings start on, so the first press turns the pair off.
    QVERIFY(!control(settings, pressed).isOn());
    QVERIFY(!control(settings, copy).isOn());
    // Pressing the twin must turn the same flag back on. If each control kept a state of its own,
    // the two would drift apart here.
    control(settings, copy).press();
    QVERIFY(control(settings, pressed).isOn());
    QVERIFY(control(settings, copy).isOn());
    // Both flags can be checked in every row: one has been switched off and on again, the other
    // was never touched.
    QVERIFY(terminal.flags.printEnabled);
    QVERIFY(terminal.flags.autoClaimEnabled);
}

void TestGameSettings::printOffInReelSeenByWheel() {
    Terminal terminal;
    GameSettings& reel = terminal.enter(Reel);
    reel.printButton().press();
    QVERIFY(!terminal.flags.printEnabled);
    // Stands for leaving the reel game, before the wheel is entered.
    reel.disarmOnScreenToggles();

    GameSettings& wheel = terminal.enter(Wheel);
    QVERIFY(!wheel.printButton().isOn());
    // The press starts from the flag's value, now off, so it turns printing on again for all the
    // games.
    wheel.printButton().press();
    QVERIFY(terminal.flags.printEnabled);
    QVERIFY(wheel.printButton().isOn());
}

void TestGameSettings::autoClaimBannerOnlyInWheel_data() {
    QTest::addColumn<int>("game");
    QTest::newRow("wheel") << int(Wheel);
    QTest::newRow("horse race") << int(Horse);
    QTest::newRow("reel") << int(Reel);
}

void TestGameSettings::autoClaimBannerOnlyInWheel() {
    QFETCH(int, game);
    Terminal terminal;
    GameSettings& settings = terminal.enter(game);
    // Each game has its own messages, so the banner looked at is the one belonging to the entered
    // game.
    MessageBanner& banner = terminal.messages[game]->banner;

    settings.autoClaimButton().press();
    QVERIFY(!terminal.flags.autoClaimEnabled);
    // The play count shows that the banner was started anew on each press: 1 after switching off,
    // 2 after switching on. In the other games it stays at 0 and the banner stays hidden, although
    // the flag changes just the same.
    QCOMPARE(banner.plays(), game == Wheel ? quint64(1) : quint64(0));
    QCOMPARE(banner.state(), game == Wheel ? BannerState::AutoclaimOff : BannerState::Hidden);

    settings.autoClaimButton().press();
    QVERIFY(terminal.flags.autoClaimEnabled);
    QCOMPARE(banner.plays(), game == Wheel ? quint64(2) : quint64(0));
    QCOMPARE(banner.state(), game == Wheel ? BannerState::AutoclaimOn : BannerState::Hidden);
}

void TestGameSettings::autoBetHidesBet_data() {
    QTest::addColumn<int>("game");
    QTest::newRow("horse race") << int(Horse);
    QTest::newRow("reel") << int(Reel);
}

void TestGameSettings::autoBetHidesBet() {
    QFETCH(int, game);
    Terminal terminal;
    GameSettings& settings = terminal.enter(game);
    Visibility bet;
    bet.show();
    // From here on the settings show and hide this object themselves, so it has to exist for as
    // long as they may be used.
    settings.bindBetVisibility(bet);
    QSignalSpy autoBet(&settings, &GameSettings::autoBetChanged);

    settings.pageAutoBet().press();
    QVERIFY(terminal.flags.autoBetEnabled);
    QVERIFY(settings.pageAutoBet().isOn());
    // With automatic betting on there is no manual Bet to press, so the control is hidden;
    // switching it off brings it back.
    QVERIFY(!bet.isShown());
    settings.pageAutoBet().press();
    QVERIFY(bet.isShown());
    QCOMPARE(autoBet.count(), 2);
    // The first index picks the signal, the second its argument: the new state is sent, first
    // true, then false.
    QCOMPARE(autoBet.at(0).at(0).toBool(), true);
    QCOMPARE(autoBet.at(1).at(0).toBool(), false);

    // Set in the other game: this screen hides its Bet on entry.
    terminal.flags.autoBetEnabled = true;
    terminal.enter(game);
    QVERIFY(!bet.isShown());

    // The wheel has no automatic betting: its Bet is left to the board.
    Visibility wheelBet;
    wheelBet.show();
    terminal.screens[Wheel]->bindBetVisibility(wheelBet);
    terminal.enter(Wheel);
    // The flag is still on at this point, so a wheel that followed it would have hidden its Bet.
    QVERIFY(wheelBet.isShown());
}

// Both flags start on, so a press clears the one it belongs to and leaves the other true.
void TestGameSettings::ticketPrintToggles_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<bool>("cancelFlag");
    QTest::addColumn<bool>("claimFlag");
    QTest::newRow("wheel history cancel")
        << int(Wheel) << QStringLiteral("history cancel") << false << true;
    QTest::newRow("wheel history claim")
        << int(Wheel) << QStringLiteral("history claim") << true << false;
    QTest::newRow("horse history cancel")
        << int(Horse) << QStringLiteral("history cancel") << false << true;
    QTest::newRow("horse page claim")
        << int(Horse) << QStringLiteral("page claim") << true << false;
    QTest::newRow("reel page cancel")
        << int(Reel) << QStringLiteral("page cancel") << false << true;
    // The reel game has no history toggles, so this press must change neither flag.
    QTest::newRow("reel history claim: none")
        << int(Reel) << QStringLiteral("history claim") << true << true;
}

void TestGameSettings::ticketPrintToggles() {
    QFETCH(int, game);
    QFETCH(QString, pressed);
    QFETCH(bool, cancelFlag);
    QFETCH(bool, claimFlag);
    Terminal terminal;
    GameSettings& settings = terminal.enter(game);
    // They answer whenever their page is shown, also with betting closed.
    settings.disarmOnScreenToggles();

    control(settings, pressed).press();

    QCOMPARE(terminal.flags.printCanceled, cancelFlag);
    QCOMPARE(terminal.flags.printClaimed, claimFlag);
    // Both copies of a flag show it where the game has them.
    QCOMPARE(settings.pagePrintOnCancel().isOn(), settings.hasSettingsPage() && cancelFlag);
    QCOMPARE(settings.historyPrintOnCancel().isOn(), settings.hasHistoryToggles() && cancelFlag);
    QCOMPARE(settings.pagePrintOnClaim().isOn(), settings.hasSettingsPage() && claimFlag);
    QCOMPARE(settings.historyPrintOnClaim().isOn(), settings.hasHistoryToggles() && claimFlag);
}

void TestGameSettings::historyAllToggle() {
    Terminal terminal;
    GameSettings& horse = terminal.enter(Horse);
    // The toggle is read as a number, 1 when off and 2 when on.
    QCOMPARE(horse.historyAllValue(), 1);
    horse.historyAll().press();
    QVERIFY(horse.historyAll().isOn());
    QCOMPARE(horse.historyAllValue(), 2);
    horse.historyAll().press();
    QCOMPARE(horse.historyAllValue(), 1);
    // Leaves the toggle on, so that the entry below has something to reset.
    horse.historyAll().press();
    // Not a flag: it starts off on every entry and touches no flag.
    QCOMPARE(terminal.flags.printCanceled, true);
    terminal.enter(Horse);
    QCOMPARE(horse.historyAllValue(), 1);

    // Neither of these screens has been entered: the history toggle is armed from the start where
    // the game has one.
    QVERIFY(terminal.screens[Wheel]->historyAll().isArmed());
    QVERIFY(!terminal.screens[Reel]->historyAll().isArmed());
}

void TestGameSettings::onScreenTogglesAnswerOnlyWhileArmed() {
    Terminal terminal;
    // Taken without enter(), which would arm the toggles; here only the looks are synchronised.
    GameSettings& reel = *terminal.screens[Reel];
    reel.syncFromFlags();
    QVERIFY(!reel.soundButton().isArmed());
    reel.soundButton().press();
    reel.printButton().press();
    reel.autoClaimButton().press();
    // All three presses must have been ignored, so the flags keep their starting values: not
    // muted, printing and auto-claim on.
    QCOMPARE(terminal.flags.muteSound, false);
    QCOMPARE(terminal.flags.printEnabled, true);
    QCOMPARE(terminal.flags.autoClaimEnabled, true);

    reel.armOnScreenToggles();
    reel.printButton().press();
    QCOMPARE(terminal.flags.printEnabled, false);
    reel.disarmOnScreenToggles();
    reel.printButton().press();
    // Disarming keeps the last value; it blocks further presses and does not put the setting back.
    QCOMPARE(terminal.flags.printEnabled, false);

    // The settings page answers regardless; the wheel has none to answer.
    QVERIFY(reel.pagePrint().isArmed());
    QVERIFY(!terminal.screens[Wheel]->pagePrint().isArmed());
}

void TestGameSettings::defaultsBackAfterReset() {
    Terminal terminal;
    GameSettings& horse = terminal.enter(Horse);
    // The six presses move every flag away from its starting value: mute and automatic betting on,
    // the other four off. This gives the reset something to undo in each of them.
    for (const char* name :
         {"sound", "print", "autoclaim", "page autobet", "page cancel", "page claim"})
        control(horse, QString::fromLatin1(name)).press();
    QVERIFY(terminal.flags.muteSound);
    QVERIFY(terminal.flags.autoBetEnabled);
    QVERIFY(!terminal.flags.printClaimed);

    // The values are assigned into the same object that the screens refer to, so they need not be
    // built again. Their looks still show the old state until each is entered.
    terminal.flags = SettingsFlags();  // a return to the login screen
    for (int game : {Wheel, Horse, Reel}) {
        // An untouched Terminal supplies the expected looks, so this test needs no list of its own
        // and stays right if a default changes.
        Terminal fresh;
        QCOMPARE(looks(terminal.enter(game)), looks(fresh.enter(game)));
    }
    QVERIFY(!terminal.flags.muteSound);
    QVERIFY(terminal.flags.printEnabled);
    QVERIFY(terminal.flags.autoClaimEnabled);
    QVERIFY(!terminal.flags.autoBetEnabled);
    QVERIFY(terminal.flags.printCanceled);
    QVERIFY(terminal.flags.printClaimed);
}

void TestGameSettings::settingsPageOpensWhileBettingIsOpen_data() {
    QTest::addColumn<int>("game");
    QTest::newRow("horse race") << int(Screen::HorseRaceGame);
    QTest::newRow("reel") << int(Screen::ReelGame);
}

void TestGameSettings::settingsPageOpensWhileBettingIsOpen() {
    QFETCH(int, game);
    const Screen screen = Screen(game);
    velmora::test::ShellFixture f;
    f.toLobby();
    // The time of entry is worked out from the game's own round length, so one test serves both
    // games and betting is still open on arrival.
    f.toGame(screen, f.round(screen).profile().roundSeconds - 30);
    GameSettings& settings = f.round(screen).settings();
    QVERIFY(!settings.page().isShown());
    settings.settingsButton().press();
    QVERIFY(settings.page().isShown());
    // Its toggles work while it is shown; its close control closes it.
    settings.pagePrint().press();
    // The shell's settings are the flags behind the toggle, so a press on the page reaches the
    // whole program.
    QVERIFY(!f.shell->settings().printEnabled);
    settings.pageClose().press();
    QVERIFY(!settings.page().isShown());
    // Opened again, so that the end of betting has a shown page to close.
    settings.settingsButton().press();
    // Betting closes at 10 s: the page goes and the Settings button stops answering.
    f.runTo(screen, 10);
    QVERIFY(!settings.page().isShown());
    settings.settingsButton().press();
    QVERIFY(!settings.page().isShown());
    // Leaving and coming back finds it closed.
    f.game(screen).close().press();
    f.toGame(screen, f.round(screen).profile().roundSeconds - 30);
    QVERIFY(!settings.page().isShown());
    // A new entry while betting is open must arm the button again after the end of betting
    // disarmed it.
    QVERIFY(settings.settingsButton().isArmed());
}

// Runs without a GUI application, as toggles, pages and banners are plain models here.
QTEST_GUILESS_MAIN(TestGameSettings)
#include "tst_gamesettings.moc"
