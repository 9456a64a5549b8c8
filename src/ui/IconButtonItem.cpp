/*
 * Draws a round button whose ring and icon are laid out from the same rectangle, so a press
 * shrinks both together. Presses, arming and the cached drawing come from the base class, and the
 * setters call update() to have the cached look redrawn.
 */
#include "ui/IconButtonItem.h"

#include <QPainter>

#include "ui/ArtworkItem.h"
#include "ui/Theme.h"

namespace velmora {

QString IconButtonItem::icon(const QString& name) {
    return QStringLiteral(":/assets/icons/") % name % QStringLiteral(".svg");
}

IconButtonItem::IconButtonItem(Action* action, QString iconFile, qreal diameter,
                               QGraphicsItem* parent)
    : ControlItem(action, QSizeF(diameter, diameter), parent),
      m_icon(std::move(iconFile)),
      m_accent(theme::textPrimary()) {}

void IconButtonItem::setAccent(const QColor& accent) {
    m_accent = accent;
    update();
}

// The scale is a share of the ring's diameter; at 1 the icon's square touches the ring and its
// corners reach outside it.
void IconButtonItem::setIconScale(qreal scale) {
    m_iconScale = scale;
    update();
}

void IconButtonItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    QRectF ring = visualRect().adjusted(1, 1, -1, -1);
    if (isPressed())
        ring.adjust(theme::kPressInset, theme::kPressInset, -theme::kPressInset,
                    -theme::kPressInset);
    QColor fill = theme::panelFill();
    if (isPressed())
        fill = fill.darker(140);
    painter->setBrush(fill);
    painter->setPen(QPen(m_accent, 2));
    painter->drawEllipse(ring);

    // At the default diameter of 48 the ring is 46 wide, so a scale of 0.5 gives a 23-unit icon.
    const qreal side = ring.width() * m_iconScale;
    const QRectF iconRect(ring.center().x() - side / 2, ring.center().y() - side / 2, side, side);
    paintArtwork(painter, m_icon, QString(), iconRect);
}

}  // namespace velmora
