/*
 * Drives a betting board through its buttons and methods for three games and checks the stakes,
 * balance, texts, messages and sounds that follow. A small rig joins each board to a fake sound
 * board, a fake random source, a message set, a money ledger and a plain seconds value. Money runs
 * in a loop: the ledger holds the server's credit and asks the board for its unbought stakes,
 * while the board asks the ledger for the balance. Data-driven tests pair a method that fills rows
 * with one that runs once per row on a fresh rig, so no state passes from one test to the next.
 * Within a test the order of steps matters, because displays follow a changed credit only after
 * the board refreshes them.
 */
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>

#include "FakePlatform.h"
#include "base/GameProfile.h"
#include "engine/BettingBoard.h"
#include "engine/MoneyLedger.h"
#include "engine/RoundMessages.h"

using namespace velmora;
using velmora::test::FakeRandom;
using velmora::test::FakeSoundBoard;

namespace {

// The values serve as indexes into GameProfile::all(), so their order must stay the order of that
// list. They also go into the data tables as plain ints.
enum Game { Wheel, Horse, Reel };

const GameProfile& profileOf(int game) {
    return *GameProfile::all().at(game);
}

// Whole points only. Where cents matter, the tests build the value with fromText or fromHundredths
// instead.
Points pts(qint64 whole) {
    return Points::whole(whole);
}

// One board with its seams: the server's credit (in a money ledger of its own) and the seconds
// left are plain values the test sets.
struct Rig {
    // The lambdas given to the sounds, the board and the ledger capture this, so a rig has to stay
    // at the address where it was built. They read the members at call time, which lets a test
    // change muted or seconds halfway through.
    explicit Rig(int game, qint64 startCredit = 10000) {
        money.reset(pts(startCredit));
        sounds.setMuteSource([this] { return muted; });
        board = std::make_unique<BettingBoard>(
            BettingBoard::Context{profileOf(game), sounds, random, messages,
                                  [this] { return money.balance(); }, [this] { return seconds; }});
        // Controls are armed at once, so a press in a test acts without further set-up. A test
        // that needs the state before arming has to build its own board.
        board->armControls();
    }

    // The credit alone, without the stakes on the board taken off. With 500 credit and 60 staked
    // this gives 500, while board->balance() gives 440.
    Points credit() const { return money.credit(); }
    // A reply's credit, newer than any before.
    void setCredit(Points credit) { money.takeCredit(credit, money.send()); }

    // Chips of the profile, largest first, until the position holds `amount` more.
    void stake(int position, int amount) {
        // Works on a copy, so sorting leaves the profile's own chip order alone; the tests use
        // that order as button indexes.
        QList<int> chips = board->profile().chipValues;
        std::sort(chips.begin(), chips.end(), std::greater<>());
        // Kept so that a later placeChip in the test uses the chip chosen before this helper ran,
        // not the last one it needed.
        const Points chipBefore = board->coinValue();
        for (int chip : chips) {
            // The amount falls even when the board refuses the chip, so the loop ends in any case.
            // A credit or limit that is too small therefore leaves less on the position than was
            // asked for, and callers must give enough credit. A rest smaller than the smallest
            // chip is left out without a failure.
            while (amount >= chip) {
                board->selectChip(pts(chip));
                board->placeChip(position);
                amount -= chip;
            }
        }
        board->selectChip(chipBefore);
    }

    // The roles become ints so that they compare directly with the QList<int> columns of the data
    // tables. Order and repeats are kept, so a test can tell one sound for a whole group from one
    // sound for each chip.
    QList<int> playedRoles() const {
        QList<int> roles;
        for (const FakeSoundBoard::Play& play : sounds.plays)
            roles.append(int(play.role));
        return roles;
    }

    FakeSoundBoard sounds;
    FakeRandom random;
    RoundMessages messages;
    // The ledger is built before the board, so its callback has to cope with a null board and
    // reports no unbought stakes until there is one.
    MoneyLedger money{[this] { return board ? board->unbought() : Points(); }};
    // With 60 seconds left the horse race updates its command states; a test lowers the value to
    // 11 to see them left alone.
    int seconds = 60;
    bool muted = false;
    // Declared last and so destroyed first, while the sounds, messages and ledger it works with
    // still exist.
    std::unique_ptr<BettingBoard> board;
};

QList<int> roles(std::initializer_list<SoundRole> list) {
    QList<int> values;
    for (SoundRole role : list)
        values.append(int(role));
    return values;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name without that ending, so the two names have to
// change together. The class has no members, and each test builds what it needs.
class TestBettingBoard : public QObject {
    Q_OBJECT

private slots:
    void startsEmptyWithDefaultChip_data();
    void startsEmptyWithDefaultChip();
    void refusals_data();
    void refusals();
    void wheelPopupOkCloses();
    void thousandChipsPlacedAndRemovedExact_data();
    void thousandChipsPlacedAndRemovedExact();
    void balanceFollowsCredit();
    void doubleSkipsStakesOverLimit_data();
    void doubleSkipsStakesOverLimit();
    void doubleWithShortBalance_data();
    void doubleWithShortBalance();
    void removalTakesLastEntry_data();
    void removalTakesLastEntry();
    void repeatRestoresTwelveReelPositions();
    void repeatNeedsEmptyBoardAndCover();
    void randomPickDistinctAfterClearing();
    void horseRandomTenWithBalanceForThree();
    void wheelOddWithBalanceForThree();
    void groups_data();
    void groups();
    void reelClearBackToDefaultChipAndNormalPricing();
    void horseCommandStates_data();
    void horseCommandStates();
    void horseCommandsLeftAsTheyAreCloseToTheEnd();
    void wheelShowRules();
    void reelRepeatShownWhenItCanAct();
    void disarmingPerGame_data();
    void disarmingPerGame();
    void resetBoardKeepsWinOnRequest();
    void entryForgetsTheLastVisit_data();
    void entryForgetsTheLastVisit();
    void stakeTextAndLook();
    void brushRemoves_data();
    void brushRemoves();
    void advancePricing();
    void advanceSwitchRefusedWhenCreditShort();
    void advanceDoubleChargedAndRefundedPerDraw();
    void advanceChainDropsDraws();
    void advanceGroupsAndRemovalsEveryWay();
    void soundsPerGame_data();
    void soundsPerGame();
    void mutedBoardIsSilent();
    void badInputsChangeNothing();
};

void TestBettingBoard::startsEmptyWithDefaultChip_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("zero");
    // The wheel and the horse race write money with two decimals, the reel without any.
    QTest::newRow("wheel") << int(Wheel) << QStringLiteral("0.00");
    QTest::newRow("horse race") << int(Horse) << QStringLiteral("0.00");
    QTest::newRow("reel") << int(Reel) << QStringLiteral("0");
}

void TestBettingBoard::startsEmptyWithDefaultChip() {
    QFETCH(int, game);
    QFETCH(QString, zero);
    Rig rig(game, 1000);
    const GameProfile& profile = profileOf(game);
    QCOMPARE(rig.board->positions().size(), profile.positionCount);
    QCOMPARE(rig.board->coinValue(), pts(10));
    // The chip of 10 is the default in each of the three games. Its index differs with the
    // profile's chip list, so it is looked up, and the loop then checks that this button is on and
    // the others are off.
    const int tenChip = int(profile.chipValues.indexOf(10));
    for (int i = 0; i < int(profile.chipValues.size()); ++i)
        QCOMPARE(rig.board->chip(i).isOn(), i == tenChip);
    QCOMPARE(rig.board->totalBetText().text(), zero);
    QCOMPARE(rig.board->totalWinText().text(), zero);
    QCOMPARE(rig.board->balanceText().text(), profile.formatMoney(pts(1000)));
    QCOMPARE(rig.board->previousTotal(), Points());
    QCOMPARE(rig.board->advanceMode(), BettingBoard::AdvanceMode::Normal);
    // The limit reaches the position from the profile, as its maxvalue.
    QCOMPARE(rig.board->positions().first().maxvalue, profile.positionLimit);
}

// Two reasons to refuse a chip, in three games. At the limit the chip would pass it: 4995 + 10 is
// over 5000, and 9990 + 20 is over 10000. In the short rows a credit of 15 with 10 staked leaves
// 5, less than the chip of 10. The text columns say where the game reports it, and an empty one
// means that place stays blank.
void TestBettingBoard::refusals_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<qint64>("credit");
    QTest::addColumn<int>("filled");  // stake already on position 0
    QTest::addColumn<int>("chip");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("infoText");
    QTest::addColumn<bool>("popup");

