/*
 * Drives WheelHistoryStrip with a fake frame clock, so that each position in its slide can be
 * checked at an exact millisecond. The first cases turn result, time and bonus texts into boxes
 * through boxFor() and fill(). The slide cases then follow one sequence: the old boxes pan for 400
 * ms, the strip jumps back and takes any new lists, and the newest box grows for 500 ms before the
 * strip rests. Stopping before the turn drops the lists that were waiting.
 */
#include <QTest>

#include "FakePlatform.h"
#include "games/wheel/WheelHistoryStrip.h"

using namespace velmora;
using namespace velmora::wheel;
using velmora::test::FakeFrameClock;

// Lets box_data() carry whole boxes in a column. The macro specialises a Qt template, so it has to
// stand outside the namespaces.
Q_DECLARE_METATYPE(velmora::wheel::WheelHistoryBox)

namespace {

WheelHistoryLists lists(const QStringList& results, const QStringList& times,
                        const QStringList& bonuses) {
    return WheelHistoryLists{results, times, bonuses};
}

// The bonus text and badge state keep their defaults, so comparing with this box also proves that
// no badge was set.
WheelHistoryBox plainBox(int face, const QString& time) {
    WheelHistoryBox box;
    box.face = face;
    box.numberText = QString::number(face);
    box.drawTime = time;
    return box;
}

// The number goes into bonusNumberText and numberText stays at its default, so a box that filled
// both would not match.
WheelHistoryBox bonusBox(int face, int badge, const QString& time) {
    WheelHistoryBox box;
    box.face = face;
    box.bonusNumberText = QString::number(face);
    box.badgeState = badge;
    box.drawTime = time;
    return box;
}

const QString t1 = QStringLiteral("10:20");
const QString t2 = QStringLiteral("10:18");
const QString t3 = QStringLiteral("10:16");

}  // namespace

class TestWheelHistoryStrip : public QObject {
    Q_OBJECT

private slots:
    void box_data();
    void box();
    void drawTimeShowsHoursAndMinutes_data();
    void drawTimeShowsHoursAndMinutes();
    void fillShowsUpToTheShortestList();
    void fillKeepsTenBoxes();
    void slidePosition_data();
    void slidePosition();
    void slideRefillsAtTheTurn();
    void slideWithoutListsKeepsTheBoxes();
    void stoppingMidSlideRestsWithoutRefill();
};

void TestWheelHistoryStrip::box_data() {
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("bonus");
    QTest::addColumn<WheelHistoryBox>("expected");

    QTest::newRow("plain number") << QStringLiteral("4") << QStringLiteral("1") << plainBox(4, t1);
    QTest::newRow("bonus of 1 is plain")
        << QStringLiteral("0") << QStringLiteral("1.0") << plainBox(0, t1);
    QTest::newRow("bonus below 1 is plain")
        << QStringLiteral("9") << QStringLiteral("0") << plainBox(9, t1);
    QTest::newRow("bonus 2 takes the badge")
        << QStringLiteral("7") << QStringLiteral("2") << bonusBox(7, 2, t1);
    QTest::newRow("bonus 5 as a decimal")
        << QStringLiteral("3") << QStringLiteral("5.0") << bonusBox(3, 5, t1);
    QTest::newRow("unreadable bonus is plain")
        << QStringLiteral("6") << QStringLiteral("x") << plainBox(6, t1);
    // The face keeps its default while the text is still set: 12 is shown as a number although no
    // face belongs to it.
    WheelHistoryBox offWheel;
    offWheel.numberText = QStringLiteral("12");
    offWheel.drawTime = t1;
    QTest::newRow("number off the wheel has no face")
        << QStringLiteral("12") << QStringLiteral("1") << offWheel;
}

void TestWheelHistoryStrip::box() {
    QFETCH(QString, result);
    QFETCH(QString, bonus);
    QFETCH(WheelHistoryBox, expected);
    QCOMPARE(WheelHistoryStrip::boxFor(result, t1, bonus), expected);
}

void TestWheelHistoryStrip::drawTimeShowsHoursAndMinutes_data() {
    QTest::addColumn<QString>("drawTime");
    QTest::addColumn<QString>("shown");
    // Qt Test stores plain literals as QString, which is why these rows fit the QString columns.
    QTest::newRow("the server's date and time") << "2026-03-05 10:20:00"
                                                << "10:20";
    QTest::newRow("time with seconds") << "10:20:45"
                                       << "10:20";
    QTest::newRow("hours and minutes") << " 10:20 "
                                       << "10:20";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("text of another shape is kept") << "soon"
                                                   << "soon";
}

