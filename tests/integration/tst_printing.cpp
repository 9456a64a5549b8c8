/*
 * Prints tickets and reports through TicketPrinter and QtPrintService, then reads the resulting
 * PDF back with command-line tools to check text, positions in points and the barcode. Two routes
 * are covered: a service given a folder writes PDF files there, and a service given no folder
 * hands its job to a CUPS queue. Helpers run the tools and turn their output into plain values, so
 * a tool that fails shows up as a failed comparison in the calling test. The folder cases share
 * one temporary directory and use separate paths in it. They have to run before the CUPS cases,
 * because one of them checks that the CUPS library is not yet in the process.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "CupsTestQueue.h"
#include "FakeScheduler.h"
#include "base/GameProfile.h"
#include "platform/qt/QtPrintService.h"
#include "tickets/PrinterNotice.h"
#include "tickets/ReportLayout.h"
#include "tickets/TicketPrinter.h"

using namespace velmora;

// Lets the pointer be a test data column, since QTest stores column values by meta type. The macro
// specialises a Qt template, so it stands at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(const velmora::GameProfile*)

namespace {

// Whether the CUPS client library is mapped into this process.
bool printingSystemLoaded() {
    // Linux lists a process's mapped files here with their full paths. The leading slash and the
    // ".so" keep the match to the client library itself: a path ending in "/libcups.so.2" counts,
    // one ending in "/libcupsimage.so.2" does not. If the list cannot be opened the answer is
    // false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libcups.so");
}

// Result of one tool run. An exit code of -1 stands for a program that did not start, timed out or
// crashed, so comparing with 0 covers those cases too.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Blocks until the program ends. Starting may take up to 10 seconds, and timeoutMs counts only
// from then on. After a failed start or a timeout, err holds a message made here and out stays
// empty.
Run run(const QString& program, const QStringList& arguments, int timeoutMs = 60000) {
    QProcess process;
    process.start(program, arguments);
    Run result;
    if (!process.waitForStarted(10000)) {
        result.err = program.toUtf8() + " did not start";
        return result;
    }
    // Gives the child end-of-file on its standard input, so a tool that reads from there ends
    // instead of waiting until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Collects the killed process before the QProcess object goes out of scope; destroying it
        // while the child still runs makes Qt warn and kill it again.
        process.waitForFinished();
        result.err = program.toUtf8() + " timed out";
        return result;
    }
    // QProcess's exit code means nothing after a crash, so the exit status decides first.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// The ticket id a rasterised page scans back as, or what went wrong.
QString scanBarcode(const QString& pdf, const QString& workFolder) {
    // With -singlefile, pdftoppm adds only ".png" to this prefix and no page number, so the image
    // is known to be "scan.png" when zbarimg is called. A later scan in the same work folder
    // overwrites it.
    const QString prefix = QDir(workFolder).filePath(QStringLiteral("scan"));
    const Run raster = run(QStringLiteral("pdftoppm"),
                           {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                            QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                            QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, prefix});
    // Failures come back as text in place of the id. The caller compares the result with the
    // expected id, so the message appears in the test's own failure output.
    if (raster.exitCode != 0)
        return QStringLiteral("pdftoppm failed: ") + QString::fromUtf8(raster.err);
    const Run scan =
        run(QStringLiteral("zbarimg"), {QStringLiteral("--nodbus"), QStringLiteral("--raw"),
                                        QStringLiteral("-q"), prefix + QStringLiteral(".png")});
    if (scan.exitCode != 0)
        return QStringLiteral("zbarimg found no symbol (%1)").arg(scan.exitCode);
    // Drops the line end that zbarimg prints after the symbol. If the page held a second symbol,
    // its line would stay in the result and the comparison with the id would fail.
    return QString::fromUtf8(scan.out).trimmed();
}

// One piece of text with its place measured from the page's top left corner, in points and no
// longer in pdftohtml's zoomed units.
struct PlacedText {
    qreal top = 0;
    qreal left = 0;
    QString text;
};

// Every text piece of the first page with its position in points.
QList<PlacedText> placedTexts(const QString& pdf) {
    constexpr qreal kZoom = 3;  // the largest pdftohtml takes: a third of a point
    // The exit code is not looked at: a failed run leaves no XML, the list comes back empty, and
    // the callers then report that their line was not found. Positions arrive as whole zoomed
    // units, so left="48" becomes 48 / 3 = 16 points.
    const Run xml = run(QStringLiteral("pdftohtml"),
                        {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                         QStringLiteral("-zoom"), QString::number(kZoom), QStringLiteral("-f"),
                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf});
    QList<PlacedText> texts;
    QXmlStreamReader reader(xml.out);
    // atEnd() also turns true on a parse error, so empty or broken XML ends the loop with the
    // pieces read so far.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement ||
            reader.name() != QLatin1StringView("text")) {
            continue;
        }
        PlacedText piece;
        piece.top = reader.attributes().value(QLatin1StringView("top")).toDouble() / kZoom;
        piece.left = reader.attributes().value(QLatin1StringView("left")).toDouble() / kZoom;
        // Has to come after the attributes, because it moves the reader on to the closing tag.
        // Child elements are included since pdftohtml wraps bold or italic text in tags of its
        // own, which the default behaviour would treat as an error.
        piece.text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        texts.append(piece);
    }
    return texts;
}

QStringList pdfFiles(const QString& folder) {
    // Sorted by name, which reportsReadBackLineByLine() relies on to find the first printed report
    // first. A folder that does not exist gives an empty list.
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// Builds the stakes the way a ticket takes them: one number per position, zero where nothing is
// staked. Positions count from 0 and must lie below count, as the index has to exist already.
// board(10, {{3, 10}, {7, 20}}) gives 0 0 0 10 0 0 0 20 0 0.
QJsonArray board(int count, const QList<std::pair<int, double>>& stakes) {
    QJsonArray entries;
    for (int i = 0; i < count; ++i)
        entries.append(0);
    for (const auto& [position, stake] : stakes)
        entries[position] = stake;
    return entries;
}

const QJsonValue kDraw(QStringLiteral("2026-03-05 10:22:00"));
const QJsonValue kBought(QStringLiteral("2026-03-05 10:20:31"));

}  // namespace

// QTest runs the private slots in the order they are declared, with initTestCase() first, and
// calls a slot ending in _data to fill the rows of its namesake. Keep ticketToPdfFolder() ahead of
// the CUPS cases: once one of those has loaded the library, its check that the library is absent
// cannot hold.
class TestPrinting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void ticketToPdfFolder_data();
    void ticketToPdfFolder();
    void everyPrintGetsItsOwnFile();
    void reportsReadBackLineByLine();
    void noPrinterPrintsNothing_data();
    void noPrinterPrintsNothing();
    void ticketThroughCups();
    void faultyQueueFailsWithItsNotice_data();
    void faultyQueueFailsWithItsNotice();
    void jobRefusedAtHandOverIsNotPrinted();

private:
    struct CupsQueue {
        QString outFolder;
        // Empty means the machine's default printer.
        QString printerName;
    };
    // Skips when CUPS cannot run on this machine.
    bool readyCups(CupsQueue& queue);
    // Returns the full path of a PDF in the folder whose name is not in before, or an empty string
    // after about 90 seconds. The list in before must be taken ahead of the print, or the new file
    // would count as old.
    QString waitForNewFile(const QString& folder, const QStringList& before);

    // Deleted with its contents when the test object goes. The folder cases use different paths
    // inside it, so the file counts of one are not disturbed by another.
    QTemporaryDir m_work;
};

void TestPrinting::initTestCase() {
    // A failure in initTestCase() keeps the other tests from running, so a missing tool is named
    // once here instead of surfacing as a string of odd read-back failures.
    QVERIFY(m_work.isValid());
    for (const char* tool : {"pdftotext", "pdftohtml", "pdftoppm", "zbarimg"}) {
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 is missing: scripts/setup installs it")
                                .arg(QString::fromLatin1(tool))));
    }
}

void TestPrinting::ticketToPdfFolder_data() {
    // Column names and types must match the QFETCH lines of ticketToPdfFolder().
    QTest::addColumn<const GameProfile*>("game");
    QTest::addColumn<QString>("ticketId");
    QTest::addColumn<QString>("gameLine");
    QTest::addColumn<QStringList>("betItems");  // item, points, item, points of the first line

    // The three rows place the same stakes, 10 on position 3 and 20 on position 7. The wheel
    // prints these positions as they are, 3 and 7, while the other two games count from 1 and
    // print 4 and 8. The ids differ in shape as well: capitals with digits, hyphens with a small
    // letter, and digits alone, so the barcode is read back for each kind.
    QTest::newRow("wheel") << &GameProfile::wheel() << QStringLiteral("5TKT000123")
                           << QStringLiteral("Game Name : ROTAVO PRO")
                           << QStringList{QStringLiteral("3"), QStringLiteral("10"),
                                          QStringLiteral("7"), QStringLiteral("20")};
    QTest::newRow("horse race") << &GameProfile::horseRace() << QStringLiteral("16-0042-x")
                                << QStringLiteral("Game Name : HORSERACE")
                                << QStringList{QStringLiteral("4"), QStringLiteral("10"),
                                               QStringLiteral("8"), QStringLiteral("20")};
    QTest::newRow("reel") << &GameProfile::reel() << QStringLiteral("320000000777")
                          << QStringLiteral("Game Name : VANTOLI")
                          << QStringList{QStringLiteral("4"), QStringLiteral("10"),
                                         QStringLiteral("8"), QStringLiteral("20")};
}

void TestPrinting::ticketToPdfFolder() {
    QFETCH(const GameProfile*, game);
    QFETCH(QString, ticketId);
    QFETCH(QString, gameLine);
    QFETCH(QStringList, betItems);

    // The folder is named after the data row and is not created here, so the service has to make
    // it.
    const QString folder = m_work.filePath(QString::fromLatin1(QTest::currentDataTag()));
    // An empty printer name with a folder selects PDF files; the CUPS cases pass a name, or
    // nothing for the default printer, and an empty folder.
    QtPrintService service(QString(), folder);
    TicketPrinter printer(service);
    int hookCalls = 0;
    printer.setJobStartedHook([&] { ++hookCalls; });
    // The total goes in as the text "30.00" and is expected on the ticket as 30, the sum of the
    // stakes 10 and 20.
    const PrintOutcome outcome =
        printer.printPurchasedTicket(*game, QStringLiteral("operator1"), 4711, QJsonValue(ticketId),
                                     board(game->positionCount, {{3, 10}, {7, 20}}), kDraw, kBought,
                                     QJsonValue(QStringLiteral("30.00")));
    QVERIFY(outcome.printed);
    QCOMPARE(outcome.notice, QString());
    QCOMPARE(hookCalls, 1);

    const QStringList files = pdfFiles(folder);
    QCOMPARE(files.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^ticket-\\d{8}-\\d{6}-\\d{3}-\\d+\\.pdf$"))
                 .match(files.first())
                 .hasMatch(),
             qPrintable(files.first()));
    // Nothing half-written is left beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // On Unix, Qt reports the current user's own rights as User bits next to the Owner bits. The
    // check below masks the User bits out and then wants exactly read and write for the owner, so
    // a single group or other bit makes it fail.
    const QString pdf = QDir(folder).filePath(files.first());
    // A ticket's id is all a claim takes: no other system user may read it.
    QCOMPARE(QFile::permissions(pdf) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const Run text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QCOMPARE(text.exitCode, 0);
    // The -layout option pads columns with runs of spaces. simplified() shrinks each run to one,
    // so a table row can be compared as "3 10 7 20".
    QStringList lines;
    for (const QString& line : QString::fromUtf8(text.out).split(QLatin1Char('\n')))
        lines.append(line.simplified());
    // The search is for whole lines, in whatever order: a total printed as "30.00" would not pass
    // for "Total Point : 30".
    for (const QString& expected :
         QStringList{gameLine, QStringLiteral("User : operator1"), QStringLiteral("Game ID : 4711"),
                     QString(QStringLiteral("Ticket ID : ") + ticketId),
                     QStringLiteral("Draw Time : 2026-03-05 10:22:00"),
                     QStringLiteral("Ticket Time : 2026-03-05 10:20:31"),
                     QStringLiteral("Total Point : 30"), QStringLiteral("Item Point Item Point"),
                     betItems.join(QLatin1Char(' ')), QStringLiteral("**Ticket not for sale**")}) {
        QVERIFY2(lines.contains(expected), qPrintable(expected + u" not in\n" + lines.join(u'\n')));
    }

    // The bet line: the four columns at 1, 31, 61 and 91 points from the body's left end at 15.
    const QList<PlacedText> placed = placedTexts(pdf);
    // Stays negative when nothing matches, since a real position is zero or more.
    qreal betLineTop = -1;
    for (const PlacedText& piece : placed) {
        // The item number may also occur elsewhere on the ticket. The limit of 30 lies between the
        // first column at 16 and the second at 46, so only a piece at the left edge can set the
        // line's height.
        if (piece.text == betItems.first() && piece.left < 30)
            betLineTop = piece.top;
    }
    QVERIFY2(betLineTop >= 0, "the bet line was not found");
    QList<qreal> columns;
    for (const PlacedText& piece : placed) {
        // Positions come in thirds of a point, so half a point allows for one step of rounding
        // (0.33) but not for two (0.67).
        if (qAbs(piece.top - betLineTop) < 0.5)
            columns.append(piece.left);
    }
    std::sort(columns.begin(), columns.end());
    // Guards the loop below, which reads four entries: a failed QCOMPARE leaves the function. Two
    // columns that ran together into one piece of text would be caught here too.
    QCOMPARE(columns.size(), 4);
    // The body's left end at 15 plus 1, 31, 61 and 91.
    const QList<qreal> stops{16, 46, 76, 106};
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(qAbs(columns.at(i) - stops.at(i)) <= 0.5,
                 qPrintable(QStringLiteral("column %1 at %2 points, not %3")
                                .arg(i)
                                .arg(columns.at(i))
                                .arg(stops.at(i))));
    }

    // Writes scan.png into the ticket's folder, so it must stay after the check that the folder
    // holds a single file.
    QCOMPARE(scanBarcode(pdf, folder), ticketId);

    // A folder needs no printing system: neither the queue's state nor the print asked it, so
    // its library (and the TLS stack it brings) is not in memory. The CUPS cases run later.
    QCOMPARE(service.queueStatus().state, PrintQueueStatus::State::Ready);
    QVERIFY2(!printingSystemLoaded(), "the CUPS library was loaded for a PDF folder");
}

void TestPrinting::everyPrintGetsItsOwnFile() {
    const QString folder = m_work.filePath(QStringLiteral("many"));
    QtPrintService service(QString(), folder);
    TicketPrinter printer(service);
    // The prints follow each other at once, so their times may be nearly the same. If two of them
    // got the same file name, one file would replace the other and fewer than three would be left.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(printer
                    .printCancelTicket(GameProfile::wheel(), QStringLiteral("op"),
                                       QJsonValue(QStringLiteral("T%1").arg(i)), kDraw, kBought,
                                       QJsonValue(5), QJsonValue(3))
                    .printed);
    }
    QCOMPARE(pdfFiles(folder).size(), 3);
}

// The two reports through the print path into a PDF folder, read back line by line; the
// all-games report's columns at its five tab stops from the body's left end at 20.
void TestPrinting::reportsReadBackLineByLine() {
    const QString folder = m_work.filePath(QStringLiteral("reports"));
    QtPrintService service(QString(), folder);
    TicketPrinter printer(service);
    // The amounts are chosen to show how points are printed: 12050 hundredths come out as 120.5
    // without the trailing zero, 603 as 6.03, and whole amounts without a decimal point.
    const SalesReport sales{QStringLiteral("05/03/2013 00:00:00"),
                            QStringLiteral("05/03/2013 23:59:59"),
                            Points::fromHundredths(12050),
                            Points::whole(60),
                            Points::whole(45),
                            Points::fromHundredths(603),
                            Points::whole(250)};
    QVERIFY(printer
                .printDrawing(ReportLayout::salesReport(GameProfile::wheel(),
                                                        QStringLiteral("Shop 7"), sales))
                .printed);
    GamesReport games;
    games.fromDate = QStringLiteral("01-03-2013");
    games.toDate = QStringLiteral("31-03-2013");
    // Plays in hundredths of a point: 7.4, 300 and 50.
    const QList<std::pair<QString, int>> plays{{QStringLiteral("Rotavo Pro"), 740},
                                               {QStringLiteral("Horse Race"), 30000},
                                               {QStringLiteral("Vantoli"), 5000}};
    int serial = 0;
    for (const auto& [name, play] : plays) {
        GameReportRow row;
        row.serial = ++serial;
        row.name = name.toUpper();
        row.shortCode = ReportLayout::shortNameOf(name);
        row.play = Points::fromHundredths(play);
        row.win = Points::whole(10);
        row.cash = Points::fromHundredths(play);
        row.commission = Points::whole(1);
        row.ntp = Points::fromHundredths(play) - Points::whole(11);
        games.rows.append(row);
        // Totals add the exact amounts, while a game's own cells are expected as rounded whole
        // points. Play shows 7, 300 and 50 but totals 357.4, not 357. For NTP, 7.4 - 11 = -3.6 is
        // printed as -4, and -3.6 + 289 + 39 gives 324.4.
        games.totals.play += row.play;
        games.totals.win += row.win;
        games.totals.cash += row.cash;
        games.totals.commission += row.commission;
        games.totals.ntp += row.ntp;
    }
    QVERIFY(printer.printDrawing(ReportLayout::allGamesReport(QStringLiteral("Shop 7"), games))
                .printed);

    const QStringList files = pdfFiles(folder);
    QCOMPARE(files.size(), 2);
    // Blank lines are dropped and the rest keeps its order, so the comparisons below cover the
    // whole page: an extra, missing or moved line fails. If pdftotext fails, the list is empty and
    // the comparison fails as well.
    const auto linesOf = [&folder](const QString& file) {
        const Run text =
            run(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QDir(folder).filePath(file), QStringLiteral("-")});
        QStringList lines;
        for (const QString& line : QString::fromUtf8(text.out).split(QLatin1Char('\n'))) {
            if (!line.simplified().isEmpty())
                lines.append(line.simplified());
        }
        return lines;
    };
    QCOMPARE(
        linesOf(files.at(0)),
        (QStringList{
            QStringLiteral("For Amusement Only"), QStringLiteral("VELMORA"),
            QStringLiteral("RETAILER SALE REPORT"), QStringLiteral("Retailer Name : Shop 7"),
            QStringLiteral("From Date : 05/03/2013 00:00:00"),
            QStringLiteral("To Date : 05/03/2013 23:59:59"), QStringLiteral("Sale Point : 120.5"),
            QStringLiteral("Win Point : 60"), QStringLiteral("Claim Point : 45"),
            QStringLiteral("Commi Point : 6.03"), QStringLiteral("NTP Point :250")}));
    QCOMPARE(linesOf(files.at(1)),
             (QStringList{QStringLiteral("VELMORA"), QStringLiteral("For Amusement Only"),
                          QStringLiteral("User : Shop 7"), QStringLiteral("From Date: 01-03-2013"),
                          QStringLiteral("To Date : 31-03-2013"), QStringLiteral("RP HR VT TOT"),
                          QStringLiteral("Play 7 300 50 357.4"), QStringLiteral("Win 10 10 10 30"),
                          QStringLiteral("Cash 7 300 50 357.4"), QStringLiteral("Comm 1 1 1 3"),
                          QStringLiteral("NTP -4 289 39 324.4")}));

    const QList<PlacedText> placed = placedTexts(QDir(folder).filePath(files.at(1)));
    qreal playTop = -1;
    for (const PlacedText& piece : placed) {
        if (piece.text == QStringLiteral("Play"))
            playTop = piece.top;
    }
    QVERIFY2(playTop >= 0, "the Play line was not found");
    QList<qreal> columns;
    for (const PlacedText& piece : placed) {
        if (qAbs(piece.top - playTop) < 0.5)
            columns.append(piece.left);
    }
    std::sort(columns.begin(), columns.end());
    // "Play" reaches past the first stop, so its figures start at the second one.
    const QList<qreal> stops{20, 51, 81, 111, 141};
    QCOMPARE(columns.size(), stops.size());
    // Starts at 1 because the label at index 0 only counts towards the number of pieces; its place
    // is not compared.
    for (int i = 1; i < stops.size(); ++i)
        QVERIFY2(qAbs(columns.at(i) - stops.at(i)) <= 0.5,
                 qPrintable(QStringLiteral("column %1 at %2").arg(i).arg(columns.at(i))));
}

void TestPrinting::noPrinterPrintsNothing_data() {
    QTest::addColumn<QString>("printerName");
    QTest::addColumn<bool>("pdfFolderIsAFile");
    // The first row names a printer and leaves the folder empty, the second does the reverse, so
    // both routes must end in the same notice.
    QTest::newRow("no such printer") << QStringLiteral("velmora-no-such-printer") << false;
    QTest::newRow("PDF folder that cannot exist") << QString() << true;
}

void TestPrinting::noPrinterPrintsNothing() {
    QFETCH(QString, printerName);
    QFETCH(bool, pdfFolderIsAFile);

    QString folder;
    if (pdfFolderIsAFile) {
        // A plain file stands where the parent folder would have to be, so "plain-file/tickets"
        // cannot be created, not even by a user who may write anywhere.
        const QString file = m_work.filePath(QStringLiteral("plain-file"));
        QFile blocker(file);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        folder = file + QStringLiteral("/tickets");
    }
    QtPrintService service(printerName, folder);
    QCOMPARE(service.queueStatus().state, PrintQueueStatus::State::None);
    TicketPrinter printer(service);
    int hookCalls = 0;
    printer.setJobStartedHook([&] { ++hookCalls; });
    const PrintOutcome outcome = printer.printPurchasedTicket(
        GameProfile::wheel(), QStringLiteral("op"), 1, QJsonValue(QStringLiteral("T1")),
        board(10, {{3, 10}}), kDraw, kBought, QJsonValue(10));
    QVERIFY(!outcome.printed);
    QCOMPARE(outcome.notice, QStringLiteral("Printer not available"));
    // The hook belongs to a job that has started; here none may start.
    QCOMPARE(hookCalls, 0);
}

// Runs the fixture script and reads its answer: exit code 77 means CUPS cannot run here and skips
// the test, another non-zero code fails it. On false the skip or failure is already recorded, and
// the caller only has to return. QTest's functions are called directly because the QSKIP and QFAIL
// macros return without a value, which a bool function does not allow.
bool TestPrinting::readyCups(CupsQueue& queue) {
    const QString fixture = qEnvironmentVariable("VELMORA_SOURCE_DIR") +
                            QStringLiteral("/tests/support/cups-pdf-fixture.sh");
    const Run ready = run(QStringLiteral("bash"), {fixture});
    if (ready.exitCode == 77) {
        QTest::qSkip(qPrintable(QStringLiteral("CUPS cannot run here: ") +
                                QString::fromUtf8(ready.err).trimmed()),
                     __FILE__, __LINE__);
        return false;
    }
    if (ready.exitCode != 0) {
        QTest::qFail(ready.err.constData(), __FILE__, __LINE__);
        return false;
    }
    // Two lines are expected, the output folder and then "default" or something else. Without
    // trimmed() the final line end would add an empty third entry.
    const QStringList answer = QString::fromUtf8(ready.out).trimmed().split(QLatin1Char('\n'));
    if (answer.size() != 2) {
        QTest::qFail("the CUPS fixture gave no output folder", __FILE__, __LINE__);
        return false;
    }
    queue.outFolder = answer.at(0);
    // The default printer when the machine had none; otherwise the queue by name, so a
    // developer's own default printer never gets a test ticket.
    queue.printerName =
        answer.at(1) == QStringLiteral("default") ? QString() : QStringLiteral("PDF");
    return true;
}

// Waits for the queue to finish its jobs, then for cups-pdf's file.
QString TestPrinting::waitForNewFile(const QString& folder, const QStringList& before) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 90000) {
        const Run pending =
            run(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("PDF")});
        // The queue is asked before the folder, so that a file is not picked up while its job is
        // still being written.
        if (pending.out.trimmed().isEmpty()) {
            for (const QString& name : pdfFiles(folder)) {
                if (!before.contains(name))
                    return QDir(folder).filePath(name);
            }
        }
        // Keeps Qt's event loop running between two looks at the queue.
        QTest::qWait(200);
    }
    return {};
}

void TestPrinting::ticketThroughCups() {
    CupsQueue queue;
    if (!readyCups(queue))
        return;

    QtPrintService service(queue.printerName, QString());
    QCOMPARE(service.queueStatus().state, PrintQueueStatus::State::Ready);
    TicketPrinter printer(service);
    // Two tickets on one service: the second goes through the printer set up for the first and
    // must carry its own content.
    for (int n = 1; n <= 2; ++n) {
        const QStringList before = pdfFiles(queue.outFolder);
        // The seconds set this run apart from earlier ones and n sets the two tickets apart within
        // a second, so the barcode scan cannot pass on another ticket's file.
        const QString ticketId =
            QStringLiteral("5CUPS%1%2").arg(QDateTime::currentSecsSinceEpoch()).arg(n);
        const PrintOutcome outcome = printer.printPurchasedTicket(
            GameProfile::wheel(), QStringLiteral("operator1"), 12, QJsonValue(ticketId),
            board(10, {{3, 10}, {7, 20}}), kDraw, kBought, QJsonValue(30));
        QVERIFY(outcome.printed);
        QCOMPARE(outcome.notice, QString());

        const QString newFile = waitForNewFile(queue.outFolder, before);
        QVERIFY2(!newFile.isEmpty(), "cups-pdf wrote no file");
        // The image goes to the test's own directory, not to the folder cups-pdf writes to.
        QCOMPARE(scanBarcode(newFile, m_work.path()), ticketId);
        QFile::remove(newFile);
    }
}

void TestPrinting::faultyQueueFailsWithItsNotice_data() {
    QTest::addColumn<bool>("rejecting");  // or stopped
    QTest::newRow("queue refusing jobs") << true;
    QTest::newRow("stopped queue") << false;
}

// A queue that would drop the ticket or hold it past its draw gets no job; the notice says which,
// and goes once the queue is back, without another print.
void TestPrinting::faultyQueueFailsWithItsNotice() {
    QFETCH(bool, rejecting);
    // Declared ahead of the service and the printer, so it is destroyed after them.
    test::CupsTestQueue queue;
    VELMORA_REQUIRE_CUPS_QUEUE(queue);
    QVERIFY(rejecting ? queue.reject() : queue.stop());

    QtPrintService service(queue.name(), QString());
    const PrintQueueStatus::State fault =
        rejecting ? PrintQueueStatus::State::Refusing : PrintQueueStatus::State::Stopped;
    QCOMPARE(service.queueStatus().state, fault);
    QCOMPARE(service.queueStatus().printer, queue.name());
    TicketPrinter printer(service);
    int hookCalls = 0;
    printer.setJobStartedHook([&] { ++hookCalls; });
    // Used once while the queue is faulty and once after it recovers, with the same game, stakes
    // and times, so the queue's state is what decides the outcome.
    const auto print = [&] {
        return printer.printPurchasedTicket(
            GameProfile::wheel(), QStringLiteral("operator1"), 12,
            QJsonValue(QStringLiteral("5FAULT%1").arg(QDateTime::currentSecsSinceEpoch())),
            board(10, {{3, 10}}), kDraw, kBought, QJsonValue(10));
    };
    const PrintOutcome outcome = print();
    QVERIFY(!outcome.printed);
    QCOMPARE(outcome.notice,
             rejecting ? TicketPrinter::refusingNotice() : TicketPrinter::stoppedNotice());
    QCOMPARE(hookCalls, 0);
    // The refusal has to come before the hand-over: no job may be left waiting in the queue, where
    // it could come out after the draw.
    QCOMPARE(queue.pendingJobs(), QString());

    // Time moves only when the test advances it, so the recheck interval passes without a real
    // wait. The first advance, with the fault still there, must leave the notice standing.
    test::FakeScheduler scheduler;
    PrinterNotice notice(scheduler, service);
    notice.show(outcome);
    scheduler.advance(PrinterNotice::kRecheckInterval);
    QCOMPARE(notice.text(), outcome.notice);

    // The queue recovers: the notice goes at the next check.
    QVERIFY(rejecting ? queue.accept() : queue.resume());
    // The same service object must report the change, so its answer cannot be one kept from the
    // earlier calls.
    QCOMPARE(service.queueStatus().state, PrintQueueStatus::State::Ready);
    scheduler.advance(PrinterNotice::kRecheckInterval);
    QCOMPARE(notice.text(), QString());

    const PrintOutcome again = print();
    QVERIFY(again.printed);
    QCOMPARE(again.notice, QString());
    // The count covers both prints: the refused one added nothing, the second one adds 1.
    QCOMPARE(hookCalls, 1);
}

// QPainter::end() succeeds whatever the scheduler made of the job; the job itself must be there.
void TestPrinting::jobRefusedAtHandOverIsNotPrinted() {
    test::CupsTestQueue queue;
    VELMORA_REQUIRE_CUPS_QUEUE(queue);
    QtPrintService service(queue.name(), QString());
    QCOMPARE(service.queueStatus().state, PrintQueueStatus::State::Ready);
    // Talks to the service directly instead of through TicketPrinter, whose print call starts and
    // sends a job in one go and would leave no moment to change the queue in between.
    std::unique_ptr<PrintJob> job = service.startJob();
    QVERIFY(job);
    Drawing drawing;
    drawing.textBoxes.append({QRectF(20, 10, 100, 100), PrintFont{QStringLiteral("Arial"), 7},
                              QStringLiteral("For Amusement Only")});
    QVERIFY(job->addPage(drawing, 0));
    QVERIFY(queue.reject());  // between the start and the hand-over
    QVERIFY(!job->send());
}

// Creates the application object, which drawing text with fonts needs, and runs the slots. The
// include after it brings in the moc output that a Q_OBJECT class defined in a .cpp file requires.
QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