    // A position 5 points below its limit (the horse race's chips are tens: 10 below with a 20).
    QTest::newRow("wheel limit: silent")
        << int(Wheel) << qint64(100000) << 4995 << 10 << QString() << QString() << false;
    QTest::newRow("horse limit: maximum reached")
        << int(Horse) << qint64(100000) << 9990 << 20
        << QStringLiteral("Maximum bet amount reached") << QString() << false;
    QTest::newRow("reel limit: silent")
        << int(Reel) << qint64(100000) << 4995 << 10 << QString() << QString() << false;
    QTest::newRow("wheel short: top-up pop-up")
        << int(Wheel) << qint64(15) << 10 << 10 << QString() << QString() << true;
    QTest::newRow("horse short: not enough balance")
        << int(Horse) << qint64(15) << 10 << 10 << QStringLiteral("Not enough balance") << QString()
        << false;
    QTest::newRow("reel short: insufficient balance")
        << int(Reel) << qint64(15) << 10 << 10 << QString()
        << QStringLiteral("Insufficient Balance") << false;
}

void TestBettingBoard::refusals() {
    QFETCH(int, game);
    QFETCH(qint64, credit);
    QFETCH(int, filled);
    QFETCH(int, chip);
    QFETCH(QString, boxText);
    QFETCH(QString, infoText);
    QFETCH(bool, popup);

    Rig rig(game, credit);
    // The filled stake has to go down before the test chip is chosen, since the helper puts the
    // earlier chip back when it is done.
    rig.stake(0, filled);
    rig.board->selectChip(pts(chip));
    // Placing the stake and choosing the chip make sounds of their own; they are dropped so that
    // the last check sees just the refused press.
    rig.sounds.plays.clear();
    const Points before = rig.board->balance();
    // The number of entries is compared as well as the value, because a refused chip must not
    // leave an entry behind that a later removal would take.
    const qsizetype entries = rig.board->positions().at(0).betArray.size();

    rig.board->position(0).press();

    QCOMPARE(rig.board->positions().at(0).value, pts(filled));
    QCOMPARE(rig.board->positions().at(0).betArray.size(), entries);
    QCOMPARE(rig.board->balance(), before);
    QCOMPARE(rig.messages.box.text(), boxText);
    QCOMPARE(rig.messages.infoLine.text(), infoText);
    QCOMPARE(rig.messages.lowBalancePopup.isShown(), popup);
    // The banner shows its top-up state together with the pop-up and stays hidden in the other
    // rows, including those that report the refusal as text.
    QCOMPARE(rig.messages.banner.state(), popup ? BannerState::TopUp : BannerState::Hidden);
    QVERIFY(rig.sounds.plays.isEmpty());
}

void TestBettingBoard::wheelPopupOkCloses() {
    // A credit of 5 cannot pay for the default chip of 10, so the first placement is refused and
    // brings up the pop-up.
    Rig rig(Wheel, 5);
    rig.board->placeChip(0);
    QVERIFY(rig.messages.lowBalancePopup.isShown());
    QVERIFY(rig.messages.lowBalanceOk.isArmed());
    // OK is armed only while the pop-up is open: one press hides the pop-up and disarms the button
    // itself.
    rig.messages.lowBalanceOk.press();
    QVERIFY(!rig.messages.lowBalancePopup.isShown());
    QVERIFY(!rig.messages.lowBalanceOk.isArmed());
}

void TestBettingBoard::thousandChipsPlacedAndRemovedExact_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("chip");
    QTest::addColumn<QString>("credit");
    // Credits with cents: a balance kept in binary fractions would drift from them.
    QTest::newRow("wheel, ones") << int(Wheel) << 1 << QStringLiteral("1000.10");
    QTest::newRow("horse race, tens") << int(Horse) << 10 << QStringLiteral("10000.10");
    QTest::newRow("reel, ones") << int(Reel) << 1 << QStringLiteral("1000.10");
}

void TestBettingBoard::thousandChipsPlacedAndRemovedExact() {
    QFETCH(int, game);
    QFETCH(int, chip);
    QFETCH(QString, credit);
    Rig rig(game);
    // Replaces the credit the rig started with by one that has cents. A thousand chips then use up
    // its whole part: 1000.10 less 1000 × 1, or 10000.10 less 1000 × 10, leaves 0.10 in each case.
    rig.setCredit(*Points::fromText(credit));
    rig.board->selectChip(pts(chip));
    const int count = rig.board->positions().size();

    // The chips go round the positions so that none comes near its limit. The ten positions of the
    // wheel get 100 points each, and the twelve of the horse race at most 84 chips, or 840 points.
    for (int i = 0; i < 1000; ++i)
        rig.board->placeChip(i % count);
    QCOMPARE(rig.board->totalBet(), pts(1000LL * chip));
    QCOMPARE(rig.board->balance(), Points::fromHundredths(10));
    QVERIFY(rig.messages.box.text().isEmpty());
    QVERIFY(rig.messages.infoLine.text().isEmpty());
    QVERIFY(!rig.messages.lowBalancePopup.isShown());

    // One more chip than the credit holds is refused.
    rig.board->placeChip(0);
    QCOMPARE(rig.board->totalBet(), pts(1000LL * chip));

    // The same index sequence backwards, so each position gives back as many chips as it received.
    for (int i = 999; i >= 0; --i)
        rig.board->removeChip(i % count);
    QCOMPARE(rig.board->totalBet(), Points());
    // An exact match with the credit shows that nothing was lost or gained by rounding over 2000
    // changes.
    QCOMPARE(rig.board->balance(), rig.credit());
    QCOMPARE(rig.board->balanceText().text(), profileOf(game).formatMoney(rig.credit()));
    // A zero total alone would not show entries left on a position, so the lists are checked too.
    for (const BetPosition& position : rig.board->positions())
        QVERIFY(position.betArray.isEmpty());
}

