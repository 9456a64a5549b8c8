/*
 * Checks tickets from their data to the print queue. The first group lays out purchased, cancel
 * and claim tickets and compares exact texts, fonts and positions, including the Code 128 bars and
 * the way a long drawing is cut. The second group drives TicketPrinter against a fake print
 * service, which records jobs and pages and can be told to refuse or fail. Layout comes before the
 * queue is touched, so bad bets must leave no job behind. Coordinates depend on each other: the
 * number of bet lines moves the barcode, and the barcode moves the footer and the ticket's bottom.
 */
#include <QJsonArray>
#include <QTest>
#include <cmath>

#include "FakePlatform.h"
#include "base/GameProfile.h"
#include "tickets/Barcode.h"
#include "tickets/TicketLayout.h"
#include "tickets/TicketPrinter.h"

using namespace velmora;
using velmora::test::FakePrintService;

// Rows hold the address of a game profile and the test dereferences it later, so the profile
// functions must return references to objects that outlive the data table.
Q_DECLARE_METATYPE(const velmora::GameProfile*)

namespace {

// A board of `count` positions with the given stakes at the given positions.
QJsonArray board(int count, const QList<std::pair<int, QJsonValue>>& stakes) {
    // Fills the array with zeros first, then overwrites single positions: board(10, {{3, 10}})
    // gives ten entries with 10 at index 3. A position must be below count, since indexing does
    // not extend the array.
    QJsonArray entries;
    for (int i = 0; i < count; ++i)
        entries.append(0);
    for (const auto& [position, stake] : stakes)
        entries[position] = stake;
    return entries;
}

// These are JSON values because the layout and print calls take the ticket's fields in that form,
// where a field may be a number, a text or absent.
const QJsonValue kId(QStringLiteral("5TKT000123"));
const QJsonValue kDraw(QStringLiteral("2026-03-05 10:22:00"));
const QJsonValue kBought(QStringLiteral("2026-03-05 10:20:31"));

// Builds a purchased ticket with usual values for whatever the caller leaves out. On failure it
// logs the fault and returns an empty drawing, so callers that go straight to textLines.first()
// must pass bets the game accepts.
Drawing purchasedOrFail(const GameProfile& game, const QJsonValue& bets,
                        const QJsonValue& total = QJsonValue(30), const QJsonValue& id = kId) {
    QString fault;
    const auto drawing =
        TicketLayout::purchased(game, QStringLiteral("operator1"), QStringLiteral("4711"), id, bets,
                                kDraw, kBought, total, &fault);
    if (!drawing)
        qWarning() << "layout failed:" << fault;
    return drawing.value_or(Drawing{});
}

// The purchased ticket's footer: the text box that is not the header or the brand.
const TextBox* footerOf(const Drawing& drawing) {
    // Iterates by reference because the address of the found box is returned. The pointer refers
    // into the drawing's own list, so the drawing must outlive it and stay unchanged.
    for (const TextBox& box : drawing.textBoxes) {
        if (box.text == QStringLiteral("**Ticket not for sale**"))
            return &box;
    }
    // Null means the drawing has no footer; check for it before using the result.
    return nullptr;
}

}  // namespace

// Qt Test runs the slots in the order declared and pairs each one with the slot of the same name
// ending in _data, once per row. Tests that print build their own service and printer, so no job
// or hook carries over to another test.
class TestTicketLayout : public QObject {
    Q_OBJECT

private slots:
    void betLinesAndBarcodePlace_data();
    void betLinesAndBarcodePlace();
    void purchasedTextsAndStyles_data();
    void purchasedTextsAndStyles();
    void totalsPrintInShortestForm_data();
    void totalsPrintInShortestForm();
    void unreadableBetsAbandonTheLayout_data();
    void unreadableBetsAbandonTheLayout();
    void operationTickets_data();
    void operationTickets();
    void barcodeBars_data();
    void barcodeBars();
    void idOutsidePrintableAsciiGetsNoBars_data();
    void idOutsidePrintableAsciiGetsNoBars();
    void boundsCountTextBoxesWhole();

    void pagesCoverTheDrawingAtWholePageHeights_data();
    void pagesCoverTheDrawingAtWholePageHeights();
    void sliceHoldsOnlyWhatReachesIntoIt_data();
    void sliceHoldsOnlyWhatReachesIntoIt();
    void jobStartedHookRunsOnceBeforePages();
    void noJobPrintsNothing();
    void stoppedOrRefusingQueueGetsNoJob_data();
    void stoppedOrRefusingQueueGetsNoJob();
    void badBetsNeverStartAJob();
    void failedPageOrSendIsReported_data();
    void failedPageOrSendIsReported();
    void operationTicketsPrint();
};

