/*
 * Drives the information pages of the three games (results, ticket history, bet details and rules)
 * through their buttons and checks both the requests sent and what the replies leave on show.
 * PagesFixture sets a fixed day, enters one game and opens a page; a test then answers the
 * recorded request through the fake transport and reads rows, message line, paging buttons and
 * loading indicator. The history page shares its selected ticket and its message line with the
 * ticket operations, so claims and cancels are followed through to the list they refresh. A
 * request must have been sent before it can be answered, and several tests answer late or out of
 * order on purpose.
 */
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include "ShellFixture.h"
#include "engine/GameSettings.h"
#include "engine/TicketOperations.h"
#include "games/horserace/HorseRace.h"
#include "games/horserace/Horses.h"
#include "pages/DatePickerModel.h"
#include "pages/InfoPages.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kDraws = QStringLiteral("/game/gamedraws");
const QString kSummary = QStringLiteral("/game/gamesummary");
// Shared by two features: reprinting a ticket and looking at its stakes both post here. Tests that
// count these requests must allow for the one a row selection sends.
const QString kPrintBet = QStringLiteral("/game/printbet");

using Tab = InfoPages::Tab;
using View = HistoryPage::View;

// One ticket of a history reply.
struct Ticket {
    // Fields without a default come first, so a test can write Ticket{id} or Ticket{id, status}
    // and leave the rest as a pending ticket without a result.
    QString id;
    QString status = QStringLiteral("PENDING");
    // Kept as JSON values because replies carry results and bonuses both as numbers and as text,
    // and the tests send both. An empty string means not drawn yet; a bonus of 1 means no bonus.
    QJsonValue result = QString();
    QJsonValue bonus = 1;
    QString drawTime = QStringLiteral("2026-03-05 10:22:00");
    QString ticketTime = QStringLiteral("2026-03-05 10:20:41");
};

QJsonObject historyReply(const QList<Ticket>& tickets, int page = 1, int pages = 1,
                         int total = -1) {
    // The reply is a set of parallel arrays, one for each column, and entry i of every array
    // belongs to ticket i. All of them are therefore filled in the same pass, in step.
    QJsonArray ids, plays, start, play, win, end, endPoint, status, result, bonus, draw, ticket,
        claim;
    int n = 0;
    for (const Ticket& t : tickets) {
        ids.append(t.id);
        // Amounts grow with the ticket's position so that rows can be told apart: the first ticket
        // has play 700, win 0 and claim 0, the second 701, 10 and 5.
        plays.append(700 + n);
        start.append(1000);
        play.append(20);
        win.append(n * 10);
        end.append(980);
        endPoint.append(980 + n * 10);
        status.append(t.status);
        result.append(t.result);
        bonus.append(t.bonus);
        draw.append(t.drawTime);
        ticket.append(t.ticketTime);
        claim.append(n * 5);
        ++n;
    }
    // Page count and total are independent of the tickets given, so one ticket can stand for page
    // 1 of 3 with 120 rows. A negative total means the number of tickets passed in.
    return QJsonObject{{QStringLiteral("status"), true},
                       {QStringLiteral("current_page"), page},
                       {QStringLiteral("total_pages"), pages},
                       {QStringLiteral("total_summary_act"), total < 0 ? n : total},
                       {QStringLiteral("game_id"), ids},
                       {QStringLiteral("game_play"), plays},
                       {QStringLiteral("start_point"), start},
                       {QStringLiteral("play"), play},
                       {QStringLiteral("win"), win},
                       {QStringLiteral("end"), end},
                       {QStringLiteral("end_point"), endPoint},
                       {QStringLiteral("ticket_status"), status},
                       {QStringLiteral("result"), result},
                       {QStringLiteral("double_bonus"), bonus},
                       {QStringLiteral("draw_time"), draw},
                       {QStringLiteral("ticket_time"), ticket},
                       {QStringLiteral("claim_point"), claim}};
}

QJsonObject drawsReply(const QJsonArray& data) {
    return QJsonObject{{QStringLiteral("status"), true}, {QStringLiteral("data"), data}};
}

QJsonObject draw(const QString& time, const QJsonValue& result, const QJsonValue& bonus) {
    return QJsonObject{{QStringLiteral("drawtime"), time},
                       {QStringLiteral("result"), result},
                       {QStringLiteral("double_bonus"), bonus}};
}

// Starts every test inside one game on 5 March 2026. Which buttons open a page depends on the
// game: the wheel and the horse race have a panel with tabs, the reel has separate buttons and no
// panel.
struct PagesFixture : ShellFixture {
    Screen screen = Screen::WheelGame;

    explicit PagesFixture(Screen game = Screen::WheelGame) : screen(game) {
        // The clock is set before the lobby and the game are entered, because the date fields
        // start on the current day. The tests expect 05/03/2026 from it.
        fakes.wallClock.set(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
        toLobby();
        toGame(game);
    }
    InfoPages& pages() { return shell->infoPages(screen); }
    HistoryPage& history() { return pages().history(); }
    TicketOperations& operations() { return shell->game(screen).ticketOperations(); }
    FakeTransport::Request& last(const QString& path) {
        return fakes.transport.request(lastOf(path));
    }
    // The history page opened as a new user opens it: the panel's GAME HISTORY or the reel's
    // Reprint button.
    void openHistory(View view = View::GameHistory) {
        switch (view) {
            case View::GameHistory:
                pages().infoButton().press();
                break;
            case View::Unclaimed:
                // The panel is shown directly here. Going through the Info button would send a
                // request for GAME HISTORY first and leave it unanswered beside the one under
                // test.
                pages().panel().show();
                pages().tabButton(Tab::Unclaimed).press();
                break;
            case View::ReprintList:
                pages().reelReprintButton().press();
                break;
            case View::CancelList:
                pages().reelCancelButton().press();
                break;
        }
    }
    void openResults() {
        // On the games with a panel this also sends a history request, since the Info button opens
        // GAME HISTORY before the RESULT tab is pressed. Only the draws request is of interest to
        // the callers.
        if (pages().hasPanel()) {
            pages().infoButton().press();
            pages().tabButton(Tab::Result).press();
        } else {
            pages().reelResultButton().press();
        }
    }
    // The view that lists all tickets of the day: the reel has no GAME HISTORY tab and uses its
    // reprint list instead. Tests run on several games use it both to open the page and as the
    // expected view.
    View historyView() const {
        return screen == Screen::ReelGame ? View::ReprintList : View::GameHistory;
    }
};

}  // namespace

// Each slot builds its own PagesFixture, some of them one for each game in a loop, so requests,
// dates and selections start fresh. Slots ending in _data hold the rows for the slot named before
// the suffix.
class TestInfoPages : public QObject {
    Q_OBJECT
private slots:
    void resultTexts_data();
    void resultTexts();
    void resultsRequestAndEmptyDay_data();
    void resultsRequestAndEmptyDay();
    void historyRowTexts_data();
    void historyRowTexts();
    void historyRequestFields_data();
    void historyRequestFields();
    void statusColours();
    void paging_data();
    void paging();
    void pagingKeepsTheDatesOfItsList();
    void claimOnPageTwoRefreshesPageTwo();
    void switchingTabsResetsTheHistoryDatesOnly();
    void repliesToAListRequest_data();
    void repliesToAListRequest();
    void latestReplyWins();
    void rowSelectionMovesTheHighlightAndAsksForDetails();
    void actionsActOnTheSelectedRow();
    void reelRowButtons();
    void betDetails_data();
    void betDetails();
    void betDetailsFailuresLeaveTheWindowHidden_data();
    void betDetailsFailuresLeaveTheWindowHidden();
    void bettingCloseHidesThePanelAndKeepsItsLists();
    void leavingClearsThePagesAndDropsLateReplies();
    void closeButtonClosesPickersAndClears();
    void oneCalendarOpenAtATime();
    void todaysTicketsOpensTheTicketList();
    void horseRaceInfoButtonOpensThePanel();
};