void TestBettingBoard::balanceFollowsCredit() {
    // A reply's credit replaces the old one; the stakes on the board are taken off it once, and
    // giving them back later does not count them twice.
    Rig rig(Wheel, 500);
    rig.stake(2, 60);
    QCOMPARE(rig.board->balance(), pts(440));
    rig.setCredit(pts(800));  // a draw result while the stakes are still unbought
    // Nothing in the rig tells the board about a new credit, so the texts have to be refreshed by
    // hand. The new balance is 800 - 60 = 740.
    rig.board->refreshDisplays();
    QCOMPARE(rig.board->balanceText().text(), QStringLiteral("740.00"));
    // Clearing only brings the unbought stakes down to zero. The credit is not raised, so the
    // balance comes back to 800 and not to 860.
    rig.board->clearStakes();
    QCOMPARE(rig.board->balance(), pts(800));
    QCOMPARE(rig.board->balanceText().text(), QStringLiteral("800.00"));
}

// Each big stake is over half of its limit: 3000 doubled is 6000 against 5000, and 6000 doubled is
// 12000 against 10000. The 100 beside it can be doubled.
void TestBettingBoard::doubleSkipsStakesOverLimit_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("big");
    QTest::newRow("wheel, 3000 over 2500") << int(Wheel) << 3000;
    QTest::newRow("horse race, 6000 over 5000") << int(Horse) << 6000;
    QTest::newRow("reel, 3000 over 2500") << int(Reel) << 3000;
}

void TestBettingBoard::doubleSkipsStakesOverLimit() {
    QFETCH(int, game);
    QFETCH(int, big);
    // Balance equal to the total: the test is against the whole total.
    Rig rig(game, 2 * (big + 100));
    rig.stake(0, big);
    rig.stake(1, 100);
    // With a big stake of 3000, the credit is 6200, the total 3100 and the balance 3100. Double
    // must accept a balance equal to the total, even though it will charge less than that.
    QCOMPARE(rig.board->balance(), rig.board->totalBet());

    rig.board->doubleCommand().press();

    QCOMPARE(rig.board->positions().at(0).value, pts(big));
    QCOMPARE(rig.board->positions().at(1).value, pts(200));
    QCOMPARE(rig.board->totalBet(), pts(big + 200));
    // Only the doubled 100 is charged. In the 3000 rows that takes the balance from 3100 to 3000,
    // which equals the big stake.
    QCOMPARE(rig.board->balance(), pts(big));
}

// The horse race has no row here; its refused Double is checked with its command states, where a
// message box text is expected.
void TestBettingBoard::doubleWithShortBalance_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("infoText");
    QTest::addColumn<bool>("popup");
    QTest::newRow("wheel") << int(Wheel) << QString() << true;
    QTest::newRow("reel") << int(Reel) << QStringLiteral("Insufficient Balance") << false;
}

void TestBettingBoard::doubleWithShortBalance() {
    QFETCH(int, game);
    QFETCH(QString, infoText);
    QFETCH(bool, popup);
    Rig rig(game, 150);
    // Leaves 50 of the 150, which is less than the 100 that doubling would cost.
    rig.stake(0, 100);
    rig.board->doubleCommand().press();
    QCOMPARE(rig.board->positions().at(0).value, pts(100));
    QCOMPARE(rig.board->balance(), pts(50));
    QCOMPARE(rig.messages.infoLine.text(), infoText);
    QCOMPARE(rig.messages.lowBalancePopup.isShown(), popup);
}

void TestBettingBoard::removalTakesLastEntry_data() {
    QTest::addColumn<int>("game");
    QTest::newRow("wheel") << int(Wheel);
    QTest::newRow("horse race") << int(Horse);
    QTest::newRow("reel") << int(Reel);
}

// Each position keeps a list of entries, and a removal takes the newest one whole, whatever chip
// is selected at that moment. The test goes through the two commands that add an entry bigger than
// a chip.
void TestBettingBoard::removalTakesLastEntry() {
    QFETCH(int, game);
    Rig rig(game, 5000);
    BettingBoard& board = *rig.board;

    // After Double: the doubling goes first, then the last chip placed before it.
    board.selectChip(pts(10));
    board.placeChip(3);
    board.selectChip(pts(50));
    board.placeChip(3);
    // The entries are now 10, 50 and 60, since Double adds one entry as big as the stake. Removals
    // take off the 60 and then the 50, which gives 120, 60 and 10.
    board.doubleCommand().press();
    QCOMPARE(board.positions().at(3).value, pts(120));
    board.removeChip(3);
    QCOMPARE(board.positions().at(3).value, pts(60));
    // The right press on a position takes the same path as removeChip, so the two are mixed here.
    board.position(3).remove.press();
    QCOMPARE(board.positions().at(3).value, pts(10));
    QCOMPARE(board.balance(), pts(4990));

    // After Repeat: the whole repeated stake of the position goes at once.
    board.placeChip(3);
    // The chip of 50 is still selected, so the stake is 10 + 50 = 60 when it is remembered. It has
    // to be remembered before the reset, which clears the stakes.
    board.rememberForRepeat();
    QCOMPARE(board.previousTotal(), pts(60));
    board.resetBoard(false);
    board.refreshDisplays();
    board.repeatCommand().press();
    QCOMPARE(board.positions().at(3).value, pts(60));
    // Repeat puts back one entry of 60 and not the old 10 and 50, which is why a single removal
    // then empties the position.
    QCOMPARE(board.positions().at(3).betArray, QList<Points>{pts(60)});
    board.removeChip(3);
    QCOMPARE(board.positions().at(3).value, Points());
    QCOMPARE(board.balance(), pts(5000));
}

// Each position gets a different stake, from 1 to 12, so a stake put back on the wrong position
// would show. They add up to 78, which leaves 922 of the 1000.
void TestBettingBoard::repeatRestoresTwelveReelPositions() {
    Rig rig(Reel, 1000);
    for (int i = 0; i < 12; ++i)
        rig.stake(i, i + 1);
    rig.board->rememberForRepeat();
    rig.board->resetBoard(false);
    rig.board->repeatCommand().press();
    Points sum;
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(rig.board->positions().at(i).value, pts(i + 1));
        sum += rig.board->positions().at(i).value;
    }
    QCOMPARE(rig.board->totalBet(), sum);
    QCOMPARE(sum, pts(78));
    QCOMPARE(rig.board->balance(), pts(922));
    QCOMPARE(rig.board->totalBetText().text(), QStringLiteral("78"));
}

void TestBettingBoard::repeatNeedsEmptyBoardAndCover() {
    Rig rig(Wheel, 1000);
    rig.stake(0, 100);
    rig.board->rememberForRepeat();
    rig.board->resetBoard(false);

    rig.setCredit(pts(99));  // the remembered board no longer fits
    rig.board->repeatBoard();
    QCOMPARE(rig.board->totalBet(), Points());

    rig.setCredit(pts(100));  // exactly covered
    rig.board->repeatBoard();
    QCOMPARE(rig.board->totalBet(), pts(100));
    rig.board->repeatBoard();  // not on a board that holds stakes
    QCOMPARE(rig.board->totalBet(), pts(100));
}