void TestTicketLayout::betLinesAndBarcodePlace_data() {
    QTest::addColumn<const GameProfile*>("game");
    QTest::addColumn<QJsonArray>("bets");
    QTest::addColumn<QStringList>("betLines");
    QTest::addColumn<qreal>("barcodeTop");

    // With one bet line there are nine body lines, the last on baseline 45 + 8 * 10 = 125, and the
    // barcode starts one pitch lower at 135. Each further bet line moves it down by 10.
    QTest::newRow("wheel, one bet: one item on one line")
        << &GameProfile::wheel() << board(10, {{3, 10}}) << QStringList{QStringLiteral("\t3\t10")}
        << qreal(135);
    QTest::newRow("wheel, 10 on 3 and 20 on 7 share a line")
        << &GameProfile::wheel() << board(10, {{3, 10}, {7, 20}})
        << QStringList{QStringLiteral("\t3\t10\t7\t20")} << qreal(135);
    // Stakes 1 to 10 on items 0 to 9 keep item and stake different in each pair, so swapped
    // columns would show. Five bet lines put the last baseline at 165 and the barcode at 175.
    QJsonArray allTen;
    for (int i = 0; i < 10; ++i)
        allTen.append(i + 1);
    QTest::newRow("wheel, all ten numbers: five full lines")
        << &GameProfile::wheel() << allTen
        << QStringList{QStringLiteral("\t0\t1\t1\t2"), QStringLiteral("\t2\t3\t3\t4"),
                       QStringLiteral("\t4\t5\t5\t6"), QStringLiteral("\t6\t7\t7\t8"),
                       QStringLiteral("\t8\t9\t9\t10")}
        << qreal(175);
    // A stake is judged by its value, not its form: "0" and "0.00" count as no bet, and "2.50"
    // prints as 2.5.
    QTest::newRow("wheel, zeros as text are skipped")
        << &GameProfile::wheel() << QJsonArray{QStringLiteral("0"),
                                               0,
                                               QStringLiteral("5"),
                                               QStringLiteral("0.00"),
                                               0,
                                               0,
                                               0,
                                               0,
                                               0,
                                               QStringLiteral("2.50")}
        << QStringList{QStringLiteral("\t2\t5\t9\t2.5")} << qreal(135);
    // Three bets need two lines, and the second holds a single pair with no trailing tabs.
    QTest::newRow("wheel, three bets: the odd one on a line of its own")
        << &GameProfile::wheel() << board(10, {{0, 1}, {5, 2}, {9, 7.5}})
        << QStringList{QStringLiteral("\t0\t1\t5\t2"), QStringLiteral("\t9\t7.5")} << qreal(145);
    // An empty board is not an error. The eight heading lines remain, so the barcode follows the
    // baseline at 115 and starts at 125.
    QTest::newRow("wheel, no bet: only the column heads")
        << &GameProfile::wheel() << board(10, {}) << QStringList{} << qreal(125);
    // The first array entry prints as horse 1 and the twelfth as 12, whereas the wheel prints the
    // index itself, starting at 0.
    QTest::newRow("horse race, horses numbered from 1")
        << &GameProfile::horseRace() << board(12, {{0, 4}, {11, 6}})
        << QStringList{QStringLiteral("\t1\t4\t12\t6")} << qreal(135);
    // Texts are read as numbers with surrounding blanks ignored, so "5.00" prints as 5 and " 12.5
    // " as 12.5.
    QTest::newRow("reel, pictures numbered from 1, numeric texts")
        << &GameProfile::reel()
        << board(12, {{1, QStringLiteral("5.00")}, {2, 5}, {10, QStringLiteral(" 12.5 ")}})
        << QStringList{QStringLiteral("\t2\t5\t3\t5"), QStringLiteral("\t11\t12.5")} << qreal(145);
    // A list shorter than the board is accepted; one with a stake beyond the board is refused, as
    // the unreadable-bets table shows.
    QTest::newRow("reel, a short list reads the rest as no stake")
        << &GameProfile::reel() << QJsonArray{0, 20} << QStringList{QStringLiteral("\t2\t20")}
        << qreal(135);
    QTest::newRow("horse race, null stakes are no stakes")
        << &GameProfile::horseRace() << QJsonArray{QJsonValue(), 3, QJsonValue()}
        << QStringList{QStringLiteral("\t2\t3")} << qreal(135);
}

void TestTicketLayout::betLinesAndBarcodePlace() {
    QFETCH(const GameProfile*, game);
    QFETCH(QJsonArray, bets);
    QFETCH(QStringList, betLines);
    QFETCH(qreal, barcodeTop);

    const Drawing drawing = purchasedOrFail(*game, bets);
    QCOMPARE(drawing.textLines.size(), 1);
    const TextLines& body = drawing.textLines.first();
    // Exactly L = 8 + ceil(n / 2) lines: no empty line after the last bet line.
    QCOMPARE(body.lines.size(), 8 + betLines.size());
    // The first eight lines are the ticket's headings, so bet lines start at index 8.
    QCOMPARE(body.lines.mid(8), betLines);
    QCOMPARE(body.lines.at(7), QStringLiteral(" Item\tPoint\tItem\tPoint"));
    QCOMPARE(body.origin, QPointF(15, 45));
    QCOMPARE(body.pitch, qreal(10));
    // A full bet line holds four tabs, one for each stop: item, stake, item, stake.
    QCOMPARE(body.tabStops, (QList<qreal>{1, 31, 61, 91}));

    // Without this check an empty bar list would pass the loop below untested.
    QVERIFY(!drawing.bars.isEmpty());
    for (const QRectF& bar : drawing.bars) {
        QCOMPARE(bar.top(), barcodeTop);
        QCOMPARE(bar.height(), qreal(25));
    }
    QCOMPARE(drawing.bars.first().left(), qreal(13));
    // One line pitch below the last body baseline.
    QCOMPARE(barcodeTop, body.baseline(int(body.lines.size()) - 1) + 10);

    const TextBox* footer = footerOf(drawing);
    QVERIFY(footer);
    // The footer starts 30 below the barcode's top, which leaves 5 points under bars 25 high. For
    // a one-bet ticket that is 135 + 30 = 165.
    QCOMPARE(footer->box, QRectF(15, barcodeTop + 30, 120, 100));
}