// ---------------------------------------------------------------------------------------------
// Results

void TestInfoPages::resultTexts_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<QJsonValue>("result");
    QTest::addColumn<QJsonValue>("bonus");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("bonusText");
    // Names are taken from the game's own table and not spelled out, so these rows test how a
    // name, a number and a bonus are put together and not the names themselves.
    const QString first = horserace::horseName(0);
    const QString fifth = horserace::horseName(4);
    // The wheel puts the bonus into the result text and leaves the separate bonus text empty; a
    // bonus of 1 adds nothing at all.
    QTest::newRow("wheel 7 bonus 2") << Screen::WheelGame << QJsonValue(7) << QJsonValue(2)
                                     << QStringLiteral("7 - 2X") << QString();
    QTest::newRow("wheel 7 bonus 1")
        << Screen::WheelGame << QJsonValue(7) << QJsonValue(1) << QStringLiteral("7") << QString();
    // Result and bonus sent as text must read like numbers, and 0 is a real wheel position, not a
    // missing result.
    QTest::newRow("wheel 0 as text")
        << Screen::WheelGame << QJsonValue(QStringLiteral("0")) << QJsonValue(QStringLiteral("3"))
        << QStringLiteral("0 - 3X") << QString();
    // A number that is not on the wheel is neither dropped nor turned into an error: the row shows
    // it as it came.
    QTest::newRow("wheel unknown number as sent")
        << Screen::WheelGame << QJsonValue(15) << QJsonValue(1) << QStringLiteral("15")
        << QString();
    // Horses are sent as an index from 0 and shown with a number from 1, so index 0 reads as the
    // first name followed by 1.
    QTest::newRow("horse index 0") << Screen::HorseRaceGame << QJsonValue(0) << QJsonValue(1)
                                   << QString(first + QStringLiteral(" 1")) << QString();
    QTest::newRow("horse index 4 bonus 2")
        << Screen::HorseRaceGame << QJsonValue(4) << QJsonValue(2)
        << QString(fifth + QStringLiteral(" 5 - 2X")) << QString();
    // The reel also counts from 0 on the wire and from 1 on screen: 11 becomes 12. Unlike the
    // other two games it keeps the bonus in a text of its own.
    QTest::newRow("reel 11 bonus 3") << Screen::ReelGame << QJsonValue(11) << QJsonValue(3)
                                     << QStringLiteral("12") << QStringLiteral("3X");
    QTest::newRow("reel 0 no bonus")
        << Screen::ReelGame << QJsonValue(0) << QJsonValue(1) << QStringLiteral("1") << QString();
    // A null bonus is treated like 1, so the bonus text stays empty and the result is still shown.
    QTest::newRow("reel bonus missing")
        << Screen::ReelGame << QJsonValue(5) << QJsonValue() << QStringLiteral("6") << QString();
}

void TestInfoPages::resultTexts() {
    QFETCH(Screen, game);
    QFETCH(QJsonValue, result);
    QFETCH(QJsonValue, bonus);
    QFETCH(QString, text);
    QFETCH(QString, bonusText);
    PagesFixture f(game);
    f.openResults();
    f.replyTo(kDraws, drawsReply({draw(QStringLiteral("10:20"), result, bonus),
                                  draw(QStringLiteral("10:22"), 3, 1)}));
    const QList<ResultsPage::Row>& rows = f.pages().results().rows();
    // The second draw is there to show that the list keeps one row for each draw and in the order
    // sent, not only the entry under test.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0), (ResultsPage::Row{QStringLiteral("10:20"), text, bonusText}));
    QCOMPARE(rows.at(1).drawTime, QStringLiteral("10:22"));
}

void TestInfoPages::resultsRequestAndEmptyDay_data() {
    QTest::addColumn<Screen>("game");
    QTest::newRow("wheel") << Screen::WheelGame;
    QTest::newRow("horse race") << Screen::HorseRaceGame;
    QTest::newRow("reel") << Screen::ReelGame;
}

