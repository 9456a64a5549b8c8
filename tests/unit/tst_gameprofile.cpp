/*
 * Checks the fixed data and texts each game is built on: finding a profile by screen or game id,
 * the limits, chips and groups it holds, and how it writes money, clock seconds, positions and
 * bonuses. The tests call the profiles directly, with no round or clock behind them, and only read
 * them, because they are shared objects. Two numberings meet here: a position is a zero-based
 * index, while the number on show can be one higher, as for the horses and the reel's pictures.
 * Screens travel through the tables as int and are cast back in the tests.
 */
#include <QTest>

#include "base/GameProfile.h"

using namespace velmora;

class TestGameProfile : public QObject {
    Q_OBJECT
private slots:
    void lookups_data();
    void lookups();
    void boardsAndGroups();
    void formatMoney_data();
    void formatMoney();
    void displayNumbers();
    void clockTexts_data();
    void clockTexts();
    void positionTexts_data();
    void positionTexts();
    void bonusTexts_data();
    void bonusTexts();
};

// tries, retry and history are the profile's resultTries, waitRetrySeconds and historyLength. The
// wheel, for instance, has ten tries two seconds apart and keeps ten past draws; the horse race
// has a history length of 0.
void TestGameProfile::lookups_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("gameId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("roundSeconds");
    QTest::addColumn<int>("tries");
    QTest::addColumn<int>("retry");
    QTest::addColumn<int>("history");
    QTest::newRow("wheel") << int(Screen::WheelGame) << "5"
                           << "ROTAVO PRO" << 120 << 10 << 2 << 10;
    QTest::newRow("horse race") << int(Screen::HorseRaceGame) << "16"
                                << "HORSE RACE" << 180 << 10 << 2 << 0;
    QTest::newRow("reel") << int(Screen::ReelGame) << "32"
                          << "VANTOLI" << 300 << 5 << 1 << 15;
}

void TestGameProfile::lookups() {
    QFETCH(int, screen);
    QFETCH(QString, gameId);
    QFETCH(QString, name);
    QFETCH(int, roundSeconds);
    QFETCH(int, tries);
    QFETCH(int, retry);
    QFETCH(int, history);
    const GameProfile* profile = GameProfile::forScreen(Screen(screen));
    // Leaves the test on a null profile, so the lines below can dereference it.
    QVERIFY(profile);
    // Compares addresses: both lookups must return the very same profile, not two equal ones.
    QCOMPARE(GameProfile::forGameId(gameId), profile);
    QCOMPARE(profile->screen, Screen(screen));
    QCOMPARE(profile->gameId, gameId);
    QCOMPARE(profile->displayName, name);
    QCOMPARE(profile->roundSeconds, roundSeconds);
    QCOMPARE(profile->resultTries, tries);
    QCOMPARE(profile->waitRetrySeconds, retry);
    QCOMPARE(profile->historyLength, history);
    QCOMPARE(profile->defaultChip, 10);
    // A stake of doubleLimit, once doubled, lands exactly on positionLimit. Changing one limit
    // without the other breaks this.
    QCOMPARE(profile->doubleLimit * 2, profile->positionLimit);
    // The chip selected by default has to be one the game offers.
    QVERIFY(profile->chipValues.contains(profile->defaultChip));
}

