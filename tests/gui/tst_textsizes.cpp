/*
 * Brings the terminal to one state per data row and measures the texts then drawn on the stage.
 * Each row builds its own TerminalFixture, so no row inherits another's screen. The shell rows
 * hand checkStage no roots, while the game rows first collect the open pages through shownPages
 * and limit the check to them.
 */
#include "GuiTestSupport.h"
#include "TerminalFixture.h"
#include "app/ChangePasswordModel.h"
#include "app/LoginModel.h"
#include "pages/InfoPages.h"

using namespace velmora;
using namespace velmora::test;

// Nothing on the stage is written smaller than 16 units: not the captions, headings, calendar
// weekdays or list cells, whether an item paints them or a proxied widget does.
class TestTextSizes : public QObject {
    Q_OBJECT
private slots:
    void shellScreens_data();
    void shellScreens();
    void gamePages_data();
    void gamePages();
};

namespace {
constexpr qreal kSmallest = 16;
const QRectF kCanvas(0, 0, 1366, 768);

// A failing QVERIFY returns from this helper only, not from the test that called it, so the call
// belongs last in a test.
void checkStage(TerminalFixture& f, const QList<QGraphicsItem*>& roots = {}) {
    QTest::qWait(50);
    QGraphicsScene& scene = *f.stage().stageScene();
    QVERIFY(textsDrawn(scene, kCanvas, roots).size() >= 5);  // the probe sees the texts at all
    const QStringList small = textsBelow(scene, kCanvas, kSmallest, roots);
    QVERIFY2(small.isEmpty(), qPrintable(small.join(QStringLiteral(" | "))));
}

// The pages shown over a game screen: the outermost visible views of the pages' folder.
QList<QGraphicsItem*> shownPages(QGraphicsScene& scene) {
    // Names are compared with the item's most derived class, namespace included: a renamed or
    // subclassed view no longer matches and drops out of the check.
    static const QStringList kPageViews = {
        QStringLiteral("velmora::InfoPanelView"),      QStringLiteral("velmora::ResultsPageView"),
        QStringLiteral("velmora::HistoryPageView"),    QStringLiteral("velmora::SalesReportView"),
        QStringLiteral("velmora::AllGamesReportView"), QStringLiteral("velmora::RulesPageView"),
        QStringLiteral("velmora::BetDetailsView")};
    const auto isPage = [](QGraphicsItem* item) {
        QGraphicsObject* object = item->toGraphicsObject();
        return object && kPageViews.contains(QLatin1String(object->metaObject()->className()));
    };
    QList<QGraphicsItem*> pages;
    const QList<QGraphicsItem*> items = scene.items();
    for (QGraphicsItem* item : items) {
        if (!item->isVisible() || !isPage(item))
            continue;
        // A listed view inside another listed view is left out, since its outer page is already a
        // root.
        bool outermost = true;
        for (QGraphicsItem* up = item->parentItem(); up; up = up->parentItem())
            outermost = outermost && !isPage(up);
        if (outermost)
            pages.append(item);
    }
    return pages;
}
}  // namespace

void TestTextSizes::shellScreens_data() {
    QTest::addColumn<QString>("state");
    // shellScreens compares these strings: "lobby" has no branch there, and a misspelt name would
    // likewise just check the lobby.
    for (const char* state :
         {"login", "lobby", "change password", "balance report", "balance report calendar"})
        QTest::newRow(state) << QString::fromLatin1(state);
}

void TestTextSizes::shellScreens() {
    QFETCH(QString, state);
    TerminalFixture f;
    if (state == QStringLiteral("login")) {
        f.login().message().setText(LoginModel::kNetworkError, MessageTone::Error);
    } else {
        f.toLobby();
        if (state == QStringLiteral("change password")) {
            f.lobby().changePassword().openButton().press();
            f.lobby().changePassword().message().setText(ChangePasswordModel::kNotMatching);
        } else if (state.startsWith(QStringLiteral("balance report"))) {
            // "balance report calendar" passes both the prefix and the suffix test, so its report
            // is opened and answered before the calendar drops down.
            f.report().openButton().press();
            f.fakes.transport.reply(-1, transactions(6, 1, 3, 120));
            if (state.endsWith(QStringLiteral("calendar")))
                f.report().fromDate().picker().toggleDropDown();
        }
    }
    checkStage(f);
}

void TestTextSizes::gamePages_data() {
    QTest::addColumn<Screen>("game");
    QTest::addColumn<int>("tab");
    for (const Screen game : {Screen::WheelGame, Screen::HorseRaceGame}) {
        for (int tab = 0; tab < InfoPages::kTabCount; ++tab) {
            // key() takes a position in the enum, not a value, so the row's name fits its tab only
            // while Tab counts up from 0 in declared order.
            const QString name =
                GameProfile::forScreen(game)->displayName + QLatin1Char(' ') +
                QString::fromLatin1(QMetaEnum::fromType<InfoPages::Tab>().key(tab));
            QTest::newRow(qPrintable(name)) << game << tab;
        }
    }
    // Negative tabs stand for the reel game's pages: gamePages opens the results for -1 and the
    // report for any other negative.
    QTest::newRow("VANTOLI results") << Screen::ReelGame << -1;
    QTest::newRow("VANTOLI report") << Screen::ReelGame << -2;
}

void TestTextSizes::gamePages() {
    QFETCH(Screen, game);
    QFETCH(int, tab);
    TerminalFixture f;
    f.toLobby();
    f.toGame(game);
    InfoPages& pages = f.shell->infoPages(game);
    if (tab >= 0) {
        pages.openInfoPanel();
        pages.openTab(InfoPages::Tab(tab));
    } else if (tab == -1)
        pages.openReelResults();
    else
        pages.openReelReport();
    QTest::qWait(50);
    const QList<QGraphicsItem*> shown = shownPages(*f.stage().stageScene());
    // An empty list equals checkStage's default argument, so going on without a page would make
    // the same unrestricted call as the shell rows.
    QVERIFY(!shown.isEmpty());
    // The game screen's own displays are not the pages' to keep.
    checkStage(f, shown);
}

VELMORA_GUI_TEST_MAIN(TestTextSizes)
#include "tst_textsizes.moc"