void TestInfoPages::resultsRequestAndEmptyDay() {
    QFETCH(Screen, game);
    PagesFixture f(game);
    ResultsPage& results = f.pages().results();
    // The same day has three spellings: 05/03/2026 in the field, 2026/03/05 in a results request
    // and 2026-03-05 in a history request.
    QCOMPARE(results.date().text().text(), QStringLiteral("05/03/2026"));
    f.openResults();
    FakeTransport::Request& request = f.last(kDraws);
    QCOMPARE(request.field(QStringLiteral("game_id")), GameProfile::forScreen(game)->gameId);
    QCOMPARE(request.field(QStringLiteral("dt")), QStringLiteral("2026/03/05"));
    // The loading indicator belongs to the panel, so on the reel it stays hidden even while a
    // request is open.
    QCOMPARE(f.pages().loading().isShown(), f.pages().hasPanel());
    QVERIFY(results.page().isShown());

    // A picked day is asked for by VIEW; an empty day shows an empty list.
    results.date().picker().pickDay(QDate(2013, 1, 1));
    QCOMPARE(results.date().text().text(), QStringLiteral("01/01/2013"));
    // Picking a day has changed only the field so far; the request for it goes out with this
    // press.
    results.viewButton().press();
    QCOMPARE(f.last(kDraws).field(QStringLiteral("dt")), QStringLiteral("2013/01/01"));
    f.replyTo(kDraws, drawsReply({}));
    // An empty list is a good answer and not a failure, so the indicator goes down and the message
    // line stays empty.
    QVERIFY(results.rows().isEmpty());
    QVERIFY(!f.pages().loading().isShown());
    QVERIFY(results.message().text().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// History rows

void TestInfoPages::historyRowTexts_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QStringList>("texts");
    const QString fifth = horserace::horseName(4);

    // Thirteen texts for the wheel and the horse race: ticket, play number, start, play, win, end,
    // end point, status, result, then date and time of the draw and date and time of the ticket.
    // The two date-times of the reply are split into two cells each.
    Ticket pending{QStringLiteral("W-1")};
    QTest::newRow("wheel pending: empty result")
        << Screen::WheelGame << historyReply({pending}) << QStringList{QStringLiteral("W-1"),
                                                                       QStringLiteral("700"),
                                                                       QStringLiteral("1000"),
                                                                       QStringLiteral("20"),
                                                                       QStringLiteral("0"),
                                                                       QStringLiteral("980"),
                                                                       QStringLiteral("980"),
                                                                       QStringLiteral("PENDING"),
                                                                       QString(),
                                                                       QStringLiteral("2026-03-05"),
                                                                       QStringLiteral("10:22:00"),
                                                                       QStringLiteral("2026-03-05"),
                                                                       QStringLiteral("10:20:41")};
    // A result of 0 must not be taken for an empty one: this ticket shows "0 - N", while the
    // pending ticket above shows nothing. History rows spell out the missing bonus as N, which the
    // results page leaves away.
    Ticket zero{QStringLiteral("W-2"), QStringLiteral("NO WIN"), 0, 1};
    QStringList zeroTexts = QStringList{
        QStringLiteral("W-2"),        QStringLiteral("700"),      QStringLiteral("1000"),
        QStringLiteral("20"),         QStringLiteral("0"),        QStringLiteral("980"),
        QStringLiteral("980"),        QStringLiteral("NO WIN"),   QStringLiteral("0 - N"),
        QStringLiteral("2026-03-05"), QStringLiteral("10:22:00"), QStringLiteral("2026-03-05"),
        QStringLiteral("10:20:41")};
    QTest::newRow("wheel 0 no bonus: 0 - N")
        << Screen::WheelGame << historyReply({zero}) << zeroTexts;
    Ticket wheelBonus{QStringLiteral("W-3"), QStringLiteral("DONE"), QStringLiteral("7"), 2};
    // The expected texts are changed in place from row to row. That is sound because adding a row
    // stores a copy, so the rows already added keep their values; only ticket, status and result
    // differ between these cases.
    zeroTexts[0] = QStringLiteral("W-3");
    zeroTexts[7] = QStringLiteral("DONE");
    zeroTexts[8] = QStringLiteral("7 - 2X");
    QTest::newRow("wheel 7 as text bonus 2")
        << Screen::WheelGame << historyReply({wheelBonus}) << zeroTexts;
    Ticket horse{QStringLiteral("H-1"), QStringLiteral("PENDING"), 4, 2};
    zeroTexts[0] = QStringLiteral("H-1");
    zeroTexts[7] = QStringLiteral("PENDING");
    zeroTexts[8] = fifth + QStringLiteral(" 5 - 2X");
    QTest::newRow("horse 4 bonus 2") << Screen::HorseRaceGame << historyReply({horse}) << zeroTexts;
    // A draw time of "2026-03" fills the date cell and leaves the time empty, and "2026-03-05
    // 10:2" gives its date and the cut time "10:2". A short text must not lead to reading past its
    // end.
    Ticket shortTimes{QStringLiteral("W-4"),     QStringLiteral("PENDING"),        QString(), 1,
                      QStringLiteral("2026-03"), QStringLiteral("2026-03-05 10:2")};
    QTest::newRow("short date-times give what they have")
        << Screen::WheelGame << historyReply({shortTimes})
        << QStringList{QStringLiteral("W-4"),
                       QStringLiteral("700"),
                       QStringLiteral("1000"),
                       QStringLiteral("20"),
                       QStringLiteral("0"),
                       QStringLiteral("980"),
                       QStringLiteral("980"),
                       QStringLiteral("PENDING"),
                       QString(),
                       QStringLiteral("2026-03"),
                       QString(),
                       QStringLiteral("2026-03-05"),
                       QStringLiteral("10:2")};
    QJsonObject unequal = historyReply({pending});
    // Five of the arrays are emptied while the ticket list keeps its entry. The row must still
    // appear, with blanks in the cells whose array is too short and the other cells unmoved.
    for (const char* key : {"start_point", "end", "ticket_status", "result", "draw_time"})
        unequal.insert(QString::fromLatin1(key), QJsonArray());
    QTest::newRow("missing entries read as empty text") << Screen::WheelGame << unequal
                                                        << QStringList{QStringLiteral("W-1"),
                                                                       QStringLiteral("700"),
                                                                       QString(),
                                                                       QStringLiteral("20"),
                                                                       QStringLiteral("0"),
                                                                       QString(),
                                                                       QStringLiteral("980"),
                                                                       QString(),
                                                                       QString(),
                                                                       QString(),
                                                                       QString(),
                                                                       QStringLiteral("2026-03-05"),
                                                                       QStringLiteral("10:20:41")};

    // The reel has eight columns: no start and end points and no dates, only the times, with the
    // result in the last one. Its bonus is joined without spaces, so index 4 with bonus 2 reads
    // "5-2X".
    Ticket reel{QStringLiteral("R-1"), QStringLiteral("DONE"), 4, 2};
    QTest::newRow("reel 4 bonus 2: 5-2X")
        << Screen::ReelGame << historyReply({reel})
        << QStringList{QStringLiteral("R-1"),      QStringLiteral("700"),
                       QStringLiteral("20"),       QStringLiteral("0"),
                       QStringLiteral("0"),        QStringLiteral("10:22:00"),
                       QStringLiteral("10:20:41"), QStringLiteral("5-2X")};
    // Without a bonus the reel shows the bare number, index 11 as 12, and not the N that the wheel
    // writes.
    Ticket reelPlain{QStringLiteral("R-2"), QStringLiteral("DONE"), 11, 1};
    QTest::newRow("reel 11 no bonus: 12")
        << Screen::ReelGame << historyReply({reelPlain})
        << QStringList{QStringLiteral("R-2"),      QStringLiteral("700"),
                       QStringLiteral("20"),       QStringLiteral("0"),
                       QStringLiteral("0"),        QStringLiteral("10:22:00"),
                       QStringLiteral("10:20:41"), QStringLiteral("12")};
}

void TestInfoPages::historyRowTexts() {
    QFETCH(Screen, game);
    QFETCH(QJsonObject, reply);
    QFETCH(QStringList, texts);
    PagesFixture f(game);
    f.openHistory(f.historyView());
    f.replyTo(kSummary, reply);
    const QList<HistoryPage::Row>& rows = f.history().rows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).texts, texts);
    // The first cell and the ticket id that the actions send are separate members of a row; they
    // have to name the same ticket.
    QCOMPARE(rows.at(0).ticketId, texts.at(0));
    // Headings and cells are kept apart, so a column added to only one of them would shift the
    // table. The equal counts catch that for both layouts.
    QCOMPARE(f.history().headings().size(), texts.size());
}

void TestInfoPages::historyRequestFields_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<View>("view");
    QTest::addColumn<bool>("allOn");
    QTest::addColumn<QString>("all");
    QTest::addColumn<QString>("unclaimed");
    // Both switches are sent as "1" for off and "2" for on. The two are independent: the All
    // setting changes only "all", and the view changes only "unclaimed".
    QTest::newRow("wheel history") << Screen::WheelGame << View::GameHistory << false
                                   << QStringLiteral("1") << QStringLiteral("1");
    QTest::newRow("wheel history, All on") << Screen::WheelGame << View::GameHistory << true
                                           << QStringLiteral("2") << QStringLiteral("1");
    QTest::newRow("wheel unclaimed") << Screen::WheelGame << View::Unclaimed << false
                                     << QStringLiteral("1") << QStringLiteral("2");
    QTest::newRow("horse unclaimed, All on") << Screen::HorseRaceGame << View::Unclaimed << true
                                             << QStringLiteral("2") << QStringLiteral("2");
    // The reel sends "all" as 2 in both of its lists although the All setting is off in these
    // rows.
    QTest::newRow("reel reprint list") << Screen::ReelGame << View::ReprintList << false
                                       << QStringLiteral("2") << QStringLiteral("1");
    QTest::newRow("reel cancel list") << Screen::ReelGame << View::CancelList << false
                                      << QStringLiteral("2") << QStringLiteral("1");
}

void TestInfoPages::historyRequestFields() {
    QFETCH(Screen, game);
    QFETCH(View, view);
    QFETCH(bool, allOn);
    QFETCH(QString, all);
    QFETCH(QString, unclaimed);
    PagesFixture f(game);
    // The setting has to be changed before the page is opened, because opening the page already
    // sends the request that is checked below.
    if (allOn)
        f.round(game).settings().historyAll().press();
    f.openHistory(view);
    QCOMPARE(f.history().view(), view);
    QVERIFY(f.history().page().isShown());
    const FakeTransport::Request& request = f.last(kSummary);
    // The page number travels in the query part of the address, while the other values are fields
    // of the request.
    QCOMPARE(request.queryValue(QStringLiteral("page")), QStringLiteral("1"));
    QCOMPARE(request.field(QStringLiteral("game_id")), GameProfile::forScreen(game)->gameId);
    QCOMPARE(request.field(QStringLiteral("dt1")), QStringLiteral("2026-03-05"));
    QCOMPARE(request.field(QStringLiteral("dt2")), QStringLiteral("2026-03-05"));
    QCOMPARE(request.field(QStringLiteral("all")), all);
    QCOMPARE(request.field(QStringLiteral("unclaimed")), unclaimed);
    // The reel uses one page for its two lists, so the only sign of which one is open is the label
    // above the row buttons: exactly one of them may be shown.
    if (game == Screen::ReelGame) {
        QCOMPARE(f.history().printLabel().isShown(), view == View::ReprintList);
        QCOMPARE(f.history().cancelLabel().isShown(), view == View::CancelList);
    } else {
        // On the panel the tab of the open view must be lit, and the indicator stays up because
        // nothing has answered the request yet.
        QVERIFY(f.pages()
                    .tabButton(view == View::Unclaimed ? Tab::Unclaimed : Tab::GameHistory)
                    .isOn());
        QVERIFY(f.pages().loading().isShown());
    }
}

