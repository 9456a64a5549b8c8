#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "GuiTestSupport.h"
#include "TerminalFixture.h"
#include "ui/GameArt.h"
#include "ui/IconButtonItem.h"
#include "ui/Theme.h"

using namespace velmora;
using namespace velmora::test;

// One icon style on every screen's header: outlines in the icon colour, never pictures in full
// colour; and the pictures that stand for a game are drawn from the game's own artwork.
class TestIcons : public QObject {
    Q_OBJECT
private slots:
    void headerIconsAreOneOutlinedStyle_data();
    void headerIconsAreOneOutlinedStyle();
    void lobbyWheelIsTheGamesOwnWheel();
};

namespace {

QImage drawn(const QString& file, QSize size) {
    QSvgRenderer renderer(file);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

// The colours of an icon's pixels that are more than faintly drawn, other than its own colour.
QStringList foreignColours(const QString& file) {
    const QImage image = drawn(file, QSize(96, 96));
    const QColor ink = theme::textPrimary();
    QSet<QString> found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() < 64)
                continue;
            const int distance = std::abs(pixel.red() - ink.red()) +
                                 std::abs(pixel.green() - ink.green()) +
                                 std::abs(pixel.blue() - ink.blue());
            if (distance > 24)
                found.insert(pixel.name());
        }
    }
    return found.values();
}

}  // namespace

void TestIcons::headerIconsAreOneOutlinedStyle_data() {
    QTest::addColumn<int>("screen");
    QTest::newRow("login") << int(Screen::Login);
    QTest::newRow("lobby") << int(Screen::Lobby);
    QTest::newRow("wheel") << int(Screen::WheelGame);
    QTest::newRow("horse race") << int(Screen::HorseRaceGame);
    QTest::newRow("reel") << int(Screen::ReelGame);
}

void TestIcons::headerIconsAreOneOutlinedStyle() {
    QFETCH(int, screen);
    TerminalFixture f;
    if (Screen(screen) != Screen::Login)
        f.toLobby();
    if (Screen(screen) != Screen::Login && Screen(screen) != Screen::Lobby)
        f.toGame(Screen(screen));
    int icons = 0;
    const QList<QGraphicsItem*> items = f.stage().stageScene()->items();
    for (QGraphicsItem* item : items) {
        auto* icon = qobject_cast<IconButtonItem*>(item->toGraphicsObject());
        if (!icon || !icon->isVisible() || icon->mapToScene(0, 0).y() > 96)
            continue;  // the header's icons only
        ++icons;
        const QStringList foreign = foreignColours(icon->iconFile());
        QVERIFY2(foreign.isEmpty(), qPrintable(icon->iconFile() + QStringLiteral(": ") +
                                               foreign.mid(0, 5).join(u' ')));
    }
    // Minimise and close everywhere; on a game screen also the switches to the two others.
    QVERIFY(icons >= (Screen(screen) == Screen::Login || Screen(screen) == Screen::Lobby ? 2 : 4));
}

void TestIcons::lobbyWheelIsTheGamesOwnWheel() {
    // Every number's colour on the game's wheel shows on the lobby's wheel too.
    const QImage card = drawn(gameArtwork(Screen::WheelGame), QSize(320, 240));
    for (int number = 0; number < 10; ++number) {
        const QImage tile =
            drawn(QStringLiteral(":/assets/wheel/face-%1.svg").arg(number), QSize(64, 64));
        const QColor colour = tile.pixelColor(32, 48);
        int matching = 0;
        for (int y = 0; y < card.height(); ++y) {
            for (int x = 0; x < card.width(); ++x) {
                const QColor pixel = card.pixelColor(x, y);
                matching += std::abs(pixel.red() - colour.red()) +
                                std::abs(pixel.green() - colour.green()) +
                                std::abs(pixel.blue() - colour.blue()) <=
                            6;
            }
        }
        QVERIFY2(matching > 200, qPrintable(QStringLiteral("number %1 (%2): %3 pixels")
                                                .arg(number)
                                                .arg(colour.name())
                                                .arg(matching)));
    }
}

VELMORA_GUI_TEST_MAIN(TestIcons)
#include "tst_icons.moc"
