#include <QHash>
#include <QRandomGenerator>
#include <QTest>

#include "RoundFixture.h"
#include "engine/MoneyLedger.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kPlayBet = QStringLiteral("/game/playbet");
const QString kDrawBet = QStringLiteral("/game/drawbet");
const QString kClaimBet = QStringLiteral("/game/claimbet");

const QStringList kDraws{QStringLiteral("2026-03-05 10:27:00"),
                         QStringLiteral("2026-03-05 10:32:00"),
                         QStringLiteral("2026-03-05 10:37:00")};

QJsonObject accepted(const QString& id) {
    return acceptedTicket(id);
}

}  // namespace

// The money of a round: whatever order the server's replies come in, the balance shown is the
// server's credit less what it cannot count yet, never a stake taken twice or left unpaid.
class TestMoneyLedger : public QObject {
    Q_OBJECT
private slots:
    void invariant_data();
    void invariant();
    void randomInterleavings_data();
    void randomInterleavings();
    void claimAnsweredWhileATicketIsOut();
    void drawCreditCountsATicketInFlight_data();
    void drawCreditCountsATicketInFlight();
    void advanceLinksWithoutCredit();
};

void TestMoneyLedger::invariant_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("balance");
    QTest::addColumn<int>("server");
    // Steps, from a credit of 900 on entry: "board N" (unbought stakes), "send R" (a request that
    // may bring a credit), "ticket T N" (a purchase of N sent), "credit R N" (R's reply with a
    // credit of N), "bought T", "refused T", "enter N" (a new visit with a credit of N).
    QTest::newRow("stakes on the board come off the credit") << "board 30" << 870 << 900;
    QTest::newRow("a ticket out is paid") << "ticket T 20" << 880 << 880;
    QTest::newRow("claim sent before the ticket: its credit does not count it")
        << "send C; ticket T 20; credit C 1000; bought T" << 980 << 980;
    QTest::newRow("draw asked after the ticket: its credit counts it")
        << "ticket T 20; send D; credit D 0; bought T" << 0 << 0;
    QTest::newRow("the same with the ticket reply first")
        << "ticket T 20; send D; bought T; credit D 0" << 0 << 0;
    QTest::newRow("draw asked before the ticket, answered after it")
        << "send D; ticket T 20; bought T; credit D 950" << 930 << 930;
    QTest::newRow("an older reply never overwrites a newer one")
        << "send A; send B; credit B 500; credit A 700" << 500 << 500;
    QTest::newRow("a bought ticket is paid once a later credit counts it")
        << "ticket T 20; bought T; send D; credit D 1000; send E; credit E 990" << 990 << 990;
    QTest::newRow("refused after a credit that assumed it: the credit is the server's")
        << "ticket T 20; send D; credit D 880; refused T" << 880 << 880;
    QTest::newRow("refusal with its own credit")
        << "ticket T 60; credit T 50; refused T" << 50 << 50;
    QTest::newRow("refused stakes back on the board")
        << "board 30; ticket T 30; board 0; credit T 40; refused T; board 30" << 10 << 40;
    QTest::newRow("a lost ticket is not charged") << "ticket T 20; refused T" << 900 << 900;
    QTest::newRow("advance links without credit each pay their stake")
        << "board 100; ticket L1 50; board 50; bought L1; ticket L2 50; board 0; bought L2" << 800
        << 800;
    QTest::newRow("advance links with their credits")
        << "board 100; ticket L1 50; board 50; credit L1 850; bought L1; ticket L2 50; board 0; "
           "credit L2 800; bought L2"
        << 800 << 800;
    QTest::newRow("a draw's credit counting the link in flight")
        << "board 100; ticket L1 50; board 50; send D; credit D 850; bought L1" << 800 << 850;
    QTest::newRow("entry forgets the last visit")
        << "ticket T 20; send C; enter 500; credit T 100; credit C 100; bought T" << 500 << 500;
}

