// A winning ticket paid out from the ticket pages against the stand-in server: bought on the wheel
// with auto-claim off, found among the unclaimed tickets after its draw, claimed from its row, its
// status changed in the game history and the claim ticket printed. Real time and real HTTPS; the
// printer is the test fake.
#include <QTest>

#include "FakePlatform.h"
#include "RealTimeTerminal.h"
#include "StandInServer.h"
#include "app/GameScreenModel.h"
#include "app/LobbyModel.h"
#include "app/LoginModel.h"
#include "app/Shell.h"
#include "base/GameProfile.h"
#include "engine/BettingBoard.h"
#include "engine/GameRound.h"
#include "engine/GameSettings.h"
#include "engine/TicketOperations.h"
#include "pages/InfoPages.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kUser = QStringLiteral("pages1");
const QString kPassword = QStringLiteral("pages-pw");
// Enough to log in, open the game and buy before betting closes 10 s before the draw.
constexpr int kSecondsToDraw = 22;

int rowOf(const HistoryPage& history, const QString& ticketId) {
    for (int i = 0; i < history.rows().size(); ++i) {
        if (history.rows().at(i).ticketId == ticketId)
            return i;
    }
    return -1;
}

QString printedText(const FakePrintService& printer, int job) {
    QStringList lines;
    for (const FakePrintService::Page& page : printer.jobs.at(job).pages) {
        for (const TextLines& text : page.drawing.textLines)
            lines += text.lines;
        for (const TextBox& box : page.drawing.textBoxes)
            lines += box.text;
    }
    return lines.join(u'\n');
}

}  // namespace

class TestTicketPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void winningTicketClaimedFromTheUnclaimedList();

private:
    StandInServer m_server;
};

void TestTicketPages::initTestCase() {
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

void TestTicketPages::winningTicketClaimedFromTheUnclaimedList() {
    RealTimeTerminal t(m_server);
    Shell& shell = t.shell;
    GameRound& round = shell.game(Screen::WheelGame).round();
    BettingBoard& board = round.board();
    InfoPages& pages = shell.infoPages(Screen::WheelGame);
    HistoryPage& history = pages.history();
    TicketOperations& operations = shell.game(Screen::WheelGame).ticketOperations();

    QVERIFY(t.openGame(kUser, kPassword, Screen::WheelGame));
    QVERIFY2(round.isBettingOpen(), "the round opened with too little time: a slow machine?");

    // Auto-claim off, so the win waits to be paid; ten on every number, so the ticket wins.
    round.settings().autoClaimButton().press();
    QVERIFY(!shell.settings().autoClaimEnabled);
    board.group(0).press();
    board.group(1).press();
    board.betCommand().press();
    QVERIFY(QTest::qWaitFor([&] { return !round.buySend(); }, 10000));
    QCOMPARE(round.messages().banner.state(), BannerState::BetAccepted);
    const QString ticketId = round.messages().banner.line().section(u' ', -1);
    QVERIFY(!ticketId.isEmpty());
    const int printedBefore = t.fakes.printer.sentJobs();

    // After the draw the next round opens its board again.
    QVERIFY(QTest::qWaitFor([&] { return round.winReceived(); }, (kSecondsToDraw + 5) * 1000));
    QVERIFY(QTest::qWaitFor([&] { return round.isBettingOpen() && round.timeRemaining() > 60; },
                            30000));
    const Points credit = round.credit();

    // The ticket is among the unclaimed ones, waiting with its win.
    pages.openInfoPanel();
    pages.tabButton(InfoPages::Tab::Unclaimed).press();
    QVERIFY(QTest::qWaitFor([&] { return !pages.loading().isShown(); }, 10000));
    int row = rowOf(history, ticketId);
    QVERIFY2(row >= 0, "the winning ticket is not in the unclaimed list");
    const QStringList texts = history.rows().at(row).texts;
    QCOMPARE(texts.at(7), QStringLiteral("PENDING"));
    const Points won = Points::fromText(texts.at(4)).value_or(Points());
    QVERIFY2(won > Points(), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.at(8).endsWith(QStringLiteral("X")) || texts.at(8).endsWith(QStringLiteral("N")),
             qPrintable(texts.at(8)));

    // Claimed from its row: paid, the list fetched again without it, the claim ticket printed.
    history.selectRow(row);
    operations.historyClaim().press();
    QVERIFY(QTest::qWaitFor([&] { return history.message().text() == TicketOperations::kWinAdded; },
                            10000));
    QVERIFY(QTest::qWaitFor([&] { return !pages.loading().isShown(); }, 10000));
    QCOMPARE(rowOf(history, ticketId), -1);
    QCOMPARE(round.credit(), credit + won);
    QCOMPARE(t.fakes.printer.sentJobs(), printedBefore + 1);
    const QString claimTicket = printedText(t.fakes.printer, int(t.fakes.printer.jobs.size()) - 1);
    QVERIFY2(claimTicket.contains(ticketId), qPrintable(claimTicket));

    // The game history shows the ticket done.
    pages.tabButton(InfoPages::Tab::GameHistory).press();
    QVERIFY(QTest::qWaitFor([&] { return !pages.loading().isShown(); }, 10000));
    row = rowOf(history, ticketId);
    QVERIFY(row >= 0);
    QCOMPARE(history.rows().at(row).texts.at(7), QStringLiteral("DONE"));
    QCOMPARE(history.rows().at(row).status, HistoryPage::Status::Done);
}

QTEST_GUILESS_MAIN(TestTicketPages)
#include "tst_ticketpages.moc"