void TestTicketLayout::purchasedTextsAndStyles_data() {
    QTest::addColumn<const GameProfile*>("game");
    QTest::addColumn<QString>("gameLine");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("brand");
    QTest::addColumn<PrintFont>("headerFont");
    QTest::addColumn<PrintFont>("brandFont");
    QTest::addColumn<PrintFont>("bodyFont");

    const QString arial = QStringLiteral("Arial");
    const QString calibri = QStringLiteral("Calibri");
    // The trailing blanks in the game line and the brand belong to the expected text and are
    // compared exactly. The brand's spelling also differs between games, so these strings cannot
    // be merged.
    QTest::newRow("wheel") << &GameProfile::wheel() << QStringLiteral("Game Name : ROTAVO PRO ")
                           << QStringLiteral("For Amusement Only") << QStringLiteral("VELMORA ")
                           << PrintFont{arial, 7, false} << PrintFont{arial, 12, true}
                           << PrintFont{arial, 8, false};
    QTest::newRow("horse race") << &GameProfile::horseRace()
                                << QStringLiteral("Game Name : HORSERACE ")
                                << QStringLiteral("For Amusement Only")
                                << QStringLiteral("Velmora ") << PrintFont{arial, 7, false}
                                << PrintFont{arial, 12, true} << PrintFont{arial, 8, false};
    QTest::newRow("reel") << &GameProfile::reel() << QStringLiteral("Game Name : VANTOLI ")
                          << QStringLiteral("For Amusement Only,No Real Money!")
                          << QStringLiteral("VELMORA ") << PrintFont{calibri, 6, false}
                          << PrintFont{calibri, 12, true} << PrintFont{calibri, 8, false};
}

void TestTicketLayout::purchasedTextsAndStyles() {
    QFETCH(const GameProfile*, game);
    QFETCH(QString, gameLine);
    QFETCH(QString, header);
    QFETCH(QString, brand);
    QFETCH(PrintFont, headerFont);
    QFETCH(PrintFont, brandFont);
    QFETCH(PrintFont, bodyFont);

    const Drawing drawing = purchasedOrFail(*game, board(game->positionCount, {{1, 30}}));
    // The labels are padded with blanks to bring the colons under each other. The heading of the
    // bet columns is the eighth line, right before the bets.
    const QStringList expected{
        gameLine,
        QStringLiteral(" User        : operator1"),
        QStringLiteral(" Game ID     : 4711"),
        QStringLiteral(" Ticket ID   : 5TKT000123"),
        QStringLiteral(" Draw Time   : 2026-03-05 10:22:00"),
        QStringLiteral(" Ticket Time : 2026-03-05 10:20:31"),
        QStringLiteral(" Total Point : 30"),
        QStringLiteral(" Item\tPoint\tItem\tPoint"),
    };
    QCOMPARE(drawing.textLines.first().lines.mid(0, 8), expected);
    QCOMPARE(drawing.textLines.first().font, bodyFont);

    // The boxes are read by index below, so their order counts: header, then brand, then footer.
    QCOMPARE(drawing.textBoxes.size(), 3);
    QCOMPARE(drawing.textBoxes.at(0).text, header);
    QCOMPARE(drawing.textBoxes.at(0).box, QRectF(25, 10, 100, 100));
    QCOMPARE(drawing.textBoxes.at(0).font, headerFont);
    QCOMPARE(drawing.textBoxes.at(1).text, brand);
    QCOMPARE(drawing.textBoxes.at(1).box, QRectF(25, 20, 100, 100));
    QCOMPARE(drawing.textBoxes.at(1).font, brandFont);
    QCOMPARE(footerOf(drawing)->font, headerFont);  // the footer shares the header's style
}

void TestTicketLayout::totalsPrintInShortestForm_data() {
    QTest::addColumn<QJsonValue>("total");
    QTest::addColumn<QString>("printed");

    QTest::newRow("150.00 as a number") << QJsonValue(150.00) << QStringLiteral("150");
    // A total must print the same whether it arrives as a number or as a text.
    QTest::newRow("150.00 as a text")
        << QJsonValue(QStringLiteral("150.00")) << QStringLiteral("150");
    QTest::newRow("7.50 as a text") << QJsonValue(QStringLiteral("7.50")) << QStringLiteral("7.5");
    // A text that is no number is passed through unchanged, unlike a stake of that kind, which
    // abandons the whole ticket.
    QTest::newRow("not a number prints as received")
        << QJsonValue(QStringLiteral("n/a")) << QStringLiteral("n/a");
    // Undefined is what QJsonObject yields for an absent key; the label then stands alone with
    // nothing after it.
    QTest::newRow("missing prints empty") << QJsonValue(QJsonValue::Undefined) << QString();
}

