/*
 * Draws the balance report in a real terminal window over a fake transport and checks it by
 * measurement, from painted pixels, scene rectangles and stacking order. ReportFixture enters the
 * lobby and opens the report; a test that needs rows then hands a made-up reply to the transport
 * before it measures anything. Table positions are carried through the list item and the scene
 * into the stage's viewport, the coordinates in which the grabbed image is read. The fixed limits
 * in the tests rest on the 1366 x 768 screen that the main macro sets up.
 */
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>

#include "GuiTestSupport.h"
#include "TerminalFixture.h"
#include "app/ui/BalanceReportPage.h"
#include "app/ui/LobbyView.h"
#include "pages/ui/CalendarPopupItem.h"
#include "pages/ui/DateFieldItem.h"
#include "ui/ButtonItem.h"
#include "ui/IconButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/RowListItem.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The bounds of the text drawn inside rect: the pixels far lighter than the dark fills of the
// list. Empty when the rect holds no text.
QRect inkBounds(const QImage& image, const QRect& rect) {
    // A default QRect is null, and uniting it with a pixel's rect gives that rect. The first light
    // pixel therefore sets the bounds, and a rect without one stays empty.
    QRect ink;
    // Clipping keeps image.pixel() within the image when a cell reaches past its edge.
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // The faint outer pixels of antialiased letters fall under the threshold, so the
            // bounds can lie slightly inside the letters' true edges.
            if (qGray(image.pixel(x, y)) > 110)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// The base constructor has already shown the window. toLobby() has to come before the cast,
// because only then is the current view the LobbyView that holds the page.
struct ReportFixture : TerminalFixture {
    LobbyView* view = nullptr;
    BalanceReportPage* page = nullptr;

    ReportFixture() {
        toLobby();
        view = qobject_cast<LobbyView*>(window->currentView());
        page = view->balanceReportPage();
        report().openButton().press();
    }
    RowListItem* list() { return page->list(); }
    QTableWidget* table() { return list()->table(); }
    // A rect of the table's own coordinates in the stage's viewport.
    QRect onStage(const QRect& inTable) {
        // Table coordinates are taken as the list item's own. Mapping a rect to the view yields a
        // polygon, whose bounding rect is the upright pixel rect wanted here.
        return stage().mapFromScene(list()->mapToScene(QRectF(inTable))).boundingRect();
    }
    // Section positions count from the header's own left edge, so the header's place in the table
    // is added to them.
    QRect headingRect(int column) {
        QHeaderView* header = table()->horizontalHeader();
        return onStage(QRect(header->geometry().left() + header->sectionViewportPosition(column),
                             header->geometry().top(), header->sectionSize(column),
                             header->height()));
    }
    QRect cellRect(int row, int column) {
        // visualItemRect() counts from the table's viewport, which starts below the header;
        // without the shift each cell would be looked for one header too high.
        const QRect inViewport = table()->visualItemRect(table()->item(row, column));
        return onStage(inViewport.translated(table()->viewport()->geometry().topLeft()));
    }
    QRectF sceneRectOf(QGraphicsItem* item) { return item->mapRectToScene(item->boundingRect()); }
};

}  // namespace

// Each test builds its own fixture, so no scroll position or open calendar carries over to the
// next.
class TestBalanceReportPage : public QObject {
    Q_OBJECT
private slots:
    void cellsSitUnderTheirHeadings_data();
    void cellsSitUnderTheirHeadings();
    void showsWholeRowsOnly();
    void pageKeepsBelowTheLobbyHeader();
    void calendarOpensAboveWhatItCovers_data();
    void calendarOpensAboveWhatItCovers();
};

void TestBalanceReportPage::cellsSitUnderTheirHeadings_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("a few rows") << 3;
    // The scroll bar narrows the viewport, so the columns have to fit in less width than with
    // three rows.
    QTest::newRow("a full page, with the scroll bar") << 50;
}