void TestWheelHistoryStrip::drawTimeShowsHoursAndMinutes() {
    QFETCH(QString, drawTime);
    QFETCH(QString, shown);
    QCOMPARE(WheelHistoryStrip::boxFor(QStringLiteral("4"), drawTime, QStringLiteral("1")).drawTime,
             shown);
}

void TestWheelHistoryStrip::fillShowsUpToTheShortestList() {
    FakeFrameClock frames;
    WheelHistoryStrip strip(frames);
    // Three results and bonuses but only two times: the third box has no time to go with it and
    // stays empty.
    strip.fill(lists({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, {t1, t2},
                     {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("1")}));
    QCOMPARE(strip.boxes()[0], plainBox(1, t1));
    QCOMPARE(strip.boxes()[1], bonusBox(2, 3, t2));
    QCOMPARE(strip.boxes()[2], WheelHistoryBox{});
    QVERIFY(strip.marker().isShown());
    // Each fill plays the marker once more; slideRefillsAtTheTurn() relies on this count.
    QCOMPARE(strip.marker().plays(), quint64(1));

    // A shorter refill empties the boxes it no longer reaches.
    strip.fill(lists({QStringLiteral("5")}, {t3}, {QStringLiteral("1")}));
    QCOMPARE(strip.boxes()[0], plainBox(5, t3));
    QCOMPARE(strip.boxes()[1], WheelHistoryBox{});
}

void TestWheelHistoryStrip::fillKeepsTenBoxes() {
    FakeFrameClock frames;
    WheelHistoryStrip strip(frames);
    QStringList results, times, bonuses;
    // Faces repeat after 9, so every entry is on the wheel, while the times differ throughout. Box
    // 9 showing 09:09 therefore proves that the first ten entries are kept, not the last ten.
    for (int i = 0; i < 14; ++i) {
        results << QString::number(i % 10);
        times << QStringLiteral("09:%1").arg(i, 2, 10, QLatin1Char('0'));
        bonuses << QStringLiteral("1");
    }
    strip.fill(lists(results, times, bonuses));
    QCOMPARE(strip.boxes().size(), size_t(10));
    QCOMPARE(strip.boxes()[9].face, 9);
    QCOMPARE(strip.boxes()[9].drawTime, QStringLiteral("09:09"));
}

void TestWheelHistoryStrip::slidePosition_data() {
    QTest::addColumn<int>("at");  // ms after the slide started
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("newestScale");
    QTest::addColumn<int>("phase");

    // The phases travel as int so that the column needs no meta type of its own.
    const int panning = int(WheelHistoryStrip::Phase::Panning);
    const int growing = int(WheelHistoryStrip::Phase::Growing);
    const int resting = int(WheelHistoryStrip::Phase::Resting);
    // Ease-out quadratic: progress p moves 1 - (1 - p)^2 of the way.
    QTest::newRow("start at rest") << 0 << 1240.8 << 1.0 << panning;
    // 100 of 400 ms is p = 0.25, and 1 - 0.75 * 0.75 = 0.4375 of the 49.2 units of travel.
    QTest::newRow("a quarter of the pan") << 100 << 1240.8 + 49.2 * 0.4375 << 1.0 << panning;
    QTest::newRow("half of the pan") << 200 << 1240.8 + 49.2 * 0.75 << 1.0 << panning;
    QTest::newRow("just before the turn")
        << 399 << 1240.8 + 49.2 * (1 - 0.0025 * 0.0025) << 1.0 << panning;
    QTest::newRow("the turn: back, newest at half") << 400 << 1240.8 << 0.5 << growing;
    // 250 of the 500 ms of growth is p = 0.5, which eases to 0.75, so the scale is 0.5 + 0.375 =
    // 0.875.
    QTest::newRow("half of the growth") << 650 << 1240.8 << 0.5 + 0.5 * 0.75 << growing;
    QTest::newRow("grown") << 900 << 1240.8 << 1.0 << resting;
    // This is the first frame the slide gets, so it has to pass the turn and the growth in one
    // step and still end at rest.
    QTest::newRow("a late frame long after") << 2000 << 1240.8 << 1.0 << resting;
}

void TestWheelHistoryStrip::slidePosition() {
    QFETCH(int, at);
    QFETCH(double, x);
    QFETCH(double, newestScale);
    QFETCH(int, phase);

    FakeFrameClock frames;
    WheelHistoryStrip strip(frames);
    // A start other than zero shows that progress is measured from the slide's start and not from
    // the clock's own zero.
    const Millis start(5000);
    strip.startSlide(start, std::nullopt);
    QCOMPARE(frames.listeners(), 1);
    frames.frame(start + Millis(at));

    QVERIFY2(qAbs(strip.x() - x) < 1e-9, qPrintable(QString::number(strip.x(), 'f', 6)));
    QVERIFY2(qAbs(strip.newestScale() - newestScale) < 1e-9,
             qPrintable(QString::number(strip.newestScale(), 'f', 6)));
    QCOMPARE(int(strip.phase()), phase);
    // The strip listens only while it moves; the frame that brings it to rest also takes it off
    // the clock.
    QCOMPARE(frames.listeners(), phase == int(WheelHistoryStrip::Phase::Resting) ? 0 : 1);
}

void TestWheelHistoryStrip::slideRefillsAtTheTurn() {
    FakeFrameClock frames;
    WheelHistoryStrip strip(frames);
    strip.fill(lists({QStringLiteral("1")}, {t2}, {QStringLiteral("1")}));
    strip.startSlide(Millis(0), lists({QStringLiteral("8"), QStringLiteral("1")}, {t1, t2},
                                      {QStringLiteral("2"), QStringLiteral("1")}));
    QVERIFY(!strip.marker().isShown());

    // Frames run from 16 to 384 ms, all before the turn. The first is already past the start, so x
    // is strictly beyond its rest position in each of them.
    for (int t = 16; t < 400; t += 16) {
        frames.frame(Millis(t));
        QCOMPARE(strip.boxes()[0], plainBox(1, t2));  // the old draws while it pans
        QVERIFY(strip.x() > WheelHistoryStrip::kRestX);
        QVERIFY(strip.x() <= WheelHistoryStrip::kPanX);
    }
    frames.frame(Millis(400));
    QCOMPARE(strip.boxes()[0], bonusBox(8, 2, t1));
    QCOMPARE(strip.boxes()[1], plainBox(1, t2));
    QVERIFY(strip.marker().isShown());
    // One play comes from the first fill and one from the refill at the turn.
    QCOMPARE(strip.marker().plays(), quint64(2));
}

void TestWheelHistoryStrip::slideWithoutListsKeepsTheBoxes() {
    FakeFrameClock frames;
    WheelHistoryStrip strip(frames);
    strip.fill(lists({QStringLiteral("1")}, {t2}, {QStringLiteral("1")}));
    strip.startSlide(Millis(0), std::nullopt);
    // One frame on the turn and one at the end of the growth. Without new lists the turn still
    // brings the marker back.
    frames.frame(Millis(400));
    frames.frame(Millis(900));
    QCOMPARE(strip.boxes()[0], plainBox(1, t2));
    QVERIFY(strip.marker().isShown());
    QCOMPARE(strip.phase(), WheelHistoryStrip::Phase::Resting);
}

void TestWheelHistoryStrip::stoppingMidSlideRestsWithoutRefill() {
    FakeFrameClock frames;
    WheelHistoryStrip strip(frames);
    strip.fill(lists({QStringLiteral("1")}, {t2}, {QStringLiteral("1")}));
    // These lists wait for the turn at 400 ms, which the stop at 200 ms prevents.
    strip.startSlide(Millis(0), lists({QStringLiteral("8")}, {t1}, {QStringLiteral("1")}));
    frames.frame(Millis(200));
    strip.stop();
    QCOMPARE(frames.listeners(), 0);
    QCOMPARE(strip.x(), WheelHistoryStrip::kRestX);
    // This time lies past the turn, so a refill that had survived the stop would show 8 here.
    frames.frame(Millis(600));
    QCOMPARE(strip.boxes()[0], plainBox(1, t2));
}

QTEST_GUILESS_MAIN(TestWheelHistoryStrip)
#include "tst_wheelhistorystrip.moc"