void TestTicketLayout::totalsPrintInShortestForm() {
    QFETCH(QJsonValue, total);
    QFETCH(QString, printed);
    const Drawing drawing = purchasedOrFail(GameProfile::wheel(), board(10, {{3, 10}}), total);
    // The total is printed as given and not added up from the bets: the board holds 10 while the
    // rows pass other totals. Its line is the seventh, at index 6.
    QCOMPARE(drawing.textLines.first().lines.at(6), QStringLiteral(" Total Point : ") + printed);
}

void TestTicketLayout::unreadableBetsAbandonTheLayout_data() {
    QTest::addColumn<QJsonValue>("bets");
    QTest::newRow("no bet list") << QJsonValue(QJsonValue::Undefined);
    // The text looks like a list but is still a string, and the layout must not parse it.
    QTest::newRow("bets as a text") << QJsonValue(QStringLiteral("[0,10,0]"));
    QTest::newRow("bets as an object") << QJsonValue(QJsonObject{{QStringLiteral("3"), 10}});
    QTest::newRow("a stake that is no number")
        << QJsonValue(QJsonArray{0, QStringLiteral("ten"), 0});
    QTest::newRow("a stake that is a list") << QJsonValue(QJsonArray{0, QJsonArray{10}, 0});
    // The wheel has ten positions, so the stake at index 10 belongs to no item. Dropping it
    // silently would print a ticket that lacks a bet.
    QTest::newRow("more stakes than the board has") << QJsonValue(board(11, {{10, 5}}));
}

void TestTicketLayout::unreadableBetsAbandonTheLayout() {
    QFETCH(QJsonValue, bets);
    QString fault;
    const auto drawing =
        TicketLayout::purchased(GameProfile::wheel(), QStringLiteral("u"), QStringLiteral("1"), kId,
                                bets, kDraw, kBought, QJsonValue(10), &fault);
    // A refused layout gives both signs: no drawing, and a fault text the caller can show or log.
    QVERIFY(!drawing);
    QVERIFY(!fault.isEmpty());
}

void TestTicketLayout::operationTickets_data() {
    QTest::addColumn<const GameProfile*>("game");
    QTest::addColumn<bool>("claim");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("brand");
    QTest::addColumn<PrintFont>("brandFont");
    QTest::addColumn<PrintFont>("bodyFont");

    const PrintFont arial8{QStringLiteral("Arial"), 8, false};
    const PrintFont calibri8{QStringLiteral("Calibri"), 8, false};
    // Only the game line differs between the cancel tickets of the three games. The uneven blanks
    // and colons are expected output, so tidying them here would break the comparison.
    const auto cancelLines = [](const QString& gameLine) {
        return QStringList{
            QStringLiteral("    CANCEL TICKET "),  QStringLiteral("%1").arg(gameLine),
            QStringLiteral(" PLAYER NAME : op"),   QStringLiteral(" GAME ID : 812"),
            QStringLiteral(" TICKET ID : T-9"),    QStringLiteral(" DRAW TIME : 10:22"),
            QStringLiteral(" Total Point : 150"),  QStringLiteral(" Cancel Time :"),
            QStringLiteral("2026-03-05 10:21:02"),
        };
    };
    // A claim ticket has ten lines against nine for a cancel ticket, and its time line starts with
    // a blank that the cancel ticket's lacks.
    const auto claimLines = [](const QString& gameLine) {
        return QStringList{
            QStringLiteral("    CLAIM TICKET "), gameLine,
            QStringLiteral(" PLAYER NAME : op"), QStringLiteral(" GAME ID : 812"),
            QStringLiteral(" TICKET ID : T-9"),  QStringLiteral(" DRAW TIME:10:22"),
            QStringLiteral(" PLAY POINTS:40"),   QStringLiteral(" CLAIM POINTS :360.5"),
            QStringLiteral(" Claim Time: "),     QStringLiteral(" 2026-03-05 10:21:02"),
        };
    };
    // The game line has no trailing blank here, while the claim ticket of the same game has one.
    QTest::newRow("wheel cancel") << &GameProfile::wheel() << false
                                  << cancelLines(QStringLiteral("GAME NAME : ROTAVO PRO"))
                                  << QStringLiteral("For Amusement Only")
                                  << QStringLiteral("VELMORA")
                                  << PrintFont{QStringLiteral("Arial"), 9, true} << arial8;
    QTest::newRow("horse race cancel")
        << &GameProfile::horseRace() << false
        << cancelLines(QStringLiteral("GAME NAME : HORSE RACE "))
        << QStringLiteral("For Amusement Only") << QStringLiteral("Velmora")
        << PrintFont{QStringLiteral("Arial"), 9, true} << arial8;
    QTest::newRow("reel cancel") << &GameProfile::reel() << false
                                 << cancelLines(QStringLiteral("GAME NAME : VANTOLI "))
                                 << QStringLiteral("For Amusement Only,No Real Money!")
                                 << QStringLiteral("VELMORA")
                                 << PrintFont{QStringLiteral("Calibri"), 12, true} << calibri8;
    QTest::newRow("wheel claim") << &GameProfile::wheel() << true
                                 << claimLines(QStringLiteral("GAME NAME : ROTAVO PRO "))
                                 << QStringLiteral("For Amusement Only")
                                 << QStringLiteral("VELMORA")
                                 << PrintFont{QStringLiteral("Arial"), 9, true} << arial8;
    QTest::newRow("horse race claim")
        << &GameProfile::horseRace() << true
        << claimLines(QStringLiteral("GAME NAME : HORSE RACE "))
        << QStringLiteral("For Amusement Only") << QStringLiteral("Velmora")
        << PrintFont{QStringLiteral("Arial"), 9, true} << arial8;
    QTest::newRow("reel claim: game line with two trailing blanks")
        << &GameProfile::reel() << true << claimLines(QStringLiteral("GAME NAME : VANTOLI  "))
        << QStringLiteral("For Amusement Only,No Real Money!") << QStringLiteral("VELMORA")
        << PrintFont{QStringLiteral("Calibri"), 12, true} << calibri8;
}

