#include <QTest>

#include "engine/GameProfile.h"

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
};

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
    QVERIFY(profile);
    QCOMPARE(GameProfile::forGameId(gameId), profile);
    QCOMPARE(profile->screen, Screen(screen));
    QCOMPARE(profile->gameId, gameId);
    QCOMPARE(profile->displayName, name);
    QCOMPARE(profile->roundSeconds, roundSeconds);
    QCOMPARE(profile->resultTries, tries);
    QCOMPARE(profile->waitRetrySeconds, retry);
    QCOMPARE(profile->historyLength, history);
    QCOMPARE(profile->defaultChip, 10);
    QCOMPARE(profile->doubleLimit * 2, profile->positionLimit);
    QVERIFY(profile->chipValues.contains(profile->defaultChip));
}

void TestGameProfile::boardsAndGroups() {
    QVERIFY(!GameProfile::forScreen(Screen::Lobby));
    QVERIFY(!GameProfile::forGameId(u"7"));
    QCOMPARE(GameProfile::all().size(), 3);

    const GameProfile& wheel = GameProfile::wheel();
    QCOMPARE(wheel.groups.at(0).positions, (QList<int>{1, 3, 5, 7, 9}));
    QCOMPARE(wheel.groups.at(1).positions, (QList<int>{0, 2, 4, 6, 8}));
    QCOMPARE(wheel.randomPicks, (QList<int>{2, 4, 6, 8}));
    QVERIFY(wheel.tickSound && !wheel.hasBrush);

    // Horse n sits at index n - 1: the red horses 1, 3, ... 11 are the even indexes.
    const GameProfile& horse = GameProfile::horseRace();
    QCOMPARE(horse.groups.at(0).name, QStringLiteral("Red"));
    QCOMPARE(horse.groups.at(0).positions, (QList<int>{0, 2, 4, 6, 8, 10}));
    QCOMPARE(horse.groups.at(3).positions, (QList<int>{6, 7, 8, 9, 10, 11}));
    QCOMPARE(horse.chipValues, (QList<int>{10, 20, 50, 100, 500, 1000}));

    const GameProfile& reel = GameProfile::reel();
    QVERIFY(reel.randomPicks.isEmpty());
    QCOMPARE(reel.autoBuySecond, 11);
    QCOMPARE(reel.autoBuyCondition, GameProfile::AutoBuyCondition::AutoBetOn);
    QCOMPARE(reel.entryBanner, QStringLiteral("PLay 10 - Win 110"));
    QCOMPARE(reel.entryBannerMs, 1500);
    QCOMPARE(reel.nextDrawLength, 8);
    for (const GameProfile* profile : GameProfile::all()) {
        for (const PositionGroup& group : profile->groups) {
            for (int position : group.positions)
                QVERIFY(position >= 0 && position < profile->positionCount);
        }
    }
}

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

void TestGameProfile::displayNumbers() {
    QCOMPARE(GameProfile::wheel().displayNumber(0), 0);
    QCOMPARE(GameProfile::horseRace().displayNumber(0), 1);
    QCOMPARE(GameProfile::reel().displayNumber(11), 12);
}

QTEST_GUILESS_MAIN(TestGameProfile)
#include "tst_gameprofile.moc"
