// A day of sales against the stand-in server: tickets bought on the wheel, one cancelled, the
// draw, one win claimed and one left unclaimed; then the sales report and the all-games report
// agree with the server's own books (its database, read beside it) and print what they show.
// Real time and real HTTPS; the printer is the test fake.
#include <sqlite3.h>
#include <QTest>

#include "FakePlatform.h"
#include "RealTimeTerminal.h"
#include "StandInServer.h"
#include "app/GameScreenModel.h"
#include "app/LobbyModel.h"
#include "app/LoginModel.h"
#include "app/Shell.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "engine/GameSettings.h"
#include "engine/TicketOperations.h"
#include "pages/GameReports.h"
#include "pages/InfoPages.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kUser = QStringLiteral("takings1");
const QString kPassword = QStringLiteral("takings-pw");
// Enough to log in and sell three tickets before betting closes 10 s before the draw.
constexpr int kSecondsToDraw = 26;

// The server's totals of the user's wheel tickets that count: played, won, claimed.
struct Books {
    Points played;
    Points won;
    Points claimed;
    int cancelled = 0;
};

Books readBooks(const QString& database, const QString& userName) {
    Books books;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return books;
    }
    const char* sql =
        "SELECT t.status = 'CANCELLED', SUM(t.total), SUM(t.win), SUM(t.claimed) "
        "FROM tickets t JOIN users u ON u.id = t.user_id "
        "WHERE u.name = ? AND t.game_id = 5 GROUP BY t.status = 'CANCELLED'";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        const QByteArray name = userName.toUtf8();
        sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            if (sqlite3_column_int(statement, 0) != 0) {
                books.cancelled = 1;
                continue;
            }
            books.played = Points::fromHundredths(sqlite3_column_int64(statement, 1));
            books.won = Points::fromHundredths(sqlite3_column_int64(statement, 2));
            books.claimed = Points::fromHundredths(sqlite3_column_int64(statement, 3));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return books;
}

QStringList printedLines(const FakePrintService& printer) {
    QStringList lines;
    for (const FakePrintService::Page& page : printer.jobs.last().pages) {
        for (const TextLines& text : page.drawing.textLines)
            lines += text.lines;
    }
    return lines;
}

}  // namespace

class TestSalesDay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void reportsAgreeWithTheServersBooks();

private:
    StandInServer m_server;
};

void TestSalesDay::initTestCase() {
#ifndef VELMORA_SERVER_BIN
    QSKIP("built without the stand-in server");
#endif
    QString error;
    const QString elapsed = QStringLiteral("5:") + QString::number(120 - kSecondsToDraw);
    QVERIFY2(m_server.start(error, {QStringLiteral("--user"),
                                    kUser + u':' + kPassword + QStringLiteral(":5000"),
                                    QStringLiteral("--round-elapsed"), elapsed}),
             qPrintable(error));
}

void TestSalesDay::reportsAgreeWithTheServersBooks() {
    RealTimeTerminal t(m_server);
    Shell& shell = t.shell;
    GameRound& round = shell.game(Screen::WheelGame).round();
    BettingBoard& board = round.board();
    TicketOperations& operations = shell.game(Screen::WheelGame).ticketOperations();
    InfoPages& pages = shell.infoPages(Screen::WheelGame);
    SalesReportPage& sales = shell.reports(Screen::WheelGame).sales();
    AllGamesReportPage& allGames = shell.reports(Screen::WheelGame).allGames();

    QVERIFY(t.openGame(kUser, kPassword, Screen::WheelGame));
    QVERIFY2(round.isBettingOpen(), "the round opened with too little time: a slow machine?");
    // Auto-claim off, so a win waits to be paid.
    round.settings().autoClaimButton().press();

    const auto buy = [&](const std::function<void()>& stake) {
        stake();
        board.betCommand().press();
        if (!QTest::qWaitFor([&] { return !round.buySend(); }, 10000))
            return QString();
        if (round.messages().banner.state() != BannerState::BetAccepted)
            return QString();
        return round.messages().banner.line().section(u' ', -1);
    };
    // Ten on every number: it wins whatever is drawn.
    const QString everyNumber = buy([&] {
        board.group(0).press();
        board.group(1).press();
    });
    QVERIFY(!everyNumber.isEmpty());
    const QString oneNumber = buy([&] { board.position(3).press(); });
    QVERIFY(!oneNumber.isEmpty());
    const QString sold = buy([&] { board.position(5).press(); });
    QVERIFY(!sold.isEmpty());
    QVERIFY(operations.cancelTicket(sold));
    QVERIFY(QTest::qWaitFor([&] { return !operations.isBusy(); }, 10000));

    // The draw, then the sure win paid from the claim box's path.
    QVERIFY(QTest::qWaitFor([&] { return round.winReceived(); }, (kSecondsToDraw + 5) * 1000));
    QVERIFY(QTest::qWaitFor([&] { return round.isBettingOpen() && round.timeRemaining() > 60; },
                            30000));
    QVERIFY(operations.claimTicket(everyNumber));
    QVERIFY(QTest::qWaitFor([&] { return !operations.isBusy(); }, 10000));

    const Books books = readBooks(m_server.databasePath(), kUser);
    QCOMPARE(books.cancelled, 1);
    QCOMPARE(books.played, Points::whole(110));
    QVERIFY(books.won >= books.claimed);
    QVERIFY(books.claimed > Points());

    // The day's sales report on the REPORT tab.
    pages.openInfoPanel();
    pages.tabButton(InfoPages::Tab::Report).press();
    QVERIFY(QTest::qWaitFor([&] { return sales.block().isShown(); }, 10000));
    const SalesReportPage::Block& block = sales.shown();
    QCOMPARE(block.play, books.played.toFixed(2));
    QCOMPARE(block.win, books.won.toFixed(2));
    QCOMPARE(block.claim, books.claimed.toFixed(2));
    QCOMPARE(block.unclaim, (books.won - books.claimed).toFixed(2));
    QCOMPARE(block.unclaimOutstanding, books.won > books.claimed);
    sales.printButton().press();
    const QStringList salesLines = printedLines(t.fakes.printer);
    QCOMPARE(salesLines.at(4), QStringLiteral(" Sale Point  : 110"));
    QCOMPARE(salesLines.at(6), QStringLiteral(" Claim Point : ") + books.claimed.toShortest());

    // The all-games report: the wheel's column holds the same, the other games nothing.
    pages.closeInfoPanel();
    allGames.openButton().press();
    QVERIFY(QTest::qWaitFor([&] { return allGames.page().isShown(); }, 10000));
    QCOMPARE(allGames.rows().size(), 3);
    QCOMPARE(allGames.rows().at(0).play, books.played);
    QCOMPARE(allGames.rows().at(0).win, books.won);
    QCOMPARE(allGames.rows().at(0).cash, books.played - books.claimed);
    QCOMPARE(allGames.rows().at(1).play, Points());
    QCOMPARE(allGames.totals()->play, books.played);
    allGames.printButton().press();
    const QStringList reportLines = printedLines(t.fakes.printer);
    QCOMPARE(reportLines.at(6), QStringLiteral("Play\t110\t0\t0\t110"));
}

QTEST_GUILESS_MAIN(TestSalesDay)
#include "tst_salesday.moc"