void TestTicketLayout::operationTickets() {
    QFETCH(const GameProfile*, game);
    QFETCH(bool, claim);
    QFETCH(QStringList, lines);
    QFETCH(QString, header);
    QFETCH(QString, brand);
    QFETCH(PrintFont, brandFont);
    QFETCH(PrintFont, bodyFont);

    const QString user = QStringLiteral("op");
    const QJsonValue id(QStringLiteral("T-9"));
    const QJsonValue draw(QStringLiteral("10:22"));
    const QJsonValue when(QStringLiteral("2026-03-05 10:21:02"));
    // The two calls order their arguments differently: the claim takes the points won right after
    // the id. Numbers and texts are mixed on purpose of coverage: the game id is the number 812 in
    // one and a text in the other, "360.50" must print as 360.5, and 40.0 as 40.
    const Drawing drawing =
        claim ? TicketLayout::claim(*game, user, id, QJsonValue(QStringLiteral("360.50")), draw,
                                    when, QJsonValue(812), QJsonValue(40.0))
              : TicketLayout::cancel(*game, user, id, draw, when, QJsonValue(150.00),
                                     QJsonValue(QStringLiteral("812")));
    QCOMPARE(drawing.textLines.size(), 1);
    QCOMPARE(drawing.textLines.first().lines, lines);
    // The body starts at x 20, against 15 on a purchased ticket.
    QCOMPARE(drawing.textLines.first().origin, QPointF(20, 45));
    QCOMPARE(drawing.textLines.first().font, bodyFont);
    QVERIFY(drawing.bars.isEmpty());
    QCOMPARE(drawing.textBoxes.size(), 2);  // no footer
    QCOMPARE(drawing.textBoxes.at(0).text, header);
    // Only the corner is compared, so the width and height of these boxes are left open.
    QCOMPARE(drawing.textBoxes.at(0).box.topLeft(), QPointF(20, 10));
    QCOMPARE(drawing.textBoxes.at(1).text, brand);
    QCOMPARE(drawing.textBoxes.at(1).box.topLeft(), QPointF(20, 20));
    QCOMPARE(drawing.textBoxes.at(1).font, brandFont);
}

void TestTicketLayout::barcodeBars_data() {
    QTest::addColumn<QString>("id");
    QTest::newRow("letters and digits") << QStringLiteral("5TKT000123");
    // The checks below hold whichever code set encodes the digits, since symbols have the same
    // width and number of bars in each set.
    QTest::newRow("digits only") << QStringLiteral("20260305102031");
    QTest::newRow("one character") << QStringLiteral("A");
    // Blank is code 32 and tilde 126, the first and last printable ASCII characters; blanks at the
    // ends of an id must not be lost either.
    QTest::newRow("blank and tilde, the ends of the range") << QStringLiteral(" a~b ");
    QTest::newRow("lower case and punctuation") << QStringLiteral("tk-9/x.{}");
}

void TestTicketLayout::barcodeBars() {
    QFETCH(QString, id);
    const QList<QRectF> bars = Code128::bars(id, QPointF(13, 135), 25);
    QVERIFY(!bars.isEmpty());
    QCOMPARE(bars.first().left(), qreal(13));  // no quiet zone
    // Starts at the drawing origin, so the first bar passes the same overlap check as the others.
    qreal previousRight = 13;
    for (const QRectF& bar : bars) {
        QVERIFY2(bar.width() >= 1 && bar.width() <= 4, "a Code 128 bar is 1 to 4 modules");
        // One module is one unit wide, so a fractional width would mean the bars were scaled.
        QCOMPARE(bar.width(), std::round(bar.width()));
        QVERIFY(bar.left() >= previousRight);  // bars never overlap
        QCOMPARE(bar.top(), qreal(135));
        QCOMPARE(bar.height(), qreal(25));
        previousRight = bar.right();
    }
    // Symbols of 11 modules each and a stop pattern of 13 ending in a bar: the symbol's width.
    const int modules = int(std::lround(bars.last().right() - 13));
    // For the id "A" there is a start symbol, the character and a check symbol: 3 * 11 + 13 = 46
    // modules, and 46 % 11 is 2.
    QCOMPARE(modules % 11, 2);
    // Three bars in each symbol and four in the stop pattern.
    QCOMPARE((bars.size() - 4) % 3, 0);
}

