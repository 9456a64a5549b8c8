#include <QApplication>

#include "GuiTestSupport.h"
#include "ShellFixture.h"
#include "app/ui/GameShellView.h"
#include "app/ui/TerminalWindow.h"
#include "engine/GameRound.h"
#include "ui/ButtonItem.h"
#include "ui/Theme.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// How many pixels of the button's face have the colour.
int pixelsOf(const QImage& image, QGraphicsItem* item, const QColor& colour) {
    const QRect area = item->mapRectToScene(item->boundingRect()).toRect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += qAbs(c.red() - colour.red()) < 20 && qAbs(c.green() - colour.green()) < 20 &&
                     qAbs(c.blue() - colour.blue()) < 20;
        }
    }
    return count;
}

}  // namespace

class TestBoardCommands : public QObject {
    Q_OBJECT

private slots:
    void litWhileTheyCanAct_data();
    void litWhileTheyCanAct();
};

void TestBoardCommands::litWhileTheyCanAct_data() {
    QTest::addColumn<Screen>("game");
    QTest::newRow("wheel") << Screen::WheelGame;
    QTest::newRow("horse race") << Screen::HorseRaceGame;
    QTest::newRow("reel") << Screen::ReelGame;
}

// Bet is gold and Clear lit whenever they are shown and can act; while a purchase is out they
// are dimmed and unlit. Every game screen draws them so.
void TestBoardCommands::litWhileTheyCanAct() {
    QFETCH(Screen, game);
    ShellFixture f;
    TerminalWindow window(*f.shell, f.presentations(), Stage::Mode::Windowed);
    window.stage().show();
    f.toLobby();
    f.toGame(game, 20);
    QGraphicsItem* root = window.currentView();
    auto* bet = findItem<ButtonItem>(root, QStringLiteral("BET"));
    auto* clear = findItem<ButtonItem>(root, QStringLiteral("CLEAR"));
    QVERIFY(bet && clear);

    f.place(game, 3);
    settle();
    QVERIFY(bet->isVisible());
    QVERIFY(bet->isLit());
    QVERIFY(clear->isLit());
    QCOMPARE(bet->opacity(), 1.0);
    QImage image = grabStage(window.stage(), QStringLiteral("commands-lit"));
    QVERIFY2(pixelsOf(image, bet, theme::gold()) > 200, "Bet is not gold");

    // A purchase is out: the board does not answer, and its commands say so.
    f.board(game).betCommand().press();
    settle();
    if (bet->isVisible()) {
        QVERIFY(!bet->isLit());
        QCOMPARE(bet->opacity(), theme::kDisabledOpacity);
    }
    if (clear->isVisible()) {
        QVERIFY(!clear->isLit());
        QCOMPARE(clear->opacity(), theme::kDisabledOpacity);
    }
    image = grabStage(window.stage(), QStringLiteral("commands-dimmed"));
    QCOMPARE(pixelsOf(image, bet, theme::gold()), 0);
}

VELMORA_GUI_TEST_MAIN(TestBoardCommands)
#include "tst_boardcommands.moc"