// The ledger's rule as a table: the balance is the credit less the tickets it does not count and
// the unbought stakes, whatever order the replies come in.
void TestMoneyLedger::invariant() {
    QFETCH(QString, script);
    QFETCH(int, balance);
    QFETCH(int, server);
    Points unbought;
    MoneyLedger money([&unbought] { return unbought; });
    money.reset(Points::whole(900));
    QHash<QString, MoneyLedger::Sequence> sent;
    for (const QString& step : script.split(QLatin1Char(';'))) {
        const QStringList words = step.trimmed().split(QLatin1Char(' '));
        const QString& verb = words.at(0);
        const auto amount = [&words] { return Points::whole(words.last().toInt()); };
        if (verb == QLatin1StringView("board"))
            unbought = amount();
        else if (verb == QLatin1StringView("send"))
            sent[words.at(1)] = money.send();
        else if (verb == QLatin1StringView("ticket"))
            sent[words.at(1)] = money.ticketSent(amount());
        else if (verb == QLatin1StringView("credit"))
            money.takeCredit(amount(), sent.value(words.at(1)));
        else if (verb == QLatin1StringView("bought"))
            money.ticketBought(sent.value(words.at(1)));
        else if (verb == QLatin1StringView("refused"))
            money.ticketNotBought(sent.value(words.at(1)));
        else if (verb == QLatin1StringView("enter"))
            money.reset(amount());
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
    QCOMPARE(money.balance(), Points::whole(balance));
    QCOMPARE(money.serverBalance(), Points::whole(server));
}

namespace {

// A stand-in server for the random runs: it handles each request as it is sent, in the order sent
// (its credit moves then), and keeps the reply it will give; the test hands the replies back in a
// random order. What the terminal cannot know yet of the server's credit is each pending reply's
// gain: a claim's win, or the stake of a ticket it refused.
struct ReferenceServer {
    struct Pending {
        int request = 0;
        QJsonObject reply;
        Points gain;
    };
    Points credit;
    QList<Pending> pending;
    int handled = 0;  // requests of the transport seen so far
    int tickets = 0;

    Points pendingGains() const {
        Points sum;
        for (const Pending& p : pending)
            sum += p.gain;
        return sum;
    }
};

}  // namespace

void TestMoneyLedger::randomInterleavings_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 12; ++seed) {
        QTest::addRow("wheel, seed %u", seed) << int(Screen::WheelGame) << seed;
        QTest::addRow("horse race, seed %u", seed) << int(Screen::HorseRaceGame) << seed;
        QTest::addRow("reel, seed %u", seed) << int(Screen::ReelGame) << seed;
    }
}