void TestTicketLayout::idOutsidePrintableAsciiGetsNoBars_data() {
    QTest::addColumn<QString>("id");
    QTest::newRow("accented letter") << QStringLiteral("TKT-\u00e9");
    QTest::newRow("tab") << QStringLiteral("TKT\t1");
    // Code 127 comes directly after the tilde, so this row guards the upper limit of the range.
    QTest::newRow("delete") << QStringLiteral("TKT\u007f");
    QTest::newRow("euro sign") << QStringLiteral("\u20ac100");
    QTest::newRow("empty") << QString();
}

void TestTicketLayout::idOutsidePrintableAsciiGetsNoBars() {
    QFETCH(QString, id);
    QVERIFY(Code128::bars(id, QPointF(13, 135), 25).isEmpty());
    const Drawing drawing =
        purchasedOrFail(GameProfile::wheel(), board(10, {{3, 10}}), QJsonValue(10), id);
    // An id that cannot be encoded costs the ticket its bars only. The id still prints as text on
    // the fourth line and the footer is still placed.
    QVERIFY(drawing.bars.isEmpty());
    QCOMPARE(drawing.textLines.first().lines.at(3), QStringLiteral(" Ticket ID   : ") + id);
    QVERIFY(footerOf(drawing));

    FakePrintService service;
    TicketPrinter printer(service);
    const PrintOutcome outcome =
        printer.printPurchasedTicket(GameProfile::wheel(), QStringLiteral("op"), 1, id,
                                     board(10, {{3, 10}}), kDraw, kBought, QJsonValue(10));
    // Printing must succeed as well: an absent barcode is not reported as a failed ticket.
    QVERIFY(outcome.printed);
    QCOMPARE(service.sentJobs(), 1);
}

void TestTicketLayout::boundsCountTextBoxesWhole() {
    const Drawing drawing = purchasedOrFail(GameProfile::wheel(), board(10, {{3, 10}}));
    // From the header note at 10 down to the bottom of the footer box (165 + 100).
    QCOMPARE(drawing.bounds().top(), qreal(10));
    // A text box counts with its full height, however little text it holds: the footer box from
    // 165 reaches 265. The height is 265 - 10 = 255, since the blank strip above the header is not
    // included.
    QCOMPARE(drawing.bottom(), qreal(265));
    QCOMPARE(drawing.height(), qreal(255));
    // An empty drawing has to give zero rather than a value computed from no items.
    QCOMPARE(Drawing{}.height(), qreal(0));
}

void TestTicketLayout::pagesCoverTheDrawingAtWholePageHeights_data() {
    QTest::addColumn<qreal>("pageHeight");
    QTest::addColumn<QList<qreal>>("tops");

    // The one-bet wheel ticket reaches down to 265 points.
    QTest::newRow("long page: the whole ticket on one") << qreal(800) << QList<qreal>{0};
    QTest::newRow("page exactly as long as the ticket") << qreal(265) << QList<qreal>{0};
    // Pages are counted from 0 down to the bottom at 265, not from the drawing's top. Its height
    // of 255 would fit on 264 points, but the last point still needs a second page.
    QTest::newRow("a point short: two pages") << qreal(264) << QList<qreal>{0, 264};
    // Three times 265 / 3 may miss 265 by a rounding error; that remainder must not add a fourth,
    // empty page.
    QTest::newRow("a third of the ticket: three pages")
        << qreal(265.0 / 3) << QList<qreal>{0, 265.0 / 3, 2 * 265.0 / 3};
    // Five pages reach 250, and the sixth takes the remaining 15 points.
    QTest::newRow("short page: six pages") << qreal(50) << QList<qreal>{0, 50, 100, 150, 200, 250};
}

void TestTicketLayout::pagesCoverTheDrawingAtWholePageHeights() {
    QFETCH(qreal, pageHeight);
    QFETCH(QList<qreal>, tops);

    FakePrintService service;
    service.pageSize = QSizeF(226, pageHeight);
    TicketPrinter printer(service);
    const PrintOutcome outcome =
        printer.printPurchasedTicket(GameProfile::wheel(), QStringLiteral("op"), 1, kId,
                                     board(10, {{3, 10}}), kDraw, kBought, QJsonValue(10));
    QVERIFY(outcome.printed);
    QCOMPARE(outcome.notice, QString());
    QCOMPARE(service.jobs.size(), 1);
    const auto& job = service.lastJob();
    QVERIFY(job.sent);
    QVERIFY(job.released);
    QList<qreal> printedTops;
    for (const auto& page : job.pages)
        printedTops.append(page.top);
    // Comparing the counts first keeps at(k) in range in the loop that follows.
    QCOMPARE(printedTops.size(), tops.size());
    // qFuzzyCompare works relative to the size of its arguments and is unsuitable when one is 0,
    // as the first page's top is, so 1 is added to both sides.
    for (qsizetype k = 0; k < tops.size(); ++k)
        QVERIFY2(qFuzzyCompare(1 + printedTops.at(k), 1 + tops.at(k)),
                 qPrintable(QString::number(k)));
    // On pages 50 high the bars at 135 lie below the first page, yet its recorded drawing must
    // hold them all. So the printer hands over the whole drawing with a page top, not a piece cut
    // to the page.
    QCOMPARE(job.pages.first().drawing.bars.size(),
             Code128::bars(kId.toString(), QPointF(13, 135), 25).size());
}

