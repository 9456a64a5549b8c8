/*
 * Draws one betting tile and keeps it in step with its control. The constructor takes over the
 * current stake text and then listens for changes; paint() reduces the state to two flags, staked
 * and pressed, and paintLook() draws from those with the number, stake and disc colour. A change
 * of stake or disc asks for a repaint. Presses are left to the base class, which is handed the
 * control and its remove action.
 */
#include "games/ui/PositionItem.h"

#include <QPainter>
#include <QPainterPath>

#include "engine/BettingBoard.h"
#include "ui/Theme.h"

namespace velmora {

PositionItem::PositionItem(PositionControl* control, QString number, const QSizeF& size,
                           QGraphicsItem* parent)
    : BoardButtonItem(control, control ? &control->remove : nullptr, std::move(number), size,
                      parent) {
    // Without a control there is no stake to follow, so m_stake stays empty; the null test in the
    // initialiser list keeps remove from being reached through a null pointer.
    if (!control)
        return;
    // Read once by hand: the signal reports later changes only, so a tile built over a stake
    // already placed would look empty.
    m_stake = control->stake.text();
    connect(&control->stake, &TextValue::textChanged, this, [this](const QString& stake) {
        m_stake = stake;
        update();
    });
}

namespace {
// Margin for the glow. The outermost ring lies 3 * 1.5 = 4.5 units outside a face inset by 1, and
// half of its 2-unit pen adds 1, so it ends 4.5 units beyond visualRect().
constexpr qreal kGlowReach = 6;
}  // namespace

QRectF PositionItem::boundingRect() const {
    return BoardButtonItem::boundingRect().united(
        visualRect().adjusted(-kGlowReach, -kGlowReach, kGlowReach, kGlowReach));
}

QPainterPath PositionItem::shape() const {
    QPainterPath path;
    // Leaves out the glow margin, so a press there does not count for this tile.
    path.addRect(hitRect());
    return path;
}

bool PositionItem::holdsStake() const {
    // The horse race gives its positions an on look; the other games only a stake text. The tile
    // reads the same either way.
    auto* toggle = qobject_cast<Toggle*>(action());
    // The cast gives null for an action that is not a Toggle, and the stake text alone then
    // decides.
    return (toggle && toggle->isOn()) || !m_stake.isEmpty();
}

void PositionItem::setNumberDisc(const QColor& disc) {
    m_disc = disc;
    update();
}

void PositionItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const bool on = holdsStake();
    const bool down = isPressed() || isRightDown();
    // The glow, the gradient and the texts go into the item's cache once per state.
    paintLook(painter, on, down);
}

void PositionItem::paintLook(QPainter* painter, bool on, bool down) const {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    QRectF face = visualRect().adjusted(1, 1, -1, -1);
    if (down)
        face.adjust(theme::kPressInset, theme::kPressInset, -theme::kPressInset,
                    -theme::kPressInset);

    // Rings run from the outside in and grow stronger: i = 3 has alpha 0.10, i = 1 has 0.30.
    if (on && !down) {
        // The has-stake look glows, so it differs from an empty tile in more than colour.
        for (int i = 3; i >= 1; --i) {
            QColor glow = theme::gold();
            glow.setAlphaF(0.10 * (4 - i));
            painter->setPen(QPen(glow, 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(face.adjusted(-i * 1.5, -i * 1.5, i * 1.5, i * 1.5),
                                     theme::kControlRadius + i, theme::kControlRadius + i);
        }
    }
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    const QColor base = on ? QColor(0x22, 0x33, 0x5C) : theme::fieldFill();
    fill.setColorAt(0, down ? base.darker(120) : base.lighter(115));
    fill.setColorAt(1, down ? base.darker(135) : base);
    painter->setBrush(fill);
    painter->setPen(on ? QPen(theme::gold(), 3) : QPen(theme::panelBorder(), 2));
    painter->drawRoundedRect(face, theme::kControlRadius, theme::kControlRadius);

    const qreal stakeHeight = 28;
    // The number area ends where the pill starts: in a face 100 high it runs from 4 to 64, and the
    // pill from 64 to 92.
    const QRectF numberArea(face.left(), face.top() + 4, face.width(),
                            face.height() - stakeHeight - 12);
    // A default QColor is invalid, so no disc is drawn until one is set.
    if (m_disc.isValid()) {
        const qreal d = std::min(numberArea.width(), numberArea.height()) - 4;
        const QRectF disc(numberArea.center().x() - d / 2, numberArea.center().y() - d / 2, d, d);
        painter->setBrush(m_disc);
        painter->setPen(QPen(theme::textSecondary(), 1.5));
        painter->drawEllipse(disc);
    }
    painter->setPen(theme::textPrimary());
    painter->setFont(theme::figureFont(int(numberArea.height() * 0.78)));
    painter->drawText(numberArea.translated(0, 2), Qt::AlignCenter, text());

    const QRectF pill(face.left() + 10, face.bottom() - stakeHeight - 8, face.width() - 20,
                      stakeHeight);
    if (!m_stake.isEmpty()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme::gold());
        painter->drawRoundedRect(pill, stakeHeight / 2, stakeHeight / 2);
        painter->setPen(theme::onGold());
        painter->setFont(theme::uiFont(theme::kBodySize, QFont::Bold));
        painter->drawText(pill, Qt::AlignCenter, m_stake);
    } else {
        painter->setPen(QPen(theme::panelBorder(), 2, Qt::DotLine, Qt::RoundCap));
        painter->drawLine(QPointF(pill.left() + 24, pill.center().y()),
                          QPointF(pill.right() - 24, pill.center().y()));
    }
}

}  // namespace velmora