void TestInfoPages::statusColours() {
    // The match is exact, including upper case: "PENDING" has a colour, while "pending" and an
    // empty status have none and give an empty optional.
    const struct {
        const char* text;
        std::optional<quint32> rgb;
    } cases[] = {{"PENDING", 0x0066FF},   {"NO WIN", 0xFFCC66},      {"DONE", 0x00CC00},
                 {"CANCELLED", 0xFF0000}, {"pending", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases)
        QCOMPARE(HistoryPage::statusRgb(HistoryPage::statusOf(QString::fromLatin1(c.text))), c.rgb);
}

// ---------------------------------------------------------------------------------------------
// Paging

void TestInfoPages::paging_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    // Previous depends on the current page alone, as it is off on page 1 and on from page 2. Next
    // is off on the last page, so the middle page has both.
    QTest::newRow("1 of 3, 120 rows") << 1 << 3 << 120 << false << true;
    QTest::newRow("3 of 3") << 3 << 3 << 120 << true << false;
    QTest::newRow("2 of 3") << 2 << 3 << 120 << true << true;
    // Two pages are reported and the first is open, yet Next stays off: with only 40 rows in total
    // the page count alone does not arm it.
    QTest::newRow("1 of 2, 40 rows") << 1 << 2 << 40 << false << false;
    QTest::newRow("empty") << 1 << 1 << 0 << false << false;
}

void TestInfoPages::paging() {
    QFETCH(int, current);
    QFETCH(int, pages);
    QFETCH(int, total);
    QFETCH(bool, previous);
    QFETCH(bool, next);
    PagesFixture f;
    f.openHistory();
    HistoryPage& history = f.history();
    // Until the first reply no page count is known, so neither button may answer.
    QVERIFY(!history.previousButton().isArmed());
    QVERIFY(!history.nextButton().isArmed());
    f.replyTo(kSummary, historyReply({Ticket{QStringLiteral("A")}}, current, pages, total));
    // The lit state and the ability to be pressed are two properties of a button. They are checked
    // separately so that a button cannot look live and be dead, or the other way round.
    QCOMPARE(history.previousButton().isOn(), previous);
    QCOMPARE(history.previousButton().isArmed(), previous);
    QCOMPARE(history.nextButton().isOn(), next);
    QCOMPARE(history.nextButton().isArmed(), next);

    // Each armed button asks for its neighbour page, and stops answering until the reply.
    const int before = f.countOf(kSummary);
    // Where both buttons are on, as on page 2 of 3, only Next is tried, because after one press
    // both are off until the reply.
    if (next) {
        history.nextButton().press();
        QCOMPARE(f.last(kSummary).queryValue(QStringLiteral("page")), QString::number(current + 1));
        // The page text changes with the request and does not wait for the reply, so it already
        // names the page asked for.
        QCOMPARE(history.pageText().text(), QString::number(current + 1));
        QVERIFY(!history.nextButton().isArmed());
        QVERIFY(!history.previousButton().isArmed());
    } else if (previous) {
        history.previousButton().press();
        QCOMPARE(f.last(kSummary).queryValue(QStringLiteral("page")), QString::number(current - 1));
    }
    // One press sends one request, and in the rows where both buttons are off none is sent.
    QCOMPARE(f.countOf(kSummary), before + ((next || previous) ? 1 : 0));
}

void TestInfoPages::pagingKeepsTheDatesOfItsList() {
    PagesFixture f;
    f.openHistory();
    HistoryPage& history = f.history();
    // The picked day counts for the list only when VIEW sends it. From then on the list keeps 1
    // March as its own date, separate from what the field shows later.
    history.fromDate().picker().pickDay(QDate(2026, 3, 1));
    history.viewButton().press();
    f.replyTo(kSummary, historyReply({Ticket{QStringLiteral("A")}}, 1, 3, 120));
    // The operator picks another day but pages on: the list paged is the one shown.
    history.fromDate().picker().pickDay(QDate(2026, 2, 1));
    // The field shows 1 February by now, yet page 2 is asked for with 1 March; otherwise page 2
    // would belong to a different list than page 1.
    history.nextButton().press();
    QCOMPARE(f.last(kSummary).field(QStringLiteral("dt1")), QStringLiteral("2026-03-01"));
    QCOMPARE(f.last(kSummary).queryValue(QStringLiteral("page")), QStringLiteral("2"));
    // VIEW takes the fields again, from page 1.
    history.viewButton().press();
    QCOMPARE(f.last(kSummary).field(QStringLiteral("dt1")), QStringLiteral("2026-02-01"));
    QCOMPARE(f.last(kSummary).queryValue(QStringLiteral("page")), QStringLiteral("1"));
}

void TestInfoPages::claimOnPageTwoRefreshesPageTwo() {
    PagesFixture f;
    f.openHistory(View::Unclaimed);
    HistoryPage& history = f.history();
    // A day other than today and a page other than the first are chosen so that a refresh that
    // fell back to the defaults would show up in the checks below.
    history.fromDate().picker().pickDay(QDate(2026, 3, 2));
    history.viewButton().press();
    f.replyTo(kSummary, historyReply({Ticket{QStringLiteral("A")}}, 1, 3, 120));
    history.nextButton().press();
    // Page 2 holds a different ticket than page 1, so the claim of B proves that the row is looked
    // up in the list now on show.
    f.replyTo(kSummary, historyReply({Ticket{QStringLiteral("B"), QStringLiteral("PENDING"), 3, 1}},
                                     2, 3, 120));
    history.selectRow(0);
    f.operations().historyClaim().press();
    QCOMPARE(f.last(QStringLiteral("/game/claimbet")).field(QStringLiteral("unique_id")),
             QStringLiteral("B"));
    const int before = f.countOf(kSummary);
    f.replyTo(QStringLiteral("/game/claimbet"),
              QJsonObject{{QStringLiteral("status"), true}, {QStringLiteral("credit"), 1200}});
    // The successful claim causes exactly one new request, and it repeats page, date and view of
    // the list the operator was looking at.
    QCOMPARE(f.countOf(kSummary), before + 1);
    const FakeTransport::Request& refresh = f.last(kSummary);
    QCOMPARE(refresh.queryValue(QStringLiteral("page")), QStringLiteral("2"));
    QCOMPARE(refresh.field(QStringLiteral("dt1")), QStringLiteral("2026-03-02"));
    QCOMPARE(refresh.field(QStringLiteral("unclaimed")), QStringLiteral("2"));
    // The claim's message must outlast the refresh it causes. A request sent by VIEW empties the
    // line, so this refresh has to behave differently or the operator would never read the result
    // of the claim.
    QCOMPARE(history.message().text(), TicketOperations::kWinAdded);
    QCOMPARE(history.pageText().text(), QStringLiteral("2"));
}