void TestTicketLayout::sliceHoldsOnlyWhatReachesIntoIt_data() {
    // A one-bet wheel ticket: header box 10-110, brand 20-120, nine body lines on baselines
    // 45-125, bars 135-160, footer box 165-265.
    QTest::addColumn<qreal>("top");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<int>("boxes");
    // Counts non-empty lines, because a slice keeps blanked lines in its list.
    QTest::addColumn<int>("bodyLines");  // lines left with text
    QTest::addColumn<bool>("bars");
    // Ends at 160, so the footer box starting at 165 is left out while the bars ending at 160 are
    // in.
    QTest::newRow("first page, cut at the bars' foot") << 0.0 << 160.0 << 2 << 9 << true;
    // Bars that end exactly where the slice begins do not reach into it; otherwise they would
    // appear on both pages.
    QTest::newRow("second page starts at the bars' foot") << 160.0 << 160.0 << 1 << 0 << false;
    // The slice covers 135 to 270. The header and brand boxes end at 110 and 120 and the last
    // baseline is 125, so only the footer and the bars remain.
    QTest::newRow("second page starts at the bars' top") << 135.0 << 135.0 << 1 << 0 << true;
    // The slice covers 100 to 200 and touches all three boxes. The baselines at 105, 115 and 125
    // lie inside it, which leaves three lines with text.
    QTest::newRow("a cut through the body") << 100.0 << 100.0 << 3 << 3 << true;
    QTest::newRow("below everything") << 400.0 << 100.0 << 0 << 0 << false;
}

void TestTicketLayout::sliceHoldsOnlyWhatReachesIntoIt() {
    QFETCH(qreal, top);
    QFETCH(qreal, height);
    QFETCH(int, boxes);
    QFETCH(int, bodyLines);
    QFETCH(bool, bars);
    const auto ticket =
        TicketLayout::purchased(GameProfile::wheel(), QStringLiteral("op"), QStringLiteral("1"),
                                kId, board(10, {{3, 10}}), kDraw, kBought, QJsonValue(10));
    QVERIFY(ticket);
    const Drawing part = ticket->slice(top, height);
    QCOMPARE(part.textBoxes.size(), boxes);
    int withText = 0;
    for (const TextLines& block : part.textLines) {
        // Lines outside the slice are emptied, not removed: a baseline follows from the line's
        // index, so removing one would move up those after it.
        QCOMPARE(block.lines.size(), ticket->textLines.first().lines.size());  // baselines kept
        for (const QString& line : block.lines)
            withText += !line.isEmpty();
    }
    QCOMPARE(withText, bodyLines);
    QCOMPARE(part.bars.isEmpty(), !bars);
    // Equality with the ticket's own bars also shows that a slice keeps the drawing's coordinates
    // and does not shift them to its top.
    if (bars)
        QCOMPARE(part.bars, ticket->bars);
}

void TestTicketLayout::jobStartedHookRunsOnceBeforePages() {
    FakePrintService service;
    // The ticket reaches 265 points, so pages of 100 start at 0, 100 and 200.
    service.pageSize = QSizeF(226, 100);  // several pages
    TicketPrinter printer(service);
    QList<qsizetype> pagesWhenCalled;
    // The hook notes how many pages exist when it is called. A failed check inside it leaves only
    // the lambda, but then nothing is appended and the comparison after printing fails too.
    printer.setJobStartedHook([&] {
        QCOMPARE(service.jobs.size(), 1);
        pagesWhenCalled.append(service.jobs.last().pages.size());
    });
    QVERIFY(printer
                .printPurchasedTicket(GameProfile::horseRace(), QStringLiteral("op"), 1, kId,
                                      board(12, {{3, 10}}), kDraw, kBought, QJsonValue(10))
                .printed);
    // One entry proves a single call, and its value 0 proves that the call came before the first
    // page.
    QCOMPARE(pagesWhenCalled, QList<qsizetype>{0});
    QCOMPARE(service.lastJob().pages.size(), 3);
}

void TestTicketLayout::noJobPrintsNothing() {
    FakePrintService service;
    service.refuseJobs = true;
    // With the state None the printer does not give up in advance. It tries to start a job and
    // reports the printer as not available once that is refused, hence the one start attempt
    // expected below.
    service.status = {PrintQueueStatus::State::None, QStringLiteral("(default printer)")};
    TicketPrinter printer(service);
    int hookCalls = 0;
    printer.setJobStartedHook([&] { ++hookCalls; });
    const PrintOutcome outcome =
        printer.printCancelTicket(GameProfile::reel(), QStringLiteral("op"), kId, kDraw, kBought,
                                  QJsonValue(5), QJsonValue(3));
    QVERIFY(!outcome.printed);
    QCOMPARE(outcome.notice, QStringLiteral("Printer not available"));
    // The hook belongs to a job that really started, so a refused start must not call it.
    QCOMPARE(hookCalls, 0);
    QCOMPARE(service.startAttempts, 1);
    QVERIFY(service.jobs.isEmpty());
}

