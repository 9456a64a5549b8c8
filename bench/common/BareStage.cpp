/*
 * Composes a fixed 1366 x 768 scene in the constructor and puts it on the display in a separate
 * step. The constructor fills the scene, then attaches and configures the view; showOnScreen()
 * later stretches that canvas over the whole screen. The scene owns the items added to it, so the
 * wheel pointer is only borrowed from it.
 */
#include "BareStage.h"

#include <QGraphicsSimpleTextItem>
#include <QGraphicsSvgItem>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace velmora::bench {

namespace {
const QString kArt = QStringLiteral(VELMORA_BENCH_ASSETS);
}

BareStage::BareStage() : m_scene(0, 0, 1366, 768) {
    QLinearGradient background(0, 0, 0, 768);
    background.setColorAt(0, QColor(0x15, 0x22, 0x3F));
    background.setColorAt(1, QColor(0x0B, 0x14, 0x26));
    m_scene.setBackgroundBrush(background);
    // Without an index the scene walks its few items on each lookup, and a moving item costs no
    // index upkeep.
    m_scene.setItemIndexMethod(QGraphicsScene::NoIndex);

    const QStringList art = {
        QStringLiteral("/brand/wordmark.svg"), QStringLiteral("/games/wheel.svg"),
        QStringLiteral("/games/horse.svg"),    QStringLiteral("/games/reel.svg"),
        QStringLiteral("/chips/chip-1.svg"),   QStringLiteral("/chips/chip-5.svg"),
        QStringLiteral("/chips/chip-10.svg"),  QStringLiteral("/chips/chip-50.svg"),
        QStringLiteral("/chips/chip-100.svg"), QStringLiteral("/icons/info.svg")};
    for (int i = 0; i < art.size(); ++i) {
        auto* item = new QGraphicsSvgItem(kArt + art.at(i));
        item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
        const QSizeF natural = item->boundingRect().size();
        const qreal side = i < 4 ? 180 : 90;
        // Fits the longer side to the target and keeps the proportions: art of 360 x 240 with side
        // 180 gets 0.5 and shows as 180 x 120.
        const qreal scale = side / qMax(natural.width(), natural.height());
        item->setScale(scale);
        item->setPos(i < 4 ? 40 + i * 200 : 40 + (i - 4) * 120, i < 4 ? 40 : 620);
        m_scene.addItem(item);
    }
    for (int i = 0; i < 20; ++i) {
        auto* text = m_scene.addSimpleText(QStringLiteral("Stake %1.00").arg(i * 5),
                                           QFont(QStringLiteral("Sans"), 16, QFont::Bold));
        text->setBrush(QColor(0xF5, 0xF7, 0xFA));
        text->setPos(40 + (i % 5) * 150, 280 + (i / 5) * 70);
    }
    QSvgRenderer wheelArt(kArt + QStringLiteral("/wheel/wheel.svg"));
    QImage wheel(500, 500, QImage::Format_ARGB32_Premultiplied);
    wheel.fill(Qt::transparent);
    {
        QPainter painter(&wheel);
        painter.setRenderHint(QPainter::Antialiasing);
        wheelArt.render(&painter);
    }
    m_wheel = m_scene.addPixmap(QPixmap::fromImage(wheel));
    m_wheel->setTransformationMode(Qt::SmoothTransformation);
    // Puts the item's origin at the picture's middle, so a rotation turns it in place; with the
    // position below it covers x 750 to 1250 and y 134 to 634.
    m_wheel->setOffset(-250, -250);
    m_wheel->setPos(1000, 384);

    m_view.setScene(&m_scene);
    m_view.setFrameShape(QFrame::NoFrame);
    m_view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                          QPainter::TextAntialiasing);
    m_view.setOptimizationFlag(QGraphicsView::DontAdjustForAntialiasing);
}

void BareStage::showOnScreen() {
    QScreen* screen = m_view.screen();
    const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 1366, 768);
    // Width and height scale separately, so another aspect ratio stretches the canvas instead of
    // leaving bars. setTransform replaces the earlier matrix, so a repeated call does not compound
    // the scale.
    m_view.setTransform(
        QTransform::fromScale(geometry.width() / 1366.0, geometry.height() / 768.0));
    m_view.setGeometry(geometry);
    m_view.showFullScreen();
}

}  // namespace velmora::bench