// Claims, purchases (ordinary and advance chains, bought by hand and automatically), refusals,
// "wait"s and draws, with their replies in a random order and the clock running on. After every
// step the balance shown lies between what the server holds less the board's unbought stakes and
// that less the gains the terminal cannot know yet; once no reply is out, it is exactly that.
void TestMoneyLedger::randomInterleavings() {
    QFETCH(int, game);
    QFETCH(quint32, seed);
    const Screen screen = Screen(game);
    QRandomGenerator random(seed);
    RoundFixture f(screen);
    f.settings.printEnabled = false;
    f.settings.printClaimed = false;
    f.settings.autoBetEnabled = random.bounded(2) == 1;
    ReferenceServer server;
    server.credit = Points::whole(300 + random.bounded(700));
    const bool reel = screen == Screen::ReelGame;
    const bool horse = screen == Screen::HorseRaceGame;
    const QString refusalKey = reel ? QStringLiteral("credit") : QStringLiteral("balance");
    const QString refusalMsg = reel ? QStringLiteral("closed") : QStringLiteral("balance error");
    const auto creditOf = [](Points p) { return p.toDouble(); };

    const auto enter = [&] {
        // Whatever is still out belongs to the visit that ended; the start reply is the server's.
        server.pending.clear();
        f.enter(int(random.bounded(f.profile().roundSeconds - 2)), creditOf(server.credit));
    };
    // Each request the terminal sent since the last look, handled by the server in that order.
    const auto serve = [&] {
        FakeTransport& transport = f.fakes.transport;
        for (; server.handled < transport.count(); ++server.handled) {
            FakeTransport::Request& request = transport.request(server.handled);
            const QString path = request.path();
            ReferenceServer::Pending p;
            p.request = server.handled;
            if (path == kPlayBet) {
                const Points stake = *Points::fromText(request.field(QStringLiteral("total_bet")));
                const bool advance = request.field(QStringLiteral("advanceVarbl")) == u"2";
                if (random.bounded(5) > 0 && server.credit >= stake) {
                    server.credit -= stake;
                    p.reply = accepted(QStringLiteral("T-%1").arg(++server.tickets));
                    // Advance links carry the credit after them, or not.
                    if (!advance || random.bounded(2) == 1)
                        p.reply.insert(QStringLiteral("credit"), creditOf(server.credit));
                } else if (advance) {
                    // A refused link closes the screen; the next visit starts from the server.
                    p.reply = QJsonObject{{QStringLiteral("status"), false},
                                          {QStringLiteral("msg"), QStringLiteral("closed")}};
                    p.gain = stake;
                } else {
                    p.reply = QJsonObject{{QStringLiteral("status"), false},
                                          {QStringLiteral("msg"), refusalMsg},
                                          {refusalKey, creditOf(server.credit)}};
                    p.gain = stake;
                }
            } else if (path == kClaimBet) {
                const Points won = Points::whole(random.bounded(4) * 25);
                server.credit += won;
                p.reply =
                    QJsonObject{{QStringLiteral("status"), true},
                                {reel ? QStringLiteral("usercredit") : QStringLiteral("credit"),
                                 creditOf(server.credit)},
                                {QStringLiteral("totalwon"), creditOf(won)}};
                p.gain = won;
            } else if (path == kDrawBet) {
                if (random.bounded(4) == 0)
                    p.reply = QJsonObject{{QStringLiteral("status"), QStringLiteral("wait")}};
                else
                    p.reply = drawResult(screen, creditOf(server.credit),
                                         int(random.bounded(f.profile().positionCount)));
            } else {
                // The time sync: the server's clock agrees with the terminal's.
                p.reply = QJsonObject{{QStringLiteral("status"), true},
                                      {QStringLiteral("seconds"),
                                       f.profile().roundSeconds - f.round->timeRemaining()}};
            }
            server.pending.append(p);
        }
    };
    const auto answerOne = [&] {
        if (server.pending.isEmpty())
            return;
        const ReferenceServer::Pending p =
            server.pending.takeAt(random.bounded(int(server.pending.size())));
        f.reply(p.request, p.reply);
    };

    enter();
    for (int step = 0; step < 400; ++step) {
        if (!f.shown) {
            // Closed (a reel refusal's draw, a tries budget used up): in again from the lobby.
            serve();
            enter();
        }
        BettingBoard& board = f.board();
        const bool open = f.round->isBettingOpen();
        switch (random.bounded(8)) {
            case 0:
            case 1:
                if (open) {
                    const QList<int>& chips = f.profile().chipValues;
                    f.selectChip(chips.at(random.bounded(std::min<int>(4, chips.size()))));
                    f.place(int(random.bounded(f.profile().positionCount)));
                }
                break;
            case 2:
                if (open && (!horse || board.betCommand().isOn()))
                    f.bet();
                break;
            case 3:
                if (open && reel && board.advanceMode() == BettingBoard::AdvanceMode::Normal &&
                    board.stakes() > Points())
                    board.setAdvancePricing(kDraws.mid(0, 2 + random.bounded(2)));
                break;
            case 4:
                if (open && !f.operations->isBusy())
                    f.operations->claimTicket(QStringLiteral("C-%1").arg(step));
                break;
            case 5:
                f.fakes.scheduler.advance(1000);
                break;
            default:
                answerOne();
                break;
        }
        serve();
        if (!f.shown)
            continue;
        const Points unbought = f.round->buySend()
                                    ? std::max(Points(), board.totalBet() - board.stakes())
                                    : board.totalBet();
        const Points upper = server.credit - unbought;
        const Points lower = upper - server.pendingGains();
        const Points shown = f.round->balance();
        const QString where =
            QStringLiteral("step %1: shown %2, server %3, unbought %4, out %5")
                .arg(step)
                .arg(shown.toShortest(), server.credit.toShortest(), unbought.toShortest())
                .arg(server.pending.size());
        QVERIFY2(shown <= upper && shown >= lower, qPrintable(where));
        QCOMPARE(f.balanceText(), f.profile().formatMoney(shown));
        if (server.pending.isEmpty())
            QVERIFY2(shown == upper, qPrintable(where));
    }
}