void TestTicketLayout::stoppedOrRefusingQueueGetsNoJob_data() {
    // The state travels as an int, which needs no meta-type declaration for the enum, and is cast
    // back where the service is set up.
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("notice");
    QTest::newRow("stopped") << int(PrintQueueStatus::State::Stopped)
                             << QStringLiteral("Printer paused: ticket not printed");
    QTest::newRow("not accepting jobs")
        << int(PrintQueueStatus::State::Refusing)
        << QStringLiteral("Printer refuses jobs: ticket not printed");
}

void TestTicketLayout::stoppedOrRefusingQueueGetsNoJob() {
    QFETCH(int, state);
    QFETCH(QString, notice);
    FakePrintService service;
    service.status = {PrintQueueStatus::State(state), QStringLiteral("Receipt")};
    TicketPrinter printer(service);
    int hookCalls = 0;
    printer.setJobStartedHook([&] { ++hookCalls; });
    const PrintOutcome outcome =
        printer.printClaimTicket(GameProfile::wheel(), QStringLiteral("op"), kId, QJsonValue(90),
                                 kDraw, kBought, QJsonValue(3), QJsonValue(10));
    QVERIFY(!outcome.printed);
    QCOMPARE(outcome.notice, notice);
    // The outcome also carries the queue state it was based on, so a caller need not work it out
    // from the notice.
    QCOMPARE(int(outcome.queue), state);
    QCOMPARE(hookCalls, 0);
    // The queue is judged before a job is started, in contrast to the state None, where one
    // attempt is made.
    QCOMPARE(service.startAttempts, 0);
}

void TestTicketLayout::badBetsNeverStartAJob() {
    FakePrintService service;
    TicketPrinter printer(service);
    int hookCalls = 0;
    printer.setJobStartedHook([&] { ++hookCalls; });
    const PrintOutcome outcome = printer.printPurchasedTicket(
        GameProfile::wheel(), QStringLiteral("op"), 1, kId, QJsonValue(QStringLiteral("oops")),
        kDraw, kBought, QJsonValue(10));
    QVERIFY(!outcome.printed);
    QVERIFY(!outcome.notice.isEmpty());
    // The layout is made before the service is asked for a job, so unreadable bets cannot leave an
    // empty job in the queue.
    QCOMPARE(service.startAttempts, 0);
    QCOMPARE(hookCalls, 0);
}

void TestTicketLayout::failedPageOrSendIsReported_data() {
    QTest::addColumn<bool>("failPages");
    QTest::addColumn<bool>("failSend");
    QTest::newRow("page refused") << true << false;
    QTest::newRow("send failed") << false << true;
}

void TestTicketLayout::failedPageOrSendIsReported() {
    QFETCH(bool, failPages);
    QFETCH(bool, failSend);
    FakePrintService service;
    // The first row fails while pages are being printed, the second only when the finished job is
    // sent. Both must end in the same notice.
    service.failPages = failPages;
    service.failSend = failSend;
    TicketPrinter printer(service);
    const PrintOutcome outcome =
        printer.printPurchasedTicket(GameProfile::wheel(), QStringLiteral("op"), 1, kId,
                                     board(10, {{3, 10}}), kDraw, kBought, QJsonValue(10));
    QVERIFY(!outcome.printed);
    QCOMPARE(outcome.notice, TicketPrinter::failedNotice());
    QCOMPARE(service.jobs.size(), 1);
    QVERIFY(!service.lastJob().sent);
    // A started job has to be released even when it fails, or it would stay open in the service.
    QVERIFY(service.lastJob().released);
}

void TestTicketLayout::operationTicketsPrint() {
    FakePrintService service;
    TicketPrinter printer(service);
    QVERIFY(printer
                .printCancelTicket(GameProfile::horseRace(), QStringLiteral("op"), kId, kDraw,
                                   kBought, QJsonValue(5), QJsonValue(3))
                .printed);
    QVERIFY(printer
                .printClaimTicket(GameProfile::reel(), QStringLiteral("op"), kId, QJsonValue(9),
                                  kDraw, kBought, QJsonValue(3), QJsonValue(1))
                .printed);
    // Two calls on one printer give two separate jobs, so nothing of the first ticket may hold up
    // or join the second.
    QCOMPARE(service.sentJobs(), 2);
    QCOMPARE(service.jobs.at(0).pages.size(), 1);
    // Jobs are recorded in the order printed; the first body line tells the two kinds of ticket
    // apart.
    QCOMPARE(service.jobs.at(0).pages.first().drawing.textLines.first().lines.first(),
             QStringLiteral("    CANCEL TICKET "));
    QCOMPARE(service.jobs.at(1).pages.first().drawing.textLines.first().lines.first(),
             QStringLiteral("    CLAIM TICKET "));
}

// Starts a QCoreApplication only, so these tests must not come to depend on classes that need a
// GUI application.
QTEST_GUILESS_MAIN(TestTicketLayout)
#include "tst_ticketlayout.moc"
