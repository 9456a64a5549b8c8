/*
 * Checks how ChipPile breaks a stake into chips: the data rows pair stakes with the chip values
 * expected in pile order, and a separate case checks each chip's height.
 */
#include <QTest>

#include "games/wheel/ChipPile.h"

using namespace velmora;
using namespace velmora::wheel;

class TestWheelChipPile : public QObject {
    Q_OBJECT

private slots:
    void pile_data();
    void pile();
    void chipsRiseOneUnitEach();
};

void TestWheelChipPile::pile_data() {
    QTest::addColumn<Points>("stake");
    QTest::addColumn<QList<int>>("values");

    QTest::newRow("empty") << Points() << QList<int>{};
    QTest::newRow("7 has no image") << Points::whole(7) << QList<int>{};
    QTest::newRow("9.99 has no image") << Points::fromHundredths(999) << QList<int>{};
    QTest::newRow("10") << Points::whole(10) << QList<int>{10};
    // One 10 is taken and the remaining 7 is dropped, so a pile may show less than its stake.
    QTest::newRow("17: the 7 left has none") << Points::whole(17) << QList<int>{10};
    QTest::newRow("25: two tens") << Points::whole(25) << QList<int>{10, 10};
    QTest::newRow("660 is 500+100+50+10") << Points::whole(660) << QList<int>{500, 100, 50, 10};
    // Two 500s and two 100s leave 30, which is too little for a 50 and so becomes three tens.
    QTest::newRow("1230 largest first")
        << Points::whole(1230) << QList<int>{500, 500, 100, 100, 10, 10, 10};
    QTest::newRow("the limit of 5000") << Points::whole(5000) << QList<int>(10, 500);
}

void TestWheelChipPile::pile() {
    QFETCH(Points, stake);
    QFETCH(QList<int>, values);
    QList<int> got;
    for (const PiledChip& chip : ChipPile::forStake(stake))
        got.append(chip.value);
    QCOMPARE(got, values);
}

void TestWheelChipPile::chipsRiseOneUnitEach() {
    // 160 splits into 100, 50 and 10, giving three heights: the first 0.01, then one more per
    // chip.
    const QList<PiledChip> pile = ChipPile::forStake(Points::whole(160));
    QCOMPARE(pile.size(), 3);
    QCOMPARE(pile[0].raise, 0.01);
    QCOMPARE(pile[1].raise, 1.01);
    QCOMPARE(pile[2].raise, 2.01);
    QCOMPARE(ChipPile::kChipScale, 0.28);
}

QTEST_GUILESS_MAIN(TestWheelChipPile)
#include "tst_wheelchippile.moc"