void TestBettingBoard::randomPickDistinctAfterClearing() {
    Rig rig(Wheel, 1000);
    // A stake outside the expected picks, to show that a random pick clears the board before it
    // places its chips.
    rig.stake(9, 50);
    rig.random.numbers = {3, 3, 3, 3};
    rig.board->random(1).press();  // the 4
    // Each pick leaves the candidates: index 3 of what is left each time.
    QList<int> staked;
    for (int i = 0; i < 10; ++i) {
        if (rig.board->positions().at(i).value > Points()) {
            QCOMPARE(rig.board->positions().at(i).value, pts(10));
            staked.append(i);
        }
    }
    // With candidates 0 to 9, index 3 gives 3. Once that is taken out, index 3 of the rest is 4,
    // and then 5 and 6.
    QCOMPARE(staked, (QList<int>{3, 4, 5, 6}));
    QCOMPARE(rig.board->balance(), pts(960));  // the 50 given back first

    // Random numbers at the top of each range still give distinct positions.
    rig.random.numbers = {9, 8, 7, 6, 5, 4, 3, 2};
    rig.board->randomPick(8);
    int count = 0;
    for (const BetPosition& position : rig.board->positions())
        count += position.value > Points() ? 1 : 0;
    QCOMPARE(count, 8);
    QCOMPARE(rig.board->totalBet(), pts(80));
}

void TestBettingBoard::horseRandomTenWithBalanceForThree() {
    Rig rig(Horse, 30);
    // The twelve positions shrink by one with each pick, so each number must be below 12, 11, 10
    // and so on down to 3.
    rig.random.numbers = {0, 5, 2, 7, 1, 0, 3, 4, 1, 2};
    rig.board->random(3).press();  // the 10
    int staked = 0;
    for (const BetPosition& position : rig.board->positions())
        staked += position.value > Points() ? 1 : 0;
    QCOMPARE(staked, 3);
    QCOMPARE(rig.board->balance(), Points());
    // The pick does not stop at the first refusal. Three chips use up the 30, and each of the
    // other seven is tried and reports the short balance again.
    QCOMPARE(rig.messages.box.shows(), quint64(7));
    QCOMPARE(rig.messages.box.text(), QStringLiteral("Not enough balance"));
    // Only accepted chips sound, so there are three plays for ten tries.
    QCOMPARE(rig.sounds.playsOf(SoundRole::HorseBet), 3);
}

void TestBettingBoard::wheelOddWithBalanceForThree() {
    Rig rig(Wheel, 30);
    rig.board->group(0).press();
    QList<Points> expected(10);
    // Odd holds 1, 3, 5, 7 and 9 and is filled in that order. The balance of 30 is gone after the
    // third, so 7 and 9 get nothing.
    expected[1] = expected[3] = expected[5] = pts(10);
    QCOMPARE(rig.board->betList(), expected);
    // A group that runs out of balance stops quietly on the wheel, unlike a single chip, which
    // opens the pop-up.
    QVERIFY(!rig.messages.lowBalancePopup.isShown());
    QCOMPARE(rig.messages.banner.plays(), quint64(0));
    QCOMPARE(rig.playedRoles(), roles({SoundRole::ChipSelect}));
}

void TestBettingBoard::groups_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("group");
    QTest::addColumn<QList<int>>("members");
    // The wheel's numbers start at 0, so Even sits on the even indexes. Horses and pictures start
    // at 1, so picture 2 is index 1, and the odd-numbered horses of Red have the even indexes.
    QTest::newRow("wheel Even") << int(Wheel) << 1 << QList<int>{0, 2, 4, 6, 8};
    QTest::newRow("horse Red: horses 1,3,..11") << int(Horse) << 0 << QList<int>{0, 2, 4, 6, 8, 10};
    QTest::newRow("horse Row 2") << int(Horse) << 3 << QList<int>{6, 7, 8, 9, 10, 11};
    QTest::newRow("reel Even: pictures 2,4,..12")
        << int(Reel) << 1 << QList<int>{1, 3, 5, 7, 9, 11};
    QTest::newRow("reel Row 1") << int(Reel) << 2 << QList<int>{0, 1, 2, 3, 4, 5};
}

void TestBettingBoard::groups() {
    QFETCH(int, game);
    QFETCH(int, group);
    QFETCH(QList<int>, members);
    Rig rig(game, 1000);
    rig.board->group(group).press();
    for (int i = 0; i < int(rig.board->positions().size()); ++i)
        QCOMPARE(rig.board->positions().at(i).value, members.contains(i) ? pts(10) : Points());

    // Only the reel takes a right press on a group: one chip off each member.
    rig.board->group(group).press();
    // The second press has brought each member to 20. The right press brings the reel back to 10
    // and does nothing in the other two games, where that control is not armed.
    rig.board->groupRemove(group).press();
    const Points left = game == Reel ? pts(10) : pts(20);
    for (int member : members)
        QCOMPARE(rig.board->positions().at(member).value, left);
    QCOMPARE(rig.board->groupRemove(group).isArmed(), game == Reel);
}