void TestBalanceReportPage::cellsSitUnderTheirHeadings() {
    QFETCH(int, rows);
    ReportFixture f;
    // Amounts of every width, so that left-aligned money would show ragged right edges.
    const QList<QStringList> kinds = {
        {QStringLiteral("2026-12-24 09:10:00"), QStringLiteral("System"),
         QStringLiteral("Opening credit"), QStringLiteral("10000"), QStringLiteral("10000")},
        {QStringLiteral("2026-12-24 09:12:30"), QStringLiteral("Head office"),
         QStringLiteral("Bet"), QStringLiteral("-5"), QStringLiteral("9995")},
        {QStringLiteral("2026-12-24 09:20:00"), QStringLiteral("Wheel"), QStringLiteral("Win"),
         QStringLiteral("1234.5"), QStringLiteral("11229.5")}};
    QList<QStringList> list;
    // The kinds repeat every three rows, so the first three rows, visible without scrolling, hold
    // one of each and are the only ones measured below.
    for (int i = 0; i < rows; ++i)
        list.append(kinds.at(i % 3));
    f.fakes.transport.reply(-1, transactionsReply(list, 1, 1, rows));
    QCOMPARE(f.list()->rowCount(), rows);
    QApplication::processEvents();
    const QImage image = f.render(QStringLiteral("balance-report-table-%1").arg(rows));
    // Every column within the list's viewport, beside the scroll bar when it shows.
    QHeaderView* header = f.table()->horizontalHeader();
    // length() is the sum of the section widths; if it exceeded the viewport, the last column
    // would be cut off.
    QVERIFY(header->length() <= f.table()->viewport()->width());

    for (int column = 0; column < 5; ++column) {
        const QRect heading = f.headingRect(column);
        const QRect headingInk = inkBounds(image, heading);
        QVERIFY2(!headingInk.isEmpty(), qPrintable(QStringLiteral("heading %1").arg(column)));
        const bool money = column == BalanceReportPage::kAmountColumn ||
                           column == BalanceReportPage::kBalanceColumn;
        // Both arms are made Qt::Alignment because QCOMPARE needs its two sides to have one type.
        QCOMPARE(f.list()->columnAlignment(column),
                 money ? Qt::Alignment(Qt::AlignRight) : Qt::Alignment(Qt::AlignLeft));
        for (int row = 0; row < 3; ++row) {
            const QString where = QStringLiteral("row %1 column %2").arg(row).arg(column);
            const QRect cell = f.cellRect(row, column);
            const QRect ink = inkBounds(image, cell);
            QVERIFY2(!ink.isEmpty(), qPrintable(where));
            // Inside its heading's column, with the heading's padding.
            QVERIFY2(ink.left() >= heading.left() + 8 && ink.right() <= heading.right() - 8,
                     qPrintable(where));
            // Money is compared by right edges, other text by left ones. Two pixels are allowed
            // because glyphs differ in the blank space at their sides: for heading ink ending at
            // 900, a cell may end from 898 to 902.
            if (money) {
                QVERIFY2(std::abs(ink.right() - headingInk.right()) <= 2,
                         qPrintable(where + QStringLiteral(": right edge %1, heading's %2")
                                                .arg(ink.right())
                                                .arg(headingInk.right())));
            } else {
                QVERIFY2(std::abs(ink.left() - headingInk.left()) <= 2,
                         qPrintable(where + QStringLiteral(": left edge %1, heading's %2")
                                                .arg(ink.left())
                                                .arg(headingInk.left())));
            }
        }
    }
}