// A claim sent before Bet: its credit is from before the ticket, so the ticket is still to pay.
void TestMoneyLedger::claimAnsweredWhileATicketIsOut() {
    RoundFixture f(Screen::WheelGame);
    f.settings.printEnabled = false;
    f.settings.printClaimed = false;
    f.enter(20, 900);
    QVERIFY(f.operations->claimTicket(QStringLiteral("W-1")));
    f.place(3, 2);  // 20
    f.bet();
    QCOMPARE(f.balanceText(), QStringLiteral("880.00"));
    f.reply(f.lastOf(kClaimBet),
            QJsonObject{{QStringLiteral("status"), true}, {QStringLiteral("credit"), 1000}});
    QCOMPARE(f.balanceText(), QStringLiteral("980.00"));
    f.reply(f.lastOf(kPlayBet), accepted(QStringLiteral("T-1")));
    QCOMPARE(f.balanceText(), QStringLiteral("980.00"));
    QCOMPARE(f.session.balancePoints, Points::whole(980));
}

void TestMoneyLedger::drawCreditCountsATicketInFlight_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<bool>("advance");
    QTest::addColumn<QString>("shown");
    QTest::newRow("wheel") << int(Screen::WheelGame) << false << "0.00";
    QTest::newRow("horse race") << int(Screen::HorseRaceGame) << false << "0.00";
    QTest::newRow("reel") << int(Screen::ReelGame) << false << "0";
    // Two draws of 50: the first in flight, the second still unbought.
    QTest::newRow("reel advance chain") << int(Screen::ReelGame) << true << "0";
}

// The ticket goes out late in the round; the draw's credit, asked for after it was sent, counts
// it already. Every balance written meanwhile is checked, not only the last.
void TestMoneyLedger::drawCreditCountsATicketInFlight() {
    QFETCH(int, game);
    QFETCH(bool, advance);
    QFETCH(QString, shown);
    const Screen screen = Screen(game);
    RoundFixture f(screen);
    f.settings.printEnabled = false;
    const double credit = advance ? 100 : 20;
    f.enter(f.profile().roundSeconds - 14, credit);
    if (advance) {
        f.selectChip(50);
        f.place(0);
        QVERIFY(f.board().setAdvancePricing(kDraws.mid(0, 2)));
    } else {
        f.place(0, 2);  // 20
    }
    f.bet();
    QStringList written;
    QObject::connect(&f.board().balanceText(), &TextValue::textChanged,
                     [&written](const QString& text) { written.append(text); });
    f.runTo(5);
    QCOMPARE(f.countOf(kDrawBet), 1);
    // The server took the ticket (and, on a chain, nothing else yet): 100 - 50 = 50 left.
    f.reply(f.lastOf(kDrawBet), drawResult(screen, advance ? 50 : 0));
    const QString expected = advance ? QStringLiteral("0") : shown;
    QCOMPARE(f.balanceText(), expected);
    if (advance) {
        f.reply(f.lastOf(kPlayBet), accepted(QStringLiteral("A-1")));
        QCOMPARE(f.countOf(kPlayBet), 2);
        QCOMPARE(f.balanceText(), QStringLiteral("0"));
    }
    f.reply(f.lastOf(kPlayBet), accepted(QStringLiteral("T-1")));
    QCOMPARE(f.balanceText(), shown);
    for (const QString& text : written)
        QVERIFY2(!text.startsWith(QLatin1Char('-')), qPrintable(text));
}

// Accepted links whose replies carry no credit: each still pays its stake, and each request
// tells the server the balance after its own stake.
void TestMoneyLedger::advanceLinksWithoutCredit() {
    RoundFixture f(Screen::ReelGame);
    f.settings.printEnabled = false;
    f.enter(60, 900);
    f.selectChip(50);
    f.place(5);
    QVERIFY(f.board().setAdvancePricing(kDraws.mid(0, 2)));
    QCOMPARE(f.balanceText(), QStringLiteral("800"));
    f.bet();
    QCOMPARE(f.fieldOf(f.lastOf(kPlayBet), "current_balance"), QStringLiteral("850"));
    f.reply(f.lastOf(kPlayBet), accepted(QStringLiteral("A-1")));
    QCOMPARE(f.balanceText(), QStringLiteral("800"));
    QCOMPARE(f.countOf(kPlayBet), 2);
    QCOMPARE(f.fieldOf(f.lastOf(kPlayBet), "current_balance"), QStringLiteral("800"));
    f.reply(f.lastOf(kPlayBet), accepted(QStringLiteral("A-2")));
    QCOMPARE(f.balanceText(), QStringLiteral("800"));
    QCOMPARE(f.session.balancePoints, Points::whole(800));
    QVERIFY(f.round->isBettingOpen());
}

QTEST_GUILESS_MAIN(TestMoneyLedger)
#include "tst_moneyledger.moc"