void TestGameProfile::boardsAndGroups() {
    // Screens without a game and unknown ids give null, so a caller must check before
    // dereferencing.
    QVERIFY(!GameProfile::forScreen(Screen::Lobby));
    QVERIFY(!GameProfile::forGameId(u"7"));
    QCOMPARE(GameProfile::all().size(), 3);

    const GameProfile& wheel = GameProfile::wheel();
    // The parentheses around the list are needed: the preprocessor splits macro arguments at
    // commas inside braces, but not inside parentheses.
    QCOMPARE(wheel.groups.at(0).positions, (QList<int>{1, 3, 5, 7, 9}));
    QCOMPARE(wheel.groups.at(1).positions, (QList<int>{0, 2, 4, 6, 8}));
    QCOMPARE(wheel.randomPicks, (QList<int>{2, 4, 6, 8}));
    QVERIFY(wheel.tickSound && !wheel.hasBrush);

    // Horse n sits at index n - 1: the red horses 1, 3, ... 11 are the even indexes.
    const GameProfile& horse = GameProfile::horseRace();
    QCOMPARE(horse.groups.at(0).name, QStringLiteral("Red"));
    QCOMPARE(horse.groups.at(0).positions, (QList<int>{0, 2, 4, 6, 8, 10}));
    // Indexes 6 to 11 are the horses numbered 7 to 12, the upper half of the field.
    QCOMPARE(horse.groups.at(3).positions, (QList<int>{6, 7, 8, 9, 10, 11}));
    QCOMPARE(horse.chipValues, (QList<int>{10, 20, 50, 100, 500, 1000}));

    const GameProfile& reel = GameProfile::reel();
    QVERIFY(reel.randomPicks.isEmpty());
    QCOMPARE(reel.autoBuySecond, 11);
    QCOMPARE(reel.autoBuyCondition, GameProfile::AutoBuyCondition::AutoBetOn);
    QCOMPARE(reel.entryBanner, QStringLiteral("PLay 10 - Win 110"));
    QCOMPARE(reel.entryBannerMs, 1500);
    // Eight characters keep the seconds, as in 10:22:00.
    QCOMPARE(reel.nextDrawLengthOnEntry(), 8);
    // A group entry outside the board would point at a position that does not exist, so each one
    // must lie from 0 to positionCount - 1. Run over all profiles, this also covers groups not
    // spelled out above.
    for (const GameProfile* profile : GameProfile::all()) {
        for (const PositionGroup& group : profile->groups) {
            for (int position : group.positions)
                QVERIFY(position >= 0 && position < profile->positionCount);
        }
    }
}

// Amounts are given in hundredths: 125050 is written 1250.50, with two decimals and no thousands
// separator. The reel writes whole points, so 150000 becomes 1500.
void TestGameProfile::formatMoney_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<qint64>("hundredths");
    QTest::addColumn<QString>("text");
    QTest::newRow("wheel, empty") << int(Screen::WheelGame) << qint64(0) << "0.00";
    QTest::newRow("horse race, fraction")
        << int(Screen::HorseRaceGame) << qint64(125050) << "1250.50";
    QTest::newRow("reel, empty") << int(Screen::ReelGame) << qint64(0) << "0";
    QTest::newRow("reel, whole") << int(Screen::ReelGame) << qint64(150000) << "1500";
}

void TestGameProfile::formatMoney() {
    QFETCH(int, screen);
    QFETCH(qint64, hundredths);
    QFETCH(QString, text);
    QCOMPARE(
        GameProfile::forScreen(Screen(screen))->formatMoney(Points::fromHundredths(hundredths)),
        text);
}

// The wheel shows the index itself, 0 as 0. The other two add one: horse index 0 is number 1, reel
// index 11 is number 12.
void TestGameProfile::displayNumbers() {
    QCOMPARE(GameProfile::wheel().displayNumber(0), 0);
    QCOMPARE(GameProfile::horseRace().displayNumber(0), 1);
    QCOMPARE(GameProfile::reel().displayNumber(11), 12);
}

// Three styles: the wheel has minutes and seconds with blanks round the colon, the reel the same
// without blanks, and the horse race bare seconds. 119 s is 1 x 60 + 59, hence 01 : 59.
void TestGameProfile::clockTexts_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("secondsLeft");
    QTest::addColumn<QString>("text");
    const int wheel = int(Screen::WheelGame);
    const int horse = int(Screen::HorseRaceGame);
    const int reel = int(Screen::ReelGame);
    QTest::newRow("wheel, whole round") << wheel << 120 << "02 : 00";
    QTest::newRow("wheel, 119") << wheel << 119 << "01 : 59";
    QTest::newRow("wheel, 65: seconds padded") << wheel << 65 << "01 : 05";
    QTest::newRow("wheel, 70") << wheel << 70 << "01 : 10";
    QTest::newRow("wheel, 9") << wheel << 9 << "00 : 09";
    QTest::newRow("wheel, 0") << wheel << 0 << "00 : 00";
    // A negative remainder is held at zero, so the display never shows a minus sign.
    QTest::newRow("wheel, below zero") << wheel << -4 << "00 : 00";
    QTest::newRow("horse race, 179") << horse << 179 << "179";
    QTest::newRow("horse race, 9: no padding") << horse << 9 << "9";
    QTest::newRow("horse race, 0") << horse << 0 << "0";
    QTest::newRow("reel, 299") << reel << 299 << "04:59";
    QTest::newRow("reel, 7") << reel << 7 << "00:07";
    QTest::newRow("reel, 0") << reel << 0 << "00:00";
}