void TestBalanceReportPage::showsWholeRowsOnly() {
    ReportFixture f;
    f.fakes.transport.reply(-1, transactions(50, 1, 3, 120));
    QCOMPARE(f.list()->rowCount(), 50);
    QTableWidget* table = f.table();
    const int rowHeight = f.list()->rowHeight();
    const int shown = f.list()->visibleRowCount();
    QVERIFY(shown >= 8);
    // An exact multiple leaves no strip for a cut row: 8 rows of 40 pixels would need a viewport
    // of 320.
    QCOMPARE(table->viewport()->height(), shown * rowHeight);
    // The list ends above the paging row.
    QVERIFY(f.sceneRectOf(f.list()).bottom() <= f.sceneRectOf(f.page->previousButton()).top());

    QScrollBar* bar = table->verticalScrollBar();
    // The bar counts in pixels, so its value divided by the row height is the first row shown.
    // With 8 rows shown and the bar at three row heights, the last one is row 10. QRect::bottom()
    // is the last pixel inside the rect, hence the strict comparison with the height.
    const auto lastShownRowIsWhole = [&] {
        const int first = bar->value() / rowHeight;
        const QRect last = table->visualItemRect(table->item(first + shown - 1, 0));
        return last.top() >= 0 && last.bottom() < table->viewport()->height();
    };
    QVERIFY(lastShownRowIsWhole());

    // The wheel steps whole rows, down and back up, and the end of the list rests on a row edge.
    const QPoint inList = f.stage().mapFromScene(
        f.list()->mapToScene(QPointF(table->viewport()->geometry().center())));
    // A notch is 120 and a negative delta scrolls down. Two notches down and one up still leave
    // the list below its start, so the bar's value has to be above zero after each event.
    for (const int delta : {-120, -120, 120, -360}) {
        QWheelEvent wheel(inList, f.stage().viewport()->mapToGlobal(inList), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event enters at the stage's viewport, as a real one would, and sendEvent() returns
        // after it is handled, so the bar can be read at once.
        QApplication::sendEvent(f.stage().viewport(), &wheel);
        QVERIFY(bar->value() > 0);
        QCOMPARE(bar->value() % rowHeight, 0);
        QVERIFY(lastShownRowIsWhole());
    }
    QCOMPARE(bar->maximum() % rowHeight, 0);
    bar->setValue(bar->maximum());
    QVERIFY(lastShownRowIsWhole());
    // The reply holds 50 rows of the 120 it announces. With 10 shown, the first row at the end is
    // 40, and 40 + 10 makes 50.
    QCOMPARE(bar->value() / rowHeight + shown, 50);
}

void TestBalanceReportPage::pageKeepsBelowTheLobbyHeader() {
    ReportFixture f;
    const QRectF page = f.page->mapRectToScene(f.page->rect());
    // Everything of the header stays in view: brand, operator, balance and the window buttons.
    for (const QString& name : {QStringLiteral("userName"), QStringLiteral("balance")}) {
        auto* label = findItem<LabelItem>(f.view, name);
        QVERIFY(label);
        QVERIFY2(f.sceneRectOf(label).bottom() <= page.top(), qPrintable(name));
    }
    QVERIFY(page.top() >= 96);
    // On the 1366 x 768 canvas this allows a right edge up to 1342 and a bottom edge up to 744.
    QVERIFY(page.left() >= 24 && page.right() <= 1366 - 24 && page.bottom() <= 768 - 24);
    // The page's own controls all lie inside it.
    const QList<QGraphicsItem*> children = f.page->childItems();
    for (QGraphicsItem* child : children) {
        if (!child->isVisible() || child->boundingRect().width() >= 1366)
            continue;  // the scrim behind covers the canvas
        QVERIFY(page.contains(f.sceneRectOf(child)));
    }
}

void TestBalanceReportPage::calendarOpensAboveWhatItCovers_data() {
    QTest::addColumn<bool>("from");
    QTest::newRow("From") << true;
    QTest::newRow("To") << false;
}

void TestBalanceReportPage::calendarOpensAboveWhatItCovers() {
    QFETCH(bool, from);
    ReportFixture f;
    f.fakes.transport.reply(-1, transactions(50, 1, 3, 120));
    DateFieldItem* field = from ? f.page->fromField() : f.page->toField();
    f.click(field->calendarButton());
    CalendarPopupItem* calendar = field->calendar();
    QVERIFY(calendar->isVisible());
    const QRectF drawn = calendar->mapRectToScene(calendar->rect());
    // Wholly inside the page, not past its bottom edge.
    QVERIFY(f.page->mapRectToScene(f.page->rect()).contains(drawn));

    // Wherever it lies over the list, the paging row or the page number, it is what is on top.
    const QList<QGraphicsItem*> covered = {
        f.list(), f.page->previousButton(), f.page->nextButton(),
        findItem<LabelItem>(f.page, QStringLiteral("pageNumber"))};
    int overlaps = 0;
    // Each item is probed at the middle of the area it shares with the calendar; items the
    // calendar doesn't reach are passed over.
    for (QGraphicsItem* item : covered) {
        const QRectF shared = drawn.intersected(f.sceneRectOf(item));
        if (shared.isEmpty())
            continue;
        ++overlaps;
        const QList<QGraphicsItem*> stack = f.stage().stageScene()->items(
            shared.center(), Qt::IntersectsItemShape, Qt::DescendingOrder);
        QVERIFY(!stack.isEmpty());
        // The topmost item there may be a part of the calendar rather than the calendar itself, so
        // its descendants count too.
        QVERIFY2(stack.first() == calendar || calendar->isAncestorOf(stack.first()),
                 qPrintable(QStringLiteral("covered item %1").arg(covered.indexOf(item))));
    }
    // Without this the loop could pass having compared nothing.
    QVERIFY(overlaps >= 2);  // the list and the paging row
}

VELMORA_GUI_TEST_MAIN(TestBalanceReportPage)
#include "tst_balancereportpage.moc"