void TestBettingBoard::reelClearBackToDefaultChipAndNormalPricing() {
    Rig rig(Reel, 1000);
    QSignalSpy pageClosed(rig.board.get(), &BettingBoard::advancePageCloseRequested);
    QSignalSpy ended(rig.board.get(), &BettingBoard::advancePricingEnded);

    // An empty board: Clear only closes the page.
    rig.board->clearCommand().press();
    QCOMPARE(pageClosed.count(), 1);

    rig.board->selectChip(pts(50));
    rig.board->placeChip(4);
    // The stake of 50 is now priced for two draws, so the total is 100.
    QVERIFY(rig.board->setAdvancePricing({QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(rig.board->totalBet(), pts(100));

    rig.board->clearCommand().press();
    // Clear asks to close the page both with and without stakes. The signal that pricing has ended
    // came once, because only the second press found advance pricing on.
    QCOMPARE(pageClosed.count(), 2);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(rig.board->coinValue(), pts(10));
    QVERIFY(rig.board->chip(int(profileOf(Reel).chipValues.indexOf(10))).isOn());
    QVERIFY(!rig.board->chip(int(profileOf(Reel).chipValues.indexOf(50))).isOn());
    QCOMPARE(rig.board->advanceMode(), BettingBoard::AdvanceMode::Normal);
    QVERIFY(rig.board->advanceDraws().isEmpty());
    // Both draws' worth comes back: 900 + 100.
    QCOMPARE(rig.board->balance(), pts(1000));
    QCOMPARE(rig.board->totalBetText().text(), QStringLiteral("0"));

    // The other games keep their chip.
    Rig wheel(Wheel, 1000);
    wheel.board->selectChip(pts(50));
    wheel.board->placeChip(4);
    wheel.board->clearCommand().press();
    QCOMPARE(wheel.board->coinValue(), pts(50));
}

// Double needs a balance, after the stake, that at least equals the total: 200 - 100 = 100 is
// enough and 150 - 100 = 50 is not. Repeat needs an empty board and a balance that covers the
// remembered total, so 300 of 1000 is on and 1010 of 1000 is off. Clear and Bet follow whether
// there is a stake.
void TestBettingBoard::horseCommandStates_data() {
    QTest::addColumn<qint64>("credit");
    QTest::addColumn<int>("stake");
    QTest::addColumn<int>("remembered");  // a bought board of this total, then reset
    QTest::addColumn<bool>("doubleOn");
    QTest::addColumn<bool>("clearOn");
    QTest::addColumn<bool>("repeatOn");
    QTest::addColumn<bool>("betOn");

    QTest::newRow("empty, nothing remembered")
        << qint64(1000) << 0 << 0 << false << false << false << false;
    QTest::newRow("a stake the balance can double")
        << qint64(1000) << 100 << 0 << true << true << false << true;
    QTest::newRow("a stake the balance exactly doubles")
        << qint64(200) << 100 << 0 << true << true << false << true;
    QTest::newRow("a stake too big to double")
        << qint64(150) << 100 << 0 << false << true << false << true;
    QTest::newRow("empty, repeat covered")
        << qint64(1000) << 0 << 300 << false << false << true << false;
    QTest::newRow("empty, repeat not covered")
        << qint64(1000) << 0 << 1010 << false << false << false << false;
    QTest::newRow("staked, repeat remembered")
        << qint64(1000) << 50 << 300 << true << true << false << true;
}

void TestBettingBoard::horseCommandStates() {
    QFETCH(qint64, credit);
    QFETCH(int, stake);
    QFETCH(int, remembered);
    QFETCH(bool, doubleOn);
    QFETCH(bool, clearOn);
    QFETCH(bool, repeatOn);
    QFETCH(bool, betOn);

    // The remembered board has to be affordable when it is first placed, even in the row where it
    // must not be later: 1010 is staked first and the credit is then cut to 1000.
    Rig rig(Horse, std::max<qint64>(credit, remembered));
    if (remembered > 0) {
        rig.stake(0, remembered);
        rig.board->rememberForRepeat();
        rig.board->resetBoard(false);
    }
    rig.setCredit(pts(credit));
    // Rows without a stake change nothing on the board after the credit is set, so without this
    // refresh their states would still belong to the old credit.
    rig.board->refreshDisplays();
    if (stake > 0)
        rig.stake(1, stake);

    QCOMPARE(rig.board->doubleCommand().isOn(), doubleOn);
    QCOMPARE(rig.board->clearCommand().isOn(), clearOn);
    QCOMPARE(rig.board->repeatCommand().isOn(), repeatOn);
    QCOMPARE(rig.board->betCommand().isOn(), betOn);
    // The horse race keeps every command on the screen.
    QVERIFY(rig.board->doubleCommand().shown.isShown());
    QVERIFY(rig.board->repeatCommand().shown.isShown());

    // An inactive command does nothing.
    const Points total = rig.board->totalBet();
    if (!repeatOn) {
        rig.board->repeatCommand().press();
        QCOMPARE(rig.board->totalBet(), total);
    }
    if (!clearOn) {
        rig.board->clearCommand().press();
        QCOMPARE(rig.board->totalBet(), total);
    }
}

void TestBettingBoard::horseCommandsLeftAsTheyAreCloseToTheEnd() {
    Rig rig(Horse, 1000);
    rig.stake(0, 100);
    QVERIFY(rig.board->doubleCommand().isOn());
    // At 11 seconds the horse race still carries out a command but no longer updates which
    // commands are on.
    rig.seconds = 11;
    rig.board->clearCommand().press();  // cleared, yet the states stay
    QCOMPARE(rig.board->totalBet(), Points());
    QVERIFY(rig.board->doubleCommand().isOn());
    QVERIFY(rig.board->clearCommand().isOn());

    // A stale Double that the balance cannot pay for is refused by its own check.
    rig.seconds = 60;
    // Back at 60 seconds the stake goes down with the states up to date. The seconds then drop to
    // 11 before the credit does, so Double stays on although only 50 is left for a stake of 100.
    rig.stake(0, 100);
    rig.seconds = 11;
    rig.setCredit(pts(150));
    rig.board->refreshDisplays();
    QVERIFY(rig.board->doubleCommand().isOn());
    rig.board->doubleCommand().press();
    QCOMPARE(rig.board->positions().at(0).value, pts(100));
    QCOMPARE(rig.messages.box.text(), QStringLiteral("Not enough balance"));

    // Disarming turns the four commands off even with 11 seconds left, so the freeze does not hold
    // for it.
    rig.board->disarmControls();
    QVERIFY(!rig.board->doubleCommand().isOn());
    QVERIFY(!rig.board->clearCommand().isOn());
    QVERIFY(!rig.board->repeatCommand().isOn());
    QVERIFY(!rig.board->betCommand().isOn());
}

// Builds the board by hand because the rig would arm it at once. The balance here is a plain
// number that does not fall with the stakes, so each change of visibility comes from the step just
// before it.
void TestBettingBoard::wheelShowRules() {
    FakeSoundBoard sounds;
    FakeRandom random;
    RoundMessages messages;
    Points balance = pts(100);
    BettingBoard board({profileOf(Wheel), sounds, random, messages, [&balance] { return balance; },
                        [] { return 60; }});
    // Reads the six flags in a fixed order, the one given by the column heads below.
    auto shown = [&board] {
        return QList<bool>{
            board.oddCommand().shown.isShown(),    board.evenCommand().shown.isShown(),
            board.doubleCommand().shown.isShown(), board.clearCommand().shown.isShown(),
            board.repeatCommand().shown.isShown(), board.betCommand().shown.isShown()};
    };
    using L = QList<bool>;
    //                    odd   even  double clear repeat bet
    QCOMPARE(shown(), (L{false, false, false, false, false, false}));
    board.armControls();
    QCOMPARE(shown(), (L{true, true, false, false, false, false}));
    board.placeChip(0);
    QCOMPARE(shown(), (L{true, true, true, true, false, true}));
    // Remembering alone does not show Repeat while a stake lies on the board. Once the chip is
    // removed, Repeat appears and Double, Clear and Bet go.
    board.rememberForRepeat();
    board.removeChip(0);
    QCOMPARE(shown(), (L{true, true, false, false, true, false}));
    board.repeatBoard();
    QCOMPARE(shown(), (L{true, true, true, true, false, true}));
    board.clearBoard();
    QCOMPARE(shown(), (L{true, true, false, false, true, false}));
    // The remembered board is 10, so a balance of 5 hides Repeat. Odd and Even stay, as they
    // depend only on the controls being armed.
    balance = pts(5);  // Repeat needs the balance to cover it
    board.refreshDisplays();
    QCOMPARE(shown(), (L{true, true, false, false, false, false}));
    board.disarmControls();
    QCOMPARE(shown(), (L{false, false, false, false, false, false}));
    board.clearStakes();  // a refund while betting is closed shows nothing
    QCOMPARE(shown(), (L{false, false, false, false, false, false}));
}

// On the reel, Odd, Double and Bet are shown on an empty board too, unlike on the wheel. Only
// Repeat comes and goes: it needs a remembered board and no stakes.
void TestBettingBoard::reelRepeatShownWhenItCanAct() {
    Rig rig(Reel, 100);
    BettingBoard& board = *rig.board;
    QVERIFY(board.oddCommand().shown.isShown());
    QVERIFY(board.doubleCommand().shown.isShown());
    QVERIFY(board.betCommand().shown.isShown());
    QVERIFY(!board.repeatCommand().shown.isShown());
    board.placeChip(0);
    board.rememberForRepeat();
    QVERIFY(!board.repeatCommand().shown.isShown());
    board.removeChip(0);
    QVERIFY(board.repeatCommand().shown.isShown());
    // A new stake hides Repeat again, and doubling that stake must not bring it back.
    board.placeChip(0);
    board.doubleBoard();
    QVERIFY(!board.repeatCommand().shown.isShown());
    QVERIFY(board.clearCommand().shown.isShown());
}

void TestBettingBoard::disarmingPerGame_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("winText");
    QTest::newRow("wheel: win to 0.00") << int(Wheel) << QStringLiteral("0.00");
    QTest::newRow("horse race: win kept") << int(Horse) << QStringLiteral("40.00");
    QTest::newRow("reel: win to 0") << int(Reel) << QStringLiteral("0");
}

void TestBettingBoard::disarmingPerGame() {
    QFETCH(int, game);
    QFETCH(QString, winText);
    Rig rig(game, 100);
    rig.board->setWinAmount(pts(40));
    // Given an empty action so that Bet is certainly armed before disarmControls, which has to
    // disarm it as well.
    rig.board->betCommand().arm([] {});
    rig.board->disarmControls();
    QCOMPARE(rig.board->totalWinText().text(), winText);
    QVERIFY(!rig.board->areControlsArmed());
    QVERIFY(!rig.board->position(0).isArmed());
    QVERIFY(!rig.board->position(0).remove.isArmed());
    QVERIFY(!rig.board->chip(0).isArmed());
    QVERIFY(!rig.board->group(0).isArmed());
    QVERIFY(!rig.board->betCommand().isArmed());
    QVERIFY(!rig.board->brush().isArmed());
    // A press on a disarmed position is ignored, so the stakes stay at zero although the balance
    // would pay for the chip.
    rig.board->position(0).press();
    QCOMPARE(rig.board->totalBet(), Points());

    rig.board->armControls();
    QCOMPARE(rig.board->brush().isArmed(), profileOf(game).hasBrush);
    // A profile may have no random picks, and then there is no button to ask about.
    if (!profileOf(game).randomPicks.isEmpty())
        QVERIFY(rig.board->random(0).isArmed());
}

void TestBettingBoard::resetBoardKeepsWinOnRequest() {
    Rig rig(Reel, 1000);
    rig.board->selectChip(pts(5));
    // Two toggles cancel out, so the chip below is placed with remove mode off.
    rig.board->toggleBrush();
    rig.board->toggleBrush();
    rig.board->placeChip(0);
    rig.board->rememberForRepeat();
    // Remembered before the pricing is set, and the total checked later is 5, the stake of a
    // single draw.
    rig.board->setAdvancePricing({QStringLiteral("d1")});
    rig.board->setWinAmount(pts(55));

    rig.board->resetBoard(true);
    // With true, only the text of the last win stays on the screen. The amount behind it is zeroed
    // all the same, so text and amount differ after this reset.
    QCOMPARE(rig.board->totalWinText().text(), QStringLiteral("55"));
    QCOMPARE(rig.board->winAmount(), Points());
    QCOMPARE(rig.board->totalBet(), Points());
    QCOMPARE(rig.board->totalBetText().text(), QStringLiteral("0"));
    QCOMPARE(rig.board->advanceMode(), BettingBoard::AdvanceMode::Normal);
    // What a reset leaves alone.
    QCOMPARE(rig.board->coinValue(), pts(5));
    // Repeat works from these values in the next round, so a reset has to leave both the total and
    // each position's own share.
    QCOMPARE(rig.board->previousTotal(), pts(5));
    QCOMPARE(rig.board->positions().at(0).rebet, pts(5));

    rig.board->setWinAmount(pts(55));
    rig.board->resetBoard(false);
    QCOMPARE(rig.board->totalWinText().text(), QStringLiteral("0"));
}

void TestBettingBoard::entryForgetsTheLastVisit_data() {
    QTest::addColumn<int>("game");
    QTest::newRow("wheel") << int(Wheel);
    QTest::newRow("horse race") << int(Horse);
    QTest::newRow("reel") << int(Reel);
}

// Repeat, the chip, the brush and advance pricing belong to one visit of the screen.
void TestBettingBoard::entryForgetsTheLastVisit() {
    QFETCH(int, game);
    Rig rig(game);
    BettingBoard& board = *rig.board;
    rig.stake(2, 50);
    board.rememberForRepeat();
    board.resetBoard(false);
    board.selectChip(pts(board.profile().chipValues.last()));
    if (board.profile().hasBrush)
        board.toggleBrush();
    board.placeChip(4);
    // Advance pricing is set for the reel only, and there it must be accepted, or the later check
    // for normal pricing would prove nothing.
    if (game == Reel)
        QVERIFY(board.setAdvancePricing({QStringLiteral("2026-03-05 10:25:00")}));
    board.setWinAmount(pts(30));

    // Goes further than resetBoard, which keeps the chip, the remove mode and the remembered
    // stakes for the next round.
    board.resetForEntry();
    QCOMPARE(board.coinValue(), pts(10));
    QVERIFY(!board.brushMode());
    QVERIFY(!board.brush().isOn());
    QCOMPARE(board.previousTotal(), Points());
    QCOMPARE(board.stakes(), Points());
    QCOMPARE(board.advanceMode(), BettingBoard::AdvanceMode::Normal);
    QCOMPARE(board.balance(), rig.credit());
    QCOMPARE(board.totalWinText().text(), board.profile().formatMoney(Points()));
    // The balance would cover the old stake of 50, so an empty board here means that it was really
    // forgotten.
    board.repeatBoard();
    QCOMPARE(board.stakes(), Points());
}

void TestBettingBoard::stakeTextAndLook() {
    Rig rig(Wheel, 100);
    QSignalSpy changedPositions(rig.board.get(), &BettingBoard::positionChanged);
    rig.stake(6, 7);
    // The stake on a position is written without decimals, even in a game whose totals have two.
    QCOMPARE(rig.board->position(6).stake.text(), QStringLiteral("7"));
    QVERIFY(rig.board->position(6).isOn());
    QVERIFY(rig.board->position(5).stake.text().isEmpty());
    QVERIFY(!rig.board->position(5).isOn());
    // The signal carries the index of the position, so a listener can redraw just that one.
    QVERIFY(changedPositions.contains(QVariantList{6}));
    QCOMPARE(rig.board->totalBetText().text(), QStringLiteral("7.00"));
    QCOMPARE(rig.board->balanceText().text(), QStringLiteral("93.00"));
    rig.board->removeChip(6);
    // Each call takes off one entry, so two calls are enough as long as the stake of 7 goes down
    // as no more than two chips.
    rig.board->removeChip(6);
    QVERIFY(rig.board->position(6).stake.text().isEmpty());
    QVERIFY(!rig.board->position(6).isOn());
}

void TestBettingBoard::brushRemoves_data() {
    QTest::addColumn<int>("game");
    QTest::newRow("horse race") << int(Horse);
    QTest::newRow("reel") << int(Reel);
}

void TestBettingBoard::brushRemoves() {
    QFETCH(int, game);
    Rig rig(game, 1000);
    rig.board->placeChip(2);
    rig.board->placeChip(2);
    rig.board->brush().press();
    QVERIFY(rig.board->brushMode());
    QVERIFY(rig.board->brush().isOn());
    // With the brush on, the ordinary press of a position takes a chip off, here from 20 down to
    // 10. On an empty position it changes nothing.
    rig.board->position(2).press();
    QCOMPARE(rig.board->positions().at(2).value, pts(10));
    rig.board->position(5).press();  // nothing to remove
    QCOMPARE(rig.board->positions().at(5).value, Points());
    // Across rounds the mode stays.
    rig.board->resetBoard(false);
    QVERIFY(rig.board->brushMode());
    // A second press on the brush leaves remove mode, and placing works again on the board that
    // the reset emptied.
    rig.board->brush().press();
    rig.board->placeChip(2);
    QCOMPARE(rig.board->positions().at(2).value, pts(10));
}

void TestBettingBoard::advancePricing() {
    Rig rig(Reel, 1000);
    BettingBoard& board = *rig.board;
    rig.stake(0, 10);
    rig.stake(1, 20);

    const QStringList draws{QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d3")};
    // The stakes of 10 and 20 are priced for three draws: 30 × 3 = 90, which leaves 910.
    QVERIFY(board.setAdvancePricing(draws));
    QCOMPARE(board.advanceMode(), BettingBoard::AdvanceMode::Advance);
    QCOMPARE(board.advanceDraws(), draws);
    QCOMPARE(board.totalBet(), pts(90));
    QCOMPARE(board.balance(), pts(910));
    QCOMPARE(board.totalBetText().text(), QStringLiteral("90"));
    QCOMPARE(board.balanceText().text(), QStringLiteral("910"));
    QCOMPARE(board.totalWinText().text(), QStringLiteral("0"));

    // A chip costs its value per draw, silently; a removal gives back the entry per draw.
    rig.sounds.plays.clear();
    board.placeChip(0);
    QCOMPARE(board.positions().at(0).value, pts(20));
    // The entries hold the value for one draw, and the number of draws is applied only to totals
    // and balance. The chip of 10 therefore costs 30, from 910 to 880, and its removal gives 30
    // back.
    QCOMPARE(board.positions().at(0).betArray, (QList<Points>{pts(10), pts(10)}));
    QCOMPARE(board.balance(), pts(880));
    QVERIFY(rig.sounds.plays.isEmpty());
    board.position(0).remove.press();
    QCOMPARE(board.balance(), pts(910));

    // A short balance shows nothing.
    rig.setCredit(pts(95));
    board.refreshDisplays();
    board.placeChip(0);
    QCOMPARE(board.positions().at(0).value, pts(10));
    QVERIFY(board.balance() >= Points());
    QVERIFY(rig.messages.infoLine.text().isEmpty());

    // Current after the credit changed: the stakes once, off the new credit.
    rig.setCredit(pts(1200));
    board.setNormalPricing();
    QCOMPARE(board.advanceMode(), BettingBoard::AdvanceMode::Normal);
    QCOMPARE(board.totalBet(), pts(30));
    // Back to one draw, so 1200 - 30. The two extra draws need no refund of their own, as the
    // balance is worked out anew from the credit.
    QCOMPARE(board.balance(), pts(1170));
    QCOMPARE(board.balanceText().text(), QStringLiteral("1170"));

    // Nothing ticked: nothing to price.
    QVERIFY(!board.setAdvancePricing({}));
    QCOMPARE(board.advanceMode(), BettingBoard::AdvanceMode::Normal);

    // Advance pricing knows no position limit.
    rig.setCredit(pts(100000));
    board.clearStakes();
    // Staked in normal pricing, 5 below the limit. The same chip of 10 that is refused there takes
    // the position to 5005 in advance pricing.
    rig.stake(0, 4995);
    QVERIFY(board.setAdvancePricing({QStringLiteral("d1")}));
    board.selectChip(pts(10));
    board.placeChip(0);
    QCOMPARE(board.positions().at(0).value, pts(5005));
}

void TestBettingBoard::advanceSwitchRefusedWhenCreditShort() {
    Rig rig(Reel, 1000);
    rig.stake(0, 10);
    rig.stake(1, 20);
    // Three draws of 30 cost 90, one more than the credit. The switch is refused as a whole: mode
    // and stakes stay as they were and, unlike a short chip in advance pricing, it reports the
    // reason.
    rig.setCredit(pts(89));
    QVERIFY(!rig.board->setAdvancePricing(
        {QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d3")}));
    QCOMPARE(rig.board->advanceMode(), BettingBoard::AdvanceMode::Normal);
    QCOMPARE(rig.board->totalBet(), pts(30));
    QCOMPARE(rig.messages.infoLine.text(), QStringLiteral("Insufficient Balance"));

    // Emptied so that the last check shows that the accepted switch wrote no new text.
    rig.messages.infoLine.clear();
    rig.setCredit(pts(90));  // exactly covered
    QVERIFY(rig.board->setAdvancePricing(
        {QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d3")}));
    QCOMPARE(rig.board->balance(), Points());
    QVERIFY(rig.messages.infoLine.text().isEmpty());
}

void TestBettingBoard::advanceDoubleChargedAndRefundedPerDraw() {
    Rig rig(Reel, 1000);
    rig.stake(0, 10);
    rig.stake(1, 20);
    rig.board->setAdvancePricing(
        {QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d3")});
    rig.board->doubleCommand().press();
    QCOMPARE(rig.board->positions().at(0).value, pts(20));
    QCOMPARE(rig.board->positions().at(1).value, pts(40));
    // Double works on the stakes for one draw, which become 20 and 40, and the price follows: 60 ×
    // 3 = 180.
    QCOMPARE(rig.board->totalBet(), pts(180));
    QCOMPARE(rig.board->balance(), pts(820));
    // Taking the doublings off gives back exactly what they cost.
    rig.board->removeChip(0);
    rig.board->removeChip(1);
    QCOMPARE(rig.board->totalBet(), pts(90));
    QCOMPARE(rig.board->balance(), pts(910));
    // Clearing gives back everything, once.
    rig.board->clearBoard();
    QCOMPARE(rig.board->balance(), pts(1000));
}

void TestBettingBoard::advanceChainDropsDraws() {
    Rig rig(Reel, 1000);
    rig.stake(0, 50);
    rig.board->setAdvancePricing(
        {QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d3")});
    QCOMPARE(rig.board->balance(), pts(850));
    // Each accepted ticket: the server's credit falls by one draw and one draw is left fewer.
    for (int bought = 1; bought <= 3; ++bought) {
        // Credit and draws have to fall together. After the first ticket the credit is 950 and two
        // draws cost 100, which is 850 again; then 900 - 50, and at last 850 - 0. One step without
        // the other would move the balance by 50.
        rig.setCredit(rig.credit() - pts(50));
        rig.board->dropFirstAdvanceDraw();
        QCOMPARE(rig.board->totalBet(), pts(50 * (3 - bought)));
        QCOMPARE(rig.board->balance(), pts(850));
    }
    // Running out of draws does not end advance pricing. The total is then 0 while the stake of 50
    // is still on the board, and only the reset goes back to normal.
    QCOMPARE(rig.board->advanceMode(), BettingBoard::AdvanceMode::Advance);
    QCOMPARE(rig.board->betList().at(0), pts(50));  // the stakes stay for the last ticket
    rig.board->rememberForRepeat();
    rig.board->resetBoard(false);
    QCOMPARE(rig.board->advanceMode(), BettingBoard::AdvanceMode::Normal);
    // Repeat puts back and charges one draw's board.
    rig.board->repeatBoard();
    // The remembered stake is the 50 of one draw, not the 150 of three, so the balance falls from
    // 850 to 800.
    QCOMPARE(rig.board->totalBet(), pts(50));
    QCOMPARE(rig.board->balance(), pts(800));
}

void TestBettingBoard::advanceGroupsAndRemovalsEveryWay() {
    Rig rig(Reel, 1000);
    BettingBoard& board = *rig.board;
    // An empty board can be switched too, and stakes placed afterwards are priced for both draws
    // from the start.
    QVERIFY(board.setAdvancePricing({QStringLiteral("d1"), QStringLiteral("d2")}));
    board.group(0).press();  // Odd: six pictures, each chip for two draws
    // stakes() is the sum for one draw, 6 × 10 = 60. The balance pays for both, 1000 - 120 = 880.
    QCOMPARE(board.stakes(), pts(60));
    QCOMPARE(board.balance(), pts(880));
    board.placeChip(0);
    QCOMPARE(board.balance(), pts(860));

    board.position(0).remove.press();  // right press
    QCOMPARE(board.balance(), pts(880));
    board.brush().press();
    board.position(0).press();  // left press in remove mode
    QCOMPARE(board.positions().at(0).value, Points());
    QCOMPARE(board.balance(), pts(900));
    // Position 0 is already empty, so five members give back 10 each for two draws: 100, from 900
    // to 1000.
    board.groupRemove(0).press();  // the group's right press: what is left of Odd
    QCOMPARE(board.stakes(), Points());
    QCOMPARE(board.balance(), pts(1000));
    QCOMPARE(board.advanceMode(), BettingBoard::AdvanceMode::Advance);
}

void TestBettingBoard::soundsPerGame_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QList<int>>("expected");

    using R = SoundRole;
    // One entry per game, with the expected sounds of each action in the order of the fields. An
    // empty list means that the action is silent, as removing a chip is on the wheel and the reel.
    const struct {
        Game game;
        const char* name;
        QList<int> select, place, remove, twice, repeat, clear, group;
    } tables[] = {
        {Wheel,
         "wheel",
         roles({R::ChipSelect}),
         roles({R::Coin}),
         {},
         roles({R::ChipSelect}),
         roles({R::ChipSelect}),
         roles({R::ChipRemoval}),
         roles({R::ChipSelect})},
        {Horse, "horse race", roles({R::CoinClick}), roles({R::HorseBet}), roles({R::HorseClick}),
         roles({R::HorseClick}), roles({R::HorseClick}), roles({R::HorseClick}),
         QList<int>(6, int(R::HorseBet))},
        {Reel,
         "reel",
         roles({R::Coin}),
         roles({R::ChipSelect}),
         {},
         roles({R::Button}),
         roles({R::Button}),
         roles({R::Button}),
         roles({R::Button})},
    };
    for (const auto& table : tables) {
        // Adds the row with its first two columns and returns it, so that the caller appends the
        // third. The joined name is a temporary, and newRow takes its own copy of it.
        const auto row = [&table](const char* event) -> QTestData& {
            return QTest::newRow(qPrintable(QLatin1StringView(table.name) +
                                            QLatin1StringView(": ") + QLatin1StringView(event)))
                   << int(table.game) << QString::fromLatin1(event);
        };
        row("select") << table.select;
        row("place") << table.place;
        row("remove") << table.remove;
        row("double") << table.twice;
        row("repeat") << table.repeat;
        row("clear") << table.clear;
        row("group") << table.group;
    }
    // The chip set up for this row lies on position 1, which is outside the Odd group, so the
    // button sounds even when there is nothing to take off.
    QTest::newRow("reel: group right press")
        << int(Reel) << QStringLiteral("group remove") << roles({R::Button});
    QTest::newRow("reel: place in advance pricing")
        << int(Reel) << QStringLiteral("advance place") << QList<int>{};
}

void TestBettingBoard::soundsPerGame() {
    QFETCH(int, game);
    QFETCH(QString, event);
    QFETCH(QList<int>, expected);
    Rig rig(game, 1000);
    BettingBoard& board = *rig.board;
    // Repeat needs a remembered stake and an empty board. Select, place and group start from an
    // untouched board, and the other events need a chip to work on.
    if (event == u"repeat") {
        board.placeChip(1);
        board.rememberForRepeat();
        board.resetBoard(false);
    } else if (event != u"select" && event != u"place" && event != u"group") {
        board.placeChip(1);
    }
    if (event == u"advance place")
        board.setAdvancePricing({QStringLiteral("d1")});
    // Drops the sounds of the set-up, so that only the event itself is compared.
    rig.sounds.plays.clear();

    if (event == u"select")
        board.chip(0).press();
    else if (event == u"place" || event == u"advance place")
        board.position(0).press();
    else if (event == u"remove")
        board.position(1).remove.press();
    else if (event == u"double")
        board.doubleCommand().press();
    else if (event == u"repeat")
        board.repeatCommand().press();
    else if (event == u"clear")
        board.clearCommand().press();
    else if (event == u"group")
        board.group(0).press();
    else if (event == u"group remove")
        board.groupRemove(0).press();

    QCOMPARE(rig.playedRoles(), expected);
}

void TestBettingBoard::mutedBoardIsSilent() {
    for (int game : {Wheel, Horse, Reel}) {
        Rig rig(game, 1000);
        // Set after the board was built; the sound board asks for the mute state through the rig's
        // lambda, so the change counts from here on.
        rig.muted = true;
        rig.board->chip(1).press();
        rig.board->placeChip(0);
        rig.board->doubleBoard();
        rig.board->group(0).press();
        rig.board->removeChip(0);
        rig.board->clearCommand().press();
        // The loop has no data rows, so the message names the game that failed.
        QVERIFY2(rig.sounds.plays.isEmpty(), qPrintable(profileOf(game).displayName));
    }
}

void TestBettingBoard::badInputsChangeNothing() {
    Rig rig(Horse, 1000);
    QSignalSpy changed(rig.board.get(), &BettingBoard::changed);
    rig.board->placeChip(-1);
    // The horse race has positions 0 to 11, so 12 is the first index past the end, just as 4 is
    // for its groups.
    rig.board->placeChip(12);
    rig.board->removeChip(40);
    rig.board->pressGroup(4);
    rig.board->removeGroup(-2);
    rig.board->selectChip(pts(30));  // no such chip in the horse race
    QCOMPARE(rig.board->coinValue(), pts(10));
    QCOMPARE(rig.board->totalBet(), Points());
    // A rejected input must not emit the signal either, so listeners have nothing to redraw.
    QCOMPARE(changed.count(), 0);
    rig.board->randomPick(50);  // more than the board has: every position once
    // The number of picks is cut to the twelve positions, each with the chip of 10 that is still
    // selected because the 30 was turned down.
    QCOMPARE(rig.board->totalBet(), pts(120));
}

// Runs with a core application only, so the tests need no display. The moc output is included
// below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestBettingBoard)
#include "tst_bettingboard.moc"