void TestGameProfile::clockTexts() {
    QFETCH(int, screen);
    QFETCH(int, secondsLeft);
    QFETCH(QString, text);
    QCOMPARE(GameProfile::forScreen(Screen(screen))->formatClock(secondsLeft), text);
}

// The index comes as text. A valid one gives the shown number and its position; anything else
// gives the text back unchanged and -1.
void TestGameProfile::positionTexts_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    const int wheel = int(Screen::WheelGame);
    const int horse = int(Screen::HorseRaceGame);
    const int reel = int(Screen::ReelGame);
    QTest::newRow("wheel 0 is the number 0") << wheel << "0"
                                             << "0" << 0;
    QTest::newRow("wheel 9") << wheel << "9"
                             << "9" << 9;
    QTest::newRow("wheel 10 is no number of the wheel") << wheel << "10"
                                                        << "10" << -1;
    QTest::newRow("horse 0 is horse 1") << horse << "0"
                                        << "1" << 0;
    QTest::newRow("horse 11 is horse 12") << horse << "11"
                                          << "12" << 11;
    // The text 12 comes out for index 11 and for the invalid 12 alike, so only positionIndex can
    // tell them apart.
    QTest::newRow("horse 12 is no horse") << horse << "12"
                                          << "12" << -1;
    QTest::newRow("reel 11 is picture 12") << reel << "11"
                                           << "12" << 11;
    // Blanks are ignored when the index is read: " 4 " counts as 4 and is shown as 5.
    QTest::newRow("reel, blanks round the index") << reel << " 4 "
                                                  << "5" << 4;
    QTest::newRow("reel, negative") << reel << "-1"
                                    << "-1" << -1;
    QTest::newRow("reel, not a number") << reel << "abc"
                                        << "abc" << -1;
    QTest::newRow("reel, empty") << reel << ""
                                 << "" << -1;
}

void TestGameProfile::positionTexts() {
    QFETCH(int, screen);
    QFETCH(QString, index);
    QFETCH(QString, text);
    QFETCH(int, position);
    const GameProfile& profile = *GameProfile::forScreen(Screen(screen));
    QCOMPARE(profile.positionText(index), text);
    QCOMPARE(profile.positionIndex(index), position);
}

// The games differ on a multiplier of 1: the wheel and the horse race show nothing, the reel shows
// 1X. The horse race also writes a small x.
void TestGameProfile::bonusTexts_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("multiplier");
    QTest::addColumn<QString>("text");
    const int wheel = int(Screen::WheelGame);
    const int horse = int(Screen::HorseRaceGame);
    const int reel = int(Screen::ReelGame);
    QTest::newRow("wheel, 1: no badge") << wheel << "1"
                                        << "";
    QTest::newRow("wheel, 3") << wheel << "3"
                              << "3X";
    // 0 is not a multiplier worth showing, so it gives no badge, just like 1.
    QTest::newRow("wheel, 0") << wheel << "0"
                              << "";
    QTest::newRow("horse race, 1: nothing") << horse << "1"
                                            << "";
    QTest::newRow("horse race, 3: lower x") << horse << "3"
                                            << "3x";
    QTest::newRow("reel, 1 reads 1X") << reel << "1"
                                      << "1X";
    QTest::newRow("reel, 5") << reel << "5"
                             << "5X";
    QTest::newRow("reel, missing") << reel << ""
                                   << "";
    // Text that is no number gives an empty badge, whereas positionText hands such input back as
    // it is.
    QTest::newRow("reel, not a number") << reel << "n/a"
                                        << "";
}

void TestGameProfile::bonusTexts() {
    QFETCH(int, screen);
    QFETCH(QString, multiplier);
    QFETCH(QString, text);
    QCOMPARE(GameProfile::forScreen(Screen(screen))->formatBonus(multiplier), text);
}

// The profiles need no window, so a plain QCoreApplication is enough to run the slots.
QTEST_GUILESS_MAIN(TestGameProfile)
#include "tst_gameprofile.moc"