void TestInfoPages::switchingTabsResetsTheHistoryDatesOnly() {
    PagesFixture f;
    InfoPages& pages = f.pages();
    f.openHistory();
    pages.history().fromDate().picker().pickDay(QDate(2026, 1, 9));
    pages.history().toDate().picker().pickDay(QDate(2026, 1, 10));
    pages.tabButton(Tab::Result).press();
    pages.results().date().picker().pickDay(QDate(2026, 2, 2));
    pages.tabButton(Tab::Unclaimed).press();
    // Changing to another history tab sets both of its dates back to the current day, before the
    // request for the new tab is made.
    QCOMPARE(pages.history().fromDate().text().text(), QStringLiteral("05/03/2026"));
    QCOMPARE(pages.history().toDate().text().text(), QStringLiteral("05/03/2026"));
    QCOMPARE(f.last(kSummary).field(QStringLiteral("unclaimed")), QStringLiteral("2"));
    QVERIFY(pages.tabButton(Tab::Unclaimed).isOn());
    QVERIFY(!pages.tabButton(Tab::GameHistory).isOn());
    // Back on RESULT the results date is the one picked before.
    pages.tabButton(Tab::Result).press();
    QCOMPARE(f.last(kDraws).field(QStringLiteral("dt")), QStringLiteral("2026/02/02"));
    QVERIFY(pages.results().page().isShown());
    QVERIFY(!pages.history().page().isShown());
    int selected = 0;
    // Walks through all the tabs, since a tab left lit after a change would not be noticed by
    // looking at the new one alone.
    for (int i = 0; i < InfoPages::kTabCount; ++i)
        selected += pages.tabButton(Tab(i)).isOn() ? 1 : 0;
    QCOMPARE(selected, 1);
    // RULES shows its page without a request, the indicator down.
    pages.tabButton(Tab::Rules).press();
    QVERIFY(pages.rulesPage().isShown());
    // The results request sent just above is still unanswered, so no reply can have taken the
    // indicator down: the change of tab has to do it.
    QVERIFY(!pages.loading().isShown());
}

// ---------------------------------------------------------------------------------------------
// Failures and stale replies

// Every reply to a results or history request, on the three games: a failure leaves the list
// empty and the paging off, hides the indicator and says why; the screen stays.
void TestInfoPages::repliesToAListRequest_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<bool>("results");
    QTest::addColumn<int>("kind");      // RequestOutcome::Kind
    // An empty body serves two purposes: with a transport failure there is nothing to send, and
    // with Completed the test builds a good reply that fits the page.
    QTest::addColumn<QString>("body");  // empty with Completed: a good reply of the page's own
    QTest::addColumn<QString>("why");
    const int completed = int(RequestOutcome::Kind::Completed);
    const int network = int(RequestOutcome::Kind::NetworkError);
    const int security = int(RequestOutcome::Kind::SecurityError);
    // A refusal with a message shows the server's words. One without a message, or a body that is
    // not JSON, falls back to the general error text, and both kinds of transport failure share
    // the network text.
    const QString refused = QStringLiteral(R"({"status":false,"msg":"Date out of range"})");
    const QString bare = QStringLiteral(R"({"status":false})");
    const QString html = QStringLiteral("<html>");
    const QString noReply = FailureText::kNetworkError;
    const QString error = FailureText::kError;
    const QString range = QStringLiteral("Date out of range");
    const struct {
        Screen game;
        const char* name;
    } games[] = {
        {Screen::WheelGame, "wheel"}, {Screen::HorseRaceGame, "horse"}, {Screen::ReelGame, "reel"}};
    // Three games, two lists and six replies give 36 rows. The names are built from the game and
    // the list, so a failing row can be picked out by its name.
    for (const auto& [game, name] : games) {
        for (const bool results : {true, false}) {
            const char* list = results ? "results" : "history";
            QTest::addRow("%s %s, network", name, list)
                << game << results << network << QString() << noReply;
            QTest::addRow("%s %s, security", name, list)
                << game << results << security << QString() << noReply;
            QTest::addRow("%s %s, not JSON", name, list)
                << game << results << completed << html << error;
            QTest::addRow("%s %s, refused", name, list)
                << game << results << completed << refused << range;
            QTest::addRow("%s %s, refused without a text", name, list)
                << game << results << completed << bare << error;
            QTest::addRow("%s %s, good", name, list)
                << game << results << completed << QString() << QString();
        }
    }
}

void TestInfoPages::repliesToAListRequest() {
    QFETCH(Screen, game);
    QFETCH(bool, results);
    QFETCH(int, kind);
    QFETCH(QString, body);
    QFETCH(QString, why);
    PagesFixture f(game);
    if (results)
        f.openResults();
    else
        f.openHistory(f.historyView());
    // The index is taken once, right after opening, so the reply goes to this request whatever
    // else the page has sent.
    const int index = f.lastOf(results ? kDraws : kSummary);
    // The expected reason also marks the good rows: no text to show means the reply is to be
    // accepted.
    const bool good = why.isEmpty();
    if (kind != int(RequestOutcome::Kind::Completed))
        f.fakes.transport.fail(index, RequestOutcome::Kind(kind));
    else if (good && results)
        f.fakes.transport.reply(index, drawsReply({draw(QStringLiteral("11:00"), 1, 1)}));
    else if (good)
        f.fakes.transport.reply(index, historyReply({Ticket{QStringLiteral("T-1")}}, 1, 3, 120));
    else
        f.fakes.transport.replyText(index, body);

    QVERIFY(!f.pages().loading().isShown());
    // Held by reference and not copied, because the last check of this test reads the same line
    // again after another request.
    const TextValue& line = results ? f.pages().results().message() : f.history().message();
    QCOMPARE(line.text(), why);
    if (!good)
        QCOMPARE(line.tone(), MessageTone::Error);
    const qsizetype rows = results ? f.pages().results().rows().size() : f.history().rows().size();
    QCOMPARE(rows, good ? 1 : 0);
    // The good history reply is page 1 of 3 with 120 rows, so Next comes on there and nowhere
    // else. After a failure it must stay off, as there is no list to page through.
    QCOMPARE(f.history().nextButton().isArmed(), good && !results);
    QVERIFY(!f.history().previousButton().isArmed());
    // A failed list is no reason to leave the game, unlike a draw that never arrives.
    QCOMPARE(f.shell->currentScreen(), game);
    if (good)
        return;
    // The next request starts with a clean line.
    if (results)
        f.pages().results().viewButton().press();
    else
        f.history().viewButton().press();
    // The new request is still open here, so the old failure text was removed by sending it and
    // not by a good reply.
    QVERIFY(line.text().isEmpty());
}

void TestInfoPages::latestReplyWins() {
    PagesFixture f;
    InfoPages& pages = f.pages();
    f.openHistory();
    // The index of each request is kept so that they can be answered in reverse order.
    const int first = f.lastOf(kSummary);
    pages.history().refreshButton().press();
    const int second = f.lastOf(kSummary);
    f.fakes.transport.reply(second, historyReply({Ticket{QStringLiteral("NEW")}}, 1, 1, 1));
    // The older reply comes last and claims 9 pages and 400 rows. Were it accepted, it would
    // replace the row and also arm Next, which is why both are checked.
    f.fakes.transport.reply(first, historyReply({Ticket{QStringLiteral("OLD")}}, 1, 9, 400));
    QCOMPARE(pages.history().rows().size(), 1);
    QCOMPARE(pages.history().rows().at(0).ticketId, QStringLiteral("NEW"));
    QVERIFY(!pages.history().nextButton().isArmed());

    pages.tabButton(Tab::Result).press();
    const int day1 = f.lastOf(kDraws);
    pages.results().viewButton().press();
    f.replyTo(kDraws, drawsReply({draw(QStringLiteral("11:00"), 1, 1)}));
    // A late failure is as stale as a late reply: it must neither empty the newer list nor write
    // its reason on the message line.
    f.fakes.transport.fail(day1);
    QCOMPARE(pages.results().rows().size(), 1);
    QVERIFY(pages.results().message().text().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Selection and actions

void TestInfoPages::rowSelectionMovesTheHighlightAndAsksForDetails() {
    PagesFixture f;
    HistoryPage& history = f.history();
    BetDetails& details = f.pages().betDetails();
    f.openHistory();
    f.replyTo(kSummary,
              historyReply({Ticket{QStringLiteral("A")}, Ticket{QStringLiteral("B")}}, 1, 1, 2));
    // -1 stands for no selected row, and the shell's selected ticket is then empty. The two must
    // change together, because the ticket operations work from the shell's one.
    QCOMPARE(history.selectedRow(), -1);
    QVERIFY(!f.shell->selectedTicket());
    // DETAILS without a row does nothing.
    const int before = f.countOf(kPrintBet);
    history.detailsButton().press();
    QCOMPARE(f.countOf(kPrintBet), before);

    // Selecting a row is enough to ask for its stakes; the DETAILS button is needed only to ask
    // again.
    history.selectRow(0);
    QCOMPARE(history.selectedRow(), 0);
    QCOMPARE(*f.shell->selectedTicket(), QStringLiteral("A"));
    QCOMPARE(f.last(kPrintBet).field(QStringLiteral("unique_id")), QStringLiteral("A"));
    QCOMPARE(f.last(kPrintBet).field(QStringLiteral("uid")), QStringLiteral("42"));
    QCOMPARE(f.last(kPrintBet).field(QStringLiteral("dev")), QStringLiteral("2"));
    f.replyTo(kPrintBet, QJsonObject{{QStringLiteral("status"), true},
                                     {QStringLiteral("play_details"), QJsonArray{0, 5}}});
    QVERIFY(details.window().isShown());

    // Another row moves the highlight; the open window hides until the new reply.
    history.selectRow(1);
    QCOMPARE(history.selectedRow(), 1);
    QCOMPARE(*f.shell->selectedTicket(), QStringLiteral("B"));
    // The window must not go on showing the stakes of A beside a highlight on B, so it is hidden
    // and its rows are emptied as soon as the selection moves.
    QVERIFY(!details.window().isShown());
    QVERIFY(details.rows().isEmpty());
    // The press repeats the request for B that the selection has already sent. Both are open now,
    // and the reply below answers the later one.
    history.detailsButton().press();
    QCOMPARE(f.last(kPrintBet).field(QStringLiteral("unique_id")), QStringLiteral("B"));

    // A refresh drops the selection and leaves the window alone.
    f.replyTo(kPrintBet, QJsonObject{{QStringLiteral("status"), true},
                                     {QStringLiteral("play_details"), QJsonArray{0, 5}}});
    history.refreshButton().press();
    QCOMPARE(history.selectedRow(), -1);
    QVERIFY(!f.shell->selectedTicket());
    // The window is tied to its ticket and not to the list, so a refresh that drops the highlight
    // does not close what the operator is reading.
    QVERIFY(details.window().isShown());
    // Opening the page hides it.
    f.pages().tabButton(Tab::GameHistory).press();
    QVERIFY(!details.window().isShown());
}

void TestInfoPages::actionsActOnTheSelectedRow() {
    PagesFixture f;
    HistoryPage& history = f.history();
    TicketOperations& ops = f.operations();
    f.openHistory();
    f.replyTo(kSummary, historyReply({Ticket{QStringLiteral("T-9")}}, 1, 1, 1));

    // Without a selected row the three only empty the message line.
    const int requests = f.fakes.transport.count();
    history.message().setText(QStringLiteral("old"));
    ops.historyReprint().press();
    ops.historyCancel().press();
    ops.historyClaim().press();
    QCOMPARE(f.fakes.transport.count(), requests);
    QCOMPARE(history.message().text(), QStringLiteral("old"));

    history.selectRow(0);
    const struct {
        Action* button;
        const char* path;
        bool carriesTicket;
    } actions[] = {{&ops.historyReprint(), "/game/printbet", true},
                   {&ops.historyClaim(), "/game/claimbet", true},
                   {&ops.historyCancel(), "/game/deletebet", true},
                   {&ops.historyClaimAll(), "/game/claimallbet", false}};
    // Claiming all goes last and is the only one without a ticket id, since it concerns no
    // particular row. Each of the four must empty the old message as soon as it is pressed.
    for (const auto& a : actions) {
        const QString path = QString::fromLatin1(a.path);
        history.message().setText(QStringLiteral("old"));
        // Counted after the selection, because selecting a row posts to the printing path as well
        // and would otherwise be taken for the reprint.
        const int before = f.countOf(path);
        a.button->press();
        QCOMPARE(f.countOf(path), before + 1);
        QVERIFY(history.message().text().isEmpty());
        QCOMPARE(f.last(path).field(QStringLiteral("game_id")), QStringLiteral("5"));
        QCOMPARE(f.last(path).hasField(QStringLiteral("unique_id")), a.carriesTicket);
        if (a.carriesTicket)
            QCOMPARE(f.last(path).field(QStringLiteral("unique_id")), QStringLiteral("T-9"));
        f.replyTo(path, refusal(QStringLiteral("msg"), QStringLiteral("refused")));
        // Selected anew so that the next action has its ticket, whatever the last one and its
        // reply did to the selection.
        history.selectRow(0);
    }
    // The message line is the operations' own.
    QCOMPARE(&history.message(), &ops.historyMessage());
    QVERIFY(!history.message().text().isEmpty());
}

void TestInfoPages::reelRowButtons() {
    PagesFixture f(Screen::ReelGame);
    HistoryPage& history = f.history();
    f.openHistory(View::ReprintList);
    f.replyTo(kSummary, historyReply({Ticket{QStringLiteral("R-5")}}, 1, 1, 1));
    // Cancel is not the button of the reprint list.
    const int cancels = f.countOf(QStringLiteral("/game/deletebet"));
    // The row functions can be called in either list, so each has to check which list is open.
    // Here the call for the other list must send nothing.
    history.cancelRow(0);
    QCOMPARE(f.countOf(QStringLiteral("/game/deletebet")), cancels);
    history.printRow(0);
    QCOMPARE(f.last(kPrintBet).field(QStringLiteral("unique_id")), QStringLiteral("R-5"));
    f.replyTo(kPrintBet, refusal(QStringLiteral("msg"), QStringLiteral("no")));
    // The reel shows its own fixed text for a failed reprint and not the server's "no".
    QCOMPARE(history.message().text(), TicketOperations::kReprintFailed);

    // The cancel list: the row's Cancel, then the same page is fetched again.
    f.pages().reelCancelButton().press();
    // Opening the other list removes the message of the failed reprint, which concerned a row no
    // longer on show.
    QVERIFY(history.message().text().isEmpty());
    f.replyTo(kSummary, historyReply({Ticket{QStringLiteral("R-6")}}, 1, 1, 1));
    history.cancelRow(0);
    QCOMPARE(f.last(QStringLiteral("/game/deletebet")).field(QStringLiteral("unique_id")),
             QStringLiteral("R-6"));
    const int lists = f.countOf(kSummary);
    f.replyTo(QStringLiteral("/game/deletebet"),
              QJsonObject{{QStringLiteral("status"), true}, {QStringLiteral("newcredit"), 900}});
    // A successful cancel fetches the list once more, so the row's new status comes from the
    // server and is not written in by the page.
    QCOMPARE(f.countOf(kSummary), lists + 1);
    QCOMPARE(f.last(kSummary).queryValue(QStringLiteral("page")), QStringLiteral("1"));
    // Details from the row of the list fetched again.
    f.replyTo(kSummary, historyReply({Ticket{QStringLiteral("R-6"), QStringLiteral("CANCELLED")}}));
    history.detailsOfRow(0);
    QCOMPARE(f.last(kPrintBet).field(QStringLiteral("unique_id")), QStringLiteral("R-6"));
    // The reel's page closes itself.
    history.closeButton().press();
    QVERIFY(!history.page().isShown());
}

// ---------------------------------------------------------------------------------------------
// Bet details

void TestInfoPages::betDetails_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QList<BetDetails::Row>>("rows");
    using Row = BetDetails::Row;
    // A row is made only for positions with a stake, here 3 and 7 out of ten. The win is written
    // on the row whose position equals the winning one, so only 7 carries 180.
    QTest::newRow("wheel 10 on 3, 20 on 7, won 180 on 7")
        << Screen::WheelGame
        << QJsonObject{{QStringLiteral("status"), true},
                       {QStringLiteral("play_details"), QJsonArray{0, 0, 0, 10, 0, 0, 0, 20, 0, 0}},
                       {QStringLiteral("win_position"), 7},
                       {QStringLiteral("win_amount"), 180}}
        << QList<Row>{{QStringLiteral("Singles : 3"), QStringLiteral("10"), QString()},
                      {QStringLiteral("Singles : 7"), QStringLiteral("20"), QStringLiteral("180")}};
    // Stakes and the winning position may come as text, and 2.5 keeps its fraction. The ticket
    // does hold the winning position, but a win of 0 leaves the cell empty and does not print a 0.
    QTest::newRow("wheel stakes as text, win 0 shows none")
        << Screen::WheelGame
        << QJsonObject{{QStringLiteral("status"), true},
                       {QStringLiteral("play_details"),
                        QJsonArray{QStringLiteral("0"), QStringLiteral("2.5")}},
                       {QStringLiteral("win_position"), QStringLiteral("1")},
                       {QStringLiteral("win_amount"), 0}}
        << QList<Row>{{QStringLiteral("Singles : 1"), QStringLiteral("2.5"), QString()}};
    // The horse race spells its keys without underscores. Position 2 won but has no stake, so no
    // row is added for it and no other row shows a win.
    QTest::newRow("horse: the winner had no stake")
        << Screen::HorseRaceGame
        << QJsonObject{{QStringLiteral("status"), true},
                       {QStringLiteral("playdetails"), QJsonArray{10, 0, 0, 20}},
                       {QStringLiteral("winposition"), 2},
                       {QStringLiteral("winamount"), 0}}
        << QList<Row>{{horserace::horseName(0), QStringLiteral("10"), QString()},
                      {horserace::horseName(3), QStringLiteral("20"), QString()}};
    QTest::newRow("horse: the wheel's keys are not read")
        << Screen::HorseRaceGame
        << QJsonObject{{QStringLiteral("status"), true},
                       {QStringLiteral("playdetails"), QJsonArray{0, 30}},
                       {QStringLiteral("win_position"), 1},
                       {QStringLiteral("winposition"), 1},
                       {QStringLiteral("winamount"), 330}}
        << QList<Row>{{horserace::horseName(1), QStringLiteral("30"), QStringLiteral("330")}};
    QJsonArray reelStakes;
    // Only the first and the last position have a stake, to catch a shift at either end: index 0
    // must read 1 and index 11 must read 12. The reel's rows carry no win even though the reply
    // names one.
    for (int i = 0; i < 12; ++i)
        reelStakes.append(i == 0 || i == 11 ? 5 : 0);
    QTest::newRow("reel 0 and 11 show 1 and 12, no win")
        << Screen::ReelGame
        << QJsonObject{{QStringLiteral("status"), true},
                       {QStringLiteral("playdetails"), reelStakes},
                       {QStringLiteral("winposition"), 0},
                       {QStringLiteral("winamount"), 55}}
        << QList<Row>{{QStringLiteral("1"), QStringLiteral("5"), QString()},
                      {QStringLiteral("12"), QStringLiteral("5"), QString()}};
    // A null stake counts as none. The reply is still a valid one, so the window opens with no
    // rows and no error is raised.
    QTest::newRow("no stake: an empty window")
        << Screen::WheelGame
        << QJsonObject{{QStringLiteral("status"), true},
                       {QStringLiteral("play_details"), QJsonArray{0, QJsonValue(), 0}}}
        << QList<Row>{};
    // The wheel has the positions 0 to 9. The eleventh entry, with 99 in it, is ignored and must
    // not produce a row for a position that does not exist.
    QTest::newRow("stakes past the board are not positions")
        << Screen::WheelGame
        << QJsonObject{{QStringLiteral("status"), true},
                       {QStringLiteral("play_details"),
                        QJsonArray{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 99}}}
        << QList<Row>{{QStringLiteral("Singles : 9"), QStringLiteral("1"), QString()}};
}

void TestInfoPages::betDetails() {
    QFETCH(Screen, game);
    QFETCH(QJsonObject, reply);
    QFETCH(QList<BetDetails::Row>, rows);
    PagesFixture f(game);
    BetDetails& details = f.pages().betDetails();
    // Asked for directly, without a list or a selected row, so the rows below depend only on this
    // reply and the game.
    details.requestBetDetails(QStringLiteral("T-1"));
    QCOMPARE(f.last(kPrintBet).field(QStringLiteral("game_id")),
             GameProfile::forScreen(game)->gameId);
    QVERIFY(!details.window().isShown());
    f.replyTo(kPrintBet, reply);
    QVERIFY(details.window().isShown());
    QCOMPARE(details.rows(), rows);
    // Nothing is printed by a look at the stakes.
    QCOMPARE(f.fakes.printer.jobs.size(), 0);
    details.closeButton().press();
    QVERIFY(!details.window().isShown());
    // Closing only hides the window; the rows stay until another request clears them.
    QCOMPARE(details.rows(), rows);
}

void TestInfoPages::betDetailsFailuresLeaveTheWindowHidden_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("why");  // on the history page's message line
    const QString error = FailureText::kError;
    QTest::newRow("refused") << QStringLiteral(R"({"status":false})") << error;
    QTest::newRow("refused with a text")
        << QStringLiteral(R"({"status":false,"msg":"Unknown ticket"})")
        << QStringLiteral("Unknown ticket");
    QTest::newRow("not JSON") << QStringLiteral("oops") << error;
    QTest::newRow("no stakes list") << QStringLiteral(R"({"status":true})") << error;
    // Each game reads only its own spelling of the key, so the horse race's list on the wheel
    // counts as no list at all.
    QTest::newRow("horse keys on the wheel")
        << QStringLiteral(R"({"status":true,"playdetails":[1,2]})") << error;
    // One unreadable stake rejects the whole reply. Showing the other rows would present an
    // incomplete ticket as complete; a null stake, in contrast, is accepted as no stake.
    QTest::newRow("a stake that is no number")
        << QStringLiteral(R"({"status":true,"play_details":[1,"x"]})") << error;
    // The empty body marks this row: the test then lets the transport fail and sends no text.
    QTest::newRow("network") << QString() << FailureText::kNetworkError;
}

void TestInfoPages::betDetailsFailuresLeaveTheWindowHidden() {
    QFETCH(QString, body);
    QFETCH(QString, why);
    PagesFixture f;
    f.openHistory();
    f.replyTo(kSummary, historyReply({Ticket{QStringLiteral("T-1")}}));
    BetDetails& details = f.pages().betDetails();
    // The selection sends the request that is about to fail; no button is needed.
    f.history().selectRow(0);
    if (body.isEmpty())
        f.fakes.transport.fail(f.lastOf(kPrintBet));
    else
        f.fakes.transport.replyText(f.lastOf(kPrintBet), body);
    QVERIFY(!details.window().isShown());
    QVERIFY(details.rows().isEmpty());
    // The window has no message line of its own in this test's view, so the reason is looked for
    // on the history page it was opened from.
    QCOMPARE(f.history().message().text(), why);
    QCOMPARE(f.history().message().tone(), MessageTone::Error);
    // Only the look at the stakes has failed, so the list that was fetched earlier must stay as it
    // is.
    QCOMPARE(f.history().rows().size(), 1);
    QCOMPARE(f.shell->currentScreen(), Screen::WheelGame);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void TestInfoPages::bettingCloseHidesThePanelAndKeepsItsLists() {
    // The two kinds of layout are both covered: the wheel hides a panel, the reel hides the page
    // itself and disarms the buttons that open it.
    for (const Screen game : {Screen::WheelGame, Screen::ReelGame}) {
        PagesFixture f(game);
        InfoPages& pages = f.pages();
        f.openHistory(f.historyView());
        f.replyTo(kSummary, historyReply({Ticket{QStringLiteral("A")}}, 1, 1, 1));
        // Betting is closed at 10 s before the end, which is what hides the pages.
        f.runTo(game, 10);
        QVERIFY(!pages.panel().isShown());
        if (game == Screen::ReelGame) {
            QVERIFY(!pages.history().page().isShown());
            QVERIFY(!pages.reelReprintButton().isArmed());
            QVERIFY(!pages.reelResultButton().isArmed());
        } else {
            QVERIFY(!pages.infoButton().isArmed());
            // The tabs still answer; claim and cancel follow betting.
            QVERIFY(pages.tabButton(Tab::Result).isArmed());
            QVERIFY(!f.operations().historyClaim().isArmed());
            QVERIFY(!f.operations().historyCancel().isArmed());
            // Reprinting changes neither credit nor bets, so it stays available when claim and
            // cancel are switched off.
            QVERIFY(f.operations().historyReprint().isArmed());
        }
        // Hidden is not cleared: the rows fetched before are still held, in contrast to leaving
        // the game or pressing the close button.
        QCOMPARE(pages.history().rows().size(), 1);
    }
}

void TestInfoPages::leavingClearsThePagesAndDropsLateReplies() {
    PagesFixture f;
    InfoPages& pages = f.pages();
    f.openHistory();
    f.replyTo(kSummary, historyReply({Ticket{QStringLiteral("A")}}, 1, 1, 1));
    pages.history().selectRow(0);
    pages.tabButton(Tab::Result).press();
    // Both requests are left open, and their indices are kept now because they are to be answered
    // only after the game has been left.
    const int draws = f.lastOf(kDraws);
    const int details = f.lastOf(kPrintBet);
    // A calendar is left open on purpose, since leaving has to close it as well.
    pages.results().date().picker().toggleDropDown();
    f.game(Screen::WheelGame).close().press();
    QCOMPARE(f.shell->currentScreen(), Screen::Lobby);
    QVERIFY(!pages.results().date().picker().isOpen());
    QVERIFY(pages.history().rows().isEmpty());
    // The selection lives in the shell and not in the page, so clearing the rows alone would leave
    // a ticket selected that no list shows.
    QVERIFY(!f.shell->selectedTicket());
    f.fakes.transport.reply(draws, drawsReply({draw(QStringLiteral("1"), 1, 1)}));
    f.fakes.transport.reply(details, QJsonObject{{QStringLiteral("status"), true},
                                                 {QStringLiteral("play_details"), QJsonArray{1}}});
    // Both late replies are well formed and would fill a list and open a window if the page still
    // accepted them.
    QVERIFY(pages.results().rows().isEmpty());
    QVERIFY(!pages.betDetails().window().isShown());

    // Entering again: a reply of the earlier visit still finds nothing to fill.
    f.toGame(Screen::WheelGame);
    f.openHistory();
    // The request of the first visit is answered once more while the second visit is under way. It
    // must be recognised as old by the request it belongs to, as the screen is the right one
    // again.
    f.fakes.transport.reply(draws, drawsReply({draw(QStringLiteral("1"), 1, 1)}));
    QVERIFY(pages.results().rows().isEmpty());
}

void TestInfoPages::closeButtonClosesPickersAndClears() {
    PagesFixture f;
    InfoPages& pages = f.pages();
    f.openHistory();
    f.replyTo(kSummary, historyReply({Ticket{QStringLiteral("A")}}, 1, 1, 1));
    // The calendar is opened on a page about to be closed, so the close button has to deal with it
    // as well as with the panel and the rows.
    pages.history().toDate().picker().toggleDropDown();
    pages.closeButton().press();
    QVERIFY(!pages.panel().isShown());
    QVERIFY(!pages.history().toDate().picker().isOpen());
    QVERIFY(pages.history().rows().isEmpty());
    // Reopened, the Info button brings GAME HISTORY whatever tab was last.
    pages.infoButton().press();
    QVERIFY(pages.panel().isShown());
    QCOMPARE(pages.currentTab(), Tab::GameHistory);
}

void TestInfoPages::oneCalendarOpenAtATime() {
    PagesFixture f;
    InfoPages& pages = f.pages();
    f.openHistory();
    DatePickerModel& from = pages.history().fromDate().picker();
    DatePickerModel& to = pages.history().toDate().picker();
    // Every step opens one calendar without closing the last one by hand, so each closing seen
    // below is caused by the opening of another.
    from.toggleDropDown();
    QVERIFY(from.isOpen());
    to.toggleDropDown();
    QVERIFY(to.isOpen());
    QVERIFY(!from.isOpen());
    // The results date belongs to the same group.
    pages.results().date().picker().toggleDropDown();
    QVERIFY(!to.isOpen());
}

void TestInfoPages::todaysTicketsOpensTheTicketList() {
    for (const Screen game : {Screen::WheelGame, Screen::ReelGame}) {
        PagesFixture f(game);
        // An old day is picked first, so the date in the request shows that opening today's
        // tickets sets the field back to the clock's day.
        f.history().fromDate().picker().pickDay(QDate(2026, 1, 1));
        f.pages().openTodaysTickets();
        QVERIFY(f.history().page().isShown());
        QCOMPARE(f.history().view(), f.historyView());
        QCOMPARE(f.last(kSummary).field(QStringLiteral("dt1")), QStringLiteral("2026-03-05"));
        // All of today's tickets are wanted and not only the unclaimed ones, so the switch is sent
        // as off on both layouts.
        QCOMPARE(f.last(kSummary).field(QStringLiteral("unclaimed")), QStringLiteral("1"));
    }
}

void TestInfoPages::horseRaceInfoButtonOpensThePanel() {
    PagesFixture f(Screen::HorseRaceGame);
    // This button belongs to the race view and not to the information pages, so the test covers
    // the connection between the two: the press must open the panel and fetch the history of this
    // very game.
    f.presentations().horseRace().infoButton().press();
    QVERIFY(f.pages().panel().isShown());
    QCOMPARE(f.pages().currentTab(), Tab::GameHistory);
    QCOMPARE(f.last(kSummary).field(QStringLiteral("game_id")), QStringLiteral("16"));
}

// Needs no window system: the pages are tested through their state alone. The moc output is
// included below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestInfoPages)
#include "tst_infopages.moc"
